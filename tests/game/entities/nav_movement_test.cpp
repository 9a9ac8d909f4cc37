/*
 * Walks server-side entities over a small navigation scene, some with the mesh agent's movement
 * and some with the crowd agent's, and checks where they end, how they turn and how pushes move
 * them. The fixture lays a floor with a wall across its middle and registers one template for each
 * kind of movement. Nothing moves by itself: a test gives an order to the movement component and
 * then calls Frames, which steps the world and updates the entity by hand at 30 frames a second.
 * Expected distances follow from that rate and the walker's fixed speed of 3 units a second.
 */
#include "entity_test_support.h"

#include "game/entities/movement/agent_nav_entity_movement.h"
#include "game/entities/movement/nav_mesh_entity_movement.h"

#include "engine/base/describe.h"
#include "engine/base/rotation.h"
#include "engine/navigation/crowd_agent.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/scene/object_lifetime.h"

#include <algorithm>
#include <cmath>

namespace nav_movement_test {

using namespace entity_test_support;
using Korvane::MovementState;

// A walker whose speed does not depend on its state, so that a distance can be worked out as 3
// units for each second of frames.
class NavWalker : public TestEntity {
public:
    NavWalker() { canMove = true; }

protected:
    bool CanTurn_Implementation() const override { return true; }
    float GetMoveSpeed(Korvane::MovementState, Korvane::ExtraMovementState) const override { return 3.0f; }
};

// The ids are what Spawn picks a template by, so they must differ from each other and from the 863
// used by the authored template further down.
inline constexpr int32_t NavWalkerAsset = 861;
inline constexpr int32_t CrowdWalkerAsset = 862;

class NavMovementTest : public EntityNetTest {
protected:
    void SetUp() override
    {
        EntityNetTest::SetUp();
        auto& floor = Engine::CreateObject("floor");
        // A box 1 unit high centred at y -0.5 has its top at y 0, the height at which the walkers
        // spawn.
        floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<Engine::BoxCollider>().SetSize({30.0f, 1.0f, 30.0f});
        auto& wall = Engine::CreateObject("wall");
        // The wall covers x from -6 to 6 and z from -0.2 to 0.2 and stands on the floor. The floor
        // reaches x 15 on both sides, which leaves a way round either end.
        wall.GetTransform().SetPosition({0.0f, 1.5f, 0.0f});
        wall.AddComponent<Engine::BoxCollider>().SetSize({12.0f, 3.0f, 0.4f});
        navTemplate = &Engine::CreateTemplate("nav walker");
        navTemplate->AddComponent<Engine::NetworkIdentity>().hashAssetId = NavWalkerAsset;
        navTemplate->AddComponent<NavWalker>();
        navTemplate->AddComponent<Korvane::NavMeshEntityMovement>();
        server->RegisterSpawnable(*navTemplate);
        crowdTemplate = &Engine::CreateTemplate("crowd walker");
        crowdTemplate->AddComponent<Engine::NetworkIdentity>().hashAssetId = CrowdWalkerAsset;
        crowdTemplate->AddComponent<NavWalker>();
        crowdTemplate->AddComponent<Korvane::AgentNavEntityMovement>();
        server->RegisterSpawnable(*crowdTemplate);
    }

    /// Frames of the entity's loop; with no observer the entity gates its components, so the movement is set to
    /// update always.
    void Frames(Korvane::BaseGameEntity& entity, int count)
    {
        // Asking for the common base finds the mesh and the crowd movement alike, so one helper
        // serves both.
        if (auto movement = entity.GetComponent<Korvane::BaseNavEntityMovement>())
            movement->SetAlwaysUpdate(true);
        for (int i = 0; i < count; ++i) {
            // The world is stepped first and the entity's own update and late update follow, so 30
            // rounds make one simulated second.
            StepFrame(1.0 / 30);
            entity.DoUpdate();
            entity.DoLateUpdate();
        }
    }

    Engine::SceneObject* navTemplate = nullptr;
    Engine::SceneObject* crowdTemplate = nullptr;
};

TEST_F(NavMovementTest, PointClickWalksRoundTheWallAndStops)
{
    Engine::Ref<NavWalker> walker = Spawn<NavWalker>(NavWalkerAsset, {0, 0, -6});
    ASSERT_TRUE(walker);
    auto movement = walker->GetComponent<Korvane::NavMeshEntityMovement>();
    ASSERT_TRUE(movement);
    Frames(*walker, 2);
    EXPECT_EQ(movement->Direction2D(), Korvane::DirectionVector2(0.0f, -1.0f));
    movement->SetDirection2D(Korvane::DirectionVector2(1.0f, 0.0f));
    // Setting the direction has no effect on this movement: the value stays at the one it had
    // after spawning.
    EXPECT_EQ(movement->Direction2D(), Korvane::DirectionVector2(0.0f, -1.0f));
    movement->PointClickMovement({0, 0, 6});
    Frames(*walker, 10);
    EXPECT_TRUE(Korvane::MovementStateExtensions::Has(movement->MovementState(), MovementState::Forward));
    // The straight line is 12 units long. Round the wall's end at x 6 it is twice the root of 72,
    // about 17, and ten frames use up at most 1 unit of that.
    EXPECT_GT(movement->GetPathRemainingDistance(), 12.0f) << "the path goes round the wall";
    // Fifteen seconds at 3 units a second allow 45 units, far more than the detour needs, so the
    // walker has long arrived when its position is checked.
    Frames(*walker, 30 * 15);
    const Engine::Vec3 end = walker->GetTransform().Position();
    EXPECT_NEAR(end.x, 0.0f, 0.3f);
    EXPECT_NEAR(end.z, 6.0f, 0.3f);
    // Equality, not a bit test: Forward must be gone once the walker has arrived.
    EXPECT_EQ(movement->MovementState(), MovementState::IsGrounded);
}

TEST_F(NavMovementTest, KeyMovementMovesFromWhereTheEntityStands)
{
    for (int32_t asset : {NavWalkerAsset, CrowdWalkerAsset}) {
        SCOPED_TRACE(asset);
        Engine::Ref<NavWalker> walker = Spawn<NavWalker>(asset, {-8, 0, -8});
        ASSERT_TRUE(walker);
        // The interface is enough here, and it lets the same body run for both kinds of movement.
        Engine::Ref<Korvane::IEntityMovementComponent> movement = walker->Movement();
        ASSERT_TRUE(movement);
        Frames(*walker, 2);
        const Engine::Vec3 start = walker->GetTransform().Position();
        for (int i = 0; i < 30; ++i) {
            // Key movement is given anew before every frame, as a held key would do. Thirty frames
            // at 3 units a second come to the 3 units expected along x.
            movement->KeyMovement({1, 0, 0}, MovementState::Forward);
            Frames(*walker, 1);
        }
        const Engine::Vec3 moved = walker->GetTransform().Position() - start;
        EXPECT_NEAR(moved.x, 3.0f, 0.6f);
        EXPECT_NEAR(moved.z, 0.0f, 0.3f);
        // Walking along positive x means a yaw of 90 degrees, so this shows that the walker turned
        // into its direction.
        EXPECT_NEAR(Engine::Rotation::EulerAngles(walker->GetTransform().Rotation()).y, 90.0f, 1.0f);
        // Both kinds walk in one crowd: the next must not meet this one.
        server->NetworkDestroy(*walker->Identity());
        // The next walker spawns on the same point, so the destruction gets two frames to take
        // effect first.
        StepFrames(2);
    }
}

TEST_F(NavMovementTest, ACrowdAgentPlansItsOwnWayRoundTheWallAndStops)
{
    Engine::Ref<NavWalker> walker = Spawn<NavWalker>(CrowdWalkerAsset, {0, 0, -6});
    ASSERT_TRUE(walker);
    auto movement = walker->GetComponent<Korvane::AgentNavEntityMovement>();
    ASSERT_TRUE(movement);
    Frames(*walker, 2);
    movement->PointClickMovement({0, 0, 6});
    Frames(*walker, 10);
    EXPECT_TRUE(Korvane::MovementStateExtensions::Has(movement->MovementState(), MovementState::Forward));
    EXPECT_GT(movement->CurrentMoveSpeed(), 0.0f);
    float widest = 0;
    // The position is sampled after every frame because the end point has x 0 again and would say
    // nothing about the way taken.
    for (int i = 0; i < 30 * 15; ++i) {
        Frames(*walker, 1);
        widest = std::max(widest, std::abs(walker->GetTransform().Position().x));
    }
    // The wall ends at x 6; the bound is half a unit lower to leave room for how closely the agent
    // cuts the corner.
    EXPECT_GT(widest, 5.5f) << "the agent's own path goes round the 12-unit wall";
    const Engine::Vec3 end = walker->GetTransform().Position();
    EXPECT_NEAR(end.x, 0.0f, 0.5f);
    EXPECT_NEAR(end.z, 6.0f, 0.5f);
    EXPECT_EQ(movement->MovementState(), MovementState::IsGrounded);
    // Stopping clears the destination mode: the agent stands.
    movement->PointClickMovement({6, 0, 6});
    Frames(*walker, 5);
    movement->StopMove();
    // Ten frames let the agent come to rest before its place is noted. In the ten frames after
    // that a walking agent would cover about 1 unit, against the 0.05 allowed.
    Frames(*walker, 10);
    const Engine::Vec3 stopped = walker->GetTransform().Position();
    Frames(*walker, 10);
    EXPECT_LT(glm::length(walker->GetTransform().Position() - stopped), 0.05f);
}

TEST_F(NavMovementTest, AnAuthoredCrowdAgentWithoutItsWalkerStillWalksTheMesh)
{
    // Content lists components as written and adds no required siblings: the zombies' templates carry the crowd
    // agent but not the mesh walker it moves through, and so stood where they spawned.
    constexpr int32_t AuthoredAsset = 863;
    Engine::SceneObject& authored = Engine::CreateTemplate("authored crowd walker");
    authored.AddComponent<Engine::NetworkIdentity>().hashAssetId = AuthoredAsset;
    authored.AddComponent<NavWalker>();
    authored.AddComponent<Engine::CrowdAgent>();
    // The agent exists although the template never added it by name: adding the CrowdAgent brought
    // it along. It is removed to get the component list that the content has.
    Engine::DestroyImmediate(*authored.GetComponent<Engine::NavMeshAgent>());
    ASSERT_FALSE(authored.GetComponent<Engine::NavMeshAgent>());
    authored.AddComponent<Korvane::AgentNavEntityMovement>();
    server->RegisterSpawnable(authored);

    Engine::Ref<NavWalker> walker = Spawn<NavWalker>(AuthoredAsset, {-8, 0, -8});
    ASSERT_TRUE(walker);
    auto movement = walker->GetComponent<Korvane::AgentNavEntityMovement>();
    ASSERT_TRUE(movement);
    Frames(*walker, 2);
    auto mesh = walker->GetComponent<Engine::NavMeshAgent>();
    // The spawned entity has a mesh agent although its template had none when the crowd agent was
    // set up, and that agent has found its place on the mesh.
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(mesh->IsOnNavMesh());
    movement->PointClickMovement({-8, 0, -2});
    // Four seconds allow 12 units for a walk of 6 that the wall does not cross.
    Frames(*walker, 30 * 4);
    const Engine::Vec3 end = walker->GetTransform().Position();
    EXPECT_NEAR(end.x, -8.0f, 0.5f);
    EXPECT_NEAR(end.z, -2.0f, 0.5f);
}

TEST_F(NavMovementTest, RotateToTargetSuspendsTheTurnForOneSecond)
{
    Engine::Ref<NavWalker> walker = Spawn<NavWalker>(CrowdWalkerAsset, {5, 0, 5});
    auto movement = walker->GetComponent<Korvane::AgentNavEntityMovement>();
    ASSERT_TRUE(movement);
    Frames(*walker, 2);
    movement->RotateToTarget({10, 0, 5});
    Frames(*walker, 15);
    movement->RotateToTarget({5, 0, 10});
    EXPECT_TRUE(movement->IsForcedRotating());
    // These 25 frames end 0.83 seconds after the second turn but 1.33 seconds after the first, so
    // rotation is still forced only if the second call began a new second. Ten more frames make
    // 1.17 seconds, and it is over.
    Frames(*walker, 25);
    EXPECT_TRUE(movement->IsForcedRotating()) << "the second turn restarted the second";
    Frames(*walker, 10);
    EXPECT_FALSE(movement->IsForcedRotating());
    // SetLookRotation turns at once, whatever `immediately` says.
    movement->SetLookRotation(Engine::Rotation::Euler(0.0f, -90.0f, 0.0f), false);
    // No frame passes between the call and this check. A yaw of -90 degrees reads back as 270.
    EXPECT_NEAR(Engine::Rotation::EulerAngles(walker->GetTransform().Rotation()).y, 270.0f, 0.5f);
}

TEST_F(NavMovementTest, AnEntityAtRestLeavesItsPoseAloneUntilSomethingElseTurnsIt)
{
    Engine::Ref<NavWalker> walker = Spawn<NavWalker>(NavWalkerAsset, {5, 0, 5});
    auto movement = walker->GetComponent<Korvane::NavMeshEntityMovement>();
    ASSERT_TRUE(movement);
    movement->SetLookRotation(Engine::Rotation::Euler(0.0f, 90.0f, 0.0f), true);
    // The movement gets ten frames to settle, so that the pose version noted next belongs to an
    // entity at rest.
    Frames(*walker, 10);
    Engine::Transform& transform = walker->GetTransform();
    const std::uint32_t rested = transform.PoseVersion();
    Frames(*walker, 5);
    EXPECT_EQ(transform.PoseVersion(), rested) << "a resting entity marked its pose moved";
    // A turn made by something else is put back to the movement's angle on the next frame.
    transform.SetEulerAngles({0.0f, 10.0f, 0.0f});
    Frames(*walker, 1);
    EXPECT_NEAR(Engine::Rotation::EulerAngles(transform.Rotation()).y, 90.0f, 0.5f);
}

TEST_F(NavMovementTest, APushEndsOnceItIsSlowerThanTheEntityWalks)
{
    Engine::Ref<NavWalker> walker = Spawn<NavWalker>(CrowdWalkerAsset, {-8, 0, -8});
    ASSERT_TRUE(walker);
    auto movement = walker->GetComponent<Korvane::BaseNavEntityMovement>();
    ASSERT_TRUE(movement);
    Frames(*walker, 2);
    const Engine::Vec3 start = walker->GetTransform().Position();
    // 9 m/s falling by 1 m/s a frame; the walker's forward speed is 3 m/s, so the push ends near the 7th frame.
    movement->ApplyForce({1, 0, 0}, Korvane::ApplyMovementForceMode::Default, 9.0f, 30.0f, 5.0f);
    // After four frames the push has dropped from 9 to about 5 m/s, still above the walk of 3.
    // After eight it would be near 1, so it must have been removed by then.
    Frames(*walker, 4);
    EXPECT_EQ(movement->Forces().size(), 1u) << "still faster than a walk";
    Frames(*walker, 4);
    EXPECT_TRUE(movement->Forces().empty()) << "slower than a walk, yet kept";
    const Engine::Vec3 moved = walker->GetTransform().Position() - start;
    // Even at 8, 7, 6 and 5 m/s the first four frames add up to about 0.87 units, so 0.7 is a
    // careful lower bound.
    EXPECT_GT(moved.x, 0.7f);
    EXPECT_NEAR(moved.z, 0.0f, 0.3f);
}

TEST_F(NavMovementTest, APushMovesARestingMeshWalkerAndItWalksOnFromThere)
{
    Engine::Ref<NavWalker> walker = Spawn<NavWalker>(NavWalkerAsset, {-8, 0, -8});
    ASSERT_TRUE(walker);
    auto movement = walker->GetComponent<Korvane::NavMeshEntityMovement>();
    ASSERT_TRUE(movement);
    Frames(*walker, 2);
    Engine::Transform& transform = walker->GetTransform();
    const Engine::Vec3 start = transform.Position();
    // At rest the agent does not drive the entity's position, so the push has to move the
    // transform by another way than ordinary walking.
    ASSERT_FALSE(movement->Agent()->DrivesPosition()) << "the walker is expected at rest";
    movement->ApplyForce({1, 0, 0}, Korvane::ApplyMovementForceMode::Default, 9.0f, 30.0f, 5.0f);
    Frames(*walker, 10);
    ASSERT_TRUE(movement->Forces().empty());
    const Engine::Vec3 pushed = transform.Position();
    EXPECT_GT(pushed.x - start.x, 0.7f) << "the agent was pushed, the entity stayed";
    // Agent and transform must agree after the push, or the next walk would begin from the agent's
    // old place.
    EXPECT_LT(glm::length(movement->Agent()->NextPosition() - pushed), 0.01f);
    // Walking again starts from where the push left it: one frame's step, no jump.
    movement->KeyMovement({0, 0, 1}, MovementState::Forward);
    Frames(*walker, 1);
    const Engine::Vec3 step = transform.Position() - pushed;
    // The push went along x and the walk goes along z, so a jump back to the old place would show
    // up here.
    EXPECT_NEAR(step.x, 0.0f, 0.02f);
    EXPECT_GT(step.z, 0.0f);
    // One frame at 3 units a second is 0.1; the bound leaves half as much again.
    EXPECT_LT(step.z, 0.15f);
}

}  // namespace nav_movement_test

// Stands outside the namespace and so gives the full name; the second argument is the direct base
// of the class.
DESCRIBE(nav_movement_test::NavWalker, entity_test_support::TestEntity);
