/*
 * Runs one server and its clients in a single process and checks how a vehicle's seats, ownership,
 * destruction and speed behave over the network. The fixture places the same car once for the
 * server and once per client under one scene id, then spawns the server's copy so the others
 * become its mirrors. Tests send enter and exit commands from a player's own client copy, step
 * frames until the server's objects agree, and then compare the mirrors. Seat entries can also be
 * written straight into the synchronised id list, which shows how the seat table is rebuilt from
 * ids alone.
 */
#include "player_net_fixture.h"

#include "game/entities/entity_info.h"
#include "game/entities/vehicle/vehicle_entity.h"

#include "engine/base/describe.h"
#include "engine/scene/object_lifetime.h"

namespace vehicle_entity_test {

using namespace player_net_fixture;
using Korvane::BaseGameEntity;
using Korvane::IVehicleEntity;
using Korvane::MountEntity;
using Korvane::UITextKeys;
using Korvane::VehicleEntity;

/// Lets a test write seat entries as the server's list would carry them.
class SeatWriter : public VehicleEntity {
public:
    // Goes around entering and its checks: only the id in the list changes. Id 0 empties the seat,
    // and an id that nothing spawned yet carries still marks it as taken.
    void WriteSeat(std::size_t seat, uint32_t objectId) { syncPassengerIds.Set(seat, objectId); }
};

constexpr int32_t MountAsset = 882;
constexpr Engine::ObjectId CarSceneId = 700;

// The parameters are taken by value because the coroutine may outlive the call that started it,
// and references could dangle while it is suspended. The flag turns true only after the awaited
// mount has finished, so a test can step frames until then.
Engine::Task<> MountAndMark(Engine::Ref<NetPlayer> rider, int32_t asset, std::shared_ptr<bool> done)
{
    co_await rider->MountTemplate(asset);
    *done = true;
}

/// Two players and a three-seat car placed in the scene (one copy for the server, one for the clients); the car has
/// a driver's seat above it and an exit point beside it for seat 0.
class VehicleEntityTest : public PlayerNetTest {
protected:
    void SetUp() override
    {
        PlayerNetTest::SetUp();
        car = MakeSceneCar("server car");
        // Each client shows the placed car through its own copy of the scene.
        MakeSceneCar("first client's car");
        MakeSceneCar("second client's car");
        // The clients' copies must exist before this spawn, since it is by CarSceneId that each
        // mirror is found. Spawning only the server's copy keeps it the one authority over seats
        // and owner.
        ASSERT_TRUE(server->Spawn(*car->Identity(), CarSceneId));
        updated.push_back(car);
        ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(Mirror<SeatWriter>(*clients[0], CarSceneId)); }));
        ASSERT_EQ(car->SyncPassengerIds().Count(), 3u);

        Engine::SceneObject& mountTemplate = Engine::CreateTemplate("horse");
        mountTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = MountAsset;
        // Two seats without transforms: the driver takes 0 and a passenger can take 1.
        mountTemplate.AddComponent<MountEntity>().seats.resize(2);
        mountTemplate.AddComponent<RecordingMovement>();
        server->RegisterSpawnable(mountTemplate);
        // The mount is spawned at run time, so each client needs the template under the same asset
        // id to build its own copy.
        for (LocalManager* client : clients)
            client->RegisterSpawnable(mountTemplate);
    }

    Engine::Ref<SeatWriter> MakeSceneCar(const std::string& name)
    {
        Engine::SceneObject& object = Engine::CreateObject(name);
        object.GetTransform().SetPosition({2, 0, 0});
        auto& identity = object.AddComponent<Engine::NetworkIdentity>();
        identity.isSceneObject = true;
        identity.sceneObjectId = CarSceneId;
        object.AddComponent<Engine::SphereCollider>().SetRadius(1.0f);
        object.AddComponent<RecordingMovement>();
        auto& vehicle = object.AddComponent<SeatWriter>();
        vehicle.activatableDistance = 3;
        vehicle.hp.baseAmount = 50;
        // The destruction test counts its frames from these two delays: 2 s until the car is gone,
        // then 5 s until it is back. Changing either means changing those frame counts.
        vehicle.destroyDelay = 2;
        vehicle.destroyRespawnDelay = 5;
        vehicle.seats.resize(3);
        // Only seat 0 gets points; seats 1 and 2 stay bare so tests can cover the fallbacks. The
        // points are given as scene positions, so the car must already stand at (2, 0, 0): the
        // seat is then 1 above it and the exit 3 behind it on z.
        vehicle.seats[0].passengingTransform = Point(object, "driver seat", {2, 1, 0});
        vehicle.seats[0].exitTransform = Point(object, "driver exit", {2, 0, -3});
        return Engine::Ref<SeatWriter>(vehicle);
    }

    // The point is a child of the car, so it keeps its offset when a test moves the car.
    static Engine::Ref<Engine::Transform> Point(Engine::SceneObject& parent, const std::string& name, Engine::Vec3 at)
    {
        Engine::SceneObject& point = Engine::CreateObject(name, parent.GetTransform());
        point.GetTransform().SetPosition(at);
        return Engine::Ref<Engine::Transform>(point.GetTransform());
    }

    // Holds only when both ends of the link agree: the player names the vehicle and seat, and the
    // vehicle names the player in that seat. The null checks come first because the later terms
    // dereference both.
    bool Rides(const Engine::Ref<NetPlayer>& player, const Engine::Ref<VehicleEntity>& vehicle, uint8_t seat) const
    {
        return player && vehicle && player->PassengingVehicleEntity() == Engine::Ref<IVehicleEntity>(*vehicle) &&
               player->PassengingVehicleSeatIndex() == seat &&
               vehicle->GetPassenger(seat) == Engine::Ref<BaseGameEntity>(*player);
    }

    // The server's copy. The handle stays usable while the car is despawned, and the same object
    // comes back on respawn.
    Engine::Ref<SeatWriter> car;
};

TEST_F(VehicleEntityTest, ADriverMountsRidesWithTheVehicleAndDismountsAtTheExitPoint)
{
    aOwn->CallCmdEnterVehicle(CarSceneId, 0);
    ASSERT_TRUE(FramesUntil([&] { return Rides(a, car, 0); }));
    EXPECT_EQ(car->Identity()->OwnerConnectionId(), a->ConnectionId());
    EXPECT_TRUE(car->HasDriver());
    // Every side rebuilds the seat table from the synchronised ids.
    Engine::Ref<SeatWriter> seenByB = Mirror<SeatWriter>(*clients[1], CarSceneId);
    // The server's state is already right here, but the mirrors follow later, so both clients are
    // waited for before their copies are read.
    ASSERT_TRUE(FramesUntil([&] { return seenByB->GetPassenger(0) && aOwn->PassengingVehicleEntity(); }));
    EXPECT_EQ(seenByB->GetPassenger(0)->GetObjectId(), a->GetObjectId());

    // The rider sits at its seat and its movement is the vehicle's.
    Frame();
    EXPECT_EQ(a->GetTransform().Position(), Engine::Vec3(2, 1, 0));
    a->KeyMovement({0, 0, 1}, Korvane::MovementState::Forward);
    EXPECT_EQ(car->GetComponent<RecordingMovement>()->keyMoves.size(), 1u);
    EXPECT_TRUE(a->GetComponent<RecordingMovement>()->keyMoves.empty());
    car->GetTransform().SetPosition({10, 0, 5});
    Frame();
    // The seat kept its offset of (0, 1, 0) from the car, so the car at (10, 0, 5) carries the
    // rider to (10, 1, 5).
    EXPECT_EQ(a->GetTransform().Position(), Engine::Vec3(10, 1, 5));

    // Leaving puts the rider at the seat's exit point; a scene car stays, owned by the server again.
    aOwn->CallCmdExitVehicle();
    ASSERT_TRUE(FramesUntil([&] { return !a->PassengingVehicleEntity() && !aOwn->PassengingVehicleEntity(); }));
    // The exit point was 3 behind the car on z, so it moved along to (10, 0, 5 - 3).
    EXPECT_EQ(a->GetComponent<RecordingMovement>()->teleports.back(), Engine::Vec3(10, 0, 2));
    EXPECT_EQ(car->Identity()->OwnerConnectionId(), Engine::ServerConnectionId);
    EXPECT_FALSE(car->HasDriver());
    EXPECT_TRUE(server->FindSpawned(CarSceneId));
}

TEST_F(VehicleEntityTest, ATakenSeatIsRefusedAndTheNextFreeSeatIsOffered)
{
    aOwn->CallCmdEnterVehicle(CarSceneId, 0);
    ASSERT_TRUE(FramesUntil([&] { return Rides(a, car, 0); }));
    bOwn->CallCmdEnterVehicle(CarSceneId, 0);
    // A refusal changes nothing that could be waited for, so a fixed number of frames lets the
    // command and its answer through.
    Frames(10);
    EXPECT_FALSE(b->PassengingVehicleEntity());
    EXPECT_EQ(MessagesTo(b), std::vector<UITextKeys>{UITextKeys::UI_ERROR_SEAT_NOT_AVAILABLE});

    // Starts at a number no seat has, so the 1 below must come from the call.
    uint8_t seat = 9;
    ASSERT_TRUE(car->GetAvailableSeat(seat));
    EXPECT_EQ(seat, 1);
    bOwn->CallCmdEnterVehicle(CarSceneId, seat);
    ASSERT_TRUE(FramesUntil([&] { return Rides(b, car, 1); }));
    EXPECT_EQ(car->Identity()->OwnerConnectionId(), a->ConnectionId());  // a passenger changes no owner
    EXPECT_EQ(car->GetAllPassengers().size(), 2u);
    Frame();
    // A seat with no transform of its own leaves the passenger where it stood; it still rides.
    EXPECT_EQ(b->GetTransform().Position(), Engine::Vec3(1, 0, 0));

    // A seat beyond the list, or every seat taken, is not available.
    EXPECT_FALSE(car->IsSeatAvailable(3));
    // No object has this id, yet the seat counts as taken: availability goes by the listed id, not
    // by a passenger that was found.
    car->WriteSeat(2, 9999);
    EXPECT_FALSE(car->GetAvailableSeat(seat));
}

TEST_F(VehicleEntityTest, ADestroyedVehicleThrowsOutItsRidersRefusesSeatsAndComesBackAtItsSpawnPoint)
{
    aOwn->CallCmdEnterVehicle(CarSceneId, 0);
    bOwn->CallCmdEnterVehicle(CarSceneId, 1);
    ASSERT_TRUE(FramesUntil([&] { return Rides(a, car, 0) && Rides(b, car, 1); }));
    int destroyedSeenByB = 0;
    Engine::Ref<SeatWriter> seenByB = Mirror<SeatWriter>(*clients[1], CarSceneId);
    seenByB->onVehicleDestroy.AddListener(*seenByB, [&] { ++destroyedSeenByB; });
    // Away from the placed position, so that leaving at the vehicle (x = 30) and coming back at
    // the spawn point (x = 2) cannot be confused.
    car->GetTransform().SetPosition({30, 0, 0});

    car->Destroy();
    car->Destroy();  // again: only HP 0 again
    EXPECT_EQ(car->CurrentHp(), 0);
    // No frame has run since the destruction: on the server the riders are put out within the call
    // itself.
    EXPECT_FALSE(a->PassengingVehicleEntity());
    EXPECT_FALSE(b->PassengingVehicleEntity());
    EXPECT_FALSE(car->IsSeatAvailable(0));
    Frame();
    // b's seat had no exit point: it leaves at the vehicle.
    EXPECT_EQ(b->GetComponent<RecordingMovement>()->teleports.back(), Engine::Vec3(30, 0, 0));
    // Both seats are empty by now and the car is still spawned, so this refusal comes from its
    // being destroyed.
    aOwn->CallCmdEnterVehicle(CarSceneId, 0);
    Frames(5);
    EXPECT_FALSE(a->PassengingVehicleEntity());
    EXPECT_EQ(MessagesTo(a), std::vector<UITextKeys>{UITextKeys::UI_ERROR_SEAT_NOT_AVAILABLE});
    EXPECT_EQ(destroyedSeenByB, 1);

    Frames(66);  // 2.2 s: gone
    EXPECT_FALSE(server->FindSpawned(CarSceneId));
    // With 66 frames taking 2.2 s, these 150 add 5 s. The total passes the 7 s that both delays
    // make together.
    Frames(150);  // 7.2 s: back where it was placed, whole again
    ASSERT_TRUE(server->FindSpawned(CarSceneId));
    EXPECT_EQ(car->GetTransform().Position(), Engine::Vec3(2, 0, 0));
    EXPECT_EQ(car->CurrentHp(), 50);
    EXPECT_TRUE(car->IsSeatAvailable(0));
}

TEST_F(VehicleEntityTest, APassengerSpawnedLateIsSeatedButNotOnceItsSeatNamesSomeoneElse)
{
    // Spawns a bare entity under a chosen id, so that a seat can name it before it exists.
    auto spawnAt = [&](Engine::ObjectId id) {
        Engine::Ref<Engine::NetworkIdentity> identity =
            server->InstantiateSpawnable(BareEntityAsset, {0, 0, 0}, Engine::Quat(1, 0, 0, 0));
        // An ASSERT here would not compile, as it returns without a value from a lambda that must
        // return one.
        EXPECT_TRUE(server->Spawn(*identity, id));
        return identity->GetComponent<TestEntity>();
    };
    car->WriteSeat(1, 501);
    car->WriteSeat(2, 502);
    EXPECT_FALSE(car->GetPassenger(1));
    // The spawn itself seats the entity, with no frame in between, because seat 1 still lists id
    // 501.
    Engine::Ref<TestEntity> late = spawnAt(501);
    EXPECT_EQ(car->GetPassenger(1), Engine::Ref<BaseGameEntity>(*late));
    EXPECT_EQ(late->PassengingVehicleSeatIndex(), 1);

    // Seat 2 was given up before its passenger came: the passenger is not seated.
    car->WriteSeat(2, 0);
    Engine::Ref<TestEntity> gone = spawnAt(502);
    EXPECT_FALSE(car->GetPassenger(2));
    EXPECT_FALSE(gone->PassengingVehicleEntity());
}

TEST_F(VehicleEntityTest, SpeedImmunityAndDamageFollowTheSettings)
{
    car->moveSpeedType = Korvane::VehicleMoveSpeedType::BasedOnDriverMoveSpeed;
    // With no driver there is no speed to take over, so it is 0 and the car cannot move.
    EXPECT_EQ(car->GetMoveSpeed(), 0.0f);
    EXPECT_FALSE(car->CanMove());
    car->moveSpeedType = Korvane::VehicleMoveSpeedType::FixedMovedSpeed;
    EXPECT_EQ(car->GetMoveSpeed(), 5.0f);

    EXPECT_EQ(car->MaxHp(), 50);
    Korvane::CombatAmountType type{};
    // Starts at -1 so that the 0 expected below proves the call wrote it.
    int32_t total = -1;
    car->canBeAttacked = false;
    EXPECT_EQ(car->MaxHp(), 1);
    EXPECT_TRUE(car->IsImmune());
    Korvane::DamageMap noDamage;
    car->ApplyReceiveDamage(Korvane::HitBoxPosition::None, {}, Korvane::EntityInfo{}, noDamage, {}, {}, 0, 1, type,
                            total);
    EXPECT_EQ(type, Korvane::CombatAmountType::Miss);
    EXPECT_EQ(total, 0);
    // The current HP keeps its 50 although the maximum now reads 1.
    EXPECT_EQ(car->CurrentHp(), 50);
}

TEST_F(VehicleEntityTest, AMountGoesWithItsDriverAfterPuttingItsPassengersOut)
{
    auto done = std::make_shared<bool>(false);
    MountAndMark(a, MountAsset, done).Forget();
    ASSERT_TRUE(FramesUntil([&] { return *done; }));
    Engine::Ref<IVehicleEntity> horse = a->PassengingVehicleEntity();
    ASSERT_TRUE(horse);
    // Kept now, because the mount is gone by the time its id is looked up.
    const Engine::ObjectId horseId = horse->Identity()->GetObjectId();
    Engine::Ref<VehicleEntity> horseEntity = horse.As<VehicleEntity>();
    // Called on the server's player directly, so the seat is taken by the next line without
    // stepping frames.
    b->EnterVehicleAndForget(horse, 1);
    ASSERT_TRUE(Rides(b, horseEntity, 1));

    aOwn->CallCmdExitVehicle();
    // Unlike the placed car, a mount spawned at run time is despawned when its driver leaves.
    ASSERT_TRUE(FramesUntil([&] { return !server->FindSpawned(horseId); }));
    EXPECT_FALSE(a->PassengingVehicleEntity());
    EXPECT_FALSE(b->PassengingVehicleEntity());
    // A recorded teleport shows that the passenger was moved out, not merely unlinked from its
    // seat.
    EXPECT_FALSE(b->GetComponent<RecordingMovement>()->teleports.empty());
}

}  // namespace vehicle_entity_test

DESCRIBE(vehicle_entity_test::SeatWriter, Korvane::VehicleEntity);
