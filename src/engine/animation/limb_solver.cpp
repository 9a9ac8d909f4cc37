#include "engine/animation/limb_solver.h"

#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>

namespace Engine::LimbSolver {
namespace limb_solver {

glm::vec3 AnyPerpendicular(glm::vec3 v)
{
    const glm::vec3 axis = std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(v, axis));
}

/// The part of `v` at right angles to the unit vector `axis`, normalised; none when there is none.
std::optional<glm::vec3> Perpendicular(glm::vec3 v, glm::vec3 axis)
{
    const glm::vec3 p = v - axis * glm::dot(v, axis);
    const float length = glm::length(p);
    if (!(length > 1e-6f))
        return std::nullopt;
    return p / length;
}

}  // namespace limb_solver

glm::quat RotationBetween(glm::vec3 from, glm::vec3 to)
{
    const float lengthFrom = glm::length(from);
    const float lengthTo = glm::length(to);
    if (!(lengthFrom > 1e-8f) || !(lengthTo > 1e-8f))
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    from /= lengthFrom;
    to /= lengthTo;
    const float cosine = glm::dot(from, to);
    if (cosine > 0.999999f)
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (cosine < -0.999999f)
        return glm::angleAxis(glm::pi<float>(), limb_solver::AnyPerpendicular(from));
    const glm::vec3 axis = glm::cross(from, to);
    return glm::normalize(glm::quat(1.0f + cosine, axis.x, axis.y, axis.z));
}

void Solve(Transform& upper, Transform& lower, Transform& end, const Goal& goal)
{
    const float positionWeight = std::clamp(goal.positionWeight, 0.0f, 1.0f);
    const float rotationWeight = std::clamp(goal.rotationWeight, 0.0f, 1.0f);
    const glm::quat endRotation = end.Rotation();
    if (positionWeight > 0.0f) {
        const glm::vec3 a = upper.Position();
        const glm::vec3 b = lower.Position();
        const glm::vec3 c = end.Position();
        const float upperLength = glm::length(b - a);
        const float lowerLength = glm::length(c - b);
        const glm::vec3 target = glm::mix(c, goal.position, positionWeight);
        glm::vec3 toTarget = target - a;
        const float targetDistance = glm::length(toTarget);
        if (upperLength > 1e-6f && lowerLength > 1e-6f && targetDistance > 1e-6f) {
            const glm::vec3 aim = toTarget / targetDistance;
            // The bend direction: where the middle joint points now, or toward the bend goal.
            glm::vec3 bend =
                limb_solver::Perpendicular(b - a, aim)
                    .value_or(limb_solver::Perpendicular(b - c, aim).value_or(limb_solver::AnyPerpendicular(aim)));
            if (goal.bendGoal && goal.bendWeight > 0.0f)
                if (const auto toGoal = limb_solver::Perpendicular(*goal.bendGoal - a, aim))
                    bend = limb_solver::Perpendicular(glm::mix(bend, *toGoal, std::clamp(goal.bendWeight, 0.0f, 1.0f)),
                                                      aim)
                               .value_or(*toGoal);
            const float reach = upperLength + lowerLength;
            const float distance =
                std::clamp(targetDistance, std::abs(upperLength - lowerLength) + 1e-5f, reach - 1e-5f);
            const float along =
                (upperLength * upperLength - lowerLength * lowerLength + distance * distance) / (2.0f * distance);
            const float height = std::sqrt(std::max(0.0f, upperLength * upperLength - along * along));
            const glm::vec3 middle = a + aim * along + bend * height;
            upper.SetRotation(glm::normalize(RotationBetween(b - a, middle - a) * upper.Rotation()));
            const glm::vec3 newMiddle = lower.Position();
            lower.SetRotation(
                glm::normalize(RotationBetween(end.Position() - newMiddle, target - newMiddle) * lower.Rotation()));
        }
    }
    const glm::quat wanted = goal.rotation ? *goal.rotation : endRotation;
    end.SetRotation(glm::normalize(glm::slerp(endRotation, wanted, rotationWeight)));
}

}  // namespace Engine::LimbSolver
