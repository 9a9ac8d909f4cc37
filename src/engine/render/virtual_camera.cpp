/*
 * Keeps the list of enabled virtual cameras and works out the pose of each one. Enabling adds a
 * camera with a rising serial number, and ActiveCameras sorts by priority and then by that serial.
 * UpdateCameraState starts from the camera's own transform, lets the third-person body and then
 * the look-at target override it, and stores the result both in the transform and in the state
 * that State returns. The third-person body carries a damped root from one update to the next, so
 * its result depends on earlier updates as well as on the target.
 */
#include "engine/render/virtual_camera.h"

#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/base/rotation.h"
#include "engine/base/time.h"
#include "engine/physics/physics.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <array>
#include <cmath>

DESCRIBE_RECORD(Engine::LensSettings, FIELDS(fieldOfView, nearClipPlane, farClipPlane, orthographicSize));
DESCRIBE_ENUM(Engine::CameraBody, None, ThirdPersonFollow);
DESCRIBE_RECORD(Engine::ThirdPersonFollow, FIELDS(shoulderOffset, verticalArmLength, cameraSide, cameraDistance,
                                                  damping, cameraCollisionFilter, cameraRadius));
DESCRIBE(Engine::VirtualCamera, Engine::Component, FIELDS(priority, lens, follow, lookAt, bodyKind, body));

namespace Engine {
namespace virtual_camera {

struct Registry {
    std::vector<Ref<VirtualCamera>> cameras;
    std::uint64_t serial = 0;
};

Registry& Cameras()
{
    static Registry registry;
    return registry;
}

void Reset()
{
    // Clears the serial along with the list, so numbering starts again at 1.
    Cameras() = Registry{};
}
const ProcessReset::Registration resetRegistration{"virtual cameras", &Reset};

// The share of the remaining lag to close in `dt` when `seconds` close all but a thousandth of it.
float Approach(float seconds, float dt)
{
    if (seconds <= 0.0f || dt < 0.0f)
        return 1.0f;
    // Exponential decay makes the result independent of the frame rate. With `seconds` 0.5, a step
    // of 0.25 leaves exp(-3.454), about 0.032 of the lag; a second such step leaves 0.001, the
    // same as one step of 0.5.
    return 1.0f - std::exp(-6.9077553f * dt / seconds);
}

}  // namespace virtual_camera

std::vector<Ref<VirtualCamera>> VirtualCamera::ActiveCameras()
{
    std::vector<Ref<VirtualCamera>>& all = virtual_camera::Cameras().cameras;
    // Dead references must go before the sort, whose comparison dereferences both sides.
    std::erase_if(all, [](const Ref<VirtualCamera>& camera) { return !camera; });
    std::vector<Ref<VirtualCamera>> active = all;
    std::stable_sort(active.begin(), active.end(), [](const Ref<VirtualCamera>& a, const Ref<VirtualCamera>& b) {
        if (a->priority != b->priority)
            return a->priority > b->priority;
        // Serials 1, 2 and 3 with priorities 10, 5 and 10 come out as 3, 1, 2.
        return a->_enableSerial > b->_enableSerial;
    });
    return active;
}

Ref<VirtualCamera> VirtualCamera::Highest()
{
    std::vector<Ref<VirtualCamera>> active = ActiveCameras();
    return active.empty() ? Ref<VirtualCamera>() : active.front();
}

void VirtualCamera::OnEnable()
{
    virtual_camera::Registry& registry = virtual_camera::Cameras();
    // A fresh serial on every enabling lets a re-enabled camera win ties again.
    _enableSerial = ++registry.serial;
    registry.cameras.emplace_back(*this);
    // The next third-person update then starts at the target instead of gliding in from where the
    // root was before disabling.
    _hasHistory = false;
}

void VirtualCamera::OnDisable()
{
    std::erase_if(virtual_camera::Cameras().cameras,
                  [this](const Ref<VirtualCamera>& camera) { return !camera || camera.Get() == this; });
}

CameraState VirtualCamera::State() const
{
    // A lens changed after an update shows up here only after the next one.
    if (_hasState)
        return _state;
    CameraState state;
    state.position = GetTransform().Position();
    state.rotation = GetTransform().Rotation();
    state.lens = lens;
    return state;
}

void VirtualCamera::UpdateCameraState(float dt)
{
    Transform& own = GetTransform();
    glm::vec3 position = own.Position();
    glm::quat rotation = own.Rotation();
    if (bodyKind == CameraBody::ThirdPersonFollow && follow)
        position = PlaceThirdPerson(*follow, dt, rotation);
    // Runs after the body so that the aim is taken from the new position; it replaces the rotation
    // the body chose.
    if (lookAt) {
        const glm::vec3 toTarget = lookAt->Position() - position;
        // A target at the camera's own position gives no direction, so the rotation is kept.
        if (glm::length(toTarget) > 1e-5f)
            rotation = Rotation::LookRotation(toTarget);
    }
    own.SetPositionAndRotation(position, rotation);
    _state.position = position;
    _state.rotation = rotation;
    _state.lens = lens;
    _hasState = true;
    _lastUpdateFrame = Time::FrameCount();
}

glm::vec3 VirtualCamera::PlaceThirdPerson(Transform& target, float dt, glm::quat& rotation)
{
    const glm::vec3 targetPosition = target.Position();
    const glm::quat targetRotation = target.Rotation();
    if (!_hasHistory || dt < 0.0f) {
        _dampedRoot = targetPosition;
        _hasHistory = true;
    } else {
        // Lag in the target's own axes, each closed at its own rate.
        const glm::vec3 lag = glm::inverse(targetRotation) * (targetPosition - _dampedRoot);
        const glm::vec3 closed(lag.x * virtual_camera::Approach(body.damping.x, dt),
                               lag.y * virtual_camera::Approach(body.damping.y, dt),
                               lag.z * virtual_camera::Approach(body.damping.z, dt));
        // The closed part is turned back from the target's axes into world space before it is
        // added.
        _dampedRoot += targetRotation * closed;
    }

    const glm::vec3 euler = Rotation::EulerAngles(targetRotation);
    // Only the yaw is kept, so looking up or down does not swing the shoulder around the root.
    const glm::quat heading = Rotation::Euler(0.0f, euler.y, 0.0f);
    glm::vec3 offset = body.shoulderOffset;
    // With x = 0.5, a side of 0 gives -0.5, 0.5 gives 0 and 1 gives 0.5.
    offset.x = glm::mix(-offset.x, offset.x, std::clamp(body.cameraSide, 0.0f, 1.0f));
    const glm::vec3 root = _dampedRoot;
    const glm::vec3 shoulder = root + heading * offset;
    // Swept from the root rather than the shoulder, so a wall between the two is noticed. The
    // second sweep below then starts from this corrected hand.
    const glm::vec3 hand =
        PullInFront(root, shoulder + targetRotation * glm::vec3(0.0f, body.verticalArmLength, 0.0f), target);
    const glm::vec3 wanted = hand - targetRotation * glm::vec3(0.0f, 0.0f, std::max(body.cameraDistance, 0.0f));
    rotation = targetRotation;
    return PullInFront(hand, wanted, target);
}

glm::vec3 VirtualCamera::PullInFront(glm::vec3 from, glm::vec3 to, Transform& target) const
{
    const glm::vec3 path = to - from;
    const float length = glm::length(path);
    if (body.cameraCollisionFilter == 0 || length <= 1e-5f)
        return to;
    const glm::vec3 direction = path / length;
    std::array<RaycastHit, 8> hits;
    const int count = Physics::SphereCastNonAlloc(from, std::max(body.cameraRadius, 0.0f), direction, hits, length,
                                                  body.cameraCollisionFilter, QueryTriggerInteraction::Ignore);
    // Taken from the top of the hierarchy, so a target that is a child still excludes the whole
    // body.
    const Transform& own = target.Root();
    float nearest = length;
    for (int i = 0; i < count; ++i) {
        const RaycastHit& hit = hits[static_cast<std::size_t>(i)];
        if (hit.transform && (hit.transform.Get() == &own || hit.transform->IsChildOf(own)))
            continue;
        // Taking the minimum means the hits may come in any order. On a path of 2, hits at 1.5 and
        // 1.2 place the camera 1.2 along it; with no obstacle `nearest` stays at the full length.
        nearest = std::min(nearest, std::max(hit.distance, 0.0f));
    }
    return from + direction * nearest;
}

}  // namespace Engine
