/*
 * Checks ray and overlap queries against small scenes built from boxes. The scene tests place
 * their colliders, step a frame and then query, reading hits back by index from the same query
 * object. A query returns its hit count, and indices are read only below it. The ground lookup
 * works on the caller's hit array or a buffer size instead, and the comparers are tried alone on
 * hand-made hits.
 */
#include "game/core/physic_functions.h"
#include "engine/physics/collider.h"
#include "engine/scene/object_lifetime.h"
#include "game/core/physic_utils.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>

namespace Korvane {
namespace {

using Engine::Testing::SceneTest;

class PhysicFunctionsTest : public SceneTest {
protected:
    // Size is the full extent, not half of it: a wall 0.2 deep at z 2 has its near face at 1.9.
    static Engine::BoxCollider& Box(const std::string& name, Engine::Vec3 position, Engine::Vec3 size)
    {
        Engine::SceneObject& object = Engine::CreateObject(name);
        object.GetTransform().SetPosition(position);
        Engine::BoxCollider& box = object.AddComponent<Engine::BoxCollider>();
        box.SetSize(size);
        return box;
    }
};

TEST_F(PhysicFunctionsTest, RaysReportNearestFirstAndFillAtMostTheBuffer)
{
    // Built from far to near, so creation order is the reverse of the expected order and cannot
    // pass for sorting.
    for (int i = 5; i >= 1; --i)
        Box("wall" + std::to_string(i), {0.0f, 0.0f, 2.0f * static_cast<float>(i)}, {4.0f, 4.0f, 0.2f});
    StepFrame();
    PhysicFunctions query(3);
    const int count = query.Raycast(Engine::Vec3(0.0f), Engine::Vec3(0.0f, 0.0f, 1.0f), 100.0f, 0xFFFFFFFFu);
    ASSERT_EQ(count, 3) << "as many as the buffer holds";
    EXPECT_LT(query.GetRaycastDistance(0), query.GetRaycastDistance(1));
    EXPECT_LT(query.GetRaycastDistance(1), query.GetRaycastDistance(2));
    EXPECT_EQ(query.GetRaycastObject(0)->Name(), "wall1");

    PhysicRaycastResult result;
    result.distance = 99.0f;
    // The direction's length is the reach here: 20 gets to the face at 1.9, while the length of 1
    // used below stops short of it and must wipe this hit.
    EXPECT_TRUE(query.SingleRaycast(Engine::Vec3(0.0f), Engine::Vec3(0.0f, 0.0f, 20.0f), result, 0xFFFFFFFFu));
    EXPECT_NEAR(result.distance, 1.9f, 1e-3f);
    EXPECT_EQ(result.transform->Owner().Name(), "wall1");
    EXPECT_FALSE(query.SingleRaycast(Engine::Vec3(0.0f), Engine::Vec3(0.0f, 0.0f, 1.0f), result, 0xFFFFFFFFu));
    EXPECT_EQ(result.distance, 0.0f) << "the result is reset before the query";
    EXPECT_FALSE(result.transform);
}

TEST_F(PhysicFunctionsTest, AnObjectMadeAfterOthersWereDroppedFillsItsOwnSizeWithItsOwnHits)
{
    // Dropped objects hand their buffers to the next ones of the same size, which must see only their own hits.
    for (int i = 5; i >= 1; --i)
        Box("wall" + std::to_string(i), {0.0f, 0.0f, 2.0f * static_cast<float>(i)}, {4.0f, 4.0f, 0.2f});
    Box("side", {5.0f, 0.0f, 0.0f}, Engine::Vec3(1.0f));
    StepFrame();
    for (int round = 0; round < 3; ++round) {
        for (int size : {2, 4}) {
            // Both ways of letting go are covered: this object is cleaned after use, the other is
            // destroyed with its hits still in it.
            auto cleaned = std::make_unique<PhysicFunctions>(size);
            ASSERT_EQ(cleaned->Raycast(Engine::Vec3(0.0f), {0.0f, 0.0f, 1.0f}, 100.0f, 0xFFFFFFFFu), size);
            ASSERT_EQ(cleaned->OverlapObjects(Engine::Vec3(0.0f), 20.0f, 0xFFFFFFFFu), size);
            cleaned->Clean();
            auto dropped = std::make_unique<PhysicFunctions>(size == 2 ? 4 : 2);
            dropped->Raycast(Engine::Vec3(0.0f), {0.0f, 0.0f, 1.0f}, 100.0f, 0xFFFFFFFFu);
        }
        PhysicFunctions query(3);
        ASSERT_EQ(query.Raycast(Engine::Vec3(0.0f), {0.0f, 0.0f, 1.0f}, 100.0f, 0xFFFFFFFFu), 3) << round;
        EXPECT_EQ(query.GetRaycastObject(2)->Name(), "wall3") << round;
        // Only the side box lies on this ray, so the count must fall to 1 and index 0 must no
        // longer be a wall.
        ASSERT_EQ(query.Raycast(Engine::Vec3(0.0f), {1.0f, 0.0f, 0.0f}, 100.0f, 0xFFFFFFFFu), 1) << round;
        EXPECT_EQ(query.GetRaycastObject(0)->Name(), "side") << round;
        PhysicFunctions wide(4);
        EXPECT_EQ(wide.Raycast(Engine::Vec3(0.0f), {0.0f, 0.0f, 1.0f}, 100.0f, 0xFFFFFFFFu), 4) << round;
        EXPECT_EQ(wide.OverlapObjects({5.0f, 0.0f, 0.0f}, 0.2f, 0xFFFFFFFFu), 1) << round;
        EXPECT_EQ(wide.GetOverlapObject(0)->Name(), "side") << round;
        PhysicFunctions narrow(2);
        EXPECT_EQ(narrow.Raycast(Engine::Vec3(0.0f), {0.0f, 0.0f, 1.0f}, 100.0f, 0xFFFFFFFFu), 2) << round;
        EXPECT_EQ(narrow.Raycast(Engine::Vec3(0.0f), {0.0f, -1.0f, 0.0f}, 0.5f, 0xFFFFFFFFu), 0) << round;
    }
}

TEST_F(PhysicFunctionsTest, RaycastDownStartsHalfwayUpAndSortsByDistanceToThePosition)
{
    // The tops lie at y -0.9 and 3.1. From y 2.5 that is 3.4 down to the floor but 0.6 up to the
    // ceiling, so the ceiling comes first.
    Box("floor", {0.0f, -1.0f, 0.0f}, {10.0f, 0.2f, 10.0f});
    Box("ceiling", {0.0f, 3.0f, 0.0f}, {10.0f, 0.2f, 10.0f});
    StepFrame();
    PhysicFunctions query(8);
    // With a distance of 10 the ray starts 5 higher, at y 7.5, above the ceiling.
    const int count = query.RaycastDown(Engine::Vec3(0.0f, 2.5f, 0.0f), 0xFFFFFFFFu, 10.0f);
    ASSERT_EQ(count, 2) << "the ceiling within half the distance above is reported";
    EXPECT_EQ(query.GetRaycastObject(0)->Name(), "ceiling");
    EXPECT_EQ(query.GetRaycastObject(1)->Name(), "floor");

    // Code for both dimensions holds the interface, which has the same defaults (a distance of 100).
    IPhysicFunctions& shared = query;
    EXPECT_EQ(shared.RaycastDown(Engine::Vec3(0.0f, 2.5f, 0.0f), 0xFFFFFFFFu), 2);
    EXPECT_EQ(shared.OverlapObjects(Engine::Vec3(0.0f, -1.0f, 0.0f), 0.5f, 0xFFFFFFFFu), 1);
}

TEST_F(PhysicFunctionsTest, GroundUnderAPointSkipsTheExcludedHierarchy)
{
    Box("ground", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    Engine::BoxCollider& self = Box("self", {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f});
    Engine::SceneObject& part = Engine::CreateObject("part", self.GetTransform());
    // The child sits at 0.5 + 0.6 = 1.1 and its top at 1.2. Self's top is lower but lies exactly
    // at the point asked about.
    part.GetTransform().SetLocalPosition({0.0f, 0.6f, 0.0f});
    part.AddComponent<Engine::BoxCollider>().SetSize({0.5f, 0.2f, 0.5f});
    StepFrame();
    std::array<Engine::RaycastHit, 8> hits;
    Engine::Vec3 found;
    EXPECT_TRUE(PhysicUtils::FindGroundedPosition({0.0f, 1.0f, 0.0f}, hits, 4.0f, 0xFFFFFFFFu, found));
    EXPECT_NEAR(found.y, 1.0f, 1e-3f) << "the top of self";
    // The child is passed, not the root, so the skipping must reach up to self; what remains is
    // the ground, whose top is at 0.
    EXPECT_TRUE(PhysicUtils::FindGroundedPosition({0.0f, 1.0f, 0.0f}, hits, 4.0f, 0xFFFFFFFFu, found, &part));
    EXPECT_NEAR(found.y, 0.0f, 1e-3f) << "all of self's hierarchy is skipped";

    // The ground ends at x 5. On a miss the position asked for comes back, so the overload
    // returning only a position gives no sign that nothing was found.
    EXPECT_FALSE(PhysicUtils::FindGroundedPosition({50.0f, 1.0f, 0.0f}, hits, 4.0f, 0xFFFFFFFFu, found));
    EXPECT_EQ(found, Engine::Vec3(50.0f, 1.0f, 0.0f));
    EXPECT_EQ(PhysicUtils::FindGroundedPosition({50.0f, 1.0f, 0.0f}, 4, 4.0f, 0xFFFFFFFFu),
              Engine::Vec3(50.0f, 1.0f, 0.0f));
}

TEST_F(PhysicFunctionsTest, OverlapsSortByPivotAndRayAgainstOneCollider)
{
    Box("far", {3.0f, 0.0f, 0.0f}, Engine::Vec3(1.0f));
    Box("near", {1.0f, 0.0f, 0.0f}, Engine::Vec3(1.0f));
    StepFrame();
    PhysicFunctions query(4);
    ASSERT_EQ(query.OverlapObjects(Engine::Vec3(0.0f), 5.0f, 0xFFFFFFFFu, true), 2);
    EXPECT_EQ(query.GetOverlapObject(0)->Name(), "near");
    EXPECT_EQ(query.GetOverlapObject(1)->Name(), "far");
    EXPECT_NEAR(query.GetOverlapColliderClosestPoint(0, Engine::Vec3(0.0f)).x, 0.5f, 1e-4f);

    Engine::Vec3 point;
    Engine::Vec3 normal;
    float distance = 0.0f;
    Engine::Ref<Engine::Transform> transform;
    EXPECT_TRUE(query.GetOverlapColliderRaycast(1, Engine::Vec3(0.0f), {2.0f, 0.0f, 0.0f}, point, normal, distance,
                                                transform, 10.0f))
        << "only the far box is tested, the near one is not in the way";
    EXPECT_NEAR(point.x, 2.5f, 1e-3f);
    EXPECT_EQ(transform->Owner().Name(), "far");
    // The miss is put at origin + direction * distance, so 2 * 3 = 6 up. The transform still holds
    // the far box from the call before and has to be emptied.
    EXPECT_FALSE(query.GetOverlapColliderRaycast(0, Engine::Vec3(0.0f), {0.0f, 2.0f, 0.0f}, point, normal, distance,
                                                 transform, 3.0f));
    EXPECT_EQ(point, Engine::Vec3(0.0f, 6.0f, 0.0f)) << "a miss lies along the unnormalised direction";
    EXPECT_EQ(normal, Engine::Vec3(0.0f, -2.0f, 0.0f));
    EXPECT_EQ(distance, 3.0f);
    EXPECT_FALSE(transform);
}

TEST_F(PhysicFunctionsTest, ComparersPutNaNFirst)
{
    Engine::RaycastHit a;
    Engine::RaycastHit b;
    // A plain less-than is false both ways for NaN, which would make it equivalent to every
    // distance and break the ordering a sort relies on.
    a.distance = std::numeric_limits<float>::quiet_NaN();
    b.distance = 1.0f;
    EXPECT_TRUE(RaycastHitComparer{}(a, b));
    EXPECT_FALSE(RaycastHitComparer{}(b, a));
    a.point = {5.0f, 0.0f, 0.0f};
    b.point = {1.0f, 0.0f, 0.0f};
    // From x 6 the points are 1 and 5 away, so a comes first; from the world origin it would be b.
    EXPECT_TRUE((RaycastHitComparerCustomOrigin{{6.0f, 0.0f, 0.0f}}(a, b)));
}

}  // namespace
}  // namespace Korvane
