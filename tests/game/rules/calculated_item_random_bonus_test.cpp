#include "game/rules/caches/calculated_item_random_bonus.h"

#include "rules_fixtures.h"

#include "engine/base/random.h"
#include "game/core/generic_utils.h"
#include "game/data/items/equipment_records.h"
#include "game/data/skills/skill.h"
#include "support/logged_errors.h"
#include "support/process/child_process.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace calculated_item_random_bonus_test {

using namespace Korvane;

class RandomBonusTest : public Testing::RulesTest {};

std::string Bits(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return fmt::format("{:08x}", bits);
}

/// Every drawn value of a bonus as text, floats by their bits, so that two texts are equal only when the bonus is.
std::string Describe(const CalculatedItemRandomBonus& bonus)
{
    std::string text;
    const CharacterStats stats = bonus.GetIncreaseStats();
    const CharacterStats rates = bonus.GetIncreaseStatsRate();
    text += fmt::format("hp={} acc={} move={} atk%={};", Bits(stats.hp), Bits(stats.accuracy), Bits(stats.moveSpeed),
                        Bits(rates.atkSpeed));
    for (const auto& [key, value] : bonus.GetIncreaseAttributes())
        text += fmt::format("a:{}={};", key->Name(), Bits(value));
    for (const auto& [key, value] : bonus.GetIncreaseAttributesRate())
        text += fmt::format("a%:{}={};", key->Name(), Bits(value));
    for (const auto& [key, value] : bonus.GetIncreaseResistances())
        text += fmt::format("r:{}={};", key->Name(), Bits(value));
    for (const auto& [key, value] : bonus.GetIncreaseArmors())
        text += fmt::format("ar:{}={};", key->Name(), Bits(value));
    for (const auto& [key, value] : bonus.GetIncreaseArmorsRate())
        text += fmt::format("ar%:{}={};", key->Name(), Bits(value));
    for (const auto& [key, value] : bonus.GetIncreaseDamages())
        text += fmt::format("d:{}={}-{};", key->Name(), Bits(value.min), Bits(value.max));
    for (const auto& [key, value] : bonus.GetIncreaseDamagesRate())
        text += fmt::format("d%:{}={}-{};", key->Name(), Bits(value.min), Bits(value.max));
    for (const auto& [key, value] : bonus.GetIncreaseSkills())
        text += fmt::format("s:{}={};", key->Name(), value);
    return text;
}

constexpr std::array<std::int32_t, 6> Seeds{0, 1, 42, -42, 123456789, std::numeric_limits<std::int32_t>::min()};

std::vector<std::string> DescribeSeeds(const Engine::Ref<ArmorItem>& armor)
{
    std::vector<std::string> lines;
    for (std::int32_t seed : Seeds)
        for (std::uint8_t version : {0, 1, 2}) {
            CalculatedItemRandomBonus bonus(armor, 1, seed, version);
            lines.push_back(fmt::format("BONUS {} {} {}", seed, version, Describe(bonus)));
        }
    return lines;
}

TEST_F(RandomBonusTest, OneSeedOneBonusAndTheSignOfTheSeedDoesNotMatter)
{
    auto armor = Testing::MakeRandomArmor("coat");
    for (std::uint8_t version : {0, 1, 2}) {
        CalculatedItemRandomBonus first(armor, 1, 5, version);
        CalculatedItemRandomBonus again(armor, 3, 5, version);  // the level takes no part in the draw
        CalculatedItemRandomBonus negative(armor, 1, -5, version);
        EXPECT_EQ(Describe(first), Describe(again));
        EXPECT_EQ(Describe(first), Describe(negative));
    }
    CalculatedItemRandomBonus smallest(armor, 1, std::numeric_limits<std::int32_t>::min(), 2);
    CalculatedItemRandomBonus largest(armor, 1, std::numeric_limits<std::int32_t>::max(), 2);
    EXPECT_EQ(Describe(smallest), Describe(largest));

    // Across many seeds the bonuses differ, and a rebuild with another seed leaves nothing of the last one.
    std::vector<std::string> seen;
    CalculatedItemRandomBonus reused;
    for (std::int32_t seed = 0; seed < 40; ++seed) {
        reused.Build(armor, 1, seed, 2);
        EXPECT_EQ(Describe(reused), Describe(CalculatedItemRandomBonus(armor, 1, seed, 2)));
        seen.push_back(Describe(reused));
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 20);
}

// Replays the draws that the build must make, on a second generator, for settings where each step is known.
TEST_F(RandomBonusTest, DrawsFollowTheShuffledCategoriesEntryByEntry)
{
    auto armor = Make<ArmorItem>("ring");
    auto strength = Make<Attribute>("strength");
    armor->randomBonus.randomAttributeAmounts = {{strength, 2, 6, 1}};

    for (std::int32_t seed : {0, 9, 77}) {
        // Version 0: eight categories, seven shuffle draws; the stats keep their order, entries their order.
        // The two stats drawers make one apply roll for each of the 29 stats (rate 0 applies nothing).
        Engine::SeededRandom replay(seed);
        std::array<int, 8> order{0, 1, 2, 3, 4, 5, 6, 7};
        for (std::int32_t i = 0; i < 7; ++i)
            std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(replay.Next(i, 8))]);
        for (int category : order) {
            if (category == 0)
                break;
            if (category == 6 || category == 7)
                for (int i = 0; i < 29; ++i)
                    replay.NextDouble();
        }
        replay.NextDouble();  // the apply roll of the attribute
        const float expected = GenericUtils::RandomFloat(replay, 2, 6);
        CalculatedItemRandomBonus bonus(armor, 1, seed, 0);
        ASSERT_EQ(bonus.GetIncreaseAttributes().size(), 1u);
        EXPECT_EQ(Bits(bonus.GetIncreaseAttributes().begin()->second), Bits(expected)) << seed;
    }

    // Version 2 with the limit of one bonus: the first category of the shuffled order that has an entry wins, and
    // its value comes after its index shuffle (nothing for one entry) and its apply roll.
    auto fire = Make<DamageElement>("fire");
    armor->randomBonus.randomResistanceAmounts = {{fire, 0.5f, 1.5f, 1}};
    armor->randomBonus.maxRandomStatsAmount = 1;
    for (std::int32_t seed : {3, 4, 5, 6, 7, 8}) {
        Engine::SeededRandom replay(seed);
        std::array<int, 10> order{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        for (std::int32_t i = 0; i < 9; ++i)
            std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(replay.Next(i, 10))]);
        int first = -1;
        for (int category : order)
            if (category == 0 || category == 2 || category == 6 || category == 7) {
                first = category;
                break;
            }
        CalculatedItemRandomBonus bonus(armor, 1, seed, 2);
        if (first == 6 || first == 7) {
            // The stats drawers come first: their 28 shuffle draws and 29 apply rolls of rate 0 apply nothing, so
            // the attribute or resistance that follows is still the one applied.
            EXPECT_EQ(bonus.GetIncreaseAttributes().size() + bonus.GetIncreaseResistances().size(), 1u) << seed;
            continue;
        }
        replay.NextDouble();
        const float expected = GenericUtils::RandomFloat(replay, first == 0 ? 2.0f : 0.5f, first == 0 ? 6.0f : 1.5f);
        if (first == 0) {
            ASSERT_EQ(bonus.GetIncreaseAttributes().size(), 1u) << seed;
            EXPECT_TRUE(bonus.GetIncreaseResistances().empty()) << seed;
            EXPECT_EQ(Bits(bonus.GetIncreaseAttributes().begin()->second), Bits(expected)) << seed;
        } else {
            ASSERT_EQ(bonus.GetIncreaseResistances().size(), 1u) << seed;
            EXPECT_TRUE(bonus.GetIncreaseAttributes().empty()) << seed;
            EXPECT_EQ(Bits(bonus.GetIncreaseResistances().begin()->second), Bits(expected)) << seed;
        }
    }
}

TEST_F(RandomBonusTest, VersionsDecideWhichCategoriesExist)
{
    auto armor = Testing::MakeRandomArmor("boots");
    bool rateSeenInVersion1 = false;
    for (std::int32_t seed = 0; seed < 50; ++seed) {
        CalculatedItemRandomBonus v0(armor, 1, seed, 0);
        EXPECT_TRUE(v0.GetIncreaseArmorsRate().empty());
        EXPECT_TRUE(v0.GetIncreaseDamagesRate().empty());
        CalculatedItemRandomBonus v1(armor, 1, seed, 1);
        rateSeenInVersion1 |= !v1.GetIncreaseArmorsRate().empty() || !v1.GetIncreaseDamagesRate().empty();
        // Skill levels come from [1, 4): the upper bound is never drawn.
        for (const auto& [skill, level] : v1.GetIncreaseSkills()) {
            EXPECT_GE(level, 1);
            EXPECT_LE(level, 3);
        }
        // The damage rate entry names no element and lands on the default one.
        for (const auto& [element, value] : v1.GetIncreaseDamagesRate())
            EXPECT_EQ(element, physical);
    }
    EXPECT_TRUE(rateSeenInVersion1);

    CalculatedItemRandomBonus empty(Engine::Ref<IEquipmentItem>{}, 1, 5, 2);
    EXPECT_EQ(Describe(empty), Describe(CalculatedItemRandomBonus{}));
}

TEST_F(RandomBonusTest, ASkillRangeUpsideDownIsReportedAndSkippedAfterItsApplyRoll)
{
    auto armor = Make<ArmorItem>("helmet");
    auto strength = Make<Attribute>("strength");
    auto bad = Make<Skill>("bad");
    auto good = Make<Skill>("good");
    armor->randomBonus.randomSkillLevels = {{bad, 5, 2, 1}, {good, 2, 2, 1}};
    armor->randomBonus.randomAttributeAmounts = {{strength, 1, 9, 1}};

    Engine::Testing::ExpectLoggedError("minimum 5 above its maximum 2");
    for (std::int32_t seed : {1, 2, 3}) {
        // Version 1: entries in array order. The skipped entry has used its apply roll only.
        Engine::SeededRandom replay(seed);
        std::array<int, 10> order{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        for (std::int32_t i = 0; i < 9; ++i)
            std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(replay.Next(i, 10))]);
        float expected = 0;
        for (int category : order) {
            if (category == 0) {
                replay.NextDouble();
                expected = GenericUtils::RandomFloat(replay, 1, 9);
            } else if (category == 5) {
                replay.NextDouble();  // the bad entry's apply roll
                replay.NextDouble();  // the good entry's apply roll
                replay.Next(2, 2);    // equal bounds draw nothing visible but still take a value
            } else if (category == 6 || category == 7) {
                for (std::int32_t i = 0; i < 28; ++i)
                    replay.Next(i, 29);
                for (int i = 0; i < 29; ++i)
                    replay.NextDouble();
            }
        }
        CalculatedItemRandomBonus bonus(armor, 1, seed, 1);
        ASSERT_EQ(bonus.GetIncreaseSkills().size(), 1u);
        EXPECT_EQ(bonus.GetIncreaseSkills().begin()->first, good);
        EXPECT_EQ(bonus.GetIncreaseSkills().begin()->second, 2);
        EXPECT_EQ(Bits(bonus.GetIncreaseAttributes().begin()->second), Bits(expected)) << seed;
    }
}

// Prints the bonuses for the process test below; harmless when run on its own.
TEST_F(RandomBonusTest, PrintBonusesForAnotherProcess)
{
    for (const std::string& line : DescribeSeeds(Testing::MakeRandomArmor("coat")))
        fmt::print("{}\n", line);
    std::fflush(stdout);
}

TEST_F(RandomBonusTest, TwoProcessesDrawTheSameBonusesFromTheSameSeeds)
{
    auto bonusLines = [](const std::vector<std::string>& lines) {
        std::vector<std::string> kept;
        for (const std::string& line : lines)
            if (line.rfind("BONUS ", 0) == 0)
                kept.push_back(line);
        return kept;
    };
    const std::vector<std::string> arguments{"--gtest_filter=RandomBonusTest.PrintBonusesForAnotherProcess"};
    Engine::Testing::ChildProcess first("/proc/self/exe", arguments);
    Engine::Testing::ChildProcess second("/proc/self/exe", arguments);
    ASSERT_TRUE(first.IsStarted() && second.IsStarted());
    ASSERT_EQ(first.WaitForExit(60000), 0);
    ASSERT_EQ(second.WaitForExit(60000), 0);
    first.TakeLines();
    second.TakeLines();
    const std::vector<std::string> linesOfFirst = bonusLines(first.AllLines());
    ASSERT_EQ(linesOfFirst.size(), Seeds.size() * 3);
    EXPECT_EQ(linesOfFirst, bonusLines(second.AllLines()));
    EXPECT_EQ(linesOfFirst, DescribeSeeds(Testing::MakeRandomArmor("coat")));
}

}  // namespace calculated_item_random_bonus_test
