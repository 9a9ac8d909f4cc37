#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/navigation_scene.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_manager.h"
#include "navigation_fixture.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace Engine::Testing {
namespace {

/// A brick house like the town's: a floor slab, four walls on a child object with a door in the front (1.2 m) and
/// one in the back (1 m), and a flat roof on another child, all boxes offset by their centres from their objects.
struct WallBox {
    Vec3 center;
    Vec3 size;
};
constexpr WallBox houseWalls[] = {
    {{-2.1125f, 1.6f, -3.0f}, {3.025f, 3.2f, 0.25f}}, {{2.1125f, 1.6f, -3.0f}, {3.025f, 3.2f, 0.25f}},
    {{0.0f, 2.825f, -3.0f}, {1.2f, 0.75f, 0.25f}},    {{-2.8125f, 1.6f, 3.0f}, {1.625f, 3.2f, 0.25f}},
    {{1.3125f, 1.6f, 3.0f}, {4.625f, 3.2f, 0.25f}},   {{-1.5f, 2.75f, 3.0f}, {1.0f, 0.9f, 0.25f}},
    {{3.5f, 1.6f, 0.0f}, {0.25f, 3.2f, 6.25f}},       {{-3.5f, 1.18f, 0.0f}, {0.25f, 2.36f, 6.25f}},
};

class WalledHouse : public NavigationTest {
protected:
    /// The house at `position`, turned `degrees` about y; `turnLast` turns it only after its colliders have joined.
    Transform& House(Vec3 position, float degrees, bool turnLast)
    {
        Box("ground", Vec3(0.0f, -0.5f, 0.0f), Vec3(40.0f, 1.0f, 40.0f));
        SceneObject& house = CreateObject("house");
        if (!turnLast) {
            house.GetTransform().SetPosition(position);
            house.GetTransform().SetEulerAngles(Vec3(0.0f, degrees, 0.0f));
        }
        SceneObject& collision = CreateObject("Collision");
        collision.GetTransform().SetParent(&house.GetTransform(), false);
        BoxCollider& slab = collision.AddComponent<BoxCollider>();
        slab.SetCenter({0.0f, 0.1f, 0.0f});
        slab.SetSize({7.3f, 0.2f, 6.3f});
        for (const WallBox& wall : houseWalls) {
            BoxCollider& box = collision.AddComponent<BoxCollider>();
            box.SetCenter(wall.center);
            box.SetSize(wall.size);
        }
        SceneObject& roof = CreateObject("Roof");
        roof.GetTransform().SetParent(&house.GetTransform(), false);
        BoxCollider& top = roof.AddComponent<BoxCollider>();
        top.SetCenter({0.9f, 3.3f, 0.0f});
        top.SetSize({5.5f, 0.2f, 6.3f});
        if (turnLast) {
            house.GetTransform().SetPosition(position);
            house.GetTransform().SetEulerAngles(Vec3(0.0f, degrees, 0.0f));
        }
        return house.GetTransform();
    }

    /// How deep the path goes into a wall (in the house's frame), at its worst; below 0 when it keeps clear.
    static float DeepestInWall(const Transform& house, const NavMeshPath& path)
    {
        float deepest = -1e9f;
        const std::vector<Vec3>& corners = path.Corners();
        for (std::size_t i = 1; i < corners.size(); ++i)
            for (int step = 0; step <= 100; ++step) {
                Vec3 local = house.InverseTransformPoint(glm::mix(corners[i - 1], corners[i], step / 100.0f));
                for (const WallBox& wall : houseWalls) {
                    if (wall.center.y - wall.size.y * 0.5f > 1.0f)
                        continue;  // a lintel: walked under
                    float inside = std::min(wall.size.x * 0.5f - std::abs(local.x - wall.center.x),
                                            wall.size.z * 0.5f - std::abs(local.z - wall.center.z));
                    deepest = std::max(deepest, inside);
                }
            }
        return deepest;
    }
};

TEST_F(WalledHouse, PathsThroughATurnedHouseGoRoundItsWallsOrThroughADoorTheAgentFits)
{
    struct Case {
        const char* name;
        float degrees;
        bool turnLast;
        float agentRadius;
        bool throughTheDoors;
    };
    const Case cases[] = {
        {"square, wide agent", 0.0f, false, 0.5f, false},
        {"turned 176, wide agent", 176.0f, false, 0.5f, false},
        {"turned 176 after its colliders joined, wide agent", 176.0f, true, 0.5f, false},
        {"turned 176, narrow agent", 176.0f, false, 0.2f, true},
        {"turned 176 after its colliders joined, narrow agent", 176.0f, true, 0.2f, true},
        {"turned 37, narrow agent", 37.0f, false, 0.2f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& house = House(Vec3(3.0f, 0.0f, -5.0f), c.degrees, c.turnLast);
        NavMeshBuildSettings settings;
        settings.agentRadius = c.agentRadius;
        settings.cellSize = 0.25f;    // a coarse grid: the narrow agent keeps one cell off the walls
        settings.agentHeight = 1.8f;  // under the back door's lintel, 2.1 m above the sill, by more than a cell
        NavigationScene::Of(SceneManager::ActiveScene()).Bake(settings);

        // From before the front door, straight through the house, to behind the back door.
        const Vec3 front = house.TransformPoint({0.0f, 0.0f, -6.0f});
        const Vec3 back = house.TransformPoint({-1.5f, 0.0f, 6.0f});
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath(front, back, NavMesh::AllAreas, path));
        ASSERT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
        EXPECT_LT(DeepestInWall(house, path), -c.agentRadius * 0.5f) << "a path through a wall";
        const float straight = glm::distance(front, back);
        if (c.throughTheDoors)
            EXPECT_LT(path.Length(), straight + 1.0f) << "through both doors";
        else
            EXPECT_GT(path.Length(), straight + 3.0f) << "round the house";

        DestroyImmediate(*FindObject("house"));
        DestroyImmediate(*FindObject("ground"));
    }
}

}  // namespace
}  // namespace Engine::Testing
