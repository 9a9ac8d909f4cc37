#include "world_fixture.h"

#include "game/data/base_character.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/world/game_spawn_area.h"
#include "game/world/harvestable_spawn_area.h"
#include "game/world/item_drop_spawn_area.h"
#include "game/world/monster_spawn_area.h"
#include "game/world/safe_area.h"

#include "engine/animation/clip_library.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/model_asset.h"
#include "engine/scene/find_objects.h"

namespace test_town_world_test {

using namespace world_fixture;

/// The town with its world objects from content, on a server in this process.
class TestTownWorldTest : public WorldTest {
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
        // The wind and the campfire play their loops.
        catalog->RegisterLoader(".wav", std::make_shared<Engine::WavLoader>());
        Engine::SceneManager::UseAssetCatalog(catalog.get());
        // The zombies' models play clips from the art models.
        for (const std::filesystem::path& root : catalog->Roots())
            Engine::ClipLibrary::AddRoot(root);
        // The zombies' data, as the game database would have registered it.
        std::vector<Engine::Ref<Korvane::BaseCharacter>> monsters;
        for (const char* path : {"data/monsters/walker.json", "data/monsters/runner.json", "data/monsters/brute.json"})
            monsters.push_back(catalog->Load<Korvane::BaseCharacter>(path));
        Korvane::GameInstance::AddCharacters(monsters);
        Engine::SceneManager::LoadScene("test_town", Engine::LoadSceneMode::Additive);
        Engine::SceneManager::LoadScene("test_town_world", Engine::LoadSceneMode::Additive);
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

TEST_F(TestTownWorldTest, TheServerFillsTheTownFromItsSpawnAreas)
{
    const auto areas = Engine::FindObjectsOfType<Korvane::GameSpawnArea>();
    // Four streets of zombies and the brute's yard; the camp's supplies, twelve rooms of loot, two of gear; the pines.
    EXPECT_EQ(Engine::FindObjectsOfType<Korvane::MonsterSpawnArea>().size(), 5u);
    EXPECT_EQ(Engine::FindObjectsOfType<Korvane::ItemDropSpawnArea>().size(), 15u);
    ASSERT_EQ(areas.size(), 21u);
    for (const Engine::Ref<Korvane::GameSpawnArea>& area : areas) {
        EXPECT_EQ(area->Owner().Layer(), 2);
        area->RegisterPrefabs();
    }
    EXPECT_TRUE(Korvane::GameInstance::RemoteHarvestableEntities().size() == 1u);
    EXPECT_EQ(Korvane::GameInstance::RemoteItemDropEntities().size(), 7u)
        << "supplies, pantry, medicine, ammunition, weapons, toolbox, gear";
    for (const Engine::Ref<Korvane::GameSpawnArea>& area : areas)
        area->SpawnAll();
    // Nodes drawn too close to each other wait for a retry.
    // A radius area draws in the square around its disc and refuses the corners (a fifth of the draws), and a
    // node too close to another waits too; each refused spawn is retried every 10 s. Twelve retries make a run of
    // refusals that outlasts the wait far too rare to matter.
    EXPECT_TRUE(StepUntil([&] { return CountSpawned<Korvane::HarvestableEntity>() == 4; }, 30 * 120));
    EXPECT_TRUE(StepUntil([&] { return CountSpawned<Korvane::ItemDropEntity>() == 16; }, 30 * 30));
    for (const Engine::Ref<Engine::NetworkIdentity>& identity : server->SpawnedObjects()) {
        if (Engine::Ref<Korvane::ItemDropEntity> drop = identity->GetComponent<Korvane::ItemDropEntity>()) {
            EXPECT_FALSE(drop->DropItems.empty()) << drop->EntityTitle() << " draws from its table";
            const std::string title = drop->EntityTitle();
            EXPECT_TRUE(title == "Supplies" || title == "Pantry" || title == "Medicine" || title == "Ammunition" ||
                        title == "Weapon Cache" || title == "Toolbox" || title == "Gear")
                << title;
        }
        if (Engine::Ref<Korvane::HarvestableEntity> pine = identity->GetComponent<Korvane::HarvestableEntity>()) {
            EXPECT_EQ(pine->CurrentHp(), 100);
            EXPECT_EQ(pine->Owner().Layer(), instance->harvestableLayer.LayerIndex());
        }
    }

    // Zombies: ten walkers of level 1 or 2, three runners of level 2 and the brute of level 10, standing on the
    // ground their agents find. Refused draws are retried every 5 s: a minute gives each zombie a dozen tries.
    EXPECT_TRUE(StepUntil([&] { return CountSpawned<Korvane::BaseMonsterCharacterEntity>() == 14; }, 30 * 60));
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> zombie;
    for (const Engine::Ref<Engine::NetworkIdentity>& identity : server->SpawnedObjects()) {
        if (Engine::Ref<Korvane::BaseMonsterCharacterEntity> monster =
                identity->GetComponent<Korvane::BaseMonsterCharacterEntity>()) {
            const bool boss = monster->characterDatabase && monster->characterDatabase->Id() == "brute";
            EXPECT_GE(monster->Level(), boss ? 10 : 1);
            EXPECT_LE(monster->Level(), boss ? 10 : 2);
            ASSERT_TRUE(monster->SpawnArea());
            ASSERT_TRUE(monster->SpawnRemotePrefab()) << "the monster names the entry it came from";
            if (monster->SpawnArea()->Owner().Name() == "Main Street Zombie Spawn Area")
                zombie = monster;
        }
    }
    ASSERT_TRUE(zombie);
    const int32_t level = zombie->Level();
    const std::string key = zombie->SpawnRemotePrefab()->remotePrefab.RuntimeKey();
    std::vector<int32_t> respawnLevels;
    zombie->SpawnArea()->onSpawning.AddListener(*zombie->SpawnArea(),
                                                [&](const std::string& asked, int32_t spawnLevel, float delay, float) {
                                                    EXPECT_EQ(asked, key);
                                                    EXPECT_EQ(delay, zombie->destroyDelay + 30.0f);
                                                    respawnLevels.push_back(spawnLevel);
                                                });
    zombie->DestroyAndRespawn();
    EXPECT_EQ(respawnLevels, std::vector<int32_t>{level}) << "replaced at its own level, after both delays";

    const auto safeAreas = Engine::FindObjectsOfType<Korvane::SafeArea>();
    ASSERT_EQ(safeAreas.size(), 1u);
    EXPECT_EQ(safeAreas[0]->Owner().Layer(), 2);

    // The camp's area lies in the world scene beside the town, whose characters meet it all the same.
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> visitor;
    for (const Engine::Ref<Engine::NetworkIdentity>& identity : server->SpawnedObjects())
        if (Engine::Ref<Korvane::BaseMonsterCharacterEntity> monster =
                identity->GetComponent<Korvane::BaseMonsterCharacterEntity>();
            monster && monster->CurrentHp() > 0)
            visitor = monster;
    ASSERT_TRUE(visitor);
    EXPECT_NE(&visitor->Owner().GetScene(), &safeAreas[0]->Owner().GetScene());
    EXPECT_FALSE(visitor->IsInSafeArea());
    visitor->Teleport(Engine::Vec3(10.0f, 0.0f, -3.0f), Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f), false);
    EXPECT_TRUE(StepUntil([&] { return visitor && visitor->IsInSafeArea(); }, 30));
}

}  // namespace test_town_world_test
