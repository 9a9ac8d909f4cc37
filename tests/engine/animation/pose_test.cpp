/*
 * Drives an animator through frames of known length and checks the bone transforms, blend shape
 * weights, state lengths and events that come out. BlendTrees and Layers each build a controller
 * in SetUp and install it, while the closing tests build theirs directly on AnimationTest. A test
 * changes parameters, weights or clips, steps the frame and reads the bones, so its expected
 * numbers follow from the summed step times, the clips' keys and the weights in force. Several
 * tests make their change inside an event listener, in the middle of a step, to pin down which
 * clips that step still uses and which the next one takes up.
 */
#include "animation_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Engine::Testing {
namespace {

/// Holds `path` at `at` for a second.
Ref<AnimationClip> HoldClip(std::string name, std::string path, glm::vec3 at)
{
    // Both ends of the move are the same point, so the sample is equal at any time and a blended
    // result depends on the weights alone.
    return MoveClip(std::move(name), std::move(path), at, at, 1.0f, true);
}

// One layer with two tree states. Linear is added first and is the state that plays until a test
// asks for Planar.
class BlendTrees : public AnimationTest {
protected:
    void SetUp() override
    {
        AnimationTest::SetUp();
        controller->AddParameter("X", ParameterType::Float);
        controller->AddParameter("Y", ParameterType::Float);
        ControllerLayer& layer = controller->AddLayer("Base");
        ControllerState& linear = AddState(layer, "Linear", nullptr);
        linear.blendTree.kind = BlendTreeKind::Linear;
        linear.blendTree.parameter = "X";
        // The thresholds are listed out of order (0, 1, -1), so the neighbours of a parameter have
        // to be found by value, not by place in the list.
        for (auto [name, threshold, x] :
             {std::tuple{"still", 0.0f, 0.0f}, {"far", 1.0f, 2.0f}, {"back", -1.0f, -4.0f}}) {
            controller->SetClip(name, HoldClip(name, "Arm", {x, 0, 0}));
            linear.blendTree.children.push_back({name, threshold, {}, 1.0f});
        }
        ControllerState& planar = AddState(layer, "Planar", nullptr);
        planar.blendTree.kind = BlendTreeKind::Planar;
        planar.blendTree.parameter = "X";
        planar.blendTree.parameterY = "Y";
        // Each clip holds the arm at the child's own position in the parameter plane, so the arm's
        // x and y read back as the weighted sum of those positions.
        for (auto [name, position] : {std::pair{"right", glm::vec2(1, 0)},
                                      {"left", glm::vec2(-1, 0)},
                                      {"up", glm::vec2(0, 1)},
                                      {"down", glm::vec2(0, -1)}}) {
            controller->SetClip(name, HoldClip(name, "Arm", {position.x, position.y, 0}));
            planar.blendTree.children.push_back({name, 0.0f, position, 1.0f});
        }
        Install();
    }
};

TEST_F(BlendTrees, ALinearTreeBlendsTheNeighboursOfItsParameterAndClampsOutside)
{
    // At 0.25 the arm is a quarter of the way from still (0) to far (2), which is 0.5; at -0.5 it
    // is halfway from still to back (-4), which is -2. Beyond the outer thresholds the end child
    // has full weight, so 3 gives 2 and -9 gives -4.
    for (auto [x, expected] : {std::pair{0.25f, 0.5f}, {-0.5f, -2.0f}, {1.0f, 2.0f}, {3.0f, 2.0f}, {-9.0f, -4.0f}}) {
        animator->SetFloat("X", x);
        StepFrame(0.1);
        EXPECT_NEAR(arm->LocalPosition().x, expected, 1e-5f) << "X " << x;
    }
}

TEST_F(BlendTrees, ATreesLengthFollowsItsParameterAndAClipSwappedIn)
{
    StepFrame(0.1);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).length, 1.0f);
    // The same pose with a length of 3 s. At X = 0 all the weight is on still, so the state's
    // length stays 1 until the parameter moves.
    controller->SetClip("far", MoveClip("far", "Arm", {2, 0, 0}, {2, 0, 0}, 3.0f, true));
    StepFrame(0.1);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).length, 1.0f) << "the longer clip has no weight yet";
    animator->SetFloat("X", 0.5f);
    // Half of 1 s and half of 3 s make 2 s. No frame is stepped in between, so the length has to
    // be worked out from the current parameter and not from the last step's weights.
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).length, 2.0f) << "read at once after the parameter's set";
    StepFrame(0.1);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).length, 2.0f);
    EXPECT_NEAR(arm->LocalPosition().x, 1.0f, 1e-5f);
    animator->SetFloat("X", 0.0f);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).length, 1.0f);
}

TEST_F(BlendTrees, APlanarTreeWeighsChildrenByGradientBands)
{
    animator->Play("Planar", 0, 0.0f);
    struct Case {
        glm::vec2 parameter;
        glm::vec2 expected;
    };
    // On a child's position that child has all the weight, and at the centre the four equal
    // weights cancel. At (0.5, 0) the bands give right 0.75 and the other three 0.25 each, 1.5 in
    // total; x is then (0.75 - 0.25) / 1.5 = 1/3, and up and down cancel in y.
    for (const Case& c :
         {Case{{1, 0}, {1, 0}}, Case{{0, -1}, {0, -1}}, Case{{0, 0}, {0, 0}}, Case{{0.5f, 0}, {1.0f / 3.0f, 0}}}) {
        animator->SetFloat("X", c.parameter.x);
        animator->SetFloat("Y", c.parameter.y);
        StepFrame(0.1);
        EXPECT_NEAR(arm->LocalPosition().x, c.expected.x, 1e-5f);
        EXPECT_NEAR(arm->LocalPosition().y, c.expected.y, 1e-5f);
    }
}

// Three layers over the same two bones: Base keys arm and leg at x = 1, Upper overrides with x =
// 3, and Lean adds to the leg but starts at weight 0. The differing values show which layer a
// bone's position came from.
class Layers : public AnimationTest {
protected:
    void SetUp() override
    {
        AnimationTest::SetUp();
        // The curves find their bone by object name, so the arm has to carry the name used in the
        // clips below.
        arm->Owner().SetName("LeftUpperArm");
        ControllerLayer& base = controller->AddLayer("Base");
        Ref<AnimationClip> stand = AnimationClip::Create("stand", 1.0f, true);
        stand->AddCurve("LeftUpperArm", CurveTarget::Position, {0}, {1, 0, 0});
        stand->AddCurve("Leg", CurveTarget::Position, {0}, {1, 0, 0});
        AddState(base, "Stand", stand);

        ControllerLayer& upper = controller->AddLayer("Upper");
        // This mask names a human bone, while Lean's names a transform path. The wave clip keys
        // the leg as well, so a mask that is ignored shows up as a leg at 3.
        upper.mask.humanBones = {static_cast<int>(HumanBone::LeftUpperArm)};
        Ref<AnimationClip> wave = AnimationClip::Create("wave", 1.0f, true);
        wave->AddCurve("LeftUpperArm", CurveTarget::Position, {0}, {3, 0, 0});
        wave->AddCurve("Leg", CurveTarget::Position, {0}, {3, 0, 0});
        AddState(upper, "Wave", wave);

        ControllerLayer& lean = controller->AddLayer("Lean");
        lean.blending = LayerBlending::Additive;
        lean.weight = 0.0f;
        lean.mask.transformPaths = {"Leg"};
        // Starts at 5 and not at 0, so adding the clip's absolute value instead of its change
        // since the first key would be plain to see.
        AddState(lean, "Lean", MoveClip("lean", "Leg", {5, 0, 0}, {6, 0, 0}, 1.0f, false));
        Install();
    }
};

TEST_F(Layers, AnOverrideLayerMovesOnlyItsMaskAtItsWeightAndAnAdditiveLayerAdds)
{
    // Upper was given no weight of its own, and the arm at 3 shows that a layer starts at full
    // weight.
    StepFrame(0.5);
    EXPECT_FLOAT_EQ(arm->LocalPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(leg->LocalPosition().x, 1.0f);

    const int upper = animator->GetLayerIndex("Upper");
    ASSERT_EQ(upper, 1);
    EXPECT_EQ(animator->GetLayerIndex("Missing"), -1);
    animator->SetLayerWeight(upper, 0.5f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(upper), 0.5f);
    StepFrame(0.5);
    // Halfway from Base's 1 to Upper's 3.
    EXPECT_FLOAT_EQ(arm->LocalPosition().x, 2.0f);

    // The additive clip adds its difference from its first frame: at 0.5 s (weight 1) that is 0.5.
    animator->SetLayerWeight(animator->GetLayerIndex("Lean"), 1.0f);
    // Starts the state again from zero, so that the two quarter steps end at 0.5 s whatever time
    // it had reached during the steps above. The leg then stands at Base's 1 plus 0.5.
    animator->Play("Lean", 2, 0.0f);
    StepFrames(2, 0.25);
    EXPECT_FLOAT_EQ(leg->LocalPosition().x, 1.5f);
    EXPECT_FLOAT_EQ(arm->LocalPosition().x, 2.0f);
}

TEST_F(Layers, ALayerKeepsNothingOfAClipItNoLongerPlays)
{
    // The upper layer's buffer is cleared only where it was written: a bone that the next clip leaves alone must
    // not be written again from what the last clip gave it.
    Ref<AnimationClip> kick = AnimationClip::Create("kick", 1.0f, true);
    kick->AddCurve("Leg", CurveTarget::Position, {0}, {4, 0, 0});
    // The state joins a controller that is already installed, and Play has to find it by name all
    // the same.
    AddState(controller->layers[0], "Kick", kick);
    StepFrame(0.1);
    EXPECT_FLOAT_EQ(arm->LocalPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(leg->LocalPosition().x, 1.0f);
    animator->SetLayerWeight(animator->GetLayerIndex("Upper"), 0.0f);
    animator->Play("Kick", 0, 0.0f);
    // A value that no clip holds: if anything stale were written to the arm, it would read 1 or 3
    // instead of 7.
    arm->SetLocalPosition({7, 0, 0});
    StepFrame(0.1);
    EXPECT_FLOAT_EQ(leg->LocalPosition().x, 4.0f);
    EXPECT_FLOAT_EQ(arm->LocalPosition().x, 7.0f) << "no layer keys the arm now";
    // The masked layer samples only the arm: the leg's key of its clip stays out, as the mask says.
    animator->SetLayerWeight(animator->GetLayerIndex("Upper"), 1.0f);
    StepFrame(0.1);
    EXPECT_FLOAT_EQ(arm->LocalPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(leg->LocalPosition().x, 4.0f);
}

TEST_F(Layers, ALayerAtNoWeightStillRaisesItsEventsAndPosesInTheFrameAnEventGivesItWeight)
{
    Ref<AnimationClip> lean = MoveClip("lean", "Leg", {5, 0, 0}, {6, 0, 0}, 1.0f, false);
    lean->events.push_back({0.2f, "Mark"});
    lean->events.push_back({0.4f, "Raise"});
    // Replaces the clip under the key that the Lean state plays. The motion is unchanged; only the
    // two events are new.
    controller->SetClip("lean", lean);
    const int layer = animator->GetLayerIndex("Lean");
    std::vector<std::string> events;
    animator->onClipEvent.AddListener(*rig, [&](const ClipEvent& event) {
        events.push_back(event.function);
        if (event.function == "Raise")
            animator->SetLayerWeight(layer, 1.0f);
    });
    animator->Play("Lean", layer, 0.0f);
    // Passes the mark at 0.2 but not the one at 0.4, which falls in the next step.
    StepFrame(0.25);
    EXPECT_EQ(events, std::vector<std::string>{"Mark"});
    EXPECT_FLOAT_EQ(leg->LocalPosition().x, 1.0f);  // the base alone
    // The layer's own event raises its weight while the pose is built: it adds at 0.5 s already.
    StepFrame(0.25);
    EXPECT_EQ(events, (std::vector<std::string>{"Mark", "Raise"}));
    EXPECT_FLOAT_EQ(leg->LocalPosition().x, 1.5f);
}

TEST_F(Layers, AOneClipStatesLengthAndPaceFollowAClipSwappedIn)
{
    animator->SetLayerWeight(1, 0.0f);
    StepFrame(0.25);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).length, 1.0f);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).normalizedTime, 0.25f);
    // The state refers to the key "stand", so the new clip's own name does not matter.
    controller->SetClip("stand", MoveClip("long", "Leg", {0, 0, 0}, {4, 0, 0}, 4.0f, true));
    StepFrame(0.25);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).length, 4.0f);
    // The normalized time is kept across the swap and advances at the new pace: 0.25 + 0.25 / 4 =
    // 0.3125. The leg is then at 4 * 0.3125 = 1.25.
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).normalizedTime, 0.3125f);
    EXPECT_NEAR(leg->LocalPosition().x, 1.25f, 1e-5f);
}

TEST_F(Layers, BonesMayBeOverwrittenInLateUpdateAfterThePose)
{
    // Turns the bone by one radian after the animation has run. The bone has to be set before the
    // first frame, as LateUpdate uses it unchecked.
    struct Overrider : Component {
        Transform* bone = nullptr;
        void LateUpdate() override { bone->SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0))); }
    };
    Overrider& overrider = rig->AddComponent<Overrider>();
    overrider.bone = leg;
    Ref<AnimationClip> turn = AnimationClip::Create("turn", 1.0f, true);
    // The values are in x, y, z, w order, so this key is no rotation. A pose written after
    // LateUpdate would bring the angle back to 0.
    turn->AddCurve("Leg", CurveTarget::Rotation, {0}, {0, 0, 0, 1});
    controller->SetClip("stand", turn);
    StepFrame(0.1);
    EXPECT_NEAR(glm::angle(leg->LocalRotation()), 1.0f, 1e-5f);
}

TEST_F(Layers, RootMotionIsReportedToAListenerOrAppliedWhenAsked)
{
    Ref<AnimationClip> walk = MoveClip("walk", "Leg", {0, 0, 0}, {0, 0, 2}, 1.0f, true);
    controller->SetClip("stand", walk);
    animator->rootBone = "Leg";
    int moves = 0;
    animator->onAnimatorMove.AddListener(*rig, [&] {
        ++moves;
        // applyRootMotion is not set in this test, so the rig moves because the listener asks for
        // it, once in each step.
        animator->ApplyRootMotion();
    });
    StepFrames(5, 0.25);  // a loop and a quarter: 2.5 m forward
    EXPECT_EQ(moves, 5);
    EXPECT_NEAR(rig->GetTransform().Position().z, 2.5f, 1e-4f);
    // The travel has been handed to the rig, so it must be gone from the root bone's pose;
    // otherwise it would count twice.
    EXPECT_NEAR(leg->LocalPosition().z, 0.0f, 1e-5f);
}

/// Stands in for a skinned mesh renderer: keeps what the animation makes of set weights of 0.
class ShapeRecorder : public Component, public BlendShapeTarget {
public:
    std::vector<float> weights;
    void AnimateBlendShape(int index, float, float animated) override
    {
        // Grows on demand, so the size tells the tests how many shapes have been written. The
        // index must not be negative, as it is cast to an unsigned type.
        if (index >= static_cast<int>(weights.size()))
            weights.resize(static_cast<std::size_t>(index) + 1, 0.0f);
        weights[static_cast<std::size_t>(index)] = animated;
    }
};

TEST_F(Layers, BlendShapeCurvesReachTheMeshAndRotationsBlendTheShortWay)
{
    ShapeRecorder& mesh = leg->Owner().AddComponent<ShapeRecorder>();
    Ref<AnimationClip> blink = AnimationClip::Create("blink", 1.0f, true);
    // Two keys with two shapes each: the first shape rises from 0 to 1 while the second falls from
    // 1 to 0.
    blink->AddCurve("Leg", CurveTarget::BlendShapes, {0.0f, 1.0f}, {0.0f, 1.0f, 1.0f, 0.0f});
    // Two quarter turns either side of zero about y, stored in opposite hemispheres: the blend must be no turn.
    const glm::quat left = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    // The minus sign leaves the rotation the same but makes the dot product with left negative.
    // Blended as stored, the w parts would cancel at the midpoint and leave half a turn about y.
    const glm::quat right = -glm::angleAxis(glm::radians(-45.0f), glm::vec3(0, 1, 0));
    blink->AddCurve("LeftUpperArm", CurveTarget::Rotation, {0.0f, 1.0f},
                    {left.x, left.y, left.z, left.w, right.x, right.y, right.z, right.w});
    controller->SetClip("stand", blink);
    animator->SetLayerWeight(1, 0.0f);
    StepFrame(0.25);
    ASSERT_EQ(mesh.weights.size(), 2u);
    EXPECT_NEAR(mesh.weights[0], 0.25f, 1e-5f);
    EXPECT_NEAR(mesh.weights[1], 0.75f, 1e-5f);
    StepFrame(0.25);
    EXPECT_NEAR(glm::angle(arm->LocalRotation()), 0.0f, 1e-3f);
}

TEST_F(Layers, AShapeTargetAddedOrRemovedBetweenFramesIsFoundOnTheNextWrite)
{
    ShapeRecorder& first = leg->Owner().AddComponent<ShapeRecorder>();
    Ref<AnimationClip> blink = AnimationClip::Create("blink", 1.0f, true);
    blink->AddCurve("Leg", CurveTarget::BlendShapes, {0.0f, 1.0f}, {0.0f, 1.0f});
    controller->SetClip("stand", blink);
    animator->SetLayerWeight(1, 0.0f);
    StepFrame(0.25);
    ASSERT_EQ(first.weights.size(), 1u);
    EXPECT_NEAR(first.weights[0], 0.25f, 1e-5f);
    // One joins after the others; then the first goes and another joins, so the count is as before.
    ShapeRecorder& second = leg->Owner().AddComponent<ShapeRecorder>();
    StepFrame(0.25);
    ASSERT_EQ(second.weights.size(), 1u);
    EXPECT_NEAR(second.weights[0], 0.5f, 1e-5f);
    EXPECT_NEAR(first.weights[0], 0.5f, 1e-5f);
    // The reference is dead from here on. Since the next line restores the number of targets, a
    // check of the count alone would miss the change.
    DestroyImmediate(first);
    ShapeRecorder& third = leg->Owner().AddComponent<ShapeRecorder>();
    StepFrame(0.25);
    ASSERT_EQ(third.weights.size(), 1u);
    EXPECT_NEAR(third.weights[0], 0.75f, 1e-5f);
    EXPECT_NEAR(second.weights[0], 0.75f, 1e-5f);
    // The last one goes: the others are still written, and nothing reaches the one destroyed.
    DestroyImmediate(third);
    // A shorter step, because another quarter second would reach 1 s, where the looping clip
    // wraps.
    StepFrame(0.125);
    EXPECT_NEAR(second.weights[0], 0.875f, 1e-5f);
}

TEST_F(AnimationTest, EveryLivingBoneOfALargeRigIsPosedAfterSomeAreDestroyed)
{
    // Forty bones, more than the writer takes at a time; a destroyed one in the middle of a group, one at a group's
    // end, and the last one must cost the others nothing.
    std::vector<Transform*> bones;
    Ref<AnimationClip> sway = AnimationClip::Create("sway", 1.0f, true);
    for (int i = 0; i < 40; ++i) {
        const std::string name = "Bone" + std::to_string(i);
        bones.push_back(&CreateObject(name, rig->GetTransform()).GetTransform());
        const float x = static_cast<float>(i);
        // x stays at the bone's index while y rises from 0 to 2, so a bone that is given its
        // neighbour's values can be told by its x.
        sway->AddCurve(name, CurveTarget::Position, {0, 1}, {x, 0, 0, x, 2, 0});
        // The last key, (0, 0.6, 0, 0.8), is of unit length and turns about 1.29 radians around y,
        // so halfway through the clip the angle is well above the 0.1 asked for below.
        sway->AddCurve(name, CurveTarget::Rotation, {0, 1}, {0, 0, 0, 1, 0, 0.6f, 0, 0.8f});
    }
    AddState(controller->AddLayer("Base"), "Sway", sway);
    Install();
    StepFrame(0.25);
    for (int i = 0; i < 40; ++i)
        ASSERT_NEAR(bones[static_cast<std::size_t>(i)]->LocalPosition().y, 0.5f, 1e-5f) << i;
    const std::vector<int> gone{5, 15, 39};
    for (const int i : gone)
        Destroy(bones[static_cast<std::size_t>(i)]->Owner());
    StepFrame(0.25);
    for (int i = 0; i < 40; ++i) {
        // The pointers of destroyed bones are still in the list and must be skipped, not read.
        if (std::find(gone.begin(), gone.end(), i) != gone.end())
            continue;
        const Transform& bone = *bones[static_cast<std::size_t>(i)];
        EXPECT_FLOAT_EQ(bone.LocalPosition().x, static_cast<float>(i)) << i;
        EXPECT_NEAR(bone.LocalPosition().y, 1.0f, 1e-5f) << i;
        EXPECT_GT(glm::angle(bone.LocalRotation()), 0.1f) << i;
    }
}

TEST_F(AnimationTest, AClipEventListenerThatStepsTheAnimatorAgainLeavesThePoseWhole)
{
    Ref<AnimationClip> lift = MoveClip("lift", "Arm", {0, 0, 0}, {0, 4, 0}, 1.0f, true);
    lift->events.push_back({0.2f, "Again"});
    AddState(controller->AddLayer("Base"), "Lift", lift);
    Install();
    int nested = 0;
    animator->onClipEvent.AddListener(*rig, [&](const ClipEvent&) {
        ++nested;
        // A step of no length inside the running one. It must not raise the same event again, or
        // the listener would call itself without end.
        animator->Update(0.0f);
    });
    StepFrame(0.25);
    EXPECT_EQ(nested, 1);
    EXPECT_NEAR(arm->LocalPosition().y, 1.0f, 1e-5f);
    StepFrame(0.25);
    EXPECT_NEAR(arm->LocalPosition().y, 2.0f, 1e-5f);
}

TEST_F(AnimationTest, AClipEventListenerThatSetsNewClipsOrAnotherControllerLeavesTheStepsOwnClipsToIt)
{
    Ref<AnimationClip> walk = MoveClip("walk", "Arm", {0, 0, 0}, {4, 0, 0}, 1.0f, true);
    walk->events.push_back({0.2f, "Swap"});
    AddState(controller->AddLayer("Base"), "Walk", walk);
    ControllerLayer& legs = controller->AddLayer("Legs");
    legs.weight = 1.0f;
    // The test keeps no reference to this clip, so once the listener replaces it, the step under
    // way cannot count on the test to keep it alive.
    AddState(legs, "Kick", MoveClip("kick", "Leg", {1, 0, 0}, {2, 0, 0}, 1.0f, true));
    Ref<AnimationController> still = DataAsset::Create<AnimationController>("still");
    still->SetClip("hold", HoldClip("hold", "Leg", {9, 0, 0}));
    ControllerState& hold = still->AddLayer("Base").states.emplace_back();
    hold.name = hold.clip = "hold";
    Install();
    animator->applyRootMotion = true;
    animator->rootBone = "Arm";
    // Both rounds swap at the 0.2 event inside the first step. The root travels 4 * 0.25 = 1 by
    // the old walk in either case; the next step adds 8 * 0.25 = 2 from the sprint, or nothing
    // under the other controller, which keys no arm.
    for (const bool newController : {false, true}) {
        SCOPED_TRACE(newController ? "another controller" : "new clips, then a step by hand");
        rig->GetTransform().SetLocalPosition({0, 0, 0});
        leg->SetLocalPosition({0, 0, 0});
        // Playback has to start from zero in each round: the first one ends at 0.5 s, past the
        // event that triggers the swap.
        animator->SetController(controller);
        bool swapped = false;
        // The last round's listener refers to locals of that round, which no longer exist.
        animator->onClipEvent.RemoveListeners(*rig);
        animator->onClipEvent.AddListener(*rig, [&](const ClipEvent&) {
            // The flag is set before the swap is made, so a call that comes in during the nested
            // step returns at once.
            if (std::exchange(swapped, true))
                return;
            if (newController) {
                animator->SetController(still);
                return;
            }
            controller->SetClip("walk", MoveClip("sprint", "Arm", {0, 0, 0}, {8, 0, 0}, 1.0f, true));
            controller->SetClip("kick", HoldClip("planted", "Leg", {5, 0, 0}));
            animator->Update(0.0f);
        });
        StepFrame(0.25);
        ASSERT_TRUE(swapped);
        // The root's travel in this step comes from the clip it began with.
        EXPECT_NEAR(rig->GetTransform().LocalPosition().x, 1.0f, 1e-5f);
        // With new clips, the step by hand already poses the leg from the planted clip. With
        // another controller, this step must leave the leg at 0: neither the old controller's 5
        // nor the new one's 9 may be written until the next step.
        EXPECT_NEAR(leg->LocalPosition().x, newController ? 0.0f : 5.0f, 1e-5f);
        StepFrame(0.25);
        EXPECT_NEAR(rig->GetTransform().LocalPosition().x, newController ? 1.0f : 3.0f, 1e-5f);
        EXPECT_NEAR(leg->LocalPosition().x, newController ? 9.0f : 5.0f, 1e-5f);
        // The next round needs the walk back, since it carries the event. The kick key keeps the
        // planted clip.
        controller->SetClip("walk", walk);
    }
}

TEST_F(AnimationTest, NewClipsSetByAListenerDuringAPutOffStepLiveUntilThePoseIsWritten)
{
    // Enough animators for the frame to put their poses off and compose them on the pool.
    Ref<AnimationController> shared = DataAsset::Create<AnimationController>("crowd");
    Ref<AnimationClip> walk = MoveClip("walk", "Arm", {0, 0, 0}, {4, 0, 0}, 1.0f, true);
    walk->events.push_back({0.2f, "Swap"});
    ControllerState& state = shared->AddLayer("Base").states.emplace_back();
    state.name = state.clip = "walk";
    shared->SetClip("walk", walk);
    std::vector<Animator*> crowd;
    for (int i = 0; i < 48; ++i) {
        SceneObject& each = CreateObject("Rig" + std::to_string(i));
        CreateObject("Arm", each.GetTransform());
        Animator& made = each.AddComponent<Animator>();
        // All the animators share one controller, so the swap made by the first one's listener
        // replaces the clip for the whole crowd.
        made.SetController(shared);
        crowd.push_back(&made);
    }
    // Two frames bring playback to 0.06 s, short of the event at 0.2, so the listener is in place
    // before it is due. The ten frames further down end at 0.36 s, past it.
    StepFrame(0.03);
    StepFrame(0.03);
    Animator& first = *crowd[0];
    int swaps = 0;
    first.onClipEvent.AddListener(first.Owner(), [&](const ClipEvent&) {
        if (swaps++ > 0)
            return;
        shared->SetClip("walk", MoveClip("sprint", "Arm", {0, 0, 0}, {8, 0, 0}, 1.0f, true));
        first.Update(0.0f);
    });
    for (int frame = 0; frame < 10; ++frame)
        StepFrame(0.03);
    EXPECT_GE(swaps, 1);
    // Hides the fixture's arm, which belongs to another rig; the bone wanted here is the child of
    // the first of the crowd.
    const Ref<Transform> arm = first.Owner().GetTransform().Find("Arm");
    ASSERT_TRUE(arm);
    EXPECT_GT(arm->LocalPosition().x, 0.0f);
}

}  // namespace
}  // namespace Engine::Testing
