#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

namespace Engine {
class SceneObject;
}

namespace Korvane {

/// A spawn button's action: on the server, spawns the networked template `prefab` at this object's pose, owned by
/// the server. On a client, or without a game network manager or template, it does nothing.
class SimpleNetworkingSpawn : public Engine::Component {
public:
    /// A template that carries a network identity.
    Engine::Ref<Engine::SceneObject> prefab;

    void Spawn();
};

}  // namespace Korvane
