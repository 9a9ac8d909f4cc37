/*
 * Fills the map tables with two portals and two NPC entries, starts a game server on that map and
 * checks what was spawned once the server is ready for players. The tables and the asset manager
 * are static, so TearDown has to empty them for the next test. Entries are keyed by the map name
 * that SetMapInfo later selects, and must be in place before that call.
 */
#include "network_fixture.h"

#include "game/assets/remote_assets_manager.h"
#include "game/data/world/npc_dialog.h"
#include "game/entities/npc/npc_entity.h"
#include "game/world/warp_portal_entity.h"

#include "engine/assets/asset_catalog.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "support/game_content.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace Korvane::Testing {

/// A game server that spawns the current map's portals and NPCs from the authored templates.
class WorldSpawningTest : public NetworkTest {
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        const char* source = std::getenv("DRAVEL_SOURCE_DIR");
        // The skip comes after the base setup, so the base teardown still has its counterpart;
        // `content` then stays null and resetting it does nothing.
        if (source == nullptr)
            GTEST_SKIP() << "needs DRAVEL_SOURCE_DIR, which ctest sets";
        // The NPC's body is a model that the art build makes.
        content = std::make_unique<Engine::Testing::GameContentCatalog>(std::filesystem::path(source));
    }

    void TearDown() override
    {
        GameInstance::MapWarpPortals().clear();
        GameInstance::MapNpcs().clear();
        // Loaded assets are released while the content catalog still exists, and the catalog goes
        // before the network fixture is torn down.
        RemoteAssetsManager::ReleaseAll();
        content.reset();
        NetworkTest::TearDown();
    }

    std::unique_ptr<Engine::Testing::GameContentCatalog> content;
};

TEST_F(WorldSpawningTest, TheMapsPortalsAndNpcsSpawnWithTheirTableSettingsBeforePlayersAreAdmitted)
{
    auto quarry = Engine::DataAsset::Create<MapInfo>("quarry");
    WarpPortal road;
    road.position = {40, 0, -4};
    road.warpToMapInfo = quarry;
    road.warpToPosition = {-60, 0, 30};
    // The copy is made before `road` gets its template, so it takes over the destination alone.
    WarpPortal fallback = road;  // no template of its own: the game instance's default portal
    fallback.position = {0, 0, 9};
    fallback.remoteEntityPrefab = AssetReferenceWarpPortalEntity("templates/world/missing.json");
    road.remoteEntityPrefab = AssetReferenceWarpPortalEntity("templates/world/warp_portal.json");
    instance->remoteWarpPortalEntityPrefab = AssetReferenceWarpPortalEntity("templates/world/warp_portal.json");
    GameInstance::MapWarpPortals()["field"] = {road, fallback};

    auto greeting = Engine::DataAsset::Create<NpcDialog>("greeting");
    Npc marta;
    marta.remoteEntityPrefab = AssetReferenceNpcEntity("templates/world/npc_survivor.json");
    marta.position = {18, 0, -2};
    marta.title = "Marta";
    marta.startDialog = greeting;
    Npc nobody;  // no template: nothing spawns
    nobody.title = "Nobody";
    GameInstance::MapNpcs()["field"] = {marta, nobody};

    TestNetworkManager& manager = MakeServer(GameServerType::Game);
    std::vector<float> progress;
    // Listening starts before the server does, so the first report of 0 is recorded too.
    manager.onSpawnEntitiesProgress.AddListener(
        manager, [&](const std::string&, bool, bool, float value) { progress.push_back(value); });
    ASSERT_TRUE(manager.StartServer());
    manager.ServerSceneChange("");
    manager.SetMapInfo("field");
    ASSERT_TRUE(StepUntil([&] { return manager.IsServerReadyToInstantiatePlayers(); }));

    const auto portals = Engine::FindObjectsOfType<WarpPortalEntity>();
    ASSERT_EQ(portals.size(), 2u);
    // Both portals share one destination, so these checks do not depend on the order in which the
    // search returns them.
    for (const auto& portal : portals) {
        EXPECT_TRUE(portal->IsSpawned());
        EXPECT_TRUE(portal->warpToMapInfo == quarry);
        EXPECT_EQ(portal->warpToPosition, glm::vec3(-60, 0, 30));
    }
    const auto npcs = Engine::FindObjectsOfType<NpcEntity>();
    ASSERT_EQ(npcs.size(), 1u);
    EXPECT_EQ(npcs[0]->Title(), "Marta");
    EXPECT_TRUE(npcs[0]->StartDialog() == greeting);
    EXPECT_EQ(npcs[0]->EntityTransform().Position(), glm::vec3(18, 0, -2));
    EXPECT_TRUE(GameInstance::NpcDialogs().contains(greeting->DataId())) << "the NPC registers its dialogs";
    // Each entry reports its group's share before it, the NPC without a template too; each group's end follows.
    const std::vector<float> expected{0.0f, 0.125f, 0.25f, 0.25f, 0.375f, 0.5f, 1.0f};
    // Portals fill 0 to 0.25 and NPCs 0.25 to 0.5. With two entries a group, the portals report 0
    // and 0.125, then their end at 0.25; the NPCs report 0.25 and 0.375, then 0.5; the last report
    // is 1. These are exact binary fractions, so comparing floats for equality works.
    EXPECT_EQ(progress, expected);
}

}  // namespace Korvane::Testing
