/*
 * Steps a kinematic capsule motor through 0.02 s frames over two box floors, checking its calls to
 * a controller, its grounding status and where it ends up. The driver sits on the motor's object
 * and closes a loop: the motor asks it for rotation and velocity, and it reads the motor's
 * grounding status to choose between walking and falling. It also logs the calls and the ground it
 * is told of, and the tests compare this with the motor's state.
 */
#include "engine/physics/kinematic_motor.h"
#include "engine/base/time.h"
#include "physics_fixture.h"

#include <string>
#include <vector>

namespace Engine::Testing {
namespace {

/// Walks along +z at a set speed with gravity while off stable ground, and writes down every call.
class Driver : public Component, public KinematicMotorController {
public:
    std::vector<std::string> calls;
    std::vector<std::string> grounds;
    float speed = 2.0f;
    float yaw = 90.0f;

    void UpdateRotation(Quat& rotation, float dt) override
    {
        calls.push_back("rotation");
        rotation = glm::angleAxis(glm::radians(yaw), Vec3(0.0f, 1.0f, 0.0f));
    }
    void UpdateVelocity(Vec3& velocity, float dt) override
    {
        calls.push_back("velocity");
        // The lookup goes through the driver's own object, so the driver has to be on the same
        // object as the motor.
        bool stable = GetComponent<KinematicMotor>()->GroundingStatus().isStableOnGround;
        // Only y carries over from the incoming velocity, so a fall gains 9.81 * 0.02 = 0.196 each
        // step, while x and z are set afresh.
        velocity = Vec3(0.0f, stable ? 0.0f : velocity.y - 9.81f * dt, speed);
    }
    void AfterUpdate(float) override { calls.push_back("after"); }
    void OnGroundHit(Collider& collider, Vec3 normal, Vec3 point) override
    {
        calls.push_back("ground");
        grounds.push_back(collider.Owner().Name());
        lastNormal = normal;
        lastPoint = point;
    }
    Vec3 lastNormal{0.0f};
    Vec3 lastPoint{0.0f};
};

class KinematicMotorTest : public PhysicsTest {
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        // The top lies at -0.5 + 0.5 = 0 and the floor spans z from -5 to 5.
        Box("floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(20.0f, 1.0f, 10.0f));
        // A drop of 0.2 at z = 5 onto a lower floor that goes on to z = 15.
        Box("lower", Vec3(0.0f, -0.7f, 10.0f), Vec3(20.0f, 1.0f, 10.0f));
        SceneObject& object = CreateObject("body");
        object.GetTransform().SetPosition(Vec3(0.0f, 0.0f, 0.0f));
        motor = Ref<KinematicMotor>(object.AddComponent<KinematicMotor>());
        driver = Ref<Driver>(object.AddComponent<Driver>());
        // The center is 0.9 up, half of the 1.8 height, so the object's position is the capsule's
        // foot and it starts standing on the floor.
        motor->SetCapsuleDimensions(0.4f, 1.8f, 0.9f);
        motor->SetController(*driver);
    }

    Ref<KinematicMotor> motor;
    Ref<Driver> driver;
};

TEST_F(KinematicMotorTest, CallsItsControllerInOrderEachStepAndStandsOnStableGround)
{
    Frame(0.02);
    ASSERT_GE(driver->calls.size(), 4u);
    // Drops the first frame's calls, so that the five frames below give exactly 5 * 4 = 20.
    driver->calls.clear();
    Frames(5, 0.02);
    ASSERT_EQ(driver->calls.size(), 20u) << "one step a fixed step";
    for (std::size_t i = 0; i < driver->calls.size(); i += 4) {
        EXPECT_EQ(driver->calls[i], "rotation");
        EXPECT_EQ(driver->calls[i + 1], "velocity");
        EXPECT_EQ(driver->calls[i + 2], "ground");
        EXPECT_EQ(driver->calls[i + 3], "after");
    }
    EXPECT_TRUE(motor->GroundingStatus().isStableOnGround);
    EXPECT_EQ(driver->grounds.back(), "floor");
    EXPECT_NEAR(driver->lastNormal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(driver->lastPoint.y, 0.0f, 0.05f);
    // Six steps have run with the first frame, 0.12 s in all, so z is 0.24. The velocity is in
    // world space: the 90 degree yaw does not turn the walk.
    EXPECT_NEAR(motor->GetTransform().Position().z, 2.0f * 0.12f, 0.02f);
    EXPECT_NEAR(motor->GetTransform().EulerAngles().y, 90.0f, 0.1f);
    EXPECT_EQ(motor->GetComponent<CapsuleCollider>()->Radius(), 0.4f) << "the collider keeps the capsule's size";
    EXPECT_EQ(motor->GetComponent<CapsuleCollider>()->Center(), Vec3(0.0f, 0.9f, 0.0f));

    driver->calls.clear();
    motor->Simulate(0.0f);
    EXPECT_TRUE(driver->calls.empty()) << "no step without time";
    motor->SetEnabled(false);
    Frames(3, 0.02);
    EXPECT_TRUE(driver->calls.empty()) << "a disabled motor does not step";
}

TEST_F(KinematicMotorTest, SnapsDownSmallDropsUnlessForcedOffTheGround)
{
    // Walk over the 0.2 drop at z = 5: snapped, it stays stable all the way.
    motor->SetPosition(Vec3(0.0f, 0.0f, 4.0f));
    Frame(0.02);
    bool alwaysStable = true;
    // With the frame above, 51 steps at speed 2 cover about 2.04, from z = 4 to 6.04, well past
    // the edge at 5.
    for (int i = 0; i < 50; ++i) {
        Frame(0.02);
        alwaysStable = alwaysStable && motor->GroundingStatus().isStableOnGround;
    }
    EXPECT_TRUE(alwaysStable);
    EXPECT_NEAR(motor->GetTransform().Position().y, -0.2f, 0.03f);
    EXPECT_EQ(driver->grounds.back(), "lower");

    // Forced off the ground, it is not stable for that time even standing on the floor, then is again.
    motor->ForceUnground(0.1f);
    Frame(0.02);
    EXPECT_FALSE(motor->GroundingStatus().isStableOnGround);
    // Seven steps since the call make 0.14 s, past the 0.1 s asked for.
    Frames(6, 0.02);
    EXPECT_TRUE(motor->GroundingStatus().isStableOnGround);

    // Placed at once by SetPosition, with nothing in between.
    motor->SetPosition(Vec3(3.0f, 2.0f, 0.0f));
    // Read before a frame runs, so the comparison can be exact.
    EXPECT_EQ(motor->GetTransform().Position(), Vec3(3.0f, 2.0f, 0.0f));
    Frame(0.02);
    EXPECT_FALSE(motor->GroundingStatus().foundAnyGround) << "in the air above the floor";
    EXPECT_NEAR(motor->GetTransform().Position().x, 3.0f, 1e-4f);
}

}  // namespace
}  // namespace Engine::Testing
