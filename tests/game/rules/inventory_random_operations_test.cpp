/*
 * Runs 3000 random inventory operations, many with indexes or amounts out of range, and checks
 * that items and gold are conserved. A step restocks if needed, takes a Snapshot, runs one
 * operation and takes another. After a refusal the two must be equal. After a success, the units
 * of each item kind and the gold may differ only by what the step recorded in expected and
 * expectedGold. Units counts loaded rounds and socketed enhancers as well, so moving them in or
 * out of an item changes no total.
 */
#include "game/character/character_relates_data_extensions.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/storage_ids.h"
#include "game/data/items/item_refine.h"
#include "game/instance/ui_text_keys.h"
#include "game/rules/character_equipment.h"
#include "game/rules/character_item_enhancement.h"
#include "game/rules/character_item_stacking.h"
#include "game/rules/character_storage.h"
#include "game/rules/character_weapon_ammo.h"
#include "inventory_fixture.h"
#include "prices_only_rule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>

namespace Korvane::Testing {
namespace {

/// Everything an operation may touch: both item lists, the weapon sets, the storage and the gold.
struct Snapshot {
    std::vector<CharacterItem> nonEquipItems;
    std::vector<CharacterItem> equipItems;
    std::vector<EquipWeapons> weaponSets;
    std::vector<CharacterItem> storage;
    std::int64_t softCurrency = 0;

    // Compares field by field, and vectors in order, so a refused operation may not even reorder
    // entries.
    bool operator==(const Snapshot&) const = default;
};

class InventoryRandomOperationsTest : public InventoryTest {
protected:
    // Copies the values out, so later operations do not alter a Snapshot already taken.
    Snapshot Take() const
    {
        return {character->NonEquipItems().ToVector(), character->EquipItems().ToVector(),
                character->SelectableWeaponSets().ToVector(), storage.ToVector(),
                PlayerCharacterDataExtensions::GetCharacterSoftCurrency(*character)};
    }

    /// Units of a data id anywhere, loaded rounds counted as units of their ammunition and socketed enhancers as
    /// units of theirs.
    static std::int64_t Units(const Snapshot& s, std::int32_t dataId)
    {
        // 64 bits wide, so that summing many 32-bit amounts cannot overflow.
        std::int64_t units = 0;
        // One entry can count in three ways: its own units, its loaded rounds and its sockets.
        // Loading 25 rounds takes 25 from an amount and adds 25 to a weapon's ammo, so the total
        // stays the same.
        auto count = [&](const CharacterItem& item) {
            if (!CharacterRelatesDataExtensions::IsEmptySlot(item) && item.dataId == dataId)
                units += item.amount;
            if (item.ammoDataId == dataId)
                units += item.ammo;
            // Each socket holds the data id of one enhancer, so every match is one unit.
            units += std::count(item.sockets.begin(), item.sockets.end(), dataId);
        };
        for (const auto* list : {&s.nonEquipItems, &s.equipItems, &s.storage})
            for (const CharacterItem& item : *list)
                count(item);
        // Items held in the hands are in neither item list, so they are counted from the weapon
        // sets.
        for (const EquipWeapons& set : s.weaponSets) {
            count(set.rightHand);
            count(set.leftHand);
        }
        return units;
    }

    /// What dismantling `units` of `entry` may change: the units go, the item's own returns per unit come, and
    /// rounds loaded in a weapon that goes whole go with it. Socketed enhancers come back: no change.
    static void ExpectDismantle(const CharacterItem& entry, std::int32_t units,
                                tsl::ordered_map<std::int32_t, std::int64_t>& expected, std::int64_t& expectedGold)
    {
        const Engine::Ref<BaseItem> data = entry.GetItem();
        // The map starts a missing id at 0, so gains and losses of the same item add up in one
        // entry.
        expected[entry.dataId] -= units;
        // Loaded rounds are lost when the last unit goes; as long as part of the entry stays, so
        // do they.
        if (units == entry.amount && entry.ammo > 0)
            expected[entry.ammoDataId] -= entry.ammo;
        // Widened before the multiplication, so the product is computed in 64 bits. One helmet
        // gives -1 helmet, +2 scrap and, below, +5 gold.
        for (const ItemAmount& returned : data->DismantleReturnItems())
            expected[returned.item->DataId()] += std::int64_t{returned.amount} * units;
        expectedGold += data->DismantleReturnSoftCurrency() * units;
    }

    /// Selling `units` of `entry` at 3 gold a unit; rounds loaded and enhancers socketed in an item that goes whole
    /// go with it.
    static void ExpectSale(const CharacterItem& entry, std::int32_t units,
                           tsl::ordered_map<std::int32_t, std::int64_t>& expected, std::int64_t& expectedGold)
    {
        expected[entry.dataId] -= units;
        if (units == entry.amount && entry.ammo > 0)
            expected[entry.ammoDataId] -= entry.ammo;
        // Unlike in a dismantle, enhancers are not handed back here, so each filled socket costs
        // one unit of its enhancer. A 0 is an empty socket.
        if (units == entry.amount)
            for (const std::int32_t socketed : entry.sockets)
                if (socketed != 0)
                    expected[socketed] -= 1;
        expectedGold += std::int64_t{3} * units;
    }

    // About one draw in three is out of range, with count itself as the nearest miss; the rest are
    // valid positions. An empty list gives 0, which avoids a remainder by zero and is then out of
    // range as well.
    std::int32_t HostileIndex(std::mt19937& rng, int count)
    {
        const std::int32_t hostile[] = {-1, -7, INT32_MIN, INT32_MAX, count, count + 3, 1000000};
        if (rng() % 3 == 0)
            return hostile[rng() % std::size(hostile)];
        return count > 0 ? static_cast<std::int32_t>(rng() % static_cast<unsigned>(count)) : 0;
    }

    // About one draw in three is a hostile amount. The others are 1, or 1 to 40, which can still
    // ask for more than a stack holds: a restocked scrap entry has 25.
    std::int32_t HostileAmount(std::mt19937& rng)
    {
        const std::int32_t hostile[] = {0, -1, -50, INT32_MIN, INT32_MAX, 1000000};
        if (rng() % 3 == 0)
            return hostile[rng() % std::size(hostile)];
        // Whole pieces of equipment move and dismantle one at a time.
        return rng() % 3 == 0 ? 1 : static_cast<std::int32_t>(rng() % 40 + 1);
    }

    // One list serves both storage kinds used below; the id drawn in a step decides which it is
    // treated as.
    RecordList<CharacterItem> storage;
};

TEST_F(InventoryRandomOperationsTest, HostileSequencesNeverMakeOrLoseItems)
{
    // The fixed seed gives the same numbers on each run, which helps to trace a reported step. One
    // more or one fewer draw anywhere in the loop shifts all later steps.
    std::mt19937 rng(20240613);
    // Gems fit the sword's and the helmet's first socket; the helmet offers a second one of another type.
    auto gem = Make<SocketEnhancerItem>("gem");
    gem->maxStack = 20;
    std::vector<Engine::Ref<BaseItem>> gems{gem};
    GameInstance::AddItems(gems);
    sword->availableSocketEnhancerTypes = {SocketEnhancerType::Type1};
    helmet->availableSocketEnhancerTypes = {SocketEnhancerType::Type1, SocketEnhancerType::Type2};
    // Removed enhancers must come back as items for the unit totals to hold; the 4 gold below is
    // what case 10 expects to pay.
    instance->enhancerRemoval.returnEnhancerItem = true;
    instance->enhancerRemoval.requireSoftCurrency = 4;
    // The final check goes through this list, so an item that is missing here would go unchecked.
    const std::vector<Engine::Ref<BaseItem>> kinds{scrap, bandage, rounds, sword, dagger, rifle, shield, helmet, gem};
    std::vector<CharacterItem> start;
    // The cap of 25 gives partly filled stacks with room to merge, such as 25 of 50 scrap, while
    // bandages stop at their maximum of 10 and gems at 20.
    for (const Engine::Ref<BaseItem>& kind : kinds)
        start.push_back(CharacterItem::Create(*kind, 1, std::min(kind->MaxStack(), 25)));
    GiveItems(start);
    instance->gameplayRule = Make<PricesOnlyRule>("prices_rule");
    // One price for all kinds lets ExpectSale use a fixed 3 gold a unit.
    for (const Engine::Ref<BaseItem>& kind : kinds)
        kind->sellPrice = 3;
    // A sword refines for 2 scrap and 10 gold; a failure takes a level off, never the sword.
    auto refine = Make<ItemRefine>("sword_refine");
    ItemRefineLevel level;
    level.successRate = 0.5f;
    level.requireItems = {ItemAmount{scrap, 1, 2}};
    level.requireSoftCurrency = 10;
    level.refineFailDecreaseLevels = 1;
    // Three levels leave the sword room to move up and down over many steps.
    refine->levels = {level, level, level};
    sword->itemRefine = refine;
    PlayerCharacterDataExtensions::ChangeCharacterSoftCurrency(*character, 200);
    storage.Add(CharacterItem::Create(*scrap, 1, 30));
    storage.Add(CharacterItem::Create(*sword));

    for (int step = 0; step < 3000; ++step) {
        // Sales and dismantles use the stock up; new stock keeps most operations able to succeed.
        if (character->NonEquipItems().Count() < 8) {
            // Restocking comes before the snapshot, so the added entry and the gold below do not
            // count as changes made by the operation.
            const Engine::Ref<BaseItem>& kind = kinds[rng() % kinds.size()];
            character->NonEquipItems().Add(CharacterItem::Create(*kind, 1, std::min(kind->MaxStack(), 25)));
        }
        // Keeps the 10 gold for a refine and the 4 for taking out an enhancer within reach.
        if (PlayerCharacterDataExtensions::GetCharacterSoftCurrency(*character) < 50)
            PlayerCharacterDataExtensions::ChangeCharacterSoftCurrency(*character, 200);
        const Snapshot before = Take();
        // Fixed before the operation, because both the drawn indexes and the checks on them refer
        // to the list as it was then.
        const int inventoryCount = character->NonEquipItems().Count();
        // The two kinds follow different rules: a guild's storage refuses dealing-restricted items
        // such as the bandages.
        const StorageId storageId(rng() % 2 ? StorageType::Player : StorageType::Guild, "survivor");
        const auto type = static_cast<InventoryType>(rng() % 5);
        // One draw in four is any byte, the rest 0 to 2, where 2 already lies past the last weapon
        // set.
        const auto set = static_cast<std::uint8_t>(rng() % 4 == 0 ? rng() % 256 : rng() % 3);
        UITextKeys key = UITextKeys::NONE;
        std::int32_t unEquipped = -1;
        bool ok = false;
        // What a success may change: data id -> units, and gold.
        tsl::ordered_map<std::int32_t, std::int64_t> expected;
        std::int64_t expectedGold = 0;
        switch (rng() % 14) {
            // Cases 0 to 7 only move, swap, merge or wear items. They record nothing in expected,
            // so every total and the gold must stay the same.
            case 0:
                ok = CharacterInventoryExtensions::EquipWeapon(*character, HostileIndex(rng, inventoryCount), set,
                                                               rng() % 2, key);
                break;
            case 1:
                ok = CharacterInventoryExtensions::EquipArmor(*character, HostileIndex(rng, inventoryCount),
                                                              static_cast<std::uint8_t>(rng() % 3), key);
                break;
            case 2:
                ok = CharacterInventoryExtensions::UnEquipWeapon(*character, set, rng() % 2, false, key, unEquipped);
                break;
            case 3:
                ok = CharacterInventoryExtensions::UnEquipArmor(
                    *character, HostileIndex(rng, character->EquipItems().Count()), false, key, unEquipped);
                break;
            case 4:
                ok = CharacterInventoryExtensions::SwapOrMergeItem(*character, HostileIndex(rng, inventoryCount),
                                                                   HostileIndex(rng, inventoryCount), key);
                break;
            case 5:
                ok = CharacterInventoryExtensions::MoveItemToStorage(
                    *character, storageId, false, 0, rng() % 2, 12, storage, HostileIndex(rng, storage.Count()), type,
                    HostileIndex(rng, inventoryCount), HostileAmount(rng), set, key);
                break;
            case 6:
                ok = CharacterInventoryExtensions::MoveItemFromStorage(
                    *character, storageId, rng() % 2, 12, storage, HostileIndex(rng, storage.Count()),
                    HostileAmount(rng), type, HostileIndex(rng, inventoryCount), set, key);
                break;
            case 7:
                ok = CharacterInventoryExtensions::SwapOrMergeStorageItem(*character, storageId, false, 0, storage,
                                                                          HostileIndex(rng, storage.Count()),
                                                                          HostileIndex(rng, storage.Count()), key);
                break;
            case 8: {
                const std::int32_t index = HostileIndex(rng, inventoryCount);
                const std::int32_t amount = HostileAmount(rng);
                const bool valid = index >= 0 && index < inventoryCount;
                // Copied before the call, since a success changes or removes the entry. An invalid
                // index gives CharacterItem::Empty.
                const CharacterItem entry = valid ? character->NonEquipItems().Get(index) : CharacterItem::Empty;
                ok = CharacterInventoryExtensions::DismantleItem(*character, index, amount, key);
                // Dismantling 0 units succeeds without doing anything, so there is nothing to
                // record.
                if (ok && amount > 0)
                    ExpectDismantle(entry, amount, expected, expectedGold);
                break;
            }
            case 9: {
                const std::vector<std::int32_t> indexes{HostileIndex(rng, inventoryCount),
                                                        HostileIndex(rng, inventoryCount)};
                // Both draws can give the same index, which counts once. std::unique drops only
                // neighbouring repeats, so the list is sorted first: {3, 3} becomes {3}.
                std::vector<std::int32_t> distinct = indexes;
                std::sort(distinct.begin(), distinct.end());
                distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
                ok = CharacterInventoryExtensions::DismantleItems(*character, indexes, key);
                if (ok) {
                    for (const std::int32_t index : distinct) {
                        // Indexes past the end are skipped by the operation and so here too. A
                        // negative one refuses the whole batch, so none reaches the cast below
                        // when ok is true.
                        if (index >= inventoryCount)
                            continue;
                        // Read from the snapshot, because the live list has already lost the
                        // dismantled entries.
                        const CharacterItem entry = before.nonEquipItems[static_cast<std::size_t>(index)];
                        ExpectDismantle(entry, entry.amount, expected, expectedGold);
                    }
                }
                break;
            }
            case 10: {
                // An enhancer only moves between the inventory and a socket; taking one out costs 4 gold.
                // Mostly aimed at a piece in the inventory that has sockets, so that many succeed.
                std::int32_t index = HostileIndex(rng, inventoryCount);
                // Each pass has a one in four chance of ending the search, which keeps the random
                // index in play for some steps.
                for (int i = 0; i < inventoryCount && rng() % 4 != 0; ++i) {
                    const std::int32_t dataId = character->NonEquipItems().Get(i).dataId;
                    if (dataId == sword->DataId() || dataId == helmet->DataId()) {
                        index = i;
                        break;
                    }
                }
                const InventoryType place = rng() % 3 == 0 ? type : InventoryType::NonEquipItems;
                // Gives -2 to 2: a negative that names no socket, -1 for the first empty one when
                // enhancing, and real or surplus positions.
                const std::int32_t socket = static_cast<std::int32_t>(rng() % 5) - 2;
                if (rng() % 2) {
                    // Two of five are real gems; scrap is not an enhancer, and 0 and -1 name no
                    // item.
                    const std::int32_t enhancerIds[] = {gem->DataId(), gem->DataId(), scrap->DataId(), 0, -1};
                    ok = CharacterInventoryExtensions::EnhanceSocketItem(*character, place, index,
                                                                         enhancerIds[rng() % 5], socket, key);
                } else {
                    ok = CharacterInventoryExtensions::RemoveEnhancerFromItem(*character, place, index, socket, key);
                    // The removed enhancer needs no entry in expected: Units counted it in the
                    // socket before and counts it in the inventory now.
                    if (ok)
                        expectedGold -= 4;
                }
                break;
            }
            case 11: {
                const std::int32_t index = HostileIndex(rng, inventoryCount);
                const std::int32_t amount = HostileAmount(rng);
                const bool valid = index >= 0 && index < inventoryCount;
                const CharacterItem entry = valid ? character->NonEquipItems().Get(index) : CharacterItem::Empty;
                ok = CharacterInventoryExtensions::SellItem(*character, index, amount, key);
                // The entry copied above still has its rounds and sockets, which ExpectSale needs
                // to tell what left with a whole sale.
                if (ok)
                    ExpectSale(entry, amount, expected, expectedGold);
                break;
            }
            case 12: {
                const std::vector<std::int32_t> indexes{HostileIndex(rng, inventoryCount),
                                                        HostileIndex(rng, inventoryCount)};
                std::vector<std::int32_t> distinct = indexes;
                std::sort(distinct.begin(), distinct.end());
                distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
                ok = CharacterInventoryExtensions::SellItems(*character, indexes, key);
                // No test of ok is needed here: after a refusal the expectations are not read.
                for (const std::int32_t index : distinct) {
                    // A sale skips negative indexes instead of refusing the batch, so here both
                    // bounds are checked.
                    if (index < 0 || index >= inventoryCount)
                        continue;
                    const CharacterItem entry = before.nonEquipItems[static_cast<std::size_t>(index)];
                    // Empty slots and items that may not be sold are passed over by the sale, so
                    // they add nothing to the expectation.
                    if (!CharacterRelatesDataExtensions::IsEmptySlot(entry) && !entry.GetItem()->RestrictSelling())
                        ExpectSale(entry, entry.amount, expected, expectedGold);
                }
                break;
            }
            case 13: {
                // Without enhancers the refine's whole cost is known: 2 scrap and 10 gold, the sword stays.
                ok = CharacterInventoryExtensions::RefineItem(*character, type, HostileIndex(rng, inventoryCount), {},
                                                              key);
                // The price is the same whether the refine roll works or fails, and the sword
                // stays in both cases. A failed roll that takes the price must therefore still
                // return true, or the refusal check below would stop the test.
                if (ok) {
                    expected[scrap->DataId()] -= 2;
                    expectedGold -= 10;
                }
                break;
            }
            default: {
                const std::int32_t index = HostileIndex(rng, inventoryCount);
                const std::int32_t ammoIndex = HostileIndex(rng, inventoryCount);
                const std::string ammoId = ammoIndex >= 0 && ammoIndex < inventoryCount
                                               ? character->NonEquipItems().Get(ammoIndex).id
                                               : std::string("no such entry");
                ok = rng() % 2 ? CharacterInventoryExtensions::PutAmmoToItem(*character, type, index, ammoId, key)
                               : CharacterInventoryExtensions::RemoveAmmoFromItem(*character, type, index, key);
                break;
            }
        }
        const Snapshot after = Take();
        if (!ok) {
            // ASSERT ends the test at the first mismatch, so the step named is the one that broke
            // the rule and not a later consequence.
            ASSERT_EQ(after, before) << "a refusal changed something at step " << step;
            continue;
        }
        // After a success the positions are free to change, so totals per kind are compared and
        // not the lists themselves.
        for (const Engine::Ref<BaseItem>& kind : kinds) {
            const auto found = expected.find(kind->DataId());
            // A kind with no entry in expected must keep its exact total.
            const std::int64_t delta = found == expected.end() ? 0 : found->second;
            ASSERT_EQ(Units(after, kind->DataId()), Units(before, kind->DataId()) + delta)
                << kind->Id() << " at step " << step;
        }
        // Gold is checked apart from the items, since it is no entry in any list.
        ASSERT_EQ(after.softCurrency, before.softCurrency + expectedGold) << "at step " << step;
    }
}

}  // namespace
}  // namespace Korvane::Testing
