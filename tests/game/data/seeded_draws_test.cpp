/*
 * Turns the results of seeded draws into lines of text and checks that this process and two child
 * processes agree on them. DescribeDraws builds its own tables and boxes, then writes four lines
 * for each seed. One test prints those lines. The other starts the running executable twice with a
 * filter that selects the printing test, reads back what the children wrote, and compares both
 * outputs with each other and with its own DescribeDraws.
 */
#include "data_fixtures.h"

#include "engine/base/random.h"
#include "game/character/character_item.h"
#include "game/core/generic_utils.h"
#include "game/core/min_max.h"
#include "game/core/weighted_randomizer.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/harvestable.h"
#include "game/data/items/item_drop.h"
#include "game/data/items/usable_items.h"
#include "game/data/random_character_stats.h"
#include "support/process/child_process.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <string>
#include <vector>

// Every draw that peers and saves rely on must come out the same from one seed in any process: box rewards, weighted
// and harvest picks, seeded ranges and stat bonuses. Floats are compared by their bits.
namespace seeded_draws_test {

using namespace Korvane;
using Korvane::Testing::DataTest;

// The list takes in a negative seed and the largest 32-bit integer besides ordinary ones. Its size
// also sets how many lines the process test expects.
constexpr std::int32_t Seeds[] = {1, 7, 42, 1000, -5, 2147483647};

// Eight hex digits of the raw pattern, so 1.0f becomes 3f800000. Decimal text could round away a
// difference in the last bit, and a comparison of values would treat 0 and -0 as equal.
std::string Bits(float value)
{
    return fmt::format("{:08x}", std::bit_cast<std::uint32_t>(value));
}

class SeededDrawsTest : public DataTest {
protected:
    /// One line per seed and kind of draw; only what the seed decides (a box's level and amount are not seeded).
    std::vector<std::string> DescribeDraws()
    {
        std::vector<std::string> lines;
        const Engine::Ref<ItemRandomByWeightTable> table = Engine::DataAsset::Create<ItemRandomByWeightTable>("loot");
        // Incremented before each use, so the last field runs from 1 for "can" up to 6 for "scrap"
        // and no two entries weigh the same.
        std::int32_t weight = 0;
        for (const char* name : {"can", "bottle", "bandage", "ammo", "cloth", "scrap"})
            table->randomItems.push_back(ItemRandomByWeight{MakeItem(name), 1, 3, 1, 5, ++weight});
        const Engine::Ref<RandomRewardingItem> box = Make<RandomRewardingItem>("crate", "crate");
        box->rewardingItemsTable = table;
        box->maxDropAmount = 5;

        const Engine::Ref<Harvestable> tree = Make<Harvestable>("dead_tree");
        const Engine::Ref<WeaponType> axe = Make<WeaponType>("axe");
        tree->harvestEffectivenesses = {
            {axe, 1, {{MakeItem("log"), 0.1f, 3}, {MakeItem("twig"), 0.5f, 5}, {MakeItem("bark"), 0.2f, 1}}}};

        // "runner" and "crawler" share the weight 3, so the way equal weights are ordered is also
        // part of what must match between processes.
        WeightedRandomizer<std::string>::Map weights{{"zombie", 5}, {"runner", 3}, {"brute", 1}, {"crawler", 3}};
        const auto kinds = WeightedRandomizer<std::string>::From(weights);

        RandomCharacterStats stats;
        stats.minHp = 10;
        stats.maxHp = 50;
        stats.hpApplyRate = 0.5f;
        stats.minMoveSpeed = -0.25f;
        stats.maxMoveSpeed = 0.75f;
        stats.moveSpeedApplyRate = 0.8f;
        // The minimum is above the maximum here, so a draw from a reversed range is compared as
        // well.
        stats.minGravityRate = 3;
        stats.maxGravityRate = 1;
        stats.gravityRateApplyRate = 1;

        for (const std::int32_t seed : Seeds) {
            // GetRewards is handed no seed. The record's id, such as "record-7", is the one thing
            // that differs between passes, so the rewards can follow the seed only through it.
            CharacterItem record;
            record.id = fmt::format("record-{}", seed);
            std::string rewards;
            for (const ItemAmount& reward : box->GetRewards(record))
                rewards += reward.item->Id() + ",";
            lines.push_back(fmt::format("DRAW {} box {}", seed, rewards));

            std::string picked;
            // The callback receives the pick. Its two numbers are ignored because the seed does
            // not decide them.
            table->RandomItem(
                [&picked](const Engine::Ref<BaseItem>& item, std::int32_t, std::int32_t) { picked = item->Id(); },
                seed);
            lines.push_back(fmt::format("DRAW {} table {} harvest {} kind {}", seed, picked,
                                        tree->CacheHarvestItems().at(axe).TakeOne(seed).item->Id(),
                                        kinds.TakeOne(seed)));

            lines.push_back(fmt::format("DRAW {} ranges {} {} {} {}", seed, Bits(MinMaxFloat{-2.5f, 9.0f}.Random(seed)),
                                        MinMaxInt{-100, 100}.Random(seed), Bits(GenericUtils::RandomFloat(seed, 0, 1)),
                                        GenericUtils::RandomInt(seed, 0, 1 << 30)));

            // One generator serves the three stats in turn, so the order of these calls is part of
            // the result. A stat whose Apply call says no adds nothing to the text and its value
            // is not drawn.
            Engine::SeededRandom generator(seed);
            std::string bonus;
            if (stats.ApplyHp(generator))
                bonus += "hp=" + Bits(stats.GetRandomedHp(generator)) + ";";
            if (stats.ApplyMoveSpeed(generator))
                bonus += "move=" + Bits(stats.GetRandomedMoveSpeed(generator)) + ";";
            if (stats.ApplyGravityRate(generator))
                bonus += "gravity=" + Bits(stats.GetRandomedGravityRate(generator)) + ";";
            lines.push_back(fmt::format("DRAW {} stats {}", seed, bonus));
        }
        return lines;
    }
};

// Prints the draws for the process test below; harmless when run on its own.
TEST_F(SeededDrawsTest, PrintDrawsForAnotherProcess)
{
    for (const std::string& line : DescribeDraws())
        fmt::print("{}\n", line);
    // Standard output to a pipe is block buffered, so the lines are pushed out here rather than
    // left for the end of the process.
    std::fflush(stdout);
}

TEST_F(SeededDrawsTest, TwoProcessesDrawTheSameFromTheSameSeeds)
{
    // Keeps the draw lines and drops the test runner's own output. Searching backwards from
    // position 0 can match only at the start of a line.
    const auto drawLines = [](const std::vector<std::string>& lines) {
        std::vector<std::string> kept;
        for (const std::string& line : lines)
            if (line.rfind("DRAW ", 0) == 0)
                kept.push_back(line);
        return kept;
    };
    // The filter names the printing test alone. Without it each child would run this test too and
    // start further children.
    const std::vector<std::string> arguments{"--gtest_filter=SeededDrawsTest.PrintDrawsForAnotherProcess"};
    // On Linux this path is the running executable, so the children run the same build as the
    // parent.
    Engine::Testing::ChildProcess first("/proc/self/exe", arguments);
    Engine::Testing::ChildProcess second("/proc/self/exe", arguments);
    ASSERT_TRUE(first.IsStarted() && second.IsStarted());
    ASSERT_EQ(first.WaitForExit(60000), 0);
    ASSERT_EQ(second.WaitForExit(60000), 0);
    first.TakeLines();
    second.TakeLines();
    const std::vector<std::string> ofFirst = drawLines(first.AllLines());
    // Six seeds with four lines each give 24. The check also keeps two empty outputs from passing
    // as equal, and ensures that boxes below has a first element.
    ASSERT_EQ(ofFirst.size(), std::size(Seeds) * 4);
    EXPECT_EQ(ofFirst, drawLines(second.AllLines()));
    EXPECT_EQ(ofFirst, DescribeDraws());

    // The draws do follow the seed: not every seed gives the same box.
    std::vector<std::string> boxes;
    // The text is cut from " box " onwards, because the seed number before it would make each line
    // differ even if the rewards were the same.
    for (const std::string& line : ofFirst)
        if (line.find(" box ") != std::string::npos)
            boxes.push_back(line.substr(line.find(" box ")));
    // If all boxes matched the first, the count would equal the size. Some seeds may share a box;
    // one that differs is enough.
    EXPECT_NE(std::count(boxes.begin(), boxes.end(), boxes.front()), static_cast<long>(boxes.size()));
}

}  // namespace seeded_draws_test
