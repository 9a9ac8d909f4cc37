#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>

namespace Engine {

class Transform;

/// Analytic two-bone reach: turns `upper` and `lower` so that `end` lands on the goal, keeping bone lengths. The
/// limb bends in the plane of its present bend, or toward `bendGoal` by `bendWeight`. An unreachable goal straightens
/// the limb toward it. Weights are 0..1: position blends from the present end position to the goal, rotation from
/// the end's present world rotation to `goalRotation`.
namespace LimbSolver {

struct Goal {
    glm::vec3 position{0.0f};
    std::optional<glm::quat> rotation;
    float positionWeight = 1.0f;
    float rotationWeight = 1.0f;
    std::optional<glm::vec3> bendGoal;
    float bendWeight = 0.0f;
};

void Solve(Transform& upper, Transform& lower, Transform& end, const Goal& goal);

/// The shortest rotation taking direction `from` to `to` (identity for zero vectors).
glm::quat RotationBetween(glm::vec3 from, glm::vec3 to);

}  // namespace LimbSolver
}  // namespace Engine
