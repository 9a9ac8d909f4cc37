/*
 * Drives character movement over a network and by hand, and checks where the bodies end up. In the
 * networked tests a guest moves its own copy of a walker and reports it, and the host checks the
 * report or walks its copy towards it; Frame and SparseFrame step both copies and hand the senders
 * timestamps made from the stepped time. A walker has to be registered on both sides before it is
 * spawned, and its mirror awaited before it is used. The remaining tests need no guest: they cover
 * forces, posture shapes, steps without time, landing on a head, jump height and the description
 * of the dash field.
 */
#include "entity_test_support.h"

#include "game/entities/monster/monster_character_entity.h"
#include "game/entities/movement/character_controller_entity_movement.h"
#include "game/entities/movement/entity_movement_force_applier.h"
#include "game/entities/movement/entity_movement_messages.h"
#include "game/entities/movement/motor_entity_movement.h"
#include "game/entities/movement/movement_adjustments.h"
#include "game/entities/movement/nav_mesh_entity_movement.h"

#include "engine/base/describe.h"
#include "engine/net/enet_transport.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "support/net/test_ports.h"
#include "support/net/udp_relay.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

namespace character_controller_movement_test {

using namespace entity_test_support;
using Korvane::MovementState;

class WalkingEntity : public TestEntity {
public:
    WalkingEntity() { canMove = true; }

protected:
    bool CanJump_Implementation() const override { return true; }
    bool CanTurn_Implementation() const override { return true; }
    // The same speed in each state, so limits can be worked out: 4 units a second is about 0.133 a
    // frame of 1/30 s and 1.2 in 0.3 s.
    float GetMoveSpeed(Korvane::MovementState, Korvane::ExtraMovementState) const override { return 4.0f; }
};

inline constexpr int32_t WalkerAsset = 851;
inline constexpr int WalkerLayer = 2;

class CharacterControllerMovementTest : public EntityNetTest {
protected:
    void SetUp() override
    {
        EntityNetTest::SetUp();
        // Kept in a field because tests change the movement mode on the template, and a walker
        // takes the mode it has when it is spawned.
        walkerTemplate = &Engine::CreateTemplate("walker");
        // Host and guest share this process's physics: their two copies of a walker must neither block nor carry
        // each other, so walkers sit on a layer that the ground test skips and that does not collide with itself.
        walkerTemplate->SetLayer(WalkerLayer);
        Engine::Physics::IgnoreLayerCollision(WalkerLayer, WalkerLayer);
        walkerTemplate->AddComponent<Engine::NetworkIdentity>().hashAssetId = WalkerAsset;
        walkerTemplate->AddComponent<WalkingEntity>();
        auto& controller = walkerTemplate->AddComponent<Engine::CharacterController>();
        controller.SetHeight(2.0f);
        controller.SetRadius(0.5f);
        // Half the height of 2, which puts the foot of the capsule at the object's origin.
        // Position().y is therefore the height of the feet.
        controller.SetCenter({0.0f, 1.0f, 0.0f});
        walkerTemplate->AddComponent<Korvane::CharacterControllerEntityMovement>();
        server->RegisterSpawnable(*walkerTemplate);
        auto& ground = Engine::CreateObject("ground");
        // The box is 1 thick, so a centre at -0.5 puts its top at y = 0.
        ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<Engine::BoxCollider>().SetSize({200.0f, 1.0f, 200.0f});
    }

    LocalManager* JoinWalkers()
    {
        // The template is registered as soon as the client has joined, before any walker is
        // spawned that the client would have to mirror.
        LocalManager* client = Join();
        client->RegisterSpawnable(*walkerTemplate);
        return client;
    }

    /// One frame of the game manager's loop on both sides, then both state senders.
    void Frame(Korvane::BaseGameEntity& atServer, Korvane::BaseGameEntity& atClient, int realMs = 0)
    {
        // Needed where the link delays messages in wall time; with a link inside the process the
        // frames run without waiting.
        if (realMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(realMs));
        StepFrame(1.0 / 30);
        atServer.DoUpdate();
        atClient.DoUpdate();
        atServer.DoLateUpdate();
        atClient.DoLateUpdate();
        // The layer's clock is the wall clock; the senders are given the hand-stepped frames' time instead, in whole
        // milliseconds of the time gone so far (a fixed 33 per frame would run slower than the walking).
        if (startTimestamp == 0)
            startTimestamp = server->ServerTimestamp();
        steppedSeconds += 1.0 / 30;
        // Rounded from the running total: 30 frames give 1000 ms, where 30 times 33 would give
        // 990.
        tickTimestamp = startTimestamp + std::llround(steppedSeconds * 1000.0);
        const int64_t now = tickTimestamp;
        atClient.SendClientState(now);
        atServer.SendServerState(now);
    }

    /// As Frame, but the guest sends its state only on every `sendEvery`-th frame, as a send rate below the frame
    /// rate does. A `serverStalls` frame reads what arrives but moves nothing on the server's side, as a slow frame
    /// there does.
    void SparseFrame(Korvane::BaseGameEntity& atServer, Korvane::BaseGameEntity& atClient, int sendEvery,
                     bool serverStalls = false)
    {
        StepFrame(1.0 / 30);
        if (!serverStalls)
            atServer.DoUpdate();
        atClient.DoUpdate();
        if (!serverStalls)
            atServer.DoLateUpdate();
        atClient.DoLateUpdate();
        if (startTimestamp == 0)
            startTimestamp = server->ServerTimestamp();
        steppedSeconds += 1.0 / 30;
        tickTimestamp = startTimestamp + std::llround(steppedSeconds * 1000.0);
        // The count goes up before the test, so with `sendEvery` at 3 the reports leave on calls
        // 3, 6 and 9. It runs on from one loop to the next, and the tests below depend on where it
        // stands.
        if (++sparseFrames % sendEvery == 0)
            atClient.SendClientState(tickTimestamp);
        atServer.SendServerState(tickTimestamp);
    }

    /// Steps frames of 1/30 s, each after `realMs` of wall time (for links that wait in real time).
    bool StepUntilInRealTime(const std::function<bool()>& done, int frames, int realMs = 33)
    {
        // Bounded, so a condition that never comes true fails instead of hanging: 200 frames at 33
        // ms give up after about 6.6 s.
        for (int i = 0; i < frames; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(realMs));
            StepFrame(1.0 / 30);
            if (done())
                return true;
        }
        return false;
    }

    /// The guest runs forward for two seconds, jumping once, and stops; the host must never correct it, must see the
    /// jump and must end where the guest ends.
    void RunAndJump(Engine::NetworkManager& host, Engine::NetworkManager& guest, Engine::ConnectionId owner, int realMs)
    {
        // Spawned through the given host and not the fixture's helper, because the delay test
        // brings its own managers.
        Engine::Ref<Engine::NetworkIdentity> identity =
            host.InstantiateSpawnable(WalkerAsset, {0, 0, 0}, Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        ASSERT_TRUE(identity);
        ASSERT_TRUE(host.Spawn(*identity, 0, owner));
        Engine::Ref<WalkingEntity> atServer = identity->GetComponent<WalkingEntity>();
        ASSERT_TRUE(StepUntilInRealTime(
            [&] { return static_cast<bool>(Mirror<WalkingEntity>(guest, atServer->GetObjectId())); }, 200, realMs));
        Engine::Ref<WalkingEntity> atClient = Mirror<WalkingEntity>(guest, atServer->GetObjectId());
        auto serverMovement = atServer->GetComponent<Korvane::CharacterControllerEntityMovement>();
        // The host's budgets count the owner's round trip; it is known after the link's first ping.
        ASSERT_TRUE(StepUntilInRealTime(
            [&] { return host.RoundTripTime(owner) > 0 && guest.ClientRoundTripTime() > 0; }, 200, realMs));

        // Taken from this run's host. Left at zero, Frame would read the clock of the fixture's
        // server, which is not the host in the delay test; a second run also has to start its time
        // afresh.
        startTimestamp = host.ServerTimestamp();
        steppedSeconds = 0;
        float highest = 0;
        // 60 frames are 2 s, or 8 units at speed 4. The check for more than 6 leaves room for a
        // slower start.
        for (int frame = 0; frame < 60; ++frame) {
            MovementState state = MovementState::Forward;
            if (frame == 20)
                state = state | MovementState::IsJump;
            atClient->KeyMovement({0.0f, 0.0f, 1.0f}, state);
            Frame(*atServer, *atClient, realMs);
            // Measured on the host's copy, so the height shows that the jump was carried over and
            // not just played by the guest.
            highest = std::max(highest, atServer->GetTransform().Position().y);
            // The host waits for a confirmation after it has refused a report and put the walker
            // elsewhere. It is checked on each frame because a wait could be over again before the
            // run ends.
            EXPECT_FALSE(serverMovement->Functions().IsServerWaitingTeleportConfirm());
        }
        // The player's input is read every frame: no key, no movement.
        for (int frame = 0; frame < 30; ++frame) {
            atClient->KeyMovement({0.0f, 0.0f, 0.0f}, MovementState::None);
            Frame(*atServer, *atClient, realMs);
        }
        const Engine::Vec3 clientPosition = atClient->GetTransform().Position();
        const Engine::Vec3 serverPosition = atServer->GetTransform().Position();
        EXPECT_GT(clientPosition.z, 6.0f);
        EXPECT_NEAR(serverPosition.z, clientPosition.z, 0.3f);
        EXPECT_GT(highest, 1.0f) << "the jump reached the host";
        // Removed through the host, so the next mode begins without this walker.
        host.NetworkDestroy(*atServer->Identity());
    }

    /// Makes the server a host (server and client in one), and spawns a walker owned by a guest that joins it.
    /// Guest reports are then walked to rather than checked.
    void HostAGuestsWalker(Engine::Ref<WalkingEntity>& atHost, Engine::Ref<WalkingEntity>& atGuest)
    {
        // Set on the template and before the spawn, since the walker takes its mode from there.
        walkerTemplate->GetComponent<Korvane::CharacterControllerEntityMovement>()->movementSecure =
            Korvane::MovementSecure::NotSecure;
        // The fixture starts out with a plain server, which has to stop before the same manager
        // can start as a host.
        server->StopServer();
        StepFrames(2);
        ASSERT_TRUE(server->StartHost());
        // The one ready connection is the host's own client; the guest joins after it.
        ASSERT_TRUE(StepUntil([&] { return ReadyCount() == 1; }));
        LocalManager* guest = JoinWalkers();
        Engine::ConnectionId owner = Engine::ServerConnectionId;
        // The host's own client is in the list as well, so the guest is the connection that is not
        // the local one. The starting value would mean ownership by the server.
        for (Engine::ConnectionId id : server->ConnectionIds())
            if (id != server->LocalClientConnectionId())
                owner = id;
        atHost = Spawn<WalkingEntity>(WalkerAsset, {0, 0, 0}, owner);
        ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(Mirror<WalkingEntity>(*guest, atHost->GetObjectId())); }));
        atGuest = Mirror<WalkingEntity>(*guest, atHost->GetObjectId());
        // The situation these tests need: the host's copy belongs to the server and is on show
        // there too, while its owner sits elsewhere.
        ASSERT_TRUE(atHost->IsServer() && atHost->IsClient() && !atHost->IsOwnerClient());
        // Lets both copies settle and leaves the frame count at 10, with the last report sent on
        // 9.
        for (int frame = 0; frame < 10; ++frame)
            SparseFrame(*atHost, *atGuest, 3);
    }

    Engine::SceneObject* walkerTemplate = nullptr;
    // Zero means that no time has been taken yet: Frame or SparseFrame then reads the server's
    // clock once and counts on from it.
    int64_t startTimestamp = 0;
    double steppedSeconds = 0;
    // The stamp last handed to the senders. Reports made by hand have to be later than this.
    int64_t tickTimestamp = 0;
    int sparseFrames = 0;
};

TEST_F(CharacterControllerMovementTest, AGuestRunsAndJumpsAndTheHostFollowsWithoutCorrectionInBothModes)
{
    for (Korvane::MovementSecure mode :
         {Korvane::MovementSecure::NotSecure, Korvane::MovementSecure::ServerAuthoritative}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // The loop changes the template between runs; each run spawns a new walker, which picks up
        // the mode.
        walkerTemplate->GetComponent<Korvane::CharacterControllerEntityMovement>()->movementSecure = mode;
        LocalManager* client = JoinWalkers();
        RunAndJump(*server, *client, server->ConnectionIds().back(), 0);
        // This guest leaves before the next mode begins, and the frames after it let the server
        // notice, so that the last connection in the list is again the new guest.
        client->StopClient();
        StepFrames(5);
    }
}

/// The same over real sockets through a relay that holds every datagram 150 ms each way.
class DelayedManager : public Engine::NetworkManager {
protected:
    // Real UDP sockets, because the relay can only delay datagrams that pass through it.
    std::shared_ptr<Engine::Transport> MakeTransport(bool) override
    {
        return std::make_shared<Engine::EnetTransport>();
    }
};

TEST_F(CharacterControllerMovementTest, WithADelayOf150MsTheHostStillFollowsWithoutCorrection)
{
    for (Korvane::MovementSecure mode :
         {Korvane::MovementSecure::NotSecure, Korvane::MovementSecure::ServerAuthoritative}) {
        SCOPED_TRACE(static_cast<int>(mode));
        walkerTemplate->GetComponent<Korvane::CharacterControllerEntityMovement>()->movementSecure = mode;
        auto& host = Engine::CreateObject("delayed host").AddComponent<DelayedManager>();
        host.RegisterSpawnable(*walkerTemplate);
        // These are plain network managers, so the entity state messages have to be routed here:
        // the host reads what guests report and the guest reads what the host sends.
        host.RegisterServerMessage(Korvane::EntityStateMessages::MessageId, [&host](Engine::MessageContext& context) {
            Korvane::EntityStateMessages::ReadAtServer(host, context);
        });
        // Tries candidate ports until the host starts on one; a result of 0 means that none
        // worked.
        const std::uint16_t hostPort = Engine::Testing::StartOnFreeTestPort([&](std::uint16_t free) {
            host.networkPort = free;
            return host.StartServer();
        });
        ASSERT_NE(hostPort, 0);
        Engine::Testing::RelayConditions conditions;
        // Both directions together make a round trip of 300 ms. A report is about 4.5 frames old
        // when it arrives, by which time a running guest is some 0.6 units further on.
        conditions.delayMs = 150;
        Engine::Testing::UdpRelay relay(hostPort, conditions);
        ASSERT_NE(relay.Port(), 0);
        auto& guest = Engine::CreateObject("delayed guest").AddComponent<DelayedManager>();
        guest.RegisterSpawnable(*walkerTemplate);
        guest.RegisterClientMessage(Korvane::EntityStateMessages::MessageId, [&guest](Engine::MessageContext& context) {
            Korvane::EntityStateMessages::ReadAtClient(guest, context);
        });
        // The guest connects to the relay's port and not the host's, or its traffic would not be
        // delayed.
        ASSERT_TRUE(guest.StartClient("127.0.0.1", relay.Port()));
        ASSERT_TRUE(StepUntilInRealTime(
            [&] { return host.ConnectionIds().size() == 1 && host.IsReady(host.ConnectionIds().front()); }, 300));
        // Each frame waits 33 ms of real time, so that the walking and the relay's delay pass at
        // nearly the same rate.
        RunAndJump(host, guest, host.ConnectionIds().front(), 33);
        guest.StopClient();
        host.StopServer();
        StepFrames(5);
    }
}

TEST_F(CharacterControllerMovementTest, StoppedAtOnceTheServerStillWalksToWhereTheGuestStopped)
{
    // Under the server's rule a stop comes with the place where the guest stopped, which the host has not reached
    // yet: it walks there before it stands, or the two would part by the last step for good.
    walkerTemplate->GetComponent<Korvane::CharacterControllerEntityMovement>()->movementSecure =
        Korvane::MovementSecure::ServerAuthoritative;
    LocalManager* client = JoinWalkers();
    const Engine::ConnectionId owner = server->ConnectionIds().back();
    Engine::Ref<WalkingEntity> atServer = Spawn<WalkingEntity>(WalkerAsset, {0, 0, 0}, owner);
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(Mirror<WalkingEntity>(*client, atServer->GetObjectId())); }));
    Engine::Ref<WalkingEntity> atClient = Mirror<WalkingEntity>(*client, atServer->GetObjectId());
    for (int frame = 0; frame < 10; ++frame)
        Frame(*atServer, *atClient);
    // Three runs without a new spawn: an error left at one stop would still be there, or larger,
    // at the next.
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        for (int frame = 0; frame < 21; ++frame) {
            atClient->KeyMovement({0.0f, 0.0f, 1.0f}, MovementState::Forward);
            // One report in four frames. 21 is no multiple of 4, so the stops come one, two and
            // three frames after the last report, and the host has to learn the final place from
            // what follows.
            SparseFrame(*atServer, *atClient, 4);
        }
        atClient->KeyMovement({0.0f, 0.0f, 0.0f}, MovementState::None);
        atClient->StopMove();
        for (int frame = 0; frame < 20; ++frame)
            SparseFrame(*atServer, *atClient, 4);
        // A run of 21 frames is 0.7 s, or 2.8 units, so 2.5 a run shows that the guest really
        // walked.
        EXPECT_GT(atClient->GetTransform().Position().z, 2.5f * static_cast<float>(run + 1));
        // Far less than the 0.133 units of one frame's step, so even one lost step would fail.
        EXPECT_NEAR(atServer->GetTransform().Position().z, atClient->GetTransform().Position().z, 0.02f);
    }
}

TEST_F(CharacterControllerMovementTest, AHostsCopyMovedOffItsStandingOwnerIsBackWithinOneReport)
{
    // Something the owner's side does not see (a zombie's body) shoves the host's copy away, or pins it behind a
    // solid body that walking cannot pass: either way the next report puts it where its owner stands.
    struct Case {
        const char* name;
        Engine::Vec3 offset;
        // Whether a wall is put between the copy and its owner.
        bool blocked;
    };
    for (const Case& c : {Case{"shoved", {3.0f, 0.0f, 0.0f}, false}, Case{"pinned", {0.0f, 0.0f, 1.5f}, true}}) {
        SCOPED_TRACE(c.name);
        Engine::Ref<WalkingEntity> atHost;
        Engine::Ref<WalkingEntity> atGuest;
        HostAGuestsWalker(atHost, atGuest);
        const Engine::Vec3 owner = atGuest->GetTransform().Position();
        if (c.blocked) {
            auto& wall = Engine::CreateObject("wall");
            // The wall spans 0.65 to 0.95 in front of the owner. The owner's capsule reaches 0.5
            // and the copy, set 1.5 away, begins at 1.0, so the wall touches neither and yet bars
            // the way between them.
            wall.GetTransform().SetPosition(owner + Engine::Vec3(0.0f, 1.0f, 0.8f));
            wall.AddComponent<Engine::BoxCollider>().SetSize({2.0f, 2.0f, 0.3f});
        }
        // Set on the host's transform directly, so the guest is not told and goes on standing
        // where it was.
        atHost->GetTransform().SetPosition(owner + c.offset);
        // The count stands at 10, so these are frames 11 to 13. The report leaves on 12, which
        // gives the host one more frame to act on it.
        for (int frame = 0; frame < 3; ++frame)
            SparseFrame(*atHost, *atGuest, 3);
        EXPECT_LT(glm::distance(atHost->GetTransform().Position(), owner), 0.05f);
        // The host has to move its own copy back; pulling the owner over to the misplaced copy
        // would also close the gap, and this catches it.
        EXPECT_LT(glm::distance(atGuest->GetTransform().Position(), owner), 0.01f);
        server->StopHost();
        StepFrames(5);
        // Starts the next case at the same point of the report cycle.
        sparseFrames = 0;
    }
}

TEST_F(CharacterControllerMovementTest, AHostWalksItsCopyToWhereItsOwnerLeaptAndPutsItThereOnlyIfBlocked)
{
    // A host does not check a guest's reports: a leap of 8 units is walked, however far it is, until a body stops
    // the walk.
    Engine::Ref<WalkingEntity> atHost;
    Engine::Ref<WalkingEntity> atGuest;
    HostAGuestsWalker(atHost, atGuest);
    const Engine::Vec3 leap = atGuest->GetTransform().Position() + Engine::Vec3(8.0f, 0.0f, 0.0f);
    // The guest's own copy is moved at once by 8 units; the host learns of it from the next
    // report.
    atGuest->GetTransform().SetPosition(leap);
    float largestStep = 0;
    for (int frame = 0; frame < 30; ++frame) {
        const Engine::Vec3 before = atHost->GetTransform().Position();
        SparseFrame(*atHost, *atGuest, 3);
        largestStep = std::max(largestStep, glm::distance(before, atHost->GetTransform().Position()));
    }
    // A frame's walk is 4/30, about 0.133 units, and 0.02 is slack. A single larger step would
    // mean that the copy was put there.
    EXPECT_LT(largestStep, 4.0f / 30.0f + 0.02f);
    const Engine::Vec3 walkedTo = atHost->GetTransform().Position();
    // One second of walking covers about 4 units less the wait for the first report, so the copy
    // is still well short of 8.
    EXPECT_GT(walkedTo.x, 3.0f);
    EXPECT_LT(walkedTo.x, 4.5f);
    auto& wall = Engine::CreateObject("wall");
    // The near face is 0.65 ahead and the capsule's radius is 0.5, so the copy has 0.15 left to
    // walk before it is stopped.
    wall.GetTransform().SetPosition(walkedTo + Engine::Vec3(0.8f, 1.0f, 0.0f));
    wall.AddComponent<Engine::BoxCollider>().SetSize({0.3f, 2.0f, 2.0f});
    // Nine frames hold three reports, enough for the host to find the walk blocked and put the
    // copy at the owner's place.
    for (int frame = 0; frame < 9; ++frame)
        SparseFrame(*atHost, *atGuest, 3);
    EXPECT_LT(glm::distance(atHost->GetTransform().Position(), leap), 0.05f);
}

TEST_F(CharacterControllerMovementTest, AHostsCopyTrailingItsOwnersWalkAfterASlowFrameKeepsWalking)
{
    // Reports come every 0.3 s, so the copy trails a full report's step, and two slow frames put it farther behind
    // than the owner could have gone since the last report: it must walk on, never jump.
    Engine::Ref<WalkingEntity> atHost;
    Engine::Ref<WalkingEntity> atGuest;
    HostAGuestsWalker(atHost, atGuest);
    // What the owner can walk between two reports, 1.2 units: with one report in nine frames they
    // are 0.3 s apart.
    const float budget = 0.3f * 4.0f;
    float largestGap = 0;
    float largestStep = 0;
    for (int frame = 0; frame < 60; ++frame) {
        atGuest->KeyMovement({0.0f, 0.0f, 1.0f}, MovementState::Forward);
        const Engine::Vec3 before = atHost->GetTransform().Position();
        // The two stalled frames leave the copy about 0.27 units further behind, on top of the
        // distance it trails anyway.
        SparseFrame(*atHost, *atGuest, 9, frame == 20 || frame == 21);
        const Engine::Vec3 after = atHost->GetTransform().Position();
        largestStep = std::max(largestStep, glm::distance(before, after));
        largestGap = std::max(largestGap, glm::distance(after, atGuest->GetTransform().Position()));
    }
    // Makes sure that the slow frames did push the copy past the budget; without this the step
    // check below could pass without testing anything.
    EXPECT_GT(largestGap, budget) << "the copy fell behind by more than one report's step";
    EXPECT_LT(largestStep, 4.0f / 30.0f + 0.02f);
    atGuest->KeyMovement({0.0f, 0.0f, 0.0f}, MovementState::None);
    // Time for the last reports to arrive and for the copy to walk off the rest of the gap, which
    // takes a little over 0.3 s.
    for (int frame = 0; frame < 30; ++frame)
        SparseFrame(*atHost, *atGuest, 9);
    EXPECT_GT(atGuest->GetTransform().Position().z, 6.0f);
    EXPECT_NEAR(atHost->GetTransform().Position().z, atGuest->GetTransform().Position().z, 0.05f);
}

TEST_F(CharacterControllerMovementTest, AnObserversCopyThatCanNoLongerMoveTakesTheServersPlace)
{
    // A vehicle driven by the server's side: the observer's copy walks behind it; then the driver gets off, so that
    // neither copy can move, and the observer's must still end where the server's stands.
    LocalManager* client = JoinWalkers();
    // No guest is named as owner, so the walker is driven from the server and the client merely
    // watches.
    Engine::Ref<WalkingEntity> atServer = Spawn<WalkingEntity>(WalkerAsset, {0, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(Mirror<WalkingEntity>(*client, atServer->GetObjectId())); }));
    Engine::Ref<WalkingEntity> atClient = Mirror<WalkingEntity>(*client, atServer->GetObjectId());
    for (int frame = 0; frame < 10; ++frame)
        Frame(*atServer, *atClient);
    for (int frame = 0; frame < 30; ++frame) {
        atServer->KeyMovement({0.0f, 0.0f, 1.0f}, MovementState::Forward);
        Frame(*atServer, *atClient);
    }
    // Set on both copies by hand, so that the observer's copy can no longer close the gap by
    // walking.
    atServer->canMove = false;
    atClient->canMove = false;
    atServer->KeyMovement({0.0f, 0.0f, 0.0f}, MovementState::None);
    for (int frame = 0; frame < 10; ++frame)
        Frame(*atServer, *atClient);
    const Engine::Vec3 serverPosition = atServer->GetTransform().Position();
    EXPECT_GT(serverPosition.z, 2.0f);
    EXPECT_LT(glm::distance(atClient->GetTransform().Position(), serverPosition), 0.05f);
}

TEST_F(CharacterControllerMovementTest, AnImpossibleMoveIsCutToTheBudgetAndBadNumbersAreDropped)
{
    LocalManager* client = JoinWalkers();
    const Engine::ConnectionId owner = server->ConnectionIds().back();
    Engine::Ref<WalkingEntity> atServer = Spawn<WalkingEntity>(WalkerAsset, {0, 0, 0}, owner);
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(Mirror<WalkingEntity>(*client, atServer->GetObjectId())); }));
    Engine::Ref<WalkingEntity> atClient = Mirror<WalkingEntity>(*client, atServer->GetObjectId());
    for (int frame = 0; frame < 10; ++frame)
        Frame(*atServer, *atClient);
    auto serverMovement = atServer->GetComponent<Korvane::CharacterControllerEntityMovement>();
    const Engine::Vec3 before = atServer->GetTransform().Position();

    // Writes a guest's report field by field. Order and packing have to match what
    // ReadClientStateAtServer reads, or a case would be refused for the wrong reason.
    auto payload = [](Engine::Vec3 position, float yaw, MovementState state) {
        Engine::BinaryWriter writer;
        writer.PutPackedUInt(static_cast<uint32_t>(state));
        writer.PutByte(0);
        writer.PutVec3(position);
        writer.PutPackedInt(Korvane::EntityMovementFunctions::GetCompressedAngle(yaw));
        return writer;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // One millisecond after the last stamp of the frames above, so these reports are not older
    // than what the host has already seen.
    int64_t now = tickTimestamp + 1;
    // The reports below are stamped up to 131 ms ahead of the frames. Moving the frames' clock on
    // by a second keeps the later, genuine reports newer than those.
    steppedSeconds += 1.0;
    // One bad number at a time, each on another axis, so a check that misses an axis or a kind of
    // number shows up.
    for (Engine::Vec3 bad : {Engine::Vec3(nan, 0, 0), Engine::Vec3(0, inf, 0), Engine::Vec3(0, 0, -inf)}) {
        Engine::BinaryWriter writer = payload(bad, 0, MovementState::IsGrounded);
        Engine::BinaryReader reader(writer.Data());
        serverMovement->ReadClientStateAtServer(now, reader);
        EXPECT_EQ(atServer->GetTransform().Position(), before);
    }
    // A short payload is dropped too.
    std::vector<uint8_t> shortPayload{16, 0, 1};
    Engine::BinaryReader shortReader(shortPayload);
    serverMovement->ReadClientStateAtServer(now, shortReader);
    EXPECT_EQ(atServer->GetTransform().Position(), before);

    // 40 units in 100 ms at speed 4 is refused: the host moves it as far as allowed and waits for a confirmation.
    now += 100;
    Engine::BinaryWriter far = payload(before + Engine::Vec3(0, 0, 40), 0, MovementState::IsGrounded);
    Engine::BinaryReader farReader(far.Data());
    serverMovement->ReadClientStateAtServer(now, farReader);
    const Engine::Vec3 cut = atServer->GetTransform().Position();
    // At speed 4, 100 ms allow about 0.4 units. The upper limit of 2 leaves room for what the host
    // grants beyond that, and is still far from 40.
    EXPECT_GT(cut.z, before.z);
    EXPECT_LT(cut.z, before.z + 2.0f);
    EXPECT_TRUE(serverMovement->Functions().IsServerWaitingTeleportConfirm());
    // Until the owner confirms, its reports are ignored; the teleport reaches it and its confirmation clears the wait.
    Engine::BinaryWriter ignored = payload(cut + Engine::Vec3(0, 0, 0.1f), 0, MovementState::IsGrounded);
    Engine::BinaryReader ignoredReader(ignored.Data());
    // 0.1 units in 30 ms is within reach at speed 4, which allows 0.12, so this report can be
    // ignored only because of the wait.
    serverMovement->ReadClientStateAtServer(now + 30, ignoredReader);
    EXPECT_EQ(atServer->GetTransform().Position(), cut);
    ASSERT_TRUE(StepUntil(
        [&] {
            // Run inside the wait because the entities' own senders carry the teleport to the
            // owner and the confirmation back; stepping the network alone would not send them.
            Frame(*atServer, *atClient);
            return !serverMovement->Functions().IsServerWaitingTeleportConfirm();
        },
        60));
    // The owner has taken over the host's place, so the two do not drift apart again after the
    // confirmation.
    EXPECT_NEAR(atClient->GetTransform().Position().z, cut.z, 0.2f);
}

TEST(MovementForces, DecayReplaceAndLimits)
{
    using Korvane::ApplyMovementForceMode;
    using Korvane::EntityMovementForceApplier;
    Korvane::EntityMovementForceList list(3);
    // The numbers are speed, deceleration and duration. The first force ends after 0.5 s, while
    // the second has a duration of 0 and stays for as long as this test runs.
    list[0].Apply({1, 0, 0}, ApplyMovementForceMode::Default, 10, 0, 0.5f);
    list[1].Apply({-1, 0, 0}, ApplyMovementForceMode::Default, 10, 0, 0);
    // Speed 3 is below the walking speed of 4 passed to UpdateForces, so this force goes on the
    // first update and never replaces the walking.
    list[2].Apply({0, 0, 1}, ApplyMovementForceMode::Dash, 3, 0, 0);
    Engine::Vec3 motion;
    const EntityMovementForceApplier* replace = nullptr;
    Korvane::EntityMovementForceApplierExtensions::UpdateForces(list, 0.2f, 4, motion, replace);
    EXPECT_EQ(motion, Engine::Vec3(0.0f)) << "opposite forces cancel";
    EXPECT_EQ(replace, nullptr) << "a force slower than walking is removed at once";
    EXPECT_EQ(list.size(), 2u);
    Korvane::EntityMovementForceApplierExtensions::UpdateForces(list, 0.2f, 4, motion, replace);
    EXPECT_EQ(list.size(), 2u);
    // The third step of 0.2 s passes the 0.5 s mark. A force does not count in the step that ends
    // it, so the opposite one is no longer cancelled and the motion is -10, not 0.
    Korvane::EntityMovementForceApplierExtensions::UpdateForces(list, 0.2f, 4, motion, replace);
    ASSERT_EQ(list.size(), 1u) << "the 0.5 s force ends in the step ending at 0.6 s";
    EXPECT_EQ(motion, Engine::Vec3(-10, 0, 0));

    Engine::BinaryWriter writer;
    Korvane::EntityMovementFunctions::WriteForces(writer, {});
    // An empty list is still written, as a count of zero in four bytes.
    EXPECT_EQ(std::vector<uint8_t>(writer.Data().begin(), writer.Data().end()), (std::vector<uint8_t>{0, 0, 0, 0}));
    // The count claims far more forces than the two bytes after it could hold, so reading has to
    // end in a ReadError.
    std::vector<uint8_t> huge{0xff, 0xff, 0xff, 0x7f, 1, 2};
    Engine::BinaryReader reader(huge);
    EXPECT_THROW(Korvane::EntityMovementFunctions::ReadForces(reader), Engine::ReadError);
    // Angles travel as whole thousandths of a degree.
    EXPECT_EQ(Korvane::EntityMovementFunctions::GetCompressedAngle(90), 90000);
}

}  // namespace character_controller_movement_test

DESCRIBE(character_controller_movement_test::WalkingEntity, entity_test_support::TestEntity);

namespace character_controller_movement_test {

/// A movement whose published states a test sets.
class PostureMovement : public RecordingMovement {
public:
    Korvane::MovementState state = Korvane::MovementState::IsGrounded;
    Korvane::ExtraMovementState extra = Korvane::ExtraMovementState::None;

    // The return type is written with its namespace because inside this class the bare name means
    // the method.
    Korvane::MovementState MovementState() const override { return state; }
    Korvane::ExtraMovementState ExtraMovementState() const override { return extra; }
};

// Uses the base fixture's server without a guest; most of its tests call the movement directly.
class MovementShapeTest : public EntityNetTest {};

TEST_F(MovementShapeTest, LeavingWaterTakesTheCurrentPostureShapeAndSwimmingKeepsTheSwimShape)
{
    using Korvane::ExtraMovementState;
    Engine::SceneObject& object = Engine::CreateObject("swimmer");
    object.AddComponent<Engine::NetworkIdentity>();
    PostureMovement& movement = object.AddComponent<PostureMovement>();
    auto& controller = object.AddComponent<Engine::CharacterController>();
    auto& shapes = object.AddComponent<Korvane::CharacterControllerAdjustment>();
    // Centre, radius and height. The four heights differ, so the height alone tells which shape is
    // in use, and each centre is at half its height, which keeps the feet at the origin.
    shapes.standSettings = {{0, 1, 0}, 0.5f, 2.0f};
    shapes.crouchSettings = {{0, 0.6f, 0}, 0.5f, 1.2f};
    shapes.crawlSettings = {{0, 0.3f, 0}, 0.3f, 0.6f};
    shapes.swimSettings = {{0, 0.5f, 0}, 0.4f, 1.0f};
    auto& capsule = object.AddComponent<Engine::CapsuleCollider>();
    auto& colliderShapes = object.AddComponent<Korvane::MovementColliderAdjustment>();
    // Crouching and swimming are given different axes, so the capsule's direction shows which
    // shape was applied: Y reads back as 1 and Z as 2. The standing shape is left at its default,
    // which reads as 0.
    colliderShapes.crouchSettings = {{0, 0.6f, 0}, 0.5f, 1.2f, Korvane::MovementColliderAdjustment::Direction::Y};
    colliderShapes.swimSettings = {{0, 0.5f, 0}, 0.4f, 1.0f, Korvane::MovementColliderAdjustment::Direction::Z};
    // The entity gathers its components when it wakes.
    Engine::Ref<TestEntity> entity(object.AddComponent<TestEntity>());
    StepFrame(1.0 / 30);

    struct Step {
        MovementState state;
        ExtraMovementState extra;
        float height;          ///< Of the controller afterwards.
        int capsuleDirection;  ///< Of the capsule afterwards.
    };
    // The order matters, since each step starts from the shape that the one before it left behind.
    const Step steps[] = {
        {MovementState::IsGrounded, ExtraMovementState::IsCrouching, 1.2f, 1},
        {MovementState::IsUnderWater, ExtraMovementState::None, 1.0f, 2},
        // The extra state changes under water: the swim shape stays.
        {MovementState::IsUnderWater, ExtraMovementState::IsCrouching, 1.0f, 2},
        // Out of the water while still crouching: the crouch shape, not the swim shape.
        {MovementState::IsGrounded, ExtraMovementState::IsCrouching, 1.2f, 1},
        {MovementState::IsGrounded, ExtraMovementState::None, 2.0f, 0},
    };
    for (const Step& step : steps) {
        movement.state = step.state;
        movement.extra = step.extra;
        // The shapes follow the posture in the late update, so the states are set before it and
        // the colliders read after it.
        entity->DoLateUpdate();
        EXPECT_FLOAT_EQ(controller.Height(), step.height) << static_cast<int>(step.state);
        EXPECT_EQ(capsule.Direction(), step.capsuleDirection) << static_cast<int>(step.state);
    }
}

TEST_F(MovementShapeTest, AStepWithoutTimeMovesNothing)
{
    auto& ground = Engine::CreateObject("ground");
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<Engine::BoxCollider>().SetSize({20.0f, 1.0f, 20.0f});
    Engine::SceneObject& object = Engine::CreateObject("walker");
    object.AddComponent<Engine::NetworkIdentity>();
    auto& movement = object.AddComponent<Korvane::CharacterControllerEntityMovement>();
    WalkingEntity& entity = object.AddComponent<WalkingEntity>();
    StepFrame(1.0 / 30);
    // Owned by the server, so the key input given below is acted on here, with no guest involved.
    ASSERT_TRUE(server->Spawn(*object.GetComponent<Engine::NetworkIdentity>(), 0, Engine::ServerConnectionId));
    StepFrame(1.0 / 30);
    const Engine::Vec3 before = entity.GetTransform().Position();
    movement.KeyMovement({0.0f, 0.0f, 1.0f}, MovementState::Forward);
    // A speed worked out by dividing by such a step would be infinite, not a number or reversed,
    // hence the check for finite values before the comparison.
    for (float deltaTime : {0.0f, -0.5f}) {
        movement.Functions().UpdateMovement(deltaTime);
        movement.Functions().AfterMovementUpdate(deltaTime);
        const Engine::Vec3 after = entity.GetTransform().Position();
        EXPECT_TRUE(std::isfinite(after.x) && std::isfinite(after.y) && std::isfinite(after.z));
        EXPECT_EQ(after, before) << deltaTime;
    }
    // The input from before the loop is still held, so the standing still above was due to the
    // missing time and not to missing input.
    movement.Functions().UpdateMovement(1.0f / 30);
    EXPECT_GT(entity.GetTransform().Position().z, before.z) << "a step with time walks";
}

TEST_F(MovementShapeTest, OneThatLandsOnAnotherCharactersHeadIsPushedOffIt)
{
    auto& ground = Engine::CreateObject("ground");
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<Engine::BoxCollider>().SetSize({20.0f, 1.0f, 20.0f});
    // A zombie's size, standing; and a crate, on which one may stand.
    Engine::SceneObject& other = Engine::CreateObject("zombie");
    other.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    Engine::CapsuleCollider& body = other.AddComponent<Engine::CapsuleCollider>();
    // Half the height of 1.8, so the head is at y = 1.8.
    body.SetCenter({0.0f, 0.9f, 0.0f});
    body.SetRadius(0.35f);
    body.SetHeight(1.8f);
    other.AddComponent<Korvane::MonsterCharacterEntity>();
    Engine::SceneObject& crate = Engine::CreateObject("crate");
    // Its top is at 1.8 as well, level with the zombie's head. What sets the two apart is that the
    // zombie carries a character entity.
    crate.GetTransform().SetPosition({6.0f, 0.9f, 0.0f});
    crate.AddComponent<Engine::BoxCollider>().SetSize({1.0f, 1.8f, 1.0f});
    for (const float x : {0.1f, 6.0f}) {
        SCOPED_TRACE(x);
        Engine::SceneObject& object = Engine::CreateObject("walker");
        // Starts 0.8 above both tops and falls. Over the zombie it is 0.1 off the centre, so there
        // is a side to be pushed towards.
        object.GetTransform().SetPosition({x, 2.6f, 0.0f});
        object.AddComponent<Engine::NetworkIdentity>();
        auto& controller = object.AddComponent<Engine::CharacterController>();
        controller.SetCenter({0.0f, 0.9f, 0.0f});
        controller.SetRadius(0.35f);
        controller.SetHeight(1.8f);
        auto& movement = object.AddComponent<Korvane::CharacterControllerEntityMovement>();
        WalkingEntity& entity = object.AddComponent<WalkingEntity>();
        StepFrame(1.0 / 30);
        ASSERT_TRUE(server->Spawn(*object.GetComponent<Engine::NetworkIdentity>(), 0, Engine::ServerConnectionId));
        // Two seconds, long enough to land, be pushed off and fall the rest of the way.
        for (int frame = 0; frame < 60; ++frame) {
            StepFrame(1.0 / 30);
            movement.Functions().UpdateMovement(1.0f / 30);
            movement.Functions().AfterMovementUpdate(1.0f / 30);
        }
        const Engine::Vec3 at = entity.GetTransform().Position();
        if (x < 1.0f) {
            EXPECT_NEAR(at.y, 0.0f, 0.1f) << "off the head and down on the ground";
            // The two radii add up to 0.7, so at more than 0.6 the bodies stand next to each
            // other.
            EXPECT_GT(std::abs(at.x), 0.6f) << "beside the zombie";
        } else {
            EXPECT_NEAR(at.y, 1.8f, 0.1f) << "still on the crate";
        }
        // Removed at once, so this walker is not in the way of the next.
        Engine::DestroyImmediate(object);
    }
}

TEST_F(MovementShapeTest, AJumpPeaksAtItsJumpHeightAtAnyFrameRate)
{
    auto& ground = Engine::CreateObject("ground");
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<Engine::BoxCollider>().SetSize({20.0f, 1.0f, 20.0f});
    constexpr float jumpHeight = 1.2f;
    constexpr float gravity = 9.81f;
    // At 3 frames a second one frame is a third of the flight, where a crude step would miss the
    // height by far.
    for (const int framesPerSecond : {3, 10, 30, 60}) {
        SCOPED_TRACE(framesPerSecond);
        const float frame = 1.0f / static_cast<float>(framesPerSecond);
        Engine::SceneObject& object = Engine::CreateObject("jumper");
        object.SetLayer(WalkerLayer);  // a layer that the ground test skips, as a player's is
        object.AddComponent<Engine::NetworkIdentity>();
        auto& controller = object.AddComponent<Engine::CharacterController>();
        controller.SetCenter({0.0f, 0.9f, 0.0f});
        controller.SetRadius(0.35f);
        controller.SetHeight(1.8f);
        auto& movement = object.AddComponent<Korvane::CharacterControllerEntityMovement>();
        movement.jumpHeight = jumpHeight;
        movement.gravity = gravity;
        WalkingEntity& entity = object.AddComponent<WalkingEntity>();
        StepFrame(frame);
        ASSERT_TRUE(server->Spawn(*object.GetComponent<Engine::NetworkIdentity>(), 0, Engine::ServerConnectionId));
        // One second of frames, so that the walker is grounded when the jump is asked for.
        for (int settle = 0; settle < framesPerSecond; ++settle) {
            StepFrame(frame);
            movement.EntityUpdate();
        }
        ASSERT_NEAR(entity.GetTransform().Position().y, 0.0f, 0.02f) << "standing before the jump";
        movement.KeyMovement({0.0f, 0.0f, 0.0f}, MovementState::IsJump);
        float highest = 0;
        // Three seconds. Rising 1.2 units and falling back takes 2 * sqrt(2 * 1.2 / 9.81), about
        // 0.99 s, so the landing is well inside.
        for (int step = 0; step < 3 * framesPerSecond; ++step) {
            StepFrame(frame);
            movement.EntityUpdate();
            highest = std::max(highest, entity.GetTransform().Position().y);
        }
        // Frames see the flight only at their ends: the highest of them is at most a half frame's fall below the top.
        EXPECT_LE(highest, jumpHeight + 0.02f);
        // The top is at most half a frame from the nearest frame end, and the fall in that time is
        // g * (frame / 2)^2 / 2 = g * frame^2 / 8. At 3 frames a second that is about 0.136 units,
        // at 60 about 0.0003.
        EXPECT_GE(highest, jumpHeight - gravity * frame * frame / 8.0f - 0.02f);
        EXPECT_NEAR(entity.GetTransform().Position().y, 0.0f, 0.02f) << "back on the ground";
        Engine::DestroyImmediate(object);
    }
}

}  // namespace character_controller_movement_test

DESCRIBE(character_controller_movement_test::PostureMovement, entity_test_support::RecordingMovement);

namespace character_controller_movement_test {

TEST_F(MovementShapeTest, EachMovementDescribesItsDashSoContentCanAuthorIt)
{
    // Looked up by registered name, so a movement whose type or dash field is not described fails
    // here.
    for (const char* name : {"Korvane.CharacterControllerEntityMovement", "Korvane.MotorEntityMovement",
                             "Korvane.NavMeshEntityMovement"}) {
        SCOPED_TRACE(name);
        const Engine::TypeInfo* type = Engine::Types::Find(name);
        ASSERT_NE(type, nullptr);
        const Engine::FieldInfo* dash = type->FindField("dashingForceApplier");
        ASSERT_NE(dash, nullptr);
        const Engine::TypeInfo* force = Engine::Types::Find("Korvane.EntityMovementForceApplier");
        // Checked before the comparison, as two missing types would compare equal and let the test
        // pass.
        ASSERT_NE(force, nullptr);
        EXPECT_EQ(dash->ElementType(), force) << "read as a record of mode, speed, deceleration and duration";
    }
}

}  // namespace character_controller_movement_test
