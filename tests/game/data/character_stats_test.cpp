/*
 * Checks the arithmetic of CharacterStats and the tables that raise stats by level. Numbers
 * combine field by field, while the two flags follow rules of their own. One test walks the type's
 * described fields so that no float can be forgotten in the operators. Another installs a global
 * hook that changes the result of an addition.
 */
#include "game/data/character_stats.h"
#include "engine/base/type.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

namespace {

using namespace Korvane;

// Gives four fields different values, so an operator that mixes fields up cannot pass.
CharacterStats Sample(float base)
{
    CharacterStats stats;
    stats.hp = base;
    stats.moveSpeed = base + 1;
    stats.sellItemPriceRate = base + 2;
    stats.fireSpread = base + 3;
    return stats;
}

using CharacterStatsTest = Engine::Testing::EngineTest;

TEST_F(CharacterStatsTest, FloatsCombineFieldByFieldAndFlagsNeverClearByAddingOrRemoving)
{
    CharacterStats a = Sample(10);
    CharacterStats b = Sample(3);
    b.nightVision = true;
    EXPECT_EQ(CharacterStats::Empty + a, a);
    const CharacterStats sum = a + b;
    EXPECT_EQ(sum.hp, 13);
    EXPECT_EQ(sum.sellItemPriceRate, 17);
    EXPECT_TRUE(sum.nightVision);
    const CharacterStats back = sum - b;
    EXPECT_EQ(back.hp, a.hp);
    EXPECT_EQ(back.fireSpread, a.fireSpread);
    // Flags are joined, not counted: a had no night vision, but taking b away again leaves it on.
    EXPECT_TRUE(back.nightVision);

    a.flashLight = true;
    const CharacterStats zero = a * 0.0f;
    EXPECT_EQ(zero.hp, 0);
    EXPECT_EQ(zero.sellItemPriceRate, 0);
    EXPECT_TRUE(zero.flashLight);
    // Multiplying by other stats does not join the flags: a has the flash light, b does not, and b
    // * a comes out without it.
    EXPECT_FALSE((b * a).flashLight);
    EXPECT_EQ((a * b).moveSpeed, 11 * 4);
}

TEST_F(CharacterStatsTest, EveryFloatTakesPartInTheArithmetic)
{
    // Each described float set to 1 and 2: a field left out of the arithmetic would keep its value or stay 0.
    CharacterStats ones;
    const Engine::Instance instance{&ones, &Engine::TypeOf<CharacterStats>()};
    int floats = 0;
    for (const Engine::FieldInfo* field : instance.type->Fields()) {
        // The two flags are not floats, and reading them through As<float> would be wrong.
        if (field->Name() == "nightVision" || field->Name() == "flashLight")
            continue;
        field->As<float>(instance) = 1;
        ++floats;
    }
    // Has to be raised when a float is described on the type. The count also proves that the loop
    // really visited the fields.
    EXPECT_EQ(floats, 49);
    const CharacterStats twos = ones + ones;
    EXPECT_EQ(twos, ones * 2.0f);
    EXPECT_EQ(twos - ones, ones);
    // 2 * 2 per field equals 2 times 2, so both forms of multiplication are compared without
    // listing fields.
    EXPECT_EQ(twos * twos, twos * 2.0f);
    // Makes sure the equality used above can fail at all.
    EXPECT_NE(twos, ones);
}

void DoubleHp(CharacterStats& result, const CharacterStats&)
{
    // The hook gets the finished sum and changes it in place.
    result.hp *= 2;
}

TEST_F(CharacterStatsTest, AnInstalledHookAdjustsTheResult)
{
    GameExtensionInstance::onAddCharacterStats = &DoubleHp;
    EXPECT_EQ((Sample(1) + Sample(2)).hp, 6);
    // 1 - 2 stays -1: the hook runs for additions only, while 1 + 2 = 3 became 6.
    EXPECT_EQ((Sample(1) - Sample(2)).hp, -1);
}

TEST_F(CharacterStatsTest, LevelTableAddsOneIncreaseMoreThanThePlainForm)
{
    CharacterStatsIncremental incremental;
    incremental.baseStats.hp = 100;
    incremental.statsIncreaseEachLevel.hp = 10;
    EXPECT_EQ(incremental.GetCharacterStats(1).hp, 100);
    EXPECT_EQ(incremental.GetCharacterStats(3).hp, 120);

    CharacterStatsIncrementalByLevel fromFive;
    fromFive.minLevel = 5;
    fromFive.statsIncreaseEachLevel.hp = 50;
    incremental.statsIncreaseEachLevelByLevels = {fromFive};
    // With a table the first level already earns an increase: 100 + 10 = 110. Levels below
    // minLevel 5 add 10, and from 5 on each adds 50, so 140 becomes 190 and then 240.
    const float expected[] = {110, 120, 130, 140, 190, 240};
    for (int level = 1; level <= 6; ++level)
        EXPECT_EQ(incremental.GetCharacterStats(level).hp, expected[level - 1]) << level;
    EXPECT_EQ(incremental.GetCharacterStats(0).hp, 100);

    incremental.statsIncreaseEachLevelByLevels[0].minLevel = 1;
    // An entry that starts at level 1 replaces the plain increase there: 100 + 50, without the 10.
    EXPECT_EQ(incremental.GetCharacterStats(1).hp, 150);
}

}  // namespace
