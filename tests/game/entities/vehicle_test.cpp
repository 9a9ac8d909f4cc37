#include "entity_test_support.h"

#include "game/entities/game_entity_extensions.h"

namespace vehicle_test {

using namespace entity_test_support;
using Korvane::BaseGameEntity;
using Korvane::IVehicleEntity;
using Korvane::UITextKeys;

Engine::Task<> EnterAndMark(Engine::Ref<TestEntity> rider, Engine::Ref<IVehicleEntity> vehicle, uint8_t seat,
                            std::shared_ptr<bool> entered)
{
    *entered = co_await rider->EnterVehicle(vehicle, seat);
}

Engine::Task<> MountAndMark(Engine::Ref<TestEntity> rider, int32_t asset, std::shared_ptr<bool> done)
{
    co_await rider->MountTemplate(asset);
    *done = true;
}

class VehicleTest : public EntityNetTest {
protected:
    void SetUp() override
    {
        EntityNetTest::SetUp();
        client = Join();
        clientId = server->ConnectionIds().at(0);
        rider = Spawn(EntityAsset, {0, 0, 0}, clientId);
        car = Spawn<TestVehicle>(VehicleAsset, {10, 0, 0});
        ASSERT_TRUE(StepUntil(
            [&] { return Mirror(*client, rider->GetObjectId()) && Mirror<TestVehicle>(*client, car->GetObjectId()); }));
        ownRider = Mirror(*client, rider->GetObjectId());
    }

    bool Rides(const Engine::Ref<TestEntity>& entity, const Engine::Ref<TestVehicle>& vehicle, uint8_t seat)
    {
        return entity->PassengingVehicleEntity() == Engine::Ref<IVehicleEntity>(*vehicle) &&
               entity->PassengingVehicleSeatIndex() == seat &&
               vehicle->passengers[seat] == Engine::Ref<BaseGameEntity>(*entity);
    }

    Engine::ConnectionId OwnerOf(const Engine::Ref<TestVehicle>& vehicle)
    {
        return vehicle->Identity()->OwnerConnectionId();
    }

    LocalManager* client = nullptr;
    Engine::ConnectionId clientId = 0;
    Engine::Ref<TestEntity> rider;
    Engine::Ref<TestEntity> ownRider;
    Engine::Ref<TestVehicle> car;
};

TEST_F(VehicleTest, TheOwnerEntersAndLeavesThroughCommandsAndTheDriverMovesTheVehicle)
{
    ownRider->CallCmdEnterVehicle(car->GetObjectId(), 0);
    ASSERT_TRUE(StepUntil([&] { return Rides(rider, car, 0); }));
    EXPECT_EQ(OwnerOf(car), clientId);  // the driver's client moves it

    // A vehicle spawned at run time goes with its driver; every instance hears that the rider left.
    Engine::ObjectId carId = car->GetObjectId();
    ownRider->CallCmdExitVehicle();
    ASSERT_TRUE(StepUntil([&] { return !server->FindSpawned(carId) && !Mirror<TestVehicle>(*client, carId); }));
    EXPECT_FALSE(rider->PassengingVehicleEntity());
    EXPECT_FALSE(ownRider->PassengingVehicleEntity());
}

TEST_F(VehicleTest, EnteringIsRefusedForNoVehicleATakenSeatAndWhileRiding)
{
    UITextKeys message = UITextKeys::NONE;
    EXPECT_FALSE(rider->CanEnterVehicle({}, 0, message));
    EXPECT_EQ(message, UITextKeys::UI_ERROR_INVALID_VEHICLE_ENTITY);
    Engine::Ref<TestEntity> other = Spawn(EntityAsset);
    car->SetPassenger(1, *other);
    EXPECT_FALSE(rider->CanEnterVehicle(Engine::Ref<IVehicleEntity>(*car), 1, message));
    EXPECT_EQ(message, UITextKeys::UI_ERROR_SEAT_NOT_AVAILABLE);
    EXPECT_TRUE(rider->CanEnterVehicle(Engine::Ref<IVehicleEntity>(*car), 0, message));
    EXPECT_EQ(message, UITextKeys::NONE);

    // A command naming an entity that is no vehicle, or nothing spawned, puts nobody anywhere.
    ownRider->CallCmdEnterVehicle(other->GetObjectId(), 0);
    ownRider->CallCmdEnterVehicle(9999, 0);
    StepFrames(5);
    EXPECT_FALSE(rider->PassengingVehicleEntity());

    // Riding already: a second command is ignored, so the first seat is not left taken for good.
    ownRider->CallCmdEnterVehicle(car->GetObjectId(), 0);
    ASSERT_TRUE(StepUntil([&] { return Rides(rider, car, 0); }));
    Engine::Ref<TestVehicle> bike = Spawn<TestVehicle>(VehicleAsset, {-10, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(Mirror<TestVehicle>(*client, bike->GetObjectId())); }));
    ownRider->CallCmdEnterVehicle(bike->GetObjectId(), 0);
    StepFrames(5);
    EXPECT_TRUE(Rides(rider, car, 0));
    EXPECT_FALSE(bike->passengers[0]);
    EXPECT_EQ(OwnerOf(bike), Engine::ServerConnectionId);
}

TEST_F(VehicleTest, OnlyOneExitRunsAtATimeAndAVehicleGoneDuringItsAnimationIsLeftAlone)
{
    rider->vehicleAnimationSeconds = 0.5f;
    car->SetPassenger(1, *rider);
    Engine::Task<bool> first = rider->ExitVehicle();
    Engine::Task<bool> second = rider->ExitVehicle();  // started during the first one's wait: refused
    StepFrame();
    EXPECT_TRUE(Rides(rider, car, 1));  // still riding during the animation
    StepFrames(30);
    EXPECT_FALSE(rider->PassengingVehicleEntity());
    EXPECT_EQ(car->removedSeats, std::vector<uint8_t>{1});
    EXPECT_EQ(rider->exitAnimations, 1);
    // After the wait the passenger was put out beside the vehicle.
    EXPECT_EQ(rider->GetComponent<RecordingMovement>()->teleports.back(), Engine::Vec3(12, 0, 0));

    // Exits asked for every frame (as while dead) still run one after another: the rider that got back in at once
    // is not thrown out by a second exit that was waiting.
    car->SetPassenger(1, *rider);
    rider->ExitVehicleAndForget();
    StepFrames(10, 0.03);
    rider->ExitVehicleAndForget();
    StepFrames(10, 0.03);
    EXPECT_FALSE(rider->PassengingVehicleEntity());
    car->SetPassenger(1, *rider);
    StepFrames(30);
    EXPECT_TRUE(Rides(rider, car, 1));
    EXPECT_EQ(car->removedSeats, (std::vector<uint8_t>{1, 1}));

    // The vehicle goes during the animation: the exit stops without touching it.
    Engine::Task<bool> third = rider->ExitVehicle();
    StepFrame();
    Engine::Destroy(car->Owner());
    StepFrames(30);
    EXPECT_FALSE(rider->PassengingVehicleEntity());
    (void)first;
    (void)second;
    (void)third;
}

TEST_F(VehicleTest, AnEntityDestroyedDuringItsExitAnimationFreesItsSeatAtOnce)
{
    rider->vehicleAnimationSeconds = 0.5f;
    Engine::Ref<TestEntity> passenger = Spawn(EntityAsset);
    passenger->vehicleAnimationSeconds = 0.5f;
    car->SetPassenger(1, *passenger);
    passenger->ExitVehicleAndForget();
    StepFrame();
    EXPECT_TRUE(car->passengers[1]);
    Engine::Destroy(passenger->Owner());
    StepFrame();
    EXPECT_FALSE(car->passengers[1]);
    EXPECT_EQ(car->removedSeats, std::vector<uint8_t>{1});
    StepFrames(30);  // the exit that was waiting finds its entity gone and does nothing more
    EXPECT_EQ(car->removedSeats, std::vector<uint8_t>{1});
    EXPECT_TRUE(car);
}

TEST_F(VehicleTest, TheDriverLeavingARunTimeVehiclePutsEveryoneOutAndDestroysIt)
{
    Engine::Ref<TestEntity> passenger = Spawn(EntityAsset);
    auto entered = std::make_shared<bool>(false);
    EnterAndMark(rider, Engine::Ref<IVehicleEntity>(*car), 0, entered).Forget();
    car->SetPassenger(1, *passenger);
    EXPECT_TRUE(*entered);
    EXPECT_EQ(OwnerOf(car), clientId);

    // A passenger leaving changes no owner.
    passenger->ExitVehicleAndForget();
    EXPECT_FALSE(passenger->PassengingVehicleEntity());
    EXPECT_EQ(OwnerOf(car), clientId);
    car->SetPassenger(1, *passenger);

    Engine::ObjectId carId = car->GetObjectId();
    rider->ExitVehicleAndForget();
    EXPECT_FALSE(rider->PassengingVehicleEntity());
    EXPECT_FALSE(passenger->PassengingVehicleEntity());
    EXPECT_EQ(car ? car->removedSeats : std::vector<uint8_t>{}, (std::vector<uint8_t>{1, 0, 1}));
    ASSERT_TRUE(StepUntil([&] { return !server->FindSpawned(carId); }));
}

TEST_F(VehicleTest, TheDriverLeavingASceneVehicleLeavesItStoppedAndOwnedByTheServer)
{
    car->Identity()->isSceneObject = true;
    rider->EnterVehicleAndForget(Engine::Ref<IVehicleEntity>(*car), 0);
    ASSERT_TRUE(Rides(rider, car, 0));
    rider->ExitVehicleAndForget();
    EXPECT_FALSE(rider->PassengingVehicleEntity());
    EXPECT_EQ(OwnerOf(car), Engine::ServerConnectionId);
    EXPECT_EQ(car->GetComponent<RecordingMovement>()->stopMoves, 1);
    StepFrames(5);
    EXPECT_TRUE(server->FindSpawned(car->GetObjectId()));
}

TEST_F(VehicleTest, AMountIsRefusedWithinTheDelayAndAMountWhileRidingStartsWhereTheOldVehicleStood)
{
    auto done = std::make_shared<bool>(false);
    auto mount = [&] { MountAndMark(rider, VehicleAsset, done).Forget(); };
    mount();
    ASSERT_TRUE(StepUntil([&] { return *done; }));
    Engine::Ref<IVehicleEntity> first = rider->PassengingVehicleEntity();
    ASSERT_TRUE(first);
    EXPECT_EQ(rider->PassengingVehicleSeatIndex(), 0);
    EXPECT_EQ(first->Identity()->OwnerConnectionId(), clientId);

    // Too soon: nothing happens.
    *done = false;
    mount();
    ASSERT_TRUE(StepUntil([&] { return *done; }));
    EXPECT_EQ(rider->PassengingVehicleEntity(), first);

    // Later, while riding a vehicle that was moved: the old one goes, the new one stands where it stood.
    first->Entity()->GetTransform().SetPosition({3, 0, 7});
    StepFrame(2.0);
    *done = false;
    mount();
    ASSERT_TRUE(StepUntil([&] { return *done; }));
    Engine::Ref<IVehicleEntity> second = rider->PassengingVehicleEntity();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Entity()->GetTransform().Position(), Engine::Vec3(3, 0, 7));
    StepFrames(3);
    EXPECT_FALSE(first);

    // While an exit animation runs the rider cannot leave again, so a mount then spawns nothing.
    StepFrame(2.0);
    rider->vehicleAnimationSeconds = 0.5f;
    rider->ExitVehicleAndForget();
    StepFrame();
    const std::size_t spawned = server->SpawnedObjects().size();
    *done = false;
    mount();
    EXPECT_TRUE(*done);
    EXPECT_EQ(server->SpawnedObjects().size(), spawned);
    EXPECT_EQ(rider->PassengingVehicleEntity(), second);
}

}  // namespace vehicle_test
