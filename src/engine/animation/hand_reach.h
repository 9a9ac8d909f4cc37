#pragma once

#include "engine/scene/component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

class HumanoidMap;

/// One hand's goal: the target transform's pose when set, else `position` and `rotation` (world space); the offset
/// is added to the goal position.
struct HandEffector {
    Ref<Transform> bone;  ///< The hand; its parent is the lower arm, whose parent is the upper arm.
    Ref<Transform> target;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 positionOffset{0.0f};
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
};

/// Where an arm's elbow should point, and how strongly.
struct LimbBend {
    Ref<Transform> bendGoal;
    float weight = 0.0f;
};

/// Puts both hands on their goals with a two-bone solve per arm, writing the arm bones. Enabled, it solves after
/// every other late update; disabled, only when Solve is called, as often as the caller needs (each solve starts
/// from the pose as it is then). An effector without a bone, or whose arm lacks a parent bone, is skipped. An arm
/// whose forearm hangs from a bone that also carries the other hand (forearms without upper arms) is solved by
/// moving the forearm whole, so solving one hand never moves the other.
class HandReach final : public Component {
public:
    HandEffector rightHand;
    HandEffector leftHand;
    LimbBend rightArm;
    LimbBend leftArm;

    /// Takes the hand bones from a humanoid.
    void SetBones(const HumanoidMap& humanoid);
    void Solve();

protected:
    void LateUpdate() override;
    std::int32_t ExecutionOrder() const override { return 30000; }

private:
    static void SolveHand(const HandEffector& effector, const LimbBend& bend, const Transform* otherHand);
};

}  // namespace Engine
