#include "game/core/incremental_values.h"
#include "game/core/graph_calculator.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Korvane {
namespace {

using Engine::Testing::EngineTest;
class IncrementalValuesTest : public EngineTest {};

TEST_F(IncrementalValuesTest, LevelScaledValuesWithAndWithoutATable)
{
    IncrementalFloat plain{10.0f, 2.0f, {}};
    EXPECT_EQ(plain.GetAmount(1), 10.0f);
    EXPECT_EQ(plain.GetAmount(5), 18.0f);
    EXPECT_EQ(plain.GetAmount(0), 8.0f);

    IncrementalFloat tabled{10.0f, 2.0f, {{3, 5.0f}}};
    EXPECT_EQ(tabled.GetAmount(0), 10.0f);
    EXPECT_EQ(tabled.GetAmount(1), 12.0f);
    EXPECT_EQ(tabled.GetAmount(2), 14.0f);
    EXPECT_EQ(tabled.GetAmount(3), 19.0f);
    EXPECT_EQ(tabled.GetAmount(4), 24.0f);

    // The table path takes one increase per level, one more than the plain path: authored data relies on it.
    EXPECT_EQ((IncrementalFloat{10.0f, 2.0f, {{1, 2.0f}}}).GetAmount(5), 20.0f);
    EXPECT_EQ((IncrementalFloat{10.0f, 2.0f, {{50, 9.0f}}}).GetAmount(5), 20.0f) << "never reached: own increase";

    // Two entries with one minLevel: that level uses the first, the levels after it the second.
    IncrementalFloat doubled{0.0f, 1.0f, {{2, 10.0f}, {4, 100.0f}, {4, 1000.0f}}};
    EXPECT_EQ(doubled.GetAmount(3), 21.0f);
    EXPECT_EQ(doubled.GetAmount(4), 121.0f);
    EXPECT_EQ(doubled.GetAmount(5), 1121.0f);
}

TEST_F(IncrementalValuesTest, IntegerKindsTruncate)
{
    EXPECT_EQ((IncrementalInt{3, 0.5f, {}}).GetAmount(4), 4);
    EXPECT_EQ((IncrementalInt{-3, -0.5f, {}}).GetAmount(4), -4);
    EXPECT_EQ((IncrementalShort{30000, 1000.0f, {}}).GetAmount(10), 32767) << "held to the 16-bit range";
    const MinMaxInt range = IncrementalMinMaxInt{{1, 5}, {0.5f, 1.5f}, {}}.GetAmount(4);
    EXPECT_EQ(range, (MinMaxInt{2, 9}));
    const MinMaxFloat lanes = IncrementalMinMaxFloat{{1.0f, 2.0f}, {1.0f, 1.0f}, {{2, {10.0f, 20.0f}}}}.GetAmount(2);
    EXPECT_EQ(lanes, (MinMaxFloat{12.0f, 23.0f}));
}

TEST_F(IncrementalValuesTest, RangeArithmetic)
{
    EXPECT_EQ((MinMaxInt{5, 9} / 2), (MinMaxInt{2, 4}));
    EXPECT_EQ((MinMaxInt{-5, 9} / 2), (MinMaxInt{-2, 4}));
    EXPECT_EQ((MinMaxInt{5, 9} / 0), (MinMaxInt{0, 0}));
    EXPECT_EQ((MinMaxInt{5, 9} * 0.5f), (MinMaxInt{2, 4}));
    EXPECT_EQ((MinMaxInt{5, 9} + 1), (MinMaxInt{6, 10}));
    EXPECT_EQ((MinMaxInt{5, 9} - MinMaxInt{1, 2}), (MinMaxInt{4, 7}));
    EXPECT_EQ((MinMaxFloat{1.0f, 2.0f} + MinMaxFloat{0.5f, 0.5f}), (MinMaxFloat{1.5f, 2.5f}));
    EXPECT_EQ((MinMaxFloat{1.0f, 2.0f} / 2.0f), (MinMaxFloat{0.5f, 1.0f}));
}

TEST_F(IncrementalValuesTest, RangeDrawsExcludeMaxAndRepeatBySeed)
{
    const MinMaxInt range{3, 5};
    for (int seed = 1; seed < 300; ++seed) {
        EXPECT_NE(range.Random(seed), 5);
        EXPECT_NE(range.Random(), 5);
    }
    EXPECT_EQ((MinMaxInt{4, 4}).Random(9), 4);
    EXPECT_EQ((MinMaxFloat{0.0f, 10.0f}).Random(77), (MinMaxFloat{0.0f, 10.0f}).Random(77));
}

TEST_F(IncrementalValuesTest, CurvesFromMinToMax)
{
    Int32GraphCalculator line;
    line.minValue = 0;
    line.maxValue = 100;
    line.growth = 1.0f;
    EXPECT_EQ(line.Calculate(1, 11), 0);
    EXPECT_EQ(line.Calculate(6, 11), 50);
    EXPECT_EQ(line.Calculate(11, 11), 100);
    EXPECT_EQ(line.Calculate(21, 11), 200) << "beyond maxLevel it extrapolates";
    line.maxValue = 5;
    EXPECT_EQ(line.Calculate(2, 3), 2) << "2.5 rounds to even";

    SingleGraphCalculator curve;
    curve.minValue = 1.0f;
    curve.maxValue = 3.0f;
    curve.growth = 2.5f;
    EXPECT_EQ(curve.Calculate(7, 7), 3.0f) << "the top level is exactly maxValue whatever the growth";
    EXPECT_EQ(curve.Calculate(0, 7), 1.0f);
    EXPECT_FLOAT_EQ(curve.Calculate(4, 7), 1.0f + 2.0f * std::pow(0.5f, 2.5f));

    // No span to divide by: from level 2 on the top value, not infinity or NaN.
    EXPECT_EQ(curve.Calculate(2, 1), 3.0f);
    EXPECT_EQ(curve.Calculate(5, 0), 3.0f);
    EXPECT_EQ(line.Calculate(3, -4), 5);
    EXPECT_EQ(line.Calculate(1, 1), 0);

    const Int32GraphCalculator scaled = line * 2.5f;
    EXPECT_EQ(scaled.maxValue, 12) << "12.5 rounds to even";
    EXPECT_EQ(scaled.growth, line.growth);
    EXPECT_EQ((curve * 2.0f).maxValue, 6.0f);
}

}  // namespace
}  // namespace Korvane
