#pragma once

#include "game/assets/typed_asset_references.h"
#include "game/core/pool_descriptor.h"

#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"

#include <string>
#include <vector>

namespace Engine {
class AudioClip;
class Transform;
}  // namespace Engine

namespace Korvane {

class GameEffect;

/// A remote effect template and the transform where its copies appear and which they follow.
struct GameEffectPoolContainer {
    std::string effectSocket;
    Engine::Ref<Engine::Transform> container;
    AssetReferenceGameEffect remotePrefab;

    /// Loads the template and takes a playing copy at `container`, with `customSound` when given. Not awaited by
    /// callers; without a container or a template nothing is taken. Completes with the copy.
    Engine::Task<Engine::Ref<GameEffect>> GetInstance(Engine::Ref<Engine::AudioClip> customSound = {}) const;
};

/// Plays one of its containers at random, for authored events. Nothing on a server.
class PoolingGameEffectsPlayer : public Engine::Component, public IPoolDescriptorCollection {
public:
    std::vector<GameEffectPoolContainer> poolingGameEffects;

    void PlayRandomEffect();
    std::vector<Engine::Ref<IPoolDescriptor>> PoolDescriptors() const override { return {}; }
};

}  // namespace Korvane
