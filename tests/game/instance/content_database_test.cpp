#include "engine/assets/asset_catalog.h"
#include "engine/base/file_io.h"
#include "engine/base/json.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/font.h"
#include "game/data/base_game_data.h"
#include "game/data/items/base_item.h"
#include "game/data/items/cash_shop.h"
#include "game/data/settings/warp_portal_database.h"
#include "game/data/world/npc_dialog_base.h"
#include "game/instance/game_database.h"
#include "game/instance/game_instance.h"
#include "support/game_content.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

using Korvane::GameInstance;

std::filesystem::path ContentRoot()
{
    const char* source = std::getenv("DRAVEL_SOURCE_DIR");
    return std::filesystem::path(source != nullptr ? source : ".") / "content";
}

class ContentDatabaseTest : public Engine::Testing::SceneTest {
protected:
    void TearDown() override
    {
        Engine::SceneManager::UseAssetCatalog(nullptr);
        SceneTest::TearDown();
    }
};

TEST_F(ContentDatabaseTest, TheFirstSceneLoadsTheDatabaseAndOpensHome)
{
    Engine::Testing::GameContentCatalog content(ContentRoot().parent_path());
    Engine::AssetCatalog& catalog = content.catalog;
    // The first scene holds the loading screens, whose texts need the font.
    Engine::Font::RegisterLoaders(catalog);
    Engine::SceneManager::LoadScene("init");
    StepFrame();

    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    ASSERT_TRUE(instance);
    const auto database = instance->gameDatabase.As<Korvane::GameDatabase>();
    ASSERT_TRUE(database);

    // Every data object that a list of a database takes is listed, so nothing authored is left unloaded. The town's
    // database and the small 2D game's each list their own.
    std::set<std::string> listed;
    for (const char* file : {"game_database.json", "two_d_game_database.json"}) {
        const Engine::Value record =
            Engine::Json::Parse(*Engine::FileIo::ReadWholeFile(ContentRoot() / "settings" / file));
        for (const auto& [name, list] : record.AsObject())
            if (list.IsArray())
                for (const Engine::Value& key : list.AsArray())
                    listed.insert(key.AsString());
    }
    // Reached through what refers to them: sets, refine tables and abilities from items, drop tables from monsters,
    // experience tables from character classes, damage descriptions from weapon types, dialogs from the NPC
    // placements, the placements from the NPC database setting, the portals from the warp portal setting, the cash
    // shop's offers from its setting, sound sets from the characters that use them, a pet's data from its entity,
    // and the treats from the pet page that feeds them.
    const std::set<std::string> reachedOnly{
        "equipment_sets", "item_refines", "weapon_abilities", "drop_tables", "npc_dialogs", "npcs",  "exp_tables",
        "damage_infos",   "warp_portals", "character_sounds", "cash_shop",   "pets",        "treats"};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ContentRoot() / "data")) {
        const std::string key = std::filesystem::relative(entry.path(), ContentRoot()).generic_string();
        if (!entry.is_regular_file() || reachedOnly.contains(entry.path().parent_path().filename().string()))
            continue;
        EXPECT_TRUE(listed.contains(key)) << key << " is not in the game database";
        const auto data = catalog.Load(key).As<Korvane::BaseGameData>();
        ASSERT_TRUE(data) << key;
        catalog.Release(key);
    }
    EXPECT_EQ(GameInstance::Attributes().size(), database->attributes.size());
    EXPECT_EQ(GameInstance::Factions().size(), database->factions.size());
    for (const auto& item : database->items)
        EXPECT_EQ(GameInstance::Items().at(item->DataId()), item) << item->Id();

    EXPECT_EQ(GameInstance::MapWarpPortals()["abandoned_town"].size(), 1u);
    EXPECT_EQ(GameInstance::MapNpcs()["abandoned_town"].size(), 1u);

    StepFrames(3);
    EXPECT_TRUE(Engine::SceneManager::FindScene("home"));
    EXPECT_FALSE(Engine::SceneManager::FindScene("Init")) << "the home scene replaces the first one";
    EXPECT_EQ(GameInstance::Singleton(), instance) << "the game instance outlives its scene";
    // So do the rule objects that the first scene named: a gameplay rule gone with the scene would leave every
    // character without its sprint, crouch and overweight speeds.
    EXPECT_TRUE(instance->GameplayRule()) << "the authored gameplay rule went with the first scene";
    EXPECT_TRUE(instance->npcDatabase);
    EXPECT_TRUE(instance->warpPortalDatabase);
    // The cash shop's offers were registered from the first scene's setting; gone with it, every offer would read
    // as no item.
    ASSERT_TRUE(instance->cashShopDatabase);
    EXPECT_EQ(GameInstance::CashShopItems().size(), instance->cashShopDatabase->cashShopItems.size());
    for (const auto& [dataId, offer] : GameInstance::CashShopItems()) {
        ASSERT_TRUE(offer) << "a cash shop offer went with the first scene";
        EXPECT_EQ(offer->DataId(), dataId) << offer->Id();
    }
    // So are the cash packages, which the host offers by these ids.
    EXPECT_EQ(GameInstance::CashPackages().size(), instance->cashShopDatabase->cashPackages.size());
    EXPECT_FALSE(GameInstance::CashPackages().empty());
    EXPECT_FALSE(GameInstance::Gachas().empty());
}

}  // namespace
