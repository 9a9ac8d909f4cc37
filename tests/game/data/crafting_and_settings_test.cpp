/*
 * Checks crafting rules, formula registration, storage limits, network defaults, warp portals and
 * the loading of settings from JSON. The tests start from DataTest::SetUp, which installs a new
 * GameInstance as the singleton that the static registry calls rely on. Data is built in memory
 * with Make and MakeItem, except in the last test, which writes JSON to a scratch folder and reads
 * it back through an AssetCatalog.
 */
#include "data_fixtures.h"
#include "engine/assets/asset_catalog.h"
#include "game/character/player_character_data.h"
#include "game/data/faction.h"
#include "game/data/items/item_craft.h"
#include "game/data/player_cosmetics.h"
#include "game/data/settings/network_setting.h"
#include "game/data/settings/warp_portal_database.h"
#include "game/data/world/map_info.h"
#include "game/instance/ui_text_keys.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

using namespace Korvane;
using Korvane::Testing::DataTest;

using CraftingTest = DataTest;

TEST_F(CraftingTest, AStoredAmountBelowTwoMakesOne)
{
    struct Case {
        std::int32_t stored;
        std::int32_t made;
    };
    // The cases sit on both sides of the limit: -3, 0 and 1 all come out as 1, while 2 and 12 come
    // back unchanged. The stored value is streamed so that a failure names its case.
    for (const Case& c : {Case{-3, 1}, Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{12, 12}}) {
        ItemCraft craft;
        craft.amount = c.stored;
        EXPECT_EQ(craft.Amount(), c.made) << c.stored;
    }
}

TEST_F(CraftingTest, ARecipeWithoutAnItemFailsFirstAndOneThatCannotBePaidNext)
{
    PlayerCharacterData character;
    ItemCraft nothing;
    // Starts at NONE so that the first message check proves CanCraft wrote the key.
    UITextKeys message = UITextKeys::NONE;
    EXPECT_FALSE(nothing.CanCraft(character, message));
    EXPECT_EQ(message, UITextKeys::UI_ERROR_INVALID_ITEM_DATA);

    // The character lacks both the cloth and the 5 soft currency. The currency message is
    // expected, which fixes the order in which shortages are reported.
    ItemCraft bandage;
    bandage.craftingItem = MakeItem("bandage", ItemType::Potion);
    bandage.requireItems = {ItemAmount{MakeItem("cloth"), 1, 2}};
    bandage.requireSoftCurrency = 5;
    EXPECT_FALSE(bandage.CanCraft(character, message));
    EXPECT_EQ(message, UITextKeys::UI_ERROR_NOT_ENOUGH_CURRENCY_AMOUNTS);
    // The overload without a message must refuse the same recipe.
    EXPECT_FALSE(bandage.CanCraft(character));
}

TEST_F(CraftingTest, AFormulaRegistersWhatItMakesAndTakes)
{
    auto scrap = Make<Currency>("scrap");
    auto formula = Make<ItemCraftFormula>("craft_bandage");
    formula->itemCraft.craftingItem = MakeItem("bandage", ItemType::Potion);
    // The second entry has no item. Registration has to pass over it and still pick up the cloth.
    formula->itemCraft.requireItems = {ItemAmount{MakeItem("cloth"), 1, 2}, ItemAmount{nullptr, 1, 1}};
    formula->itemCraft.requireCurrencies = {CurrencyAmount{scrap, 1}};
    formula->PrepareRelatesData();
    // MakeDataId turns the asset name into the registry key, so the lookup needs no reference to
    // the item made above.
    EXPECT_TRUE(GameInstance::Items().contains(BaseGameData::MakeDataId("bandage")));
    EXPECT_TRUE(GameInstance::Items().contains(BaseGameData::MakeDataId("cloth")));
    EXPECT_TRUE(GameInstance::Currencies().contains(scrap->DataId()));
    EXPECT_TRUE(formula->SourceIds().empty()) << "only the registry fills the source ids";
}

TEST_F(CraftingTest, TheRegistryRecordsWhereAFormulaIsOffered)
{
    auto anywhere = Make<ItemCraftFormula>("craft_bandage");
    // With this flag set, source 0 is recorded next to the source given at registration, so
    // registering from 5 yields 0 and 5.
    anywhere->canBeCraftedWithoutSource = true;
    auto workbenchOnly = Make<ItemCraftFormula>("craft_9mm");
    const Engine::Ref<ItemCraftFormula> fromBench[] = {anywhere};
    GameInstance::AddItemCraftFormulas(5, fromBench);
    EXPECT_EQ(anywhere->SourceIds(), (std::set<std::int32_t>{5, 0}));
    const Engine::Ref<ItemCraftFormula> noSource[] = {workbenchOnly};
    // Source 0 without the flag records no source, yet the formula itself still enters the
    // registry.
    GameInstance::AddItemCraftFormulas(0, noSource);
    EXPECT_TRUE(workbenchOnly->SourceIds().empty());
    EXPECT_TRUE(GameInstance::ItemCraftFormulas().contains(workbenchOnly->DataId()));
}

using SettingsTest = DataTest;

TEST_F(SettingsTest, StorageLimitsAboveZeroOnly)
{
    // One object covers both unlimited values, 0 in the first field and -1 in the second.
    Storage unlimited{0, -1};
    EXPECT_FALSE(unlimited.IsLimitWeight());
    EXPECT_FALSE(unlimited.IsLimitSlot());
    Storage limited{150, 40};
    EXPECT_TRUE(limited.IsLimitWeight());
    EXPECT_TRUE(limited.IsLimitSlot());
}

TEST_F(SettingsTest, AFreshNetworkSettingHostsOnTheLoopbackPortForFour)
{
    NetworkSetting setting;
    EXPECT_EQ(setting.networkAddress, "127.0.0.1");
    EXPECT_EQ(setting.networkPort, 7770);
    EXPECT_EQ(setting.maxConnections, 4);
}

TEST_F(SettingsTest, TwoPortalListsForOneMapAddUp)
{
    const auto town = Make<MapInfo>("town", "town");
    WarpPortal toField;
    toField.position = {1, 0, 0};
    WarpPortal toCellar;
    toCellar.position = {2, 0, 0};
    WarpPortal toRoof;
    toRoof.position = {3, 0, 0};
    // The middle entry has no map, so its portal must not land under "town". The two town lists
    // give 2 + 1 = 3 portals, kept in the order they were listed.
    const std::vector<WarpPortals> maps = {{town, {toField, toCellar}}, {{}, {toRoof}}, {town, {toRoof}}};
    GameInstance::AddMapWarpPortals(maps);
    const std::vector<WarpPortal>& portals = GameInstance::MapWarpPortals()["town"];
    ASSERT_EQ(portals.size(), 3u);
    EXPECT_EQ(portals[0].position.x, 1);
    EXPECT_EQ(portals[1].position.x, 2);
    EXPECT_EQ(portals[2].position.x, 3);
}

TEST_F(SettingsTest, SettingsAndCosmeticsLoadFromContent)
{
    const std::filesystem::path root = Engine::Testing::ScratchFolder("dravel-settings");
    std::filesystem::create_directories(root / "data");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the catalog reads it.
    std::ofstream(root / "data" / "lan.json")
        << R"({"$type": "Korvane.NetworkSetting", "networkPort": 7800, "maxConnections": 8})";
    std::ofstream(root / "data" / "wardens.json") << R"({"$type": "Korvane.Faction", "isLocked": true,
        "buff": {"increaseStats": {"baseStats": {"hp": 25}}}})";
    std::ofstream(root / "data" / "portals.json") << R"({"$type": "Korvane.WarpPortalDatabase", "maps": [
        {"warpPortals": [{"position": {"x": 1, "y": 0, "z": 2}, "warpPortalType": "EnterInstance",
          "warpPointsByCondition": [{"forFaction": "data/wardens.json", "warpToPosition": {"x": 5, "y": 0, "z": 5}}]}]}]})";
    std::ofstream(root / "data" / "founder.json")
        << R"({"$type": "Korvane.PlayerTitle", "unlockRequirement": {"isLocked": true}})";
    // Keys passed to Load, and the faction path inside portals.json, are relative to this root.
    Engine::AssetCatalog catalog({root});

    const auto lan = catalog.Load<NetworkSetting>("data/lan.json");
    EXPECT_EQ(lan->networkPort, 7800);
    EXPECT_EQ(lan->maxConnections, 8);
    // The address is absent from lan.json, so the default must survive loading.
    EXPECT_EQ(lan->networkAddress, "127.0.0.1");
    const auto wardens = catalog.Load<Faction>("data/wardens.json");
    EXPECT_TRUE(wardens->IsLocked());
    EXPECT_EQ(wardens->Buff().increaseStats.baseStats.hp, 25);
    const auto portals = catalog.Load<WarpPortalDatabase>("data/portals.json");
    ASSERT_EQ(portals->maps.size(), 1u);
    const WarpPortal& portal = portals->maps[0].warpPortals.at(0);
    EXPECT_EQ(portal.position, glm::vec3(1, 0, 2));
    EXPECT_EQ(portal.warpPortalType, WarpPortalType::EnterInstance);
    // The path in the JSON must resolve to the same faction that was loaded directly above.
    EXPECT_TRUE(portal.warpPointsByCondition.at(0).forFaction == wardens);
    const auto founder = catalog.Load<PlayerTitle>("data/founder.json");
    EXPECT_TRUE(founder->UnlockRequirement().isLocked);
    EXPECT_FALSE(founder.As<PlayerIcon>()) << "a title is no icon";
    std::filesystem::remove_all(root);
}

}  // namespace
