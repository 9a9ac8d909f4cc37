#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <optional>

namespace Engine {
class Transform;
}

namespace Korvane {

/// Lets the player turn an object about its own y axis by dragging the primary pointer outside the UI, one degree
/// per pixel; `delayBeforeRotateBackToDefault` seconds after the last drag it eases back to the angles it had at
/// start (0 or less: never). Pitfall: the way back interpolates plain euler numbers, so 350 to 10 turns through 180.
class DragToRotateTransformY : public Engine::Component {
public:
    float delayBeforeRotateBackToDefault = 3.0f;
    float rotateBackSpeed = 10.0f;
    bool invertRotation = false;
    /// Empty: its own transform.
    Engine::Ref<Engine::Transform> targetTransform;

protected:
    void Start() override;
    void Update() override;

private:
    std::optional<float> _lastMouseX;
    glm::vec3 _defaultEulerAngles{0.0f};
    float _rotatingBackCountDown = 0.0f;
};

}  // namespace Korvane
