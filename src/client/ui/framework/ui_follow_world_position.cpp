/*
 * Keeps a screen widget over a point in the world. Update projects targetPosition through the
 * camera into _wantedPosition, and LateUpdate schedules a transform job that moves the widget
 * towards it. UIFollowWorldObject supplies targetPosition from another transform through the
 * follower on its own object. SetTargetPosition bypasses the job and places the widget at once,
 * without damping.
 */
#include "client/ui/framework/ui_follow_world_position.h"

#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

DESCRIBE(Korvane::UIFollowWorldPosition, Engine::Component, FIELDS(targetCamera, targetPosition, damping, snapDistance),
         METHODS(SetTargetPosition));
DESCRIBE(Korvane::UIFollowWorldObject, Engine::Component, PROPERTIES((targetObject, TargetObject, SetTargetObject)));

namespace Korvane {

void UIFollowWorldPositionJob::Execute(Engine::Transform& transform) const
{
    const glm::vec3 wanted(wantedPosition, 0.0f);
    // A widget on the screen faces the screen, however its world anchor (a walking character) is turned.
    if (transform.Rotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
        transform.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    const glm::vec3 position = transform.Position();
    // Zero or negative damping means no smoothing, and a gap of snapDistance or more is jumped
    // rather than glided across.
    if (damping <= 0.0f || glm::distance(position, wanted) >= snapDistance) {
        transform.SetPosition(wanted);
        return;
    }
    // With damping 5 and a frame of 0.02 s, t is 0.1 and a tenth of the gap is closed. A frame of
    // 0.5 s would give 2.5 and overshoot, so the clamp lands it exactly on the target.
    const float t = std::clamp(damping * deltaTime, 0.0f, 1.0f);
    transform.SetPosition(position + (wanted - position) * t);
}

Engine::Ref<Engine::Camera> UIFollowWorldPosition::TargetCamera()
{
    // Without a camera of its own the follower takes the main one as it is now, not the one that was main when it
    // was made: a plate made while the lobby's camera still stood would otherwise stay on that camera's picture.
    const Engine::Ref<Engine::Camera> camera = targetCamera ? targetCamera : Engine::Camera::Main();
    // Compared by address, so the cached transform is replaced only when the camera in use has a
    // different one.
    if (camera && (!_cacheCameraTransform || &*_cacheCameraTransform != &camera->GetTransform()))
        _cacheCameraTransform = Engine::Ref<Engine::Transform>(camera->GetTransform());
    return camera;
}

std::optional<glm::vec3> UIFollowWorldPosition::WantedPosition()
{
    Engine::Ref<Engine::Camera> camera = TargetCamera();
    if (!camera)
        return std::nullopt;
    _screenPoint = camera->WorldToScreenPoint(targetPosition);
    _nearClipPlane = camera->nearClipPlane;
    return glm::vec3(_screenPoint->x, _screenPoint->y, 0.0f);
}

void UIFollowWorldPosition::SetTargetPosition(glm::vec3 position)
{
    targetPosition = position;
    if (std::optional<glm::vec3> wanted = WantedPosition()) {
        _wantedPosition = wanted;
        GetTransform().SetPosition(*wanted);
    }
}

void UIFollowWorldPosition::OnEnable()
{
    _cacheTransform = GetComponent<Engine::RectTransform>();
    _followJobTransforms.assign(1, Engine::Ref<Engine::Transform>(GetTransform()));
}

void UIFollowWorldPosition::Update()
{
    // Without a camera the last wanted position is kept, and LateUpdate goes on moving towards it.
    if (std::optional<glm::vec3> wanted = WantedPosition())
        _wantedPosition = wanted;
}

void UIFollowWorldPosition::LateUpdate()
{
    if (!_wantedPosition)
        return;
    // The previous job must end before the next is scheduled, so that two of them never move the
    // widget at the same time.
    _followJobHandle.Complete();
    _followJob.wantedPosition = glm::vec2(*_wantedPosition);
    _followJob.damping = damping;
    _followJob.snapDistance = snapDistance;
    _followJob.deltaTime = Engine::Time::DeltaTime();
    // The job captures a copy, so later changes to _followJob cannot reach one that is still
    // running.
    const UIFollowWorldPositionJob job = _followJob;
    _followJobHandle = Engine::TransformJobs::Schedule(
        _followJobTransforms, [job](std::size_t, Engine::Transform& transform) { job.Execute(transform); });
}

void UIFollowWorldPosition::OnDisable()
{
    _followJobTransforms.clear();
    _followJobHandle.Complete();
}

void UIFollowWorldObject::SetTargetObject(Engine::Ref<Engine::Transform> target)
{
    // An empty target leaves the follower at its last position; a valid one moves the widget
    // immediately.
    _targetObject = std::move(target);
    if (_targetObject && CachePositionFollower())
        _cachePositionFollower->SetTargetPosition(_targetObject->Position());
}

const Engine::Ref<UIFollowWorldPosition>& UIFollowWorldObject::CachePositionFollower()
{
    if (!_cachePositionFollower)
        _cachePositionFollower = GetComponent<UIFollowWorldPosition>();
    return _cachePositionFollower;
}

void UIFollowWorldObject::OnEnable()
{
    _cachePositionFollower = GetComponent<UIFollowWorldPosition>();
}

void UIFollowWorldObject::Update()
{
    // Writes the field rather than calling SetTargetPosition, so damping still applies. If the
    // follower's Update ran earlier in the frame, the new position is projected one frame later.
    if (_targetObject && CachePositionFollower())
        _cachePositionFollower->targetPosition = _targetObject->Position();
}

}  // namespace Korvane
