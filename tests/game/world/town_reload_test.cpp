#include "world_fixture.h"

#include "game/data/base_character.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/world/monster_spawn_area.h"

#include "engine/animation/clip_library.h"
#include "engine/audio/audio_clip.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/render/model_asset.h"
#include "engine/scene/find_objects.h"

namespace town_reload_test {

using namespace world_fixture;

/// The town and its outskirts from content, on a server in this process that outlives their single loads, as a host
/// does when it takes the game through the road portal and back.
class TownReloadTest : public WorldTest {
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
        catalog->RegisterLoader(".wav", std::make_shared<Engine::WavLoader>());
        Engine::SceneManager::UseAssetCatalog(catalog.get());
        for (const std::filesystem::path& root : catalog->Roots())
            Engine::ClipLibrary::AddRoot(root);
        std::vector<Engine::Ref<Korvane::BaseCharacter>> monsters;
        for (const char* path : {"data/monsters/walker.json", "data/monsters/runner.json", "data/monsters/brute.json"})
            monsters.push_back(catalog->Load<Korvane::BaseCharacter>(path));
        Korvane::GameInstance::AddCharacters(monsters);
        Engine::SceneManager::KeepAcrossLoads(server->Owner());
    }

    void TearDown() override
    {
        WorldTest::TearDown();
        Engine::SceneManager::UseAssetCatalog(nullptr);
        catalog.reset();
        Engine::ClipLibrary::Clear();
    }

    /// Loads the map's scene alone (the one before goes), the scene beside it, and lets its monster areas spawn.
    void Enter(const std::string& map)
    {
        Engine::SceneManager::LoadScene(map);
        Engine::SceneManager::LoadScene(map + "_world", Engine::LoadSceneMode::Additive);
        StepFrame(1.0 / 30.0);
        for (const Engine::Ref<Korvane::MonsterSpawnArea>& area :
             Engine::FindObjectsOfType<Korvane::MonsterSpawnArea>()) {
            area->RegisterPrefabs();
            area->SpawnAll();
        }
    }

    /// Live spawned monsters, and how many of them stand on the mesh of the scene they are in.
    std::pair<int, int> Monsters() const
    {
        int count = 0, onMesh = 0;
        for (const Engine::Ref<Engine::NetworkIdentity>& identity : server->SpawnedObjects()) {
            if (!identity || !identity->GetComponent<Korvane::BaseMonsterCharacterEntity>())
                continue;
            ++count;
            const Engine::Ref<Engine::NavMeshAgent> agent = identity->GetComponent<Engine::NavMeshAgent>();
            onMesh += agent && agent->IsOnNavMesh() ? 1 : 0;
        }
        return {count, onMesh};
    }

    std::unique_ptr<Engine::AssetCatalog> catalog;
};

TEST_F(TownReloadTest, TheTownSpawnsItsZombiesOnItsMeshEachTimeItIsLoadedAgain)
{
    // Town, outskirts, town, outskirts, town: each load spawns anew over the navigation of the scene just loaded,
    // never over that of a scene already gone.
    const char* maps[] = {"test_town", "town_outskirts", "test_town", "town_outskirts", "test_town"};
    for (const char* map : maps) {
        SCOPED_TRACE(map);
        Enter(map);
        EXPECT_TRUE(StepUntil([&] { return Monsters().first > 0; }, 30 * 20)) << "no zombie came";
        StepSeconds(1.0);
        const auto [count, onMesh] = Monsters();
        EXPECT_GT(count, 0);
        EXPECT_EQ(onMesh, count) << "every zombie walks the mesh of the map it is in";
        for (const Engine::Ref<Korvane::BaseMonsterCharacterEntity>& monster :
             Engine::FindObjectsOfType<Korvane::BaseMonsterCharacterEntity>())
            EXPECT_EQ(&monster->Owner().GetScene(), &Engine::SceneManager::ActiveScene())
                << "the zombies of the map before went with it";
    }
}

}  // namespace town_reload_test
