/*
 * Checks the numbers behind buffs: the chance to remove or resist an effect, values read at a buff
 * level, and the cached buffs of factions and titles. A chance is an amount divided by the
 * effect's level and held under caps, so amounts above 1 are useful against higher levels.
 * BuffExtensions reads level tables from a Buff, in some cases adding into a map the caller
 * passes, while CalculatedBuff keeps the result of one such reading.
 */
#include "data_fixtures.h"

#include "game/data/buff_extensions.h"
#include "game/data/faction.h"
#include "game/data/player_cosmetics.h"
#include "game/rules/caches/calculated_buff.h"

#include <gtest/gtest.h>

namespace {

using namespace Korvane;
using Korvane::Testing::DataTest;

using BuffTest = DataTest;

TEST_F(BuffTest, CappedChanceDividesByTheLevelAndHonoursEachCap)
{
    BuffRemoval removal;
    // The amount is shared out over the effect's level: 0.5 / 2 = 0.25.
    EXPECT_FLOAT_EQ(removal.GetChanceByLevel(0.5f, 2), 0.25f);
    EXPECT_FLOAT_EQ(removal.GetChanceByLevel(3, 1), 1);
    removal.maxChance = 0;
    // A maxChance of 0 does not mean "no chance": 3 against level 1 still gives 1.
    EXPECT_FLOAT_EQ(removal.GetChanceByLevel(3, 1), 1);
    removal.maxChanceEachLevels = {0.9f, 0.2f};
    EXPECT_FLOAT_EQ(removal.GetChanceByLevel(3, 5), 0.2f);
    // Level 1 reads the first entry of the per-level caps, so 3 comes down to 0.9.
    EXPECT_FLOAT_EQ(removal.GetChanceByLevel(3, 1), 0.9f);
}

TEST_F(BuffTest, RandomRemovalAtTheEdges)
{
    BuffRemoval removal;
    for (int i = 0; i < 50; ++i) {
        // Repeated because one draw could pass by luck: 0 must fail and 1 must succeed on each
        // draw, whatever the random gives.
        EXPECT_FALSE(removal.RandomRemoveOccurs(0, 1));
        EXPECT_TRUE(removal.RandomRemoveOccurs(1, 1));
    }
}

TEST_F(BuffTest, TheChanceTableListsALevelForEachWholeChance)
{
    BuffRemoval removal;
    removal.maxChance = 0;
    EXPECT_EQ(removal.GetChanceEntriesText(2, "{0}:{1}", ", "), "");
    removal.maxChance = 3;
    EXPECT_EQ(removal.GetChanceEntriesText(2, "{0}:{1}", ", "), "1:100.00, 2:100.00");
    // 2.5 is rounded up to three rows. Rows 1 and 2 would be 250% and 125% and are shown as 100,
    // and row 3 is 2.5 / 3 = 83.33%.
    EXPECT_EQ(removal.GetChanceEntriesText(2.5f, "{0}:{1}", ", "), "1:100.00, 2:100.00, 3:83.33");
    removal.maxChance = 1;
    EXPECT_EQ(removal.GetChanceEntriesText(1, "Lv{0} {1}%", "|"), "Lv1 100.00%");
}

TEST_F(BuffTest, RemovalsOfOneSourceAreOneKey)
{
    const auto bleeding = Make<StatusEffect>("bleeding");
    BuffSourceData source{BuffType::StatusEffect, bleeding};
    // The id joins a number for the type and the object's data id, so objects of different types
    // with the same data id stay apart.
    EXPECT_EQ(source.GetId(), "4_" + std::to_string(bleeding->DataId()));
    EXPECT_TRUE(source.IsValid());
    // The object must fit the type: a status effect is no source for a potion buff. The outer
    // parentheses protect the comma from the macro.
    EXPECT_FALSE((BuffSourceData{BuffType::PotionBuff, bleeding}.IsValid()));
    const BuffSourceData nothing{BuffType::StatusEffect, {}};
    EXPECT_EQ(nothing.GetId(), "");
    EXPECT_EQ(nothing.GetHashCode(), 0);
    EXPECT_FALSE(nothing.IsValid());

    Buff buff;
    BuffRemoval first;
    first.source = source;
    first.removalChance = {0.25f, 0, {}};
    BuffRemoval second = first;
    second.removalChance = {0.5f, 0, {}};
    buff.buffRemovals = {first, second};
    BuffRemovalMap removals;
    BuffExtensions::GetBuffRemovals(buff, 1, removals);
    ASSERT_EQ(removals.size(), 1u);
    // Both removals name the same source, so they merge under one key and their chances add up:
    // 0.25 + 0.5 = 0.75.
    EXPECT_FLOAT_EQ(removals.begin()->second, 0.75f);
}

TEST_F(BuffTest, ValuesAreReadAtTheBuffLevel)
{
    const auto bleeding = Make<StatusEffect>("bleeding");
    Buff buff;
    buff.duration = {0, 0, {}};
    buff.recoveryHp = {20, 5, {}};
    buff.increaseStats.baseStats.moveSpeed = -1;
    buff.damageOverTimes = {{{}, {{2, 3}, {1, 1}, {}}}};
    EXPECT_EQ(BuffExtensions::GetDuration(buff, 3), 0);  // instant: its recoveries apply once
    // Level 3 is two steps past the base: 20 + 2 * 5 = 30.
    EXPECT_EQ(BuffExtensions::GetRecoveryHp(buff, 3), 30);
    EXPECT_EQ(BuffExtensions::GetIncreaseStats(buff, 1).moveSpeed, -1);
    DamageMap dot;
    BuffExtensions::GetDamageOverTimes(buff, 2, dot);
    // The entry names no element and so lands on physical. At level 2 its range is 2 + 1 to 3 + 1.
    EXPECT_EQ(dot.at(physical), (MinMaxFloat{3, 4}));
}

TEST_F(BuffTest, StatusEffectResistanceUsesItsOwnCaps)
{
    const auto bleeding = Make<StatusEffect>("bleeding");
    bleeding->maxResistanceAmount = 0.5f;
    EXPECT_FLOAT_EQ(bleeding->GetResistanceByLevel(2, 1), 0.5f);
    // The cap comes before the division: 2 is held to 0.5, then halved for level 2. Dividing first
    // would give 1, capped to 0.5.
    EXPECT_FLOAT_EQ(bleeding->GetResistanceByLevel(2, 2), 0.25f);
    EXPECT_FALSE(bleeding->RandomResistOccurs(0, 1));
}

}  // namespace

namespace buff_test_cached {

using namespace Korvane;
using CachedBuffTest = Korvane::Testing::DataTest;

TEST_F(CachedBuffTest, FactionAndTitleBuffsAreEvaluatedAtLevelOneOnceAndKept)
{
    Buff buff;
    buff.recoveryHp = {20, 5, {}};
    buff.increaseStats.baseStats.moveSpeed = 2;
    const auto faction = Make<Faction>("rangers");
    const auto title = Make<PlayerTitle>("survivor");
    faction->SetBuff(buff);
    title->SetBuff(buff);
    // This first CacheBuff call evaluates the buffs, so it has to come before the second SetBuff
    // below for the test to mean anything.
    for (const CalculatedBuff* cached : {&faction->CacheBuff(), &title->CacheBuff()}) {
        EXPECT_EQ(cached->GetLevel(), 1);
        EXPECT_EQ(cached->GetRecoveryHp(), 20);
        EXPECT_EQ(cached->GetIncreaseStats().moveSpeed, 2);
    }
    Buff stronger = buff;
    stronger.recoveryHp = {90, 0, {}};
    faction->SetBuff(stronger);
    title->SetBuff(stronger);
    // A SetBuff after the first read no longer shows: the value stays 20, not 90. Set the buff
    // before anything asks for the cached one.
    EXPECT_EQ(faction->CacheBuff().GetRecoveryHp(), 20) << "the first evaluation is kept";
    EXPECT_EQ(&title->CacheBuff(), &title->CacheBuff());
    EXPECT_EQ(title->CacheBuff().GetRecoveryHp(), 20);
}

}  // namespace buff_test_cached
