/*
 * Tests the character record itself: its title alias, its weapon sets, its list properties, and
 * the link between its setters and the cache of derived data. The cache manager keeps one cache
 * object per record, and a write that can affect derived values flags that object for rebuilding.
 * The tests watch this through the flag, and watch list writes through the change notifications of
 * the record's lists.
 */
#include "game/character/character_data.h"
#include "game/character/player_character_data.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/caches/character_data_cache_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace character_record_test {

using namespace Korvane;

/// Clears the record's cache mark, runs `change`, and tells whether the change marked it again.
bool Marks(PlayerCharacterData& record, const std::function<void(PlayerCharacterData&)>& change)
{
    // Asking for the cache also marks it, so the flag has to be cleared before the change runs;
    // otherwise every change would seem to mark it. The later check works because the record keeps
    // using this same cache object.
    Engine::Ref<CharacterDataCache> cache = CharacterDataCacheManager::MarkToMakeCaches(record);
    cache->SetIsRecaching(false);
    change(record);
    return cache->IsRecaching();
}

TEST(CharacterRecord, TitleReadsAndWritesTheCharacterName)
{
    PlayerCharacterData record;
    record.SetCharacterName("Mara");
    EXPECT_EQ(record.Title(), "Mara");
    record.SetTitle("Scavenger");
    EXPECT_EQ(record.CharacterName(), "Scavenger");
}

// Reading an active set past the end returns blank hands and leaves the count at 1. Writing with
// set 2 active on an empty record adds sets 0, 1 and 2, with the first two blank.
TEST(CharacterRecord, ReadingTheActiveWeaponSetNeverAddsOneAndWritingFillsUpToIt)
{
    PlayerCharacterData record;
    record.SelectableWeaponSets().Add({});
    record.SetEquipWeaponSet(2);
    EquipWeapons read = record.EquipWeapons();
    EXPECT_EQ(read.rightHand, CharacterItem{});
    EXPECT_EQ(record.SelectableWeaponSets().Count(), 1);

    PlayerCharacterData empty;
    empty.SetEquipWeaponSet(2);
    EquipWeapons given;
    given.rightHand = CharacterItem::Create(7);
    empty.SetEquipWeapons(given);
    ASSERT_EQ(empty.SelectableWeaponSets().Count(), 3);
    EXPECT_EQ(empty.SelectableWeaponSets().Get(0).rightHand, CharacterItem{});
    EXPECT_EQ(empty.SelectableWeaponSets().Get(2), given);
    EXPECT_EQ(empty.EquipWeapons(), given);
}

// The DataId and Level cases write back the value already there and still mark the cache, so the
// setters do not skip equal values. Adding to the inventory list directly marks it too, without a
// setter call.
TEST(CharacterRecord, WritesThatCanChangeDerivedDataMarkTheCacheAndOthersDoNot)
{
    struct Case {
        const char* name;
        std::function<void(PlayerCharacterData&)> change;
        bool marks;
    };
    const std::vector<Case> cases{
        {"DataId", [](auto& r) { r.SetDataId(r.DataId()); }, true},
        {"EntityId", [](auto& r) { r.SetEntityId(3); }, true},
        {"Level unchanged", [](auto& r) { r.SetLevel(r.Level()); }, true},
        {"TitleDataId", [](auto& r) { r.SetTitleDataId(4); }, true},
        {"FactionId", [](auto& r) { r.SetFactionId(5); }, true},
        {"EquipWeaponSet", [](auto& r) { r.SetEquipWeaponSet(1); }, true},
        {"Attributes", [](auto& r) { r.SetAttributes({}); }, true},
        {"inventory entry", [](auto& r) { r.NonEquipItems().Add(CharacterItem::Create(1)); }, true},
        {"Exp", [](auto& r) { r.SetExp(10); }, false},
        {"CurrentHp", [](auto& r) { r.SetCurrentHp(10); }, false},
        {"Title", [](auto& r) { r.SetTitle("t"); }, false},
        {"IconDataId", [](auto& r) { r.SetIconDataId(1); }, false},
        {"SkillUsages", [](auto& r) { r.SetSkillUsages({CharacterSkillUsage{}}); }, false},
        {"skill usage entry", [](auto& r) { r.SkillUsages().Add(CharacterSkillUsage{}); }, false},
    };
    for (const Case& c : cases) {
        // A new record for each case keeps one change from affecting the next.
        PlayerCharacterData record;
        EXPECT_EQ(Marks(record, c.change), c.marks) << c.name;
    }
}

TEST(CharacterRecord, ListWritesClearThenAddEachEntryAndAnAbsentSequenceLeavesTheListEmpty)
{
    // Declared first: the record's destruction clears the list and reports it.
    std::vector<NotifiableListAction> actions;
    PlayerCharacterData record;
    // The record's lists are notifiable; watch the attributes through the same interface the record uses.
    auto& attributes = dynamic_cast<NotifiableList<CharacterAttribute>&>(record.Attributes());
    attributes.Subscribe([&actions](NotifiableListAction action, int) { actions.push_back(action); });
    record.SetAttributes(
        {CharacterAttribute::Create(1, 1), CharacterAttribute::Create(2, 2), CharacterAttribute::Create(3, 3)});
    // Clear is reported first even though the list was empty, followed by one Add per entry.
    EXPECT_EQ(actions, (std::vector<NotifiableListAction>{NotifiableListAction::Clear, NotifiableListAction::Add,
                                                          NotifiableListAction::Add, NotifiableListAction::Add}));

    record.SetAttributes({});
    EXPECT_EQ(record.Attributes().Count(), 0);
}

TEST(CharacterRecord, DestructionDropsTheCache)
{
    // Declared outside the block so that the old cache can still be compared after its record is
    // gone. The new record may occupy the same memory, and must still get a different cache.
    Engine::Ref<CharacterDataCache> first;
    {
        PlayerCharacterData record;
        first = CharacterDataCacheManager::MarkToMakeCaches(record);
        EXPECT_EQ(CharacterDataCacheManager::MarkToMakeCaches(record), first);
    }
    PlayerCharacterData next;
    EXPECT_NE(CharacterDataCacheManager::MarkToMakeCaches(next), first);
}

}  // namespace character_record_test
