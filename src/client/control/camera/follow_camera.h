#pragma once

#include "engine/base/ref.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace Engine {
class Camera;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

/// Places its camera at a yaw, pitch and distance from a followed transform, after all frame updates, and pulls it
/// in front of walls when the wall spring is on. Without a target it keeps looking at the last followed point.
/// The follower object it makes ("_CameraTargetFollower") is its own and ends with it.
class FollowCamera : public Engine::Component {
public:
    struct ZoomByAspectRatioSetting {
        int width = 16;
        int height = 9;
        float zoomDistance = 0.0f;

        float Aspect() const { return static_cast<float>(width) / static_cast<float>(height); }
        bool operator<(const ZoomByAspectRatioSetting& other) const { return Aspect() < other.Aspect(); }
    };

    /// Radius of the sphere that the wall test casts.
    static constexpr float wallHitSphereRadius = 0.5f;

    Engine::Ref<Engine::Camera> targetCamera;  ///< The camera on this object when empty.
    Engine::Ref<Engine::Transform> target;
    /// x along the camera's right, y along the target's up, z along the camera's forward.
    glm::vec3 targetOffset{0.0f};
    bool smoothFollow = false;
    float followSmoothing = 10.0f;
    float xRotation = 0.0f;  ///< Pitch, degrees.
    float yRotation = 0.0f;  ///< Yaw, degrees.
    bool useTargetYRotation = false;
    /// Distance from the look-at point; also the size of an orthographic camera.
    float zoomDistance = 10.0f;
    bool zoomByAspectRatio = false;
    std::vector<ZoomByAspectRatioSetting> zoomByAspectRatioSettings{
        {16, 9, 0.0001f}, {16, 10, 1.75f}, {3, 2, 3.0f}, {4, 3, 5.5f}, {5, 4, 7.0f}};
    bool enableWallHitSpring = false;
    std::uint32_t wallHitLayerMask = 0xFFFFFFFFu;
    Engine::QueryTriggerInteraction wallHitQueryTriggerInteraction = Engine::QueryTriggerInteraction::Ignore;

    const Engine::Ref<Engine::Camera>& CacheCamera() const { return _cacheCamera; }
    const Engine::Ref<Engine::Transform>& CacheCameraTransform() const { return _cacheCameraTransform; }
    /// The point the camera looked at in its last placement.
    glm::vec3 TargetPosition() const { return _targetPosition; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    /// One placement of the camera for a frame of `deltaTime` seconds.
    void PlaceCamera(float deltaTime);
    /// The target's position, or the last followed point without a target.
    glm::vec3 FollowedPosition() const;

private:
    void FollowTarget(float deltaTime);
    void ApplyZoomByAspectRatio();
    /// The wanted position, pulled in front of the first wall between it and the look-at point.
    glm::vec3 SpringFromWalls(glm::vec3 wantedPosition) const;
    /// How far the camera may go from `from` along `direction` (a unit vector), at most `distance`, and keep
    /// `clearance` from the first wall a ray meets on the way.
    float ClearDistance(glm::vec3 from, glm::vec3 direction, float distance, float clearance) const;

    Engine::Ref<Engine::Camera> _cacheCamera;
    Engine::Ref<Engine::Transform> _cacheCameraTransform;
    Engine::Ref<Engine::SceneObject> _targetFollower;
    glm::vec3 _targetPosition{0.0f};
    glm::vec3 _targetUp{0.0f, 1.0f, 0.0f};
    float _targetYRotation = 0.0f;
};

}  // namespace Korvane
