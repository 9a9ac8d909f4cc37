/*
 * Adjusts objects to the camera in LateUpdate, after the frame's Update calls, so camera movement
 * made there is already included.
 */
#include "client/components/camera_facing.h"

#include "engine/base/describe.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"

#include <glm/gtc/quaternion.hpp>

DESCRIBE(Korvane::Billboard, Engine::Component, FIELDS(targetCamera));
DESCRIBE(Korvane::DistanceToCameraBasedScaling, Engine::Component, FIELDS(oneScaledDistance, scale, targetCamera));

namespace Korvane {

void Billboard::OnEnable()
{
    // An authored camera is kept. If no main camera exists yet, the next enable tries again.
    if (!targetCamera)
        targetCamera = Engine::Camera::Main();
}

void Billboard::LateUpdate()
{
    if (!targetCamera)
        return;
    // Looking along the camera's forward with the camera's up is the camera's own orientation.
    CacheTransform().SetRotation(targetCamera->GetTransform().Rotation());
}

void DistanceToCameraBasedScaling::OnEnable()
{
    if (!targetCamera)
        targetCamera = Engine::Camera::Main();
}

void DistanceToCameraBasedScaling::LateUpdate()
{
    if (!targetCamera)
        return;
    const float distance = glm::distance(targetCamera->GetTransform().Position(), CacheTransform().Position());
    // With the defaults, a distance of 10 gives 10 / 5 x 1 = 2 on every axis and 2.5 gives 0.5.
    // `oneScaledDistance` must not be 0, since it divides.
    CacheTransform().SetLocalScale(glm::vec3(1.0f) * (distance / oneScaledDistance) * scale);
}

}  // namespace Korvane
