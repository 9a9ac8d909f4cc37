/*
 * Copies characters between records and checks what arrives, what stays and what gets a new id. A
 * source filled by LoadCharacter goes through CloneTo, with copy groups choosing the parts to
 * take, and the result is compared as a whole or list by list. The last test calls the copy
 * functions for single record lists directly. Copies must not share state with their source, so
 * the first test changes the copy and then looks at the source.
 */
#include "game/character/character_relates_data_extensions.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "loaded_character.h"

#include <gtest/gtest.h>

#include <set>

namespace character_copy_test {

using Korvane::Testing::Differences;
using Korvane::Testing::LoadCharacter;
using namespace Korvane;
using PlayerCharacterDataExtensions::CloneTo;

TEST(CharacterCopy, AFullyLoadedCharacterIsCopiedWhole)
{
    PlayerCharacterData source;
    LoadCharacter(source);
    PlayerCharacterData target;
    // CloneTo hands back the target itself, so calls can be chained.
    EXPECT_EQ(&CloneTo(source, target), &target);
    EXPECT_EQ(Differences(source, target, true), "");
    EXPECT_NE(target.UserBenefits(), source.UserBenefits());  // a record of its own

    // Nothing is shared: changing the copy leaves the source as it was.
    CharacterItem item = target.EquipItems().Get(0);
    // The entry is copied out, changed and written back with Set, since editing the local item
    // alone would not reach the target. Socket 1 held 77 and becomes 1 in the copy only.
    item.sockets[1] = 1;
    target.EquipItems().Set(0, item);
    CharacterQuest quest = target.Quests().Get(0);
    quest.killedMonsters[25] = 100;
    target.Quests().Set(0, quest);
    target.UserBenefits()->enablePremiumDailyRewards = true;
    EXPECT_EQ(source.EquipItems().Get(0).sockets[1], 77);
    EXPECT_EQ(source.Quests().Get(0).CountKillMonster(25), 3);
    EXPECT_FALSE(source.UserBenefits()->enablePremiumDailyRewards);
}

TEST(CharacterCopy, GroupsThatAreOffKeepTheTargets)
{
    PlayerCharacterData source;
    LoadCharacter(source);
    PlayerCharacterData target;
    target.SetCurrentChannel("mine");
    target.SetCurrentPosition({4, 5, 6});
    target.SetHotkeys({{"own", HotkeyType::None, ""}});
    // The pointer is kept to tell a replaced record from one changed in place.
    auto benefits = Engine::MakeShared<UserBenefits>();
    target.SetUserBenefits(benefits);

    CharacterCopyGroups groups;
    groups.withCurrentLocationData = false;
    groups.withHotkeys = false;
    CloneTo(source, target, groups);
    EXPECT_EQ(target.CurrentChannel(), "mine");
    EXPECT_EQ(target.CurrentPosition(), glm::vec3(4, 5, 6));
    EXPECT_EQ(target.Hotkeys().Get(0).hotkeyId, "own");
    EXPECT_EQ(target.Level(), source.Level());
    EXPECT_EQ(target.UserCurrencies(), source.UserCurrencies());
    EXPECT_EQ(target.GuildSkills().ToVector(), source.GuildSkills().ToVector());

    // A source without benefits leaves the target's in place.
    EXPECT_NE(target.UserBenefits(), benefits);  // replaced by a copy of the source's
    auto kept = target.UserBenefits();
    PlayerCharacterData plain;
    CloneTo(plain, target);
    EXPECT_EQ(target.UserBenefits(), kept);
}

TEST(CharacterCopy, NewIdsForItemsBuffsSummonsAndWeaponSetsOnly)
{
    PlayerCharacterData source;
    LoadCharacter(source);
    PlayerCharacterData target;
    CharacterCopyGroups groups;
    groups.generateNewIdForRelatesData = true;
    CloneTo(source, target, groups);
    EXPECT_EQ(target.Id(), source.Id());
    // Ids from all these lists go into one set, so an id moved from one list to another is not
    // taken for a new one.
    std::set<std::string> sourceIds;
    for (const auto& item : source.EquipItems().ToVector())
        sourceIds.insert(item.id);
    for (const auto& item : source.NonEquipItems().ToVector())
        sourceIds.insert(item.id);
    for (const auto& buff : source.Buffs().ToVector())
        sourceIds.insert(buff.id);
    for (const auto& summon : source.Summons().ToVector())
        sourceIds.insert(summon.id);
    for (const auto& set : source.SelectableWeaponSets().ToVector()) {
        sourceIds.insert(set.rightHand.id);
        sourceIds.insert(set.leftHand.id);
    }
    // New means 32 characters long and not used anywhere in the source lists gathered above.
    auto fresh = [&](const std::string& id) { return id.size() == 32 && sourceIds.count(id) == 0; };
    for (const auto& item : target.EquipItems().ToVector())
        EXPECT_TRUE(fresh(item.id));
    for (const auto& item : target.NonEquipItems().ToVector())
        EXPECT_TRUE(fresh(item.id));
    for (const auto& buff : target.Buffs().ToVector())
        EXPECT_TRUE(fresh(buff.id));
    for (const auto& summon : target.Summons().ToVector())
        EXPECT_TRUE(fresh(summon.id));
    for (const auto& set : target.SelectableWeaponSets().ToVector()) {
        EXPECT_TRUE(fresh(set.rightHand.id));
        EXPECT_TRUE(fresh(set.leftHand.id));  // an empty hand too
    }
    // Hotkeys, quests and skill usages get no new ids, so these lists must equal the source's.
    EXPECT_EQ(target.Hotkeys().ToVector(), source.Hotkeys().ToVector());
    EXPECT_EQ(target.Quests().ToVector(), source.Quests().ToVector());
    EXPECT_EQ(target.SkillUsages().ToVector(), source.SkillUsages().ToVector());
}

// Source and target are the same object here. A copy that emptied a target list before reading the
// source would lose the entries, so the state is saved first and compared afterwards.
TEST(CharacterCopy, IntoItselfKeepsEveryList)
{
    PlayerCharacterData character;
    LoadCharacter(character);
    PlayerCharacterData before;
    CloneTo(character, before);
    CloneTo(character, character);
    EXPECT_EQ(Differences(before, character, true), "");
}

TEST(CharacterCopy, PreviewAndEquipmentGroups)
{
    PlayerCharacterData source;
    LoadCharacter(source);
    // The target starts out empty, so a count of 0 means that the group was left out.
    PlayerCharacterData preview;
    CloneTo(source, preview, CharacterCopyGroups::Preview());
    EXPECT_EQ(preview.Attributes().Count(), 2);
    EXPECT_EQ(preview.EquipItems().Count(), 2);
    EXPECT_EQ(preview.NonEquipItems().Count(), 0);
    EXPECT_EQ(preview.CurrentMapName(), "");
    PlayerCharacterData equipment;
    CloneTo(source, equipment, CharacterCopyGroups::Equipment());
    EXPECT_EQ(equipment.Attributes().Count(), 0);
    EXPECT_EQ(equipment.SelectableWeaponSets().Count(), 2);
}

TEST(RecordListCopy, AMissingSourceGivesAnEmptyListAndCopiesStaySeparate)
{
    using CharacterRelatesDataExtensions::Clone;
    // The cast picks the overload for the record type, which a bare nullptr could not do.
    EXPECT_TRUE(Clone(static_cast<const IRecordList<CharacterItem>*>(nullptr), false).empty());
    EXPECT_TRUE(Clone(static_cast<const IRecordList<CharacterAttribute>*>(nullptr)).empty());
    // Two equal skills stay two entries: the copy does not merge duplicates.
    RecordList<CharacterSkill> skills({CharacterSkill::Create(1, 1), CharacterSkill::Create(1, 1)});
    EXPECT_EQ(Clone(&skills).size(), 2u);
    RecordList<EquipWeapons> sets({EquipWeapons{}});
    // Asking for new ids fills even the blank hands of a default weapon set, while the data id
    // stays 0.
    auto copied = Clone(&sets, true);
    EXPECT_EQ(copied[0].rightHand.id.size(), 32u);
    EXPECT_EQ(copied[0].rightHand.dataId, 0);
}

}  // namespace character_copy_test
