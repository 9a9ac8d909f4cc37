/*
 * Loads the shipped JSON content through an asset catalog, registers it with GameInstance, and
 * checks that the references between assets resolve without a warning. The first test goes on to
 * play the content: a fake user walks through Marta's dialogs and accepts a quest, then the brute
 * rolls its drops. The second follows the warp portals between the two maps and checks the
 * templates they and Marta use. GameInstance is shared static state, so the exact registry counts
 * hold only when a test starts with empty registries.
 */
#include "engine/assets/asset_catalog.h"
#include "game/data/items/item_drop.h"
#include "game/data/items/usable_items.h"
#include "game/data/settings/warp_portal_database.h"
#include "game/data/world/map_info.h"
#include "game/data/world/monster_character.h"
#include "game/data/world/npc_dialog.h"
#include "game/data/world/player_character.h"
#include "game/data/world/quest.h"
#include "game/instance/exp_table.h"
#include "world_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace Korvane;

// Without the variable the path becomes "./content", so the tests then have to run from the source
// root.
std::filesystem::path WorldContentRoot()
{
    const char* source = std::getenv("DRAVEL_SOURCE_DIR");
    return std::filesystem::path(source != nullptr ? source : ".") / "content";
}

using WorldContentTest = Korvane::Testing::DataTest;

TEST_F(WorldContentTest, TheTownSurvivorsConversationRegistersFromItsPlacement)
{
    // The capture listens from its construction on, so it has to stand before the loads for their
    // warnings to count.
    Testing::WarningCapture warnings;
    Engine::AssetCatalog catalog({WorldContentRoot()});
    // The town comes first because maps[0] is used below as the expected start map and as the map
    // for the drops.
    const Engine::Ref<BaseMapInfo> maps[] = {catalog.Load<BaseMapInfo>("data/maps/abandoned_town.json"),
                                             catalog.Load<BaseMapInfo>("data/maps/town_outskirts.json")};
    GameInstance::AddMapInfos(maps);
    const Engine::Ref<BaseCharacter> survivor[] = {catalog.Load<BaseCharacter>("data/characters/survivor.json")};
    GameInstance::AddCharacters(survivor);
    const Engine::Ref<NpcDatabase> npcs = catalog.Load<NpcDatabase>("data/npcs/abandoned_town_npcs.json");
    GameInstance::AddMapNpcs(npcs->maps);
    // Checked before the play-through, so a warning here comes from loading or registering.
    EXPECT_TRUE(warnings.Lines().empty());

    // ASSERT stops the test here on a wrong size, so the [0] below cannot read past the end.
    ASSERT_EQ(GameInstance::MapNpcs()["abandoned_town"].size(), 1u);
    EXPECT_EQ(GameInstance::MapNpcs()["abandoned_town"][0].title, "Marta");
    // Only maps, characters and NPCs are added by hand. The quests, monsters and dialogs counted
    // here have to arrive through the references those assets hold.
    EXPECT_EQ(GameInstance::Quests().size(), 4u) << "the offers register their quests";
    EXPECT_EQ(GameInstance::MonsterCharacters().size(), 3u) << "the quests register their monsters";
    EXPECT_TRUE(GameInstance::NpcDialogs().contains(BaseNpcDialog::MakeDataId("marta_shop")));
    EXPECT_TRUE(GameInstance::PlayerCharacters().contains(BaseGameData::MakeDataId("survivor")));
    const Engine::Ref<PlayerCharacter> player = survivor[0].As<PlayerCharacter>();
    EXPECT_TRUE(player->StartMap() == maps[0]);
    EXPECT_TRUE(player->RightHandEquipItem()) << "the starting pistol is a weapon the class can hold";
    ASSERT_TRUE(player->ExpTable());
    EXPECT_EQ(player->ExpTable()->GetNextLevelExp(1), 100);

    // A new character walks up to Marta: the brute's offer is hidden until the pharmacy is cleared.
    Testing::FakeDialogUser user;
    // At level 5 the one index missing from the menu is 2. Visible entries keep their place in the
    // full menu, so the gap is not closed up.
    user.character.SetLevel(5);
    const Engine::Ref<NpcDialog> greeting = catalog.Load<NpcDialog>("data/npc_dialogs/marta_greeting.json");
    EXPECT_EQ(greeting->GetMenuIndices(user), (std::vector<std::int32_t>{0, 1, 3, 4, 5, 6}));
    // Puts the greeting in place as the current dialog, from which choice 0 moves the user on.
    BaseNpcDialog::SetServerCurrentDialog(user, user.npc, greeting);
    greeting->GoToNextDialog(user, 0);
    ASSERT_TRUE(user.currentDialog);
    EXPECT_EQ(user.currentDialog->Id(), "marta_pharmacy_offer");
    user.currentDialog->GoToNextDialog(user, NpcDialog::QUEST_ACCEPT_MENU_INDEX);
    // The accepted quest is the single logged call. Changing dialogs adds nothing to the log.
    ASSERT_EQ(user.calls.size(), 1u);
    EXPECT_EQ(user.currentDialog->Id(), "marta_thanks");

    const Engine::Ref<MonsterCharacter> brute = GameInstance::MonsterCharacters().at(BaseGameData::MakeDataId("brute"));
    // Validate() answers true when it had to change something, so false means the shipped numbers
    // stand as written.
    EXPECT_FALSE(brute->Validate()) << "the boss's per-level increases hold down to level 1";
    std::vector<std::string> drops;
    brute->itemDropManager.RandomItems(
        [&](const Engine::Ref<BaseItem>& item, std::int32_t, std::int32_t) { drops.push_back(item->Id()); }, 1,
        maps[0].Get());
    // The number of drops may vary from run to run, so the test asks for at least one and pins
    // just the crate, which has to come exactly once.
    EXPECT_GE(drops.size(), 1u);
    EXPECT_EQ(std::count(drops.begin(), drops.end(), "supply_crate"), 1);
}

TEST_F(WorldContentTest, TheTownRoadLeadsToTheOutskirtsAndBackAndMartaHasHerTemplate)
{
    Testing::WarningCapture warnings;
    Engine::AssetCatalog catalog({WorldContentRoot()});
    const Engine::Ref<WarpPortalDatabase> portals =
        catalog.Load<WarpPortalDatabase>("data/warp_portals/abandoned_town_portals.json");
    // The test adds no maps itself, yet each portal's warpToMapInfo has to lead to a loaded map.
    GameInstance::AddMapWarpPortals(portals->maps);
    const Engine::Ref<NpcDatabase> npcs = catalog.Load<NpcDatabase>("data/npcs/abandoned_town_npcs.json");
    GameInstance::AddMapNpcs(npcs->maps);
    EXPECT_TRUE(warnings.Lines().empty());

    ASSERT_EQ(GameInstance::MapWarpPortals()["abandoned_town"].size(), 1u);
    const WarpPortal& road = GameInstance::MapWarpPortals()["abandoned_town"][0];
    // The reference is tested before Id() is read through it, so a broken link fails the test
    // instead of crashing it.
    ASSERT_TRUE(road.warpToMapInfo);
    EXPECT_EQ(road.warpToMapInfo->Id(), "town_outskirts");
    EXPECT_EQ(road.remoteEntityPrefab.RuntimeKey(), "templates/world/warp_portal.json");
    ASSERT_EQ(GameInstance::MapWarpPortals()["town_outskirts"].size(), 1u);
    EXPECT_EQ(GameInstance::MapWarpPortals()["town_outskirts"][0].warpToMapInfo->Id(), "abandoned_town");
    EXPECT_EQ(GameInstance::MapNpcs()["abandoned_town"][0].remoteEntityPrefab.RuntimeKey(),
              "templates/world/npc_survivor.json");
}

}  // namespace
