/*
 * Derives a ladder's axes from its two end transforms and projects points onto the line between
 * them. Up comes from the ends, Right from Up and world forward, Forward from Right and Up, so
 * each call recomputes the chain and a wrong Up spoils all the rest.
 */
#include "game/world/ladder.h"

#include "engine/base/describe.h"
#include "engine/base/vector_maths.h"
#include "engine/scene/transform.h"

#include <glm/gtc/quaternion.hpp>

namespace Korvane {

Engine::Vec3 Ladder::BottomPosition() const
{
    return bottomTransform ? bottomTransform->Position() : Engine::Vec3(0.0f);
}

Engine::Vec3 Ladder::TopPosition() const
{
    return topTransform ? topTransform->Position() : Engine::Vec3(0.0f);
}

Engine::Vec3 Ladder::Up() const
{
    return Engine::Maths::Normalize(TopPosition() - BottomPosition());
}

Engine::Vec3 Ladder::Right() const
{
    // A ladder lying along world forward makes this cross product zero, which leaves Right and
    // Forward without a direction.
    return Engine::Maths::Normalize(glm::cross(Up(), Engine::Axis::Forward));
}

Engine::Vec3 Ladder::Forward() const
{
    return Engine::Maths::Normalize(glm::cross(Right(), Up()));
}

Engine::Vec3 Ladder::RightWithYAngleOffsets() const
{
    return glm::angleAxis(glm::radians(yAngleOffsets), Engine::Axis::Up) * Right();
}

Engine::Vec3 Ladder::ForwardWithYAngleOffsets() const
{
    return glm::angleAxis(glm::radians(yAngleOffsets), Engine::Axis::Up) * Forward();
}

Engine::Vec3 Ladder::ClosestPointOnLadderSegment(Engine::Vec3 fromPoint, float forwardOffsets,
                                                 float& onSegmentState) const
{
    const Engine::Vec3 bottom = BottomPosition();
    const Engine::Vec3 top = TopPosition();
    const float length = glm::length(top - bottom);
    // Coinciding ends give a zero direction instead of a division by zero; along is then 0 and the
    // bottom is chosen.
    const Engine::Vec3 direction =
        length > Engine::Maths::NormalizeEpsilon ? (top - bottom) / length : Engine::Vec3(0.0f);
    const float along = glm::dot(fromPoint - bottom, direction);
    Engine::Vec3 point;
    if (along <= 0) {
        onSegmentState = along;
        point = bottom;
    } else if (along <= length) {
        onSegmentState = 0;
        point = bottom + direction * along;
    } else {
        // With the bottom at height 0 and the top at 4, a point at height 5 gives 1 here, and one
        // at -1 gives -1 above.
        onSegmentState = along - length;
        point = top;
    }
    return point + ForwardWithYAngleOffsets() * forwardOffsets;
}

}  // namespace Korvane

DESCRIBE(Korvane::Ladder, Engine::Component,
         FIELDS(bottomTransform, topTransform, bottomExitTransform, topExitTransform, yAngleOffsets));
