/*
 * Checks how item lists grow, shrink and are tested for room, by calling a DefaultInventoryManager
 * directly and, for batches, the CharacterDataExtensions helpers. The lists are local RecordList
 * values, so the character plays no part. Settings such as inventorySystem and maxStack are
 * written to the shared fixture objects before the calls. Expected amounts follow from the
 * fixture's stack sizes, mainly 50 for scrap.
 */
#include "game/character/character_relates_data_extensions.h"
#include "game/rules/character_item_stacking.h"
#include "game/rules/default_inventory_manager.h"
#include "inventory_fixture.h"

#include <gtest/gtest.h>

namespace Korvane::Testing {
namespace {

using CharacterRelatesDataExtensions::IsEmptySlot;

class InventoryManagerTest : public InventoryTest {
protected:
    // Each pass creates its own empty-slot entry, so the list has count entries that hold no item;
    // a count of 0 gives an empty list.
    RecordList<CharacterItem> EmptySlots(int count)
    {
        RecordList<CharacterItem> list;
        for (int i = 0; i < count; ++i)
            list.Add(CharacterItem::CreateEmptySlot());
        return list;
    }

    // The tests call this object, not the one that the fixture put on instance.
    DefaultInventoryManager manager;
};

TEST_F(InventoryManagerTest, AddsTopUpStacksThenEmptySlotsThenAppends)
{
    instance->inventorySystem = InventorySystem::LimitSlots;
    RecordList<CharacterItem> list = EmptySlots(5);
    // 120 scrap at 50 a stack fill three of the five empty slots with 50, 50 and 20, and the last
    // two stay empty.
    ASSERT_TRUE(manager.IncreaseItems(list, CharacterItem::Create(*scrap, 1, 120)));
    EXPECT_EQ(list.Get(0).amount, 50);
    EXPECT_EQ(list.Get(1).amount, 50);
    EXPECT_EQ(list.Get(2).amount, 20);
    // Stacks split from one added item must not share an id, or a lookup by id could not tell them
    // apart.
    EXPECT_NE(list.Get(0).id, list.Get(1).id);
    EXPECT_TRUE(IsEmptySlot(list.Get(3)));
    EXPECT_TRUE(IsEmptySlot(list.Get(4)));

    // A stack of another level is never merged into, but the room check counts it as room.
    RecordList<CharacterItem> levels({CharacterItem::Create(*scrap, 2, 10)});
    // One slot holds 10 of at most 50, so the check sees room for exactly 40 although the level
    // differs.
    EXPECT_FALSE(manager.IncreasingItemsWillOverwhelming(levels, scrap->DataId(), 40, false, 0, 0, true, 1));
    // IncreaseItems takes no slot limit, so the level 1 scrap becomes a second entry even though
    // the check above was made for one slot.
    ASSERT_TRUE(manager.IncreaseItems(levels, CharacterItem::Create(*scrap, 1, 40)));
    ASSERT_EQ(levels.Count(), 2);
    EXPECT_EQ(levels.Get(0).amount, 10);
    EXPECT_EQ(levels.Get(1).amount, 40);

    // Topping up: 45 + 15 fills the stack and the rest appends.
    RecordList<CharacterItem> topUp({CharacterItem::Create(*scrap, 1, 45)});
    ASSERT_TRUE(manager.IncreaseItems(topUp, CharacterItem::Create(*scrap, 1, 15)));
    ASSERT_EQ(topUp.Count(), 2);
    EXPECT_EQ(topUp.Get(0).amount, 50);
    EXPECT_EQ(topUp.Get(1).amount, 10);
    // An empty slot is no item to add, and the call reports that as a failure.
    EXPECT_FALSE(manager.IncreaseItems(topUp, CharacterItem::CreateEmptySlot()));
}

TEST_F(InventoryManagerTest, RoomCheckCountsSlotsWeightAndNeverWraps)
{
    RecordList<CharacterItem> list({CharacterItem::Create(*scrap, 1, 49)});
    // The weight limit is a fixed 10 in the call below; totalWeight is the weight held so far.
    struct Case {
        std::int32_t amount;
        bool isLimitWeight;
        float totalWeight;
        std::int32_t slotLimit;
        bool overwhelms;
    };
    // The list holds 49 of 50. Adding 51 puts 1 in that stack and 50 in a second slot, so two
    // slots are enough. Adding 0 passes even with a limit of 0 slots while one is in use. For
    // INT32_MAX, rounding up to whole stacks in 32 bits could wrap to a small count.
    const Case cases[] = {
        {1, false, 0, 1, false},         // fits the stack
        {2, false, 0, 1, true},          // needs a second slot
        {51, false, 0, 2, false},        // one more full slot
        {0, false, 0, 0, false},         // nothing to add
        {1, true, 10, 1, false},         // weight exactly at the limit
        {1, true, 10.5f, 1, true},       // already over the limit
        {INT32_MAX, false, 0, 3, true},  // a huge amount never "fits" by wrapping
    };
    for (const Case& c : cases)
        EXPECT_EQ(manager.IncreasingItemsWillOverwhelming(list, scrap->DataId(), c.amount, c.isLimitWeight, 10,
                                                          c.totalWeight, true, c.slotLimit),
                  c.overwhelms)
            << "amount " << c.amount << ", slots " << c.slotLimit;
    // A stack sum that would pass 32 bits is compared in 64.
    RecordList<CharacterItem> huge({CharacterItem::Create(*scrap, 1, INT32_MAX - 5)});
    // 2147483642 + 100 is 2147483742, past the 32-bit maximum of 2147483647. A wrapped sum would
    // be negative and look as if it fitted the single slot.
    EXPECT_TRUE(manager.IncreasingItemsWillOverwhelming(huge, scrap->DataId(), 100, false, 0, 0, true, 1));
}

TEST_F(InventoryManagerTest, MaxStackBelowOneCountsAsOne)
{
    // A stack size of 0 would leave no room in any stack, so it has to act as 1: three units
    // become three entries of one.
    scrap->maxStack = 0;
    RecordList<CharacterItem> list;
    ASSERT_TRUE(manager.IncreaseItems(list, CharacterItem::Create(*scrap, 1, 3)));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Get(2).amount, 1);
    // Three slots are in use and each new unit needs its own: two more make 5, over the limit of
    // 4, while one more makes exactly 4.
    EXPECT_TRUE(manager.IncreasingItemsWillOverwhelming(list, scrap->DataId(), 2, false, 0, 0, true, 4));
    EXPECT_FALSE(manager.IncreasingItemsWillOverwhelming(list, scrap->DataId(), 1, false, 0, 0, true, 4));
}

TEST_F(InventoryManagerTest, TakesAllOrNothingAndRefusesNegativeAmounts)
{
    // Both modes must refuse alike; they differ in what happens to an entry that is used up.
    for (const bool limitSlots : {false, true}) {
        RecordList<CharacterItem> list({CharacterItem::Create(*scrap, 1, 50), CharacterItem::Create(*bandage),
                                        CharacterItem::Create(*scrap, 2, 30)});
        const std::vector<CharacterItem> before = list.ToVector();
        tsl::ordered_map<std::int32_t, std::int32_t> taken;
        // The two scrap stacks hold 50 + 30 = 80, so 81 is one too many. Nothing may be taken or
        // noted in taken before that is known.
        EXPECT_FALSE(manager.DecreaseItems(list, scrap->DataId(), 81, limitSlots, taken));
        EXPECT_TRUE(taken.empty());
        EXPECT_FALSE(manager.DecreaseItems(list, scrap->DataId(), -5, limitSlots, taken));
        EXPECT_FALSE(manager.DecreaseItemsByIndex(list, 0, -5, limitSlots, true));
        EXPECT_FALSE(manager.DecreaseItemsByIndex(list, -1, 1, limitSlots, true));
        EXPECT_FALSE(manager.DecreaseItemsByIndex(list, 0, 51, limitSlots, false));
        // An amount of 0 succeeds and changes nothing, unlike a negative one.
        EXPECT_TRUE(manager.DecreaseItems(list, scrap->DataId(), 0, limitSlots, taken));
        EXPECT_TRUE(manager.DecreaseItemsByIndex(list, 0, 0, limitSlots, false));
        EXPECT_EQ(list.ToVector(), before);

        // The stacks count together whatever their level: 50 come from index 0 and the other 10
        // from index 2. The keys in taken are positions from before the removal.
        ASSERT_TRUE(manager.DecreaseItems(list, scrap->DataId(), 60, limitSlots, taken));
        EXPECT_EQ(taken, (tsl::ordered_map<std::int32_t, std::int32_t>{{0, 50}, {2, 10}}));
        // With limited slots the used-up entry is blanked in place, so later indexes hold.
        // Otherwise it is erased and the bandage moves from index 1 to 0.
        if (limitSlots) {
            EXPECT_EQ(list.Get(0), CharacterItem::Empty);
            EXPECT_EQ(list.Get(2).amount, 20);
        } else {
            ASSERT_EQ(list.Count(), 2);
            EXPECT_EQ(list.Get(0).dataId, bandage->DataId());
            EXPECT_EQ(list.Get(1).amount, 20);
        }
    }
}

TEST_F(InventoryManagerTest, FillsTrimsAndPlacesEntries)
{
    RecordList<CharacterItem> list;
    for (int i = 0; i < 5; ++i)
        list.Add(CharacterItem::Create(*bandage));
    list.Insert(1, CharacterItem::Empty);
    list.Add(CharacterItem::CreateEmptySlot());
    // Seven entries go in, two of them empty. Both empty ones are dropped, yet the five bandages
    // stay although the limit is 3.
    manager.FillEmptySlots(list, true, 3);
    EXPECT_EQ(list.Count(), 5);  // items are never trimmed

    RecordList<CharacterItem> slots({CharacterItem::Empty, CharacterItem::Create(*bandage)});
    manager.FillEmptySlots(slots, true, 4);
    ASSERT_EQ(slots.Count(), 4);
    // CharacterItem::Empty has been replaced by a real empty slot, which has an id.
    EXPECT_FALSE(slots.Get(0).id.empty());
    // Without a slot limit there is nothing to pad, so the empty slots go and the bandage is left.
    manager.FillEmptySlots(slots, false, 4);
    EXPECT_EQ(slots.Count(), 1);

    RecordList<CharacterItem> place({CharacterItem::Create(*bandage), CharacterItem::CreateEmptySlot()});
    std::int32_t index = -1;
    // Index 0 is asked for but holds a bandage, so the scrap goes to the empty slot at 1, and
    // index reports where it landed.
    manager.AddOrSetItems(place, CharacterItem::Create(*scrap), index, 0);
    EXPECT_EQ(index, 1);
    // Index 1 is now taken and no empty slot is left, so the entry is appended at 2.
    manager.AddOrSetItems(place, CharacterItem::Create(*scrap), index, 1);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(place.Count(), 3);
}

TEST_F(InventoryManagerTest, BatchCheckGivesEachElementItsOwnSlot)
{
    instance->inventorySystem = InventorySystem::LimitSlots;
    RecordList<CharacterItem> list({CharacterItem::Create(*scrap, 1, 10), CharacterItem::CreateEmptySlot()});
    const std::vector<ItemAmount> two{{scrap, 1, 5}, {bandage, 1, 1}};
    // The 5 scrap would fit on the stack of 10, but the batch check wants a free slot for each
    // element. Two elements against one empty slot do not fit.
    EXPECT_TRUE(CharacterDataExtensions::IncreasingItemsWillOverwhelming(list, std::span<const ItemAmount>(two), false,
                                                                         0, 0, true, 2));
    // The element without an item and the one with amount 0 need no slot, which leaves one element
    // for the one empty slot.
    const std::vector<ItemAmount> one{{scrap, 5, 5}, {nullptr, 1, 5}, {bandage, 1, 0}};
    EXPECT_FALSE(CharacterDataExtensions::IncreasingItemsWillOverwhelming(list, std::span<const ItemAmount>(one), false,
                                                                          0, 0, true, 2));
    // The checks must not leave trial entries behind in the list.
    EXPECT_EQ(list.Count(), 2);

    std::vector<CharacterItem> added;
    CharacterDataExtensions::IncreaseItems(list, std::span<const ItemAmount>(one),
                                           [&](const CharacterItem& item) { added.push_back(item); });
    // The callback runs once, for the scrap; the level 5 asked for arrives as level 1.
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].level, 1);

    RecordList<CharacterItem> multiplied({CharacterItem::Create(*scrap, 1, 10)});
    const std::vector<ItemAmount> required{{scrap, 1, 3}};
    CharacterDataExtensions::DecreaseItems(multiplied, std::span<const ItemAmount>(required), false, 0.5f);
    // 3 x 0.5 is 1.5, which is rounded up to 2, and 10 - 2 leaves 8.
    EXPECT_EQ(multiplied.Get(0).amount, 8);
    // Single precision like the authored multiplier: 10 x 0.1 takes 1 (a double product of 0.1f would take 2).
    const std::vector<ItemAmount> ten{{scrap, 1, 10}};
    CharacterDataExtensions::DecreaseItems(multiplied, std::span<const ItemAmount>(ten), false, 0.1f);
    EXPECT_EQ(multiplied.Get(0).amount, 7);
}

}  // namespace
}  // namespace Korvane::Testing
