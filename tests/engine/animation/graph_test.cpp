/*
 * Drives an animation graph through its node handles and checks what reaches the bones, the
 * animator's floats, the blend shapes and the script nodes. The fixture makes a playing graph with
 * one output on the animator; most tests then build nodes, wire them to that output, call Evaluate
 * with a time step and read the result. The script classes record their calls, one in its own
 * fields and the other in a log shared by its copies. Expected values come from simple clips,
 * often constant ones, so the blend weights can be worked out by hand.
 */
#include "animation_fixture.h"
#include "engine/animation/animation_graph.h"
#include "engine/base/describe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Engine::Testing {

/// Counts its calls; the graph plays a copy of it.
class CountingScript : public GraphScript {
public:
    std::string label;
    // Rises on the graph's copy alone, so the test can tell the copy from the script it passed in.
    int created = 0;
    std::vector<float> frames;

    void OnNodeCreate(const GraphNode& self) override
    {
        ++created;
        // The input made here is what the test later sees as an InputCount of 1, which shows the
        // hook runs during CreateScript, before any evaluation.
        self.SetInputCount(1);
    }
    void PrepareFrame(const GraphNode& self, float deltaTime) override { frames.push_back(deltaTime); }
};

/// The labels of the order scripts in the order of their calls.
std::vector<std::string>& OrderLog()
{
    // One log for every copy of the script, whichever graph node holds it. It outlives a single
    // test, so a test has to clear it before it records.
    static std::vector<std::string> log;
    return log;
}

/// Notes its label on each frame; on its first, makes a script node labelled `makes` when set.
class OrderScript : public GraphScript {
public:
    std::string label;
    // Empty means the script only logs. It is emptied after its first use, so one copy makes at
    // most one further node.
    std::string makes;

    void PrepareFrame(const GraphNode& self, float) override
    {
        OrderLog().push_back(label);
        if (makes.empty())
            return;
        // The new script has an empty makes of its own, so it logs and returns instead of making
        // nodes without end.
        OrderScript made;
        made.label = makes;
        makes.clear();
        // This adds a node while the graph is in the middle of calling its scripts, so the graph's
        // walk over its nodes must bear growth during a call.
        self.Graph()->CreateScript(made);
    }
};

namespace {

using ::testing::ElementsAre;

// Gives each test a playing graph whose output has no source yet; a test that wants a pose must
// call SetOutputSource itself.
class Graphs : public AnimationTest {
protected:
    void SetUp() override
    {
        AnimationTest::SetUp();
        graph = AnimationGraph::Create("Rig.Graph");
        Install();
        output = graph->CreateOutput("Output", Ref<Animator>(*animator));
        // An evaluation of a stopped graph does nothing, so without this the tests would see no
        // movement at all.
        graph->Play();
    }
    void TearDown() override
    {
        // Some tests have destroyed the graph by now, so a second Destroy must do no harm. The
        // graph goes before the base fixture takes down the scene that holds its animator.
        graph->Destroy();
        AnimationTest::TearDown();
    }

    Ref<AnimationGraph> graph;
    int output = -1;
};

TEST_F(Graphs, AScriptNodeIsACopyCalledOnCreationAndBeforeEachEvaluation)
{
    CountingScript script;
    script.label = "root";
    GraphNode node = graph->CreateScript(script);
    graph->SetOutputSource(output, node);
    ASSERT_TRUE(node.IsValid());
    // The pointer leads to the script the node really calls, so the frames recorded by later
    // evaluations can be read through it.
    auto* copy = node.ScriptAs<CountingScript>();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &script);
    EXPECT_EQ(copy->label, "root");
    EXPECT_EQ(copy->created, 1);
    EXPECT_EQ(node.InputCount(), 1);
    graph->Evaluate(0.1f);
    graph->Evaluate(0.25f);
    graph->Stop();
    graph->Evaluate(0.5f);  // a stopped graph does nothing
    EXPECT_THAT(copy->frames, ElementsAre(0.1f, 0.25f));
    EXPECT_EQ(script.created, 0);
    EXPECT_TRUE(script.frames.empty());

    // A script class without a description cannot be copied, so no node is made for it.
    struct Undescribed : GraphScript {};
    // Counted beforehand to show that a refused script leaves no half-made node in the graph.
    const int nodes = graph->NodeCount();
    EXPECT_THROW(graph->CreateScript(Undescribed{}), TypeError);
    EXPECT_EQ(graph->NodeCount(), nodes);
}

TEST_F(Graphs, ClipNodesKeepTimePastTheirDurationAndAWeightedMixerBlendsTwoInputs)
{
    GraphNode still = graph->CreateClip(MoveClip("still", "Arm", {0, 0, 0}, {0, 0, 0}, 1.0f, false));
    GraphNode far = graph->CreateClip(MoveClip("far", "Arm", {2, 0, 0}, {2, 0, 0}, 1.0f, false));
    GraphNode mixer = graph->CreateMixer(2);
    EXPECT_TRUE(mixer.ConnectInput(0, still, 0.75f));
    EXPECT_TRUE(mixer.ConnectInput(1, far, 0.25f));
    graph->SetOutputSource(output, mixer);

    far.SetSpeed(2.0f);
    EXPECT_DOUBLE_EQ(far.Duration(), 1.0);
    // The far clip has a quarter of the weight and holds x at 2, so the arm comes to 0.75 * 0 +
    // 0.25 * 2 = 0.5. At double speed its own time goes to 0.3 * 2 = 0.6.
    graph->Evaluate(0.3f);
    EXPECT_NEAR(arm->LocalPosition().x, 0.5f, 1e-5f);
    EXPECT_NEAR(far.Time(), 0.6, 1e-6);
    EXPECT_FALSE(far.IsDone());
    graph->Evaluate(0.3f);
    EXPECT_TRUE(far.IsDone());
    EXPECT_NEAR(far.Time(), 1.2, 1e-6);  // runs on past the duration
    // Being done is judged against the duration set on the node, not the clip's length: at time
    // 1.2 the node is done with 1.0 and not done with 5.0.
    far.SetDuration(5.0);
    EXPECT_FALSE(far.IsDone());
    // A pause holds only this node. Its time stays at 1.2 while the other input goes on from 0.6
    // to 0.9.
    far.Pause();
    graph->Evaluate(0.3f);
    EXPECT_NEAR(far.Time(), 1.2, 1e-6);
    EXPECT_NEAR(still.Time(), 0.9, 1e-6);
    still.SetApplyFootIk(true);
    still.SetApplyNodeIk(true);
    EXPECT_TRUE(still.ApplyFootIk());
    EXPECT_TRUE(still.ApplyNodeIk());
    EXPECT_FALSE(far.ApplyFootIk());

    // The graph drives the animator: its own controller does not pose while the graph lives.
    EXPECT_TRUE(animator->IsDrivenByGraph());
    // Ending the graph leaves the reference itself in place, but the graph and its node handles
    // report invalid and the animator is released from the graph's control.
    graph->Destroy();
    EXPECT_FALSE(graph->IsValid());
    EXPECT_FALSE(mixer.IsValid());
    EXPECT_FALSE(animator->IsDrivenByGraph());
}

TEST_F(Graphs, LayerMixersMaskAndAddAndMixersResizeAndReconnect)
{
    GraphNode layers = graph->CreateLayerMixer(2);
    graph->SetOutputSource(output, layers);
    GraphNode base = graph->CreateMixer();
    base.SetInputCount(1);
    GraphNode stand = graph->CreateClip(MoveClip("stand", "Leg", {1, 0, 0}, {1, 0, 0}, 1.0f, false));
    base.ConnectInput(0, stand);
    layers.ConnectInput(0, base, 1.0f);
    Ref<AnimationClip> raise = AnimationClip::Create("raise", 1.0f);
    raise->AddCurve("Arm", CurveTarget::Position, {0}, {0, 3, 0});
    raise->AddCurve("Leg", CurveTarget::Position, {0}, {0, 3, 0});
    GraphNode upper = graph->CreateClip(raise);
    layers.ConnectInput(1, upper, 0.5f);
    // The clip keys both bones but the mask lets only the arm through. At half weight the arm
    // rises to 1.5, half of 3, and the leg keeps x = 1 and y = 0 from the base layer.
    layers.SetLayerMask(1, BodyMask{{}, {"Arm"}});
    graph->Evaluate(0.1f);
    EXPECT_NEAR(arm->LocalPosition().y, 1.5f, 1e-5f);
    EXPECT_NEAR(leg->LocalPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(leg->LocalPosition().y, 0.0f, 1e-5f);

    // Additive: the lean adds its difference from its first frame.
    GraphNode lean = graph->CreateClip(MoveClip("lean", "Leg", {0, 0, 0}, {0, 0, 1}, 1.0f, false));
    layers.SetInputCount(3);
    layers.ConnectInput(2, lean, 1.0f);
    layers.SetLayerAdditive(2, true);
    EXPECT_TRUE(layers.IsLayerAdditive(2));
    // The earlier evaluation never saw this node, but setting the time makes the start plain: half
    // a second on, z differs from the first frame by 0.5, which is added over the base's x = 1.
    lean.SetTime(0.0);
    graph->Evaluate(0.5f);
    EXPECT_NEAR(leg->LocalPosition().z, 0.5f, 1e-5f);
    EXPECT_NEAR(leg->LocalPosition().x, 1.0f, 1e-5f);

    // Resized and reconnected: the last input moves to port 0 and the rest go.
    GraphNode sit = graph->CreateClip(MoveClip("sit", "Leg", {4, 0, 0}, {4, 0, 0}, 1.0f, false));
    base.SetInputCount(2);
    base.ConnectInput(1, sit, 1.0f);
    base.SetInputWeight(0, 0.0f);
    base.DisconnectInput(0);
    graph->DestroyNode(stand);
    EXPECT_FALSE(stand.IsValid());
    // The sit node leaves port 1 before it goes to port 0, so the shrink to one input cuts off an
    // empty port.
    base.DisconnectInput(1);
    base.ConnectInput(0, sit, 1.0f);
    base.SetInputCount(1);
    EXPECT_EQ(base.Input(0), sit);
    graph->Evaluate(0.1f);
    EXPECT_NEAR(leg->LocalPosition().x, 4.0f, 1e-5f);

    // A loop is refused; a node of a dead slot never revives through an old handle.
    EXPECT_FALSE(sit.ConnectInput(0, layers));
    // The new node is free to take the slot left by the destroyed one, and the old handle must
    // still not match it.
    GraphNode reused = graph->CreateMixer();
    EXPECT_TRUE(reused.IsValid());
    EXPECT_FALSE(stand.IsValid());
}

TEST_F(Graphs, NestedLayerMixersFollowTheirWeightsFromFrameToFrame)
{
    // Read before anything is posed, since the half-weight case blends from this rest position and
    // not from the last pose.
    const glm::vec3 rest = arm->LocalPosition();
    GraphNode outer = graph->CreateLayerMixer(2);
    graph->SetOutputSource(output, outer);
    outer.ConnectInput(0, graph->CreateClip(MoveClip("stand", "Leg", {1, 0, 0}, {1, 0, 0}, 1.0f, true)), 1.0f);
    GraphNode inner = graph->CreateLayerMixer(2);
    inner.ConnectInput(0, graph->CreateClip(MoveClip("raise", "Arm", {0, 3, 0}, {0, 3, 0}, 1.0f, true)), 1.0f);
    inner.ConnectInput(1, graph->CreateClip(MoveClip("reach", "Arm", {0, 3, 2}, {0, 3, 2}, 1.0f, true)), 1.0f);
    outer.ConnectInput(1, inner, 1.0f);
    outer.SetLayerMask(1, BodyMask{{}, {"Arm"}});
    struct Case {
        float outerWeight;
        float innerWeight;
        glm::vec3 arm;
    };
    // The order matters. The first case finds the arm untouched at rest, while the last expects
    // what the fifth left behind. The fourth follows a full pose at (0, 3, 2), yet must land half
    // way from rest, so a blend that started from the previous frame would fail it.
    for (const Case& c : {Case{0.0f, 1.0f, rest}, Case{1.0f, 0.0f, {0, 3, 0}}, Case{1.0f, 1.0f, {0, 3, 2}},
                          Case{0.5f, 1.0f, glm::mix(rest, glm::vec3(0, 3, 2), 0.5f)}, Case{1.0f, 0.5f, {0, 3, 1}},
                          Case{0.0f, 0.0f, {0, 3, 1}}}) {  // unwritten, the arm stays as last posed
        outer.SetInputWeight(1, c.outerWeight);
        inner.SetInputWeight(1, c.innerWeight);
        graph->Evaluate(0.1f);
        const glm::vec3 at = arm->LocalPosition();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(at[i], c.arm[i], 1e-5f) << c.outerWeight << " " << c.innerWeight << " axis " << i;
        // The inner mixer sits behind an arm mask, so the leg follows the stand clip at each pair
        // of weights.
        EXPECT_NEAR(leg->LocalPosition().x, 1.0f, 1e-5f);
    }
}

TEST_F(Graphs, BlendShapesKeyedInsideALayerMixerBlendWithAnInputThatKeysNone)
{
    /// Keeps what the graph asks of the mesh for each shape.
    struct Shapes : Component, BlendShapeTarget {
        std::vector<glm::vec2> animated;
        void AnimateBlendShape(int index, float influence, float value) override
        {
            // Grows to the highest index asked for, so a call for shape 1 alone gives two entries
            // and leaves entry 0 at zero.
            animated.resize(std::max(animated.size(), static_cast<std::size_t>(index) + 1));
            animated[static_cast<std::size_t>(index)] = {influence, value};
        }
    };
    Shapes& face = leg->Owner().AddComponent<Shapes>();
    Ref<AnimationClip> frown = AnimationClip::Create("frown", 1.0f, true);
    // The curve's single value drives shape index 1, which leaves shape 0 as the one no clip keys.
    frown->AddCurve("Leg", CurveTarget::BlendShapes, {0.0f}, {0.8f}).shapes = {1};
    GraphNode layers = graph->CreateLayerMixer(1);
    layers.ConnectInput(0, graph->CreateClip(frown), 1.0f);
    GraphNode mixer = graph->CreateMixer();
    mixer.SetInputCount(2);
    mixer.ConnectInput(0, layers, 0.5f);
    mixer.ConnectInput(1, graph->CreateClip(MoveClip("stand", "Leg", {1, 0, 0}, {1, 0, 0}, 1.0f, true)), 0.5f);
    graph->SetOutputSource(output, mixer);
    graph->Evaluate(0.1f);
    // Half the weight keys shape 1 at 0.8; the other half leaves it at its set weight. Shape 0 is not keyed.
    ASSERT_EQ(face.animated.size(), 2u);
    // The influence is the keyed share of the weight, 0.5, and the value is already weighted: 0.5
    // * 0.8 = 0.4.
    EXPECT_NEAR(face.animated[1].x, 0.5f, 1e-5f);
    EXPECT_NEAR(face.animated[1].y, 0.4f, 1e-5f);
    EXPECT_EQ(face.animated[0], glm::vec2(0.0f));

    // Once the frown is gone the shape is handed back.
    mixer.SetInputWeight(0, 0.0f);
    // The recorder keeps its last entry until it is called again, so zeros here prove that the
    // graph made one more call to give the shape up.
    graph->Evaluate(0.1f);
    EXPECT_EQ(face.animated[1], glm::vec2(0.0f));
}

TEST_F(Graphs, NamedAnimatedFloatsAreReadFromTheOutputAndTheThresholdMixersAreMade)
{
    Ref<AnimationClip> clip = AnimationClip::Create("weights", 1.0f);
    clip->AddFloatCurve("HandWeight", {0.0f, 1.0f}, {0.0f, 1.0f});
    GraphNode node = graph->CreateClip(clip);
    graph->SetOutputSource(output, node);
    node.SetTime(0.25);
    // The node starts at 0.25 and moves on 0.5, and the curve rises evenly from 0 to 1, so both
    // readers must give 0.75. An unknown name reads as 0.
    graph->Evaluate(0.5f);
    EXPECT_NEAR(graph->GetAnimatedFloat(output, "HandWeight"), 0.75f, 1e-5f);
    EXPECT_NEAR(animator->GetAnimatedFloat("HandWeight"), 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(graph->GetAnimatedFloat(output, "Missing"), 0.0f);

    GraphNode linear = graph->CreateLinearMixer();
    linear.AddInput(graph->CreateClip(AnimationClip::Blank()));
    linear.AddInput(graph->CreateClip(AnimationClip::Blank()));
    linear.SetThreshold(0, 0.0f);
    linear.SetThreshold(1, 1.0f);
    // A quarter of the way from threshold 0 to threshold 1 leaves 1 - 0.25 = 0.75 for the first
    // input. The weight is read without an evaluation, so it must follow the parameter by itself.
    linear.SetParameter(0.25f);
    EXPECT_FLOAT_EQ(linear.InputWeight(0), 0.75f);
    EXPECT_EQ(graph->CreatePlanarMixer().Kind(), GraphNodeKind::PlanarMixer);
    EXPECT_TRUE(BodyMask::Blank().IsEmpty());
    EXPECT_FLOAT_EQ(AnimationClip::Blank()->length, 0.0f);
}

TEST_F(Graphs, ScriptsAreCalledInTheOrderOfTheirNodesAndAScriptNodeMadeFurtherOnIsCalledInTheSameRound)
{
    OrderLog().clear();
    OrderScript script;
    script.label = "a";
    const GraphNode a = graph->CreateScript(script);
    // A node without a script between the two, whose place is freed later. None of these nodes is
    // wired to the output, so the scripts are called whether or not they feed it.
    const GraphNode clip = graph->CreateClip(MoveClip("walk", "Leg", {0, 0, 0}, {1, 0, 0}, 1.0f, true));
    script.label = "b";
    script.makes = "c";
    graph->CreateScript(script);
    graph->Evaluate(0.1f);
    EXPECT_THAT(OrderLog(), ElementsAre("a", "b", "c"));
    // An ended node's script is called no more; a node made in its place comes first again.
    OrderLog().clear();
    graph->DestroyNode(a);
    // The copy of b emptied its makes in the first round, so no second c appears.
    graph->Evaluate(0.1f);
    EXPECT_THAT(OrderLog(), ElementsAre("b", "c"));
    OrderLog().clear();
    script.label = "d";
    // Only the graph's copy emptied its field; the local script still says "c" and would hand it
    // on to d and e.
    script.makes.clear();
    graph->CreateScript(script);
    // Freed after d has taken the first place, so e takes this one and is called between d and b.
    graph->DestroyNode(clip);
    script.label = "e";
    graph->CreateScript(script);
    graph->Evaluate(0.1f);
    EXPECT_THAT(OrderLog(), ElementsAre("d", "e", "b", "c"));
    OrderLog().clear();
    graph->Destroy();
    // Neither Play nor Evaluate may bring back the scripts of a destroyed graph.
    graph->Play();
    graph->Evaluate(0.1f);
    EXPECT_TRUE(OrderLog().empty());
}

TEST_F(Graphs, TheRemovalCountMovesWithEachEndedNodeAndWithDestroy)
{
    // Later checks are relative to this reading, so the test does not depend on where the count
    // begins.
    const std::uint64_t start = graph->RemovalCount();
    GraphNode mixer = graph->CreateMixer(1);
    GraphNode clip = graph->CreateClip(MoveClip("walk", "Leg", {0, 0, 0}, {1, 0, 0}, 1.0f, true));
    mixer.ConnectInput(0, clip, 1.0f);
    graph->SetOutputSource(output, mixer);
    graph->Evaluate(0.1f);
    EXPECT_EQ(graph->RemovalCount(), start) << "making, connecting and evaluating end nothing";
    graph->DestroyNode(clip);
    EXPECT_EQ(graph->RemovalCount(), start + 1);
    graph->DestroyNode(clip);
    EXPECT_EQ(graph->RemovalCount(), start + 1) << "an ended node ends once";
    graph->Destroy();
    // Only a rise is asked for, as the mixer was still alive; the exact step is left open.
    EXPECT_GT(graph->RemovalCount(), start + 1);
    EXPECT_FALSE(mixer.IsValid());
}

}  // namespace
}  // namespace Engine::Testing

// The label has to reach the graph's copy, as the test reads it there. The counters are not listed
// and begin at their defaults.
DESCRIBE(Engine::Testing::CountingScript, Engine::GraphScript, FIELDS(label));
// Both fields matter to the copy: without makes, b would log itself but never create c.
DESCRIBE(Engine::Testing::OrderScript, Engine::GraphScript, FIELDS(label, makes));
