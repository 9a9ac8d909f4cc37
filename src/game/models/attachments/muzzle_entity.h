#pragma once

#include "game/models/effects/game_effect_pool_container.h"

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <vector>

namespace Engine {
class Transform;
}

namespace Korvane {

/// The launch effects a weapon plays when it fires, carried by the weapon model or by a muzzle attachment; a mounted
/// attachment's muzzle replaces the weapon's own. Client side only.
class MuzzleEntity : public Engine::Component {
public:
    std::vector<GameEffectPoolContainer> poolingWeaponLaunchEffects;

    /// Every launch effect appears at, and follows, `container`.
    void SetContainerOfEffects(Engine::Ref<Engine::Transform> container);
};

}  // namespace Korvane
