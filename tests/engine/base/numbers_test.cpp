/*
 * Checks the rounding and float-to-integer conversions of Numbers and the interpolation and angle
 * helpers of Maths. NaN, infinity and values out of range convert to the smallest integer of the
 * target type, where a plain cast would be undefined. Angles are in degrees, and the angle helpers
 * go the shorter way round the circle.
 */
#include "engine/base/numbers.h"
#include "engine/base/maths.h"

#include <gtest/gtest.h>
#include <limits>

namespace numbers_test {

using namespace Engine;

TEST(Numbers, RoundingIsHalfToEven)
{
    struct Row {
        float value;
        float rounded;
    };
    // Only exact ties go to the even neighbour: 2.5 gives 2, but the next float above it gives 3.
    // 8388609 is 2^23 + 1, where floats have no fraction left; adding 0.5 and taking the floor
    // would give 8388610.
    const Row rows[] = {{0.5f, 0.0f},       {1.5f, 2.0f},   {2.5f, 2.0f},   {3.5f, 4.0f},
                        {-0.5f, -0.0f},     {-1.5f, -2.0f}, {-2.5f, -2.0f}, {2.4999998f, 2.0f},
                        {2.5000002f, 3.0f}, {7.0f, 7.0f},   {-7.6f, -8.0f}, {8388609.0f, 8388609.0f}};
    for (const Row& row : rows) {
        EXPECT_EQ(Numbers::RoundToEven(row.value), row.rounded) << row.value;
        EXPECT_EQ(Numbers::RoundToInt(row.value), static_cast<int32_t>(row.rounded)) << row.value;
    }
    EXPECT_EQ(Numbers::RoundToEven(2.5), 2.0);
    EXPECT_EQ(Numbers::RoundToEven(4503599627370497.0), 4503599627370497.0);
}

TEST(Numbers, FloatToIntIsDefinedForEveryInput)
{
    constexpr int32_t smallest = std::numeric_limits<int32_t>::min();
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 2147483648 is 2^31, one more than the largest int32.
    for (float bad : {inf, -inf, nan, 3e9f, -3e9f, 2147483648.0f}) {
        EXPECT_EQ(Numbers::ToInt(bad), smallest) << bad;
        EXPECT_EQ(Numbers::RoundToInt(bad), smallest) << bad;
        EXPECT_EQ(Numbers::FloorToInt(bad), smallest) << bad;
        EXPECT_EQ(Numbers::CeilToInt(bad), smallest) << bad;
    }
    EXPECT_EQ(Numbers::ToLong(std::numeric_limits<double>::infinity()), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(Numbers::ToLong(9.3e18), std::numeric_limits<int64_t>::min());
    // This one is in range, so the smallest integer is also a genuine result and does not prove
    // bad input.
    EXPECT_EQ(Numbers::ToInt(-2147483648.0f), smallest);
    // A double, because a float cannot hold 2^31 - 1.
    EXPECT_EQ(Numbers::ToInt(2147483647.0), 2147483647);
    EXPECT_EQ(Numbers::ToInt(-2.9f), -2);
    EXPECT_EQ(Numbers::FloorToInt(-2.1f), -3);
    EXPECT_EQ(Numbers::CeilToInt(2.1f), 3);
}

TEST(Maths, ScalarHelpers)
{
    EXPECT_EQ(Maths::Lerp(0, 10, 1.5f), 10.0f);
    EXPECT_EQ(Maths::LerpUnclamped(0, 10, 1.5f), 15.0f);
    // A range of no width gives 0 instead of a division by zero.
    EXPECT_EQ(Maths::InverseLerp(5, 5, 7), 0.0f);
    EXPECT_EQ(Maths::InverseLerp(0, 10, 2.5f), 0.25f);
    EXPECT_EQ(Maths::DeltaAngle(350, 10), 20.0f);
    EXPECT_EQ(Maths::DeltaAngle(10, 350), -20.0f);
    EXPECT_EQ(Maths::DeltaAngle(0, 180), 180.0f);
    // 350 plus half of the 20 degrees between them; the result is not wrapped back to 0.
    EXPECT_FLOAT_EQ(Maths::LerpAngle(350, 10, 0.5f), 360.0f);
    // Wraps upwards for negative input, where fmod would give -1.
    EXPECT_EQ(Maths::Repeat(-1, 3), 2.0f);
    EXPECT_EQ(Maths::PingPong(4, 3), 2.0f);
    EXPECT_EQ(Maths::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_EQ(Maths::MoveTowards(9, 10, 3), 10.0f);
    EXPECT_EQ(Maths::MoveTowardsAngle(350, 10, 5), 355.0f);
    EXPECT_TRUE(Maths::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Maths::Approximately(1.0f, 1.001f));

    float velocity = 0.0f, value = 0.0f;
    // velocity carries the motion from one frame to the next. The 120 frames make two seconds, ten
    // times the smoothing time, and no frame may overshoot.
    for (int frame = 0; frame < 120; ++frame) {
        value = Maths::SmoothDamp(value, 5.0f, velocity, 0.2f, 100.0f, 1.0f / 60.0f);
        EXPECT_LE(value, 5.0f);
    }
    EXPECT_NEAR(value, 5.0f, 1e-3f);
    float angleVelocity = 0.0f;
    float angle = Maths::SmoothDampAngle(350.0f, 10.0f, angleVelocity, 0.1f, 1000.0f, 0.05f);
    EXPECT_GT(angle, 350.0f);  // goes the short way, through 360
}

}  // namespace numbers_test
