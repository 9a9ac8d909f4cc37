/*
 * Tests the 3D physics queries against scenes whose answers can be worked out by hand or by a
 * second route. The simpler tests compare rays, casts and overlaps with known distances to a row
 * of walls that the fixture builds before each test. The larger ones fill the world with many
 * shapes and demand that a shortcut, such as gathered neighbours, a capped buffer or an overlap
 * worked out ahead, gives the same answer as the full query. Scenes of their own mostly stand at
 * other heights, so that the walls do not mix into their results. Changes to a scene are normally
 * followed by a frame or a sync before the next query.
 */
#include "engine/base/worker_pool.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_scene.h"
#include "physics_fixture.h"
#include "support/logged_errors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace Engine::Testing {
namespace {

// Holds the row of walls that most tests here measure against; the numbers in their expectations
// come from the positions set below.
class QueryTest : public PhysicsTest {
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        // A row of walls along +x at 2, 4, 6, 8; the one at 4 is a trigger, the one at 6 on layer 5.
        for (int i = 1; i <= 4; ++i) {
            // The size is the full extent, so a wall 0.2 thick has its near face 0.1 before its
            // centre: 1.9, 3.9, 5.9 and 7.9 along x. These four numbers return in the expected
            // distances further down.
            BoxCollider& wall = Box("wall" + std::to_string(i), Vec3(2.0f * i, 0.0f, 0.0f), Vec3(0.2f, 4.0f, 4.0f));
            walls[i - 1] = &wall;
        }
        walls[1]->SetIsTrigger(true);
        walls[2]->Owner().SetLayer(5);
        // The trigger flag and the layer are set before this frame, so the tests start from a
        // world that has already stepped with them.
        Frame(0.02);
    }

    // Plain pointers to colliders owned elsewhere: walls[0] is the wall at x = 2. A test that
    // destroyed a wall would leave its entry dangling.
    std::array<BoxCollider*, 4> walls{};
};

TEST_F(QueryTest, RayFindsTheNearestAndHonoursMaskAndTriggerRule)
{
    struct Case {
        std::uint32_t mask;
        QueryTriggerInteraction triggers;
        bool hitTriggersGlobally;
        int expectedWall;  // 1-based
    };
    // The second mask leaves out layer 0, which drops walls 1, 2 and 4, so the ray goes on to wall
    // 3 on layer 5. In the third row the query's own Collide stands against a global rule of
    // false, with the solid wall 1 still the nearest.
    const Case cases[] = {
        {LayerMask::everything, QueryTriggerInteraction::UseGlobal, true, 1},
        {~LayerMask::Of(0), QueryTriggerInteraction::UseGlobal, true, 3},
        {LayerMask::everything, QueryTriggerInteraction::Collide, false, 1},
    };
    for (const Case& c : cases) {
        Physics::SetQueriesHitTriggers(c.hitTriggersGlobally);
        RaycastHit hit;
        // The direction has length 3, which must not change which wall is found.
        ASSERT_TRUE(Physics::Raycast(Vec3(0.0f), Vec3(3.0f, 0.0f, 0.0f), hit, 100.0f, c.mask, c.triggers));
        EXPECT_EQ(hit.collider.Get(), walls[c.expectedWall - 1]);
        EXPECT_EQ(hit.transform.Get(), &walls[c.expectedWall - 1]->GetTransform());
    }
    // From between the first and second wall: the trigger answers to the rule.
    Vec3 origin(3.0f, 0.0f, 0.0f);
    RaycastHit hit;
    // The ray starts at x = 3 and the trigger's near face is at 3.9, hence a distance of 0.9 and a
    // normal pointing back along -x.
    Physics::SetQueriesHitTriggers(true);
    ASSERT_TRUE(Physics::Raycast(origin, Vec3(1.0f, 0.0f, 0.0f), hit));
    EXPECT_EQ(hit.collider.Get(), walls[1]);
    EXPECT_NEAR(hit.distance, 0.9f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 3.9f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    // Ignore in the query wins over the global rule, which is still true here, so the ray passes
    // the trigger and meets the wall at 6.
    ASSERT_TRUE(Physics::Raycast(origin, Vec3(1.0f, 0.0f, 0.0f), hit, 100.0f, Physics::defaultMask,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider.Get(), walls[2]);
    // Now the global rule alone lets the ray through, since the call names no rule of its own. The
    // nearest solid face is then 2.9 away, so the ray of length 0.5 below meets nothing.
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast(origin, Vec3(1.0f, 0.0f, 0.0f), hit));
    EXPECT_EQ(hit.collider.Get(), walls[2]);
    // Too short.
    EXPECT_FALSE(Physics::Raycast(origin, Vec3(1.0f, 0.0f, 0.0f), 0.5f));
}

// Layer 2 is the one that the default mask leaves out. A query reaches it only through a mask
// given by the caller.
TEST_F(QueryTest, IgnoreRaycastLayerIsFoundOnlyWhenTheMaskNamesIt)
{
    walls[0]->Owner().SetLayer(2);
    Frame(0.02);
    RaycastHit hit;
    // The next wall along the ray is the trigger at x = 4, so this also relies on triggers being
    // counted by default.
    ASSERT_TRUE(Physics::Raycast(Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), hit));
    EXPECT_EQ(hit.collider.Get(), walls[1]);
    ASSERT_TRUE(Physics::Raycast(Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), hit, 100.0f, LayerMask::Of(2)));
    EXPECT_EQ(hit.collider.Get(), walls[0]);
}

// Covers what happens when there are more hits than slots: four walls lie along the ray, and the
// buffer holds two. The vector versions have no such limit.
TEST_F(QueryTest, CappedBuffersKeepTheNearestAndVectorsGetAll)
{
    std::array<RaycastHit, 2> two;
    int count = Physics::RaycastNonAlloc(Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), two, 100.0f, LayerMask::everything,
                                         QueryTriggerInteraction::Collide);
    ASSERT_EQ(count, 2);
    // The hits go into a set because the test asks only which walls were kept, not in which order
    // they lie in the buffer.
    std::set<const Collider*> found{two[0].collider.Get(), two[1].collider.Get()};
    EXPECT_EQ(found, (std::set<const Collider*>{walls[0], walls[1]}));

    count = Physics::SphereCastNonAlloc(Vec3(0.0f), 0.5f, Vec3(1.0f, 0.0f, 0.0f), two, 100.0f, LayerMask::everything,
                                        QueryTriggerInteraction::Collide);
    ASSERT_EQ(count, 2);
    found = {two[0].collider.Get(), two[1].collider.Get()};
    EXPECT_EQ(found, (std::set<const Collider*>{walls[0], walls[1]}));

    EXPECT_EQ(Physics::RaycastAll(Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), 100.0f, LayerMask::everything,
                                  QueryTriggerInteraction::Collide)
                  .size(),
              4u);
    // Only the trigger at x = 4 drops out, which leaves three of the four.
    EXPECT_EQ(Physics::RaycastAll(Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), 100.0f, LayerMask::everything,
                                  QueryTriggerInteraction::Ignore)
                  .size(),
              3u);

    std::array<Ref<Collider>, 8> overlaps;
    // The sphere stands midway between two walls whose facing sides are at 2.1 and 3.9, both 0.9
    // away, so a radius of 1.2 reaches both.
    count = Physics::OverlapSphereNonAlloc(Vec3(3.0f, 0.0f, 0.0f), 1.2f, overlaps);
    EXPECT_EQ(count, 2);
    // The box is given by half extents. Turned 45 degrees about y, its corners reach 0.5 * 1.414 =
    // 0.707 along x, short of the 0.9 to either wall.
    count = Physics::OverlapBoxNonAlloc(Vec3(3.0f, 0.0f, 0.0f), Vec3(0.5f), overlaps,
                                        glm::angleAxis(glm::radians(45.0f), Vec3(0.0f, 1.0f, 0.0f)));
    EXPECT_EQ(count, 0);
    // A quarter turn about y brings the long half extent of 1.5 from z onto x. The box then spans
    // 1.5 to 4.5 and meets both walls; if the turn were left out it would span only 2.5 to 3.5 and
    // meet none.
    count = Physics::OverlapBoxNonAlloc(Vec3(3.0f, 0.0f, 0.0f), Vec3(0.5f, 0.5f, 1.5f), overlaps,
                                        glm::angleAxis(glm::radians(90.0f), Vec3(0.0f, 1.0f, 0.0f)));
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(Physics::CheckSphere(Vec3(2.0f, 0.0f, 0.0f), 0.2f));
    // From x = 3 the nearest face is 0.9 away, well beyond 0.2.
    EXPECT_FALSE(Physics::CheckSphere(Vec3(3.0f, 0.0f, 0.0f), 0.2f));
}

TEST_F(QueryTest, OverlapsOfBodiesHonourTheirCollidersLayersAndTriggers)
{
    // Away from the walls: a kinematic body with a trigger, and a dynamic one with a solid on layer 5, side by side.
    auto carried = [&](const std::string& name, float x, bool trigger, int layer) -> SphereCollider& {
        SceneObject& object = CreateObject(name);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(Vec3(x, 10.0f, 0.0f));
        SphereCollider& sphere = object.AddComponent<SphereCollider>();
        sphere.SetIsTrigger(trigger);
        Rigidbody& body = object.AddComponent<Rigidbody>();
        // The trigger flag also decides the kind of body: the hit box is kinematic, the crate
        // dynamic. Gravity is off for both, so the dynamic crate does not fall away from y = 10
        // while frames run.
        body.SetIsKinematic(trigger);
        body.SetUseGravity(false);
        return sphere;
    };
    SphereCollider& hitBox = carried("hit box", 0.0f, true, 0);
    SphereCollider& crate = carried("crate", 1.0f, false, 5);
    Frame(0.02);
    struct Case {
        std::uint32_t mask;
        QueryTriggerInteraction triggers;
        std::set<const Collider*> found;
    };
    // The four rows cross the two filters. In the last one the mask drops the crate and the
    // trigger rule drops the hit box, so the answer has to be empty.
    const Case cases[] = {
        {LayerMask::everything, QueryTriggerInteraction::Collide, {&hitBox, &crate}},
        {LayerMask::everything, QueryTriggerInteraction::Ignore, {&crate}},
        {~LayerMask::Of(5), QueryTriggerInteraction::Collide, {&hitBox}},
        {~LayerMask::Of(5), QueryTriggerInteraction::Ignore, {}},
    };
    const auto overlapping = [](std::uint32_t mask, QueryTriggerInteraction triggers) {
        std::array<Ref<Collider>, 8> overlaps;
        // The probe stands halfway between the two centres, 0.5 from each, so with a radius of 1
        // both spheres are in reach and only the filters decide.
        const int count = Physics::OverlapSphereNonAlloc(Vec3(0.5f, 10.0f, 0.0f), 1.0f, overlaps, mask, triggers);
        std::set<const Collider*> found;
        for (int i = 0; i < count; ++i)
            found.insert(overlaps[static_cast<std::size_t>(i)].Get());
        return found;
    };
    for (const Case& c : cases)
        EXPECT_EQ(overlapping(c.mask, c.triggers), c.found);
    // Rays and casts that pass triggers over go through the body of triggers, and meet it once it is solid.
    const auto rayMeets = [](QueryTriggerInteraction triggers) {
        // The ray falls from y = 12 to y = 8 at x = 0, straight through the hit box at y = 10 and
        // past the crate at x = 1.
        RaycastHit hit;
        return Physics::Raycast(Vec3(0.0f, 12.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), hit, 4.0f, LayerMask::everything,
                                triggers);
    };
    EXPECT_FALSE(rayMeets(QueryTriggerInteraction::Ignore));
    EXPECT_TRUE(rayMeets(QueryTriggerInteraction::Collide));
    // Only the collider's flag changes; the body stays kinematic. The frame that follows lets the
    // change reach the world before it is queried again.
    hitBox.SetIsTrigger(false);
    Frame(0.02);
    EXPECT_EQ(overlapping(LayerMask::everything, QueryTriggerInteraction::Ignore),
              (std::set<const Collider*>{&hitBox, &crate}));
    EXPECT_TRUE(rayMeets(QueryTriggerInteraction::Ignore));
}

TEST_F(QueryTest, SphereOverlapsMeetBoxesAndCapsulesExactlyAtTheirTurnedScaledPoses)
{
    // A box turned and stretched, with its centre off the origin; a capsule along its own x on a turned body.
    BoxCollider& box = Box("crate", Vec3(0.0f, 20.0f, 0.0f), Vec3(2.0f, 1.0f, 2.0f), Vec3(0.0f, 45.0f, 0.0f));
    // The centre is in local units and scales with the object. With a y scale of 2 the box is 2
    // high and its centre lies 1 above the object, so in local space it spans 0 to 1 in y.
    box.SetCenter(Vec3(0.0f, 0.5f, 0.0f));
    box.GetTransform().SetLocalScale(Vec3(1.0f, 2.0f, 1.0f));
    SceneObject& rod = CreateObject("rod");
    rod.GetTransform().SetPosition(Vec3(0.0f, 30.0f, 0.0f));
    rod.GetTransform().SetEulerAngles(Vec3(0.0f, 90.0f, 30.0f));
    CapsuleCollider& capsule = rod.AddComponent<CapsuleCollider>();
    capsule.SetDirection(0);
    capsule.SetRadius(0.5f);
    // The height includes both caps. With a radius of 0.5 the inner segment is 2 long, so the tips
    // lie 1.5 from the centre along the local x axis.
    capsule.SetHeight(3.0f);
    capsule.SetCenter(Vec3(0.0f, 1.0f, 0.0f));
    Rigidbody& body = rod.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    Frame(0.02);

    struct Case {
        const char* what;
        Collider* collider;
        Vec3 local;  // the probe's centre in the collider object's own (scaled) space
        float radius;
        bool touching;
    };
    // The pairs stand 0.01 to either side of touching. For the box face at local x = 1, a probe at
    // 1.24 is 0.24 away and one at 1.26 is 0.26, against a radius of 0.25. At the edge, 0.1 of
    // local height counts as 0.2 in the world, which gives the square root of 0.08, about 0.28.
    // Beside the cap, the probe is 0.707 from the segment's end at (1, 1, 0), less the radius of
    // 0.5.
    const Case cases[] = {
        {"box face, just inside", &box, Vec3(1.24f, 0.5f, 0.0f), 0.25f, true},
        {"box face, just outside", &box, Vec3(1.26f, 0.5f, 0.0f), 0.25f, false},
        {"box edge, out of reach", &box, Vec3(1.2f, 1.1f, 0.0f), 0.25f, false},  // 0.28 from the edge
        {"box edge, in reach", &box, Vec3(1.2f, 1.1f, 0.0f), 0.32f, true},
        {"box inside", &box, Vec3(0.0f, 0.5f, 0.0f), 0.01f, true},
        {"capsule cap, just inside", &capsule, Vec3(1.74f, 1.0f, 0.0f), 0.25f, true},
        {"capsule cap, just outside", &capsule, Vec3(1.76f, 1.0f, 0.0f), 0.25f, false},
        {"capsule beside the cap, in reach", &capsule, Vec3(1.5f, 1.5f, 0.0f), 0.25f, true},  // 0.21 away
        {"capsule beside the cap, out of reach", &capsule, Vec3(1.5f, 1.5f, 0.0f), 0.15f, false},
        {"capsule side, just outside", &capsule, Vec3(0.0f, 1.0f, 0.76f), 0.25f, false},
        {"capsule side, just inside", &capsule, Vec3(0.0f, 1.0f, 0.74f), 0.25f, true},
    };
    for (const Case& c : cases) {
        // The probe goes through the object's whole transform, so the table can be written in the
        // collider's own axes while the query sees a turned and stretched pose. The radius is not
        // transformed and stays in world units.
        const Vec3 centre = c.collider->GetTransform().TransformPoint(c.local);
        std::array<Ref<Collider>, 8> overlaps;
        const int count = Physics::OverlapSphereNonAlloc(centre, c.radius, overlaps);
        // Only the first count slots belong to the answer, so the search stops there.
        const bool found = std::find(overlaps.begin(), overlaps.begin() + count, Ref<Collider>(*c.collider)) !=
                           overlaps.begin() + count;
        EXPECT_EQ(found, c.touching) << c.what;
        // CheckSphere does not say what it met, so this holds only while no other collider stands
        // near the probes. That is why the crate is at y = 20 and the rod at y = 30.
        EXPECT_EQ(Physics::CheckSphere(centre, c.radius), c.touching) << c.what;
    }
}

TEST_F(QueryTest, CapsuleCastsAndPushesMeetShapesAtTheEdgeOfReach)
{
    // An upright capsule passes each shape a hair inside its reach or a little outside, moving down, across and
    // slantwise: the narrow phase must see every meeting, whatever the shape's turn or body.
    BoxCollider& box = Box("turned", Vec3(0.0f, -40.0f, 20.0f), Vec3(2.0f, 1.0f, 2.0f), Vec3(0.0f, 10.0f, 0.0f));
    BoxCollider& level = Box("level", Vec3(20.0f, -40.0f, 20.0f), Vec3(2.0f, 1.0f, 2.0f));
    SphereCollider& ball = CreateObject("ball").AddComponent<SphereCollider>();
    ball.GetTransform().SetPosition(Vec3(5.0f, -40.0f, 20.0f));
    CapsuleCollider& post = CreateObject("post").AddComponent<CapsuleCollider>();
    post.GetTransform().SetPosition(Vec3(10.0f, -40.0f, 20.0f));
    post.SetRadius(0.4f);
    post.SetHeight(2.0f);
    post.SetCenter(Vec3(0.0f));
    SceneObject& rod = CreateObject("rod");
    rod.GetTransform().SetPosition(Vec3(15.0f, -40.0f, 20.0f));
    rod.GetTransform().SetEulerAngles(Vec3(0.0f, 0.0f, 30.0f));
    CapsuleCollider& tilted = rod.AddComponent<CapsuleCollider>();
    tilted.SetDirection(0);
    tilted.SetRadius(0.4f);
    // The inner segment reaches 2 / 2 - 0.4 = 0.6 to each side of the centre; the same 0.6 is used
    // below to find the rod's end.
    tilted.SetHeight(2.0f);
    tilted.SetCenter(Vec3(0.0f));
    Rigidbody& body = rod.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    Frame(0.02);
    // From here on the test speaks to the world itself, which takes cast shapes and reports
    // collider ids instead of references.
    const PhysicsWorld& world = PhysicsScene::Find(&box.Owner().GetScene())->World();

    // The box is 2 wide, so one unit vector along its turned x axis leads from its centre to the
    // middle of the face.
    const Vec3 facing = box.GetTransform().TransformDirection(Vec3(1.0f, 0.0f, 0.0f));
    // The world position of the centre of the rod's upper cap. The point of the rod furthest along
    // +x lies one cap radius, 0.4, beyond it, however the rod is tilted.
    const Vec3 end = rod.GetTransform().TransformPoint(Vec3(0.6f, 0.0f, 0.0f));
    struct Shape {
        const char* what;
        Collider* collider;
        Vec3 surface;  // the point of the shape nearest the capsule's path
        Vec3 out;      // level, away from the shape
    };
    const Shape shapes[] = {
        {"turned box face", &box, box.GetTransform().Position() + facing, facing},
        {"level box face", &level, Vec3(21.0f, -40.0f, 20.0f), Vec3(1.0f, 0.0f, 0.0f)},
        {"sphere", &ball, Vec3(5.5f, -40.0f, 20.0f), Vec3(1.0f, 0.0f, 0.0f)},
        {"upright capsule", &post, Vec3(10.4f, -40.0f, 20.0f), Vec3(1.0f, 0.0f, 0.0f)},
        {"tilted capsule on a body", &tilted, end + Vec3(0.4f, 0.0f, 0.0f), Vec3(1.0f, 0.0f, 0.0f)},
    };
    const Vec3 up(0.0f, 1.0f, 0.0f);
    constexpr float radius = 0.25f;
    for (const Shape& shape : shapes) {
        // Level and at right angles to out, so moving along it, or up and down, keeps the distance
        // to the surface point's plane unchanged during the whole cast.
        const Vec3 along = glm::cross(shape.out, up);
        // The first clearance overlaps by 3 mm and the second misses by 2 cm. The margin outside
        // is wider, so that a miss does not hang on the last millimetre.
        for (const float clearance : {-0.003f, 0.02f}) {
            const bool meets = clearance < 0.0f;
            // Where the capsule's centre is when it passes the shape: 0.247 out from the surface
            // in the meeting case, 0.27 in the missing one.
            const Vec3 pass = shape.surface + shape.out * (radius + clearance);
            struct Move {
                const char* how;
                Vec3 start;
                Vec3 direction;
            };
            // Each move leads through pass. The slantwise one reaches it after 3 * 1.414 = 4.24,
            // half of the cast length of 8.49 used below, so the cast runs as far beyond the shape
            // as it came.
            const Move moves[] = {
                {"down", pass + up * 3.0f, -up},
                {"across", pass - along * 3.0f, along},
                {"slantwise", pass + up * 3.0f - along * 3.0f, glm::normalize(along - up)},
            };
            for (const Move& move : moves) {
                PhysicsWorld::CastShape capsule;
                capsule.type = ShapeType::Capsule;
                // The segment is 0.6 long and centred on the start, so the capsule's straight
                // side, not a cap, is level with the surface point as it goes by.
                capsule.pointA = move.start - up * 0.3f;
                capsule.pointB = move.start + up * 0.3f;
                capsule.radius = radius;
                WorldHit hit;
                const bool found = world.Cast(capsule, move.direction, 6.0f * std::sqrt(2.0f), hit,
                                              LayerMask::everything, QueryTriggerInteraction::Ignore);
                EXPECT_EQ(found, meets) << shape.what << ", " << move.how << ", clearance " << clearance;
                if (found)
                    EXPECT_EQ(hit.collider, shape.collider->Id()) << shape.what << ", " << move.how;
            }
            PhysicsWorld::CastShape standing;
            standing.type = ShapeType::Capsule;
            standing.pointA = pass - up * 0.3f;
            standing.pointB = pass + up * 0.3f;
            standing.radius = radius;
            // The same capsule placed at the pass point without moving. The cast and the push must
            // agree on whether there is contact.
            const Vec3 push = world.CapsulePenetration(standing, LayerMask::everything, 0);
            if (meets) {
                // The push has to undo exactly the overlap, 0.003 along out. Without contact it
                // must be exactly zero, so a character standing clear is not nudged.
                EXPECT_NEAR(glm::dot(push, shape.out), -clearance, 1e-3f) << shape.what;
            } else {
                EXPECT_EQ(push, Vec3(0.0f)) << shape.what;
            }
        }
    }
}

TEST_F(QueryTest, AnUprightCapsuleDroppedOnALevelBoxLandsWhereItsFaceIs)
{
    // A wide floor and a smaller box turned about the vertical, their tops level; one box tilted.
    BoxCollider& floor = Box("floor", Vec3(0.0f, -60.0f, 0.0f), Vec3(900.0f, 1.0f, 900.0f));
    BoxCollider& turned = Box("turned", Vec3(30.0f, -50.0f, 30.0f), Vec3(4.0f, 1.0f, 4.0f), Vec3(0.0f, 30.0f, 0.0f));
    BoxCollider& tilted = Box("tilted", Vec3(-30.0f, -50.0f, 30.0f), Vec3(4.0f, 1.0f, 4.0f), Vec3(10.0f, 0.0f, 0.0f));
    Frame(0.02);
    const PhysicsWorld& world = PhysicsScene::Find(&floor.Owner().GetScene())->World();
    const Vec3 up(0.0f, 1.0f, 0.0f);
    // The box reaches 2 from its centre along its own x axis, so 1.98 is a point 2 cm inside the
    // rim. Only x and z of it are used.
    const Vec3 edge = turned.GetTransform().TransformPoint(Vec3(1.98f, 0.0f, 0.0f));
    struct Case {
        const char* what;
        Collider* collider;
        Vec3 below;  // the point under the capsule's lowest point, on the box's top
        float gap;   // from the capsule's lowest point down to that top
        float length;
        bool found;
    };
    // The gap decides the outcome together with the length: 0.32 lies within a cast of 0.5 and
    // must be found, 0.6 does not. The hair's breadth of 0.002 covers a capsule that all but rests
    // on the floor already.
    const Case cases[] = {
        {"floor, far out", &floor, Vec3(420.0f, -59.5f, -433.0f), 0.32f, 0.5f, true},
        {"floor, out of reach", &floor, Vec3(10.0f, -59.5f, 10.0f), 0.6f, 0.5f, false},
        {"floor, a hair above", &floor, Vec3(10.0f, -59.5f, 10.0f), 0.002f, 0.5f, true},
        {"turned box, its middle", &turned, Vec3(30.5f, -49.5f, 29.0f), 1.5f, 3.0f, true},
        {"turned box, over its rounded rim", &turned, Vec3(edge.x, -49.5f, edge.z), 1.5f, 3.0f, true},
        {"tilted box", &tilted, Vec3(-30.0f, -49.5f, 30.0f), 1.5f, 3.0f, true},
    };
    for (const Case& c : cases) {
        constexpr float radius = 0.3f;
        PhysicsWorld::CastShape capsule;
        capsule.type = ShapeType::Capsule;
        // The lower cap's centre sits one radius above its lowest point, so that lowest point
        // starts exactly gap above the top face and the expected distance is the gap itself.
        capsule.pointA = c.below + up * (c.gap + radius);
        capsule.pointB = capsule.pointA + up;
        capsule.radius = radius;
        WorldHit hit;
        const bool found =
            world.Cast(capsule, -up, c.length, hit, LayerMask::everything, QueryTriggerInteraction::Ignore);
        ASSERT_EQ(found, c.found) << c.what;
        if (!found)
            continue;
        EXPECT_EQ(hit.collider, c.collider->Id()) << c.what;
        // These two cases cannot be exact. At the rim the edge is rounded, and on the slope of 10
        // degrees the cap touches beside its lowest point, after about 1.488 instead of 1.5. The
        // rim case is picked by the word in its label, so rewording that label would send it to
        // the strict checks below.
        if (c.collider == &tilted || std::string(c.what).find("rim") != std::string::npos) {
            EXPECT_GT(hit.distance, c.gap - 0.05f) << c.what;
            EXPECT_LT(hit.distance, c.gap + 0.3f) << c.what;
            continue;
        }
        // On a level face the landing is held to a hundredth of a millimetre, far tighter than the
        // bounds for the rim, and the normal must point straight up.
        EXPECT_NEAR(hit.distance, c.gap, 1e-5f) << c.what;
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-6f) << c.what;
        EXPECT_NEAR(hit.point.x, c.below.x, 1e-3f) << c.what;
        EXPECT_NEAR(hit.point.y, c.below.y, 1e-3f) << c.what;
        EXPECT_NEAR(hit.point.z, c.below.z, 1e-3f) << c.what;
    }
}

TEST_F(QueryTest, QueriesAnsweredFromGatheredNeighboursMatchTheWholeWorld)
{
    // Two floor tiles level with each other, a post, and a low beam; the gathered box covers the middle of them.
    Box("tile west", Vec3(-1.0f, -70.0f, 50.0f), Vec3(2.0f, 1.0f, 4.0f));
    // The two tiles meet at x = 0 with both tops at y = -69.5, so a capsule coming down on x = 0
    // touches both at one distance.
    Box("tile east", Vec3(1.0f, -70.0f, 50.0f), Vec3(2.0f, 1.0f, 4.0f));
    Box("beam", Vec3(0.0f, -67.0f, 51.0f), Vec3(4.0f, 0.2f, 0.2f), Vec3(0.0f, 20.0f, 0.0f));
    CapsuleCollider& post = CreateObject("post").AddComponent<CapsuleCollider>();
    post.GetTransform().SetPosition(Vec3(0.8f, -69.5f, 49.0f));
    // A second post as far to the other side of the line at z = 49.35 as the first: a cast along that line meets
    // both at one distance, and the first the tree walk reaches is the one found.
    CapsuleCollider& twin = CreateObject("twin post").AddComponent<CapsuleCollider>();
    twin.GetTransform().SetPosition(Vec3(0.8f, -69.5f, 49.7f));
    Frame(0.02);
    const PhysicsWorld& world = PhysicsScene::Find(&post.Owner().GetScene())->World();
    PhysicsWorld::Nearby nearby;
    // The gathered box cuts through both tiles, which reach to x = -2 and x = 2, so shapes that
    // lie only partly inside have to be gathered too.
    world.GatherNearby(Vec3(-1.5f, -70.0f, 48.0f), Vec3(1.5f, -66.0f, 52.0f), nearby);

    const Vec3 up(0.0f, 1.0f, 0.0f);
    struct Case {
        const char* what;
        Vec3 foot;  // the capsule's lower cap centre
        Vec3 direction;
        float length;
    };
    // With a foot at y = -68.9 and a radius of 0.3, the capsule starts 0.3 above the tiles. The
    // last case runs to x = -3.7, past the edge of the gathered box at -1.5, and must still answer
    // as the world does.
    const Case cases[] = {
        {"down onto one tile", Vec3(-0.7f, -68.9f, 50.5f), -up, 1.0f},
        {"down onto the seam", Vec3(0.0f, -68.9f, 50.5f), -up, 1.0f},
        {"down beside the post", Vec3(0.25f, -68.9f, 49.0f), -up, 1.0f},
        {"across into the post", Vec3(-0.6f, -69.2f, 49.0f), Vec3(1.0f, 0.0f, 0.0f), 0.8f},
        {"across between the posts", Vec3(-0.6f, -69.2f, 49.35f), Vec3(1.0f, 0.0f, 0.0f), 0.8f},
        {"down onto the seam between the posts", Vec3(0.0f, -68.9f, 49.35f), -up, 1.0f},
        {"up into the beam", Vec3(-0.3f, -68.9f, 51.0f), up, 1.0f},
        {"up, clear", Vec3(-0.7f, -68.9f, 49.2f), up, 0.5f},
        {"out of the gathered box", Vec3(-0.7f, -68.9f, 50.5f), Vec3(-1.0f, 0.0f, 0.0f), 3.0f},
    };
    for (const Case& c : cases) {
        PhysicsWorld::CastShape capsule;
        capsule.type = ShapeType::Capsule;
        capsule.pointA = c.foot;
        capsule.pointB = c.foot + up;
        capsule.radius = 0.3f;
        WorldHit whole, gathered;
        const bool byWorld =
            world.Cast(capsule, c.direction, c.length, whole, LayerMask::everything, QueryTriggerInteraction::Ignore);
        // The same cast as above with the gathered neighbours added as the last argument;
        // everything else must stay equal for the comparison to mean anything.
        const bool byNearby = world.Cast(capsule, c.direction, c.length, gathered, LayerMask::everything,
                                         QueryTriggerInteraction::Ignore, 0, &nearby);
        ASSERT_EQ(byNearby, byWorld) << c.what;
        if (byWorld) {
            EXPECT_EQ(gathered.collider, whole.collider) << c.what;
            // Compared without tolerance: both routes must give identical numbers, and in a tie
            // the same collider.
            EXPECT_EQ(gathered.distance, whole.distance) << c.what;
            EXPECT_EQ(gathered.normal, whole.normal) << c.what;
            EXPECT_EQ(gathered.point, whole.point) << c.what;
        }
        // Sunk a little into whatever is below or beside it, it is pushed out the same way.
        capsule.pointA -= up * 0.35f;
        // Lowering the capsule by 0.35 takes its lowest point from -69.2 to -69.55, 5 cm into the
        // tiles, in the cases that start at -68.9.
        capsule.pointB -= up * 0.35f;
        EXPECT_EQ(world.CapsulePenetration(capsule, LayerMask::everything, 0, &nearby),
                  world.CapsulePenetration(capsule, LayerMask::everything, 0))
            << c.what;
    }
}

TEST_F(QueryTest, GatheredNeighboursAmongManyMovingAndRestingObjectsAnswerAsTheWholeWorld)
{
    // A crowd of spheres, boxes and capsules packed on a floor, some on level ground at equal heights (ties), a third
    // of them moved every frame and the rest left resting, so that the broadphase holds objects in both of its trees.
    Box("floor", Vec3(0.0f, -90.5f, 0.0f), Vec3(40.0f, 1.0f, 40.0f));
    std::vector<Transform*> moving;
    // A fixed seed, so a failure can be met again by running the test again.
    unsigned seed = 7;
    // The seed is an unsigned number that wraps round on overflow, which the language defines. The
    // shift keeps its upper 24 bits, which a float holds exactly, and the division brings them
    // into the range from 0 up to 1 before they are stretched between low and high.
    auto next = [&seed](float low, float high) {
        seed = seed * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 120; ++i) {
        // Rounding puts the crowd on a lattice of 0.5 across and 0.25 in height, which makes equal
        // distances likely: 1.3 becomes 2.6, then 3, then 1.5. Without it ties would hardly ever
        // occur.
        const Vec3 at(std::round(next(-8.0f, 8.0f) * 2.0f) * 0.5f, -90.0f + std::round(next(0.0f, 2.0f) * 4.0f) * 0.25f,
                      std::round(next(-8.0f, 8.0f) * 2.0f) * 0.5f);
        Collider* collider = nullptr;
        switch (i % 3) {
            case 0:
                collider =
                    &Box("crate" + std::to_string(i), at, Vec3(0.5f, 0.5f, 0.5f), Vec3(0.0f, next(0.0f, 90.0f), 0.0f));
                break;
            case 1: {
                SphereCollider& ball = CreateObject("ball" + std::to_string(i)).AddComponent<SphereCollider>();
                ball.SetRadius(0.3f);
                ball.GetTransform().SetPosition(at);
                collider = &ball;
                break;
            }
            default: {
                CapsuleCollider& post = CreateObject("post" + std::to_string(i)).AddComponent<CapsuleCollider>();
                post.GetTransform().SetPosition(at);
                collider = &post;
                break;
            }
        }
        // Only the balls, 40 of the 120 objects, are moved.
        if (i % 3 == 1)
            moving.push_back(&collider->GetTransform());
    }
    // Several frames pass with the same balls moving and the others at rest before anything is
    // asked. The height is left alone, so equal heights stay equal.
    for (int frame = 0; frame < 12; ++frame) {
        for (Transform* transform : moving)
            transform->SetPosition(transform->Position() + Vec3(next(-0.05f, 0.05f), 0.0f, next(-0.05f, 0.05f)));
        Frame(0.02);
    }
    const PhysicsWorld& world = PhysicsScene::Find(&moving.front()->Owner().GetScene())->World();

    const Vec3 up(0.0f, 1.0f, 0.0f);
    PhysicsWorld::Nearby nearby;
    for (int i = 0; i < 300; ++i) {
        const Vec3 foot(next(-7.0f, 7.0f), next(-90.2f, -88.0f), next(-7.0f, 7.0f));
        // Every fourth cast goes straight down, the case in which ties between level tops matter.
        // A random direction that is almost zero is replaced by up, since normalizing it would
        // divide by a length near zero.
        Vec3 direction = i % 4 == 0 ? -up : Vec3(next(-1.0f, 1.0f), next(-0.3f, 0.3f), next(-1.0f, 1.0f));
        direction = glm::length(direction) > 1e-3f ? glm::normalize(direction) : up;
        const float length = next(0.1f, 1.5f);
        // The box must hold all that the cast can touch. A cast of length 1 gives a reach of 1.5,
        // while the capsule's surface gets at most 1 + 0.3 from where its segment began.
        const Vec3 reach(length + 0.5f);
        world.GatherNearby(foot - reach, foot + up + reach, nearby);
        PhysicsWorld::CastShape capsule;
        capsule.type = ShapeType::Capsule;
        capsule.pointA = foot;
        capsule.pointB = foot + up;
        capsule.radius = 0.3f;
        WorldHit whole, gathered;
        const bool byWorld =
            world.Cast(capsule, direction, length, whole, LayerMask::everything, QueryTriggerInteraction::Ignore);
        const bool byNearby = world.Cast(capsule, direction, length, gathered, LayerMask::everything,
                                         QueryTriggerInteraction::Ignore, 0, &nearby);
        // An assertion that stops the test, since comparing the hits below makes sense only if
        // both routes found one or neither did. The index is printed to tell which cast differed.
        ASSERT_EQ(byNearby, byWorld) << i;
        if (byWorld) {
            EXPECT_EQ(gathered.collider, whole.collider) << i;
            EXPECT_EQ(gathered.distance, whole.distance) << i;
            EXPECT_EQ(gathered.normal, whole.normal) << i;
            EXPECT_EQ(gathered.point, whole.point) << i;
        }
        EXPECT_EQ(world.CapsulePenetration(capsule, LayerMask::everything, 0, &nearby),
                  world.CapsulePenetration(capsule, LayerMask::everything, 0))
            << i;
    }
}

TEST_F(QueryTest, AGatheringWithATrailGathersWhatOneWithoutDoesWhateverTheTrailNames)
{
    // Walkers on a floor among posts: each gathers around itself every frame with a trail of its own, as a
    // character's moves do, while the walkers move on and posts are taken away, so that the trails name nodes and
    // objects that moved, were freed or reused.
    Box("floor", Vec3(0.0f, -110.5f, 0.0f), Vec3(30.0f, 1.0f, 30.0f));
    std::vector<SceneObject*> posts;
    for (int i = 0; i < 40; ++i) {
        CapsuleCollider& post = CreateObject("post" + std::to_string(i)).AddComponent<CapsuleCollider>();
        // Posts fill x from -4 to 3 and z from 0 to 4. The walkers start at z = -1 in the columns
        // from -3 to 2, so their way leads through the rows.
        post.GetTransform().SetPosition(Vec3(static_cast<float>(i % 8) - 4.0f, -109.0f, static_cast<float>(i / 8)));
        posts.push_back(&post.Owner());
    }
    std::vector<Transform*> walkers;
    for (int i = 0; i < 6; ++i) {
        SphereCollider& walker = CreateObject("walker" + std::to_string(i)).AddComponent<SphereCollider>();
        walker.GetTransform().SetPosition(Vec3(static_cast<float>(i) - 3.0f, -109.5f, -1.0f));
        walkers.push_back(&walker.GetTransform());
    }
    // One trail for each walker, kept from frame to frame, because a trail describes the
    // surroundings that this walker had last time.
    std::vector<PhysicsWorld::GatherTrail> trails(walkers.size());
    PhysicsWorld::Nearby plain, trailed;
    std::size_t longest = 0;
    for (int frame = 0; frame < 30; ++frame) {
        for (Transform* walker : walkers)
            walker->SetPosition(walker->Position() + Vec3(0.0f, 0.0f, 0.25f));
        // Happens on frames 4, 9 and so on to 29, six posts in all, taken from the end and so out
        // of the last row. The pointer is dropped along with the object, so that back() never
        // names a destroyed one.
        if (frame % 5 == 4) {
            DestroyImmediate(*posts.back());
            posts.pop_back();
        }
        Frame(0.02);
        const PhysicsWorld& world = PhysicsScene::Find(&walkers.front()->Owner().GetScene())->World();
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            const Vec3 at = walkers[i]->Position();
            // Called before the gathering, while the trail still names what the last frame saw. In
            // the first frame the trail is empty, which must be allowed too.
            PhysicsWorld::PrefetchTrail(trails[i]);
            world.GatherNearby(at - Vec3(1.2f), at + Vec3(1.2f), trailed, &trails[i]);
            world.GatherNearby(at - Vec3(1.2f), at + Vec3(1.2f), plain);
            // The trail may only speed up the gathering. Whatever stale entries it holds, the
            // objects must equal those found without it.
            ASSERT_EQ(trailed.objects, plain.objects) << frame << " " << i;
            EXPECT_FALSE(trails[i].lines.empty());
            longest = std::max(longest, trails[i].lines.size());
        }
    }
    EXPECT_LE(longest, 192u);  // laid anew by each gathering, not grown
}

TEST_F(QueryTest, AFullOverlapBufferHoldsTheFirstCollidersOfTheWholeAnswer)
{
    for (int i = 0; i < 8; ++i) {
        SphereCollider& ball = CreateObject("ball" + std::to_string(i)).AddComponent<SphereCollider>();
        // The centres run from x = 0 to 2.1, so all eight lie within 1.1 of the query's centre at
        // x = 1 and are well inside its radius of 2.
        ball.GetTransform().SetPosition(Vec3(0.3f * static_cast<float>(i), -20.0f, 0.0f));
        ball.SetIsTrigger(i % 2 == 0);
    }
    Frame(0.02);
    const Vec3 centre(1.0f, -20.0f, 0.0f);
    const std::vector<Ref<Collider>> all = Physics::OverlapSphere(centre, 2.0f);
    ASSERT_EQ(all.size(), 8u);
    std::array<Ref<Collider>, 3> few;
    // With three slots for eight colliders the call returns 3, the number written, not the number
    // that would have been found.
    ASSERT_EQ(Physics::OverlapSphereNonAlloc(centre, 2.0f, few), 3);
    for (std::size_t i = 0; i < few.size(); ++i)
        EXPECT_EQ(few[i], all[i]) << i;
}

TEST_F(QueryTest, SphereOverlapsAnswerInTheLibrarysOrderAndCappedOnesHoldTheFirstOfIt)
{
    // Resting boxes, moving spheres and capsules (so that the broadphase holds objects in both of its trees), triggers,
    // a layer left out, and kinematic bodies of two colliders each. A sphere overlap walks the broadphase itself; a
    // capsule of no length is answered through the library's walk of it, and finds the same colliders wherever no
    // shape lies near the sphere's edge, in the order the library's walk gives.
    struct Placed {
        // The test keeps its own record of where each shape stands, so that it can measure
        // distances without asking the world under test.
        Collider* collider;
        Vec3 centre;
        Vec3 half;  // of a box; a sphere's radius in x; a capsule's radius in x and its upright half segment in y
        int kind;   // 0 box, 1 sphere, 2 capsule
    };
    std::vector<Placed> placed;
    std::vector<Transform*> moving;
    unsigned seed = 11;
    auto next = [&seed](float low, float high) {
        seed = seed * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    const float y = -150.0f;
    for (int i = 0; i < 150; ++i) {
        const Vec3 at(next(-9.0f, 9.0f), y + next(-1.0f, 1.0f), next(-9.0f, 9.0f));
        Collider* collider = nullptr;
        switch (i % 3) {
            case 0: {
                BoxCollider& box = Box("crate" + std::to_string(i), at, Vec3(0.6f, 0.8f, 0.4f));
                // Half of the size given to Box just above; the two must be changed together. The
                // crates are not turned, which lets the distance be worked out axis by axis.
                placed.push_back({&box, at, Vec3(0.3f, 0.4f, 0.2f), 0});
                collider = &box;
                break;
            }
            case 1: {
                SphereCollider& ball = CreateObject("ball" + std::to_string(i)).AddComponent<SphereCollider>();
                ball.SetRadius(0.3f);
                ball.GetTransform().SetPosition(at);
                placed.push_back({&ball, at, Vec3(0.3f, 0.0f, 0.0f), 1});
                collider = &ball;
                moving.push_back(&ball.GetTransform());
                break;
            }
            default: {
                CapsuleCollider& post = CreateObject("post" + std::to_string(i)).AddComponent<CapsuleCollider>();
                post.GetTransform().SetPosition(at);
                // Taken from the collider's own values: a radius of 0.5 and a height of 2 would
                // give a half segment of 0.5.
                placed.push_back({&post, at, Vec3(post.Radius(), post.Height() * 0.5f - post.Radius(), 0.0f), 2});
                collider = &post;
                // Half of the capsules move and the other half rest, so this kind of shape is
                // found in both states.
                if (i % 2 == 0)
                    moving.push_back(&post.GetTransform());
                break;
            }
        }
        collider->SetIsTrigger(i % 5 == 0);
        if (i % 7 == 0)
            collider->Owner().SetLayer(5);
    }
    for (int i = 0; i < 20; ++i) {
        // A carrier with two spheres on objects of its own, as a character's hit boxes ride their bodies.
        SceneObject& carrier = CreateObject("carrier" + std::to_string(i));
        const Vec3 at(next(-9.0f, 9.0f), y, next(-9.0f, 9.0f));
        carrier.GetTransform().SetPosition(at);
        Rigidbody& body = carrier.AddComponent<Rigidbody>();
        body.SetIsKinematic(true);
        body.SetUseGravity(false);
        for (int part = 0; part < 2; ++part) {
            SceneObject& piece = CreateObject("piece" + std::to_string(i) + "_" + std::to_string(part));
            piece.GetTransform().SetParent(&carrier.GetTransform());
            const Vec3 offset(0.0f, 0.5f * static_cast<float>(part), 0.0f);
            // Set after the parent, so the offset counts from the carrier: the first sphere sits
            // on it and the second 0.5 above.
            piece.GetTransform().SetLocalPosition(offset);
            SphereCollider& sphere = piece.AddComponent<SphereCollider>();
            sphere.SetRadius(0.25f);
            sphere.SetIsTrigger(i % 2 == 0);
            placed.push_back({&sphere, at + offset, Vec3(0.25f, 0.0f, 0.0f), 1});
        }
    }
    for (int frame = 0; frame < 10; ++frame) {
        for (Transform* transform : moving) {
            transform->SetPosition(transform->Position() + Vec3(next(-0.05f, 0.05f), 0.0f, next(-0.05f, 0.05f)));
            // The record has to follow each move, or the distances worked out below would be
            // measured from where the shape used to stand. The carriers never move, so their
            // entries hold as written.
            for (Placed& p : placed)
                if (&p.collider->GetTransform() == transform)
                    p.centre = transform->Position();
        }
        Frame(0.02);
    }
    const PhysicsWorld& world = PhysicsScene::Find(&placed.front().collider->Owner().GetScene())->World();

    // How far a point lies outside each shape (a box's margin rounds it by up to 4 cm, hence the slack below).
    const auto outside = [](const Placed& p, Vec3 point) {
        const Vec3 d = point - p.centre;
        switch (p.kind) {
            case 0:
                return glm::length(glm::max(glm::abs(d) - p.half, Vec3(0.0f)));
            case 1:
                return glm::length(d) - p.half.x;
            default:
                return glm::length(Vec3(d.x, d.y - std::clamp(d.y, -p.half.y, p.half.y), d.z)) - p.half.x;
        }
    };
    int compared = 0, capped = 0;
    for (int i = 0; i < 400; ++i) {
        const Vec3 centre(next(-8.0f, 8.0f), y + next(-1.0f, 1.0f), next(-8.0f, 8.0f));
        const float radius = next(0.3f, 3.0f);
        const std::uint32_t mask = i % 3 == 0 ? ~LayerMask::Of(5) : LayerMask::everything;
        const QueryTriggerInteraction triggers =
            i % 2 == 0 ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore;
        PhysicsWorld::CastShape sphere;
        sphere.type = ShapeType::Sphere;
        sphere.center = centre;
        sphere.radius = radius;
        std::vector<ColliderId> whole;
        world.Overlap(sphere, whole, mask, triggers);
        // Leaves out spheres whose edge passes within 0.08 of any shape's surface, where two exact
        // but different tests may disagree. With a radius of 1, a shape 0.95 away rules the
        // comparison out and one 0.9 away does not.
        if (std::none_of(placed.begin(), placed.end(),
                         [&](const Placed& p) { return std::abs(outside(p, centre) - radius) < 0.08f; })) {
            PhysicsWorld::CastShape point;
            point.type = ShapeType::Capsule;
            // Two equal ends make a segment of no length, so this capsule fills the same space as
            // the sphere while taking the other route through the query.
            point.pointA = point.pointB = centre;
            point.radius = radius;
            std::vector<ColliderId> byLibrary;
            world.Overlap(point, byLibrary, mask, triggers);
            // Equality of vectors covers the order as well as the members.
            ASSERT_EQ(whole, byLibrary) << i;
            ++compared;
        }
        // Every capped answer is the first part of the whole one, each found collider the one its id names.
        const std::vector<Ref<Collider>> all = Physics::OverlapSphere(centre, radius, mask, triggers);
        ASSERT_EQ(all.size(), whole.size()) << i;
        // Every capacity from none to exactly enough is tried. As room never exceeds the full
        // count, the returned number must be room itself, and 0 for an empty buffer.
        for (std::size_t room = 0; room <= all.size(); ++room) {
            std::vector<Ref<Collider>> few(room);
            ASSERT_EQ(Physics::OverlapSphereNonAlloc(centre, radius, few, mask, triggers), static_cast<int>(room)) << i;
            for (std::size_t k = 0; k < room; ++k)
                ASSERT_EQ(few[k], all[k]) << i << " " << k;
        }
        // Counts the spheres that found at least two colliders, where a capped buffer really has
        // to choose which to keep.
        capped += all.size() > 1 ? 1 : 0;
        EXPECT_EQ(Physics::CheckSphere(centre, radius, mask, triggers), !all.empty()) << i;
    }
    // Without these two limits the test could pass while skipping nearly every comparison: of 400
    // spheres, more than 100 must have been compared and more than 100 must have had several hits.
    EXPECT_GT(compared, 100);
    EXPECT_GT(capped, 100);
}

TEST_F(QueryTest, ZeroLengthAndNonUnitDirections)
{
    RaycastHit hit;
    // A direction of zero length or a distance of zero gives no hit, even with walls ahead. The
    // two calls below check the same for a sphere and a box.
    EXPECT_FALSE(Physics::Raycast(Vec3(0.0f), Vec3(0.0f), hit, 100.0f));
    EXPECT_FALSE(Physics::SphereCast(Vec3(0.0f), 0.5f, Vec3(1.0f, 0.0f, 0.0f), hit, 0.0f));
    EXPECT_FALSE(Physics::BoxCast(Vec3(0.0f), Vec3(0.5f), Vec3(0.0f), hit, Quat(1.0f, 0.0f, 0.0f, 0.0f)));
    // The direction is ten units long, yet the distance comes back in world units: the wall's face
    // at 1.9 less the radius of 0.5. Measured in lengths of the direction it would be 0.14.
    ASSERT_TRUE(Physics::SphereCast(Vec3(0.0f), 0.5f, Vec3(10.0f, 0.0f, 0.0f), hit, 100.0f));
    EXPECT_NEAR(hit.distance, 1.4f, 2e-2f);
    // Turned 45 degrees, the box leads with an edge that stands 0.707 ahead of its centre, so it
    // travels 1.9 - 0.707 = 1.193. Here the direction is shorter than one, the opposite case to
    // the sphere above.
    ASSERT_TRUE(Physics::BoxCast(Vec3(0.0f), Vec3(0.5f), Vec3(0.1f, 0.0f, 0.0f), hit,
                                 glm::angleAxis(glm::radians(45.0f), Vec3(0.0f, 1.0f, 0.0f)), 100.0f));
    EXPECT_NEAR(hit.distance, 1.9f - std::sqrt(0.5f), 2e-2f);
    ASSERT_TRUE(Physics::CapsuleCast(Vec3(0.0f, -0.5f, 0.0f), Vec3(0.0f, 0.5f, 0.0f), 0.3f, Vec3(2.0f, 0.0f, 0.0f), hit,
                                     100.0f));
    EXPECT_EQ(hit.collider.Get(), walls[0]);
}

TEST_F(QueryTest, HandMovedCollidersAreSeenAfterSyncAndBoundsFollowTurns)
{
    // With automatic sync off, the wall moved next is still found at its old place until the
    // explicit sync. Without this line the first check could not tell a synced world from a stale
    // one.
    Physics::SetAutoSyncTransforms(false);
    walls[0]->GetTransform().SetPosition(Vec3(2.0f, 10.0f, 0.0f));
    EXPECT_TRUE(Physics::CheckSphere(Vec3(2.0f, 0.0f, 0.0f), 0.2f));
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::CheckSphere(Vec3(2.0f, 0.0f, 0.0f), 0.2f));
    EXPECT_TRUE(Physics::CheckSphere(Vec3(2.0f, 10.0f, 0.0f), 0.2f));

    // A quarter turn about y swaps the extents in x and z, so the wall of 0.2 by 4 becomes 4 wide
    // and 0.2 deep. No sync comes between the turn and the reading of the bounds.
    walls[1]->GetTransform().SetEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
    Bounds bounds = walls[1]->GetBounds();
    EXPECT_NEAR(bounds.Size().x, 4.0f, 1e-3f);
    EXPECT_NEAR(bounds.Size().z, 0.2f, 1e-3f);
    Vec3 closest = walls[2]->ClosestPoint(Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_NEAR(closest.x, 5.9f, 1e-3f);
    RaycastHit hit;
    // Asks one collider only, so the walls nearer to the origin do not stop the ray and it reaches
    // the near face at 8 - 0.1 = 7.9.
    EXPECT_TRUE(walls[3]->Raycast(Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), 100.0f, hit));
    EXPECT_NEAR(hit.distance, 7.9f, 1e-3f);
    // A collider's own ray sees where it stands now, as its bounds and closest point do.
    walls[3]->GetTransform().SetPosition(Vec3(9.0f, 0.0f, 0.0f));
    EXPECT_TRUE(walls[3]->Raycast(Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), 100.0f, hit));
    EXPECT_NEAR(hit.distance, 8.9f, 1e-3f);
}

TEST_F(QueryTest, NonFiniteInputIsRefusedAndLogged)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Announced before the bad calls, so that the errors they log are expected by the time they
    // appear.
    ExpectLoggedError("non-finite");
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vec3(nan, 0.0f, 0.0f), Vec3(1.0f, 0.0f, 0.0f), hit));
    EXPECT_FALSE(Physics::SphereCast(Vec3(0.0f), inf, Vec3(1.0f, 0.0f, 0.0f), hit));
    // The setter must refuse the value and keep the old one, the size given in SetUp, instead of
    // storing part of it.
    walls[0]->SetSize(Vec3(nan));
    EXPECT_EQ(walls[0]->Size(), Vec3(0.2f, 4.0f, 4.0f));
    walls[0]->GetTransform().SetPosition(Vec3(inf, 0.0f, 0.0f));
    Frame(0.02);  // the sync refuses the pose; the wall stays where it was
    EXPECT_TRUE(Physics::CheckSphere(Vec3(2.0f, 0.0f, 0.0f), 0.2f));
}

TEST_F(QueryTest, AMeshColliderGivenItsMeshAfterWakingJoinsTheWorldThen)
{
    SceneObject& ground = CreateObject("ground");
    ground.GetTransform().SetPosition(Vec3(0.0f, -5.0f, 0.0f));
    MeshCollider& collider = ground.AddComponent<MeshCollider>();
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vec3(1.0f, 0.0f, 1.0f), Vec3(0.0f, -1.0f, 0.0f), hit)) << "nothing yet, no error";
    auto mesh = std::make_shared<TriangleMesh>();
    // Seen from above, the triangle covers the half of a square of 10 where x is not greater than
    // z, so the ray at (1, 5) below falls well within it.
    mesh->vertices = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, {10.0f, 0.0f, 10.0f}};
    mesh->indices = {0, 1, 2};
    collider.SetMesh(mesh);
    // No frame runs between SetMesh and this ray, so the collider must be in the world at once.
    // The ray starts at y = 0 and the ground lies at -5, hence the distance of 5.
    ASSERT_TRUE(Physics::Raycast(Vec3(1.0f, 0.0f, 5.0f), Vec3(0.0f, -1.0f, 0.0f), hit));
    EXPECT_EQ(hit.collider.Get(), &collider);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
}

// Built on the plain PhysicsTest, since the walls of the other fixture would stand about the path
// and answer the checks for solid shapes.
TEST_F(PhysicsTest, AKinematicBodyWalkedFarAndTurnedIsFoundAtEachCornerAndNoLongerWhereItWas)
{
    // A box off its object's centre on a kinematic body, walked 40 m and turned a little each frame about a tilted
    // axis, as an animated hit box is: its bounds and its place in the broadphase's tree follow it all the way.
    SceneObject& object = CreateObject("walker");
    BoxCollider& box = object.AddComponent<BoxCollider>();
    const Vec3 half(0.25f, 0.4f, 0.2f);
    const Vec3 centre(0.1f, 0.5f, -0.05f);
    box.SetSize(2.0f * half);
    box.SetCenter(centre);
    Rigidbody& body = object.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    // Listeners along the way, each met once.
    std::array<TriggerCounter*, 3> gates{};
    for (std::size_t i = 0; i < gates.size(); ++i) {
        SceneObject& gate = CreateObject("gate");
        const float x = 8.0f + 12.0f * static_cast<float>(i);
        // The gates stand at x = 8, 20 and 32 on the curve that the body follows below: with x =
        // 0.1 * frame, cos(0.1 * x) and cos(0.01 * frame) are the same.
        gate.GetTransform().SetPosition(Vec3(x, 0.5f, 3.0f * std::cos(0.1f * x)));
        SphereCollider& sphere = gate.AddComponent<SphereCollider>();
        sphere.SetRadius(1.0f);
        sphere.SetIsTrigger(true);
        gates[i] = &gate.AddComponent<TriggerCounter>();
    }
    Frame(0.02);

    const Vec3 axis = glm::normalize(Vec3(0.3f, 1.0f, 0.2f));
    // The start of the curve. From then on it holds the place of the last check, 20 frames and 2 m
    // back.
    Vec3 before(0.0f, 0.0f, 3.0f);
    for (int frame = 1; frame <= 400; ++frame) {
        const Vec3 position(0.1f * static_cast<float>(frame), 0.0f, 3.0f * std::cos(0.01f * frame));
        const Quat rotation = glm::angleAxis(glm::radians(7.0f * static_cast<float>(frame)), axis);
        object.GetTransform().SetPositionAndRotation(position, rotation);
        Frame(0.02);
        if (frame % 20 != 0)
            continue;
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of the number choose the side on each axis: corner 5, binary 101, is
            // (+1, -1, +1).
            const Vec3 sign((corner & 1) != 0 ? 1.0f : -1.0f, (corner & 2) != 0 ? 1.0f : -1.0f,
                            (corner & 4) != 0 ? 1.0f : -1.0f);
            // Just inside the corner, which the shape's margin rounds off.
            const Vec3 inside = position + rotation * (centre + sign * (half - Vec3(0.03f)));
            EXPECT_TRUE(Physics::CheckSphere(inside, 0.02f, LayerMask::everything, QueryTriggerInteraction::Ignore))
                << "frame " << frame << ", corner " << corner;
        }
        // The box stays within about 1.02 of its object's origin at any turn, while this probe is
        // 1.9 behind along x with a radius of 0.3, so a hit could only come from a place not
        // updated.
        EXPECT_FALSE(
            Physics::CheckSphere(before + centre, 0.3f, LayerMask::everything, QueryTriggerInteraction::Ignore))
            << "frame " << frame;
        before = position;
    }
    // Each gate must have been entered and left once. A second entry would mean that the contact
    // was lost and found again on the way through.
    for (const TriggerCounter* gate : gates) {
        EXPECT_EQ(gate->enters, 1);
        EXPECT_EQ(gate->exits, 1);
    }
}

TEST_F(QueryTest, SphereOverlapsWorkedOutAheadOnThePoolMatchTheQueryUntilTheCollidersChange)
{
    // A packed crowd of spheres, capsules and boxes, some on kinematic bodies with a trigger hit box beside, around
    // the walls; some capsules on layer 3.
    std::vector<Collider*> crowd;
    for (int i = 0; i < 60; ++i) {
        SceneObject& object = CreateObject("member" + std::to_string(i));
        object.GetTransform().SetPosition(Vec3(0.37f * static_cast<float>(i % 20), 0.3f * static_cast<float>(i % 3),
                                               0.45f * static_cast<float>(i / 20) - 0.5f));
        // Every seventh member goes to layer 3, whatever its kind: 0 is a sphere, 7 a capsule and
        // 14 a box.
        object.SetLayer(i % 7 == 0 ? 3 : 0);
        switch (i % 3) {
            case 0:
                crowd.push_back(&object.AddComponent<SphereCollider>());
                break;
            case 1:
                crowd.push_back(&object.AddComponent<CapsuleCollider>());
                break;
            default: {
                // Just the solid box is listed, not the hit box added next, so crowd[i] always
                // belongs to member i. The changes further down count on that.
                crowd.push_back(&object.AddComponent<BoxCollider>());
                BoxCollider& hitBox = object.AddComponent<BoxCollider>();
                hitBox.SetIsTrigger(true);
                hitBox.SetCenter(Vec3(0.0f, 0.5f, 0.0f));
                Rigidbody& body = object.AddComponent<Rigidbody>();
                body.SetIsKinematic(true);
                body.SetUseGravity(false);
            }
        }
    }
    Frame(0.02);

    struct Probe {
        Vec3 centre;
        float radius;
        std::uint32_t mask;
        QueryTriggerInteraction triggers;
        std::size_t room;
    };
    std::vector<Probe> probes;
    // The different remainders mix the settings: probe 12 has a radius of 0.65, the full mask,
    // triggers counted and room for only 3 colliders.
    for (int i = 0; i < 120; ++i)
        probes.push_back({Vec3(0.11f * static_cast<float>(i % 70), 0.2f * static_cast<float>(i % 4) - 0.3f,
                               0.05f * static_cast<float>(i % 13) - 0.3f),
                          0.2f + 0.15f * static_cast<float>(i % 9),
                          i % 5 == 0 ? ~LayerMask::Of(3) : LayerMask::everything,
                          i % 2 == 0 ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore,
                          i % 4 == 0 ? std::size_t{3} : std::size_t{16}});
    // Sized once and never grown, so the pointers that the batch takes into it stay valid while
    // the workers run.
    std::vector<Physics::SphereOverlapAhead> ahead(probes.size());
    const auto prepareAndRun = [&] {
        std::vector<Physics::SphereOverlapAhead*> batch;
        // Preparing is done one by one on the calling thread; only Run goes to the pool. Those
        // that Prepare turns down are left out of the batch.
        for (std::size_t i = 0; i < probes.size(); ++i)
            if (ahead[i].Prepare(probes[i].centre, probes[i].radius, probes[i].room, probes[i].mask,
                                 probes[i].triggers))
                batch.push_back(&ahead[i]);
        auto run = [&batch](std::size_t index) { batch[index]->Run(); };
        // Each index reaches a different object, so no two workers run the same one. The batch is
        // a local captured by reference, so every index must be done before this lambda returns.
        WorkerPool::ParallelFor(batch.size(), run);
        return batch.size();
    };
    const auto taken = [&](std::size_t i, const Probe& probe) {
        std::vector<Ref<Collider>> found(probe.room);
        const int count = ahead[i].Take(probe.centre, probe.radius, found, probe.mask, probe.triggers);
        // Take returns -1 when it has no answer to give. Raising that to 0 first matters, since -1
        // turned into an unsigned size would ask for an enormous vector.
        found.resize(static_cast<std::size_t>(std::max(count, 0)));
        return std::pair{count, found};
    };
    const auto asked = [](const Probe& probe) {
        std::vector<Ref<Collider>> found(probe.room);
        const int count = Physics::OverlapSphereNonAlloc(probe.centre, probe.radius, found, probe.mask, probe.triggers);
        found.resize(static_cast<std::size_t>(count));
        return found;
    };

    ASSERT_EQ(prepareAndRun(), probes.size());
    // A second Prepare in the same frame is refused, and the answers of the first round must
    // survive it, for they are taken just below.
    EXPECT_EQ(prepareAndRun(), 0u) << "one sphere a frame for each";
    int full = 0;
    for (std::size_t i = 0; i < probes.size(); ++i) {
        const auto [count, found] = taken(i, probes[i]);
        ASSERT_GE(count, 0) << i;
        EXPECT_EQ(found, asked(probes[i])) << "probe " << i << ": the same colliders in the same order";
        // Counts the answers that fill their buffer to the last slot, to make sure that the capped
        // case is among those compared.
        full += static_cast<std::size_t>(count) == probes[i].room ? 1 : 0;
        // Other arguments, or another room, ask the world.
        Probe other = probes[i];
        other.radius += 0.01f;
        EXPECT_EQ(taken(i, other).first, -1);
        other = probes[i];
        other.room += 1;
        EXPECT_EQ(taken(i, other).first, -1);
        other = probes[i];
        // Flips layer 3 in the mask, so it differs from the prepared one whichever of the two
        // masks the probe had.
        other.mask ^= LayerMask::Of(3);
        EXPECT_EQ(taken(i, other).first, -1);
    }
    EXPECT_GT(full, 10) << "capped answers are among those compared";

    // A pose moved by hand is the world's at the next sync for both; a collider disabled ends every answer.
    crowd[4]->GetTransform().SetPosition(Vec3(50.0f, 0.0f, 0.0f));
    EXPECT_GE(taken(0, probes[0]).first, 0);
    // Member 5 stands at x = 1.85, far from the sphere of radius 0.2 that probe 0 has about x = 0.
    // Its answer ends all the same: any such change ends them all, not only those it touches.
    crowd[5]->SetEnabled(false);
    EXPECT_EQ(taken(0, probes[0]).first, -1);
    // Put back before the next frame, so the later rounds compare against the full crowd again.
    crowd[5]->SetEnabled(true);

    // The next frame's answers hold the synced poses; this frame's end with EndAll, or a frame later, or once a
    // collider is destroyed or the world takes a new layer.
    Frame(0.02);
    EXPECT_EQ(taken(0, probes[0]).first, -1) << "an answer of an earlier frame";
    ASSERT_EQ(prepareAndRun(), probes.size());
    for (std::size_t i = 0; i < probes.size(); ++i)
        EXPECT_EQ(taken(i, probes[i]).second, asked(probes[i])) << i;
    // Ends the answers by hand within the frame that made them, with no change to any collider.
    Physics::SphereOverlapAhead::EndAll();
    EXPECT_EQ(taken(0, probes[0]).first, -1);
    Frame(0.02);
    ASSERT_EQ(prepareAndRun(), probes.size());
    // The pointer in crowd[1] is dead from here on and must not be used again; the step below uses
    // member 7.
    DestroyImmediate(*crowd[1]);
    EXPECT_EQ(taken(1, probes[1]).first, -1);
    Frame(0.02);
    ASSERT_EQ(prepareAndRun(), probes.size());
    // No collider in this test has been on layer 4 so far. The answer is checked after the sync,
    // by which time the world has taken the change in.
    crowd[7]->Owner().SetLayer(4);
    Physics::SyncTransforms();
    EXPECT_EQ(taken(1, probes[1]).first, -1);
}

// When a mesh may be touched, the work done ahead gives no answer and the caller has to ask the
// world. Preparing still succeeds; the refusal shows only in Take.
TEST_F(QueryTest, ASphereOverlapAheadLeavesToTheWorldWhatOnlyTheLibraryCanTest)
{
    SceneObject& ground = CreateObject("ground");
    MeshCollider& collider = ground.AddComponent<MeshCollider>();
    auto mesh = std::make_shared<TriangleMesh>();
    // The triangle lies at y = -1 and covers the side where x is not greater than z. The sphere at
    // (-5, -0.5, 5) is above it, 0.5 from its plane with a radius of 1, so it does touch.
    mesh->vertices = {{-10.0f, -1.0f, -10.0f}, {-10.0f, -1.0f, 10.0f}, {10.0f, -1.0f, 10.0f}};
    mesh->indices = {0, 1, 2};
    collider.SetMesh(mesh);
    Frame(0.02);
    Physics::SphereOverlapAhead ahead;
    std::array<Ref<Collider>, 8> found;
    ASSERT_TRUE(ahead.Prepare(Vec3(-5.0f, -0.5f, 5.0f), 1.0f, found.size(), LayerMask::everything,
                              QueryTriggerInteraction::UseGlobal));
    ahead.Run();
    // The result must be -1 and not 0: zero would claim that nothing is there, while the plain
    // query below finds the mesh.
    EXPECT_EQ(
        ahead.Take(Vec3(-5.0f, -0.5f, 5.0f), 1.0f, found, LayerMask::everything, QueryTriggerInteraction::UseGlobal),
        -1);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vec3(-5.0f, -0.5f, 5.0f), 1.0f, found), 1);
    EXPECT_EQ(found[0].Get(), &collider);
    // Clear of the mesh's bounds, the walls answer ahead as the world does.
    Frame(0.02);
    // The point lies inside the trigger wall at x = 4, whose neighbours are 1.9 away, so one
    // collider is expected. The sphere reaches down to y = 0.5, well above the mesh. The frame
    // before it is needed because the same object was already prepared once in the last one.
    const Vec3 clear(4.0f, 1.0f, 0.0f);
    ASSERT_TRUE(ahead.Prepare(clear, 0.5f, found.size(), LayerMask::everything, QueryTriggerInteraction::Collide));
    ahead.Run();
    ASSERT_EQ(ahead.Take(clear, 0.5f, found, LayerMask::everything, QueryTriggerInteraction::Collide), 1);
    EXPECT_EQ(found[0].Get(), walls[1]);
}

}  // namespace
}  // namespace Engine::Testing
