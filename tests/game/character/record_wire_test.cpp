/*
 * Pins down the byte layout of the character records, along with their rules for cloning,
 * countdown, removal and quest text. WireOf turns a record into bytes that are compared with a
 * hand-written list, and ReadWhole brings it back, throwing if bytes are left over. Signed
 * integers are zigzagged first (0, -1, 1 become 0, 1, 2); a result up to 240 takes one byte, a
 * larger one a marker byte and more. A string carries its length plus one in two bytes, low byte
 * first, but an empty string is two zero bytes.
 */
#include "game/character/character_buff.h"
#include "game/character/character_item.h"
#include "game/character/character_quest.h"
#include "game/character/character_summon.h"
#include "game/character/player_value_records.h"
#include "game/character/small_records.h"
#include "game/character/unlockable_content.h"
#include "record_test_support.h"

#include <gtest/gtest.h>

#include <limits>

namespace record_wire_test {

using Korvane::Testing::Bytes;
using Korvane::Testing::Join;
using Korvane::Testing::ReadWhole;
using Korvane::Testing::WireOf;
using namespace Korvane;

TEST(SmallRecordWire, FieldsTravelAsPackedIntsAndStrings)
{
    // 121 zigzags to 242, past the one-byte limit of 240, so it becomes 0xF1 followed by 242 - 240
    // = 2.
    EXPECT_EQ(WireOf(CharacterAttribute::Create(121, -1)), (Bytes{0xF1, 0x02, 0x01}));
    // The extremes zigzag to 0xFFFFFFFF and 0xFFFFFFFE, which take the marker 0xFB and four bytes,
    // lowest first.
    EXPECT_EQ(WireOf(CharacterSkill::Create(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())),
              (Bytes{0xFB, 0xFF, 0xFF, 0xFF, 0xFF, 0xFB, 0xFE, 0xFF, 0xFF, 0xFF}));
    // Both sides of the one-byte limit: -121 zigzags to 241 and needs two bytes, 120 to 240 and
    // still fits in one.
    EXPECT_EQ(WireOf(CharacterCurrency::Create(-121, 120)), (Bytes{0xF1, 0x01, 0xF0}));
    CharacterHotkey hotkey{"k1", HotkeyType::GuildSkill, ""};
    EXPECT_EQ(WireOf(hotkey), (Bytes{0x03, 0x00, 'k', '1', 0x03, 0x00, 0x00}));
    EXPECT_EQ(ReadWhole<CharacterHotkey>(WireOf(hotkey)), hotkey);
    EXPECT_EQ(ReadWhole<CharacterAttribute>(Bytes{0xF1, 0x02, 0x01}), CharacterAttribute::Create(121, -1));
}

TEST(SmallRecordWire, KeyedValuesAndCurrencies)
{
    EXPECT_EQ(WireOf(CharacterDataBoolean::Create(1, true)), (Bytes{0x02, 0x01}));
    EXPECT_EQ(WireOf(CharacterDataInt32::Create(-1, 121)), (Bytes{0x01, 0xF1, 0x02}));
    EXPECT_EQ(WireOf(CharacterDataFloat32::Create(0, 1.0f)), (Bytes{0x00, 0x00, 0x00, 0x80, 0x3F}));
    EXPECT_EQ(WireOf(CharacterCurrencies{7}), (Bytes{0x00, 0x0E}));
    UserCurrencies user;
    user.skinShard = -1;
    EXPECT_EQ(WireOf(user), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x01}));
    // A balance of -1 counts as holding currency, so the check is for non-zero, not for positive.
    EXPECT_FALSE(user.NoCurrencies());
    EXPECT_TRUE(UserCurrencies{}.NoCurrencies());
    EXPECT_EQ(ReadWhole<UserCurrencies>(WireOf(user)), user);
    CharacterAppearances looks{3, 0, 0, 0, 0, 7};
    EXPECT_EQ(looks.ToString(), "3_0_0_0_0_7");
    EXPECT_EQ(CharacterAppearances{}.ToString(), "0_0_0_0_0_0");
    EXPECT_EQ(WireOf(looks), (Bytes{0x06, 0, 0, 0, 0, 0x0E}));
}

TEST(SmallRecordWire, UnlockablesHandlesAndPresets)
{
    UnlockableContent content{UnlockableContentType::Title, 512, 3, true};
    // The id is the type number 2 directly followed by the data id 512, with no separator.
    EXPECT_EQ(content.GetId(), "2512");
    // 512 zigzags to 1024; 1024 - 240 = 784 = 3 * 256 + 16, which gives 241 + 3 = 0xF4 and then
    // 0x10.
    EXPECT_EQ(WireOf(content), (Bytes{0x02, 0xF4, 0x10, 0x06, 0x01}));
    EXPECT_EQ(ReadWhole<UnlockableContent>(WireOf(content)), content);
    UserHandleData handle{"u", "Mara", 2, 0, 1, 0, -1};
    EXPECT_EQ(WireOf(handle), (Bytes{0x02, 0x00, 'u', 0x05, 0x00, 'M', 'a', 'r', 'a', 0x04, 0x00, 0x02, 0x00, 0x01}));
    EXPECT_EQ(ReadWhole<UserHandleData>(WireOf(handle)), handle);
    PresetLocation preset{"c", 2};
    EXPECT_EQ(WireOf(preset), (Bytes{0x02, 0x00, 'c', 0x04}));
}

TEST(BuffWire, CarriesEveryFieldAndCountsDownPastZero)
{
    CharacterBuff buff{"b", BuffType::StatusEffect, 123, 2, 1.5f};
    EXPECT_EQ(WireOf(buff), (Bytes{0x02, 0x00, 'b', 0x04, 0xF1, 0x06, 0x04, 0x00, 0x00, 0xC0, 0x3F}));
    EXPECT_EQ(ReadWhole<CharacterBuff>(WireOf(buff)), buff);
    EXPECT_EQ(buff.GetKey(), "4_123");

    CharacterBuff timed = CharacterBuff::Create(BuffType::SkillBuff, 9, 1);
    timed.buffRemainsDuration = 0.5f;
    timed.Update(0.7f);
    // The countdown is not clamped at zero, and 0.5 - 0.7 is inexact in float, hence the
    // tolerance.
    EXPECT_NEAR(timed.buffRemainsDuration, -0.2f, 1e-6f);
    EXPECT_TRUE(timed.ShouldRemove());

    // Same type and data id at another level: the ids differ, but the keys match because they hold
    // neither id nor level.
    CharacterBuff other = CharacterBuff::Create(BuffType::SkillBuff, 9, 3);
    EXPECT_NE(other.id, timed.id);
    EXPECT_EQ(other.GetKey(), timed.GetKey());
    EXPECT_EQ(timed.id.size(), 32u);

    CharacterSkillUsage usage{SkillUsageType::UsableItem, 1, 2.0f};
    EXPECT_EQ(WireOf(usage), (Bytes{0x02, 0x02, 0x00, 0x00, 0x00, 0x40}));
    EXPECT_EQ(ReadWhole<CharacterSkillUsage>(WireOf(usage)), usage);
}

TEST(BuffClone, KeepsTheIdUnlessAskedOrBlank)
{
    CharacterBuff buff = CharacterBuff::Create(BuffType::PotionBuff, 4, 1);
    EXPECT_EQ(buff.Clone().id, buff.id);
    EXPECT_NE(buff.Clone(true).id, buff.id);
    CharacterBuff blank = buff;
    // An id of spaces counts as blank, so even a plain Clone replaces it.
    blank.id = "  ";
    EXPECT_EQ(blank.Clone().id.size(), 32u);
}

TEST(SummonWire, DurationTravelsForSkillSummonsOnly)
{
    CharacterSummon skill{"s", SummonType::Skill, 1, 2.0f, 300, 5, 0, 121, 0, true};
    // The object id 300 is unsigned and not zigzagged: 300 - 240 = 60 = 0x3C. isLivePermanently is
    // not sent, so it reads back as false.
    EXPECT_EQ(WireOf(skill),
              (Bytes{0x02, 0x00, 's', 0x01, 0x02, 0x00, 0x00, 0x00, 0x40, 0xF1, 0x3C, 0x0A, 0x00, 0xF1, 0x02, 0x00}));
    CharacterSummon read = ReadWhole<CharacterSummon>(WireOf(skill));
    EXPECT_FALSE(read.isLivePermanently);
    read.isLivePermanently = true;
    EXPECT_EQ(read, skill);

    CharacterSummon pet{"p", SummonType::PetItem, 1, 9.0f, 1, 1, 1, 1, 1, false};
    EXPECT_EQ(WireOf(pet), (Bytes{0x02, 0x00, 'p', 0x02, 0x02, 0x01, 0x02, 0x02, 0x02, 0x02}));
    // A pet's bytes hold no duration, so reading them leaves the target's 4.0 in place and the
    // pet's 9.0 is lost.
    CharacterSummon target;
    target.summonRemainsDuration = 4.0f;
    target = ReadWhole(WireOf(pet), target);
    EXPECT_EQ(target.summonRemainsDuration, 4.0f);

    CharacterSummon none;
    none.id = "n";
    // A summon of type None ends after its type, so a reader leaves the remaining fields as they
    // were, here level 5.
    EXPECT_EQ(WireOf(none), (Bytes{0x02, 0x00, 'n', 0x00}));
    CharacterSummon kept = skill;
    kept = ReadWhole(WireOf(none), kept);
    EXPECT_EQ(kept.type, SummonType::None);
    EXPECT_EQ(kept.level, 5);
}

TEST(SummonRules, TimedSkillSummonsEndPermanentOnesStay)
{
    CharacterSummon timed = CharacterSummon::Create(SummonType::Skill, 1);
    timed.summonRemainsDuration = 1.0f;
    timed.Update(4.0f);
    EXPECT_EQ(timed.summonRemainsDuration, -3.0f);
    EXPECT_TRUE(timed.ShouldRemove());
    timed.isLivePermanently = true;
    EXPECT_FALSE(timed.ShouldRemove());

    CharacterSummon pet = CharacterSummon::Create(SummonType::PetItem, 1);
    pet.Update(4.0f);
    EXPECT_EQ(pet.summonRemainsDuration, 0.0f);
    EXPECT_FALSE(pet.ShouldRemove());

    CharacterSummon blank;
    // Unlike a buff, a summon with an empty id keeps it unless a new one is asked for.
    EXPECT_EQ(blank.Clone(false).id, "");
    EXPECT_EQ(blank.Clone(true).id.size(), 32u);
}

TEST(QuestWire, MapAndListTravelWithByteCounts)
{
    CharacterQuest quest = CharacterQuest::Create(7, 1);
    quest.isComplete = true;
    quest.completeTime = 0;
    quest.killedMonsters[101] = 2;
    quest.killedMonsters[-1] = 121;
    quest.completedTasks = {3};
    // Pairs travel in insertion order, 101 before -1, and counts are not zigzagged: two pairs give
    // 0x02, not 0x04.
    EXPECT_EQ(WireOf(quest),
              (Bytes{0x0E, 0x01, 0x01, 0x00, 0x00, 0x00, 0x02, 0xCA, 0x04, 0x01, 0xF1, 0x02, 0x01, 0x06}));
    CharacterQuest target;
    target.killedMonsters[5] = 5;
    target.completedTasks = {9, 9};
    EXPECT_EQ(ReadWhole(WireOf(quest), target), quest);
}

TEST(QuestWire, ARepeatedMonsterIsAReadError)
{
    // Both pairs are 1:2, so the repeated key alone is the error, even when the values agree.
    Bytes bytes{0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x02, 0x04, 0x02, 0x04, 0x00};
    EXPECT_THROW(ReadWhole<CharacterQuest>(bytes), Engine::ReadError);
}

TEST(QuestText, ReadsWhatItCanAndFailsOnNonNumbers)
{
    CharacterQuest quest;
    quest.killedMonsters[101] = 2;
    quest.killedMonsters[202] = 5;
    quest.completedTasks = {1, 3};
    EXPECT_EQ(quest.WriteKilledMonsters(), "101:2;202:5;");
    EXPECT_EQ(quest.WriteCompletedTasks(), "1;3;");
    EXPECT_EQ(CharacterQuest{}.WriteKilledMonsters(), "");
    EXPECT_TRUE(quest.ReadKilledMonsters("").empty());

    // Pieces without exactly one colon are skipped, and the earlier kills of 101 and 202 are
    // replaced.
    quest.ReadKilledMonsters("7:1;8;9:2:3;");
    ASSERT_EQ(quest.killedMonsters.size(), 1u);
    EXPECT_EQ(quest.CountKillMonster(7), 1);
    EXPECT_EQ(quest.CountKillMonster(8), 0);
    // In text the last of two equal keys wins, while the wire form rejects them.
    quest.ReadKilledMonsters("4:1;4:6;");
    EXPECT_EQ(quest.CountKillMonster(4), 6);

    EXPECT_EQ(quest.ReadCompletedTasks(";2;;5"), (std::vector<int32_t>{2, 5}));
    EXPECT_THROW(quest.ReadCompletedTasks("1;x;"), std::invalid_argument);
    EXPECT_THROW(quest.ReadKilledMonsters("1:2;a:1;"), std::invalid_argument);
    // The pair before the bad one stays: the map is filled during reading and not rolled back on a
    // throw.
    EXPECT_EQ(quest.CountKillMonster(1), 2);
}

TEST(QuestClone, OwnsItsMapAndList)
{
    CharacterQuest quest = CharacterQuest::Create(1);
    quest.killedMonsters[2] = 3;
    quest.completedTasks = {4};
    CharacterQuest copy = quest.Clone();
    copy.killedMonsters[2] = 9;
    copy.completedTasks.push_back(5);
    EXPECT_EQ(quest.CountKillMonster(2), 3);
    EXPECT_EQ(quest.completedTasks.size(), 1u);
}

}  // namespace record_wire_test
