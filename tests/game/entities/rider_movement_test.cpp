/*
 * Seats two players in one networked car and checks that their movement components are switched
 * off while they sit and back on after they leave. SetUp builds the car copies and has the server
 * spawn one; the test then sends enter and exit commands from the clients' own player copies and
 * runs frames until the seat state has reached the copies it reads. The car's own movement has to
 * stay enabled throughout the ride.
 */
#include "player_net_fixture.h"

#include "game/entities/vehicle/vehicle_entity.h"

#include "engine/scene/object_lifetime.h"

namespace rider_movement_test {

using namespace player_net_fixture;

constexpr Engine::ObjectId CarId = 711;

/// A rider's own movement sleeps while it sits: a character controller left in the world inside the vehicle's would
/// push the vehicle away every step.
class RiderMovementTest : public PlayerNetTest {
protected:
    void SetUp() override
    {
        PlayerNetTest::SetUp();
        for (const char* name : {"server car", "first client's car", "second client's car"}) {
            Engine::SceneObject& object = Engine::CreateObject(name);
            object.GetTransform().SetPosition({2, 0, 0});
            auto& identity = object.AddComponent<Engine::NetworkIdentity>();
            identity.isSceneObject = true;
            identity.sceneObjectId = CarId;
            object.AddComponent<Engine::SphereCollider>().SetRadius(1.0f);
            object.AddComponent<RecordingMovement>();
            auto& vehicle = object.AddComponent<Korvane::VehicleEntity>();
            vehicle.activatableDistance = 3;
            vehicle.hp.baseAmount = 50;
            vehicle.seats.resize(2);
            // The loop makes three objects with the same scene id, so a client can match its own
            // car to the spawned one. The first, the server's, is kept here and is the one passed
            // to Spawn.
            if (!car)
                car = Engine::Ref<Korvane::VehicleEntity>(vehicle);
        }
        ASSERT_TRUE(server->Spawn(*car->Identity(), CarId));
        updated.push_back(car);
        ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(Mirror<Korvane::VehicleEntity>(*clients[1], CarId)); }));
    }

    Engine::Ref<Korvane::VehicleEntity> car;
};

TEST_F(RiderMovementTest, TheRidersMovementIsSwitchedOffOnEverySideUntilItGetsOff)
{
    const Engine::Ref<RecordingMovement> driving = a->GetComponent<RecordingMovement>();
    const Engine::Ref<RecordingMovement> riding = b->GetComponent<RecordingMovement>();
    const Engine::Ref<RecordingMovement> ridingAtB = bOwn->GetComponent<RecordingMovement>();
    aOwn->CallCmdEnterVehicle(CarId, 0);
    bOwn->CallCmdEnterVehicle(CarId, 1);
    // The driver is awaited on a, but the passenger on its own client's copy, because that copy is
    // checked below as well.
    ASSERT_TRUE(FramesUntil([&] { return a->PassengingVehicleEntity() && bOwn->PassengingVehicleEntity(); }));
    Frames(2);
    EXPECT_FALSE(driving->IsEnabled());
    EXPECT_FALSE(riding->IsEnabled());
    EXPECT_FALSE(ridingAtB->IsEnabled()) << "the passenger's own client still moves it";
    EXPECT_TRUE(car->GetComponent<RecordingMovement>()->IsEnabled());

    bOwn->CallCmdExitVehicle();
    aOwn->CallCmdExitVehicle();
    ASSERT_TRUE(FramesUntil([&] { return !a->PassengingVehicleEntity() && !bOwn->PassengingVehicleEntity(); }));
    Frames(2);
    EXPECT_TRUE(driving->IsEnabled());
    EXPECT_TRUE(riding->IsEnabled());
    EXPECT_TRUE(ridingAtB->IsEnabled());
}

}  // namespace rider_movement_test
