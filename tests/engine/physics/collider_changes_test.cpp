#include "engine/base/triangle_mesh.h"
#include "engine/physics/physics_world.h"
#include "support/engine_test.h"
#include "support/logged_errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace Engine::Testing {
namespace {

class ColliderChangeTest : public EngineTest {
protected:
    /// Whether a small sphere at the point meets the collider, triggers included.
    bool Meets(ColliderId id, Vec3 point) const
    {
        PhysicsWorld::CastShape probe;
        probe.center = point;
        probe.radius = 0.2f;
        std::vector<ColliderId> found;
        world.Overlap(probe, found, LayerMask::everything, QueryTriggerInteraction::Collide);
        return std::find(found.begin(), found.end(), id) != found.end();
    }
    /// Whether the sphere meets it when triggers are left out: the collider is solid.
    bool MeetsSolid(ColliderId id, Vec3 point) const
    {
        PhysicsWorld::CastShape probe;
        probe.center = point;
        probe.radius = 0.2f;
        std::vector<ColliderId> found;
        world.Overlap(probe, found, LayerMask::everything, QueryTriggerInteraction::Ignore);
        return std::find(found.begin(), found.end(), id) != found.end();
    }
    ColliderId Box(Vec3 position, bool trigger)
    {
        ColliderSettings settings;
        settings.shape.type = ShapeType::Box;
        settings.shape.size = Vec3(1.0f);
        settings.pose.position = position;
        settings.trigger = trigger;
        return world.CreateCollider(settings);
    }
    BodyId KinematicBody()
    {
        BodySettings settings;
        settings.kinematic = true;
        settings.useGravity = false;
        return world.CreateBody(settings);
    }

    PhysicsWorld world;
};

TEST_F(ColliderChangeTest, AChildsEnabledStateDecidesWhetherItsShapeIsInTheWorld)
{
    const Vec3 solidAt(0.0f), triggerAt(5.0f, 0.0f, 0.0f);
    const BodyId body = KinematicBody();
    const ColliderId solid = Box(solidAt, false);
    const ColliderId trigger = Box(triggerAt, true);
    world.AttachCollider(body, solid, solidAt, Quat(1.0f, 0.0f, 0.0f, 0.0f));

    // A trigger beside a solid child follows the body on its own; one attached while disabled stays out.
    world.SetColliderEnabled(trigger, false);
    world.AttachCollider(body, trigger, triggerAt, Quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(Meets(trigger, triggerAt));
    world.SetColliderEnabled(trigger, true);
    EXPECT_TRUE(Meets(trigger, triggerAt)) << "enabled again";
    world.SetColliderEnabled(trigger, false);
    EXPECT_FALSE(Meets(trigger, triggerAt)) << "disabled while attached";

    // With the solid child disabled the trigger alone makes up the body's shape, and back.
    world.SetColliderEnabled(trigger, true);
    world.SetColliderEnabled(solid, false);
    EXPECT_FALSE(Meets(solid, solidAt));
    EXPECT_TRUE(Meets(trigger, triggerAt));
    EXPECT_FALSE(MeetsSolid(trigger, triggerAt));
    world.SetColliderEnabled(solid, true);
    EXPECT_TRUE(MeetsSolid(solid, solidAt));
    EXPECT_TRUE(Meets(trigger, triggerAt));

    // A child disabled while the body moves stays out after the move, and joins where the body is when enabled.
    world.SetColliderEnabled(trigger, false);
    const Vec3 shift(0.0f, 0.0f, 10.0f);
    world.SetBodyPose(body, shift, Quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(Meets(trigger, triggerAt + shift));
    world.SetColliderEnabled(trigger, true);
    EXPECT_TRUE(Meets(trigger, triggerAt + shift));
    EXPECT_FALSE(Meets(trigger, triggerAt));

    // Detached, each keeps its own state.
    world.SetColliderEnabled(trigger, false);
    world.DetachCollider(trigger);
    EXPECT_FALSE(Meets(trigger, triggerAt + shift));
    world.SetColliderEnabled(trigger, true);
    EXPECT_TRUE(Meets(trigger, triggerAt + shift));
}

TEST_F(ColliderChangeTest, AConcaveMeshThatCannotBecomeATriggerStaysSolid)
{
    // Two triangles of a floor, and a vertex no triangle uses, which the hull of a trigger would take in.
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {Vec3(-2.0f, 0.0f, -2.0f), Vec3(2.0f, 0.0f, -2.0f), Vec3(2.0f, 0.0f, 2.0f),
                      Vec3(-2.0f, 0.0f, 2.0f), Vec3(0.0f, 1.0f, 0.0f)};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    for (const bool inBody : {false, true}) {
        SCOPED_TRACE(inBody ? "a body's child" : "on its own");
        ColliderSettings settings;
        settings.shape.type = ShapeType::Mesh;
        settings.shape.mesh = mesh;
        const ColliderId floor = world.CreateCollider(settings);
        ASSERT_NE(floor, 0u);
        if (inBody)
            world.AttachCollider(KinematicBody(), floor, Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
        ASSERT_TRUE(MeetsSolid(floor, Vec3(0.5f, 0.0f, 0.5f)));

        mesh->vertices[4].y = std::numeric_limits<float>::quiet_NaN();
        ExpectLoggedError("refused a non-finite mesh vertex");
        world.SetTrigger(floor, true);
        EXPECT_FALSE(world.IsTrigger(floor));
        EXPECT_TRUE(MeetsSolid(floor, Vec3(0.5f, 0.0f, 0.5f))) << "the floor still stops what meets it";

        mesh->vertices[4].y = 1.0f;
        world.SetTrigger(floor, true);
        EXPECT_TRUE(world.IsTrigger(floor));
        EXPECT_FALSE(MeetsSolid(floor, Vec3(0.5f, 0.0f, 0.5f)));
        EXPECT_TRUE(Meets(floor, Vec3(0.0f, 0.5f, 0.0f))) << "a trigger mesh is its hull";
        world.DestroyCollider(floor);
    }
}

TEST_F(ColliderChangeTest, AShapeThatCannotBeBuiltLeavesTheOldOneAnsweringAsBefore)
{
    auto field = std::make_shared<HeightField>();
    field->columns = field->rows = 3;
    field->heights.assign(9, 0.0f);
    field->size = Vec3(4.0f, 1.0f, 4.0f);
    ColliderSettings settings;
    settings.shape.type = ShapeType::HeightField;
    settings.shape.heightField = field;
    const ColliderId ground = world.CreateCollider(settings);
    ASSERT_NE(ground, 0u);
    auto heightAt = [&](Vec3 above) {
        WorldHit hit;
        return world.RaycastCollider(ground, above, Vec3(0.0f, -1.0f, 0.0f), 50.0f, hit) ? hit.point.y : -100.0f;
    };
    const float before = heightAt(Vec3(1.0f, 20.0f, 1.0f));
    ASSERT_NEAR(before, 0.0f, 1e-3f);

    // As many samples as before, raised, the last of them not a number.
    auto broken = std::make_shared<HeightField>(*field);
    broken->heights.assign(9, 5.0f);
    broken->heights.back() = std::numeric_limits<float>::quiet_NaN();
    ShapeDesc shape = settings.shape;
    shape.heightField = broken;
    ExpectLoggedError("refused a non-finite height");
    EXPECT_FALSE(world.SetShape(ground, shape));
    EXPECT_EQ(world.Shape(ground)->heightField, field);
    EXPECT_NEAR(heightAt(Vec3(1.0f, 20.0f, 1.0f)), before, 1e-3f);
    EXPECT_NEAR(heightAt(Vec3(3.0f, 20.0f, 3.0f)), before, 1e-3f);
}

}  // namespace
}  // namespace Engine::Testing
