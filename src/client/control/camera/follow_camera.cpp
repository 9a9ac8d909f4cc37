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

glm::vec3 FollowCamera::SpringFromWalls(glm::vec3 wantedPosition) const
{
    const glm::vec3 toCamera = wantedPosition - _targetPosition;
    const float distance = glm::length(toCamera);
    if (distance <= 0.0f)
        return wantedPosition;
    const glm::vec3 direction = toCamera / distance;
    std::array<Engine::RaycastHit, 16> hits;
    const int count = Engine::Physics::SphereCastNonAlloc(_targetPosition, wallHitSphereRadius, direction, hits,
                                                          distance, wallHitLayerMask, wallHitQueryTriggerInteraction);
    int nearest = -1;
    for (int i = 0; i < count; ++i) {
        if (nearest < 0 || hits[i].distance < hits[nearest].distance)
            nearest = i;
    }
    if (nearest < 0)
        return wantedPosition;
    const float springDistance = hits[nearest].distance - wallHitSphereRadius;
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
    _targetPosition = basePoint + cameraTransform.Right() * targetOffset.x + _targetUp * targetOffset.y +
                      cameraTransform.Forward() * targetOffset.z;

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
