#include "world_fixture.h"

#include "game/data/base_character.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/world/game_spawn_area.h"
#include "game/world/harvestable_spawn_area.h"
#include "game/world/item_drop_spawn_area.h"
#include "game/world/monster_spawn_area.h"
#include "game/world/safe_area.h"

#include "engine/animation/clip_library.h"
#include "engine/render/model_asset.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene.h"

namespace town_outskirts_world_test {

using namespace world_fixture;

/// The outskirts with their world objects from content, on a server in this process.
class TownOutskirtsWorldTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        std::filesystem::path source;
        if (const char* dir = std::getenv("DRAVEL_SOURCE_DIR"))
            source = dir;
        else
            source =
                std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().parent_path().parent_path();
        catalog = std::make_unique<Engine::AssetCatalog>(std::vector<std::filesystem::path>{
            source / "content", std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "art"});
        Engine::RenderAssets::RegisterLoaders(*catalog);
        Engine::SceneManager::UseAssetCatalog(catalog.get());
        // The zombies' models play clips from the art models.
        for (const std::filesystem::path& root : catalog->Roots())
            Engine::ClipLibrary::AddRoot(root);
        // The zombies' data, as the game database would have registered it.
        std::vector<Engine::Ref<Korvane::BaseCharacter>> monsters;
        for (const char* path : {"data/monsters/walker.json", "data/monsters/runner.json"})
            monsters.push_back(catalog->Load<Korvane::BaseCharacter>(path));
        Korvane::GameInstance::AddCharacters(monsters);
        Engine::Scene& outskirts = Engine::SceneManager::LoadScene("town_outskirts", Engine::LoadSceneMode::Additive);
        for (const std::string& beside : outskirts.AdditiveScenes())
            Engine::SceneManager::LoadScene(beside, Engine::LoadSceneMode::Additive);
        StepFrame(1.0 / 30.0);
    }

    void TearDown() override
    {
        WorldTest::TearDown();
        Engine::SceneManager::UseAssetCatalog(nullptr);
        catalog.reset();
        Engine::ClipLibrary::Clear();
    }

    template <class T>
    int CountSpawned() const
    {
        int count = 0;
        for (const Engine::Ref<Engine::NetworkIdentity>& identity : server->SpawnedObjects())
            count += identity->GetComponent<T>() ? 1 : 0;
        return count;
    }

    std::unique_ptr<Engine::AssetCatalog> catalog;
};

TEST_F(TownOutskirtsWorldTest, TheServerFillsTheOutskirtsFromTheirSpawnAreasOnTheirGround)
{
    const auto areas = Engine::FindObjectsOfType<Korvane::GameSpawnArea>();
    ASSERT_EQ(areas.size(), 4u) << "farmland and highway zombies, forecourt supplies and pines";
    for (const Engine::Ref<Korvane::GameSpawnArea>& area : areas)
        area->RegisterPrefabs();
    for (const Engine::Ref<Korvane::GameSpawnArea>& area : areas)
        area->SpawnAll();
    // Every one stands on ground the ray finds, or it would not spawn.
    // A radius area draws in the square around its disc and refuses the corners (a fifth of the draws), and a
    // node too close to another waits too; each refused spawn is retried every 10 s. Twelve retries make a run of
    // refusals that outlasts the wait far too rare to matter.
    EXPECT_TRUE(StepUntil([&] { return CountSpawned<Korvane::HarvestableEntity>() == 3; }, 30 * 120));
    EXPECT_EQ(CountSpawned<Korvane::ItemDropEntity>(), 1);
    // Refused draws are retried every 5 s: a minute gives each zombie a dozen tries.
    EXPECT_TRUE(StepUntil([&] { return CountSpawned<Korvane::BaseMonsterCharacterEntity>() == 6; }, 30 * 60));
    for (const Engine::Ref<Engine::NetworkIdentity>& identity : server->SpawnedObjects())
        if (Engine::Ref<Korvane::BaseMonsterCharacterEntity> monster =
                identity->GetComponent<Korvane::BaseMonsterCharacterEntity>()) {
            EXPECT_GE(monster->Level(), 2);
            EXPECT_LE(monster->Level(), 5);
        }
    const auto safeAreas = Engine::FindObjectsOfType<Korvane::SafeArea>();
    ASSERT_EQ(safeAreas.size(), 1u) << "the gas station";
    EXPECT_EQ(safeAreas[0]->Owner().GetScene().Name(), "Town Outskirts");
}

}  // namespace town_outskirts_world_test
