/*
 * Runs rays, overlaps and shape casts against 2D boxes placed at known spots, so that expected hit
 * points can be worked out from box centres and half sizes. Input points are 3D, but z is dropped
 * from the results. In these tests a frame is stepped between placing the boxes and querying them.
 * Boxes are often created in the reverse of the expected order, so a correct result has to come
 * from sorting.
 */
#include "engine/physics/collider_2d.h"
#include "engine/scene/object_lifetime.h"
#include "game/core/generic_utils_scene.h"
#include "game/core/physic_functions.h"
#include "game/core/physic_utils.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace Korvane {
namespace {

using Engine::Testing::SceneTest;

class PhysicFunctions2DTest : public SceneTest {
protected:
    // Builds a box in the z = 0 plane, turned about z in degrees. The returned reference belongs
    // to an object owned by the scene.
    static Engine::BoxCollider2D& Box2D(const std::string& name, Engine::Vec2 position, Engine::Vec2 size,
                                        float degrees = 0.0f)
    {
        Engine::SceneObject& object = Engine::CreateObject(name);
        object.GetTransform().SetPosition(Engine::Vec3(position, 0.0f));
        object.GetTransform().SetEulerAngles({0.0f, 0.0f, degrees});
        Engine::BoxCollider2D& box = object.AddComponent<Engine::BoxCollider2D>();
        box.SetSize(size);
        return box;
    }
};

TEST_F(PhysicFunctions2DTest, RaysInThePlaneNearestFirst)
{
    // Created from the farthest to the nearest, at y 12, 9, 6 and 3, so creation order cannot pass
    // for order by distance.
    for (int i = 4; i >= 1; --i)
        Box2D("wall" + std::to_string(i), {0.0f, 3.0f * static_cast<float>(i)}, {4.0f, 0.2f});
    StepFrame();
    // Room for two hits while four walls lie on the ray: the count stops at 2, and the two kept
    // are the nearest.
    PhysicFunctions2D query(2);
    ASSERT_EQ(query.Raycast(Engine::Vec3(0.0f), Engine::Vec3(0.0f, 1.0f, 0.0f), 100.0f, 0xFFFFFFFFu), 2);
    EXPECT_EQ(query.GetRaycastObject(0)->Name(), "wall1");
    EXPECT_EQ(query.GetRaycastObject(1)->Name(), "wall2");
    // The wall is centred at 3 and 0.2 thick, so the ray meets its face at 2.9, and the normal
    // points back towards the start.
    EXPECT_NEAR(query.GetRaycastPoint(0).y, 2.9f, 1e-3f);
    EXPECT_EQ(query.GetRaycastPoint(0).z, 0.0f);
    EXPECT_NEAR(query.GetRaycastNormal(0).y, -1.0f, 1e-3f);

    // Between two points a difference in z shortens the direction in the plane and lengthens the reach: the end
    // lies at y 4, yet the query goes on to y 4 * sqrt 2.
    PhysicRaycastResult result;
    PhysicFunctions2D reach(8);
    Box2D("far", {0.0f, 5.5f}, {4.0f, 0.2f});
    StepFrame();
    // The next wall, wall2, begins at y 5.9 and stays just out of reach.
    EXPECT_EQ(reach.Raycast(Engine::Vec3(0.0f), Engine::Vec3(0.0f, 4.0f, 4.0f), 0xFFFFFFFFu), 2)
        << "wall1 at 3 and far at 5.5, both within 5.66";
    EXPECT_TRUE(reach.SingleRaycast(Engine::Vec3(0.0f), Engine::Vec3(0.0f, 4.0f, 0.0f), result, 0xFFFFFFFFu));
    EXPECT_EQ(result.transform->Owner().Name(), "wall1");
    EXPECT_EQ(result.point.z, 0.0f);
}

TEST_F(PhysicFunctions2DTest, DownwardAndPickingQueriesReportWhatLiesAtThePoint)
{
    Box2D("floor", {0.0f, 0.0f}, {4.0f, 1.0f});
    StepFrame();
    PhysicFunctions2D query(4);
    // The downward query tests the point itself instead of travelling: y 0.2 lies inside the
    // floor, which reaches up to 0.5, and z 7 is ignored. The next point, at y 2, hits nothing
    // even with a distance of 100.
    EXPECT_EQ(query.RaycastDown({1.0f, 0.2f, 7.0f}, 0xFFFFFFFFu, 0.01f), 1) << "whatever the distance";
    EXPECT_EQ(query.RaycastDown({1.0f, 2.0f, 0.0f}, 0xFFFFFFFFu, 100.0f), 0) << "above the floor is empty";
    // Slot 0 still holds the floor from the first query; the empty one after it did not clear the
    // entry. Callers go by the returned count.
    EXPECT_NEAR(query.GetRaycastColliderBounds(0).Size().x, 4.0f, 1e-3f);
}

TEST_F(PhysicFunctions2DTest, OverlapsAndTheRayFromAnOverlapCollider)
{
    Box2D("near", {1.0f, 0.0f}, Engine::Vec2(1.0f));
    Box2D("far", {4.0f, 0.0f}, Engine::Vec2(1.0f));
    StepFrame();
    PhysicFunctions2D query(4);
    ASSERT_EQ(query.OverlapObjects(Engine::Vec3(0.0f), 5.0f, 0xFFFFFFFFu, true), 2);
    // The calls below rely on this order: index 0 is the near box and index 1 the far one.
    EXPECT_EQ(query.GetOverlapObject(0)->Name(), "near");
    // The far box spans x 3.5 to 4.5 and y -0.5 to 0.5, so x is cut to 4.5, y 0.2 is kept and z is
    // dropped.
    const Engine::Vec3 closest = query.GetOverlapColliderClosestPoint(1, {10.0f, 0.2f, 3.0f});
    EXPECT_NEAR(closest.x, 4.5f, 1e-3f);
    EXPECT_NEAR(closest.y, 0.2f, 1e-3f);
    EXPECT_EQ(closest.z, 0.0f);

    Engine::Vec3 point;
    Engine::Vec3 normal;
    float distance = 0.0f;
    Engine::Ref<Engine::Transform> transform;
    // From the near box's own position, past itself, to the far box; the origin plays no part.
    EXPECT_TRUE(query.GetOverlapColliderRaycast(0, {50.0f, 50.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, point, normal, distance,
                                                transform, 10.0f));
    EXPECT_EQ(transform->Owner().Name(), "far");
    // The left face of the far box: centre 4 minus half its width.
    EXPECT_NEAR(point.x, 3.5f, 1e-3f);
    EXPECT_FALSE(query.GetOverlapColliderRaycast(1, {0.0f, 1.0f, 0.0f}, {0.0f, 2.0f, 0.0f}, point, normal, distance,
                                                 transform, 3.0f));
    // On a miss the outputs are filled from the arguments. The point is the given origin plus
    // direction times distance, 1 + 2 * 3 = 7, with the direction not normalised; the normal is
    // the reversed direction, and the transform is cleared.
    EXPECT_EQ(point, Engine::Vec3(0.0f, 7.0f, 0.0f));
    EXPECT_EQ(normal, Engine::Vec3(0.0f, -2.0f, 0.0f));
    EXPECT_FALSE(transform);
}

TEST_F(PhysicFunctions2DTest, SortedCastsAndLines)
{
    Box2D("b", {0.0f, 4.0f}, Engine::Vec2(1.0f));
    Box2D("a", {0.0f, 2.0f}, Engine::Vec2(1.0f));
    StepFrame();
    std::array<Engine::RaycastHit2D, 4> hits;
    // The farther box b was created first, so finding a in slot 0 shows the sorting. The shape
    // casts and the line below share the same array, and each call overwrites the earlier hits.
    ASSERT_EQ(PhysicUtils::SortedCastNonNonAlloc3D({0.0f, 0.0f}, 0.2f, {0.0f, 1.0f}, hits, 10.0f, 0xFFFFFFFFu), 2);
    EXPECT_EQ(hits[0].transform->Owner().Name(), "a");
    ASSERT_EQ(PhysicUtils::SortedBoxCastNonAlloc3D(Engine::Vec2(0.0f), Engine::Vec2(0.5f), 45.0f, {0.0f, 1.0f}, hits,
                                                   10.0f, 0xFFFFFFFFu),
              2);
    EXPECT_LT(hits[0].distance, hits[1].distance);
    // The line runs downwards from y 5, so b at 4 now comes before a at 2.
    ASSERT_EQ(PhysicUtils::SortedLinecastNonAlloc2D({0.0f, 5.0f}, {0.0f, -1.0f}, hits, 0xFFFFFFFFu), 2);
    EXPECT_EQ(hits[0].transform->Owner().Name(), "b");
    ASSERT_EQ(PhysicUtils::SortedRaycastNonAlloc2D(Ray2D{{0.0f, 0.0f}, {0.0f, 1.0f}}, hits, 10.0f, 0xFFFFFFFFu), 2);
    EXPECT_EQ(hits[0].transform->Owner().Name(), "a");
}

TEST_F(PhysicFunctions2DTest, IntersectionOfTurned2DBoxes)
{
    // Lying along x when unturned, the plank stands along y after its quarter turn and reaches y
    // 3. The reported size stays 6 along x because it is measured without the turn.
    Engine::BoxCollider2D& plank = Box2D("plank", {0.0f, 0.0f}, {6.0f, 0.5f}, 90.0f);
    Engine::BoxCollider2D& coin = Box2D("coin", {0.0f, 2.5f}, Engine::Vec2(0.5f));
    StepFrame();
    Engine::Vec3 size;
    std::array<Engine::Vec3, 8> points;
    GenericUtils::GetActualSizeBoundsPoints(plank, size, points);
    EXPECT_NEAR(size.x, 6.0f, 1e-3f);
    EXPECT_NEAR(std::abs(points[7].y - points[0].y), 6.0f, 1e-3f) << "standing upright after its turn";
    // The coin spans y 2.25 to 2.75, within the plank's reach of 3. At a rate of 0.5 the plank
    // reaches only 1.5 and misses it.
    EXPECT_TRUE(GenericUtils::ColliderIntersect(plank, coin)) << "the query box turns with the plank";
    EXPECT_FALSE(GenericUtils::ColliderIntersect(plank, coin, 0.5f));
}

}  // namespace
}  // namespace Korvane
