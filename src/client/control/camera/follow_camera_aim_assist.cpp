/*
 * Turns the camera's stored pitch and yaw a little toward a target near the middle of the view.
 * Each call casts a sphere along the camera's forward, walks the hits from near to far, and takes
 * the first that passes every test. Only xRotation and yRotation change here; the camera itself
 * moves when PlaceCamera reads them later in the same LateUpdate.
 */
#include "client/control/camera/follow_camera_controls.h"

#include "engine/base/maths.h"
#include "engine/base/rotation.h"
#include "engine/base/vector_maths.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>

namespace Korvane {

namespace FollowCameraAimAssist {

constexpr float nearlyZero = 0.00001f;

/// The angle between two directions, 0 when either is (nearly) zero.
float AngleOrZero(glm::vec3 from, glm::vec3 to)
{
    if (glm::length(from) <= nearlyZero || glm::length(to) <= nearlyZero)
        return 0.0f;
    return Engine::Maths::Angle(from, to);
}

}  // namespace FollowCameraAimAssist

void FollowCameraControls::UpdateAimAssist(float deltaTime)
{
    if (!enableAimAssist || !CacheCameraTransform())
        return;
    const Engine::Transform& cameraTransform = *CacheCameraTransform();
    const glm::vec3 cameraPosition = cameraTransform.Position();
    const glm::vec3 cameraForward = cameraTransform.Forward();
    // The obstacles are cast for too: the shooter's controller narrows the target mask to the kinds it assists
    // toward, and a wall left out of the cast would never stop the assist.
    std::vector<Engine::RaycastHit> hits = Engine::Physics::SphereCastAll(
        cameraPosition, aimAssistRadius, cameraForward, aimAssistDistance,
        aimAssistLayerMask | (aimAssistLayerMask != 0 ? aimAssistObstacleLayerMask : 0u));
    // The loop takes the first hit that passes, so nearest must come first; otherwise a target
    // behind a wall could be met before the wall.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Engine::RaycastHit& a, const Engine::RaycastHit& b) { return a.distance < b.distance; });
    const glm::vec3 followedPosition = FollowedPosition();
    const Engine::RaycastHit* chosen = nullptr;
    for (const Engine::RaycastHit& hit : hits) {
        if (!hit.collider)
            continue;
        // An obstacle ends the search instead of being skipped, since whatever lies farther is
        // hidden behind it. The mask with 31 keeps the shift within 32 bits.
        if ((aimAssistObstacleLayerMask & (1u << (hit.collider->Owner().Layer() & 31))) != 0)
            return;
        if (_aimAssistAvoidanceListener && _aimAssistAvoidanceListener->AvoidAimAssist(hit))
            continue;
        if (Engine::Maths::Distance(hit.point, followedPosition) <= aimAssistMinDistanceFromFollowingTarget)
            continue;
        if (FollowCameraAimAssist::AngleOrZero(hit.point - followedPosition, cameraForward) >
            aimAssistMaxAngleFromFollowingTarget)
            continue;
        chosen = &hit;
        break;
    }
    if (chosen == nullptr)
        return;
    // The returns above leave the hit of an earlier frame here.
    _aimAssistCastHit = *chosen;
    glm::vec3 direction = chosen->collider->GetBounds().center - cameraPosition;
    if (glm::length(direction) <= FollowCameraAimAssist::nearlyZero)
        direction = glm::vec3(0.0f);
    const glm::vec3 targetAngles = Engine::Rotation::EulerAngles(Engine::Rotation::LookRotation(direction));
    // The step is capped by time: at speed 10 and a 0.02 s frame, pitch turns at most 0.2 degrees.
    if (enableAimAssistX)
        xRotation = Engine::Maths::MoveTowardsAngle(xRotation, targetAngles.x, aimAssistXSpeed * deltaTime);
    if (enableAimAssistY)
        yRotation = Engine::Maths::MoveTowardsAngle(yRotation, targetAngles.y, aimAssistYSpeed * deltaTime);
}

}  // namespace Korvane
