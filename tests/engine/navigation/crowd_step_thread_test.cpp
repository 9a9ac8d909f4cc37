#include "engine/base/clock.h"
#include "engine/base/process_reset.h"
#include "engine/base/random.h"
#include "engine/navigation/crowd_agent.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/navigation_scene.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/physics_scene_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene/scene_changes.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tweens.h"
#include "navigation_fixture.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Engine::Testing {
namespace {

// What a handler of the animation phase, running after the navigation's turn, does while the crowd may be moving.
enum class During {
    Nothing,
    FollowsAnAgent,  // reads agents' poses and puts an object of its own after them
    MovesAnObject,   // moves an object of its own, which a watcher lists
    AsksAnAgent,     // reads an agent's velocity and place on the mesh
    SteersAnAgent,   // gives crowd agents destinations and a mesh agent a new turn speed
    QueriesTheMesh,
    SyncsPhysics,
    SyncsPhysics2D,  // a 2D body rides on a crowd agent
    TweensAgents,    // begins tweens on agents, which the tweens' own handler steps after this one
    AddsAnAgent,
    FliesAnAgent,  // takes a crowd agent off the mesh
};

struct Case {
    const char* name;
    During during;
};

/// Every agent's place and turn after every frame, what the handler learnt, and the order in which a watcher's list
/// met the moved transforms, as raw bits.
struct Walk {
    std::vector<std::uint32_t> bits;
    /// Frames in which the handler began with the crowd's write put off: the move ran beside it.
    int framesBeside = 0;
    /// Frames in which the write was still put off after what the handler did.
    int framesUnsettled = 0;

    void Add(float value)
    {
        std::uint32_t raw = 0;
        std::memcpy(&raw, &value, sizeof(raw));
        bits.push_back(raw);
    }
    void Add(Vec3 value) { Add(value.x), Add(value.y), Add(value.z); }
    void Add(Quat value) { Add(value.x), Add(value.y), Add(value.z), Add(value.w); }
};

class CrowdStepThreadTest : public NavigationTest {
protected:
    void TearDown() override
    {
        NavMeshWorld::AllowStepThread(std::thread::hardware_concurrency() > 1);
        NavMeshWorld::ForceStepThread(false);
        NavigationTest::TearDown();
    }

    /// A fresh process state on a clock of its own, as each test starts.
    void Restart()
    {
        ProcessReset::ResetAll();
        _clock = std::make_shared<ManualClock>();
        InstallClock(_clock);
        Random::InitState(TestSeed);
    }

    /// Two groups of agents crossing a floor between pillars, crowd agents planning every frame, one of them flying;
    /// 150 frames with `during` done by a handler of the animation phase that runs after the navigation.
    /// `meshAgents` is at least 21.
    Walk Run(During during, bool onThread, int meshAgents = 32)
    {
        Restart();
        NavMeshWorld::AllowStepThread(onThread);
        Floor();
        for (int i = 0; i < 4; ++i)
            Box("pillar", Vec3(-4.5f + 3.0f * static_cast<float>(i), 1.0f, 0.0f), Vec3(0.8f, 2.0f, 0.8f));
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < meshAgents; ++i) {
            const float x = -8.0f + static_cast<float>(i % 8) * 2.2f;
            const float z =
                i < 16 ? -9.0f - static_cast<float>(i / 8) * 1.5f : 9.0f + static_cast<float>(i / 8 - 2) * 1.5f;
            NavMeshAgent& agent = Agent(Vec3(x, 0.0f, z));
            agent.SetSpeed(2.5f + 0.1f * static_cast<float>(i % 5));
            agent.SetStoppingDistance(0.2f);
            EXPECT_TRUE(agent.SetDestination(Vec3(-x * 0.8f, 0.0f, -z)));
            agents.push_back(&agent);
        }
        std::vector<CrowdAgent*> crowd;
        for (int i = 0; i < 3; ++i) {
            SceneObject& pet = CreateObject("pet");
            pet.GetTransform().SetPosition(Vec3(-10.0f + 10.0f * static_cast<float>(i), 0.0f, -12.0f));
            CrowdAgent& agent = pet.AddComponent<CrowdAgent>();
            agent.SetDestination(Vec3(6.0f - 6.0f * static_cast<float>(i), 0.0f, 12.0f));
            crowd.push_back(&agent);
        }
        crowd[2]->Owner().GetComponent<CrowdAgentNavMesh>()->SetEnabled(false);
        crowd[2]->SetDestination(Vec3(4.0f, 3.0f, 10.0f));

        SceneObject& other = CreateObject("other");
        SceneObject& follower = CreateObject("follower");
        Rigidbody2D& rider = crowd[1]->Owner().AddComponent<Rigidbody2D>();
        rider.SetIsKinematic(true);
        Detail::MovedList watcher;
        std::vector<Transform*> watched;
        for (NavMeshAgent* agent : agents)
            watched.push_back(&agent->GetTransform());
        for (CrowdAgent* agent : crowd)
            watched.push_back(&agent->GetTransform());
        watched.push_back(&other.GetTransform());
        watcher.Reserve(watched.size());
        for (std::size_t i = 0; i < watched.size(); ++i)
            EXPECT_TRUE(watcher.Watch(*watched[i], static_cast<std::uint32_t>(i)));
        watcher.Clear();
        for (Transform* transform : watched)
            Detail::MovedList::TakeOff(*transform);

        Walk walk;
        bool pendingBefore = false;
        bool pendingAfter = false;
        int frame = 0;
        SceneObject& handlerOwner = CreateObject("handler");
        FrameLoop::AddPhaseHandler(Phase::Animation, handlerOwner, [&] {
            pendingBefore = Detail::PendingMoves::Pending();
            switch (during) {
                case During::Nothing:
                    break;
                case During::FollowsAnAgent: {
                    const Transform& leader = agents[5]->GetTransform();
                    follower.GetTransform().SetPosition(leader.Position() + leader.Forward() * 2.0f);
                    walk.Add(follower.GetTransform().Position());
                    walk.Add(Vec3(crowd[0]->GetTransform().LocalToWorldMatrix()[3]));
                    walk.Add(agents[6]->GetTransform().LocalRotation());
                    break;
                }
                case During::MovesAnObject:
                    other.GetTransform().SetPosition(Vec3(0.0f, static_cast<float>(frame), 0.0f));
                    break;
                case During::AsksAnAgent:
                    walk.Add(crowd[2]->Velocity());  // flying: the crowd agent's own
                    walk.Add(agents[7]->Velocity());
                    walk.Add(agents[7]->NextPosition());
                    walk.Add(crowd[0]->Velocity());
                    break;
                case During::SteersAnAgent:
                    crowd[1]->SetDestination(Vec3(0.0f, 0.0f, 12.0f - 0.05f * static_cast<float>(frame)));
                    crowd[2]->SetDestination(Vec3(4.0f, 3.0f, 10.0f - 0.05f * static_cast<float>(frame)));
                    agents[9]->SetAngularSpeed(frame % 2 == 0 ? 30.0f : 720.0f);
                    break;
                case During::QueriesTheMesh: {
                    NavMeshHit hit;
                    EXPECT_TRUE(NavMesh::SamplePosition(Vec3(1.0f, 0.5f, 1.0f), hit, 2.0f));
                    walk.Add(hit.position);
                    break;
                }
                case During::SyncsPhysics:
                    PhysicsScene::Of(SceneManager::ActiveScene()).SyncTransforms();
                    break;
                case During::SyncsPhysics2D: {
                    PhysicsScene2D::Of(SceneManager::ActiveScene()).SyncTransforms();
                    const Vec2 place = rider.Position();
                    walk.Add(place.x), walk.Add(place.y);
                    break;
                }
                case During::TweensAgents:
                    // The tweens' handler comes after this one: what is begun here reads the agents there.
                    if (frame == 10) {
                        Tweens::LocalMoveX(agents[3]->GetTransform(), 6.0f, 3.0f);
                        Tweens::Rotate(agents[12]->GetTransform(), Vec3(0.0f, 120.0f, 0.0f), 1.0f);
                    }
                    if (frame == 30)
                        Tweens::ShakePosition(agents[11]->GetTransform(), 1.0f, Vec3(0.3f), 10);
                    break;
                case During::AddsAnAgent:
                    if (frame == 40)
                        EXPECT_TRUE(Agent(Vec3(0.0f, 0.0f, 3.0f)).SetDestination(Vec3(0.0f, 0.0f, -12.0f)));
                    break;
                case During::FliesAnAgent:
                    if (frame == 60)
                        crowd[0]->Owner().GetComponent<CrowdAgentNavMesh>()->SetEnabled(false);
                    break;
            }
            pendingAfter = Detail::PendingMoves::Pending();
        });

        for (frame = 0; frame < 150; ++frame) {
            _clock->Advance(1.0 / 30.0);
            FrameLoop::Step();
            walk.framesBeside += pendingBefore ? 1 : 0;
            walk.framesUnsettled += pendingAfter ? 1 : 0;
            for (NavMeshAgent* agent : agents) {
                walk.Add(agent->GetTransform().Position());
                walk.Add(agent->GetTransform().Rotation());
            }
            for (CrowdAgent* agent : crowd) {
                walk.Add(agent->GetTransform().Position());
                walk.Add(agent->GetTransform().Rotation());
            }
            for (Transform* transform : watcher.Listed()) {
                walk.bits.push_back(transform != nullptr ? Detail::MovedList::SlotOf(*transform) : ~0u);
                if (transform != nullptr)
                    Detail::MovedList::TakeOff(*transform);
            }
            watcher.Clear();
        }
        // The two groups have met (from z = -9 and 9).
        EXPECT_GT(agents[5]->GetTransform().Position().z, -5.0f);
        EXPECT_LT(agents[20]->GetTransform().Position().z, 5.0f);
        return walk;
    }

private:
    std::shared_ptr<ManualClock> _clock;
};

TEST_F(CrowdStepThreadTest, AgentsWalkTheSameFrameByFrameWithTheStepOnItsOwnThreadAndWhatTouchesItWaits)
{
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "the step needs a processor to spare";
    const Case cases[] = {
        {"does nothing", During::Nothing},
        {"puts an object after an agent", During::FollowsAnAgent},
        {"moves an object", During::MovesAnObject},
        {"asks agents", During::AsksAnAgent},
        {"steers agents", During::SteersAnAgent},
        {"queries the mesh", During::QueriesTheMesh},
        {"syncs the physics", During::SyncsPhysics},
        {"syncs the 2D physics", During::SyncsPhysics2D},
        {"tweens agents", During::TweensAgents},
        {"adds an agent", During::AddsAnAgent},
        {"takes an agent off the mesh", During::FliesAnAgent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Walk inline_ = Run(c.during, false);
        const Walk beside = Run(c.during, true);
        EXPECT_EQ(inline_.framesBeside, 0);
        EXPECT_EQ(inline_.framesUnsettled, 0);
        ASSERT_EQ(inline_.bits.size(), beside.bits.size());
        EXPECT_TRUE(inline_.bits == beside.bits) << "walked otherwise with the step on its own thread";
        // The crowd moved beside the handler; one that read a pose, touched the navigation, moved something or synced
        // a physics had the agents written first.
        EXPECT_GT(beside.framesBeside, 100);
        if (c.during == During::Nothing || c.during == During::TweensAgents || c.during == During::AddsAnAgent ||
            c.during == During::FliesAnAgent)
            EXPECT_GT(beside.framesUnsettled, 100);
        else
            EXPECT_EQ(beside.framesUnsettled, 0);
    }
}

TEST_F(CrowdStepThreadTest, ASmallCrowdMovesAtOnceUnlessTheThreadIsForced)
{
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "the step needs a processor to spare";
    // 24 mesh agents and two crowd agents on the mesh: fewer than the thread is worth.
    const Walk inline_ = Run(During::FollowsAnAgent, false, 24);
    const Walk small = Run(During::FollowsAnAgent, true, 24);
    EXPECT_EQ(small.framesBeside, 0);
    EXPECT_TRUE(inline_.bits == small.bits);
    NavMeshWorld::ForceStepThread(true);
    const Walk forced = Run(During::FollowsAnAgent, true, 24);
    NavMeshWorld::ForceStepThread(false);
    EXPECT_GT(forced.framesBeside, 100);
    ASSERT_EQ(inline_.bits.size(), forced.bits.size());
    EXPECT_TRUE(inline_.bits == forced.bits) << "walked otherwise with the step on its own thread";
}

}  // namespace
}  // namespace Engine::Testing
