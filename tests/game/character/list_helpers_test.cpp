/*
 * Covers the small helpers that compare, search, update and sort the records in a character's
 * lists. Searches return the index of the first match or -1, and keyed updates change the first
 * match or append. The write-back tests store items through the character into its weapon sets or
 * at a list index. Sorting works on entries that hold only a data id, so its fixture registers the
 * items before the comparer looks at them.
 */
#include "game/character/character_data.h"
#include "game/character/character_item_sort.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/character/item_write_back.h"
#include "game/character/record_list.h"
#include "registered_items.h"

#include "engine/assets/data_asset.h"
#include "game/instance/game_instance.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace list_helpers_test {

using namespace Korvane;
using namespace Korvane::CharacterRelatesDataExtensions;

// Fills the fields by hand, so tests can make entries with blank ids or with data ids that no item
// has.
CharacterItem Entry(const std::string& id, int32_t dataId, int32_t level)
{
    CharacterItem item;
    item.id = id;
    item.dataId = dataId;
    item.level = level;
    item.amount = 1;
    return item;
}

using RegisteredListTest = Korvane::Testing::RegisteredItemsTest;

TEST_F(RegisteredListTest, ComparisonsOfEntriesAndWeaponSets)
{
    // The level is ignored unless the third argument asks for it, while a different id counts in
    // either case.
    EXPECT_FALSE(IsDiffer(Entry("a", 1, 1), Entry("a", 1, 2)));
    EXPECT_TRUE(IsDiffer(Entry("a", 1, 1), Entry("a", 1, 2), true));
    EXPECT_TRUE(IsDiffer(Entry("a", 1, 1), Entry("b", 1, 1)));
    bool right = false;
    bool left = false;
    // The two flags report each hand on its own: the right hands match, while the left goes from
    // nothing to an item.
    EXPECT_TRUE(
        IsDiffer(EquipWeapons{Entry("a", 1, 1), {}}, EquipWeapons{Entry("a", 1, 1), Entry("c", 2, 1)}, right, left));
    EXPECT_FALSE(right);
    EXPECT_TRUE(left);
    CharacterItem socketed = Entry("a", 1, 1);
    socketed.sockets = {1, 2};
    CharacterItem other = socketed;
    EXPECT_FALSE(IsDifferSockets(socketed, other));
    other.sockets[1] = 3;
    EXPECT_TRUE(IsDifferSockets(socketed, other));
    // A shorter list differs as well, even though its first value agrees.
    other.sockets = {1};
    EXPECT_TRUE(IsDifferSockets(socketed, other));
    EXPECT_TRUE(IsEmptyRightHandSlot(EquipWeapons{}));
    EXPECT_FALSE(NotEmptyRightHandSlot(EquipWeapons{Entry("a", 1, 1), {}}));  // item 1 is unknown
    EXPECT_TRUE(NotEmptyRightHandSlot(EquipWeapons{Entry("a", beans->DataId(), 1), {}}));
}

TEST(RecordListHelpers, LookupsFindTheFirstMatch)
{
    // Index 0 has a data id but a blank id, and index 1 is an empty slot with data id 0. The
    // argument's type picks the search: text looks for the id, a signed integer for the data id.
    RecordList<CharacterItem> items({Entry("", 3, 1), CharacterItem::CreateEmptySlot(), Entry("b", 3, 1)});
    // A blank id matches nothing, although the first entry has one; otherwise unset entries would
    // be found by accident.
    EXPECT_EQ(IndexOf(items, std::string_view("")), -1);
    EXPECT_EQ(IndexOf(items, std::string_view("b")), 2);
    EXPECT_EQ(IndexOf(items, std::string_view("B")), -1);
    EXPECT_EQ(IndexOf(items, int32_t{3}), 0);
    EXPECT_EQ(IndexOf(items, int32_t{0}), 1);
    EXPECT_EQ(IndexOfEmptyItemSlot(items), 0);  // a blank id cannot be resolved

    // Two buffs share kind and data id, so IndexOf stops at the first while IndexesOf collects 0
    // and 2. The debuff with the same data id shows that the kind has to match too.
    RecordList<CharacterBuff> buffs({{"1", BuffType::SkillBuff, 5, 1, 0},
                                     {"2", BuffType::SkillDebuff, 5, 1, 0},
                                     {"3", BuffType::SkillBuff, 5, 2, 0}});
    EXPECT_EQ(IndexOf(buffs, BuffType::SkillDebuff, 5), 1);
    EXPECT_EQ(IndexesOf(buffs, BuffType::SkillBuff, 5), (std::vector<int>{0, 2}));
    EXPECT_EQ(IndexOf(buffs, BuffType::StatusEffect, 5), -1);

    RecordList<CharacterSummon> summons({{"a", SummonType::PetItem, 4, 0, 11, 0, 0, 0, 0, false},
                                         {"b", SummonType::Skill, 4, 0, 12, 0, 0, 0, 0, false}});
    // The unsigned argument selects the search by the summon's own number, here 12, and not by its
    // data id, which is 4 for both.
    EXPECT_EQ(IndexOf(summons, uint32_t{12}), 1);
    EXPECT_EQ(IndexOf(summons, SummonType::Skill), 1);
    EXPECT_EQ(IndexOf(summons, SummonType::PetItem, 4), 0);

    RecordList<CharacterHotkey> hotkeys({{"", HotkeyType::None, ""}, {"k", HotkeyType::Item, "x"}});
    EXPECT_EQ(IndexOf(hotkeys, std::string_view("")), -1);
    EXPECT_EQ(IndexOf(hotkeys, std::string_view("k")), 1);
}

TEST(RecordListHelpers, KeyedValuesSetTheFirstOrAppend)
{
    RecordList<CharacterDataInt32> values({CharacterDataInt32::Create(1, 10), CharacterDataInt32::Create(1, 20)});
    EXPECT_EQ(GetValue(values, 1, -1), 10);
    EXPECT_EQ(GetValue(values, 2, -1), -1);
    // With a duplicate key only the first entry changes, which is also the one GetValue reads, so
    // the second keeps its 20.
    SetValue(values, 1, 30);
    EXPECT_EQ(values.Get(0).value, 30);
    EXPECT_EQ(values.Get(1).value, 20);
    // Key 2 is not there yet, so an entry is appended and the count goes from 2 to 3.
    SetValue(values, 2, 5);
    EXPECT_EQ(values.Count(), 3);
    RecordList<CharacterDataBoolean> flags;
    SetValue(flags, 7, true);
    EXPECT_TRUE(GetValue(flags, 7, false));
    RecordList<CharacterDataFloat32> floats;
    EXPECT_EQ(GetValue(floats, 7, 1.5f), 1.5f);
}

TEST(RecordListHelpers, EmptinessIsFieldByField)
{
    EXPECT_TRUE(IsEmpty(CharacterAttribute{}));
    // One field that is not at its default is enough: the data id is 0, but the amount of 1 makes
    // it count.
    EXPECT_FALSE(IsEmpty(CharacterAttribute::Create(0, 1)));
    EXPECT_TRUE(IsEmpty(CharacterQuest{}));
    EXPECT_FALSE(IsEmpty(CharacterQuest::Create(1)));
    EXPECT_TRUE(IsEmpty(CharacterSummon{}));
    EXPECT_TRUE(IsEmpty(CharacterSkillUsage{}));
    // Zero for both numbers is not the same as empty: a buff made by Create still differs from a
    // blank one.
    EXPECT_FALSE(IsEmpty(CharacterBuff::Create(BuffType::SkillBuff, 0, 0)));
    // Either a data id of 0 or an amount of 0 empties a slot, whatever id the entry carries.
    EXPECT_TRUE(IsEmptySlot(Entry("a", 0, 1)));
    CharacterItem none = Entry("a", 1, 1);
    none.amount = 0;
    EXPECT_TRUE(IsEmptySlot(none));
}

}  // namespace list_helpers_test

namespace list_helpers_write_back_test {

using namespace Korvane;

TEST(ItemWriteBack, HandsGoBackIntoTheCurrentWeaponSet)
{
    CharacterData character;
    // The character has no weapon sets yet, so writing a hand has to add sets up to index 1, which
    // makes two.
    character.SetEquipWeaponSet(1);
    CharacterItem rifle;
    rifle.id = "rifle";
    rifle.dataId = 9;
    rifle.amount = 1;
    ItemWriteBack::RightHand(character, rifle);
    EXPECT_EQ(character.SelectableWeaponSets().Count(), 2);
    EXPECT_EQ(character.EquipWeapons().rightHand, rifle);
    ItemWriteBack::LeftHand(character, rifle);
    // Clearing one hand must leave the other in the same set as it was.
    ItemWriteBack::ClearRightHand(character);
    EXPECT_EQ(character.EquipWeapons().rightHand, CharacterItem::Empty);
    EXPECT_EQ(character.EquipWeapons().leftHand, rifle);

    character.SetNonEquipItems({CharacterItem::CreateEmptySlot(), CharacterItem::CreateEmptySlot()});
    ItemWriteBack::AtIndex(character.NonEquipItems(), 1, rifle);
    EXPECT_EQ(character.NonEquipItems().Get(1), rifle);
    // Index 2 is one past the end. Writing by index throws here and does not lengthen the list,
    // unlike writing a hand into a set that is not there yet.
    EXPECT_THROW(ItemWriteBack::AtIndex(character.NonEquipItems(), 2, rifle), std::out_of_range);
}

}  // namespace list_helpers_write_back_test

namespace list_helpers_sort_test {

using namespace Korvane;

class ItemSortTest : public Korvane::Testing::RegisteredItemsTest {
protected:
    // Goes through the data id alone, so the comparer has to find the item's type in the
    // registered items.
    CharacterItem Stack(const Engine::Ref<Korvane::Testing::PlainItem>& item, int32_t level)
    {
        return CharacterItem::Create(item->DataId(), level, 1);
    }
};

TEST_F(ItemSortTest, EmptySlotsFirstThenKindWeightThenIdThenLevel)
{
    auto scrap = Engine::DataAsset::Create<Korvane::Testing::PlainItem>("scrap_metal");
    auto vest = Engine::DataAsset::Create<Korvane::Testing::PlainItem>("kevlar_vest");
    vest->type = ItemType::Armor;
    std::vector<Engine::Ref<BaseItem>> more{scrap, vest};
    // Both new items must be registered before sorting, or their entries could not be resolved to
    // a type.
    GameInstance::AddItems(more);

    // The bag starts out of order on purpose: the vest leads, the empty slot is in the middle, and
    // the level 3 beans come before those of level 1.
    std::vector<CharacterItem> bag{Stack(vest, 1),  Stack(beans, 3), Stack(rounds, 1), CharacterItem::CreateEmptySlot(),
                                   Stack(beans, 1), Stack(scrap, 1)};
    // A stable sort keeps entries that compare as equal in their bag order, so the result does not
    // depend on the library.
    std::stable_sort(bag.begin(), bag.end(), CharacterItemSort{});
    std::vector<std::pair<int32_t, int32_t>> order;
    for (const CharacterItem& entry : bag)
        order.emplace_back(entry.dataId, entry.level);
    EXPECT_EQ(order, (std::vector<std::pair<int32_t, int32_t>>{{0, 1},
                                                               {scrap->DataId(), 1},
                                                               {rounds->DataId(), 1},
                                                               {beans->DataId(), 1},
                                                               {beans->DataId(), 3},
                                                               {vest->DataId(), 1}}));
    // Two kinds of empty entry must tie, since neither may sort before the other.
    EXPECT_EQ(CharacterItemSort{}.Compare(CharacterItem::CreateEmptySlot(), CharacterItem::Empty), 0);
    // A type outside the known ones weighs 0 and raises no error.
    EXPECT_EQ(CharacterItemSort::GetItemTypeWeight(static_cast<ItemType>(77)), 0);
    EXPECT_EQ(CharacterItemSort::GetItemTypeWeight(ItemType::Shield), 8);
}

}  // namespace list_helpers_sort_test
