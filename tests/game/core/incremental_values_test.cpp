/*
 * Checks values that grow with a level, with and without a table of increases, then the integer
 * ranges built on them and the hash for text beyond ASCII. Fractions are cut towards zero
 * throughout.
 */
#include "game/core/incremental_values.h"
#include "game/core/generic_utils.h"

#include <gtest/gtest.h>

namespace {

using namespace Korvane;

TEST(IncrementalFloat, WithoutATableAddsOneIncreaseFewerThanTheLevel)
{
    const IncrementalFloat value{10, 2, {}};
    EXPECT_EQ(value.GetAmount(1), 10);
    // Level 1 is the base, so level 5 adds four increases: 10 + 4 * 2. Level 0 goes one step below
    // the base.
    EXPECT_EQ(value.GetAmount(5), 18);
    EXPECT_EQ(value.GetAmount(0), 8);
}

TEST(IncrementalFloat, ATableAddsAnIncreaseForEveryLevelFromOne)
{
    // With a table, level 1 already adds an increase. The default 2 applies below level 3 and 5
    // from there on: 12, 14, 19, 24.
    const IncrementalFloat fromThree{10, 2, {{3, 5}}};
    const float expected[] = {12, 14, 19, 24};
    for (int level = 1; level <= 4; ++level)
        EXPECT_EQ(fromThree.GetAmount(level), expected[level - 1]) << level;
    EXPECT_EQ(fromThree.GetAmount(0), 10);

    // Five increases of 2, one more than the same numbers give without a table.
    EXPECT_EQ((IncrementalFloat{10, 2, {{1, 2}}}.GetAmount(5)), 20);
    // Entries sharing a minLevel: the step at that level uses the first, later steps the second.
    const IncrementalFloat shared{0, 1, {{2, 10}, {4, 100}, {4, 1000}}};
    EXPECT_EQ(shared.GetAmount(4), 1 + 10 + 10 + 100);
    EXPECT_EQ(shared.GetAmount(5), 1 + 10 + 10 + 100 + 1000);
}

TEST(IncrementalInt, TruncatesTheSumTowardsZero)
{
    EXPECT_EQ((IncrementalInt{3, 0.5f, {}}.GetAmount(4)), 4);
    // The sum is -4.5; rounding down would give -5.
    EXPECT_EQ((IncrementalInt{-3, -0.5f, {}}.GetAmount(4)), -4);
    EXPECT_EQ((IncrementalMinMaxInt{{1, 3}, {0.5f, 1.5f}, {}}.GetAmount(4)), (MinMaxInt{2, 7}));
}

TEST(MinMaxInt, DividesAndScalesEachEnd)
{
    EXPECT_EQ((MinMaxInt{5, 9} / 2), (MinMaxInt{2, 4}));
    EXPECT_EQ((MinMaxInt{-5, 9} / 2), (MinMaxInt{-2, 4}));
    // Dividing by zero gives an empty range instead of trapping.
    EXPECT_EQ((MinMaxInt{5, 9} / 0), (MinMaxInt{0, 0}));
    EXPECT_EQ((MinMaxInt{5, 9} * 0.5f), (MinMaxInt{2, 4}));
    for (int seed = 0; seed < 200; ++seed) {
        // The upper end is excluded, except that equal ends return their value.
        const int drawn = MinMaxInt{3, 5}.Random(seed);
        EXPECT_TRUE(drawn == 3 || drawn == 4) << drawn;
    }
    EXPECT_EQ((MinMaxInt{7, 7}.Random(1)), 7);
}

TEST(GenerateHashId, HashesUtf16CodeUnitsAndStopsAtNul)
{
    EXPECT_EQ(GenericUtils::GenerateHashId(""), 0);
    EXPECT_EQ(GenericUtils::GenerateHashId("abc"), 1099313834);
    using namespace std::string_literals;
    // The s suffix keeps the full length, so it is the hash that stops at the NUL.
    EXPECT_EQ(GenericUtils::GenerateHashId("abc\0def"s), 1099313834);
    // One code unit for "é" in UTF-16, two bytes in UTF-8: the hash must see one character.
    EXPECT_NE(GenericUtils::GenerateHashId("\xC3\xA9"), GenericUtils::GenerateHashId("\xC3"));
    // The single code unit enters only the first of two running values; the second keeps its start
    // value. Unsigned arithmetic makes the wrap-around well defined.
    EXPECT_EQ(GenericUtils::GenerateHashId("\xC3\xA9"),
              static_cast<int32_t>(((5381u * 33u) ^ 0xE9u) + 5381u * 1566083941u));
}

}  // namespace
