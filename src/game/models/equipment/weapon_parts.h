#pragma once

#include "game/models/effects/game_effect_pool_container.h"

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <vector>

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class BaseEquipmentEntity;

/// The muzzle of a weapon or of a muzzle attachment: the pooled launch effects shot from it.
class MuzzleEntity : public Engine::Component {
public:
    std::vector<GameEffectPoolContainer> poolingWeaponLaunchEffects;

    void SetContainerOfEffects(Engine::Ref<Engine::Transform> container);
};

/// The sight of a weapon or of a sight attachment. When enabled it ends aiming down sights and registers itself as
/// the scope of the equipment object above it, unless it knows one already.
class ScopeEntity : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> Optic;
    Engine::Ref<Engine::SceneObject> Lens;
    std::vector<Engine::Ref<Engine::SceneObject>> OptionalObjectHide;
    Engine::Ref<Engine::Transform> adsTransform;

    /// On: the lens shows, the optic, the optional objects and the equipment object's extra objects hide.
    void SetAdsOn(bool isOn);

protected:
    void OnEnable() override;

private:
    Engine::Ref<BaseEquipmentEntity> _equipmentEntity;
};

}  // namespace Korvane
