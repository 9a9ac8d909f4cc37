/*
 * Drives rigidbodies through the physics engine in fixed 0.02 s frames and checks where they end
 * up, how fast they still move and which collision callbacks they get. Each test builds its scene
 * from spheres and, where contact matters, a floor box whose top lies at y = 0, so a resting
 * sphere's centre sits at its own radius. Bodies are configured first, then stepped, then compared
 * with hand-computed motion or with bounds wide enough for integration error.
 */
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "physics_fixture.h"

#include <glm/geometric.hpp>

namespace Engine::Testing {
namespace {

/// Counts the collision callbacks its object receives and keeps the first impulse.
class CollisionCounter : public Component {
public:
    int enters = 0;
    int stays = 0;
    Vec3 enterImpulse{0.0f};
    // Null until the first enter, so test it before dereferencing.
    Ref<Collider> other;

protected:
    void OnCollisionEnter(const Collision& collision) override
    {
        // The post-increment counts every enter but lets only the first one store its data, so a
        // later bounce can't overwrite the landing impulse.
        if (enters++ == 0) {
            enterImpulse = collision.impulse;
            other = collision.collider;
        }
    }
    void OnCollisionStay(const Collision&) override { ++stays; }
};

class RigidbodyTest : public PhysicsTest {
protected:
    Rigidbody& Ball(Vec3 position, bool kinematicFromTheStart = false)
    {
        SceneObject& object = CreateObject("ball");
        // A body that must begin kinematic is assembled while inactive, so the flag is already set
        // when the object becomes active.
        object.SetActive(!kinematicFromTheStart);
        object.GetTransform().SetPosition(position);
        object.AddComponent<SphereCollider>().SetRadius(0.5f);
        Rigidbody& body = object.AddComponent<Rigidbody>();
        body.SetIsKinematic(kinematicFromTheStart);
        object.SetActive(true);
        return body;
    }
};

struct BodyCase {
    const char* name;
    bool useGravity;
    bool kinematic;
    std::uint32_t constraints;
    Vec3 impulse;
    Vec3 expectedAfterOneSecond;  ///< From a start at (0, 10, 0), well above the floor.
    bool thenDynamic = false;     ///< Made dynamic again after its first frame.
};

TEST_F(RigidbodyTest, GravityKinematicFreezesAndImpulsesMoveTheBodyAsSet)
{
    // The expected falls below have 9.81 written into them, so a changed gravity shows up here
    // first.
    EXPECT_NEAR(Physics::Gravity().y, -9.81f, 1e-3f);
    const BodyCase cases[] = {
        {"kinematic, then dynamic", true, true, FreezeNone, Vec3(0.0f), Vec3(0.0f, 10.0f - 0.5f * 9.81f, 0.0f), true},
        {"falls", true, false, FreezeNone, Vec3(0.0f), Vec3(0.0f, 10.0f - 0.5f * 9.81f, 0.0f)},
        {"no gravity", false, false, FreezeNone, Vec3(0.0f), Vec3(0.0f, 10.0f, 0.0f)},
        {"pushed", false, false, FreezeNone, Vec3(2.0f, 0.0f, 0.0f), Vec3(2.0f, 10.0f, 0.0f)},
        {"frozen", true, false, FreezeAll, Vec3(2.0f, 0.0f, 0.0f), Vec3(0.0f, 10.0f, 0.0f)},
        {"kinematic", true, true, FreezeNone, Vec3(2.0f, 0.0f, 0.0f), Vec3(0.0f, 10.0f, 0.0f)},
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody& body = Ball(Vec3(0.0f, 10.0f, 0.0f), c.thenDynamic);
        body.SetUseGravity(c.useGravity);
        body.SetIsKinematic(c.kinematic);
        body.SetConstraints(c.constraints);
        // With unit mass an impulse of 2 gives 2 m/s, hence the 2 m expected along x after one
        // second.
        body.SetMass(1.0f);
        Frame(0.02);
        if (c.thenDynamic)
            body.SetIsKinematic(false);
        Vec3 start = body.GetTransform().Position();
        body.AddForce(c.impulse, ForceMode::Impulse);
        Frames(50, 0.02);
        // Displacement since the first frame, rebased to y = 10 to match the table. Speed gained
        // in that frame, up to 9.81 * 0.02 = 0.2 m/s, still counts and can add about 0.2 m of
        // fall, which the 0.3 tolerance on y covers.
        Vec3 moved = body.GetTransform().Position() - start + Vec3(0.0f, 10.0f, 0.0f);
        EXPECT_NEAR(moved.x, c.expectedAfterOneSecond.x, 0.15f);
        EXPECT_NEAR(moved.y, c.expectedAfterOneSecond.y, 0.3f);
        EXPECT_NEAR(moved.z, c.expectedAfterOneSecond.z, 0.05f);
        // Every case starts at the same point, so the old body must go before the next is created.
        // The reference is dead after this.
        DestroyImmediate(body.Owner());
    }
}

TEST_F(RigidbodyTest, ALandingBodyReportsEnterWithItsImpulseThenStaysAndBouncesWhenBouncy)
{
    Box("floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(20.0f, 1.0f, 20.0f));
    Rigidbody& body = Ball(Vec3(0.0f, 2.0f, 0.0f));
    CollisionCounter& counter = body.Owner().AddComponent<CollisionCounter>();
    // Falling 1.5 m takes about 0.55 s of these 2 s, which leaves some 70 frames in contact.
    Frames(100, 0.02);
    EXPECT_EQ(counter.enters, 1);
    EXPECT_GT(counter.stays, 10);  // at rest on the floor it keeps touching
    EXPECT_GT(counter.enterImpulse.y, 0.0f);
    ASSERT_TRUE(counter.other);
    EXPECT_EQ(counter.other->Owner().Name(), "floor");
    EXPECT_NEAR(body.GetTransform().Position().y, 0.5f, 0.05f);

    // Set 5 m aside so that it can't touch the first ball, which is still in the scene.
    Rigidbody& bouncy = Ball(Vec3(5.0f, 3.0f, 0.0f));
    bouncy.SetBounciness(1.0f);
    float highestAfterLanding = 0.0f;
    bool landed = false;
    for (int i = 0; i < 150; ++i) {
        Frame(0.02);
        float y = bouncy.GetTransform().Position().y;
        // Latches once the centre is within 0.1 of its resting height of 0.5. Without the latch
        // the starting height of 3 would count as a bounce.
        landed = landed || y < 0.6f;
        if (landed)
            highestAfterLanding = std::max(highestAfterLanding, y);
    }
    EXPECT_GT(highestAfterLanding, 1.5f);
}

TEST_F(RigidbodyTest, ABallRolledAlongTheFloorSlowsAndComesToRest)
{
    // A thrown grenade or a kicked ball rolls on and stops; without rolling resistance it kept its speed for ever.
    Box("floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(200.0f, 1.0f, 200.0f));
    Rigidbody& body = Ball(Vec3(0.0f, 0.5f, 0.0f));
    Frame(0.02);
    body.SetVelocity(Vec3(6.0f, 0.0f, 0.0f));
    // Two seconds in, the ball must have lost at least 2.7 of its 6 m/s yet still be rolling,
    // which rules out both missing resistance and an abrupt stop.
    Frames(100, 0.02);
    const float afterTwoSeconds = glm::length(body.Velocity());
    EXPECT_GT(afterTwoSeconds, 0.5f);
    EXPECT_LT(afterTwoSeconds, 3.3f);
    Frames(400, 0.02);
    EXPECT_LT(glm::length(body.Velocity()), 0.05f);
    // It stopped on the floor some metres on, not far off.
    EXPECT_NEAR(body.GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_GT(body.GetTransform().Position().x, 4.0f);
    // Unslowed, it would cover about 60 m in these ten seconds.
    EXPECT_LT(body.GetTransform().Position().x, 15.0f);
}

TEST_F(RigidbodyTest, ASmallFastBallOnTheFloorRollsOnInsteadOfStickingWhereItTouches)
{
    // Fast enough for the sweep against passing through, a grenade on the ground once stuck where it touched it,
    // its speed growing without moving.
    Box("floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(200.0f, 1.0f, 200.0f));
    SceneObject& object = CreateObject("grenade");
    object.GetTransform().SetPosition(Vec3(0.0f, 0.06f, 0.0f));
    object.AddComponent<SphereCollider>().SetRadius(0.06f);
    Rigidbody& body = object.AddComponent<Rigidbody>();
    Frame(0.02);
    // At 6 m/s the ball covers 0.12 m per frame, its whole diameter.
    body.SetVelocity(Vec3(6.0f, 0.0f, 0.0f));
    float last = 0.0f;
    for (int i = 0; i < 15; ++i) {
        Frames(10, 0.02);
        const Vec3 velocity = body.Velocity();
        // Free fall over the 0.2 s between checks would reach about -1.96 m/s, so unchecked
        // gravity build-up trips this bound.
        EXPECT_GT(velocity.y, -1.0f) << "it is not falling into the floor";
        // Equality is allowed because the ball stops before the loop ends.
        EXPECT_GE(body.GetTransform().Position().x, last) << "it does not go back";
        last = body.GetTransform().Position().x;
    }
    EXPECT_LT(glm::length(body.Velocity()), 0.05f) << "it came to rest";
    EXPECT_NEAR(body.GetTransform().Position().y, 0.06f, 0.02f);
    EXPECT_GT(body.GetTransform().Position().x, 3.0f);
    EXPECT_LT(body.GetTransform().Position().x, 9.0f);
}

}  // namespace
}  // namespace Engine::Testing
