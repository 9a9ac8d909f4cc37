#include "animation_fixture.h"

#include "engine/animation/animation_graph.h"
#include "engine/base/worker_pool.h"
#include "engine/scene/object_lifetime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine::Testing {
namespace {

/// Enough graphs evaluated in scopes of one frame that the next frame's scopes share their poses out.
constexpr int crowdSize = 48;

struct Rig {
    Transform* arm = nullptr;
    Transform* leg = nullptr;
    Animator* animator = nullptr;
    Ref<AnimationGraph> graph;
    GraphNode moves;   ///< A linear mixer of walk and run (and a kick, once added).
    GraphNode layers;  ///< The base, a wave over the arm and an additive lean of the leg.
    GraphNode walk;
};

class GraphBatch : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        walk = MoveClip("walk", "Arm", {0, 0, 0}, {1, 2, 0}, 1.0f, true);
        walk->AddCurve("Arm", CurveTarget::Rotation, {0.0f, 1.0f}, {0, 0, 0, 1, 0, 0.6f, 0, 0.8f});
        walk->AddCurve("Leg", CurveTarget::Position, {0.0f, 0.5f, 1.0f}, {0, 0, 0, 0, 1, 0, 0, 0, 0});
        walk->AddFloatCurve("Sweat", {0.0f, 1.0f}, {0.0f, 1.0f});
        run = MoveClip("run", "Arm", {0, 1, 0}, {3, 1, 0}, 0.6f, true);
        run->AddCurve("Leg", CurveTarget::Rotation, {0.0f, 0.6f}, {0, 0, 0, 1, 0.6f, 0, 0, 0.8f});
        wave = MoveClip("wave", "Arm", {3, 0, 0}, {4, 0, 1}, 0.7f, true);
        lean = MoveClip("lean", "Leg", {0, 0, 0}, {0, 0, 2}, 0.9f, true);
        kick = MoveClip("kick", "Leg", {0, 0, 0}, {0, 3, 3}, 0.5f, false);
    }
    void TearDown() override
    {
        for (std::vector<Rig>* group : {&crowd, &alone})
            for (Rig& rig : *group)
                if (rig.graph)
                    rig.graph->Destroy();
        crowd.clear();
        alone.clear();
        SceneTest::TearDown();
    }

    std::vector<Rig> MakeRigs(const std::string& name, int count)
    {
        std::vector<Rig> made;
        for (int i = 0; i < count; ++i) {
            SceneObject& object = CreateObject(name + std::to_string(i));
            Rig& rig = made.emplace_back();
            rig.arm = &CreateObject("Arm", object.GetTransform()).GetTransform();
            rig.leg = &CreateObject("Leg", object.GetTransform()).GetTransform();
            rig.animator = &object.AddComponent<Animator>();
            rig.graph = AnimationGraph::Create(name + std::to_string(i) + ".Graph");
            AnimationGraph& graph = *rig.graph;
            rig.layers = graph.CreateLayerMixer(3);
            rig.moves = graph.CreateLinearMixer();
            rig.walk = graph.CreateClip(walk);
            GraphNode runNode = graph.CreateClip(run);
            runNode.SetSpeed(1.0f + 0.05f * static_cast<float>(i));
            rig.moves.AddInput(rig.walk);
            rig.moves.AddInput(runNode);
            rig.moves.SetThreshold(0, 0.0f);
            rig.moves.SetThreshold(1, 1.0f);
            rig.walk.SetTime(0.011 * i);
            rig.layers.ConnectInput(0, rig.moves);
            rig.layers.ConnectInput(1, graph.CreateClip(wave), 0.5f);
            BodyMask arm;
            arm.transformPaths = {"Arm"};
            rig.layers.SetLayerMask(1, arm);
            rig.layers.ConnectInput(2, graph.CreateClip(lean), 0.0f);
            BodyMask leg;
            leg.transformPaths = {"Leg"};
            rig.layers.SetLayerMask(2, leg);
            rig.layers.SetLayerAdditive(2, true);
            graph.CreateOutput("Output", Ref<Animator>(*rig.animator), rig.layers);
            graph.Play();
        }
        return made;
    }

    /// What the character would set before each evaluation; the same for both groups.
    static void Drive(Rig& rig, int i, int frame)
    {
        const float x = static_cast<float>((frame * 7 + i * 3) % 11) / 10.0f;
        rig.moves.SetParameter(x);
        rig.layers.SetInputWeight(2, frame % 6 < 3 ? 0.0f : 0.8f);
        rig.layers.SetInputWeight(1, 0.3f + 0.05f * static_cast<float>(frame % 9));
    }

    static std::vector<std::uint32_t> Bits(const Rig& rig)
    {
        std::vector<std::uint32_t> bits;
        for (const Transform* bone : {rig.arm, rig.leg}) {
            const glm::vec3 p = bone->LocalPosition();
            const glm::quat r = bone->LocalRotation();
            for (const float v : {p.x, p.y, p.z, r.x, r.y, r.z, r.w})
                bits.push_back(std::bit_cast<std::uint32_t>(v));
        }
        bits.push_back(std::bit_cast<std::uint32_t>(rig.animator->GetAnimatedFloat("Sweat")));
        bits.push_back(std::bit_cast<std::uint32_t>(rig.graph->GetAnimatedFloat(0, "Sweat")));
        return bits;
    }

    /// One scope of shared evaluations over the crowd.
    void Shared(float dt)
    {
        const AnimationGraph::SharingScope scope;
        for (Rig& rig : crowd)
            if (rig.graph)
                rig.graph->EvaluateShared(dt);
    }

    Ref<AnimationClip> walk, run, wave, lean, kick;
    std::vector<Rig> crowd;
    std::vector<Rig> alone;
};

TEST_F(GraphBatch, GraphsEvaluatedTogetherPoseToTheBitAsEachEvaluatedAtOnce)
{
    crowd = MakeRigs("Rig", crowdSize);
    alone = MakeRigs("Alone", crowdSize);
    for (int frame = 0; frame < 30; ++frame) {
        const float dt = frame % 5 == 0 ? 0.08f : 0.03f;
        for (int i = 0; i < crowdSize; ++i)
            for (std::vector<Rig>* group : {&crowd, &alone}) {
                Rig& rig = (*group)[static_cast<std::size_t>(i)];
                Drive(rig, i, frame);
                // A clip new to some binders halfway: those poses are bound and worked out on this thread.
                if (frame == 12 && i % 3 == 0)
                    rig.moves.ConnectInput(2, rig.graph->CreateClip(kick), 0.7f);
            }
        Shared(dt);
        for (Rig& rig : alone)
            rig.graph->Evaluate(dt);
        for (std::size_t i = 0; i < crowd.size(); ++i)
            ASSERT_EQ(Bits(crowd[i]), Bits(alone[i])) << "graph " << i << " frame " << frame;
        StepFrame();
    }
    // The poses moved, the kick and the lean reached their legs, and the sweat its float.
    EXPECT_NE(crowd[3].leg->LocalPosition().y, 0.0f);
    EXPECT_NE(crowd[5].arm->LocalPosition().x, 0.0f);
    EXPECT_NE(crowd[5].animator->GetAnimatedFloat("Sweat"), 0.0f);
    if (WorkerPool::Concurrency() > 1)
        EXPECT_GT(WorkerPool::RunningThreads(), 0u);  // the poses were shared out
}

TEST_F(GraphBatch, GraphsComingInAnotherOrderEndedOrMadeBetweenAndDuringTheRoundsPoseAsAtOnce)
{
    // Each shared evaluation loads the graphs that followed it in the last frame's round: the round must follow
    // graphs that change places, end (ahead in the round, behind it, at its end) and come new, and pose nothing else.
    crowd = MakeRigs("Rig", crowdSize);
    alone = MakeRigs("Alone", crowdSize);
    // The shared graph goes with its last handle (a queued one at the scope's end); its twin is ended as well.
    const auto End = [this](std::size_t i) {
        crowd[i] = Rig{};
        alone[i].graph->Destroy();
        alone[i] = Rig{};
    };
    for (int frame = 0; frame < 24; ++frame) {
        if (frame == 6) {
            std::reverse(crowd.begin(), crowd.end());
            std::reverse(alone.begin(), alone.end());
        }
        if (frame == 10)
            for (const std::size_t gone : {std::size_t{0}, std::size_t{17}, crowd.size() - 1})
                End(gone);
        if (frame == 16) {
            for (std::vector<Rig>* group : {&crowd, &alone}) {
                std::vector<Rig> made = MakeRigs(group == &crowd ? "Late" : "LateAlone", 4);
                group->insert(group->begin() + 9, made.begin(), made.end());
            }
        }
        const float dt = frame % 4 == 0 ? 0.07f : 0.03f;
        {
            const AnimationGraph::SharingScope scope;
            for (std::size_t i = 0; i < crowd.size(); ++i) {
                if (!crowd[i].graph)
                    continue;
                Drive(crowd[i], static_cast<int>(i), frame);
                crowd[i].graph->EvaluateShared(dt);
                // Ended during the round: one evaluated already, one still ahead.
                if (frame == 13 && i == 20)
                    for (const std::size_t gone : {std::size_t{5}, std::size_t{30}})
                        End(gone);
            }
        }
        for (std::size_t i = 0; i < alone.size(); ++i)
            if (alone[i].graph) {
                Drive(alone[i], static_cast<int>(i), frame);
                alone[i].graph->Evaluate(dt);
            }
        for (std::size_t i = 0; i < crowd.size(); ++i)
            if (crowd[i].graph)
                ASSERT_EQ(Bits(crowd[i]), Bits(alone[i])) << "graph " << i << " frame " << frame;
        StepFrame();
    }
}

TEST_F(GraphBatch, APutOffPoseIsWrittenBeforeItsGraphIsTouchedAndAtTheScopesEnd)
{
    crowd = MakeRigs("Rig", crowdSize);
    for (Rig& rig : crowd) {
        // The walk alone, from its start: the arm goes 1 m a second along x.
        rig.moves.SetParameter(0.0f);
        rig.layers.SetInputWeight(1, 0.0f);
        rig.walk.SetTime(0.0);
    }
    const auto x = [this](std::size_t i) { return crowd[i].arm->LocalPosition().x; };
    Shared(0.1f);  // no graphs in the frame before: each posed at once
    for (std::size_t i = 0; i < crowd.size(); ++i)
        ASSERT_NEAR(x(i), 0.1f, 1e-5f) << "graph " << i;
    StepFrame();
    {
        const AnimationGraph::SharingScope scope;
        for (Rig& rig : crowd)
            rig.graph->EvaluateShared(0.1f);
        EXPECT_NEAR(x(1), 0.1f, 1e-5f);  // still waiting for its write
        EXPECT_NEAR(crowd[2].graph->GetAnimatedFloat(0, "Sweat"), 0.2f, 1e-5f);
        EXPECT_NEAR(x(2), 0.2f, 1e-5f);  // read through the graph: written first
        crowd[3].walk.SetSpeed(0.0f);
        EXPECT_NEAR(x(3), 0.2f, 1e-5f);                // changed through a handle: written first
        EXPECT_NEAR(crowd[9].walk.Time(), 0.2, 1e-6);  // read through a handle: advanced, and written first
        EXPECT_NEAR(x(9), 0.2f, 1e-5f);
        crowd[4].graph->FinishPending();
        EXPECT_NEAR(x(4), 0.2f, 1e-5f);
        DestroyImmediate(*crowd[5].animator);  // its pose is not written, and its binder lasts out the compose
        crowd[6].graph->Destroy();             // written, then ended
        crowd[6].graph = nullptr;
        EXPECT_NEAR(x(6), 0.2f, 1e-5f);
        crowd[7].graph->EvaluateShared(0.1f);  // the first pose, then the second in its turn
        EXPECT_NEAR(x(7), 0.2f, 1e-5f);
        const Ref<AnimationGraph> byHand = crowd[8].graph;
        byHand->Evaluate(0.1f);  // by hand: the waiting pose, then this one, at once
        EXPECT_NEAR(x(8), 0.3f, 1e-5f);
    }
    EXPECT_NEAR(x(5), 0.1f, 1e-5f);
    EXPECT_NEAR(x(7), 0.3f, 1e-5f);
    for (std::size_t i = 0; i < crowd.size(); ++i)
        if (i != 5 && i != 7 && i != 8)
            EXPECT_NEAR(x(i), 0.2f, 1e-5f) << "graph " << i;
    Shared(0.1f);
    EXPECT_NEAR(x(3), 0.2f, 1e-5f);                // its speed now nought
    EXPECT_NEAR(crowd[5].walk.Time(), 0.3, 1e-6);  // no animator to pose, yet its times go on
    EXPECT_NEAR(x(0), 0.3f, 1e-5f);
    EXPECT_NEAR(x(8), 0.4f, 1e-5f);
}

TEST_F(GraphBatch, OutsideAScopeOrWithFewGraphsAnEvaluationPosesAtOnce)
{
    crowd = MakeRigs("Rig", crowdSize);
    for (Rig& rig : crowd) {
        rig.moves.SetParameter(0.0f);
        rig.layers.SetInputWeight(1, 0.0f);
        rig.walk.SetTime(0.0);
    }
    for (Rig& rig : crowd)
        rig.graph->EvaluateShared(0.1f);  // no scope
    EXPECT_NEAR(crowd[0].arm->LocalPosition().x, 0.1f, 1e-5f);
    Shared(0.1f);  // none in the frame before: at once
    EXPECT_NEAR(crowd[0].arm->LocalPosition().x, 0.2f, 1e-5f);
    StepFrame();
    {
        const AnimationGraph::SharingScope closed(false);
        crowd[0].graph->EvaluateShared(0.1f);
        EXPECT_NEAR(crowd[0].arm->LocalPosition().x, 0.3f, 1e-5f);
    }
    {
        // Put off, as the frame before had many, but too few to wake the threads: composed here at the end.
        const AnimationGraph::SharingScope few;
        for (std::size_t i = 0; i < 4; ++i)
            crowd[i].graph->EvaluateShared(0.1f);
        EXPECT_NEAR(crowd[0].arm->LocalPosition().x, 0.3f, 1e-5f);
    }
    EXPECT_NEAR(crowd[0].arm->LocalPosition().x, 0.4f, 1e-5f);
    EXPECT_NEAR(crowd[1].arm->LocalPosition().x, 0.3f, 1e-5f);
    // Put off while one of the last eight frames with shared evaluations had many; then at once.
    for (int frame = 0; frame < 8; ++frame) {
        StepFrame();
        const float before = crowd[2].arm->LocalPosition().x;
        const AnimationGraph::SharingScope scope;
        crowd[2].graph->EvaluateShared(0.1f);
        EXPECT_EQ(crowd[2].arm->LocalPosition().x > before + 0.05f, frame == 7) << "frame " << frame;
    }
}

}  // namespace
}  // namespace Engine::Testing
