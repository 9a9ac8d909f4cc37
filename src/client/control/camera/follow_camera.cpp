#include "client/control/camera/follow_camera.h"

#include "engine/base/describe.h"
#include "engine/base/maths.h"
#include "engine/base/rotation.h"
#include "engine/base/time.h"
#include "engine/base/vector_maths.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <array>

DESCRIBE_ENUM(Engine::QueryTriggerInteraction, UseGlobal, Ignore, Collide);
DESCRIBE_RECORD(Korvane::FollowCamera::ZoomByAspectRatioSetting, FIELDS(width, height, zoomDistance));
DESCRIBE(Korvane::FollowCamera, Engine::Component,
         FIELDS(targetCamera, target, targetOffset, smoothFollow, followSmoothing, xRotation, yRotation,
                useTargetYRotation, zoomDistance, zoomByAspectRatio, zoomByAspectRatioSettings, enableWallHitSpring,
                wallHitLayerMask, wallHitQueryTriggerInteraction));

namespace Korvane {

void FollowCamera::Awake()
{
    if (!targetCamera)
        targetCamera = GetComponent<Engine::Camera>();
    _cacheCamera = targetCamera;
    if (_cacheCamera)
        _cacheCameraTransform = Engine::Ref<Engine::Transform>(_cacheCamera->GetTransform());
    else
        _cacheCameraTransform = Engine::Ref<Engine::Transform>(GetTransform());
    if (!_targetFollower)
        _targetFollower = Engine::Ref<Engine::SceneObject>(Engine::CreateObject("_CameraTargetFollower"));
}

void FollowCamera::OnDestroy()
{
    if (_targetFollower)
        Engine::Destroy(*_targetFollower);
}

void FollowCamera::LateUpdate()
{
    PlaceCamera(Engine::Time::DeltaTime());
}

glm::vec3 FollowCamera::FollowedPosition() const
{
    if (target)
        return target->Position();
    return _targetFollower ? _targetFollower->GetTransform().Position() : _targetPosition;
}

void FollowCamera::FollowTarget(float deltaTime)
{
    if (!_targetFollower)
        return;
    Engine::Transform& follower = _targetFollower->GetTransform();
    if (target) {
        const glm::vec3 wanted = target->Position();
        if (smoothFollow)
            follower.SetPosition(
                Engine::Maths::Lerp(follower.Position(), wanted, Engine::Maths::Clamp01(followSmoothing * deltaTime)));
        else
            follower.SetPosition(wanted);
        follower.SetEulerAngles(target->EulerAngles());
    }
    _targetUp = follower.Up();
    _targetYRotation = follower.EulerAngles().y;
}

void FollowCamera::ApplyZoomByAspectRatio()
{
    if (!zoomByAspectRatio || !_cacheCamera)
        return;
    std::vector<ZoomByAspectRatioSetting> sorted = zoomByAspectRatioSettings;
    std::stable_sort(sorted.begin(), sorted.end());
    const float aspect = _cacheCamera->Aspect();
    for (const ZoomByAspectRatioSetting& setting : sorted) {
        if (setting.height == 0)
            continue;
        const float settingAspect = setting.Aspect();
        if (settingAspect > aspect * 0.975f && settingAspect < aspect * 1.025f) {
            zoomDistance = setting.zoomDistance;
            return;
        }
    }
}

float FollowCamera::ClearDistance(glm::vec3 from, glm::vec3 direction, float distance, float clearance) const
{
    Engine::RaycastHit hit;
    if (Engine::Physics::Raycast(from, direction, hit, distance, wallHitLayerMask, wallHitQueryTriggerInteraction))
        return std::max(hit.distance - clearance, 0.0f);
    return distance;
}

glm::vec3 FollowCamera::SpringFromWalls(glm::vec3 wantedPosition) const
{
    const glm::vec3 toCamera = wantedPosition - _targetPosition;
    const float distance = glm::length(toCamera);
    if (distance <= 0.0f)
        return wantedPosition;
    const glm::vec3 direction = toCamera / distance;
    // A sphere that starts in a wall (the look-at point close beside one) meets it whichever way the camera goes, so
    // the sphere is as large as the look-at point's room allows; with no room at all a ray tells the way.
    float radius = 0.0f;
    // A sphere that only touches a wall at the start slides along it with a hit at once: the room asked for is a
    // little more than the radius.
    constexpr float slack = 0.05f;
    for (const float tried : {wallHitSphereRadius, 0.3f, 0.15f})
        if (!Engine::Physics::CheckSphere(_targetPosition, tried + slack, wallHitLayerMask,
                                          wallHitQueryTriggerInteraction)) {
            radius = tried;
            break;
        }
    float springDistance = distance;
    if (radius > 0.0f) {
        std::array<Engine::RaycastHit, 16> hits;
        const int count = Engine::Physics::SphereCastNonAlloc(_targetPosition, radius, direction, hits, distance,
                                                              wallHitLayerMask, wallHitQueryTriggerInteraction);
        for (int i = 0; i < count; ++i)
            springDistance = std::min(springDistance, hits[i].distance - radius);
    } else {
        // Begun a little short of the look-at point, so that a wall face right at it is met too.
        constexpr float runUp = 0.1f;
        springDistance = ClearDistance(_targetPosition - direction * runUp, direction, distance + runUp, runUp + 0.05f);
    }
    if (springDistance < distance)
        return _targetPosition + direction * std::max(springDistance, 0.0f);
    return wantedPosition;
}

void FollowCamera::PlaceCamera(float deltaTime)
{
    if (!_cacheCameraTransform)
        return;
    FollowTarget(deltaTime);
    Engine::Transform& cameraTransform = *_cacheCameraTransform;
    const glm::vec3 basePoint = _targetFollower ? _targetFollower->GetTransform().Position() : _targetPosition;
    // The sideways part of the offset must not carry the look-at point through a wall beside the target (a shoulder
    // against a house wall), or the camera would look from the other side of it.
    const glm::vec3 pivot = basePoint + _targetUp * targetOffset.y;
    glm::vec3 sideways = cameraTransform.Right() * targetOffset.x + cameraTransform.Forward() * targetOffset.z;
    const float sidewaysLength = glm::length(sideways);
    if (enableWallHitSpring && sidewaysLength > 0.0f)
        sideways *=
            ClearDistance(pivot, sideways / sidewaysLength, sidewaysLength, wallHitSphereRadius) / sidewaysLength;
    _targetPosition = pivot + sideways;

    ApplyZoomByAspectRatio();
    if (zoomDistance == 0.0f)
        zoomDistance = 0.0001f;
    if (_cacheCamera && _cacheCamera->orthographic)
        _cacheCamera->orthographicSize = zoomDistance;

    const float yaw = useTargetYRotation ? _targetYRotation : yRotation;
    const glm::quat rotation = Engine::Rotation::Euler(xRotation, yaw, 0.0f);
    glm::vec3 wantedPosition = _targetPosition - (rotation * glm::vec3(0.0f, 0.0f, 1.0f)) * zoomDistance;
    if (enableWallHitSpring)
        wantedPosition = SpringFromWalls(wantedPosition);
    cameraTransform.SetPositionAndRotation(wantedPosition, rotation);
}

}  // namespace Korvane
