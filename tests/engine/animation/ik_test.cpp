/*
 * Checks the solvers that bend arms and turn aimed chains and heads, and the slerp they can be
 * compared with. One group of tests sets goals and weights on a component, calls Solve by hand and
 * measures where the bones end up. The other builds two equal rigs, solves one with the engine and
 * the other with a plain reference that reads and writes the transforms step by step, and then
 * compares each part. Components are mostly disabled, so that the explicit Solve is what moves the
 * bones.
 */
#include "engine/animation/aim_chain.h"
#include "engine/animation/hand_reach.h"
#include "engine/animation/limb_solver.h"
#include "engine/animation/rotation_slerp.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/transform.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine::Testing {
namespace {

/// An arm hanging down from the shoulder at the origin: upper arm 0.3 m, lower arm 0.3 m, then the hand.
class HandReachTest : public SceneTest {
protected:
    // Leaves the hand near (0, -0.594, -0.06). The bend at the elbow matters: a perfectly straight
    // arm gives no side for the elbow to fold toward.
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
        // The test hands over only the hand bone and no reference to the upper or lower arm, so
        // the solver must find those from the hand.
        reach->rightHand.bone = Ref<Transform>(*hand);
        // Disabled so that frames do not solve behind the test's back; the frame test turns it on
        // again.
        reach->SetEnabled(false);
    }
    // Measured between world positions after a solve, so a solver that moved a joint instead of
    // turning its parent would show up as a changed length.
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
    // About 0.44 m from the shoulder, within the 0.6 m of the arm, so the hand can reach it
    // exactly.
    grip.GetTransform().SetPositionAndRotation({0.3f, -0.2f, 0.25f}, glm::angleAxis(0.7f, glm::vec3(0, 1, 0)));
    reach->rightHand.target = Ref<Transform>(grip.GetTransform());
    reach->rightHand.positionWeight = 1.0f;
    reach->rightHand.rotationWeight = 1.0f;
    reach->Solve();
    EXPECT_LT(glm::distance(hand->Position(), grip.GetTransform().Position()), 1e-3f);
    // The absolute value is needed because a quaternion and its negative are the same rotation.
    EXPECT_GT(std::abs(glm::dot(hand->Rotation(), grip.GetTransform().Rotation())), 0.9999f);
    EXPECT_NEAR(UpperLength(), 0.3f, 1e-4f);
    EXPECT_NEAR(LowerLength(), 0.3f, 1e-4f);

    // Solving again from the solved pose stays put.
    reach->Solve();
    EXPECT_LT(glm::distance(hand->Position(), grip.GetTransform().Position()), 1e-3f);
}

TEST_F(HandReachTest, WeightsBlendFromThePoseAndOffsetsShiftTheGoal)
{
    // The half-weight goal is measured from here, so the pose has to be read before the solve
    // changes it.
    const glm::vec3 start = hand->Position();
    const glm::quat startRotation = hand->Rotation();
    const glm::vec3 goal{0.2f, -0.1f, 0.3f};
    // No target transform is set, so the goal comes from the plain position and rotation fields.
    reach->rightHand.position = goal;
    reach->rightHand.rotation = glm::angleAxis(1.0f, glm::vec3(0, 0, 1));
    reach->rightHand.positionWeight = 0.5f;
    reach->rightHand.rotationWeight = 0.0f;
    reach->Solve();
    // Half way from about (0, -0.594, -0.06) to (0.2, -0.1, 0.3) is about (0.1, -0.347, 0.12). The
    // hand also keeps its world rotation, though the bones above it have turned, because the
    // rotation weight is 0.
    EXPECT_LT(glm::distance(hand->Position(), glm::mix(start, goal, 0.5f)), 1e-3f);
    EXPECT_GT(std::abs(glm::dot(hand->Rotation(), startRotation)), 0.99f);

    reach->rightHand.positionWeight = 1.0f;
    // The offset is added to the goal, which becomes (0.2, -0.05, 0.3) and is still within reach.
    reach->rightHand.positionOffset = {0, 0.05f, 0};
    reach->Solve();
    EXPECT_LT(glm::distance(hand->Position(), goal + glm::vec3(0, 0.05f, 0)), 1e-3f);

    // Zero weights leave the arm as it is.
    const glm::quat upperBefore = upper->LocalRotation();
    reach->rightHand.positionWeight = 0.0f;
    // The goal is moved far off so that even a small leak of it at zero weight would turn the
    // upper arm. The comparison is exact, as nothing should be written that changes the pose.
    reach->rightHand.position = {1, 1, 1};
    reach->Solve();
    EXPECT_EQ(upper->LocalRotation(), upperBefore);
}

TEST_F(HandReachTest, TheBendGoalPicksTheElbowSideAndAFarTargetStraightensTheArm)
{
    SceneObject& goal = CreateObject("ElbowGoal");
    // Seen from the shoulder, the part of this direction that is square to the line to the hand's
    // goal points straight back along -z.
    goal.GetTransform().SetPosition({0, -0.3f, -1.0f});
    reach->rightArm.bendGoal = Ref<Transform>(goal.GetTransform());
    reach->rightArm.weight = 1.0f;
    // With two 0.3 m bones and 0.45 m to cover, the elbow lies 0.225 m along the line and
    // sqrt(0.09 - 0.0506) = 0.198 m to the side, well past the 0.05 m asked for below.
    reach->rightHand.position = {0, -0.45f, 0.0f};
    reach->rightHand.positionWeight = 1.0f;
    reach->Solve();
    EXPECT_LT(glm::distance(hand->Position(), glm::vec3(0, -0.45f, 0)), 1e-3f);
    EXPECT_LT(lower->Position().z, -0.05f);  // the elbow went toward the goal, behind

    reach->rightArm.weight = 0.0f;
    // Five metres is beyond the 0.6 m arm, so the hand stops at full stretch and only the
    // direction can be met. The bend goal is switched off first, leaving the elbow without a set
    // side.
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
    // Nothing calls Solve here; the component must do it as part of the frame.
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
    // Neither hand has an upper arm between forearm and root, so there is no two-bone triangle to
    // solve, and the root must not be turned in its place.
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

    // A turn of the shared root would carry the other forearm along and pull its hand off its
    // goal, so the root must keep exactly the identity rotation.
    EXPECT_EQ(root.GetTransform().Rotation(), glm::quat(1, 0, 0, 0));
    EXPECT_LT(glm::distance(rightHand.Position(), rightGoal), 1e-4f);
    EXPECT_GT(std::abs(glm::dot(rightHand.Rotation(), rightTurn)), 0.9999f);
    EXPECT_LT(glm::distance(leftHand.Position(), leftGoal), 1e-4f);
    EXPECT_NEAR(glm::distance(rightLower.Position(), rightHand.Position()), 0.25f, 1e-4f);

    // Half the weight moves the forearm half way.
    const glm::vec3 before = leftHand.Position();
    reach.leftHand.position = leftGoal + glm::vec3(0, 0.1f, 0);
    reach.leftHand.positionWeight = 0.5f;
    // Solves both hands again. The right one starts on its goal and has to stay there.
    reach.Solve();
    EXPECT_LT(glm::distance(leftHand.Position(), before + glm::vec3(0, 0.05f, 0)), 1e-4f);
    EXPECT_LT(glm::distance(rightHand.Position(), rightGoal), 1e-4f);
}

// Adds nothing to the scene fixture but gives the aim and head tests a suite of their own.
class AimTest : public SceneTest {};

TEST_F(AimTest, TheAimedTransformPointsAtTheTargetAndTheWeightBlends)
{
    Transform& spine = CreateObject("Spine").GetTransform();
    Transform& chest = CreateObject("Chest", spine).GetTransform();
    chest.SetLocalPosition({0, 0.4f, 0});
    Transform& muzzle = CreateObject("Muzzle", chest).GetTransform();
    muzzle.SetLocalPosition({0.2f, 0.1f, 0.5f});
    AimChain& aim = spine.Owner().AddComponent<AimChain>();
    // Solve is called by hand after each change of weight, so a frame must not do it as well.
    aim.SetEnabled(false);
    aim.chain = {Ref<Transform>(spine), Ref<Transform>(chest)};
    aim.aimedTransform = Ref<Transform>(muzzle);
    aim.targetPosition = {3, 2, 1};

    // The target is already set, so a forward axis still along +z shows that the weight alone
    // holds the chain back.
    aim.weight = 0.0f;
    aim.Solve();
    EXPECT_GT(glm::dot(muzzle.Forward(), glm::vec3(0, 0, 1)), 0.9999f);

    aim.weight = 1.0f;
    aim.Solve();
    // Worked out after the solve, because turning the spine and chest carries the muzzle to a new
    // place and so changes the direction it should have.
    const glm::vec3 wanted = glm::normalize(aim.targetPosition - muzzle.Position());
    EXPECT_GT(glm::dot(muzzle.Forward(), wanted), 0.999f);

    // A pole turns the aimed transform about its aim so its up axis leans toward the pole.
    SceneObject& pole = CreateObject("Pole");
    // Placed beside the muzzle as it stands now. The next solve may move the muzzle, so the checks
    // read its position afresh.
    pole.GetTransform().SetPosition(muzzle.Position() + glm::vec3(5, 0, 0));
    aim.pole = Ref<Transform>(pole.GetTransform());
    aim.poleWeight = 1.0f;
    aim.Solve();
    EXPECT_GT(glm::dot(muzzle.Forward(), glm::normalize(aim.targetPosition - muzzle.Position())), 0.999f);
    const glm::vec3 toPole = pole.GetTransform().Position() - muzzle.Position();
    // Takes out the part of the pole direction that lies along the aim. Turning about the aim can
    // never meet that part, so the up axis is compared with what remains.
    const glm::vec3 flat = glm::normalize(toPole - muzzle.Forward() * glm::dot(toPole, muzzle.Forward()));
    EXPECT_GT(glm::dot(muzzle.Up(), flat), 0.99f);

    HeadLook& look = spine.Owner().AddComponent<HeadLook>();
    look.SetEnabled(false);
    Transform& head = CreateObject("Head", chest).GetTransform();
    head.SetLocalPosition({0, 0.3f, 0});
    look.head = Ref<Transform>(head);
    // Read before the solve, but still good after it: turning the head about its own origin does
    // not move that origin.
    look.targetPosition = head.Position() + glm::vec3(-2, 0.5f, 1);
    look.weight = 1.0f;
    look.Solve();
    EXPECT_GT(glm::dot(head.Forward(), glm::normalize(look.targetPosition - head.Position())), 0.999f);
}

/// One transform of a test rig: its parent (an index before it, or -1), local position, Euler angles and scale.
struct RigPart {
    // A parent must come earlier in the list, as the parts are built in order and look their
    // parent up by index.
    int parent;
    glm::vec3 position;
    glm::vec3 degrees;
    glm::vec3 scale{1.0f};
};

// The result keeps the order of the parts, so an index in a test's chain names the same bone in
// each rig built from the list.
std::vector<Transform*> BuildRig(const std::vector<RigPart>& parts)
{
    std::vector<Transform*> made;
    for (const RigPart& part : parts) {
        SceneObject& object = part.parent < 0 ? CreateObject("Part") : CreateObject("Part", *made[part.parent]);
        Transform& transform = object.GetTransform();
        // The pose is set once the parent is in place, and all three values are local to that
        // parent.
        transform.SetLocalPosition(part.position);
        transform.SetLocalEulerAngles(part.degrees);
        transform.SetLocalScale(part.scale);
        made.push_back(&transform);
    }
    return made;
}

/// The aim solved through the transforms' own poses, one world read and write at a time: what the solver must give.
void AimOnTransforms(const std::vector<Transform*>& chain, Transform& aimed, glm::vec3 goal, glm::vec3 axis,
                     float weight, const Transform* pole, glm::vec3 poleAxis, float poleWeight, int iterations)
{
    // Turns the bone in world space by a share of the rotation that takes one direction to the
    // other; a share of 1 is the whole turn. The turn is multiplied on the left because it is a
    // world rotation, and the result is normalised so that rounding does not build up over the
    // passes.
    const auto turnToward = [](Transform& bone, glm::vec3 from, glm::vec3 to, float share) {
        const glm::quat turn = glm::slerp(glm::quat(1, 0, 0, 0), LimbSolver::RotationBetween(from, to), share);
        bone.SetRotation(glm::normalize(turn * bone.Rotation()));
    };
    // The weight is applied at the very end between these local rotations and the solved ones, so
    // they are saved before the first turn.
    std::vector<glm::quat> before;
    for (const Transform* bone : chain)
        before.push_back(bone->LocalRotation());
    // Goes from the last bone to the first. Each turn moves the aimed transform, so its direction
    // and position are read again for every bone, and further passes take up the error that is
    // left.
    const auto aimPass = [&] {
        for (int iteration = 0; iteration < iterations; ++iteration)
            for (auto bone = chain.rbegin(); bone != chain.rend(); ++bone)
                turnToward(**bone, aimed.TransformDirection(axis), goal - aimed.Position(), 1.0f);
    };
    aimPass();
    if (pole != nullptr && poleWeight > 0.0f) {
        // Both the present and the wanted pole direction lose their part along the aim, so the
        // turn between them goes round the aim axis.
        const glm::vec3 direction = glm::normalize(aimed.TransformDirection(axis));
        const glm::vec3 current = aimed.TransformDirection(poleAxis);
        const glm::vec3 wanted = pole->Position() - aimed.Position();
        turnToward(*chain.back(), current - direction * glm::dot(current, direction),
                   wanted - direction * glm::dot(wanted, direction), poleWeight);
        // Turning the last bone can shift the aimed transform's position and so spoil the aim,
        // hence another full set of passes.
        aimPass();
    }
    // Blending local rotations keeps each bone's share apart from what its parents did. At full
    // weight the solved pose stands as it is.
    if (weight < 1.0f)
        for (std::size_t i = 0; i < chain.size(); ++i)
            chain[i]->SetLocalRotation(glm::slerp(before[i], chain[i]->LocalRotation(), weight));
}

TEST_F(AimTest, TheChainSolvedInItsOwnBuffersPosesAsTheTransformsWould)
{
    // A turned and scaled body; a spine of three bones (the last two with a collar bone between them in one rig);
    // an arm and a gun below the last, the muzzle deep in it.
    const std::vector<RigPart> direct = {{-1, {4, 0.5f, -3}, {0, 130, 0}, glm::vec3(1.1f)},
                                         {0, {0, 1, 0}, {5, 0, 2}},
                                         {1, {0, 0.2f, 0.02f}, {-8, 3, 0}},
                                         {2, {0, 0.25f, 0}, {4, -2, 1}},
                                         {3, {0.15f, 0.1f, 0}, {0, 0, -70}},
                                         {4, {0.28f, 0, 0}, {10, 20, 0}},
                                         {5, {0.25f, 0, 0}, {0, 15, 5}, glm::vec3(0.9f)},
                                         {6, {0.05f, 0.02f, 0.1f}, {0, 90, 0}},
                                         {7, {0, 0.04f, 0.45f}, {0, 0, 0}}};
    std::vector<RigPart> gap = direct;
    // The new bone takes index 3 and hangs on bone 2, so the parts that stood at 3 and above move
    // up by one. Adding one to their parent indices keeps them linked, and the old part 3 now
    // hangs on the new bone.
    gap.insert(gap.begin() + 3, RigPart{2, {0, 0.1f, 0}, {3, 0, -2}});
    for (std::size_t i = 4; i < gap.size(); ++i)
        gap[i].parent += 1;
    // The inserted bone already raises the joint by 0.1, so this one gives the other 0.15 of the
    // former 0.25.
    gap[4].position = {0, 0.15f, 0};
    struct Case {
        std::string name;
        const std::vector<RigPart>* rig;
        std::vector<int> chain;
        // An index into the rig's parts. The muzzle is part 8 in the direct rig and part 9 in the
        // one with the added bone.
        int aimed;
        float weight;
        float poleWeight;
    };
    // The third chain leaves out part 3, so the solver has to carry the turn of bone 2 through a
    // bone it does not steer. In the fifth the aimed transform is itself the last bone, and in the
    // last the chain starts at a part without a parent.
    const std::vector<Case> cases = {
        {"a direct chain, full weight", &direct, {1, 2, 3}, 8, 1.0f, 0.0f},
        {"a direct chain, part weight", &direct, {1, 2, 3}, 8, 0.4f, 0.0f},
        {"a direct chain with a pole", &direct, {1, 2, 3}, 8, 1.0f, 0.7f},
        {"a chain with a bone between two of its own", &gap, {1, 2, 4}, 9, 0.8f, 0.5f},
        {"a chain that ends at the aimed transform", &direct, {1, 2, 3, 4, 5, 6}, 6, 1.0f, 0.0f},
        {"a chain from the root", &direct, {0, 1, 2}, 8, 1.0f, 0.3f},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::vector<Transform*> solved = BuildRig(*test.rig);
        // An equal rig in the same place for the reference, so any difference in the end comes
        // from the solving and not from the setup.
        const std::vector<Transform*> expected = BuildRig(*test.rig);
        Transform& pole = CreateObject("Pole").GetTransform();
        pole.SetPosition({9, 3, -1});
        const glm::vec3 goal{-2, 2.5f, -8};

        AimChain& aim = solved[0]->Owner().AddComponent<AimChain>();
        aim.SetEnabled(false);
        for (int index : test.chain)
            aim.chain.emplace_back(*solved[index]);
        aim.aimedTransform = Ref<Transform>(*solved[test.aimed]);
        aim.targetPosition = goal;
        // Aiming along -z means that Forward points away from the goal, which is why the direction
        // is negated in the check at full weight.
        aim.axis = {0, 0, -1};
        aim.weight = test.weight;
        aim.poleWeight = test.poleWeight;
        // The component gets a pole only when the case uses one. The reference is always given it
        // and leaves it out when the pole weight is 0.
        if (test.poleWeight > 0.0f)
            aim.pole = Ref<Transform>(pole);
        aim.Solve();

        std::vector<Transform*> chain;
        for (int index : test.chain)
            chain.push_back(expected[index]);
        // The pole axis and the number of iterations are read from the component, so the reference
        // keeps in step with its defaults.
        AimOnTransforms(chain, *expected[test.aimed], goal, aim.axis, test.weight, &pole, aim.poleAxis, test.poleWeight,
                        aim.iterations);

        // Looks at every part and not just the chain, so a slip in how the turns are passed down
        // to the arm and the muzzle is caught. A small tolerance is allowed here, unlike in the
        // limb test.
        for (std::size_t i = 0; i < solved.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_GT(std::abs(glm::dot(solved[i]->LocalRotation(), expected[i]->LocalRotation())), 1.0f - 1e-6f);
            EXPECT_LT(glm::distance(solved[i]->Position(), expected[i]->Position()), 1e-4f);
        }
        // Part weights stop short of the goal by design, so only a full weight can be held to it.
        if (test.weight == 1.0f)
            EXPECT_GT(glm::dot(solved[test.aimed]->Forward(), -glm::normalize(goal - solved[test.aimed]->Position())),
                      0.999f);
        for (Transform* root : {solved[0], expected[0], &pole})
            DestroyImmediate(root->Owner());
    }
}

/// The two-bone solve through the transforms' own poses: what the solver must give, to the bit.
void ReachOnTransforms(Transform& upper, Transform& lower, Transform& end, const LimbSolver::Goal& goal)
{
    // Gives the unit direction of v square to the axis, which must have unit length. When v runs
    // along the axis nothing usable remains and the result is empty; the negated comparison sends
    // NaN the same way.
    const auto perpendicular = [](glm::vec3 v, glm::vec3 axis) -> std::optional<glm::vec3> {
        const glm::vec3 p = v - axis * glm::dot(v, axis);
        const float length = glm::length(p);
        if (!(length > 1e-6f))
            return std::nullopt;
        return p / length;
    };
    // Crosses with the x axis unless v lies close to it, where the product would shrink toward
    // zero; then y is used. For example, (0, -1, 0) gives (0, 0, 1).
    const auto anyPerpendicular = [](glm::vec3 v) {
        return glm::normalize(glm::cross(v, std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0)));
    };
    const float positionWeight = std::clamp(goal.positionWeight, 0.0f, 1.0f);
    // Saved before the arm turns, since those turns carry the end bone along. It serves as the
    // start of the rotation blend further down.
    const glm::quat endRotation = end.Rotation();
    if (positionWeight > 0.0f) {
        const glm::vec3 a = upper.Position();
        const glm::vec3 b = lower.Position();
        const glm::vec3 c = end.Position();
        const float upperLength = glm::length(b - a);
        const float lowerLength = glm::length(c - b);
        // The position weight moves the goal itself from the present hand position, so a part
        // weight is still solved as a whole reach to a nearer point.
        const glm::vec3 target = glm::mix(c, goal.position, positionWeight);
        const float targetDistance = glm::length(target - a);
        const glm::vec3 aim = (target - a) / targetDistance;
        // The elbow keeps the side it is on. If the upper bone lies along the aim, the direction
        // from the end to the elbow is tried, and if that fails too, any side will do.
        glm::vec3 bend = perpendicular(b - a, aim).value_or(perpendicular(b - c, aim).value_or(anyPerpendicular(aim)));
        // A bend goal on the aim line names no side and is passed over. The mixed direction is
        // made square to the aim again, and if the mix cancels out, the goal's own side is taken.
        if (goal.bendGoal && goal.bendWeight > 0.0f)
            if (const auto toGoal = perpendicular(*goal.bendGoal - a, aim))
                bend = perpendicular(glm::mix(bend, *toGoal, std::clamp(goal.bendWeight, 0.0f, 1.0f)), aim)
                           .value_or(*toGoal);
        // Keeps the distance within what two bones can span, from fully folded to fully stretched.
        // The small margin holds the triangle just short of flat.
        const float distance =
            std::clamp(targetDistance, std::abs(upperLength - lowerLength) + 1e-5f, upperLength + lowerLength - 1e-5f);
        // The law of cosines gives how far along the aim the elbow lies. Bones of 0.3 and 0.3 over
        // a distance of 0.45 give 0.2025 / 0.9 = 0.225.
        const float along =
            (upperLength * upperLength - lowerLength * lowerLength + distance * distance) / (2.0f * distance);
        // The other side of the right triangle; for those numbers sqrt(0.09 - 0.050625) is about
        // 0.198. Rounding can push the difference just below zero, and the lower bound keeps the
        // root from becoming NaN.
        const float height = std::sqrt(std::max(0.0f, upperLength * upperLength - along * along));
        const glm::vec3 middle = a + aim * along + bend * height;
        upper.SetRotation(glm::normalize(LimbSolver::RotationBetween(b - a, middle - a) * upper.Rotation()));
        // Read after the upper bone has turned, as the lower bone and the end moved with it. Using
        // the old elbow position would aim the lower bone from the wrong place.
        const glm::vec3 newMiddle = lower.Position();
        lower.SetRotation(glm::normalize(LimbSolver::RotationBetween(end.Position() - newMiddle, target - newMiddle) *
                                         lower.Rotation()));
    }
    const glm::quat wanted = goal.rotation ? *goal.rotation : endRotation;
    // Written even at zero rotation weight, because the turns above have carried the end bone with
    // them and this puts its former world rotation back. Without a goal rotation both ends of the
    // blend are equal, with the same effect.
    end.SetRotation(glm::normalize(glm::slerp(endRotation, wanted, std::clamp(goal.rotationWeight, 0.0f, 1.0f))));
}

TEST_F(HandReachTest, TheLimbSolvedInItsOwnBuffersWritesWhatTheTransformsWould)
{
    // A turned, scaled shoulder with an arm and a held gun below the hand; and the same arm as a root of its own.
    const std::vector<RigPart> shouldered = {{-1, {1, 1.4f, 2}, {10, 200, 5}, glm::vec3(1.2f)},
                                             {0, {0.2f, 0, 0}, {0, 0, -80}},
                                             {1, {0.3f, 0, 0}, {0, 25, 0}},
                                             {2, {0.28f, 0, 0}, {5, 0, 10}},
                                             {3, {0.05f, 0, 0.1f}, {0, 90, 0}}};
    // The upper bone is part 0 and has no parent, so its local and world poses are the same. The
    // scale of 0.8 sits on the lower bone and shortens the way to the hand to 0.28 * 0.8 = 0.224.
    const std::vector<RigPart> rooted = {{-1, {0, 1.4f, 0}, {0, 0, -80}},
                                         {0, {0.3f, 0, 0}, {0, 25, 0}, glm::vec3(0.8f)},
                                         {1, {0.28f, 0, 0}, {5, 0, 10}},
                                         {2, {0.05f, 0, 0.1f}, {0, 90, 0}}};
    struct Case {
        std::string name;
        const std::vector<RigPart>* rig;
        int upper;
        LimbSolver::Goal goal;
    };
    // The base for the other goals. Each copy changes only what its case is about, and the weights
    // not set here keep the defaults of Goal.
    LimbSolver::Goal reach;
    reach.position = {1.3f, 1.2f, 1.7f};
    reach.rotation = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 0)));
    LimbSolver::Goal partial = reach;
    partial.positionWeight = 0.35f;
    partial.rotationWeight = 0.6f;
    LimbSolver::Goal bent = reach;
    bent.bendGoal = glm::vec3(1.0f, 0.2f, 1.0f);
    bent.bendWeight = 0.8f;
    LimbSolver::Goal far = reach;
    far.position = {4, 4, 4};
    // With no rotation in the goal, the hand has to keep the one it had before the arm stretched.
    far.rotation.reset();
    LimbSolver::Goal turnOnly = reach;
    turnOnly.positionWeight = 0.0f;
    LimbSolver::Goal fromRoot = reach;
    // This arm spans only about 0.3 + 0.224 = 0.524 from (0, 1.4, 0), so the shared goal would be
    // out of reach. This one is about 0.47 away.
    fromRoot.position = {0.2f, 1.1f, 0.3f};
    const std::vector<Case> cases = {
        {"a reachable goal", &shouldered, 1, reach}, {"part weights", &shouldered, 1, partial},
        {"a bend goal", &shouldered, 1, bent},       {"a goal out of reach, no rotation", &shouldered, 1, far},
        {"rotation only", &shouldered, 1, turnOnly}, {"an upper bone without a parent", &rooted, 0, fromRoot}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::vector<Transform*> solved = BuildRig(*test.rig);
        const std::vector<Transform*> expected = BuildRig(*test.rig);
        // The rigs list upper, lower and hand one after the other, so the next two indices are the
        // rest of the limb.
        const auto u = static_cast<std::size_t>(test.upper);
        LimbSolver::Solve(*solved[u], *solved[u + 1], *solved[u + 2], test.goal);
        ReachOnTransforms(*expected[u], *expected[u + 1], *expected[u + 2], test.goal);
        for (std::size_t i = 0; i < solved.size(); ++i) {
            SCOPED_TRACE(i);
            // No tolerance: the solver must come to the same floats as the reference, so even a
            // reordering of its arithmetic can break this. The gun below the hand is compared too.
            EXPECT_EQ(solved[i]->LocalRotation(), expected[i]->LocalRotation());
            EXPECT_EQ(solved[i]->Position(), expected[i]->Position());
        }
        DestroyImmediate(solved[0]->Owner());
        DestroyImmediate(expected[0]->Owner());
    }
}

TEST_F(AimTest, TheHeadPosedFromItsParentTurnsAsItWouldThroughTheTransforms)
{
    // A turned, scaled neck with a head (and a jaw below it); and a head that is a root of its own.
    const std::vector<RigPart> necked = {{-1, {0.5f, 1.5f, -0.2f}, {10, 150, -5}, glm::vec3(1.1f)},
                                         {0, {0, 0.12f, 0.02f}, {-8, 20, 3}},
                                         {1, {0, -0.05f, 0.08f}, {15, 0, 0}}};
    // The head is part 0 here, so there is no parent pose to start from and its world rotation is
    // its local one.
    const std::vector<RigPart> rooted = {{-1, {0, 1.6f, 0}, {0, 40, 10}}, {0, {0, -0.05f, 0.08f}, {15, 0, 0}}};
    struct Case {
        std::string name;
        const std::vector<RigPart>* rig;
        int head;
        float weight;
    };
    const std::vector<Case> cases = {{"a full turn", &necked, 1, 1.0f},
                                     {"part of a turn", &necked, 1, 0.35f},
                                     {"a head without a parent", &rooted, 0, 1.0f}};
    const glm::vec3 goal(2.0f, 2.2f, 3.0f);
    const glm::vec3 axis(0, 0, -1);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::vector<Transform*> solved = BuildRig(*test.rig);
        const std::vector<Transform*> expected = BuildRig(*test.rig);
        const auto h = static_cast<std::size_t>(test.head);
        // The component sits on the rig's root and reaches the head by reference, which in the
        // last case is the same transform.
        HeadLook& look = solved[0]->Owner().AddComponent<HeadLook>();
        look.SetEnabled(false);
        look.head = Ref<Transform>(*solved[h]);
        look.targetPosition = goal;
        look.axis = axis;
        look.weight = test.weight;
        look.Solve();
        Transform& head = *expected[h];
        // The weight scales the turn itself, starting from no rotation, and the scaled turn is
        // then applied to the head's world rotation. Blending the finished rotations instead could
        // round differently and miss the exact comparison.
        const glm::quat turn =
            glm::slerp(glm::quat(1, 0, 0, 0),
                       LimbSolver::RotationBetween(head.TransformDirection(axis), goal - head.Position()), test.weight);
        head.SetRotation(glm::normalize(turn * head.Rotation()));
        // Takes in the neck, which must stay as it was, and the jaw, which must follow the head.
        for (std::size_t i = 0; i < solved.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(solved[i]->LocalRotation(), expected[i]->LocalRotation());
            EXPECT_EQ(solved[i]->Position(), expected[i]->Position());
        }
        DestroyImmediate(solved[0]->Owner());
        DestroyImmediate(expected[0]->Owner());
    }
}

TEST(RotationSlerp, GivesGlmsSlerpToTheBitAtEveryWeight)
{
    const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat turned = glm::angleAxis(1.1f, glm::normalize(glm::vec3(0.3f, 1, -0.2f)));
    const glm::quat other = glm::angleAxis(-2.4f, glm::normalize(glm::vec3(1, 0.1f, 0.5f)));
    // Turned only 1e-4 radians further, so the dot product is so close to 1 that glm leaves the
    // sine formula for a plain linear mix.
    const glm::quat nearly = glm::normalize(turned * glm::angleAxis(1e-4f, glm::vec3(0, 0, 1)));
    const glm::quat unnormalised(0.9f, 0.2f, -0.5f, 0.1f);
    // Pairs of every kind: the long way round (a negative dot), nearly the same (the linear branch), the same, and
    // quaternions of other than unit length.
    const std::vector<std::pair<glm::quat, glm::quat>> pairs = {
        {identity, turned}, {turned, other},    {other, -turned},     {turned, nearly},
        {turned, turned},   {identity, -other}, {unnormalised, other}};
    // Takes in both ends, a weight close to each of them, and two outside 0 to 1, where the result
    // runs past the given rotations and must still agree.
    const std::array<float, 8> weights = {0.0f, 1.0f, 0.5f, 0.25f, 0.999f, 1e-6f, -0.3f, 1.4f};
    // Comparing the raw bits is stricter than comparing floats: 0 and -0 count as different, and a
    // NaN can equal another of the same pattern.
    const auto bits = [](glm::quat q) {
        return std::array<std::uint32_t, 4>{std::bit_cast<std::uint32_t>(q.w), std::bit_cast<std::uint32_t>(q.x),
                                            std::bit_cast<std::uint32_t>(q.y), std::bit_cast<std::uint32_t>(q.z)};
    };
    for (std::size_t p = 0; p < pairs.size(); ++p)
        for (const float weight : weights) {
            // Names the pair and the weight, as the bit patterns printed on a failure would not
            // say which inputs gave them.
            SCOPED_TRACE("pair " + std::to_string(p) + ", weight " + std::to_string(weight));
            EXPECT_EQ(bits(RotationSlerp(pairs[p].first, pairs[p].second, weight)),
                      bits(glm::slerp(pairs[p].first, pairs[p].second, weight)));
        }
}

}  // namespace
}  // namespace Engine::Testing
