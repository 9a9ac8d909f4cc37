/*
 * Moves an object along one world axis towards a target. The three components differ in the axis
 * index they hand to one shared helper, which does nothing without a target.
 */
#include "client/components/follow_transform_position.h"

#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/scene/transform.h"

#include <glm/glm.hpp>

#include <algorithm>

DESCRIBE(Korvane::FollowTransformXPosition, Engine::Component, FIELDS(targetTransform, xOffsets, damping));
DESCRIBE(Korvane::FollowTransformYPosition, Engine::Component, FIELDS(targetTransform, yOffsets, damping));
DESCRIBE(Korvane::FollowTransformZPosition, Engine::Component, FIELDS(targetTransform, zOffsets, damping));

namespace Korvane {

namespace follow_transform_position {

void FollowAxis(Engine::Transform& transform, const Engine::Ref<Engine::Transform>& target, int axis, float offset,
                float damping)
{
    if (!target)
        return;
    // Starts from the object's own position, so the other two axes have no distance to cover and
    // stay as they are.
    glm::vec3 goal = transform.Position();
    goal[axis] = target->Position()[axis] + offset;
    if (damping <= 0.0f) {
        transform.SetPosition(goal);
        return;
    }
    // With 0.02 s frames and a damping of 10, t is 0.2: an object at 0 with its goal at 5 moves to
    // 1, then to 1.8. The clamp stops a long frame from passing the goal.
    const float t = std::clamp(Engine::Time::DeltaTime() * damping, 0.0f, 1.0f);
    const glm::vec3 position = transform.Position();
    transform.SetPosition(position + (goal - position) * t);
}

}  // namespace follow_transform_position

void FollowTransformXPosition::Update()
{
    follow_transform_position::FollowAxis(GetTransform(), targetTransform, 0, xOffsets, damping);
}

void FollowTransformYPosition::Update()
{
    follow_transform_position::FollowAxis(GetTransform(), targetTransform, 1, yOffsets, damping);
}

void FollowTransformZPosition::Update()
{
    follow_transform_position::FollowAxis(GetTransform(), targetTransform, 2, zOffsets, damping);
}

}  // namespace Korvane
