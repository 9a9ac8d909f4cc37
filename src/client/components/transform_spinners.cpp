/*
 * Turns objects by adding a step scaled by frame time to their world angles in each update, so the
 * speed does not depend on the frame rate.
 */
#include "client/components/transform_spinners.h"

#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/scene/transform.h"

DESCRIBE(Korvane::AutoRotate, Engine::Component, FIELDS(eulerAngles));
DESCRIBE(Korvane::ZRotateLoop, Engine::Component, FIELDS(speed));

namespace Korvane {

void AutoRotate::Update()
{
    Engine::Transform& transform = GetTransform();
    transform.SetEulerAngles(transform.EulerAngles() + eulerAngles * Engine::Time::DeltaTime());
}

void ZRotateLoop::Update()
{
    Engine::Transform& transform = GetTransform();
    glm::vec3 angles = transform.EulerAngles();
    // At speed 720 a frame of 0.02 s adds 14.4 degrees.
    angles.z += Engine::Time::DeltaTime() * speed;
    transform.SetEulerAngles(angles);
}

}  // namespace Korvane
