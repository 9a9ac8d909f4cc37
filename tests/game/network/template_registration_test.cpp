#include "network_fixture.h"

#include "game/assets/remote_assets_manager.h"
#include "game/assets/typed_asset_references.h"
#include "game/entities/npc/npc_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/world/harvestable_entity.h"

#include "engine/animation/clip_library.h"
#include "engine/assets/asset_catalog.h"
#include "engine/net/network_identity.h"
#include "engine/render/model_asset.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <glm/gtc/quaternion.hpp>

namespace Korvane::Testing {

/// The game instance names the authored templates of content/; the manager must be able to spawn each.
class TemplateRegistrationTest : public NetworkTest {
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        const char* source = std::getenv("DRAVEL_SOURCE_DIR");
        if (source == nullptr)
            GTEST_SKIP() << "needs DRAVEL_SOURCE_DIR, which ctest sets";
        // The player's model and clips come from the art that the build makes beside the tests (<build>/art).
        catalog = std::make_unique<Engine::AssetCatalog>(std::vector<std::filesystem::path>{
            std::filesystem::path(source) / "content",
            std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "art"});
        Engine::RenderAssets::RegisterLoaders(*catalog);
        Engine::SceneManager::UseAssetCatalog(catalog.get());
        for (const std::filesystem::path& root : catalog->Roots())
            Engine::ClipLibrary::AddRoot(root);
        instance->remoteItemDropEntityPrefab = AssetReferenceItemDropEntity("templates/world/item_drop.json");
        instance->remotePlayerCorpsePrefab = AssetReferenceItemsContainerEntity("templates/world/player_corpse.json");
        instance->remoteMonsterCorpsePrefab = AssetReferenceItemsContainerEntity("templates/world/missing.json");
        const AssetReferenceBasePlayerCharacterEntity players[] = {
            AssetReferenceBasePlayerCharacterEntity("templates/characters/player_character.json")};
        GameInstance::AddAssetReferencePlayerCharacterEntities(players);
        const AssetReferenceNpcEntity npcs[] = {AssetReferenceNpcEntity("templates/world/npc_survivor.json")};
        GameInstance::AddAssetReferenceNpcEntities(npcs);
        // What a map's harvestable spawn area puts down: a client must be able to show it.
        const AssetReferenceHarvestableEntity harvestables[] = {
            AssetReferenceHarvestableEntity("templates/world/harvestable_pine.json")};
        GameInstance::AddAssetReferenceHarvestableEntities(harvestables);
        // The player corpse again, as another kind of networked object: it is listed once.
        const RemoteNetworkObjectReference others[] = {
            RemoteNetworkObjectReference("templates/world/player_corpse.json")};
        GameInstance::AddAssetReferenceOtherNetworkObjects(others);
    }

    void TearDown() override
    {
        RemoteAssetsManager::ReleaseAll();
        Engine::SceneManager::UseAssetCatalog(nullptr);
        NetworkTest::TearDown();
        Engine::ClipLibrary::Clear();
    }

    static std::vector<std::string> Names(const std::vector<Engine::Ref<Engine::SceneObject>>& templates)
    {
        std::vector<std::string> names;
        for (const Engine::Ref<Engine::SceneObject>& entry : templates)
            names.push_back(entry ? entry->Name() : "(none)");
        return names;
    }

    /// Whether the manager hands out a spawnable copy of the template a reference names, carrying a T.
    template <class T>
    static bool Spawnable(Engine::NetworkManager& manager, std::int32_t hashAssetId)
    {
        Engine::Ref<Engine::NetworkIdentity> copy =
            manager.InstantiateSpawnable(hashAssetId, {0, 0, 0}, glm::quat(1, 0, 0, 0));
        const bool found = copy && copy->GetComponent<T>();
        if (copy)
            manager.Discard(*copy);
        return found;
    }

    std::unique_ptr<Engine::AssetCatalog> catalog;
};

TEST_F(TemplateRegistrationTest, EveryStartGathersTheGameInstancesTemplatesOnceEachAndMakesThemSpawnable)
{
    const std::int32_t player =
        AssetReferenceBasePlayerCharacterEntity("templates/characters/player_character.json").HashAssetId();
    const std::int32_t npc = AssetReferenceNpcEntity("templates/world/npc_survivor.json").HashAssetId();
    const std::int32_t pine = AssetReferenceHarvestableEntity("templates/world/harvestable_pine.json").HashAssetId();
    for (const bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline host" : "server");
        TestNetworkManager& manager = MakeServer(GameServerType::Lobby);
        Engine::SceneObject& own = Engine::CreateTemplate("Own Crate");
        own.AddComponent<Engine::NetworkIdentity>().assetId = "crate";
        manager.spawnablePrefabs = {Engine::RefTo(own)};
        manager.playerPrefab = Engine::RefTo(own);
        ASSERT_TRUE(offline ? manager.StartHost(true) : manager.StartServer());

        // What the manager had comes first; the instance's drops and corpses, then its registries, in order; a
        // missing template is left out and a template named twice is listed once.
        EXPECT_EQ(Names(manager.spawnablePrefabs),
                  (std::vector<std::string>{"Own Crate", "ItemDrop", "PlayerCorpse", "PlayerCharacter", "SurvivorNpc",
                                            "HarvestablePine"}));
        EXPECT_FALSE(manager.playerPrefab) << "players are spawned from their own entity templates";
        EXPECT_TRUE(Spawnable<BasePlayerCharacterEntity>(manager, player));
        EXPECT_TRUE(Spawnable<NpcEntity>(manager, npc));
        EXPECT_TRUE(Spawnable<HarvestableEntity>(manager, pine));
        manager.StopHost();
        Engine::Destroy(manager.Owner());
        StepFrame();
    }
}

}  // namespace Korvane::Testing
