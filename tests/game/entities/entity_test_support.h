/*
 * Gives entity tests a server and clients inside one process, with recording doubles in place of
 * real components. SetUp builds three templates and starts a server that knows them; Join adds a
 * client that registers the same templates. Spawn creates an object at the server, and Mirror
 * finds its copy at another manager by the shared object id. A join or a spawn reaches the other
 * side only while frames are stepped, so tests wait with StepUntil. The doubles keep their state
 * in public fields, which a test sets beforehand and reads afterwards.
 */
#pragma once

#include "game/entities/base_game_entity.h"
#include "game/entities/entity_state_messages.h"
#include "game/entities/game_entity_component.h"
#include "game/entities/movement/entity_movement.h"
#include "game/entities/player/vehicle_entity_interface.h"
#include "game/rules/caches/calculated_buff.h"

#include "engine/base/binary.h"
#include "engine/base/bounds.h"
#include "engine/net/local_transport.h"
#include "engine/net/net_messages.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace entity_test_support {

/// Writes down the hooks the entity runs on it, in order; `sink` outlives the component.
class JournalComponent : public Korvane::BaseGameEntityComponent<Korvane::BaseGameEntity> {
public:
    // Copy this pointer before destroying the entity. Journal() goes through the component and
    // cannot be called once that is gone, while the copy still holds what was written during
    // teardown.
    std::shared_ptr<std::vector<std::string>> sink = std::make_shared<std::vector<std::string>>();

    std::vector<std::string>& Journal() { return *sink; }
    void EntityAwake() override { sink->push_back("awake"); }
    void EntityStart() override { sink->push_back("start"); }
    void EntityUpdate() override { sink->push_back("update"); }
    void EntityLateUpdate() override { sink->push_back("late"); }
    void EntityOnDestroy() override { sink->push_back("destroy"); }
    void Clean() override
    {
        // The entry goes in before the base cleanup runs, so anything journalled by that cleanup
        // would follow it. Of the hooks here, Clean is the one that also calls its base.
        sink->push_back("clean");
        BaseGameEntityComponent::Clean();
    }

protected:
    void ComponentOnEnable() override { sink->push_back("enable"); }
    void ComponentOnDisable() override { sink->push_back("disable"); }
};

/// A movement that records what it is asked and sends a fixed payload when it has one.
class RecordingMovement : public Korvane::BaseNetworkedGameEntityComponent<Korvane::BaseGameEntity>,
                          public Korvane::IEntityMovementComponent {
public:
    int stopMoves = 0;
    std::vector<Engine::Vec3> teleports;
    std::vector<Engine::Vec3> keyMoves;
    std::vector<Engine::Vec3> forces;
    int clearedForces = 0;
    std::vector<uint8_t> payload;  ///< Sent when not empty.
    // Reaches the caller only together with a payload; see WritePayload.
    bool sendReliably = false;
    // One entry per read call, with the bytes that were left in the reader. An empty entry means
    // that the call came but had nothing left to read.
    std::vector<std::vector<uint8_t>> readAtServer;
    std::vector<std::vector<uint8_t>> readAtClient;
    // Filled by both read methods, so if one instance reads in both roles the timestamps stand
    // mixed, in call order.
    std::vector<int64_t> peerTimestamps;
    // The answer of FindGroundedPosition. `ground` is written to the result even when this is
    // false, so a caller that ignores the answer gets (0, 0, 0) by default.
    bool groundFound = false;
    Engine::Vec3 ground{0.0f};

    // The base is named explicitly because a plain Entity() here would call this override again
    // without end.
    Engine::Ref<Korvane::BaseGameEntity> Entity() override { return BaseNetworkedGameEntityComponent::Entity(); }
    // The getters give fixed answers and the setters with empty bodies change none of them: after
    // SetDirection2D a test still reads (1, 0), and after SetSmoothTurnSpeed still 2.
    float StoppingDistance() const override { return 0.5f; }
    Korvane::MovementState MovementState() const override { return Korvane::MovementState::Forward; }
    Korvane::ExtraMovementState ExtraMovementState() const override { return Korvane::ExtraMovementState::IsWalking; }
    Korvane::DirectionVector2 Direction2D() const override { return Korvane::DirectionVector2(1.0f, 0.0f); }
    void SetDirection2D(Korvane::DirectionVector2) override {}
    float CurrentMoveSpeed() const override { return 3.0f; }
    void StopMove() override { ++stopMoves; }
    void KeyMovement(Engine::Vec3 moveDirection, Korvane::MovementState) override { keyMoves.push_back(moveDirection); }
    void PointClickMovement(Engine::Vec3) override {}
    void SetExtraMovementState(Korvane::ExtraMovementState) override {}
    void SetLookRotation(Engine::Quat, bool) override {}
    Engine::Quat GetLookRotation() const override { return Engine::Quat(0.0f, 0.0f, 1.0f, 0.0f); }
    void SetSmoothTurnSpeed(float) override {}
    float GetSmoothTurnSpeed() const override { return 2.0f; }
    // Only the position is kept; a test that cares about the rotation or the last argument needs
    // another field for it.
    void Teleport(Engine::Vec3 position, Engine::Quat, bool) override { teleports.push_back(position); }
    bool FindGroundedPosition(Engine::Vec3, float, Engine::Vec3& result) override
    {
        result = ground;
        return groundFound;
    }
    void ApplyForce(Engine::Vec3 direction, Korvane::ApplyMovementForceMode, float, float, float) override
    {
        forces.push_back(direction);
    }
    void ClearAllForces() override { ++clearedForces; }
    // Client and server state both send the same payload, so a test tells the directions apart by
    // which of readAtServer and readAtClient was filled.
    bool WriteClientState(int64_t, Engine::BinaryWriter& writer, bool& shouldSendReliably) override
    {
        return WritePayload(writer, shouldSendReliably);
    }
    bool WriteServerState(int64_t, Engine::BinaryWriter& writer, bool& shouldSendReliably) override
    {
        return WritePayload(writer, shouldSendReliably);
    }
    void ReadClientStateAtServer(int64_t peerTimestamp, Engine::BinaryReader& reader) override
    {
        peerTimestamps.push_back(peerTimestamp);
        auto rest = reader.RemainingData();
        // The bytes are copied into a vector of their own, so the entry stays valid after the
        // reader and its buffer are gone.
        readAtServer.emplace_back(rest.begin(), rest.end());
    }
    void ReadServerStateAtClient(int64_t peerTimestamp, Engine::BinaryReader& reader) override
    {
        peerTimestamps.push_back(peerTimestamp);
        auto rest = reader.RemainingData();
        readAtClient.emplace_back(rest.begin(), rest.end());
    }
    Engine::Bounds GetMovementBounds() const override { return {}; }

private:
    // False means that nothing was written and the caller's flag was left as it came. True means
    // that the payload was put in and the flag set from `sendReliably`. The payload is not used
    // up: later calls send it again until the test empties it.
    bool WritePayload(Engine::BinaryWriter& writer, bool& shouldSendReliably)
    {
        if (payload.empty())
            return false;
        writer.PutRaw(payload);
        shouldSendReliably = sendReliably;
        return true;
    }
};

/// An entity whose hide flags, gates and vehicle animation a test sets.
class TestEntity : public Korvane::BaseGameEntity {
public:
    bool hide = false;
    bool revealsHide = false;
    bool blind = false;
    // The gates start closed, so a test has to open the ones its action needs. The overrides below
    // return these fields as they stand and do not ask the base class.
    bool canMove = false;
    bool canSprint = false;
    bool canWalk = false;
    bool canCrouch = false;
    bool canCrawl = false;
    // Returned whatever the bool argument of GetVehicleAnimationDuration is; at 0 the vehicle
    // animation takes no time.
    float vehicleAnimationSeconds = 0;
    int exitAnimations = 0;
    std::vector<Engine::Vec3> onTeleports;

    void PlayExitVehicleAnimation() override { ++exitAnimations; }

    bool IsHide() const override { return hide; }
    bool IsRevealsHide() const override { return revealsHide; }
    bool IsBlind() const override { return blind; }

protected:
    bool CanMove_Implementation() const override { return canMove; }
    bool CanSprint_Implementation() const override { return canSprint; }
    bool CanWalk_Implementation() const override { return canWalk; }
    bool CanCrouch_Implementation() const override { return canCrouch; }
    bool CanCrawl_Implementation() const override { return canCrawl; }
    // Notes the position alone and does not call the base hook.
    void OnTeleport(Engine::Vec3 position, Engine::Quat) override { onTeleports.push_back(position); }
    float GetVehicleAnimationDuration(bool) const override { return vehicleAnimationSeconds; }
};

/// A vehicle with a server-side seat list; it tells each passenger of its seat as the real vehicle's synchronised
/// passenger list does.
class TestVehicle : public TestEntity, public Korvane::IVehicleEntity {
public:
    // `seats` and `passengers` are both indexed by seat number. A test that changes the length of
    // one must change the other as well: IsAttackable looks in `seats`, while availability goes by
    // `passengers`.
    std::vector<Korvane::VehicleSeat> seats{2};
    std::vector<Engine::Ref<Korvane::BaseGameEntity>> passengers{2};
    // Gets an entry at each RemovePassenger call, even for an empty seat, so RemoveAllPassengers
    // on a vehicle nobody entered leaves 0 and 1 here.
    std::vector<uint8_t> removedSeats;
    Korvane::CalculatedBuff buff;

    Engine::Ref<Korvane::VehicleType> VehicleType() const override { return {}; }
    const std::vector<Korvane::VehicleSeat>& Seats() const override { return seats; }
    // Seat 0 is the driver's seat; a passenger in seat 1 alone does not make a driver.
    bool HasDriver() const override { return static_cast<bool>(passengers[0]); }
    // A seat number past the end throws std::out_of_range here, whereas GetPassenger answers it
    // with null.
    bool IsAttackable(uint8_t seatIndex) const override { return seats.at(seatIndex).canAttack; }
    Engine::Ref<Korvane::BaseGameEntity> GetPassenger(uint8_t seatIndex) const override
    {
        return seatIndex < passengers.size() ? passengers[seatIndex] : nullptr;
    }
    std::vector<Engine::Ref<Korvane::BaseGameEntity>> GetAllPassengers() const override
    {
        // Empty seats are left out, so a position in the result is not a seat number: with only
        // seat 1 taken, result[0] is the passenger of seat 1.
        std::vector<Engine::Ref<Korvane::BaseGameEntity>> result;
        for (const auto& passenger : passengers)
            if (passenger)
                result.push_back(passenger);
        return result;
    }
    bool GetAvailableSeat(uint8_t& seatIndex) const override
    {
        // The lowest free seat wins, so the driver's seat is offered first. When none is free,
        // `seatIndex` keeps the value the caller gave it.
        for (uint8_t i = 0; i < passengers.size(); ++i)
            if (IsSeatAvailable(i)) {
                seatIndex = i;
                return true;
            }
        return false;
    }
    const Korvane::CalculatedBuff& GetBuff() override { return buff; }
    bool IsSeatAvailable(uint8_t seatIndex) const override
    {
        // The range check stands before the index, so a seat number past the end is simply not
        // available. A vehicle that is not alive offers no seat, even when empty.
        return IsAlive() && seatIndex < passengers.size() && !passengers[seatIndex];
    }
    bool CanBePassenger(uint8_t, Korvane::BaseGameEntity&) override { return true; }
    // Checks neither the range nor whether the seat is free, so callers ask IsSeatAvailable first.
    // The list is changed before the passenger is told, so a passenger that looks back at the
    // vehicle already finds itself in its seat.
    void SetPassenger(uint8_t seatIndex, Korvane::BaseGameEntity& passenger) override
    {
        passengers[seatIndex] = Engine::Ref<Korvane::BaseGameEntity>(passenger);
        passenger.SetPassengingVehicle(seatIndex, Engine::Ref<Korvane::IVehicleEntity>(*this));
    }
    void RemovePassenger(uint8_t seatIndex) override
    {
        // A reference is kept here because the slot is cleared before the passenger is told. By
        // the time ExitedVehicle runs the seat is free and noted in `removedSeats`, so whatever
        // the passenger asks of the vehicle sees it empty.
        Engine::Ref<Korvane::BaseGameEntity> passenger = passengers[seatIndex];
        passengers[seatIndex] = nullptr;
        removedSeats.push_back(seatIndex);
        // The exit point is 2 units along x from the vehicle: one standing at (5, 0, 0) lets its
        // passenger out at (7, 0, 0).
        if (passenger)
            passenger->ExitedVehicle(GetTransform().Position() + Engine::Vec3(2.0f, 0.0f, 0.0f),
                                     Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    void RemoveAllPassengers() override
    {
        for (uint8_t seat = 0; seat < passengers.size(); ++seat)
            RemovePassenger(seat);
    }
};

// A manager that gets a new in-process transport at each request, whatever the argument, so
// servers and clients are set up alike.
class LocalManager : public Engine::NetworkManager {
protected:
    std::shared_ptr<Engine::Transport> MakeTransport(bool) override
    {
        return std::make_shared<Engine::LocalTransport>();
    }
};

// The ids must differ from each other and from those that derived fixtures add to the same server,
// since Spawn picks a template by this number alone.
inline constexpr int32_t EntityAsset = 801;
inline constexpr int32_t BareEntityAsset = 802;
inline constexpr int32_t VehicleAsset = 803;
// Given to the server and the clients alike by MakeManager; Join connects to it.
inline constexpr uint16_t TestPort = 4311;

/// A server in this process with entity, bare entity (no movement) and vehicle templates, and clients that join.
/// The game network manager's frame and tick loops are stepped by hand (DoUpdate, SendServerState ...).
class EntityNetTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        // The order matters: the base set-up first, then the templates, then the server, because
        // MakeManager dereferences all three template pointers, which are null until they are set
        // here.
        SceneTest::SetUp();
        entityTemplate = &Engine::CreateTemplate("entity");
        // The id goes on the identity before MakeManager runs, since RegisterSpawnable is given
        // the template and no separate id.
        entityTemplate->AddComponent<Engine::NetworkIdentity>().hashAssetId = EntityAsset;
        entityTemplate->AddComponent<TestEntity>();
        entityTemplate->AddComponent<RecordingMovement>();
        entityTemplate->AddComponent<JournalComponent>();
        bareTemplate = &Engine::CreateTemplate("bare");
        bareTemplate->AddComponent<Engine::NetworkIdentity>().hashAssetId = BareEntityAsset;
        bareTemplate->AddComponent<TestEntity>();
        vehicleTemplate = &Engine::CreateTemplate("vehicle");
        vehicleTemplate->AddComponent<Engine::NetworkIdentity>().hashAssetId = VehicleAsset;
        vehicleTemplate->AddComponent<TestVehicle>();
        vehicleTemplate->AddComponent<RecordingMovement>();
        server = MakeManager("server");
        // Registered before the server starts, so a handler is in place for the first message. It
        // reaches the manager through the fixture's `server` member, which must therefore keep
        // pointing at it.
        server->RegisterServerMessage(Korvane::EntityStateMessages::MessageId, [this](Engine::MessageContext& context) {
            Korvane::EntityStateMessages::ReadAtServer(*server, context);
        });
        // A fatal failure in SetUp keeps gtest from running the test body, which would have no
        // running server to work with.
        ASSERT_TRUE(server->StartServer());
    }

    LocalManager* MakeManager(const std::string& name)
    {
        // The manager belongs to its scene object. The pointer returned owns nothing and is of no
        // use once that object is destroyed.
        auto& manager = Engine::CreateObject(name).AddComponent<LocalManager>();
        manager.networkPort = TestPort;
        manager.RegisterSpawnable(*entityTemplate);
        manager.RegisterSpawnable(*bareTemplate);
        manager.RegisterSpawnable(*vehicleTemplate);
        return &manager;
    }

    // Adds a client and returns when the server counts it as ready. The checks are EXPECT because
    // ASSERT cannot be used in a function that returns a value, so the pointer comes back even
    // after a failure.
    LocalManager* Join()
    {
        LocalManager* client = MakeManager("client");
        // The lambda captures the pointer by value: the local variable ends with this call, while
        // the handler is used as long as the client receives messages.
        client->RegisterClientMessage(Korvane::EntityStateMessages::MessageId,
                                      [client](Engine::MessageContext& context) {
                                          Korvane::EntityStateMessages::ReadAtClient(*client, context);
                                      });
        EXPECT_TRUE(client->StartClient("local", TestPort));
        // Taken before a frame is stepped, which relies on a join needing at least one. With one
        // client ready already, `before` is 1 and the wait ends at 2, so Join can be called
        // repeatedly.
        const std::size_t before = ReadyCount();
        EXPECT_TRUE(StepUntil([&] { return ReadyCount() == before + 1; }));
        return client;
    }

    // Counts connections that the server calls ready; one that is merely connected adds 0.
    std::size_t ReadyCount() const
    {
        std::size_t count = 0;
        for (Engine::ConnectionId id : server->ConnectionIds())
            count += server->IsReady(id) ? 1 : 0;
        return count;
    }

    // Steps first and asks afterwards, so at least one frame runs even if the condition holds
    // already. The default of 200 frames at 1/30 s gives up after about 6.7 simulated seconds.
    bool StepUntil(const std::function<bool()>& done, int frames = 200)
    {
        for (int i = 0; i < frames; ++i) {
            StepFrame(1.0 / 30);
            if (done())
                return true;
        }
        return false;
    }

    // Creates an object at the server and spawns it for `owner`, by default the server itself. The
    // result is empty if no object could be made. If only the spawn step fails, the test is marked
    // as failed but the component is still returned.
    template <class T = TestEntity>
    Engine::Ref<T> Spawn(int32_t asset, Engine::Vec3 position = {0, 0, 0},
                         Engine::ConnectionId owner = Engine::ServerConnectionId)
    {
        Engine::Ref<Engine::NetworkIdentity> identity =
            server->InstantiateSpawnable(asset, position, Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        EXPECT_TRUE(identity);
        if (!identity)
            return {};
        EXPECT_TRUE(server->Spawn(*identity, 0, owner));
        return identity->GetComponent<T>();
    }

    // Empty as long as the manager has no spawned object of that id, so the result can serve as a
    // StepUntil condition while a spawn is on its way to a client.
    template <class T = TestEntity>
    static Engine::Ref<T> Mirror(Engine::NetworkManager& manager, Engine::ObjectId id)
    {
        Engine::Ref<Engine::NetworkIdentity> identity = manager.FindSpawned(id);
        return identity ? identity->GetComponent<T>() : Engine::Ref<T>();
    }

    Engine::SceneObject* entityTemplate = nullptr;
    Engine::SceneObject* bareTemplate = nullptr;
    Engine::SceneObject* vehicleTemplate = nullptr;
    LocalManager* server = nullptr;
};

}  // namespace entity_test_support
