/*
 * Checks random stat ranges, where one draw decides whether a stat applies and another picks its
 * value between two bounds. Seeded generators make the rolls repeatable, so two generators with
 * the same seed can be compared step by step.
 */
#include "game/data/random_character_stats.h"
#include "engine/base/random.h"

#include <gtest/gtest.h>

namespace {

using namespace Korvane;

TEST(RandomCharacterStatsTest, AZeroRecordNeverAppliesAndRollsZero)
{
    RandomCharacterStats none;
    Engine::SeededRandom random(12345);
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(none.ApplyHp(random));
        EXPECT_FALSE(none.ApplyGravityRate(random));
        EXPECT_EQ(none.GetRandomedCriRate(random), 0);
    }
}

TEST(RandomCharacterStatsTest, ACertainRangeAppliesAndRollsWithinIt)
{
    RandomCharacterStats stats;
    // The lower bound can be rolled but the upper cannot, so the value lies in [10, 20). A rate of
    // 1 applies on each draw.
    stats.minHp = 10;
    stats.maxHp = 20;
    stats.hpApplyRate = 1;
    Engine::SeededRandom random(99);
    for (int i = 0; i < 200; ++i) {
        EXPECT_TRUE(stats.ApplyHp(random));
        const float hp = stats.GetRandomedHp(random);
        EXPECT_GE(hp, 10);
        EXPECT_LT(hp, 20);
    }
}

TEST(RandomCharacterStatsTest, EqualBoundsStillConsumeADraw)
{
    RandomCharacterStats stats;
    stats.minMoveSpeed = stats.maxMoveSpeed = 0.25f;
    Engine::SeededRandom rolled(5);
    Engine::SeededRandom reference(5);
    EXPECT_EQ(stats.GetRandomedMoveSpeed(rolled), 0.25f);
    // One draw is skipped by hand; the next values agree only if rolling the fixed 0.25 used up
    // exactly one draw too.
    reference.NextDouble();
    EXPECT_EQ(rolled.Next(), reference.Next());
}

TEST(RandomCharacterStatsTest, EachStatReadsItsOwnFieldsAndOneSeedGivesOneRoll)
{
    RandomCharacterStats stats;
    stats.minWater = 1;
    stats.maxWater = 2;
    stats.waterApplyRate = 1;
    stats.minFallDamageAbsorbs = -3;
    stats.maxFallDamageAbsorbs = -4;  // reversed bounds give a value in (max, min]
    stats.fallDamageAbsorbsApplyRate = 0.5f;
    Engine::SeededRandom first(2024);
    Engine::SeededRandom second(2024);
    for (int i = 0; i < 50; ++i) {
        // Both generators must get the same calls in the same order, as one extra draw on either
        // side would shift the later values.
        EXPECT_FALSE(stats.ApplyFood(first) != stats.ApplyFood(second));
        const float water = stats.GetRandomedWater(first);
        EXPECT_EQ(water, stats.GetRandomedWater(second));
        EXPECT_GE(water, 1);
        EXPECT_LT(water, 2);
        const float absorbs = stats.GetRandomedFallDamageAbsorbs(first);
        EXPECT_EQ(absorbs, stats.GetRandomedFallDamageAbsorbs(second));
        EXPECT_GT(absorbs, -4);
        EXPECT_LE(absorbs, -3);
    }
}

}  // namespace
