#include "engine/animation/aim_chain.h"
#include "engine/animation/hand_reach.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/transform.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

namespace Engine::Testing {
namespace {

/// An arm hanging down from the shoulder at the origin: upper arm 0.3 m, lower arm 0.3 m, then the hand.
class HandReachTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        SceneObject& body = CreateObject("Body");
        upper = &CreateObject("RightUpperArm", body.GetTransform()).GetTransform();
        lower = &CreateObject("RightLowerArm", *upper).GetTransform();
        lower->SetLocalPosition({0, -0.3f, 0});
        hand = &CreateObject("RightHand", *lower).GetTransform();
        hand->SetLocalPosition({0, -0.3f, 0});
        lower->SetLocalRotation(glm::angleAxis(0.2f, glm::vec3(1, 0, 0)));  // a slight bend forward
        reach = &body.AddComponent<HandReach>();
        reach->rightHand.bone = Ref<Transform>(*hand);
        reach->SetEnabled(false);
    }
    float UpperLength() const { return glm::distance(upper->Position(), lower->Position()); }
    float LowerLength() const { return glm::distance(lower->Position(), hand->Position()); }

    Transform* upper = nullptr;
    Transform* lower = nullptr;
    Transform* hand = nullptr;
    HandReach* reach = nullptr;
};

TEST_F(HandReachTest, TheHandReachesItsTargetKeepingBoneLengths)
{
    SceneObject& grip = CreateObject("Grip");
    grip.GetTransform().SetPositionAndRotation({0.3f, -0.2f, 0.25f}, glm::angleAxis(0.7f, glm::vec3(0, 1, 0)));
    reach->rightHand.target = Ref<Transform>(grip.GetTransform());
    reach->rightHand.positionWeight = 1.0f;
    reach->rightHand.rotationWeight = 1.0f;
    reach->Solve();
    EXPECT_LT(glm::distance(hand->Position(), grip.GetTransform().Position()), 1e-3f);
    EXPECT_GT(std::abs(glm::dot(hand->Rotation(), grip.GetTransform().Rotation())), 0.9999f);
    EXPECT_NEAR(UpperLength(), 0.3f, 1e-4f);
    EXPECT_NEAR(LowerLength(), 0.3f, 1e-4f);

    // Solving again from the solved pose stays put.
    reach->Solve();
    EXPECT_LT(glm::distance(hand->Position(), grip.GetTransform().Position()), 1e-3f);
}

TEST_F(HandReachTest, WeightsBlendFromThePoseAndOffsetsShiftTheGoal)
{
    const glm::vec3 start = hand->Position();
    const glm::quat startRotation = hand->Rotation();
    const glm::vec3 goal{0.2f, -0.1f, 0.3f};
    reach->rightHand.position = goal;
    reach->rightHand.rotation = glm::angleAxis(1.0f, glm::vec3(0, 0, 1));
    reach->rightHand.positionWeight = 0.5f;
    reach->rightHand.rotationWeight = 0.0f;
    reach->Solve();
    EXPECT_LT(glm::distance(hand->Position(), glm::mix(start, goal, 0.5f)), 1e-3f);
    EXPECT_GT(std::abs(glm::dot(hand->Rotation(), startRotation)), 0.99f);

    reach->rightHand.positionWeight = 1.0f;
    reach->rightHand.positionOffset = {0, 0.05f, 0};
    reach->Solve();
    EXPECT_LT(glm::distance(hand->Position(), goal + glm::vec3(0, 0.05f, 0)), 1e-3f);

    // Zero weights leave the arm as it is.
    const glm::quat upperBefore = upper->LocalRotation();
    reach->rightHand.positionWeight = 0.0f;
    reach->rightHand.position = {1, 1, 1};
    reach->Solve();
    EXPECT_EQ(upper->LocalRotation(), upperBefore);
}

TEST_F(HandReachTest, TheBendGoalPicksTheElbowSideAndAFarTargetStraightensTheArm)
{
    SceneObject& goal = CreateObject("ElbowGoal");
    goal.GetTransform().SetPosition({0, -0.3f, -1.0f});
    reach->rightArm.bendGoal = Ref<Transform>(goal.GetTransform());
    reach->rightArm.weight = 1.0f;
    reach->rightHand.position = {0, -0.45f, 0.0f};
    reach->rightHand.positionWeight = 1.0f;
    reach->Solve();
    EXPECT_LT(glm::distance(hand->Position(), glm::vec3(0, -0.45f, 0)), 1e-3f);
    EXPECT_LT(lower->Position().z, -0.05f);  // the elbow went toward the goal, behind

    reach->rightArm.weight = 0.0f;
    reach->rightHand.position = {0, 0, 5.0f};
    reach->Solve();
    EXPECT_NEAR(glm::distance(upper->Position(), hand->Position()), 0.6f, 1e-3f);
    EXPECT_GT(glm::normalize(hand->Position() - upper->Position()).z, 0.999f);
}

TEST_F(HandReachTest, AnEnabledSolverWritesTheBonesInEveryFrame)
{
    reach->rightHand.position = {0.25f, -0.3f, 0.1f};
    reach->rightHand.positionWeight = 1.0f;
    reach->SetEnabled(true);
    StepFrame();
    EXPECT_LT(glm::distance(hand->Position(), reach->rightHand.position), 1e-3f);
}

TEST_F(SceneTest, ForearmsUnderOneRootAreMovedWholeAndOneHandsSolveLeavesTheOtherOnItsGoal)
{
    // Forearms only, both under the root at the camera, as first-person arms are built.
    SceneObject& root = CreateObject("Root");
    Transform& rightLower = CreateObject("RightLowerArm", root.GetTransform()).GetTransform();
    rightLower.SetLocalPosition({-0.2f, -0.2f, 0.1f});
    Transform& rightHand = CreateObject("RightHand", rightLower).GetTransform();
    rightHand.SetLocalPosition({0, 0, 0.25f});
    Transform& leftLower = CreateObject("LeftLowerArm", root.GetTransform()).GetTransform();
    leftLower.SetLocalPosition({0.2f, -0.2f, 0.1f});
    Transform& leftHand = CreateObject("LeftHand", leftLower).GetTransform();
    leftHand.SetLocalPosition({0, 0, 0.25f});
    HandReach& reach = root.AddComponent<HandReach>();
    reach.SetEnabled(false);
    reach.rightHand.bone = Ref<Transform>(rightHand);
    reach.leftHand.bone = Ref<Transform>(leftHand);

    const glm::vec3 rightGoal{-0.15f, -0.18f, 0.3f};
    const glm::quat rightTurn = glm::angleAxis(0.3f, glm::vec3(1, 0, 0));
    reach.rightHand.position = rightGoal;
    reach.rightHand.rotation = rightTurn;
    reach.rightHand.positionWeight = reach.rightHand.rotationWeight = 1.0f;
    const glm::vec3 leftGoal{0.05f, -0.15f, 0.45f};
    reach.leftHand.position = leftGoal;
    reach.leftHand.rotation = glm::quat(1, 0, 0, 0);
    reach.leftHand.positionWeight = reach.leftHand.rotationWeight = 1.0f;
    reach.Solve();

    EXPECT_EQ(root.GetTransform().Rotation(), glm::quat(1, 0, 0, 0));
    EXPECT_LT(glm::distance(rightHand.Position(), rightGoal), 1e-4f);
    EXPECT_GT(std::abs(glm::dot(rightHand.Rotation(), rightTurn)), 0.9999f);
    EXPECT_LT(glm::distance(leftHand.Position(), leftGoal), 1e-4f);
    EXPECT_NEAR(glm::distance(rightLower.Position(), rightHand.Position()), 0.25f, 1e-4f);

    // Half the weight moves the forearm half way.
    const glm::vec3 before = leftHand.Position();
    reach.leftHand.position = leftGoal + glm::vec3(0, 0.1f, 0);
    reach.leftHand.positionWeight = 0.5f;
    reach.Solve();
    EXPECT_LT(glm::distance(leftHand.Position(), before + glm::vec3(0, 0.05f, 0)), 1e-4f);
    EXPECT_LT(glm::distance(rightHand.Position(), rightGoal), 1e-4f);
}

class AimTest : public SceneTest {};

TEST_F(AimTest, TheAimedTransformPointsAtTheTargetAndTheWeightBlends)
{
    Transform& spine = CreateObject("Spine").GetTransform();
    Transform& chest = CreateObject("Chest", spine).GetTransform();
    chest.SetLocalPosition({0, 0.4f, 0});
    Transform& muzzle = CreateObject("Muzzle", chest).GetTransform();
    muzzle.SetLocalPosition({0.2f, 0.1f, 0.5f});
    AimChain& aim = spine.Owner().AddComponent<AimChain>();
    aim.SetEnabled(false);
    aim.chain = {Ref<Transform>(spine), Ref<Transform>(chest)};
    aim.aimedTransform = Ref<Transform>(muzzle);
    aim.targetPosition = {3, 2, 1};

    aim.weight = 0.0f;
    aim.Solve();
    EXPECT_GT(glm::dot(muzzle.Forward(), glm::vec3(0, 0, 1)), 0.9999f);

    aim.weight = 1.0f;
    aim.Solve();
    const glm::vec3 wanted = glm::normalize(aim.targetPosition - muzzle.Position());
    EXPECT_GT(glm::dot(muzzle.Forward(), wanted), 0.999f);

    // A pole turns the aimed transform about its aim so its up axis leans toward the pole.
    SceneObject& pole = CreateObject("Pole");
    pole.GetTransform().SetPosition(muzzle.Position() + glm::vec3(5, 0, 0));
    aim.pole = Ref<Transform>(pole.GetTransform());
    aim.poleWeight = 1.0f;
    aim.Solve();
    EXPECT_GT(glm::dot(muzzle.Forward(), glm::normalize(aim.targetPosition - muzzle.Position())), 0.999f);
    const glm::vec3 toPole = pole.GetTransform().Position() - muzzle.Position();
    const glm::vec3 flat = glm::normalize(toPole - muzzle.Forward() * glm::dot(toPole, muzzle.Forward()));
    EXPECT_GT(glm::dot(muzzle.Up(), flat), 0.99f);

    HeadLook& look = spine.Owner().AddComponent<HeadLook>();
    look.SetEnabled(false);
    Transform& head = CreateObject("Head", chest).GetTransform();
    head.SetLocalPosition({0, 0.3f, 0});
    look.head = Ref<Transform>(head);
    look.targetPosition = head.Position() + glm::vec3(-2, 0.5f, 1);
    look.weight = 1.0f;
    look.Solve();
    EXPECT_GT(glm::dot(head.Forward(), glm::normalize(look.targetPosition - head.Position())), 0.999f);
}

}  // namespace
}  // namespace Engine::Testing
