#include "engine/animation/limb_solver.h"

#include "engine/animation/rotation_slerp.h"

#include "engine/scene/transform.h"

#include <glm/ext/scalar_constants.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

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

namespace limb_solver {

/// The bend of the limb, as the solve picks it from the present pose and the bend goal.
glm::vec3 BendDirection(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 aim, const Goal& goal)
{
    // The fallbacks are worked out only when needed: nearly always the upper bone has a bend of its own.
    std::optional<glm::vec3> found = Perpendicular(b - a, aim);
    if (!found)
        found = Perpendicular(b - c, aim);
    glm::vec3 bend = found ? *found : AnyPerpendicular(aim);
    if (goal.bendGoal && goal.bendWeight > 0.0f)
        if (const auto toGoal = Perpendicular(*goal.bendGoal - a, aim))
            bend =
                Perpendicular(glm::mix(bend, *toGoal, std::clamp(goal.bendWeight, 0.0f, 1.0f)), aim).value_or(*toGoal);
    return bend;
}

/// Where the middle joint goes for a reach from `a` toward `target` (upper and lower lengths given), or none when
/// the limb or the reach has no length.
std::optional<glm::vec3> Middle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 target, const Goal& goal)
{
    const float upperLength = glm::length(b - a);
    const float lowerLength = glm::length(c - b);
    const glm::vec3 toTarget = target - a;
    const float targetDistance = glm::length(toTarget);
    if (!(upperLength > 1e-6f && lowerLength > 1e-6f && targetDistance > 1e-6f))
        return std::nullopt;
    const glm::vec3 aim = toTarget / targetDistance;
    // The bend direction: where the middle joint points now, or toward the bend goal.
    const glm::vec3 bend = BendDirection(a, b, c, aim, goal);
    const float reach = upperLength + lowerLength;
    const float distance = std::clamp(targetDistance, std::abs(upperLength - lowerLength) + 1e-5f, reach - 1e-5f);
    const float along =
        (upperLength * upperLength - lowerLength * lowerLength + distance * distance) / (2.0f * distance);
    const float height = std::sqrt(std::max(0.0f, upperLength * upperLength - along * along));
    return a + aim * along + bend * height;
}

/// A world pose as a transform caches it.
struct Pose {
    glm::mat4 matrix{1.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    glm::vec3 Position() const { return glm::vec3(matrix[3]); }
    /// Where a child at `localPosition` is, summed as the composition sums it.
    glm::vec3 PointOf(glm::vec3 localPosition) const
    {
        return glm::vec3(matrix[0] * localPosition.x + matrix[1] * localPosition.y + matrix[2] * localPosition.z +
                         matrix[3]);
    }
    void Compose(const Pose& parent, const Transform& transform, glm::quat localRotation)
    {
        Compose(parent.matrix, parent.rotation, transform, localRotation);
    }
    void Compose(const glm::mat4& parentMatrix, glm::quat parentRotation, const Transform& transform,
                 glm::quat localRotation)
    {
        Transform::ComposeWorld(parentMatrix, parentRotation, transform.LocalPosition(), localRotation,
                                transform.LocalScale(), matrix, rotation);
    }
};

/// As a transform keeps a rotation set on it: normalised, and the present one kept when they are equal.
glm::quat Normalised(glm::quat rotation, glm::quat current)
{
    if (rotation == current)
        return current;
    const float length = glm::length(rotation);
    return length > 1e-12f ? rotation / length : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void SolveOnTransforms(Transform& upper, Transform& lower, Transform& end, const Goal& goal)
{
    const float positionWeight = std::clamp(goal.positionWeight, 0.0f, 1.0f);
    const float rotationWeight = std::clamp(goal.rotationWeight, 0.0f, 1.0f);
    const glm::quat endRotation = end.Rotation();
    if (positionWeight > 0.0f) {
        const glm::vec3 a = upper.Position();
        const glm::vec3 b = lower.Position();
        const glm::vec3 c = end.Position();
        const glm::vec3 target = glm::mix(c, goal.position, positionWeight);
        if (const std::optional<glm::vec3> middle = Middle(a, b, c, target, goal)) {
            upper.SetRotation(glm::normalize(RotationBetween(b - a, *middle - a) * upper.Rotation()));
            const glm::vec3 newMiddle = lower.Position();
            lower.SetRotation(
                glm::normalize(RotationBetween(end.Position() - newMiddle, target - newMiddle) * lower.Rotation()));
        }
    }
    const glm::quat wanted = goal.rotation ? *goal.rotation : endRotation;
    end.SetRotation(glm::normalize(RotationSlerp(endRotation, wanted, rotationWeight)));
}

}  // namespace limb_solver

// The three bones are posed in buffers of their own, with the transforms' own composition, and each takes its new
// rotation once at the end: writing a bone would mark the whole limb below it moved (a held weapon with it), and the
// next read would compute it again. The rotations written are those the solve on the transforms would write.
void Solve(Transform& upper, Transform& lower, Transform& end, const Goal& goal)
{
    using limb_solver::Normalised;
    using limb_solver::Pose;
    if (lower.Parent() != &upper || end.Parent() != &lower) {
        limb_solver::SolveOnTransforms(upper, lower, end, goal);
        return;
    }
    const float positionWeight = std::clamp(goal.positionWeight, 0.0f, 1.0f);
    const float rotationWeight = std::clamp(goal.rotationWeight, 0.0f, 1.0f);
    const Transform* parent = upper.Parent();
    glm::quat upperLocal = upper.LocalRotation();
    glm::quat lowerLocal = lower.LocalRotation();
    // The limb is posed from its parent's world pose as the transforms would compose it, not read from its bones:
    // a read would compose their caches and clear their marks, and the writes below would then walk the limb and all
    // it carries again. Bones that are still marked from an earlier move stay so, and their writes stop at once.
    Pose upperPose;
    if (parent != nullptr)
        upperPose.Compose(parent->LocalToWorldMatrix(), parent->Rotation(), upper, upperLocal);
    else
        Transform::ComposeWorld(upper.LocalPosition(), upperLocal, upper.LocalScale(), upperPose.matrix,
                                upperPose.rotation);
    Pose lowerPose;
    lowerPose.Compose(upperPose, lower, lowerLocal);
    Pose endPose;
    endPose.Compose(lowerPose, end, end.LocalRotation());
    std::optional<glm::quat> upperWritten;
    std::optional<glm::quat> lowerWritten;
    const glm::quat endRotation = endPose.rotation;
    if (positionWeight > 0.0f) {
        const glm::vec3 a = upperPose.Position();
        const glm::vec3 b = lowerPose.Position();
        const glm::vec3 c = endPose.Position();
        const glm::vec3 target = glm::mix(c, goal.position, positionWeight);
        if (const std::optional<glm::vec3> middle = limb_solver::Middle(a, b, c, target, goal)) {
            const glm::quat upperWorld = glm::normalize(RotationBetween(b - a, *middle - a) * upperPose.rotation);
            upperWritten = parent != nullptr ? glm::inverse(parent->Rotation()) * upperWorld : upperWorld;
            if (const glm::quat turned = Normalised(*upperWritten, upperLocal); turned != upperLocal) {
                upperLocal = turned;
                if (parent != nullptr) {
                    Transform::ComposeWorld(parent->LocalToWorldMatrix(), parent->Rotation(), upper.LocalPosition(),
                                            upperLocal, upper.LocalScale(), upperPose.matrix, upperPose.rotation);
                } else {
                    Transform::ComposeWorld(upper.LocalPosition(), upperLocal, upper.LocalScale(), upperPose.matrix,
                                            upperPose.rotation);
                }
                lowerPose.Compose(upperPose, lower, lowerLocal);
            }
            // Of the end only its position is read before its rotation is written, and of the turned lower bone only
            // its rotation.
            const glm::vec3 newMiddle = lowerPose.Position();
            const glm::vec3 endPosition = lowerPose.PointOf(end.LocalPosition());
            const glm::quat lowerWorld =
                glm::normalize(RotationBetween(endPosition - newMiddle, target - newMiddle) * lowerPose.rotation);
            lowerWritten = glm::inverse(upperPose.rotation) * lowerWorld;
            if (const glm::quat turned = Normalised(*lowerWritten, lowerLocal); turned != lowerLocal)
                lowerPose.rotation = glm::normalize(upperPose.rotation * turned);
        }
    }
    const glm::quat wanted = goal.rotation ? *goal.rotation : endRotation;
    const glm::quat endWorld = glm::normalize(RotationSlerp(endRotation, wanted, rotationWeight));
    if (upperWritten)
        upper.SetLocalRotation(*upperWritten);
    if (lowerWritten)
        lower.SetLocalRotation(*lowerWritten);
    end.SetLocalRotation(glm::inverse(lowerPose.rotation) * endWorld);
}

}  // namespace Engine::LimbSolver
