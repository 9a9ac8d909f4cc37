#include "engine/base/triangle_mesh.h"
#include "engine/physics/physics.h"
#include "physics_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace Engine::Testing {
namespace {

/// Turns its body's colliders solid when they first touch something solid, as a thrown body leaving its thrower.
class SolidOnTouch : public Component {
public:
    int enters = 0;
    float heightAtEnter = 0.0f;
    bool solidify = true;

protected:
    void OnTriggerEnter(Collider& other) override
    {
        if (other.IsTrigger())
            return;
        if (enters++ == 0)
            heightAtEnter = GetComponent<Rigidbody>()->Position().y;
        if (solidify)
            for (const Ref<Collider>& collider : Owner().GetComponents<Collider>())
                collider->SetIsTrigger(false);
    }
};

class FastBodyTest : public PhysicsTest {
protected:
    /// A square of two triangles facing up, with no thickness, at height 0.
    static MeshCollider& ThinGround(float half = 20.0f)
    {
        auto mesh = std::make_shared<TriangleMesh>();
        mesh->vertices = {{-half, 0.0f, -half}, {half, 0.0f, -half}, {half, 0.0f, half}, {-half, 0.0f, half}};
        mesh->indices = {0, 2, 1, 0, 3, 2};
        MeshCollider& ground = CreateObject("ground").AddComponent<MeshCollider>();
        ground.SetMesh(mesh);
        return ground;
    }

    static Rigidbody& Grenade(Vec3 position, bool trigger)
    {
        SceneObject& object = CreateObject("grenade");
        object.GetTransform().SetPosition(position);
        SphereCollider& sphere = object.AddComponent<SphereCollider>();
        sphere.SetRadius(0.06f);
        sphere.SetIsTrigger(trigger);
        Rigidbody& body = object.AddComponent<Rigidbody>();
        body.SetBounciness(0.3f);
        return body;
    }
};

struct Throw {
    const char* name;
    Vec3 velocity;
    bool thinBox;  ///< A box 2 cm thick in place of the mesh.
};

TEST_F(FastBodyTest, ASmallBallThrownFastStopsOnThinGroundInsteadOfPassingIt)
{
    const Throw throws[] = {
        {"straight down at 40 m/s", Vec3(0.0f, -40.0f, 0.0f), false},
        {"down and forward", Vec3(12.0f, -25.0f, 5.0f), false},
        {"at a thin box", Vec3(3.0f, -30.0f, 0.0f), true},
    };
    for (const Throw& t : throws) {
        SCOPED_TRACE(t.name);
        Collider& ground =
            t.thinBox ? static_cast<Collider&>(Box("slab", Vec3(0.0f, -0.01f, 0.0f), Vec3(40.0f, 0.02f, 40.0f)))
                      : ThinGround();
        Rigidbody& ball = Grenade(Vec3(0.0f, 1.7f, 0.0f), false);
        Frame(0.02);
        ball.SetVelocity(t.velocity);
        float lowest = ball.GetTransform().Position().y;
        for (int i = 0; i < 300; ++i) {
            Frame(0.02);
            lowest = std::min(lowest, ball.GetTransform().Position().y);
        }
        EXPECT_GT(lowest, -0.03f);
        EXPECT_NEAR(ball.GetTransform().Position().y, 0.06f, 0.03f);
        DestroyImmediate(ball.Owner());
        DestroyImmediate(ground.Owner());
    }
}

TEST_F(FastBodyTest, AFastBallOfTriggersIsToldOfTheGroundWhereItMeetsIt)
{
    // Turned solid on the touch, it lands and stays on the ground.
    ThinGround();
    Rigidbody& grenade = Grenade(Vec3(0.0f, 1.5f, 0.0f), true);
    SolidOnTouch& landing = grenade.Owner().AddComponent<SolidOnTouch>();
    Frame(0.02);
    grenade.SetVelocity(Vec3(8.0f, -30.0f, 0.0f));
    Frames(100, 0.02);
    EXPECT_EQ(landing.enters, 1);
    EXPECT_NEAR(landing.heightAtEnter, 0.06f, 0.03f);
    EXPECT_NEAR(grenade.GetTransform().Position().y, 0.06f, 0.03f);

    // Left a trigger, it is told, then goes on through as triggers do.
    Rigidbody& passing = Grenade(Vec3(5.0f, 1.5f, 5.0f), true);
    SolidOnTouch& told = passing.Owner().AddComponent<SolidOnTouch>();
    told.solidify = false;
    Frame(0.02);
    passing.SetVelocity(Vec3(0.0f, -30.0f, 0.0f));
    Frames(20, 0.02);
    EXPECT_EQ(told.enters, 1);
    EXPECT_LT(passing.GetTransform().Position().y, -3.0f);
}

TEST_F(FastBodyTest, AFastBallRollsOnAlongTheGroundItTouchesAndBouncesOffAWall)
{
    ThinGround(100.0f);
    Rigidbody& ball = Grenade(Vec3(0.0f, 0.06f, 0.0f), false);
    ball.SetBounciness(0.0f);
    Frames(10, 0.02);
    ball.SetVelocity(Vec3(20.0f, 0.0f, 0.0f));
    Frames(25, 0.02);
    EXPECT_GT(ball.GetTransform().Position().x, 5.0f);  // not held by the ground it touches
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.06f, 0.03f);

    // A thin wall ahead: it stops there rather than passing it.
    Box("wall", Vec3(20.0f, 1.0f, 0.0f), Vec3(0.02f, 2.0f, 10.0f));
    ball.SetVelocity(Vec3(40.0f, 0.0f, 0.0f));
    Frames(50, 0.02);
    EXPECT_LT(ball.GetTransform().Position().x, 20.0f);
}

}  // namespace
}  // namespace Engine::Testing
