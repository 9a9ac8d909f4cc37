#include "engine/animation/hand_reach.h"

#include "engine/animation/humanoid.h"
#include "engine/animation/limb_solver.h"
#include "engine/base/describe.h"
#include "engine/scene/transform.h"

namespace Engine {

void HandReach::SetBones(const HumanoidMap& humanoid)
{
    rightHand.bone = humanoid.Bone(HumanBone::RightHand);
    leftHand.bone = humanoid.Bone(HumanBone::LeftHand);
}

void HandReach::Solve()
{
    SolveHand(rightHand, rightArm);
    SolveHand(leftHand, leftArm);
}

void HandReach::LateUpdate()
{
    Solve();
}

void HandReach::SolveHand(const HandEffector& effector, const LimbBend& bend)
{
    Transform* hand = effector.bone.Get();
    if (hand == nullptr || hand->Parent() == nullptr || hand->Parent()->Parent() == nullptr)
        return;
    if (!(effector.positionWeight > 0.0f) && !(effector.rotationWeight > 0.0f))
        return;
    LimbSolver::Goal goal;
    const Transform* target = effector.target.Get();
    goal.position = (target != nullptr ? target->Position() : effector.position) + effector.positionOffset;
    goal.rotation = target != nullptr ? target->Rotation() : effector.rotation;
    goal.positionWeight = effector.positionWeight;
    goal.rotationWeight = effector.rotationWeight;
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
