/*
 * Holds DateTime to fixed values in both directions: calendar parts against ticks and Unix
 * milliseconds, then ISO 8601 text against its normal form. Dates and texts that cannot be
 * represented must come back as an empty optional.
 */
#include "engine/base/date_time.h"

#include <gtest/gtest.h>

namespace {

TEST(DateTime, TicksAndCalendarAgree)
{
    EXPECT_EQ(Engine::DateTime::FromUnixMilliseconds(0).Ticks(), Engine::DateTime::UnixEpochTicks);
    const auto date = *Engine::DateTime::FromParts(2024, 2, 29, 23, 59, 58, 125);
    EXPECT_EQ(date.Year(), 2024);
    EXPECT_EQ(date.Month(), 2);
    EXPECT_EQ(date.Day(), 29);
    EXPECT_EQ(date.Hour(), 23);
    EXPECT_EQ(date.Second(), 58);
    EXPECT_EQ(date.Millisecond(), 125);
    // 19782 whole days after the epoch plus 86398.125 seconds make 1709251198.125 seconds.
    EXPECT_EQ(date.UnixMilliseconds(), 1709251198125);
    EXPECT_EQ(Engine::DateTime::FromParts(2023, 2, 29), std::nullopt);
    EXPECT_EQ(Engine::DateTime::FromParts(1, 1, 1)->Ticks(), 0);
    // A millisecond holds 10000 ticks, so 9999 more after .999 reach the very last tick of year
    // 9999.
    EXPECT_EQ(Engine::DateTime::FromParts(9999, 12, 31, 23, 59, 59, 999)->AddTicks(9999).Ticks(),
              Engine::DateTime::MaxTicks);
    EXPECT_EQ(Engine::DateTime::FromUnixMilliseconds(-1).UnixMilliseconds(), -1);
}

TEST(DateTime, Iso8601BothWays)
{
    struct Case {
        const char* text;
        const char* normal;  // null: refused
    };
    // An offset is subtracted to reach UTC: 14:30 at +02:00 becomes 12:30Z. The same rule puts the
    // 0001 row one hour before tick 0, so it is refused. Digits after the seventh decimal are cut,
    // not rounded: .123456789 keeps .1234567.
    const Case cases[] = {
        {"2024-05-01T12:30:00Z", "2024-05-01T12:30:00Z"},
        {"2024-05-01", "2024-05-01T00:00:00Z"},
        {"2024-05-01T12:30", "2024-05-01T12:30:00Z"},
        {"2024-05-01T12:30:00.1234567Z", "2024-05-01T12:30:00.1234567Z"},
        {"2024-05-01T12:30:00.123456789Z", "2024-05-01T12:30:00.1234567Z"},
        {"2024-05-01T14:30:00+02:00", "2024-05-01T12:30:00Z"},
        {"2024-05-01T00:30:00-01:00", "2024-05-01T01:30:00Z"},
        {"2024-13-01T00:00:00Z", nullptr},
        {"2024-05-01T24:00:00Z", nullptr},
        {"2024-05-01T12:30:00Zjunk", nullptr},
        {"0001-01-01T00:00:00+01:00", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = Engine::DateTime::ParseIso8601(c.text);
        if (c.normal == nullptr)
            EXPECT_EQ(parsed, std::nullopt);
        else {
            ASSERT_TRUE(parsed.has_value());
            EXPECT_EQ(parsed->ToIso8601(), c.normal);
        }
    }
}

}  // namespace
