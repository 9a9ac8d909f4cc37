#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_world_impl.h"
#include "engine/navigation/navigation_scene.h"
#include "engine/scene/scene_manager.h"
#include "navigation_fixture.h"
#include "support/logged_errors.h"

#include <cmath>
#include <limits>
#include <random>

namespace Engine::Testing {
namespace {

using NavMeshQueryTest = NavigationTest;

TEST_F(NavMeshQueryTest, SamplePositionFindsTheNearestWalkablePointWithinTheDistance)
{
    Floor();
    Box("pillar", Vec3(5.0f, 2.0f, 5.0f), Vec3(2.0f, 4.0f, 2.0f));
    struct Case {
        const char* name;
        Vec3 source;
        float maxDistance;
        bool found;
        Vec3 expected;
    };
    const Case cases[] = {
        {"above the floor", Vec3(-3.0f, 5.0f, 2.0f), 10.0f, true, Vec3(-3.0f, 0.0f, 2.0f)},
        {"too far above", Vec3(-3.0f, 20.0f, 2.0f), 5.0f, false, {}},
        {"beside the floor", Vec3(-22.0f, 0.0f, 0.0f), 100.0f, true, Vec3(-14.5f, 0.0f, 0.0f)},
        {"inside the pillar: its edge", Vec3(5.0f, 0.0f, 5.0f), 5.0f, true, Vec3(5.0f, 0.0f, 3.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        ASSERT_EQ(NavMesh::SamplePosition(c.source, hit, c.maxDistance), c.found);
        if (!c.found) {
            EXPECT_FALSE(hit.hit);
            continue;
        }
        EXPECT_TRUE(hit.hit);
        EXPECT_NEAR(hit.position.y, c.expected.y, 0.3f);
        EXPECT_NEAR(hit.distance, glm::distance(c.source, hit.position), 1e-3f);
        EXPECT_LE(hit.distance, c.maxDistance);
        if (std::string(c.name) == "inside the pillar: its edge") {
            // Anywhere on the ring the agent radius keeps round the pillar, a step from its middle.
            float out = std::max(std::abs(hit.position.x - 5.0f), std::abs(hit.position.z - 5.0f));
            EXPECT_NEAR(out, 1.5f, 0.3f);
        } else {
            EXPECT_NEAR(hit.position.x, c.expected.x, 0.3f);
            EXPECT_NEAR(hit.position.z, c.expected.z, 0.3f);
        }
    }
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition(Vec3(0.0f, 5.0f, 0.0f), hit, 10.0f, 1 << 3)) << "no ground of area 3";
}

// The search tries a narrow box before the whole one; what it gives must be what one search of the whole box gives,
// polygon for polygon, on a mesh of several tiles with a pillar, a low step, a bridge over the floor and open edges.
TEST_F(NavMeshQueryTest, SamplePositionGivesWhatTheWholeSearchBoxGives)
{
    Floor();
    Box("pillar", Vec3(5.0f, 2.0f, 5.0f), Vec3(2.0f, 4.0f, 2.0f));
    Box("step", Vec3(-8.0f, 0.15f, -8.0f), Vec3(4.0f, 0.3f, 4.0f));
    Box("bridge", Vec3(-6.0f, 3.0f, 4.0f), Vec3(3.0f, 0.4f, 18.0f));
    NavMeshHit warm;
    ASSERT_TRUE(NavMesh::SamplePosition(Vec3(0.0f), warm, 1.0f));
    const NavMeshWorld::Impl& impl = NavigationScene::Of(SceneManager::ActiveScene()).World().Internals();
    const dtQueryFilter filter = NavMeshWorld::Impl::FilterFor(NavMesh::AllAreas);

    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-22.0f, 22.0f);
    std::uniform_real_distribution<float> up(-3.0f, 7.0f);
    const float distances[] = {100.0f, 12.0f, 3.0f, 1.5f, 0.5f};
    int near = 0, far = 0, missed = 0;
    for (int i = 0; i < 4000; ++i) {
        // Half of the points lie on a whole or half metre, where they meet polygon edges and tile borders.
        Vec3 source(across(random), up(random), across(random));
        if (i % 2 == 0)
            source = glm::round(source * 2.0f) * 0.5f;
        const float maxDistance = distances[i % 5];
        SCOPED_TRACE(testing::Message() << source.x << " " << source.y << " " << source.z << " within " << maxDistance);
        dtPolyRef ref = 0;
        Vec3 nearest(0.0f);
        impl.query->findNearestPoly(ToDt(source), ToDt(Vec3(maxDistance)), &filter, &ref, &nearest.x);
        const bool expected = ref != 0 && glm::distance(source, nearest) <= maxDistance;
        NavMeshHit hit;
        ASSERT_EQ(NavMesh::SamplePosition(source, hit, maxDistance), expected);
        if (!expected) {
            ++missed;
            continue;
        }
        ASSERT_EQ(hit.position.x, nearest.x);
        ASSERT_EQ(hit.position.y, nearest.y);
        ASSERT_EQ(hit.position.z, nearest.z);
        ASSERT_EQ(hit.distance, glm::distance(source, nearest));
        unsigned char area = 0;
        impl.mesh->getPolyArea(ref, &area);
        ASSERT_EQ(hit.mask, 1 << area);
        (hit.distance < 1.0f ? near : far) += 1;
    }
    EXPECT_GT(near, 300) << "found in the narrow box";
    EXPECT_GT(far, 300) << "searched in the whole box";
    EXPECT_GT(missed, 300);
}

// The first box the search tries reaches 2 m to each side. A platform whose corner only pokes into that box's corner
// lies farther off than one that lies straight beside the point just beyond it: the one beside must win.
TEST_F(NavMeshQueryTest, SamplePositionPrefersANearerPolygonBeyondTheNarrowBoxToOneInItsCorner)
{
    // Walkable edges lie the agent radius (0.35 m) inside the boxes: the one beside from x = 2.35, the corner one up
    // to x = z = -1.9, 2.7 m from the middle.
    Box("beside", Vec3(6.0f, -0.5f, 0.0f), Vec3(8.0f, 1.0f, 12.0f));
    Box("corner", Vec3(-5.775f, -0.5f, -5.775f), Vec3(8.45f, 1.0f, 8.45f));
    NavMeshHit warm;
    ASSERT_TRUE(NavMesh::SamplePosition(Vec3(6.0f, 0.0f, 0.0f), warm, 1.0f));
    const NavMeshWorld::Impl& impl = NavigationScene::Of(SceneManager::ActiveScene()).World().Internals();
    const dtQueryFilter filter = NavMeshWorld::Impl::FilterFor(NavMesh::AllAreas);

    for (const Vec3 source : {Vec3(0.0f), Vec3(0.05f, 0.0f, -0.05f), Vec3(-0.05f, 0.3f, 0.05f)}) {
        SCOPED_TRACE(testing::Message() << source.x << " " << source.y << " " << source.z);
        dtPolyRef ref = 0;
        Vec3 inCorner(0.0f);
        impl.query->findNearestPoly(ToDt(source), ToDt(Vec3(2.0f, 100.0f, 2.0f)), &filter, &ref, &inCorner.x);
        ASSERT_NE(ref, 0u) << "the corner platform reaches into the narrow box";
        Vec3 beside(0.0f);
        impl.query->findNearestPoly(ToDt(source), ToDt(Vec3(100.0f)), &filter, &ref, &beside.x);
        ASSERT_GT(beside.x - source.x, 2.0f) << "the nearest lies beyond the narrow box";
        ASSERT_LT(glm::distance(source, beside), glm::distance(source, inCorner));

        NavMeshHit hit;
        ASSERT_TRUE(NavMesh::SamplePosition(source, hit, 100.0f));
        EXPECT_EQ(hit.position, beside);
        EXPECT_EQ(hit.distance, glm::distance(source, beside));
    }
}

TEST_F(NavMeshQueryTest, PathsStartAtTheStartAndTellCompletePartialAndInvalid)
{
    Floor();
    // A wall across the floor with a gap at x > 10, and an island beyond a wide gap at z = 20.
    Box("wall", Vec3(-3.0f, 1.5f, 0.0f), Vec3(24.0f, 3.0f, 0.4f));
    Box("island", Vec3(0.0f, -0.5f, 30.0f), Vec3(6.0f, 1.0f, 6.0f));

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(Vec3(0.0f, 0.0f, -5.0f), Vec3(0.0f, 0.0f, 5.0f), NavMesh::AllAreas, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.Corners().size(), 3u) << "goes round the wall's end";
    EXPECT_NEAR(glm::distance(path.Corners().front(), Vec3(0.0f, 0.0f, -5.0f)), 0.0f, 0.2f);
    EXPECT_NEAR(glm::distance(path.Corners().back(), Vec3(0.0f, 0.0f, 5.0f)), 0.0f, 0.2f);
    bool roundTheEnd = false;
    for (const Vec3& corner : path.Corners())
        roundTheEnd = roundTheEnd || corner.x > 9.0f;
    EXPECT_TRUE(roundTheEnd);
    EXPECT_GT(path.Length(), 20.0f);

    ASSERT_TRUE(NavMesh::CalculatePath(Vec3(0.0f, 0.0f, -5.0f), Vec3(0.0f, 0.0f, 30.0f), NavMesh::AllAreas, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathPartial);
    EXPECT_NEAR(glm::distance(path.Corners().front(), Vec3(0.0f, 0.0f, -5.0f)), 0.0f, 0.2f);
    EXPECT_GT(path.Corners().back().z, 13.5f) << "ends at the edge nearest the island";
    EXPECT_LT(path.Corners().back().z, 15.0f);

    // Planned again after those long ones, a short path holds only what its own plan found.
    NavMeshPath fresh;
    ASSERT_TRUE(NavMesh::CalculatePath(Vec3(0.0f, 0.0f, -5.0f), Vec3(2.0f, 0.0f, -3.0f), NavMesh::AllAreas, fresh));
    ASSERT_TRUE(NavMesh::CalculatePath(Vec3(0.0f, 0.0f, -5.0f), Vec3(2.0f, 0.0f, -3.0f), NavMesh::AllAreas, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
    EXPECT_TRUE(path.Corners() == fresh.Corners());
    EXPECT_TRUE(path.Polygons() == fresh.Polygons());
    EXPECT_EQ(path.Corners().size(), 2u) << "a straight line on the open floor";

    EXPECT_FALSE(NavMesh::CalculatePath(Vec3(0.0f, 0.0f, -5.0f), Vec3(80.0f, 0.0f, 0.0f), NavMesh::AllAreas, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.Corners().empty());

    ExpectLoggedError("non-finite");
    EXPECT_FALSE(
        NavMesh::CalculatePath(Vec3(std::numeric_limits<float>::quiet_NaN()), Vec3(0.0f), NavMesh::AllAreas, path));
}

TEST_F(NavMeshQueryTest, AHeightFieldAndATriangleMeshBakeToo)
{
    auto heights = std::make_shared<HeightField>();
    heights->columns = 11;
    heights->rows = 11;
    heights->heights.assign(121, 0.0f);
    heights->size = Vec3(20.0f, 4.0f, 20.0f);
    SceneObject& terrain = CreateObject("terrain");
    terrain.GetTransform().SetPosition(Vec3(-30.0f, 0.0f, -10.0f));
    terrain.AddComponent<TerrainCollider>().SetHeights(heights);

    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, {10.0f, 0.0f, 10.0f}, {10.0f, 0.0f, 0.0f}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    SceneObject& ground = CreateObject("mesh ground");
    ground.GetTransform().SetPosition(Vec3(20.0f, 1.0f, 0.0f));
    ground.AddComponent<MeshCollider>().SetMesh(mesh);

    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition(Vec3(-20.0f, 3.0f, 0.0f), hit, 5.0f));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.3f);
    ASSERT_TRUE(NavMesh::SamplePosition(Vec3(25.0f, 3.0f, 5.0f), hit, 5.0f));
    EXPECT_NEAR(hit.position.y, 1.0f, 0.3f);
}

}  // namespace
}  // namespace Engine::Testing
