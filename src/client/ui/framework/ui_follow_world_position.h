#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/transform_jobs.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace Engine {
class Camera;
class RectTransform;
class Transform;
}  // namespace Engine

namespace Korvane {

/// One smoothing step of a follower, run as a transform job: its four values are a copy, and it writes only the
/// element's transform. A damping of 0 or less, or a distance of snapDistance or more, jumps to the point.
struct UIFollowWorldPositionJob {
    glm::vec2 wantedPosition{0.0f};
    float damping = 5.0f;
    float snapDistance = 100.0f;
    float deltaTime = 0.0f;

    void Execute(Engine::Transform& transform) const;
};

/// Keeps a screen-space element over a world point: every frame the point's screen position through the camera
/// (the main one when none is set) is the aim, and after the frame's updates a job moves the element towards it.
/// Without a camera it stays where it is. The previous job is completed before the next one, and on disable.
/// A point behind the camera projects mirrored onto the screen: whoever shows the element checks InFrontOfCamera.
class UIFollowWorldPosition : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> targetCamera;
    glm::vec3 targetPosition{0.0f};
    float damping = 5.0f;
    float snapDistance = 100.0f;

    /// The set camera, else the main one (kept once found); may be empty.
    Engine::Ref<Engine::Camera> TargetCamera();
    const Engine::Ref<Engine::RectTransform>& CacheTransform() const { return _cacheTransform; }
    const Engine::Ref<Engine::Transform>& CacheCameraTransform() const { return _cacheCameraTransform; }
    /// Stores the target and, with a camera, places the element there at once.
    void SetTargetPosition(glm::vec3 position);
    /// The target's last screen point (pixels, y up), z its distance in front of the camera (negative behind);
    /// empty until a camera was found.
    const std::optional<glm::vec3>& ScreenPoint() const { return _screenPoint; }
    /// Whether the target lay beyond the camera's near plane when last aimed at.
    bool InFrontOfCamera() const { return _screenPoint && _screenPoint->z >= _nearClipPlane; }

protected:
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    std::optional<glm::vec3> WantedPosition();

    std::optional<glm::vec3> _wantedPosition;
    std::optional<glm::vec3> _screenPoint;
    float _nearClipPlane = 0.0f;
    std::vector<Engine::Ref<Engine::Transform>> _followJobTransforms;
    UIFollowWorldPositionJob _followJob;
    Engine::TransformJobHandle _followJobHandle;
    Engine::Ref<Engine::RectTransform> _cacheTransform;
    Engine::Ref<Engine::Transform> _cacheCameraTransform;
};

/// Feeds the follower on its object with the world position of a target transform, every frame.
class UIFollowWorldObject : public Engine::Component {
public:
    const Engine::Ref<Engine::Transform>& TargetObject() const { return _targetObject; }
    /// Places the element over the new target at once; empty only clears it.
    void SetTargetObject(Engine::Ref<Engine::Transform> target);
    const Engine::Ref<UIFollowWorldPosition>& CachePositionFollower();

protected:
    void OnEnable() override;
    void Update() override;
    /// Before the followers, so that they aim at where the target is this frame.
    std::int32_t ExecutionOrder() const override { return -1; }

private:
    Engine::Ref<Engine::Transform> _targetObject;
    Engine::Ref<UIFollowWorldPosition> _cachePositionFollower;
};

}  // namespace Korvane
