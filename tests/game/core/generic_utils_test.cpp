/*
 * Pins down the results of the general helpers that need no scene: text hashes, saturating
 * arithmetic, seeded random draws, identifiers, number and size texts, relative times, calendar
 * dates and address joining. Most checks compare against fixed values, so a changed rounding rule,
 * unit limit or draw formula fails here. Invalid ranges and negative decimal counts are expected
 * to throw std::out_of_range.
 */
#include "game/core/generic_utils.h"
#include "engine/base/random.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace Korvane {
namespace {

using Engine::Testing::EngineTest;
class GenericUtilsTest : public EngineTest {};

TEST_F(GenericUtilsTest, HashIdsAreTheStoredValuesOverUtf16CodeUnits)
{
    // Empty text is a case of its own: running the hash over no characters would not end at 0.
    EXPECT_EQ(GenericUtils::GenerateHashId(""), 0);
    EXPECT_EQ(GenericUtils::GenerateHashId("abc"), 1099313834);
    // Stored in saves and messages: these must never change.
    EXPECT_EQ(GenericUtils::GenerateHashId("Survivor"), 1342885196);
    EXPECT_EQ(GenericUtils::GenerateHashId("caf\xC3\xA9"), -1758328799);       // one code unit for é
    EXPECT_EQ(GenericUtils::GenerateHashId("\xF0\x9F\x99\x82x"), 1413685251);  // a surrogate pair, then x
    EXPECT_EQ(GenericUtils::GenerateHashId(u"caf\u00E9"), GenericUtils::GenerateHashId("caf\xC3\xA9"));
    // A NUL ends the hashed part.
    EXPECT_EQ(GenericUtils::GenerateHashId(std::string_view("ab\0zz", 5)), GenericUtils::GenerateHashId("ab"));
    EXPECT_EQ(GenericUtils::GenerateHashId("ab"), 1093630535);
}

TEST_F(GenericUtilsTest, ChangeSaturatesAndLimits)
{
    constexpr int32_t intMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t intMin = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(GenericUtils::Increase(intMax, 1), intMax);
    EXPECT_EQ(GenericUtils::Increase(intMin, -1), intMin);
    EXPECT_EQ(GenericUtils::Increase(int64_t{INT64_MAX}, int64_t{5}), INT64_MAX);
    EXPECT_EQ(GenericUtils::Increase(int64_t{INT64_MIN}, int64_t{-5}), INT64_MIN);
    // The sum is 15 and is cut to 12. The amount comes second, followed by the lower and upper
    // limits.
    EXPECT_EQ(GenericUtils::Change(5, 10, 0, 12), 12);
    EXPECT_EQ(GenericUtils::Change(5, -10, 0, 12), 0);
    EXPECT_EQ(GenericUtils::Change(5, 1, 10, 3), 10) << "min wins over a smaller max";
    // The limits apply even when nothing is added, so a value that starts out of range is pulled
    // in.
    EXPECT_EQ(GenericUtils::Change(intMax, 0, 0, 100), 100);
    // Wrapping around would land on the largest integer and then be cut to 7, so this also shows
    // that the overflow is caught before the limits are applied.
    EXPECT_EQ(GenericUtils::Change(intMin, -1, -7, 7), -7) << "an overflow below gives min";
}

TEST_F(GenericUtilsTest, SeededDrawsRepeatAndStayInRange)
{
    EXPECT_EQ(GenericUtils::RandomInt(42, 0, 1000), GenericUtils::RandomInt(42, 0, 1000));
    EXPECT_EQ(GenericUtils::RandomFloat(42, -3.0f, 9.0f), GenericUtils::RandomFloat(42, -3.0f, 9.0f));
    Engine::SeededRandom reference(42);
    // Exact equality fixes the formula: one NextDouble, narrowed to float before it is scaled and
    // shifted. Doing the arithmetic in double could change the last bit and break repeatability
    // for a seed.
    EXPECT_EQ(GenericUtils::RandomFloat(42, 2.0f, 4.0f),
              (4.0f - 2.0f) * static_cast<float>(reference.NextDouble()) + 2.0f);
    // The upper bound is excluded, yet equal bounds are allowed and return that value. Only an
    // upper bound below the lower one throws.
    EXPECT_EQ(GenericUtils::RandomInt(7, 5, 5), 5);
    EXPECT_THROW(GenericUtils::RandomInt(7, 5, 4), std::out_of_range);
    for (int seed = 1; seed < 200; ++seed) {
        const int32_t value = GenericUtils::RandomInt(seed, 3, 6);
        EXPECT_GE(value, 3);
        EXPECT_LT(value, 6);
        const float real = GenericUtils::RandomFloat(-1.0f, 1.0f);
        EXPECT_GE(real, -1.0f);
        // The float draw may touch its upper end, unlike the integer draw above.
        EXPECT_LE(real, 1.0f);
    }
}

TEST_F(GenericUtilsTest, IdsAndDigests)
{
    const std::string id = GenericUtils::GetUniqueId();
    // Thirty-two lower-case hexadecimal digits without dashes or braces.
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(id, GenericUtils::GetUniqueId());
    EXPECT_EQ(GenericUtils::GetMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(GenericUtilsTest, BonusTextsCarryTheirSign)
{
    // Zero counts as a bonus and gets a plus sign.
    EXPECT_EQ(GenericUtils::ToBonusString(0), "+0");
    EXPECT_EQ(GenericUtils::ToBonusString(-3), "-3");
    EXPECT_EQ(GenericUtils::ToBonusString(int16_t{1500}, "N0"), "+1,500");
    EXPECT_EQ(GenericUtils::ToBonusString(2.5f, "N2"), "+2.50");
    EXPECT_EQ(GenericUtils::ToBonusString(-0.25f, "N2"), "-0.25");
}

TEST_F(GenericUtilsTest, SizeTexts)
{
    struct Case {
        int64_t bytes;
        int decimals;
        const char* text;
    };
    // Units step by 1024, but the switch happens once the rounded number reaches 1000. 1023999
    // bytes are 999.999 KB, which rounds to 1000.0 and so becomes 1.0 MB, while 1023000 stays at
    // 999.0 KB. Halves round away from zero: 1280 is 1.25 KB and prints as 1.3. INT64_MIN is
    // included because its magnitude does not fit in a signed 64-bit integer.
    const Case cases[] = {
        {0, 1, "0.0 bytes"}, {-1536, 1, "-1.5 KB"},    {1023999, 1, "1.0 MB"},    {1023000, 1, "999.0 KB"},
        {1, 0, "1 bytes"},   {1536, 2, "1.50 KB"},     {1000, 0, "1 KB"},         {1048576, 1, "1.0 MB"},
        {1280, 1, "1.3 KB"}, {INT64_MAX, 1, "8.0 EB"}, {INT64_MIN, 1, "-8.0 EB"}, {999, 3, "999.000 bytes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GenericUtils::SizeSuffix(c.bytes, c.decimals), c.text) << c.bytes;
    // Both numbers share the unit chosen for the second: 2097152 bytes are 2.0 MB, so 524288
    // appears as 0.5 and not as 512.0 KB.
    EXPECT_EQ(GenericUtils::MinMaxSizeSuffix(524288, 2097152, 1), "0.5/2.0 MB");
    EXPECT_EQ(GenericUtils::MinMaxSizeSuffix(0, 0, 1), "0.0/0.0 bytes");
    EXPECT_EQ(GenericUtils::MinMaxSizeSuffix(512, -2048, 1), "-0.5/2.0 KB");
    EXPECT_THROW(GenericUtils::SizeSuffix(10, -1), std::out_of_range);
    EXPECT_THROW(GenericUtils::MinMaxSizeSuffix(1, 10, -1), std::out_of_range);
}

TEST_F(GenericUtilsTest, RelativeTimeTexts)
{
    struct Case {
        double seconds;
        const char* past;
        const char* future;
    };
    // Minutes, hours and weeks round up: 125 seconds become 3 minutes, 7201 seconds 3 hours and 8
    // days 2 weeks. Months do not: 359 days still give 11. From 360 days on, and for negative
    // spans, the text is Unknown.
    const Case cases[] = {
        {59, "a few seconds ago", "a few seconds"},
        {60, "1 Minute ago", "1 Minute"},
        {120, "2 Minutes ago", "2 Minutes"},
        {125, "3 Minutes ago", "3 Minutes"},
        {3600, "1 Hour ago", "1 Hour"},
        {7201, "3 Hours ago", "3 Hours"},
        {86400, "Yesterday", "Tomorrow"},
        {3 * 86400, "3 Days ago", "3 Days"},
        {7 * 86400, "1 Weeks ago", "1 Weeks"},
        {8 * 86400, "2 Weeks ago", "2 Weeks"},
        {359 * 86400, "11 Months ago", "11 Months"},
        {360 * 86400, "Unknown", "Unknown"},
        {-2 * 86400, "Unknown", "Unknown"},
    };
    // Direction comes from the flag and not from the sign, so the same positive span serves both
    // columns.
    for (const Case& c : cases) {
        EXPECT_EQ(GenericUtils::GetPrettyDate(GenericUtils::TimeSpan::FromSeconds(c.seconds), false), c.past)
            << c.seconds;
        EXPECT_EQ(GenericUtils::GetPrettyDate(GenericUtils::TimeSpan::FromSeconds(c.seconds), true), c.future)
            << c.seconds;
    }
}

TEST_F(GenericUtilsTest, DatesFromTheEpochAndWeekStarts)
{
    EXPECT_EQ(GenericUtils::GetStartDateTime().UnixSeconds(), 0);
    EXPECT_EQ(GenericUtils::GetDateTimeBySeconds(86400).ToIso8601(), "1970-01-02T00:00:00Z");
    // The part below a second survives the conversion: 1500 ms is one second and 500 ms.
    EXPECT_EQ(GenericUtils::GetDateTimeByMilliseconds(1500).Millisecond(), 500);
    const Engine::DateTime wednesday = *Engine::DateTime::FromParts(2026, 12, 23, 15, 0, 0);
    EXPECT_EQ(GenericUtils::DayOfWeekOf(wednesday), GenericUtils::DayOfWeek::Wednesday);
    // Goes back two days from Wednesday the 23rd to Monday the 21st and drops the time of day.
    EXPECT_EQ(GenericUtils::StartOfWeek(wednesday, GenericUtils::DayOfWeek::Monday).ToIso8601(),
              "2026-12-21T00:00:00Z");
    const Engine::DateTime sunday = *Engine::DateTime::FromParts(2026, 12, 27, 8, 30, 0);
    // With weeks starting on Monday, Sunday closes the week, so the result lies six days back.
    // With a Sunday start the same date is its own week start.
    EXPECT_EQ(GenericUtils::StartOfWeek(sunday, GenericUtils::DayOfWeek::Monday).ToIso8601(), "2026-12-21T00:00:00Z");
    EXPECT_EQ(GenericUtils::StartOfWeek(sunday, GenericUtils::DayOfWeek::Sunday).ToIso8601(), "2026-12-27T00:00:00Z");
}

TEST_F(GenericUtilsTest, AppendJoinsWithOneSlash)
{
    // Slashes are trimmed where the pieces meet, however many there are, and one is put between
    // them. The double slash after the scheme stays untouched.
    EXPECT_EQ(GenericUtils::Append("https://host/api/", {"/a/", "b"}), "https://host/api/a/b");
    EXPECT_EQ(GenericUtils::Append("https://host//", {"//x"}), "https://host/x");
    EXPECT_EQ(GenericUtils::Append("https://host/api", {}), "https://host/api");
}

}  // namespace
}  // namespace Korvane
