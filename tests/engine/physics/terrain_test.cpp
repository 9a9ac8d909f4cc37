/*
 * Gives a terrain shared data with two tree prototypes and three trees, then checks what a search
 * by type and the prototype lookup return, and how both a destroyed prototype and a later edit
 * show through.
 */
#include "engine/physics/terrain.h"
#include "engine/scene/find_objects.h"
#include "physics_fixture.h"

namespace Engine::Testing {
namespace {

class TerrainTest : public PhysicsTest {};

TEST_F(TerrainTest, GivesItsPlaceSizeAndTreesWithTheirPrototypes)
{
    SceneObject& pine = CreateObject("pine");
    SceneObject& oak = CreateObject("oak");
    SceneObject& ground = CreateObject("ground");
    ground.GetTransform().SetPosition(Vec3(-50.0f, 2.0f, -50.0f));
    Terrain& terrain = ground.AddComponent<Terrain>();
    // Data() must be readable even before SetData has been called.
    EXPECT_TRUE(terrain.Data().treeInstances.empty());

    auto data = std::make_shared<TerrainData>();
    data->size = Vec3(100.0f, 30.0f, 100.0f);
    data->treePrototypes = {Ref<SceneObject>(pine), Ref<SceneObject>(oak)};
    // The first number indexes treePrototypes: 1 is oak, 0 is pine, and 7 lies past the two
    // entries.
    data->treeInstances = {
        {1, Vec3(0.5f, 0.0f, 0.25f), 1.5f}, {0, Vec3(0.1f, 0.0f, 0.9f), 0.0f}, {7, Vec3(0.0f), 0.0f}};
    terrain.SetData(data);

    std::vector<Ref<Terrain>> terrains = FindObjectsOfType<Terrain>();
    // Asserts rather than expects, because the following lines index terrains[0].
    ASSERT_EQ(terrains.size(), 1u);
    EXPECT_EQ(terrains[0]->GetPosition(), Vec3(-50.0f, 2.0f, -50.0f));
    EXPECT_EQ(terrains[0]->Data().size, Vec3(100.0f, 30.0f, 100.0f));
    const std::vector<TreeInstance>& trees = terrains[0]->Data().treeInstances;
    ASSERT_EQ(trees.size(), 3u);
    EXPECT_EQ(terrain.TreePrototype(trees[0]).Get(), &oak);
    EXPECT_EQ(terrain.TreePrototype(trees[1]).Get(), &pine);
    EXPECT_FALSE(terrain.TreePrototype(trees[2]));  // names no prototype
    EXPECT_FLOAT_EQ(trees[0].rotation, 1.5f);

    // A destroyed prototype reads as none, and the data stays shared with whoever else holds it.
    DestroyImmediate(oak);
    EXPECT_FALSE(terrain.TreePrototype(trees[0]));
    terrain.EditData().treeInstances.pop_back();
    // The edit went through the terrain, yet the test's own pointer sees it: three trees less one.
    EXPECT_EQ(data->treeInstances.size(), 2u);
}

}  // namespace
}  // namespace Engine::Testing
