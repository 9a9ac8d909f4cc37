/*
 * Drives navigation agents through the real frame loop on a hand-stepped clock and checks where
 * they end up, how they got there and what state they report. A test lays box colliders as ground,
 * adds an agent, gives it a destination or path, runs frames and then reads both the transform and
 * the agent's own place on the mesh. The two are compared separately because an agent can walk the
 * mesh without moving its object. The last tests go through CrowdAgent, which walks by way of a
 * NavMeshAgent on the same object and flies when its mesh binding is off or gone.
 */
#include "engine/navigation/crowd_agent.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "navigation_fixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace Engine::Testing {
namespace {

// Adds a walking helper that remembers where the agent passed the line z = 0, which is where the
// walls and obstacles of these tests stand. Arriving alone would not tell a detour from a walk
// straight through.
class NavMeshAgentTest : public NavigationTest {
protected:
    /// Runs frames until the agent is within `near` of `target` (or time runs out); tracks how close it came to
    /// the middle line x = 0 while crossing z = 0.
    bool WalkTo(NavMeshAgent& agent, Vec3 target, float seconds, float near = 0.3f)
    {
        const Transform& transform = agent.GetTransform();
        // Matches the default step of Frames, 1/30 s: 15 seconds give 450 frames. Another step
        // there would change how much time this limit allows.
        int frames = static_cast<int>(seconds * 30.0f);
        for (int i = 0; i < frames; ++i) {
            Vec3 before = transform.Position();
            Frames(1);
            Vec3 after = transform.Position();
            // A change of sign in z between two frames marks the crossing; z = 0 itself counts as
            // the positive side. The place is taken halfway between both frames, so x = 6.4 before
            // and 6.6 after gives 6.5.
            if ((before.z < 0.0f) != (after.z < 0.0f)) {
                crossing = 0.5f * (before.x + after.x);
                crossingX = std::min(crossingX, std::abs(crossing));
            }
            // Height is left out, so a base offset or the mesh lying slightly off the floor does
            // not keep the agent from arriving.
            Vec3 flat = after - target;
            flat.y = 0.0f;
            if (glm::length(flat) < near)
                return true;
        }
        return false;
    }

    // Smallest distance from x = 0 over all crossings, so one pass through the middle is not
    // hidden by a later one farther out. The huge start value lets the first crossing win.
    float crossingX = 1e9f;
    // Signed x of the latest crossing, for tests where left and right have different limits.
    float crossing = 0.0f;
};

TEST_F(NavMeshAgentTest, WalksRoundAWall)
{
    Floor();
    // Spans x from -6 to 6 on a floor that reaches from -15 to 15, so both ends are open and the
    // straight line from z = -6 to 6 is blocked.
    Box("wall", Vec3(0.0f, 1.5f, 0.0f), Vec3(12.0f, 3.0f, 0.4f));
    NavMeshAgent& agent = Agent(Vec3(0.0f, 0.0f, -6.0f));
    agent.SetSpeed(4.0f);
    ASSERT_TRUE(agent.IsOnNavMesh());
    ASSERT_TRUE(agent.SetDestination(Vec3(0.0f, 0.0f, 6.0f)));
    // Planning may finish within the call or in a later frame, so either state is accepted here;
    // two frames on, it must be done.
    EXPECT_TRUE(agent.PathPending() || agent.HasPath());
    Frames(2);
    EXPECT_FALSE(agent.PathPending());
    ASSERT_TRUE(agent.HasPath());
    NavMeshPath path = agent.Path();
    // Start, at least one turn at the wall's end, and goal. Two corners would be a straight line
    // through the wall.
    ASSERT_GE(path.Corners().size(), 3u);
    EXPECT_NEAR(glm::distance(path.Corners().front(), agent.GetTransform().Position()), 0.0f, 0.05f);
    EXPECT_TRUE(WalkTo(agent, Vec3(0.0f, 0.0f, 6.0f), 15.0f));
    EXPECT_GT(crossingX, 6.0f) << "went round the wall's end, not through it";
    EXPECT_NEAR(agent.GetTransform().Position().y, 0.0f, 0.3f);
}

TEST_F(NavMeshAgentTest, WalksRoundAnObstaclePlacedLater)
{
    Floor();
    NavMeshAgent& agent = Agent(Vec3(0.0f, 0.0f, -8.0f));
    ASSERT_TRUE(agent.SetDestination(Vec3(0.0f, 0.0f, 8.0f)));
    Frames(10);
    // Guards the setup: the obstacles must appear ahead of an agent already under way, so that the
    // path it holds has to change.
    ASSERT_LT(agent.GetTransform().Position().z, -3.0f) << "still short of where the obstacle goes";

    SceneObject& block = CreateObject("block");
    block.GetTransform().SetPosition(Vec3(0.0f, 1.0f, 0.0f));
    NavMeshObstacle& obstacle = block.AddComponent<NavMeshObstacle>();
    obstacle.SetShape(NavMeshObstacleShape::Box);
    obstacle.SetSize(Vec3(8.0f, 2.0f, 1.0f));
    SceneObject& post = CreateObject("post");
    post.GetTransform().SetPosition(Vec3(5.0f, 1.0f, 0.0f));
    NavMeshObstacle& capsule = post.AddComponent<NavMeshObstacle>();
    capsule.SetShape(NavMeshObstacleShape::Capsule);
    capsule.SetRadius(1.0f);

    EXPECT_TRUE(WalkTo(agent, Vec3(0.0f, 0.0f, 8.0f), 15.0f));
    // The box spans x from -4 to 4 and the post 4 to 6: round the left end or right of the post, bodies clear.
    EXPECT_TRUE(crossing < -4.4f || crossing > 6.4f) << crossing;

    // Moved, the box carves where it is now; disabled, the post no longer carves: the straight way is open.
    block.GetTransform().SetPosition(Vec3(0.0f, 1.0f, 12.0f));
    capsule.SetEnabled(false);
    Frames(1);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(Vec3(0.0f, 0.0f, 8.0f), Vec3(0.0f, 0.0f, -8.0f), NavMesh::AllAreas, path));
    // From z = 8 to z = -8 is 16 m, so hardly any detour fits in the tolerance: neither the box's
    // old place nor the disabled post may still be carved.
    EXPECT_NEAR(path.Length(), 16.0f, 0.3f);
    NavMeshHit hit;
    // The box now covers z from 11.5 to 12.5, so the nearest ground is at least 0.5 m from this
    // point, beyond the 0.2 m searched.
    EXPECT_FALSE(NavMesh::SamplePosition(Vec3(0.0f, 0.1f, 12.0f), hit, 0.2f)) << "carved at its new place";
    obstacle.SetEnabled(false);
    Frames(1);
    EXPECT_TRUE(NavMesh::SamplePosition(Vec3(0.0f, 0.1f, 12.0f), hit, 0.2f));
}

TEST_F(NavMeshAgentTest, WarpPlacesAtOnceAndDropsThePath)
{
    Floor();
    NavMeshAgent& agent = Agent(Vec3(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(agent.SetDestination(Vec3(10.0f, 0.0f, 0.0f)));
    Frames(3);
    ASSERT_TRUE(agent.HasPath());
    ASSERT_TRUE(agent.Warp(Vec3(-10.0f, 0.5f, -10.0f)));
    EXPECT_NEAR(glm::distance(agent.GetTransform().Position(), Vec3(-10.0f, 0.0f, -10.0f)), 0.0f, 0.3f);
    EXPECT_FALSE(agent.HasPath());
    // Run on after the warp to show that nothing of the old walk towards x = 10 still pulls the
    // agent away.
    Frames(10);
    EXPECT_NEAR(glm::distance(agent.GetTransform().Position(), Vec3(-10.0f, 0.0f, -10.0f)), 0.0f, 0.3f);
    EXPECT_FALSE(agent.Warp(Vec3(100.0f, 0.0f, 0.0f))) << "no mesh there";
    EXPECT_TRUE(agent.IsOnNavMesh());
}

TEST_F(NavMeshAgentTest, AgentsReadTheirOwnPlaceAfterSlotsChangeHands)
{
    // Leaving frees a slot in the crowd that the next agent takes; warping takes a slot anew. Each agent still reads
    // its own place and velocity.
    Floor();
    NavMeshAgent& first = Agent(Vec3(-8.0f, 0.0f, 0.0f));
    NavMeshAgent& second = Agent(Vec3(8.0f, 0.0f, 0.0f));
    Frames(1);
    EXPECT_NEAR(first.NextPosition().x, -8.0f, 0.1f);
    // The order matters: the third agent joins while the first is out, so the first cannot simply
    // get its old slot back when it is enabled again.
    first.SetEnabled(false);
    NavMeshAgent& third = Agent(Vec3(0.0f, 0.0f, 8.0f));
    first.SetEnabled(true);
    Frames(1);
    EXPECT_NEAR(glm::distance(first.NextPosition(), Vec3(-8.0f, 0.0f, 0.0f)), 0.0f, 0.3f);
    EXPECT_NEAR(glm::distance(third.NextPosition(), Vec3(0.0f, 0.0f, 8.0f)), 0.0f, 0.3f);
    ASSERT_TRUE(second.Warp(Vec3(8.0f, 0.0f, -8.0f)));
    ASSERT_TRUE(third.SetDestination(Vec3(0.0f, 0.0f, 12.0f)));
    Frames(10);
    EXPECT_NEAR(glm::distance(second.NextPosition(), Vec3(8.0f, 0.0f, -8.0f)), 0.0f, 0.3f);
    // Only the third agent is walking now. An agent reading another's slot would show up here as a
    // standing one with speed or a walking one without.
    EXPECT_NEAR(glm::length(second.Velocity()), 0.0f, 0.01f);
    EXPECT_GT(glm::length(third.Velocity()), 0.5f);
    EXPECT_NEAR(glm::distance(first.GetTransform().Position(), Vec3(-8.0f, 0.0f, 0.0f)), 0.0f, 0.3f);
}

TEST_F(NavMeshAgentTest, MoveStaysOnTheMeshAlsoWhileStopped)
{
    Floor();
    NavMeshAgent& agent = Agent(Vec3(12.0f, 0.0f, 0.0f));
    agent.SetIsStopped(true);
    agent.Move(Vec3(1.0f, 0.0f, 0.5f));
    EXPECT_NEAR(agent.GetTransform().Position().z, 0.5f, 0.05f) << "moved at once, while stopped";
    // Aims at x = 33, far past the edge at 15. The move is cut short at the edge rather than
    // refused, hence the lower bound of 13.5 when it began at 13.
    agent.Move(Vec3(20.0f, 0.0f, 0.0f));
    Vec3 at = agent.GetTransform().Position();
    EXPECT_LT(at.x, 15.0f - 0.4f) << "held inside the floor's edge less the agent radius";
    EXPECT_GT(at.x, 13.5f);
    EXPECT_NEAR(at.y, 0.0f, 0.3f);
    Frames(5);
    EXPECT_NEAR(glm::distance(agent.GetTransform().Position(), at), 0.0f, 0.01f) << "stopped stays put";
}

TEST_F(NavMeshAgentTest, StopsAtTheStoppingDistanceAndFollowsHandWrittenPositions)
{
    Floor();
    NavMeshAgent& agent = Agent(Vec3(0.0f, 0.0f, -10.0f));
    agent.SetStoppingDistance(2.0f);
    agent.SetBaseOffset(1.0f);
    ASSERT_TRUE(agent.SetDestination(Vec3(0.0f, 0.0f, 10.0f)));
    Frames(30);
    // Put it somewhere else by hand: it goes on from there.
    agent.GetTransform().SetPosition(Vec3(8.0f, 1.0f, 0.0f));
    Frames(1);
    EXPECT_NEAR(agent.GetTransform().Position().x, 8.0f, 0.5f);
    EXPECT_TRUE(agent.HasPath() || agent.PathPending());
    Frames(240);
    Vec3 at = agent.GetTransform().Position();
    EXPECT_NEAR(at.y, 1.0f, 0.3f) << "the transform stands the base offset above the mesh";
    // Measured on the ground, since the base offset would count otherwise: 2 m across and 1 m up
    // make 2.24 m, over the limit of 2.1.
    float left = glm::distance(Vec3(at.x, 0.0f, at.z), Vec3(0.0f, 0.0f, 10.0f));
    EXPECT_LT(left, 2.1f);
    EXPECT_GT(left, 1.8f) << "braked so as to stop at the stopping distance";
    EXPECT_LT(glm::length(agent.Velocity()), 0.05f);
    EXPECT_TRUE(agent.HasPath()) << "the path is kept after arriving";
    EXPECT_NEAR(agent.RemainingDistance(), left, 0.3f);
}

TEST_F(NavMeshAgentTest, FollowsAGivenPathAndLeavesTheTransformAloneWhenItDoesNotDriveIt)
{
    Floor();
    Box("wall", Vec3(0.0f, 1.5f, 0.0f), Vec3(12.0f, 3.0f, 0.4f));
    NavMeshAgent& agent = Agent(Vec3(0.0f, 0.0f, -6.0f));
    NavMeshPath path;
    // Planned from the agent's own place on the mesh, so the path begins where the agent stands.
    ASSERT_TRUE(NavMesh::CalculatePath(agent.NextPosition(), Vec3(0.0f, 0.0f, 6.0f), agent.AreaMask(), path));
    ASSERT_TRUE(agent.SetPath(path));
    EXPECT_TRUE(agent.HasPath()) << "at once, nothing to plan";
    EXPECT_FALSE(agent.PathPending());
    EXPECT_NEAR(agent.RemainingDistance(), path.Length(), 0.05f);
    EXPECT_TRUE(WalkTo(agent, Vec3(0.0f, 0.0f, 6.0f), 15.0f));
    EXPECT_GT(crossingX, 6.0f);
    EXPECT_GT(agent.GetTransform().Forward().z, 0.5f) << "turned the way it walked";

    // Not driving the transform: the agent moves on the mesh, the object stays.
    agent.SetDrivesPosition(false);
    agent.SetDrivesRotation(false);
    Quat facing = agent.GetTransform().Rotation();
    Vec3 standing = agent.GetTransform().Position();
    ASSERT_TRUE(agent.SetDestination(Vec3(8.0f, 0.0f, 6.0f)));
    Frames(60);
    // Compared exactly, since an agent that does not drive its transform must not write to it at
    // all, not even a rounded copy of the same value.
    EXPECT_EQ(agent.GetTransform().Position(), standing);
    EXPECT_EQ(agent.GetTransform().Rotation(), facing);
    EXPECT_GT(agent.NextPosition().x, standing.x + 3.0f);

    // Disabled, it leaves the crowd; enabled again, it joins where its object is.
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.SetDestination(Vec3(0.0f)));
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_NEAR(glm::distance(agent.NextPosition(), standing), 0.0f, 0.2f);
    EXPECT_FALSE(agent.HasPath());
}

TEST_F(NavMeshAgentTest, PlaceAndTurnAreWrittenEachAsTheAgentDrivesThem)
{
    Floor();
    struct Case {
        bool position;
        bool rotation;
    };
    // All four combinations, as driving the place must not depend on driving the turn. The agent
    // itself has to walk in every case.
    for (const Case drive : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        NavMeshAgent& agent = Agent(Vec3(0.0f, 0.0f, 0.0f));
        agent.SetDrivesPosition(drive.position);
        agent.SetDrivesRotation(drive.rotation);
        const Vec3 standing = agent.GetTransform().Position();
        const Quat facing = agent.GetTransform().Rotation();
        ASSERT_TRUE(agent.SetDestination(Vec3(8.0f, 0.0f, 0.0f)));
        Frames(20);
        const std::string which = std::string("position ") + (drive.position ? "driven" : "left") + ", rotation " +
                                  (drive.rotation ? "driven" : "left");
        if (drive.position)
            EXPECT_NEAR(glm::distance(agent.GetTransform().Position(), agent.NextPosition()), 0.0f, 1e-4f) << which;
        else
            EXPECT_EQ(agent.GetTransform().Position(), standing) << which;
        EXPECT_GT(agent.NextPosition().x, standing.x + 0.5f) << which;
        // Above 0.9 means within about 26 degrees of the walking direction, +x.
        if (drive.rotation)
            EXPECT_GT(agent.GetTransform().Forward().x, 0.9f) << which << ": turned the way it walks";
        else
            EXPECT_EQ(agent.GetTransform().Rotation(), facing) << which;
        // Each case starts its agent at the origin, so the last one is removed, and a frame run,
        // before the next is made.
        Destroy(agent.Owner());
        Frames(1);
    }
}

TEST_F(NavMeshAgentTest, TheCrowdGrowsWithoutLosingTheAgentsPaths)
{
    Floor();
    NavMeshAgent& first = Agent(Vec3(-12.0f, 0.0f, -12.0f));
    ASSERT_TRUE(first.SetDestination(Vec3(12.0f, 0.0f, -12.0f)));
    Frames(3);
    ASSERT_TRUE(first.HasPath());
    std::vector<NavMeshAgent*> others;
    // Fifteen columns by ten rows, 1.4 m apart: the last, i = 149, stands at x = 9.6, z = 6.6. No
    // row comes nearer than z = -6 to the first agent's way along z = -12.
    for (int i = 0; i < 150; ++i)
        others.push_back(
            &Agent(Vec3(-10.0f + static_cast<float>(i % 15) * 1.4f, 0.0f, -6.0f + static_cast<float>(i / 15) * 1.4f)));
    // No frame has run since the others joined, so this is the path from before the growth and not
    // one planned again.
    EXPECT_TRUE(first.HasPath()) << "carried into the larger crowd";
    for (NavMeshAgent* agent : others)
        ASSERT_TRUE(agent->IsOnNavMesh());
    EXPECT_TRUE(WalkTo(first, Vec3(12.0f, 0.0f, -12.0f), 15.0f));
    EXPECT_TRUE(others.back()->SetDestination(Vec3(0.0f, 0.0f, 12.0f)));
    EXPECT_TRUE(WalkTo(*others.back(), Vec3(0.0f, 0.0f, 12.0f), 20.0f, 0.5f));
}

TEST_F(NavMeshAgentTest, CrowdAgentPlansEveryFrameAndFliesWithoutItsMeshBinding)
{
    Floor();
    Box("wall", Vec3(0.0f, 1.5f, 0.0f), Vec3(12.0f, 3.0f, 0.4f));
    SceneObject& pet = CreateObject("pet");
    pet.GetTransform().SetPosition(Vec3(0.0f, 0.0f, -6.0f));
    // Brings its CrowdAgentNavMesh and NavMeshAgent along; the test fetches both from the object
    // further down without adding them.
    CrowdAgent& agent = pet.AddComponent<CrowdAgent>();
    AgentNav::SetAgentSpeed(agent, 5.0f);
    EXPECT_EQ(agent.Locomotion().speed, 5.0f);
    EXPECT_EQ(agent.Locomotion().acceleration, 8.0f) << "the rest of the locomotion kept";
    // Hides the fixture's member of the same name and keeps the smallest distance, as crossingX
    // does.
    float crossing = 1e9f;
    bool arrived = false;
    for (int i = 0; i < 450 && !arrived; ++i) {
        // Setting the same goal again must not restart the planning in a way that keeps the agent
        // from ever setting off.
        agent.SetDestination(Vec3(0.0f, 0.0f, 6.0f));  // as a follower does, every frame
        Vec3 before = pet.GetTransform().Position();
        Frames(1);
        Vec3 after = pet.GetTransform().Position();
        if ((before.z < 0.0f) != (after.z < 0.0f))
            crossing = std::min(crossing, std::abs(after.x));
        arrived = glm::distance(after, Vec3(0.0f, 0.0f, 6.0f)) < 0.3f;
    }
    EXPECT_TRUE(arrived);
    EXPECT_GT(crossing, 6.0f);

    // Free flight: straight through the air, over the wall.
    pet.GetComponent<CrowdAgentNavMesh>()->SetEnabled(false);
    agent.SetDestination(Vec3(0.0f, 4.0f, -6.0f));
    for (int i = 0; i < 150; ++i)
        Frames(1);
    EXPECT_NEAR(glm::distance(pet.GetTransform().Position(), Vec3(0.0f, 4.0f, -6.0f)), 0.0f, 0.05f);
    EXPECT_FALSE(pet.GetComponent<NavMeshAgent>()->Enabled());
    agent.Stop();
    EXPECT_TRUE(agent.IsStopped());
    EXPECT_FALSE(agent.HasPath());

    // Bound to the mesh again, it lands where the mesh is under it and walks.
    pet.GetComponent<CrowdAgentNavMesh>()->SetEnabled(true);
    pet.GetTransform().SetPosition(Vec3(3.0f, 0.0f, -6.0f));
    agent.SetDestination(Vec3(3.0f, 0.0f, -10.0f));
    Frames(90);
    EXPECT_NEAR(glm::distance(pet.GetTransform().Position(), Vec3(3.0f, 0.0f, -10.0f)), 0.0f, 0.3f);
}

TEST_F(NavMeshAgentTest, CrowdAgentFollowsSiblingsReplacedOnItsObject)
{
    Floor();
    SceneObject& pet = CreateObject("pet");
    pet.GetTransform().SetPosition(Vec3(0.0f, 0.0f, -6.0f));
    CrowdAgent& agent = pet.AddComponent<CrowdAgent>();
    agent.SetDestination(Vec3(0.0f, 0.0f, -3.0f));
    Frames(60);
    EXPECT_NEAR(glm::distance(pet.GetTransform().Position(), Vec3(0.0f, 0.0f, -3.0f)), 0.0f, 0.3f);

    // Without its mesh binding it flies, up into the air where no mesh is.
    DestroyImmediate(*pet.GetComponent<CrowdAgentNavMesh>());
    agent.SetDestination(Vec3(0.0f, 3.0f, -3.0f));
    Frames(90);
    EXPECT_NEAR(glm::distance(pet.GetTransform().Position(), Vec3(0.0f, 3.0f, -3.0f)), 0.0f, 0.05f);
    EXPECT_FALSE(pet.GetComponent<NavMeshAgent>()->Enabled());

    // A new binding and a new mesh agent are the ones it walks through.
    DestroyImmediate(*pet.GetComponent<NavMeshAgent>());
    pet.GetTransform().SetPosition(Vec3(2.0f, 0.0f, -3.0f));
    pet.AddComponent<CrowdAgentNavMesh>();
    NavMeshAgent& walker = pet.AddComponent<NavMeshAgent>();
    agent.SetDestination(Vec3(2.0f, 0.0f, 1.0f));
    Frames(1);
    EXPECT_TRUE(walker.Enabled());
    EXPECT_TRUE(walker.HasPath() || walker.PathPending());
    Frames(10);
    EXPECT_GT(glm::length(walker.Velocity()), 0.1f);
    // Exactly equal, as the crowd agent reports the velocity of the new walker and works out none
    // of its own.
    EXPECT_EQ(agent.Velocity(), walker.Velocity());
    Frames(90);
    EXPECT_NEAR(glm::distance(pet.GetTransform().Position(), Vec3(2.0f, 0.0f, 1.0f)), 0.0f, 0.3f);
    agent.Stop();
    EXPECT_FALSE(walker.HasPath());
}

TEST_F(NavMeshAgentTest, CrowdAgentHandsOnEachChangeOfItsLocomotion)
{
    Floor();
    SceneObject& pet = CreateObject("pet");
    pet.GetTransform().SetPosition(Vec3(0.0f, 0.0f, -6.0f));
    CrowdAgent& agent = pet.AddComponent<CrowdAgent>();
    agent.SetDestination(Vec3(0.0f, 0.0f, 6.0f));
    NavMeshAgent& walker = *pet.GetComponent<NavMeshAgent>();
    // A movement sets the same speed every frame; the walker keeps it, and takes each change at the next frame.
    for (float speed : {2.0f, 2.0f, 2.0f, 4.5f, 4.5f, 1.0f}) {
        AgentNav::SetAgentSpeed(agent, speed);
        Frames(1);
        EXPECT_EQ(walker.Speed(), speed);
    }
    AgentLocomotion locomotion = agent.Locomotion();
    locomotion.stoppingDistance = 0.75f;
    agent.SetLocomotion(locomotion);
    // The speed is already 1, so this call changes nothing, and it must not swallow the stopping
    // distance set just before it.
    AgentNav::SetAgentSpeed(agent, 1.0f);
    Frames(1);
    EXPECT_EQ(walker.StoppingDistance(), 0.75f) << "a change beside the speed is handed on too";
    // A negative speed reaches the walker as 0.
    locomotion.speed = -3.0f;
    agent.SetLocomotion(locomotion);
    Frames(1);
    EXPECT_EQ(walker.Speed(), 0.0f);
    // No new destination is given: after standing at speed 0 the agent walks on towards the one
    // set at the start.
    AgentNav::SetAgentSpeed(agent, 3.0f);
    Frames(30);
    EXPECT_EQ(walker.Speed(), 3.0f);
    EXPECT_GT(glm::length(walker.Velocity()), 1.0f);
}

}  // namespace
}  // namespace Engine::Testing
