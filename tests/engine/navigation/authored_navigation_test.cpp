/*
 * Writes a small scene as JSON to a temporary folder, loads it through SceneManager and checks
 * both the loaded values and the behaviour they lead to. SetUp has to write the file and set the
 * content directory before the test loads the scene by name. The test then lets two agents walk
 * across the yard, one of them round a wall, on the mesh baked at load.
 */
#include "navigation_fixture.h"

#include "engine/navigation/crowd_agent.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Engine::Testing {
namespace {

/// A walled yard written as content: the mesh bakes from its colliders when it loads, and the agents, the crowd
/// agent and the obstacle take every value from the file.
class AuthoredNavigation : public NavigationTest {
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        // Named after the running test, so tests with different names don't share a folder.
        _folder = std::filesystem::temp_directory_path() /
                  ("dravel-navigation-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Must come before the write, as ofstream creates no folders. It also accepts a folder
        // left by an earlier run.
        std::filesystem::create_directories(_folder / "scenes");
        SceneManager::SetContentDirectory(_folder.string());
        // The unnamed stream closes at the end of this statement, so the file is complete before a
        // scene is loaded. The floor's top is at y = 0, the wall spans x from -6 to 6 at z = 0,
        // and the cart covers x from -10 to -8 and z from 5 to 7.
        std::ofstream(_folder / "scenes/yard.json") << R"({"objects": [
            {"name": "Floor", "position": [0, -0.5, 0], "components": [{"$type": "Engine.BoxCollider", "size": [30, 1, 30]}]},
            {"name": "Wall", "position": [0, 1.5, 0], "components": [{"$type": "Engine.BoxCollider", "size": [12, 3, 0.4]}]},
            {"name": "Cart", "position": [-9, 0, 6], "components": [
                {"$type": "Engine.NavMeshObstacle", "shape": "Box", "center": [0, 0.5, 0], "size": [2, 1, 2],
                 "carveMoveThreshold": 0.2}]},
            {"name": "Walker", "position": [0, 0, -6], "components": [
                {"$type": "Engine.NavMeshAgent", "speed": 4, "acceleration": 20, "angularSpeed": 360,
                 "stoppingDistance": 0.1, "autoBraking": true, "radius": 0.4, "height": 1.8, "baseOffset": 0,
                 "obstacleAvoidance": "Good", "areaMask": -1, "drivesPosition": true, "drivesRotation": false}]},
            {"name": "Runner", "position": [8, 0, -6], "components": [
                {"$type": "Engine.CrowdAgentCylinder", "radius": 0.3, "height": 1.7},
                {"$type": "Engine.CrowdAgentNavMesh"},
                {"$type": "Engine.NavMeshAgent"},
                {"$type": "Engine.CrowdAgent", "locomotion": {"speed": 5, "acceleration": 30, "stoppingDistance": 0.2}}]}
        ]})";
    }
    void TearDown() override
    {
        NavigationTest::TearDown();
        // With an error code, remove_all reports a failed delete there instead of throwing, so
        // leftover files don't fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

    // The scene must hold an object of this name with a T on it: EXPECT_TRUE records a missing
    // object but doesn't stop before the dereference.
    template <class T>
    static T& On(const std::string& name)
    {
        Ref<SceneObject> object = FindObject(name);
        EXPECT_TRUE(object) << name;
        return *object->GetComponent<T>();
    }

private:
    std::filesystem::path _folder;
};

TEST_F(AuthoredNavigation, AgentsCrowdAgentsAndObstaclesComeFromTheFile)
{
    SceneManager::LoadScene("yard");
    NavMeshAgent& walker = On<NavMeshAgent>("Walker");
    EXPECT_EQ(walker.Speed(), 4.0f);
    EXPECT_EQ(walker.ObstacleAvoidance(), AvoidanceQuality::Good);
    EXPECT_FALSE(walker.DrivesRotation());
    EXPECT_EQ(On<NavMeshObstacle>("Cart").Shape(), NavMeshObstacleShape::Box);
    EXPECT_EQ(On<CrowdAgentCylinder>("Runner").Radius(), 0.3f);
    EXPECT_EQ(On<CrowdAgent>("Runner").Locomotion().speed, 5.0f);
    EXPECT_EQ(On<CrowdAgent>("Runner").Locomotion().angularSpeed, 120.0f) << "the rest of the record as it was";

    ASSERT_TRUE(walker.IsOnNavMesh()) << "the mesh baked when the scene loaded";
    ASSERT_TRUE(walker.SetDestination({0, 0, 6}));
    On<CrowdAgent>("Runner").SetDestination({8, 0, 6});
    Frames(2);
    NavMeshHit hit;
    // The point is the middle of the cart's box, 1 from each side, so a search of 0.3 can't reach
    // the mesh around it. The second point lies 1.5 past the box's edge at z = 7.
    EXPECT_FALSE(NavMesh::SamplePosition({-9, 0, 6}, hit, 0.3f)) << "the cart carved its box out of the mesh";
    EXPECT_TRUE(NavMesh::SamplePosition({-9, 0, 8.5f}, hit, 0.3f));

    // The smallest distance from x = 0 seen while the walker is within 0.3 of the wall's line. It
    // starts huge so that the first reading replaces it.
    float nearestToWallEnd = 1e9f;
    for (int i = 0; i < 30 * 12; ++i) {
        Frames(1);
        const Vec3 at = FindObject("Walker")->GetTransform().Position();
        if (std::abs(at.z) < 0.3f)
            nearestToWallEnd = std::min(nearestToWallEnd, std::abs(at.x));
    }
    // The margins leave room for the stopping distances in the file, 0.1 for the walker and 0.2
    // for the runner.
    EXPECT_LT(glm::distance(FindObject("Walker")->GetTransform().Position(), Vec3(0, 0, 6)), 0.4f);
    EXPECT_GT(nearestToWallEnd, 6.0f) << "the walker went round the wall's end";
    // The runner's straight line at x = 8 already clears the wall's end at 6, so it needs no
    // detour.
    EXPECT_LT(glm::distance(FindObject("Runner")->GetTransform().Position(), Vec3(8, 0, 6)), 0.5f);
}

}  // namespace
}  // namespace Engine::Testing
