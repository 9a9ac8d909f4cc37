#include "engine/physics/physics.h"
#include "physics_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Engine::Testing {
namespace {

/// Moves another object when something enters its trigger, as a switch that opens a door.
class MoveOnEnter : public Component {
public:
    Ref<Transform> target;
    Vec3 to{0.0f};
    int enters = 0;

protected:
    void OnTriggerEnter(Collider&) override
    {
        ++enters;
        if (target)
            target->SetPosition(to);
    }
};

/// Moves its object by `step` each fixed step.
class Stepper : public Component {
public:
    Vec3 step{0.0f};

protected:
    void FixedUpdate() override { GetTransform().SetPosition(GetTransform().Position() + step); }
};

class StepSyncTest : public PhysicsTest {
protected:
    static Rigidbody& KinematicSphere(const std::string& name, Vec3 position, bool trigger)
    {
        SceneObject& object = CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<SphereCollider>().SetIsTrigger(trigger);
        Rigidbody& body = object.AddComponent<Rigidbody>();
        body.SetIsKinematic(true);
        return body;
    }
};

TEST_F(StepSyncTest, AColliderMovedByAContactCallbackIsThereForQueriesBeforeTheNextStep)
{
    BoxCollider& plate = Box("plate", Vec3(2.0f, 0.0f, 0.0f), Vec3(1.0f));
    plate.SetIsTrigger(true);
    MoveOnEnter& opener = plate.Owner().AddComponent<MoveOnEnter>();
    BoxCollider& door = Box("door", Vec3(0.0f, 10.0f, 10.0f), Vec3(1.0f));
    opener.target = Ref<Transform>(door.GetTransform());
    opener.to = Vec3(0.0f, 0.0f, 10.0f);
    Rigidbody& walker = KinematicSphere("walker", Vec3(0.0f), true);
    walker.Owner().AddComponent<Stepper>().step = Vec3(0.1f, 0.0f, 0.0f);

    for (int i = 0; i < 40 && opener.enters == 0; ++i)
        Frame(0.02);
    ASSERT_EQ(opener.enters, 1);
    // No step has run since the callback moved the door: the world has it where it went, not where it was.
    EXPECT_TRUE(Physics::Raycast(Vec3(0.0f, 5.0f, 10.0f), Vec3(0.0f, -1.0f, 0.0f), 10.0f));
    EXPECT_FALSE(Physics::Raycast(Vec3(0.0f, 15.0f, 10.0f), Vec3(0.0f, -1.0f, 0.0f), 6.0f));
}

TEST_F(StepSyncTest, AKinematicBodyThatStopsAndGoesMeetsAndLeavesWhatItPassesEachTime)
{
    // Jumps in and out of a zone and rests there between jumps for more steps than the broadphase keeps
    // unmoved objects among the moving ones.
    BoxCollider& zone = Box("zone", Vec3(3.0f, 0.0f, 0.0f), Vec3(2.0f));
    zone.SetIsTrigger(true);
    TriggerCounter& counter = zone.Owner().AddComponent<TriggerCounter>();
    Rigidbody& body = KinematicSphere("body", Vec3(0.0f), true);
    const float places[] = {0.0f, 3.0f, 6.0f, 3.0f, 3.2f, 0.0f};
    const int inside[] = {0, 1, 0, 1, 1, 0};
    int enters = 0, exits = 0;
    for (std::size_t i = 0; i < std::size(places); ++i) {
        SCOPED_TRACE(i);
        body.GetTransform().SetPosition(Vec3(places[i], 0.0f, 0.0f));
        const int stays = counter.stays;
        Frames(5, 0.02);
        enters += inside[i] && (i == 0 || !inside[i - 1]);
        exits += !inside[i] && i > 0 && inside[i - 1];
        EXPECT_EQ(counter.enters, enters);
        EXPECT_EQ(counter.exits, exits);
        EXPECT_EQ(counter.stays - stays, inside[i] && i > 0 && inside[i - 1] ? 5 : inside[i] ? 4 : 0);
        // The queries find it where it stands, and not where it stood.
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vec3(places[i], 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), hit, 10.0f,
                                     LayerMask::everything, QueryTriggerInteraction::Collide));
        EXPECT_NEAR(hit.point.y, inside[i] ? 1.0f : 0.5f, 1e-3f);
    }
}

TEST_F(StepSyncTest, AKinematicBodysSpeedFollowsItsMovesAndItsStops)
{
    Rigidbody& lift = KinematicSphere("lift", Vec3(0.0f), false);
    Stepper& stepper = lift.Owner().AddComponent<Stepper>();
    struct Phase {
        Vec3 step;
        Vec3 speed;  ///< After five steps of it.
    };
    const Phase phases[] = {{Vec3(0.1f, 0.0f, 0.0f), Vec3(5.0f, 0.0f, 0.0f)},
                            {Vec3(0.0f), Vec3(0.0f)},
                            {Vec3(0.0f, 0.0f, -0.04f), Vec3(0.0f, 0.0f, -2.0f)},
                            {Vec3(0.0f), Vec3(0.0f)}};
    for (const Phase& phase : phases) {
        stepper.step = phase.step;
        Frames(5, 0.02);
        EXPECT_NEAR(glm::length(lift.Velocity() - phase.speed), 0.0f, 1e-3f);
    }
    // A speed set by hand on a kinematic body standing still is worked out again from its moves at the next step.
    lift.SetVelocity(Vec3(3.0f, 0.0f, 0.0f));
    Frame(0.02);
    EXPECT_NEAR(glm::length(lift.Velocity()), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace Engine::Testing
