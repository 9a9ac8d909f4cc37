/*
 * Runs inventory and storage operations on a test character and compares the text entries they
 * write to an installed server log. A table of rows covers selling, dismantling, storage moves,
 * refining, repair and sockets; each row prepares its own items, runs its calls and lists the
 * exact entries expected. Storage moves log refusals as well, while a refused sale or dismantle
 * leaves no entry. Two further tests cover durability changes, which are logged for a player
 * character only, and operations run without a log.
 */
#include "game/character/player_character_data_extensions.h"
#include "game/character/player_value_records.h"
#include "game/character/storage_ids.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/item_refine.h"
#include "game/data/items/usable_items.h"
#include "game/instance/ui_text_keys.h"
#include "game/rules/character_item_enhancement.h"
#include "game/rules/character_storage.h"
#include "inventory_fixture.h"
#include "prices_only_rule.h"
#include "support/recording_server_log.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <functional>

namespace Korvane::Testing {
namespace {

namespace ops = CharacterInventoryExtensions;

/// Each inventory operation writes one entry to the installed server log, refusals of the storage moves included.
class InventoryServerLogTest : public InventoryTest {
protected:
    void SetUp() override
    {
        InventoryTest::SetUp();
        instance->gameplayRule = Make<PricesOnlyRule>("prices_rule");
        ruby = Make<SocketEnhancerItem>("ruby");
        std::vector<Engine::Ref<BaseItem>> gems{ruby};
        GameInstance::AddItems(gems);
        helmet->availableSocketEnhancerTypes = {SocketEnhancerType::Type1};

        // The position in the refine list follows the item's level: a level 1 sword uses this
        // entry, which cannot fail, and a level 2 sword uses the next one, which cannot succeed.
        // Rates of 1 and 0 take chance out of the expected entries.
        ItemRefineLevel level;
        level.successRate = 1;
        // Scrap serves as an enhancer that only lowers the price, by 0.5, and this is the discount
        // the refine row expects.
        level.availableEnhancers = {ItemRefineEnhancer{scrap, 0, 0.5f, 0, 0}};
        ItemRefineLevel destroying;
        destroying.successRate = 0;
        destroying.refineFailDestroyItem = true;
        // The 7 is the soft currency given back on failure; it shows up as soft=7 in the entry of
        // the destroying refine.
        destroying.failReturnings = {ItemRefineFailReturning{1, {}, {}, 7}};
        auto refine = Make<ItemRefine>("sword_refine");
        refine->levels = {level, destroying};
        // A repair costs nothing here, so the character needs no currency and the entry reads
        // price=0.
        refine->repairPrices = {ItemRepairPrice(1.0f, {}, {}, 0)};
        sword->itemRefine = refine;
        sword->maxDurability = 100;
    }

    void TearDown() override
    {
        sword->itemRefine = {};
        InventoryTest::TearDown();
    }

    // Shared by the rows of the table, so a row that uses it clears it first.
    RecordList<CharacterItem> storage;
    Engine::Ref<SocketEnhancerItem> ruby;
};

TEST_F(InventoryServerLogTest, OperationsWriteTheirEntries)
{
    const StorageId own(StorageType::Player, "survivor");
    const std::string box = own.GetId();
    const int scrapId = scrap->DataId();
    const int swordId = sword->DataId();
    const int helmetId = helmet->DataId();
    const int rubyId = ruby->DataId();
    UITextKeys key = UITextKeys::NONE;
    // One line of the table: a label for failure messages, the calls to make, and the entries they
    // must write in order. An empty list means that nothing may be logged.
    struct Row {
        const char* what;
        std::function<void()> run;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {"sale",
         [&] {
             // The entry shows the stack as it was before the sale, x5, next to the 2 that were
             // sold.
             GiveItems({CharacterItem::Create(*scrap, 1, 5)});
             ops::SellItem(*character, 0, 2, key);
         },
         {fmt::format("SellNpcItem survivor entry={}x5 sold=2", scrapId)}},
        {"refused sale",
         [&] {
             // Asking for 6 out of 5 and using index -1 are both turned down before anything is
             // logged.
             GiveItems({CharacterItem::Create(*scrap, 1, 5)});
             ops::SellItem(*character, 0, 6, key);
             ops::SellItem(*character, -1, 1, key);
         },
         {}},
        {"dismantle one",
         [&] {
             GiveItems({CharacterItem::Create(*helmet)});
             ops::DismantleItem(*character, 0, 1, key);
         },
         {fmt::format("DismentleItems survivor {}x1", helmetId)}},
        {"dismantle several",
         [&] {
             // The entry names the sword at index 1 before the helmet at index 0. Working from the
             // highest index down keeps the lower indices valid while items are taken out.
             GiveItems({CharacterItem::Create(*helmet), CharacterItem::Create(*sword)});
             ops::DismantleItems(*character, {0, 1}, key);
         },
         {fmt::format("DismentleItems survivor {}x1 {}x1", swordId, helmetId)}},
        {"refused dismantle",
         [&] {
             // Only one helmet is held, so dismantling 2 is refused and leaves no entry.
             GiveItems({CharacterItem::Create(*helmet)});
             ops::DismantleItem(*character, 0, 2, key);
         },
         {}},
        {"move from storage",
         [&] {
             // Taking 4 from a stack of 10 leaves 6, and held shows the storage after the move.
             // The call with amount -1 is refused but still logged, with the storage unchanged at
             // x6.
             GiveItems({});
             storage.Clear();
             storage.Add(CharacterItem::Create(*scrap, 1, 10));
             ops::MoveItemFromStorage(*character, own, false, 0, storage, 0, 4, InventoryType::NonEquipItems, 0, 0,
                                      key);
             ops::MoveItemFromStorage(*character, own, false, 0, storage, 0, -1, InventoryType::NonEquipItems, 0, 0,
                                      key);
         },
         {fmt::format("MoveItemFromStorage survivor storage={} slots=false/0 held=[ {}x6 ] from=0 x4 to=0:0 set=0 "
                      "ok=true NONE",
                      box, scrapId),
          fmt::format("MoveItemFromStorage survivor storage={} slots=false/0 held=[ {}x6 ] from=0 x-1 to=0:0 set=0 "
                      "ok=false UI_ERROR_NOT_ENOUGH_ITEMS",
                      box, scrapId)}},
        {"move a hand to storage",
         [&] {
             GiveItems({});
             storage.Clear();
             // The right hand holds the sword and the left hand nothing. After the first move the
             // right hand is empty too, so the identical second call fails with an invalid index
             // while the sword stays in storage.
             character->SetEquipWeapons(EquipWeapons{CharacterItem::Create(*sword), CharacterItem::Empty});
             // The last number asks for equip weapon set 200. The successful entry prints it as
             // set=0, whereas the refused one prints the 200 just as it was passed in.
             ops::MoveItemToStorage(*character, own, true, 12.5f, true, 4, storage, 0, InventoryType::EquipWeaponRight,
                                    0, 1, 200, key);
             ops::MoveItemToStorage(*character, own, true, 12.5f, true, 4, storage, 0, InventoryType::EquipWeaponRight,
                                    0, 1, 200, key);
         },
         {fmt::format("MoveItemToStorage survivor storage={} weight=true/12.5 slots=true/4 held=[ {}x1 ] to=0 from=2:0 "
                      "x1 set=0 ok=true NONE",
                      box, swordId),
          fmt::format("MoveItemToStorage survivor storage={} weight=true/12.5 slots=true/4 held=[ {}x1 ] to=0 from=2:0 "
                      "x1 set=200 ok=false UI_ERROR_INVALID_ITEM_INDEX",
                      box, swordId)}},
        {"swap in storage",
         [&] {
             // Scrap and helmet cannot merge, so moving 0 to 1 swaps them and held lists the
             // helmet first. Moving slot 1 onto itself is refused, logged, and changes nothing.
             storage.Clear();
             storage.Add(CharacterItem::Create(*scrap, 1, 3));
             storage.Add(CharacterItem::Create(*helmet));
             ops::SwapOrMergeStorageItem(*character, own, false, 0, storage, 0, 1, key);
             ops::SwapOrMergeStorageItem(*character, own, false, 0, storage, 1, 1, key);
         },
         {fmt::format("SwapOrMergeStorageItem survivor storage={} slots=false/0 held=[ {}x1 {}x3 ] 0->1 ok=true NONE",
                      box, helmetId, scrapId),
          fmt::format("SwapOrMergeStorageItem survivor storage={} slots=false/0 held=[ {}x1 {}x3 ] 1->1 ok=false "
                      "UI_ERROR_INVALID_ITEM_INDEX",
                      box, helmetId, scrapId)}},
        {"refine",
         [&] {
             // The scrap id is passed twice but only one piece is held. Just one enhancer is
             // counted: the entry lists a single id, and the discount is 0.5 rather than 1. The
             // level printed is the one reached, lv2.
             GiveItems({CharacterItem::Create(*sword), CharacterItem::Create(*scrap, 1, 1)});
             ops::RefineItem(*character, InventoryType::NonEquipItems, 0, {scrapId, scrapId}, key);
         },
         {fmt::format("Refine survivor item={} lv2 enhancers=[ {} ] bonus=0 discount=0.5 success=true destroy=false "
                      "returning=false soft=0",
                      swordId, scrapId)}},
        {"refine that destroys",
         [&] {
             // At level 2 the sword meets the entry with success rate 0. The item is destroyed,
             // and the entry still names the level it had.
             GiveItems({CharacterItem::Create(*sword, 2)});
             ops::RefineItem(*character, InventoryType::NonEquipItems, 0, {}, key);
         },
         {fmt::format("Refine survivor item={} lv2 enhancers=[ ] bonus=0 discount=0 success=false destroy=true "
                      "returning=true soft=7",
                      swordId)}},
        {"repair",
         [&] {
             CharacterItem worn = CharacterItem::Create(*sword);
             // The first repair raises 10 to the maximum of 100. The second finds nothing to
             // repair and writes no entry, so one is expected for two calls.
             worn.durability = 10;
             GiveItems({worn});
             ops::RepairItem(*character, InventoryType::NonEquipItems, 0, key);
             ops::RepairItem(*character, InventoryType::NonEquipItems, 0, key);
         },
         {fmt::format("Repair survivor item={} durability=100 price=0", swordId)}},
        {"socket and removal",
         [&] {
             GiveItems({CharacterItem::Create(*helmet), CharacterItem::Create(*ruby, 1, 1)});
             // Socket index -1 names no particular socket, and the gem goes into the free one. The
             // repeated call finds the helmet's single socket taken and logs nothing.
             ops::EnhanceSocketItem(*character, InventoryType::NonEquipItems, 0, rubyId, -1, key);
             ops::EnhanceSocketItem(*character, InventoryType::NonEquipItems, 0, rubyId, -1, key);
             // Removal leaves the socket in the list with id 0 instead of shortening it, hence
             // sockets=[ 0 ].
             ops::RemoveEnhancerFromNonEquipItem(*character, 0, 0, true, key);
         },
         {fmt::format("EnhanceSocketItem survivor item={} sockets=[ {} ] enhancer={}", helmetId, rubyId, rubyId),
          fmt::format("RemoveEnhancerFromItem survivor item={} sockets=[ 0 ] enhancer={}", helmetId, rubyId)}},
    };
    // Installed once for the whole table; entries are collected from here until the end of the
    // test.
    ScopedServerLog log;
    for (const Row& row : rows) {
        row.run();
        // Take hands over the entries and empties the log, so a row is compared with its own
        // entries alone.
        EXPECT_EQ(log.Take(), row.expected) << row.what;
    }
}

TEST_F(InventoryServerLogTest, DurabilityChangesOfAPlayersItemsAreLoggedOthersAreNot)
{
    const int swordId = sword->DataId();
    CharacterItem blade = CharacterItem::Create(*sword);
    ScopedServerLog log;
    // The result tells whether the item was destroyed, not whether its durability changed: 100
    // falls to 70 and the call returns false.
    EXPECT_FALSE(blade.UpdateDurability(*character, -30));
    // 70 plus 500 stops at the maximum of 100, and the entry gives the value actually reached.
    EXPECT_FALSE(blade.UpdateDurability(*character, 500));
    // With this flag on, reaching 0 destroys the item. The loss of 1000 stops at 0 and does not go
    // negative.
    sword->destroyIfBroken = true;
    EXPECT_TRUE(blade.UpdateDurability(*character, -1000));
    EXPECT_EQ(blade.durability, 0);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{
                              fmt::format("ItemDurabilityChanged survivor item={} 100->70 destroyed=false", swordId),
                              fmt::format("ItemDurabilityChanged survivor item={} 70->100 destroyed=false", swordId),
                              fmt::format("ItemDurabilityChanged survivor item={} 100->0 destroyed=true", swordId)}));
    sword->destroyIfBroken = false;

    // A character that is no player (a monster's record) wears its items down unlogged.
    CharacterData monster;
    blade.durability = 50;
    EXPECT_FALSE(blade.UpdateDurability(monster, -10));
    EXPECT_EQ(blade.durability, 40);
    // The earlier entries were removed by Take, so an empty log here speaks for the monster's
    // change alone.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(InventoryServerLogTest, WithNoLogInstalledTheOperationsStillRun)
{
    GiveItems({CharacterItem::Create(*scrap, 1, 5)});
    // Starts as an error so that the NONE checked below must have been written by the operations.
    UITextKeys key = UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS;
    storage.Add(CharacterItem::Create(*scrap, 1, 2));
    EXPECT_TRUE(ops::SellItem(*character, 0, 2, key));
    EXPECT_TRUE(ops::MoveItemFromStorage(*character, StorageId(StorageType::Player, "survivor"), false, 0, storage, 0,
                                         2, InventoryType::NonEquipItems, 0, 0, key));
    EXPECT_EQ(key, UITextKeys::NONE);
    // 5 less 2 sold is 3, and the 2 moved out of storage join the same stack at index 0, which
    // brings it back to 5.
    EXPECT_EQ(character->NonEquipItems().Get(0).amount, 5);
}

}  // namespace
}  // namespace Korvane::Testing
