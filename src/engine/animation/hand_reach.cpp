/*
 * Moves each hand toward its goal by the effector's weights. Solve treats the right hand and then
 * the left, turning each effector and its bend into a LimbSolver::Goal for the hand, its parent
 * and its grandparent. If the grandparent carries the other hand too, the forearm is shifted
 * instead of the limb being bent. The hand bones must be set beforehand, by SetBones or directly.
 */
#include "engine/animation/hand_reach.h"
#include "engine/animation/rotation_slerp.h"

#include "engine/animation/humanoid.h"
#include "engine/animation/limb_solver.h"
#include "engine/base/describe.h"
#include "engine/scene/transform.h"

#include <algorithm>

namespace Engine {

void HandReach::SetBones(const HumanoidMap& humanoid)
{
    rightHand.bone = humanoid.Bone(HumanBone::RightHand);
    leftHand.bone = humanoid.Bone(HumanBone::LeftHand);
}

namespace hand_reach_cpp {
// A transform counts as its own ancestor. A null `transform` gives false, so an unset other hand
// leads to the ordinary two-bone solve.
bool IsAncestorOf(const Transform& ancestor, const Transform* transform)
{
    for (; transform != nullptr; transform = transform->Parent())
        if (transform == &ancestor)
            return true;
    return false;
}
}  // namespace hand_reach_cpp

void HandReach::Solve()
{
    SolveHand(rightHand, rightArm, leftHand.bone.Get());
    SolveHand(leftHand, leftArm, rightHand.bone.Get());
}

void HandReach::LateUpdate()
{
    Solve();
}

void HandReach::SolveHand(const HandEffector& effector, const LimbBend& bend, const Transform* otherHand)
{
    Transform* hand = effector.bone.Get();
    if (hand == nullptr || hand->Parent() == nullptr || hand->Parent()->Parent() == nullptr)
        return;
    // Written as negations so that a NaN weight skips the hand just as zero does.
    if (!(effector.positionWeight > 0.0f) && !(effector.rotationWeight > 0.0f))
        return;
    LimbSolver::Goal goal;
    const Transform* target = effector.target.Get();
    // The offset is added along the world axes; the target's rotation does not turn it.
    goal.position = (target != nullptr ? target->Position() : effector.position) + effector.positionOffset;
    goal.rotation = target != nullptr ? target->Rotation() : effector.rotation;
    goal.positionWeight = effector.positionWeight;
    goal.rotationWeight = effector.rotationWeight;
    Transform& lower = *hand->Parent();
    if (hand_reach_cpp::IsAncestorOf(*lower.Parent(), otherHand)) {
        // No upper arm of its own: the bone above the forearm carries the other arm too, and turning it would move
        // that hand off its goal. The forearm is moved whole instead, so the hand lands on the goal.
        const float positionWeight = std::clamp(goal.positionWeight, 0.0f, 1.0f);
        const float rotationWeight = std::clamp(goal.rotationWeight, 0.0f, 1.0f);
        const glm::quat handRotation = hand->Rotation();
        // Shifting the forearm carries the hand by the same amount: a hand at x = 2 with its goal
        // at x = 6 and weight 0.5 moves by 2, to x = 4.
        lower.SetPosition(lower.Position() + (goal.position - hand->Position()) * positionWeight);
        hand->SetRotation(glm::normalize(RotationSlerp(handRotation, *goal.rotation, rotationWeight)));
        return;
    }
    // Without a bend goal the solver keeps the side to which the elbow already bends.
    if (const Transform* bendGoal = bend.bendGoal.Get()) {
        goal.bendGoal = bendGoal->Position();
        goal.bendWeight = bend.weight;
    }
    LimbSolver::Solve(*hand->Parent()->Parent(), *hand->Parent(), *hand, goal);
}

DESCRIBE_RECORD(HandEffector, FIELDS(bone, target, position, rotation, positionOffset, positionWeight, rotationWeight));
DESCRIBE_RECORD(LimbBend, FIELDS(bendGoal, weight));
DESCRIBE(HandReach, Component, FIELDS(rightHand, leftHand, rightArm, leftArm));

}  // namespace Engine
