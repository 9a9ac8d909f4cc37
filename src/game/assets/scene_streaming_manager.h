#pragma once

#include "engine/base/bounds.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <glm/vec3.hpp>

#include <vector>

namespace Engine {
class Scene;
class Transform;
}  // namespace Engine

namespace Korvane {

class SceneStreamingNode;

/// Follows the local player's character and tells every node where it is: at once when the player is found, then at
/// most once per `updateDelay` seconds of unscaled time, and only once the player has moved `updateThreshold` from
/// the last pass's position. Losing the player waits for the next one, which gets a pass at once.
class SceneStreamingManager : public Engine::Component {
public:
    std::vector<Engine::Ref<SceneStreamingNode>> nodes;
    /// Taken from the local player's character when empty.
    Engine::Ref<Engine::Transform> playerTransform;
    float updateThreshold = 1.0f;
    float updateDelay = 10.0f;

    /// The union of the non-empty bounds of the scene's root objects (renderers and colliders, children included).
    static Engine::Bounds CalculateBoundsForScene(const Engine::Scene& scene);
    /// Copies every solid collider of the scene to a new object "CLONED_<name>" under `parent`, at the collider's
    /// world pose and scale.
    static void CloneCollidersFromScene(const Engine::Scene& scene, Engine::Transform& parent);

protected:
    void Update() override;

private:
    bool _loadedOnce = false;
    glm::vec3 _prevPlayerPosition{0.0f};
    float _updateCountDown = 0.0f;
};

}  // namespace Korvane
