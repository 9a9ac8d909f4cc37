/*
 * Checks two sources of random numbers: a generator whose whole sequence follows from its seed,
 * and the global functions of Engine::Random. The first is held against fixed sequences, so any
 * change in its arithmetic shows up at once. The second is driven either by a scripted source,
 * which makes the extreme bits come up on demand, or by a repeated seed. The global source
 * outlives a test, so the fixture resets it after each one.
 */
#include "engine/base/random.h"

#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <vector>

namespace random_test {

using Engine::SeededRandom;

// Expected sequences were worked out from the published algorithm, in 32-bit wrapping arithmetic, by a
// separate script.
TEST(SeededRandom, RawSequencesMatchTheAlgorithm)
{
    struct Row {
        int32_t seed;
        std::vector<int32_t> raw;
    };
    // The sign of a seed is dropped, so 42 and -42 give the same row. Among the first five draws,
    // the smallest seed and 0 part only at the third, 1649316172 against 1649316166.
    const Row rows[] = {
        {0, {1559595546, 1755192844, 1649316166, 1198642031, 442452829}},
        {42, {1434747710, 302596119, 269548474, 1122627734, 361709742}},
        {-42, {1434747710, 302596119, 269548474, 1122627734, 361709742}},
        // The smallest seed is taken as the largest; the seeding wraps in 32 bits, so it differs from 0.
        {std::numeric_limits<int32_t>::min(), {1559595546, 1755192844, 1649316172, 1198642031, 442452829}},
        {std::numeric_limits<int32_t>::max(), {1559595546, 1755192844, 1649316172, 1198642031, 442452829}},
        {1, {534011718, 237820880, 1002897798, 1657007234, 1412011072}},
    };
    for (const Row& row : rows) {
        SeededRandom random(row.seed);
        for (int32_t expected : row.raw)
            EXPECT_EQ(random.Next(), expected) << "seed " << row.seed;
    }
}

TEST(SeededRandom, BoundedDrawsAndSamples)
{
    SeededRandom zero(0);
    // A draw scales one raw value to the range. The first raw value for seed 0 is 1559595546,
    // about 0.726 of 2^31, which gives 7 out of 10; the second, about 0.817, gives 8.
    for (int32_t expected : {7, 8, 7, 5, 2})
        EXPECT_EQ(zero.Next(0, 10), expected);

    SeededRandom fortyTwo(42);
    for (int32_t expected : {66, 14, 12, 52, 16, 26, 72, 51})
        EXPECT_EQ(fortyTwo.Next(0, 100), expected);

    // A range wider than 2^31 - 1 takes two raw values per draw.
    SeededRandom wide(7);
    for (int32_t expected : {822959690, -1419354886, -786909591, -91104739})
        EXPECT_EQ(wide.Next(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()), expected);

    SeededRandom doubles(123);
    // Compared exactly, not within a tolerance: the doubles must match to the last bit.
    for (double expected : {0.9845569152313084, 0.9078153231683258, 0.743545518137303})
        EXPECT_EQ(doubles.NextDouble(), expected);

    SeededRandom edges(5);
    // Equal bounds are allowed and give the bound itself; a lower bound above the upper one, or a
    // negative single bound, throws.
    EXPECT_EQ(edges.Next(3, 3), 3);
    EXPECT_THROW(edges.Next(4, 3), std::out_of_range);
    EXPECT_THROW(edges.Next(-1), std::out_of_range);
}

// Replays the given values in order and starts over at the end. The list must not be empty, since
// the index is taken modulo its size.
class ScriptedSource final : public Engine::RandomSource {
public:
    explicit ScriptedSource(std::vector<uint32_t> values) : _values(std::move(values)) {}
    uint32_t NextBits() override { return _values[_at++ % _values.size()]; }

private:
    std::vector<uint32_t> _values;
    size_t _at = 0;
};

class GlobalRandom : public testing::Test {
protected:
    void TearDown() override { Engine::Random::SetSource(nullptr); }
};

TEST_F(GlobalRandom, FloatsReachBothEndsAndIntegersStopShortOfTheTop)
{
    // The two values alternate, so the draws below come in pairs, lowest bits first and highest
    // second. The call with equal bounds must leave that alternation as it was, or the two results
    // after it would trade places.
    Engine::Random::SetSource(std::make_shared<ScriptedSource>(std::vector<uint32_t>{0u, 0xFFFFFFFFu}));
    EXPECT_EQ(Engine::Random::Value(), 0.0f);
    EXPECT_EQ(Engine::Random::Value(), 1.0f);
    EXPECT_EQ(Engine::Random::Range(2.0f, 5.0f), 2.0f);
    EXPECT_EQ(Engine::Random::Range(2.0f, 5.0f), 5.0f);
    EXPECT_EQ(Engine::Random::Range(0, 10), 0);
    EXPECT_EQ(Engine::Random::Range(0, 10), 9);
    EXPECT_EQ(Engine::Random::Range(-5, -5), -5);
    // The width of this range is 4294967295, which does not fit in int32_t, so it has to be worked
    // out without signed overflow.
    EXPECT_EQ(Engine::Random::Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()),
              std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Engine::Random::Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()),
              std::numeric_limits<int32_t>::max() - 1);
}

TEST_F(GlobalRandom, SeededStateRepeatsAndStaysInRange)
{
    Engine::Random::InitState(99);
    std::vector<int32_t> first;
    for (int i = 0; i < 200; ++i)
        first.push_back(Engine::Random::Range(-3, 4));
    Engine::Random::InitState(99);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(Engine::Random::Range(-3, 4), first[static_cast<size_t>(i)]);
    // The range holds seven values, -3 to 3. Seeing both ends in 200 draws shows that neither is
    // cut off, and the fixed seed makes the outcome repeatable.
    bool sawLow = false, sawHigh = false;
    for (int32_t v : first) {
        EXPECT_GE(v, -3);
        EXPECT_LT(v, 4);
        sawLow |= v == -3;
        sawHigh |= v == 3;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    for (int i = 0; i < 100; ++i) {
        // The small margins here and below allow for float rounding. The last check is the length
        // of a quaternion, which must be 1 for it to be a pure rotation.
        EXPECT_LE(glm::length(Engine::Random::InsideUnitSphere()), 1.0001f);
        EXPECT_NEAR(glm::length(Engine::Random::OnUnitSphere()), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::length(Engine::Random::Rotation()), 1.0f, 1e-4f);
    }
}

}  // namespace random_test
