/*
 * Checks weighted picks by forcing particular rolls through chosen seeds, then by counting
 * unseeded ones. SeedFor finds a seed for a wanted roll, and its range has to equal the total
 * weight TakeOne draws over. The randomizer refers to the caller's table, so each table here
 * outlives it.
 */
#include "game/core/weighted_randomizer.h"
#include "engine/base/random.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <string>

namespace Korvane {
namespace {

using Engine::Testing::EngineTest;
class WeightedRandomizerTest : public EngineTest {};

using Table = tsl::ordered_map<std::string, int32_t>;

/// A seed whose draw over [0, range) is `roll`, so each roll's outcome can be checked.
int32_t SeedFor(int32_t roll, int32_t range)
{
    // Starts at 1 because seed 0 asks TakeOne for an unseeded draw.
    for (int32_t seed = 1; seed < 100000; ++seed) {
        Engine::SeededRandom generator(seed);
        if (generator.Next(0, range) == roll)
            return seed;
    }
    ADD_FAILURE() << "no seed draws " << roll;
    return 1;
}

TEST_F(WeightedRandomizerTest, EachRollGoesToItsEntryFromTheLightest)
{
    // Listed heavy first on purpose; once sorted, A owns roll 0 and B rolls 1 to 3.
    const Table weights{{"B", 3}, {"A", 1}};
    const auto randomizer = WeightedRandomizer<std::string>::From(weights);
    EXPECT_EQ(randomizer.TakeOne(SeedFor(0, 4)), "A") << "the lighter entry is walked first";
    for (int32_t roll = 1; roll <= 3; ++roll)
        EXPECT_EQ(randomizer.TakeOne(SeedFor(roll, 4)), "B") << roll;
}

TEST_F(WeightedRandomizerTest, TheNoResultWeight)
{
    const Table weights{{"A", 1}, {"B", 3}};
    auto randomizer = WeightedRandomizer<std::string>::From(weights);
    // The weight for no result joins the total, so rolls run over 1 + 3 + 2 = 6.
    randomizer.noResultWeight = 2;
    const char* expected[] = {"A", "B", "B", "B", "B", ""};
    for (int32_t roll = 0; roll < 6; ++roll)
        EXPECT_EQ(randomizer.TakeOne(SeedFor(roll, 6)), expected[roll]) << roll;
}

TEST_F(WeightedRandomizerTest, EmptyZeroAndSeededTables)
{
    const Table empty;
    EXPECT_EQ(WeightedRandomizer<std::string>::From(empty).TakeOne(5), "");
    EXPECT_EQ(WeightedRandomizer<std::string>(nullptr).TakeOne(0), "");

    const Table zeros{{"A", 0}, {"B", 0}};
    EXPECT_EQ(WeightedRandomizer<std::string>::From(zeros).TakeOne(0), "B") << "the pair sorted last";

    Table weights{{"A", 5}, {"B", 7}, {"C", 1}};
    const auto randomizer = WeightedRandomizer<std::string>::From(weights);
    const std::string first = randomizer.TakeOne(1234);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(randomizer.TakeOne(1234), first);
    // Only B keeps a weight after these two lines, so even an unseeded draw must give it.
    weights["C"] = 0;
    weights["A"] = 0;
    EXPECT_EQ(randomizer.TakeOne(0), "B") << "the randomizer reads the caller's map as it is now";
}

TEST_F(WeightedRandomizerTest, UnseededDrawsFollowTheWeights)
{
    const Table weights{{"rare", 1}, {"common", 9}};
    const auto randomizer = WeightedRandomizer<std::string>::From(weights);
    int rare = 0;
    for (int i = 0; i < 2000; ++i)
        rare += randomizer.TakeOne(0) == "rare" ? 1 : 0;
    // One draw in ten makes about 200 of 2000 with a standard deviation near 13, so chance alone
    // practically never breaks these bounds.
    EXPECT_GT(rare, 120);
    EXPECT_LT(rare, 300);
}

}  // namespace
}  // namespace Korvane
