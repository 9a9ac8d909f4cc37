/*
 * Loads the towns without a screen and checks that they can be walked: solid ground, closed edges,
 * open doors, and a navigation mesh that agrees with the colliders. Fixed points are probed with
 * rays and mesh samples, then agents and a character controller are stepped at 30 frames a second.
 * Positions given relative to a house go through its transform, so they hold however the house is
 * turned. While a test runs, the fixture collects every log message above plain information, and
 * the tests that load quietly expect that list to be empty.
 */
#include "engine/assets/asset_catalog.h"
#include "engine/base/log.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation_scene.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/model_asset.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace Engine::Testing {
namespace {

// An explicit directory from the environment comes first; failing that, the program is expected
// three directories deep in the source tree.
std::filesystem::path SourceDirectory()
{
    if (const char* dir = std::getenv("DRAVEL_SOURCE_DIR"))
        return dir;
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().parent_path().parent_path();
}

/// Whether the stretch from `a` to `b` passes inside the box of these half sizes about the origin.
bool SegmentEntersBox(Vec3 a, Vec3 b, Vec3 halfSize)
{
    // The part of the stretch still inside the box, as fractions from a (0) to b (1). Each axis
    // narrows it to the time spent between its two faces. From x = -2 to 2 with a half size of 1,
    // x gives 0.25 to 0.75; if the other axes leave that range standing, the box is entered.
    float enter = 0.0f, leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float d = b[axis] - a[axis];
        // Parallel to this pair of faces, where the division below would blow up. The stretch is
        // between them all the way or not at all, and lying exactly on a face counts as outside.
        if (std::abs(d) < 1e-9f) {
            if (std::abs(a[axis]) >= halfSize[axis])
                return false;
            continue;
        }
        float t0 = (-halfSize[axis] - a[axis]) / d, t1 = (halfSize[axis] - a[axis]) / d;
        // Moving in the negative direction meets the far face first.
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        // Equality counts as a miss, so a path that only touches a corner or an edge does not
        // enter.
        if (enter >= leave)
            return false;
    }
    return true;
}

/// The test town as players get it: everything from content, with no screen. The street runs along x at z = 4; the
/// shed stands in it.
class TestTownWalk : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        _catalog = std::make_unique<AssetCatalog>(std::vector<std::filesystem::path>{
            SourceDirectory() / "content",
            std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "art"});
        RenderAssets::RegisterLoaders(*_catalog);
        SceneManager::UseAssetCatalog(_catalog.get());
        // Registered before any scene is loaded, so messages from loading are caught as well. It
        // captures this, so it must be removed before the fixture goes.
        _listener = Log::AddListener([this](LogLevel level, std::string_view tag, std::string_view text) {
            if (level == LogLevel::Info)
                return;
            // The lock allows for messages logged from another thread while the test reads the
            // list.
            const std::lock_guard lock(_mutex);
            _complaints.push_back(std::string(tag) + ": " + std::string(text));
        });
    }

    // The listener goes first, so nothing logged during the clean-up reaches the list. The
    // catalogue is freed last, after the scene that uses its assets.
    void TearDown() override
    {
        Log::RemoveListener(_listener);
        SceneManager::UseAssetCatalog(nullptr);
        SceneTest::TearDown();
        _catalog.reset();
    }

    // Returns a copy, so the caller can read it without holding the lock.
    std::vector<std::string> Complaints()
    {
        const std::lock_guard lock(_mutex);
        return _complaints;
    }

private:
    std::unique_ptr<AssetCatalog> _catalog;
    Log::ListenerId _listener = 0;
    std::mutex _mutex;
    std::vector<std::string> _complaints;
};

TEST_F(TestTownWalk, LoadsQuietlyBakesItsGroundAndAnAgentWalksTheStreetRoundTheShed)
{
    SceneManager::LoadScene("test_town");
    StepFrame(1.0 / 30.0);
    // The text after << is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(Complaints().empty()) << Complaints().front();

    // The ground is solid, flat in the town and hilly toward its edges; the houses' walls stand on it.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-20, 20, 4}, {0, -1, 0}, hit, 40.0f));
    EXPECT_EQ(hit.transform->Owner().Name(), "Ground");
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({-46, 20, 73}, {0, -1, 0}, hit, 40.0f));
    EXPECT_GT(hit.point.y, 3.0f) << "a hill in the far corner";
    // The ground ends 60 m from its middle (5, 22): walls stand along each of its edges, so that nobody walks off it
    // and falls out of the world.
    struct Edge {
        Vec3 from;
        Vec3 towards;
        // Has the same sign as the direction of the ray, which the comparison by absolute value
        // below relies on.
        float rim;  // where the ground's last metre ends along the ray
    };
    // The rims follow from the middle and the 60 m: x runs from 5 - 60 = -55 to 65, z from 22 - 60
    // = -38 to 82.
    for (const Edge& edge : {Edge{{33, 6, -30}, {0, 0, -1}, -38}, Edge{{33, 6, 70}, {0, 0, 1}, 82},
                             Edge{{-45, 6, 10}, {-1, 0, 0}, -55}, Edge{{55, 6, 10}, {1, 0, 0}, 65}}) {
        ASSERT_TRUE(Physics::Raycast(edge.from, edge.towards, hit, 30.0f)) << edge.rim;
        EXPECT_EQ(hit.collider->Owner().Name(), "World Edge") << edge.rim;
        // The distance along the ray's axis, positive for all four directions: a hit at z = -37.5
        // with the ray towards -z gives 37.5, which lies between 36.5 and 38.
        const float reached = glm::dot(hit.point, edge.towards);
        EXPECT_LE(reached, std::fabs(edge.rim)) << edge.rim;
        EXPECT_GT(reached, std::fabs(edge.rim) - 1.5f) << edge.rim;
        // Taken before the next ray overwrites hit. A point 0.6 m in front of the wall must still
        // have ground below it, so no gap is left between the two.
        const Vec3 inside = hit.point - edge.towards * 0.6f;
        ASSERT_TRUE(Physics::Raycast(inside + Vec3(0, 20, 0), {0, -1, 0}, hit, 40.0f)) << "ground by " << edge.rim;
        EXPECT_EQ(hit.transform->Owner().Name(), "Ground") << edge.rim;
    }
    ASSERT_TRUE(Physics::Raycast({-1.0f, 1.2f, 4}, {0, 0, 1}, hit, 20.0f));
    EXPECT_EQ(hit.collider->Owner().Name(), "Collision") << "the cabin's front wall";
    EXPECT_NEAR(hit.point.z, 6.93f, 0.02f);
    // The ray reaches z = 4 + 4.9 = 8.9, well past the front wall at 6.93, so it can stay clear
    // only by going through the doorway.
    EXPECT_FALSE(Physics::Raycast({-3.1f, 1.2f, 4}, {0, 0, 1}, 4.9f)) << "through the cabin's open door";

    // The pond is water on layer 4 over a dip in the ground.
    ASSERT_TRUE(
        Physics::Raycast({-12, 5, -14}, {0, -1, 0}, hit, 20.0f, Physics::defaultMask, Physics::Triggers::Collide));
    EXPECT_EQ(hit.transform->Owner().Name(), "Pond");
    EXPECT_EQ(hit.transform->Owner().Layer(), 4);
    EXPECT_TRUE(hit.transform->Owner().CompareTag("Water"));
    // The same ray with layer 4 masked out passes the water and lands on the ground beneath.
    ASSERT_TRUE(Physics::Raycast({-12, 5, -14}, {0, -1, 0}, hit, 20.0f, Physics::defaultMask & ~LayerMask::Of(4),
                                 Physics::Triggers::Collide));
    EXPECT_LT(hit.point.y, -0.5f) << "the pond's bed";

    // A ladder leans on the brick house's back wall and reaches its flat roof.
    const Ref<Transform> ladder = FindObject("Brick House")->GetTransform().Find("Ladder");
    ASSERT_TRUE(ladder);
    EXPECT_TRUE(ladder->Owner().CompareTag("Ladder"));
    ASSERT_TRUE(ladder->Owner().GetComponent<BoxCollider>());
    EXPECT_TRUE(ladder->Owner().GetComponent<BoxCollider>()->IsTrigger());
    const Vec3 ladderTop = ladder->TransformPoint({0, 3.6f, 0});
    // Starts above the roof, in the house's own space. The ray ignores triggers, as the ladder is
    // one and could be hit in place of the roof.
    const Vec3 roofBehindTop = FindObject("Brick House")->GetTransform().TransformPoint({2.5f, 6, 2.6f});
    ASSERT_TRUE(
        Physics::Raycast(roofBehindTop, {0, -1, 0}, hit, 5.0f, Physics::defaultMask, Physics::Triggers::Ignore));
    EXPECT_NEAR(hit.point.y, 3.4f, 0.01f) << "the flat roof just behind the ladder's top";
    EXPECT_NEAR(ladderTop.y, 3.5f, 0.1f);
    // Measured in the house's space, where the back wall lies along z whichever way the house
    // faces.
    EXPECT_NEAR(FindObject("Brick House")->GetTransform().InverseTransformPoint(ladderTop).z, 3.1f, 0.15f)
        << "its top rests on the wall";

    // The navigation mesh baked from all of it when the scene loaded.
    NavMeshHit onMesh;
    const Vec3 west(-48, 0, 4), east(58, 0, 4);
    ASSERT_TRUE(NavMesh::SamplePosition(west, onMesh, 1.0f));
    EXPECT_NEAR(onMesh.position.y, 0.0f, 0.2f);
    ASSERT_TRUE(NavMesh::SamplePosition(east, onMesh, 1.0f));
    // Starts at a height of 10 with a reach of 12, as the hill's exact height is not assumed.
    ASSERT_TRUE(NavMesh::SamplePosition({-46, 10, 73}, onMesh, 12.0f));
    EXPECT_GT(onMesh.position.y, 2.5f) << "the hills are walkable too";
    // The reach of 0.3 is kept small so that the search does not find the floor on either side of
    // the wall.
    EXPECT_FALSE(NavMesh::SamplePosition({-2.5f, 0.2f, 11}, onMesh, 0.3f)) << "no walking in the cabin's back wall";

    SceneObject& walker = CreateObject("Walker");
    walker.GetTransform().SetPosition(west);
    NavMeshAgent& agent = walker.AddComponent<NavMeshAgent>();
    agent.SetSpeed(8.0f);
    agent.SetAcceleration(30.0f);
    ASSERT_TRUE(agent.SetDestination(east));

    const Transform& shed = FindObject("Shed")->GetTransform();
    float nearestToShed = 1e9f;
    bool arrived = false;
    // The way is 106 m, about 13 s at full speed; the limit of 40 s leaves room for the detour and
    // ends the loop if the agent gets stuck.
    for (int frame = 0; frame < 30 * 40 && !arrived; ++frame) {
        StepFrame(1.0 / 30.0);
        const Vec3 at = walker.GetTransform().Position();
        const Vec3 local = shed.InverseTransformPoint(at);
        // How far the walker is outside the shed's 3 by 2.5 footprint, on the axis where it is
        // furthest out; negative means inside. At local (2, 0) it is max(0.5, -1.25) = 0.5. The
        // smallest value of the whole walk is kept.
        nearestToShed = std::min(nearestToShed, std::max(std::abs(local.x) - 1.5f, std::abs(local.z) - 1.25f));
        arrived = glm::distance(Vec3(at.x, 0, at.z), east) < 0.5f;
    }
    EXPECT_TRUE(arrived) << "ended at " << walker.GetTransform().Position().x << ", "
                         << walker.GetTransform().Position().z;
    EXPECT_GT(nearestToShed, 0.3f) << "went round the shed, never through its walls";
    EXPECT_TRUE(Complaints().empty()) << Complaints().front();
}

TEST_F(TestTownWalk, PathsRoundTheTurnedSouthHouseKeepOutOfItsWalls)
{
    // The south house is turned almost about. Paths between points all round it, from its walls' faces to five and a
    // half metres out, some of them now through its doors, never run into a wall: no point along a stretch, at hip
    // height, lies inside one of its wall boxes. Also after the town is loaded a second time.
    std::vector<Vec3> ring;
    // Five distances, seven steps along and four sides make 140 points, and every ordered pair is
    // tried: 19,600 paths for each load.
    for (float out : {3.3f, 3.5f, 3.8f, 4.5f, 5.5f})
        for (float along = -4.5f; along <= 4.5f; along += 1.5f) {
            ring.push_back({along, 0, out});
            ring.push_back({along, 0, -out});
            ring.push_back({out + 0.4f, 0, along});
            ring.push_back({-out - 0.4f, 0, along});
        }
    for (const char* pass : {"first load", "loaded again"}) {
        SCOPED_TRACE(pass);
        if (std::string(pass) == "loaded again") {
            // Going through another map makes sure that the town is really unloaded, so the second
            // pass tests a newly baked mesh.
            SceneManager::LoadScene("town_outskirts");
            StepFrame(1.0 / 30.0);
        }
        SceneManager::LoadScene("test_town");
        StepFrame(1.0 / 30.0);
        // Looked up again in each pass, as the objects of the previous load are gone.
        const Transform& house = FindObject("South House")->GetTransform();
        struct Wall {
            glm::mat4 toLocal;
            Vec3 center;
            Vec3 halfSize;
        };
        std::vector<Wall> walls;
        // Only the boxes named "Collision" count as walls. Their sizes are given in each
        // collider's own space, so the matrix is kept with them.
        for (const Ref<BoxCollider>& box : house.Owner().GetComponentsInChildren<BoxCollider>())
            if (box->Owner().Name() == "Collision")
                walls.push_back({box->GetTransform().WorldToLocalMatrix(), box->Center(), box->Size() * 0.5f});
        // Without walls every path would pass, so the test stops if they were not found.
        ASSERT_GT(walls.size(), 4u);
        int through = 0, complete = 0;
        std::string first;
        for (const Vec3& a : ring)
            for (const Vec3& b : ring) {
                NavMeshPath path;
                ASSERT_TRUE(
                    NavMesh::CalculatePath(house.TransformPoint(a), house.TransformPoint(b), NavMesh::AllAreas, path));
                // CalculatePath can succeed with a path that ends short of its goal, so complete
                // ones are counted separately.
                complete += path.Status() == NavMeshPathStatus::PathComplete ? 1 : 0;

                const std::vector<Vec3>& corners = path.Corners();
                bool into = false;
                // A path with fewer than two corners has no stretch to test and skips the loop.
                for (std::size_t i = 1; i < corners.size() && !into; ++i)
                    for (const Wall& wall : walls) {
                        // Lifted by 1 m to hip height, then moved into the wall's space, where the
                        // turned box lies along the axes as SegmentEntersBox needs.
                        const Vec3 from = Vec3(wall.toLocal * glm::vec4(corners[i - 1] + Vec3(0, 1, 0), 1.0f));
                        const Vec3 to = Vec3(wall.toLocal * glm::vec4(corners[i] + Vec3(0, 1, 0), 1.0f));
                        // The assignment is intended: into also ends the outer loop, so a path
                        // counts once however many walls it meets.
                        if ((into = SegmentEntersBox(from - wall.center, to - wall.center, wall.halfSize)))
                            break;
                    }
                // The counter goes up only for a path that hits a wall, and only the first such
                // pair is described, in the house's own coordinates.
                if (into && through++ == 0)
                    first = "from (" + std::to_string(a.x) + ", " + std::to_string(a.z) + ") to (" +
                            std::to_string(b.x) + ", " + std::to_string(b.z) + ")";
            }
        EXPECT_EQ(through, 0) << "paths through a wall, first " << first;
        EXPECT_EQ(complete, static_cast<int>(ring.size() * ring.size())) << "every point round the house is reachable";
    }
    EXPECT_TRUE(Complaints().empty()) << Complaints().front();
}

TEST_F(TestTownWalk, EveryHouseOfBothMapsIsWalkedIntoFromTheStreetAndAZombieFollowsIntoTheSouthHouse)
{
    // Each house's floor is on the mesh and joined to the street through its doors, as players who click to walk and
    // zombies who chase them go by the mesh: an inside cut off would hold whoever got there.
    struct Town {
        const char* scene;
        Vec3 street;
        std::vector<const char*> houses;
    };
    const Town towns[] = {
        {"test_town",
         {4, 0, 4},
         {"Cabin", "Brick House", "Shed", "Far House", "West Cabin", "Corner House", "East House", "East Cabin",
          "South Cabin", "South House", "West Shed", "Lane Cabin", "Lane Shed"}},
        {"town_outskirts", {-60, 0, 30}, {"Gas Station", "Farmhouse", "Barn"}},
    };
    for (const Town& town : towns) {
        SceneManager::LoadScene(town.scene);
        StepFrame(1.0 / 30.0);
        // With EXP_RB set, the mesh is baked once more after the first frame and the checks run on
        // that bake.
        if (std::getenv("EXP_RB"))
            NavigationScene::Of(SceneManager::ActiveScene()).Bake();
        // With EXP_G set, prints the ground's height under a 2 m grid of the outskirts to the
        // error stream, one row for each z, and -9 where no ground is hit. It changes nothing that
        // is tested.
        if (std::getenv("EXP_G") && std::string(town.scene) == "town_outskirts") {
            for (float z = 84; z >= 56; z -= 2) {
                for (float x = 0; x <= 40; x += 2) {
                    std::vector<RaycastHit> hits = Physics::RaycastAll({x, 10, z}, {0, -1, 0}, 20.0f);
                    float y = -9;
                    for (auto& h : hits)
                        if (h.collider && h.collider->Owner().Name().find("Ground") != std::string::npos)
                            y = h.point.y;
                    fprintf(stderr, "%5.2f ", y);
                }
                fprintf(stderr, " z=%g\n", z);
            }
        }
        for (const char* name : town.houses) {
            SCOPED_TRACE(name);
            const Ref<SceneObject> house = FindObject(name);
            ASSERT_TRUE(house);
            NavMeshHit inside;
            // Starts just above the house's origin with a reach of 0.5, too short to settle for
            // the roof or the ground outside.
            ASSERT_TRUE(NavMesh::SamplePosition(house->GetTransform().TransformPoint({0, 0.2f, 0}), inside, 0.5f))
                << "no floor to walk on inside";
            EXPECT_NEAR(inside.position.y, 0.2f, 0.25f) << "the mesh inside lies on the floor, not on the roof";
            NavMeshPath path;
            ASSERT_TRUE(NavMesh::CalculatePath(town.street, inside.position, NavMesh::AllAreas, path));
            EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete) << "the inside is cut off from the street";
            ASSERT_FALSE(path.Corners().empty());
            // The path's last corner has to be the point inside, not merely somewhere near the
            // house.
            EXPECT_LT(glm::distance(path.Corners().back(), inside.position), 0.3f);
        }
    }

    // A walker, a zombie of a person's size, chases a player who went in by the narrower door of the turned south
    // house, and gets to it.
    SceneManager::LoadScene("test_town");
    StepFrame(1.0 / 30.0);
    const Transform& house = FindObject("South House")->GetTransform();
    // The player is only a point in the house's space; no object stands there.
    const Vec3 player = house.TransformPoint({1.5f, 0.2f, 1.0f});
    SceneObject& chaser = CreateObject("Walker");
    chaser.GetTransform().SetPosition(house.TransformPoint({-1.5f, 0, 8.0f}));
    NavMeshAgent& agent = chaser.AddComponent<NavMeshAgent>();
    // EXP_AR replaces the radius for trying other sizes; text that is not a number makes stof
    // throw.
    agent.SetRadius(std::getenv("EXP_AR") ? std::stof(std::getenv("EXP_AR")) : 0.35f);
    agent.SetSpeed(4.0f);
    agent.SetAcceleration(20.0f);
    ASSERT_TRUE(agent.SetDestination(player));
    bool reached = false;
    for (int frame = 0; frame < 30 * 20 && !reached; ++frame) {
        StepFrame(1.0 / 30.0);
        // Height counts here, so standing above or below the player is not reaching him.
        reached = glm::distance(chaser.GetTransform().Position(), player) < 0.6f;
    }
    const Vec3 at = chaser.GetTransform().Position();
    EXPECT_TRUE(reached) << "ended at " << at.x << ", " << at.y << ", " << at.z;
    EXPECT_TRUE(Complaints().empty()) << Complaints().front();
}

TEST_F(TestTownWalk, WalkingIntoACarWreckDoesNotClimbIt)
{
    // Its body stands higher than a step all round, as a car's does: one gets on it by jumping, not by walking into
    // a wheel or the bonnet.
    SceneManager::LoadScene("test_town");
    StepFrame(1.0 / 30.0);
    const Transform& wreck = FindObject("Wreck")->GetTransform();
    // Offsets in the wreck's own space: two from either side, two from the ends and one from a
    // corner.
    for (const Vec3 from : {Vec3(3, 0, 0), Vec3(-3, 0, 0.8f), Vec3(0, 0, 4), Vec3(0.3f, 0, -4), Vec3(2.5f, 0, 2.5f)}) {
        SCOPED_TRACE(std::to_string(from.x) + ", " + std::to_string(from.z));
        SceneObject& walker = CreateObject("Walker");
        walker.GetTransform().SetPosition(wreck.TransformPoint(from) + Vec3(0, 0.05f, 0));
        CharacterController& body = walker.AddComponent<CharacterController>();
        // Half of the height of 1.8, which puts the feet at the object's origin, so its y is the
        // height that the walker stands at.
        body.SetCenter({0, 0.9f, 0});
        body.SetRadius(0.35f);
        body.SetHeight(1.8f);
        body.SetStepOffset(0.3f);
        body.SetSlopeLimit(45.0f);
        // Flattened and worked out once, so the walker keeps pushing the same way even if it
        // slides along the body.
        const Vec3 towards =
            glm::normalize(Vec3(wreck.Position().x, 0, wreck.Position().z) -
                           Vec3(walker.GetTransform().Position().x, 0, walker.GetTransform().Position().z));
        // Three seconds at 5 m/s would cover 15 m, while the starts are about 4 m away at most, so
        // the walker spends most of the time pressed against the wreck.
        for (int frame = 0; frame < 30 * 3; ++frame) {
            body.SimpleMove(towards * 5.0f);
            StepFrame(1.0 / 30.0);
        }
        // The limit lies above the step of 0.3, so ordinary unevenness passes but standing on the
        // body does not.
        EXPECT_LT(walker.GetTransform().Position().y, 0.5f) << "on the wreck";
        // Removed at once, so it is not in the way of the next walker.
        DestroyImmediate(walker);
    }
}

}  // namespace
}  // namespace Engine::Testing
