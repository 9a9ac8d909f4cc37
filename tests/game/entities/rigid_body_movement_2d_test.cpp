/*
 * Drives the 2D movement component with hand-stepped frames and reads back position, facing and
 * movement state. The fixture builds one walker template whose speed of 4 and radius of 0.3 stand
 * behind the expected numbers. Tests give input through key, point-click, force or teleport calls,
 * then run Frames, which updates the listed entities and sends their states with timestamps taken
 * from stepped time. Some tests skip the network and hand a payload straight to a read method, so
 * that position and elapsed time are exact. A joined client has to register the template before
 * its mirror of a walker can appear.
 */
#include "entity_test_support.h"

#include "game/core/gameplay_utils.h"
#include "game/entities/movement/entity_movement_messages.h"
#include "game/entities/movement/rigid_body_entity_movement_2d.h"

#include "engine/base/describe.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

namespace rigid_body_movement_2d_test {

using namespace entity_test_support;
using Korvane::MovementState;

class Walker2D : public TestEntity {
public:
    Walker2D() { canMove = true; }

protected:
    bool CanTurn_Implementation() const override { return true; }
    bool CanDash_Implementation() const override { return true; }
    // The same speed in any state keeps distances easy to work out: 30 frames of 1/30 s cover 4
    // units, and 100 ms covers 0.4.
    float GetMoveSpeed(Korvane::MovementState, Korvane::ExtraMovementState) const override { return 4.0f; }
};

inline constexpr int32_t Walker2DAsset = 871;
inline constexpr int Walker2DLayer = 9;

// Stands in for the game settings, so that the code under test sees a 2D game. TearDown puts the
// reader back to null, or later tests in the same process would read 2D too.
bool Reads2D(Korvane::DimensionType& dimension, uint32_t& mask)
{
    dimension = Korvane::DimensionType::Dimension2D;
    mask = 0;
    return true;
}

class RigidBodyMovement2DTest : public EntityNetTest {
protected:
    void SetUp() override
    {
        EntityNetTest::SetUp();
        Korvane::GameplayUtils::SetGameSettingsReader(&Reads2D);
        walkerTemplate = &Engine::CreateTemplate("walker 2d");
        // Host and guest copies share this process's 2D physics: they must not push each other.
        walkerTemplate->SetLayer(Walker2DLayer);
        Engine::Physics2D::IgnoreLayerCollision(Walker2DLayer, Walker2DLayer);
        walkerTemplate->AddComponent<Engine::NetworkIdentity>().hashAssetId = Walker2DAsset;
        walkerTemplate->AddComponent<Walker2D>();
        walkerTemplate->AddComponent<Engine::CircleCollider2D>().SetRadius(0.3f);
        walkerTemplate->AddComponent<Korvane::RigidBodyEntityMovement2D>();
        server->RegisterSpawnable(*walkerTemplate);
    }
    void TearDown() override
    {
        Korvane::GameplayUtils::SetGameSettingsReader(nullptr);
        EntityNetTest::TearDown();
    }

    static Engine::Ref<Korvane::RigidBodyEntityMovement2D> MovementOf(Korvane::BaseGameEntity& entity)
    {
        return entity.GetComponent<Korvane::RigidBodyEntityMovement2D>();
    }

    /// Frames of the entities' loops (the movement set to update with no observer), then both state senders with
    /// the hand-stepped time.
    void Frames(std::initializer_list<Korvane::BaseGameEntity*> entities, int count, int realMs = 0)
    {
        for (Korvane::BaseGameEntity* entity : entities)
            MovementOf(*entity)->SetAlwaysUpdate(true);
        // Each phase finishes for all listed entities before the next one starts, so a server copy
        // and a client copy passed together stay in step. States are sent last, after the movement
        // of this frame.
        for (int i = 0; i < count; ++i) {
            if (realMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(realMs));
            StepFrame(1.0 / 30);
            for (Korvane::BaseGameEntity* entity : entities)
                entity->DoUpdate();
            for (Korvane::BaseGameEntity* entity : entities)
                entity->DoLateUpdate();
            // Zero means no start was taken yet. The first frame latches the server's time, and
            // later calls go on from it, unless a test sets a new start itself.
            if (startTimestamp == 0)
                startTimestamp = server->ServerTimestamp();
            steppedSeconds += 1.0 / 30;
            // The sum is rounded, not each step, so no error builds up: the frames land at 33, 67
            // and 100 ms after the start. Adding a rounded 33 each time would reach 990 ms after
            // 30 frames instead of 1000.
            tickTimestamp = startTimestamp + std::llround(steppedSeconds * 1000.0);
            for (Korvane::BaseGameEntity* entity : entities) {
                entity->SendClientState(tickTimestamp);
                entity->SendServerState(tickTimestamp);
            }
        }
    }

    // Drops z, so a test that cares about the walker staying on the plane has to check z by
    // itself.
    static Engine::Vec2 At(Korvane::BaseGameEntity& entity)
    {
        const Engine::Vec3 p = entity.GetTransform().Position();
        return {p.x, p.y};
    }

    // Builds a movement state in the field order the read methods expect: packed state, a byte, x,
    // y, then two bytes for the facing. Those are signed hundredths, so 0 and -100 mean the
    // direction (0, -1). The double cast keeps the bit pattern of the negative value, which goes
    // out as 156.
    static Engine::BinaryWriter SyncPayload(Engine::Vec2 position, MovementState state)
    {
        Engine::BinaryWriter writer;
        writer.PutPackedUInt(static_cast<uint32_t>(state));
        writer.PutByte(0);
        writer.PutFloat(position.x);
        writer.PutFloat(position.y);
        writer.PutByte(0);
        writer.PutByte(static_cast<uint8_t>(static_cast<int8_t>(-100)));
        return writer;
    }

    Engine::SceneObject* walkerTemplate = nullptr;
    int64_t startTimestamp = 0;
    double steppedSeconds = 0;
    // Timestamp of the last frame sent by Frames. Tests build on it when they need a report that
    // is newer than what the network has already delivered.
    int64_t tickTimestamp = 0;
};

TEST_F(RigidBodyMovement2DTest, KeysMoveByDirectionAndSpeedAndReleasingStops)
{
    Engine::Ref<Walker2D> walker = Spawn<Walker2D>(Walker2DAsset, {0, 0, 0});
    ASSERT_TRUE(walker);
    auto movement = MovementOf(*walker);
    Frames({walker.Get()}, 2);
    // The template is given no rigid body by the fixture, so this looks at the one the movement
    // works with. Gravity would pull the walker along y, where nothing holds it up, and a
    // collision could spin it if rotation were not frozen.
    EXPECT_EQ(movement->Body()->GravityScale(), 0.0f);
    EXPECT_TRUE(movement->Body()->FreezeRotation());
    const Engine::Vec2 start = At(*walker);
    for (int i = 0; i < 30; ++i) {
        // The input is given again before each frame. The direction (1, 1) has length 1.41, so
        // without normalising the walker would cover about 5.7 units in the second; normalised it
        // covers 4, or about 2.83 along each axis.
        movement->KeyMovement({1, 1, 0}, MovementState::Forward);
        Frames({walker.Get()}, 1);
    }
    const Engine::Vec2 moved = At(*walker) - start;
    EXPECT_NEAR(glm::length(moved), 4.0f, 0.5f) << "a second at speed 4";
    EXPECT_NEAR(moved.x, moved.y, 0.01f) << "along the normalised direction, on the x-y plane";
    EXPECT_EQ(walker->GetTransform().Position().z, 0.0f);
    EXPECT_EQ(movement->MovementState(), MovementState::Forward | MovementState::IsGrounded);
    EXPECT_EQ(movement->Direction2D(), Korvane::DirectionVector2(0.0f, -1.0f)) << "key input does not turn";

    movement->KeyMovement({0, 0, 0}, MovementState::None);
    // Three frames let the stop take effect before the position is noted. From then on the
    // comparison is exact, so even a slow drift over the next ten frames fails.
    Frames({walker.Get()}, 3);
    const Engine::Vec2 stopped = At(*walker);
    Frames({walker.Get()}, 10);
    EXPECT_EQ(At(*walker), stopped);
    EXPECT_EQ(movement->MovementState(), MovementState::IsGrounded);
    EXPECT_EQ(movement->Body()->Velocity(), Engine::Vec2(0.0f));
}

TEST_F(RigidBodyMovement2DTest, PointClickWalksStraightAndStopsOnThePointWithoutPassingIt)
{
    Engine::Ref<Walker2D> walker = Spawn<Walker2D>(Walker2DAsset, {0, 0, 0});
    auto movement = MovementOf(*walker);
    Frames({walker.Get()}, 2);
    // Within the stopping distance (0.1): reached at once.
    movement->PointClickMovement({0.05f, 0, 0});
    Frames({walker.Get()}, 1);
    EXPECT_FALSE(movement->HasNavPaths());
    EXPECT_EQ(movement->MovementState(), MovementState::IsGrounded);

    movement->PointClickMovement({3, -2, 0});
    Frames({walker.Get()}, 1);
    // The offset (3, -2) has length 3.606, so the expected facing is about (0.832, -0.555).
    EXPECT_EQ(movement->Direction2D(),
              Korvane::DirectionVector2(Engine::Vec2(3, -2) / glm::length(Engine::Vec2(3, -2))))
        << "walking to a point faces it";
    float furthest = 0;
    // At 4 / 30 = 0.133 units a frame, the 3.606 units need about 28 frames. The limit of 60 ends
    // the loop if the walker never arrives, and the check after it then fails.
    for (int i = 0; i < 60 && movement->HasNavPaths(); ++i) {
        Frames({walker.Get()}, 1);
        furthest = std::max(furthest, At(*walker).x);
    }
    EXPECT_FALSE(movement->HasNavPaths());
    EXPECT_LE(furthest, 3.0f + 1e-3f) << "the last step is cut to the distance left";
    EXPECT_LT(glm::length(At(*walker) - Engine::Vec2(3, -2)), 0.1f);
    // Velocity left over after arrival would carry the body past the point in these frames.
    Frames({walker.Get()}, 5);
    EXPECT_LE(At(*walker).x, 3.0f + 1e-3f);
    EXPECT_EQ(movement->MovementState(), MovementState::IsGrounded);
}

TEST_F(RigidBodyMovement2DTest, ADashMovesTheBodyEvenWhileTheEntityCannotMove)
{
    Engine::Ref<Walker2D> walker = Spawn<Walker2D>(Walker2DAsset, {0, 0, 0});
    auto movement = MovementOf(*walker);
    Frames({walker.Get()}, 2);
    // Blocks walking on this one walker. The keys below then have to leave it exactly at the
    // origin, which shows that the later movement comes from the force alone.
    walker->canMove = false;
    movement->KeyMovement({1, 0, 0}, MovementState::Forward);
    Frames({walker.Get()}, 5);
    EXPECT_EQ(At(*walker), Engine::Vec2(0.0f)) << "keys are refused";
    movement->ApplyForce({0, 1, 0}, Korvane::ApplyMovementForceMode::ReplaceMovement, 10, 5, 0);
    Frames({walker.Get()}, 10);
    EXPECT_GT(At(*walker).y, 1.0f);
    EXPECT_EQ(movement->Direction2D(), Korvane::DirectionVector2(0.0f, 1.0f)) << "the force turns the facing";
}

TEST_F(RigidBodyMovement2DTest, TheDedicatedServerLimitsReportedPositionsToTheSpeedBudget)
{
    LocalManager* client = Join();
    client->RegisterSpawnable(*walkerTemplate);
    // The client has just joined, so the last connection in the list is its own. Spawning with it
    // makes the client the walker's owner, whose reports the server reads.
    const Engine::ConnectionId owner = server->ConnectionIds().back();
    Engine::Ref<Walker2D> atServer = Spawn<Walker2D>(Walker2DAsset, {0, 0, 0}, owner);
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(Mirror<Walker2D>(*client, atServer->GetObjectId())); }));
    Engine::Ref<Walker2D> atClient = Mirror<Walker2D>(*client, atServer->GetObjectId());
    Frames({atServer.Get(), atClient.Get()}, 10);
    auto movement = MovementOf(*atServer);
    const Engine::Vec2 before = At(*atServer);
    // Feeds a report directly to the server's copy. The caller picks the timestamp, so the time
    // between two reports, and with it the allowed distance, does not depend on real delays.
    auto read = [&](Engine::Vec2 position, int64_t timestamp) {
        Engine::BinaryWriter writer = SyncPayload(position, MovementState::IsGrounded);
        Engine::BinaryReader reader(writer.Data());
        movement->ReadClientStateAtServer(timestamp, reader);
    };
    int64_t now = tickTimestamp;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    read({nan, 0}, now + 1);
    read({0, std::numeric_limits<float>::infinity()}, now + 1);
    // Three bytes end before the x coordinate is complete, while a full payload has at least
    // twelve. The read has to give up without moving the walker.
    std::vector<uint8_t> shortPayload{16, 0, 1};
    Engine::BinaryReader shortReader(shortPayload);
    movement->ReadClientStateAtServer(now + 1, shortReader);
    EXPECT_EQ(At(*atServer), before) << "bad numbers and short payloads are dropped";

    // No time has passed, yet a move within 0.001 is accepted whatever the budget.
    read(before + Engine::Vec2(0.0008f, 0), now);
    EXPECT_NEAR(At(*atServer).x, before.x + 0.0008f, 1e-6f);
    // 40 units in 100 ms at speed 4 is refused: moved as far as allowed, and the owner must confirm.
    now += 100;
    const Engine::Vec2 start = At(*atServer);
    // The budget for 100 ms at speed 4 is about 0.4 units, a hundredth of what is asked. The upper
    // limit of 2 leaves room for slack the server may grant, while the lower one shows that the
    // report is cut short and not dropped.
    read(start + Engine::Vec2(40, 0), now);
    const Engine::Vec2 cut = At(*atServer);
    EXPECT_GT(cut.x, start.x);
    EXPECT_LT(cut.x, start.x + 2.0f);
    EXPECT_TRUE(movement->IsServerWaitingTeleportConfirm());
    // A step of 0.1 in 30 ms is within 4 * 0.03 = 0.12, so speed alone would let it pass. It is
    // the pending confirmation that has to hold it back.
    read(cut + Engine::Vec2(0.1f, 0), now + 30);
    EXPECT_EQ(At(*atServer), cut) << "ignored until the owner confirms the teleport";
    // The condition runs a frame of both copies on each try, since the owner has to take in the
    // teleport and send its confirmation before the server stops waiting.
    ASSERT_TRUE(StepUntil(
        [&] {
            Frames({atServer.Get(), atClient.Get()}, 1);
            return !movement->IsServerWaitingTeleportConfirm();
        },
        60));
    EXPECT_NEAR(At(*atClient).x, cut.x, 0.05f) << "the owner was put where the server allowed";
}

TEST_F(RigidBodyMovement2DTest, AGuestWalksAndTheHostFollowsInBothModes)
{
    for (Korvane::MovementSecure mode :
         {Korvane::MovementSecure::NotSecure, Korvane::MovementSecure::ServerAuthoritative}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // Set on the template before spawning, so that the server's copy and the client's mirror
        // both start in the same mode.
        walkerTemplate->GetComponent<Korvane::RigidBodyEntityMovement2D>()->movementSecure = mode;
        LocalManager* client = Join();
        client->RegisterSpawnable(*walkerTemplate);
        const Engine::ConnectionId owner = server->ConnectionIds().back();
        Engine::Ref<Walker2D> atServer = Spawn<Walker2D>(Walker2DAsset, {0, 0, 0}, owner);
        ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(Mirror<Walker2D>(*client, atServer->GetObjectId())); }));
        Engine::Ref<Walker2D> atClient = Mirror<Walker2D>(*client, atServer->GetObjectId());
        auto guest = MovementOf(*atClient);
        auto host = MovementOf(*atServer);
        // Walking starts once both ends have measured a round trip time, so that neither side
        // works with an unmeasured delay of zero.
        ASSERT_TRUE(
            StepUntil([&] { return server->RoundTripTime(owner) > 0 && client->ClientRoundTripTime() > 0; }, 200));
        // The waits above moved the server's time on without going through Frames, and the second
        // pass still holds the first one's values. Restarting the stepped clock here keeps the
        // sent timestamps in line with the server.
        startTimestamp = server->ServerTimestamp();
        steppedSeconds = 0;
        bool rampSeen = false;
        for (int frame = 0; frame < 60; ++frame) {
            // One second along x and then one along y, so about 4 units each way at full speed.
            // The 2.5 expected below leaves room for a slow start and for the turn.
            guest->KeyMovement({frame < 30 ? 1.0f : 0.0f, frame < 30 ? 0.0f : 1.0f, 0}, MovementState::Forward);
            // The 5 ms pause lets real time pass between frames, which the messages between the
            // two ends need.
            Frames({atServer.Get(), atClient.Get()}, 1, 5);
            // The rate is optional: empty means no ramp is running, and a value below 1 means the
            // guest is still being held back.
            if (guest->LagMoveSpeedRate() && *guest->LagMoveSpeedRate() < 1.0f)
                rampSeen = true;
            // An honest guest must not be corrected at any point of the walk, in either mode.
            EXPECT_FALSE(host->IsServerWaitingTeleportConfirm());
        }
        // The host trails the guest by the delay of its messages, so it gets a second to catch up
        // before the two positions are compared.
        for (int frame = 0; frame < 30; ++frame) {
            guest->KeyMovement({0, 0, 0}, MovementState::None);
            Frames({atServer.Get(), atClient.Get()}, 1, 5);
        }
        EXPECT_FALSE(guest->LagMoveSpeedRate()) << "released keys clear the ramp";
        EXPECT_EQ(rampSeen, mode == Korvane::MovementSecure::ServerAuthoritative)
            << "only a server-authoritative owner starts slow";
        const Engine::Vec2 guestAt = At(*atClient);
        EXPECT_GT(guestAt.x, 2.5f);
        EXPECT_GT(guestAt.y, 2.5f);
        EXPECT_NEAR(glm::length(At(*atServer) - guestAt), 0.0f, 0.2f);
        // Both the walker and the client go before the next pass, which joins a new client. The
        // extra frames let both ends deal with the departure.
        server->NetworkDestroy(*atServer->Identity());
        client->StopClient();
        StepFrames(5);
    }
}

TEST_F(RigidBodyMovement2DTest, AnObserverFollowsTheServersWalkerAndSnapsWhenFarOff)
{
    LocalManager* client = Join();
    client->RegisterSpawnable(*walkerTemplate);
    // Spawned without an owner, so the server moves the walker and the client's copy just follows.
    Engine::Ref<Walker2D> atServer = Spawn<Walker2D>(Walker2DAsset, {0, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(Mirror<Walker2D>(*client, atServer->GetObjectId())); }));
    Engine::Ref<Walker2D> atClient = Mirror<Walker2D>(*client, atServer->GetObjectId());
    auto observer = MovementOf(*atClient);
    for (int i = 0; i < 30; ++i) {
        MovementOf(*atServer)->KeyMovement({0, 1, 0}, MovementState::Forward);
        Frames({atServer.Get(), atClient.Get()}, 1);
    }
    // Has looks for the one flag, because the state also carries others such as IsGrounded.
    EXPECT_TRUE(Korvane::MovementStateExtensions::Has(observer->MovementState(), MovementState::Forward));
    MovementOf(*atServer)->KeyMovement({0, 0, 0}, MovementState::None);
    Frames({atServer.Get(), atClient.Get()}, 10);
    EXPECT_GT(At(*atServer).y, 3.0f);
    EXPECT_LT(glm::length(At(*atClient) - At(*atServer)), 0.02f) << "a peer's key movement is followed within 0.01";

    // A teleport announced by the server moves the copy at once.
    MovementOf(*atServer)->Teleport({-6, 2, 0}, Engine::Quat(1, 0, 0, 0), false);
    Frames({atServer.Get(), atClient.Get()}, 2);
    EXPECT_LT(glm::length(At(*atClient) - Engine::Vec2(-6, 2)), 0.01f);

    // A state at least the snap threshold (5) away puts the copy there and faces it as told.
    Engine::BinaryWriter far = SyncPayload({3, 2}, MovementState::IsGrounded);
    // A state from the server carries one more integer after the fields that a client's report
    // has.
    far.PutInt(0);
    Engine::BinaryReader reader(far.Data());
    // The timestamp lies a second after the last one sent, so the state counts as new. From (-6,
    // 2) to (3, 2) is 9 units, well over the threshold. No frame runs before the checks, so the
    // snap has to happen in the read itself.
    observer->ReadServerStateAtClient(tickTimestamp + 1000, reader);
    EXPECT_EQ(At(*atClient), Engine::Vec2(3, 2));
    EXPECT_EQ(observer->Direction2D(), Korvane::DirectionVector2(0.0f, -1.0f));
    EXPECT_FALSE(observer->HasNavPaths());
}

TEST_F(RigidBodyMovement2DTest, BoundsComeFromThe2DColliderAndTeleportIsServerOnly)
{
    Engine::Ref<Walker2D> walker = Spawn<Walker2D>(Walker2DAsset, {2, 3, 0});
    auto movement = MovementOf(*walker);
    Frames({walker.Get()}, 1);
    // The bounds are relative to the entity: it stands at (2, 3), yet the centre is zero. Extents
    // are half sizes, so the circle gives its radius.
    const Engine::Bounds bounds = movement->GetMovementBounds();
    EXPECT_NEAR(bounds.center.x, 0.0f, 1e-4f);
    EXPECT_NEAR(bounds.center.y, 0.0f, 1e-4f);
    EXPECT_NEAR(bounds.extents.x, 0.3f, 1e-4f);

    movement->Teleport({5, 6, 9}, Engine::Quat(1, 0, 0, 0), false);
    EXPECT_EQ(walker->GetTransform().Position(), Engine::Vec3(5, 6, 0)) << "the server puts it on the plane";
    Engine::Vec3 ground{0.0f};
    // In 2D there is no floor to search for, so the point comes back unchanged, z included, and
    // the call reports success.
    EXPECT_TRUE(movement->FindGroundedPosition({1, 2, 3}, 5, ground));
    EXPECT_EQ(ground, Engine::Vec3(1, 2, 3));

    LocalManager* client = Join();
    client->RegisterSpawnable(*walkerTemplate);
    Engine::Ref<Walker2D> atServer = Spawn<Walker2D>(Walker2DAsset, {1, 1, 0});
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(Mirror<Walker2D>(*client, atServer->GetObjectId())); }));
    Engine::Ref<Walker2D> atClient = Mirror<Walker2D>(*client, atServer->GetObjectId());
    // Called on the client's copy of a walker the server controls. The position is read without a
    // frame in between, so it shows what the call itself did and not a later correction by the
    // server.
    MovementOf(*atClient)->Teleport({9, 9, 0}, Engine::Quat(1, 0, 0, 0), false);
    EXPECT_EQ(At(*atClient), Engine::Vec2(1, 1)) << "a client's teleport only warns";
}

}  // namespace rigid_body_movement_2d_test

DESCRIBE(rigid_body_movement_2d_test::Walker2D, entity_test_support::TestEntity);
