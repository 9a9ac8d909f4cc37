/*
 * Converts between tick counts, calendar dates, Unix time and ISO 8601 text. The tick count is the
 * only state; dates are derived from it on demand through a day number relative to 1970, while the
 * time of day comes from plain remainders. FromParts and ParseIso8601 reject bad input with an
 * empty result, whereas the Unix and tick conversions saturate at the ends of the range.
 */
#include "engine/base/date_time.h"

#include <fmt/core.h>

#include <charconv>
#include <chrono>

namespace Engine {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
constexpr std::int64_t DateDaysFromCivil(std::int64_t year, unsigned month, unsigned day) noexcept
{
    // Years are counted from March, so January and February belong to the previous year and the
    // leap day falls at the very end. For 1970-01-01 this gives year 1969, era 4, yearOfEra 369,
    // dayOfYear 306 and dayOfEra 135080; 4 * 146097 + 135080 - 719468 = 0.
    year -= month <= 2 ? 1 : 0;
    // The shift by 399 makes the division round down for negative years, which keeps yearOfEra in
    // 0 to 399.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

struct DateCivil {
    int year;
    int month;
    int day;
};

// Inverse of DateDaysFromCivil, using the same 400-year eras and March-based years.
constexpr DateCivil DateCivilFromDays(std::int64_t days) noexcept
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    // Takes out the leap days so that dividing by 365 gives the right year. The last term matters
    // on the final day of an era: day 146096 would otherwise give 146000 / 365 = 400 instead of
    // 399.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Here mp counts months from March as 0, so 10 and 11 are January and February, which belong
    // to the next calendar year.
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

// Negative (-719162), since year 1 lies before 1970; it shifts between day numbers counted from
// 1970 and from tick zero.
constexpr std::int64_t DateDaysBeforeYearOne = DateDaysFromCivil(1, 1, 1);

bool IsLeapYear(int year) noexcept
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonthOf(int year, int month) noexcept
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, as it indexes the table directly.
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

DateCivil DateOfTicks(std::int64_t ticks) noexcept
{
    // Ticks are not negative, so the division rounds down to the start of the day.
    return DateCivilFromDays(ticks / DateTime::TicksPerDay + DateDaysBeforeYearOne);
}

// Reads exactly `count` digits at `at`.
bool ReadDateDigits(std::string_view text, std::size_t& at, std::size_t count, int& out) noexcept
{
    // On failure neither at nor out is changed. Signs and spaces count as failures too.
    if (at + count > text.size())
        return false;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    at += count;
    out = value;
    return true;
}

// Moves past c only when it is there, so it serves both for required characters and for testing
// optional ones.
bool ExpectDateChar(std::string_view text, std::size_t& at, char c) noexcept
{
    if (at < text.size() && text[at] == c) {
        ++at;
        return true;
    }
    return false;
}

}  // namespace

DateTime DateTime::FromUnixMilliseconds(std::int64_t milliseconds) noexcept
{
    // The bounds are checked in milliseconds before multiplying, because a large input would
    // overflow once scaled to ticks.
    constexpr std::int64_t limit = (MaxTicks - UnixEpochTicks) / TicksPerMillisecond;
    if (milliseconds > limit)
        return FromTicks(MaxTicks);
    if (milliseconds < -UnixEpochTicks / TicksPerMillisecond)
        return FromTicks(0);
    return FromTicks(UnixEpochTicks + milliseconds * TicksPerMillisecond);
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond) noexcept
{
    // The month is tested before DaysInMonthOf is called, and the short-circuit keeps a bad month
    // out of its table. A second of 60 and an hour of 24 are refused.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonthOf(year, month) || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
        return std::nullopt;
    const std::int64_t days =
        DateDaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - DateDaysBeforeYearOne;
    const std::int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second;
    return FromTicks(seconds * TicksPerSecond + millisecond * TicksPerMillisecond);
}

DateTime DateTime::UtcNow() noexcept
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The period of 1/10,000,000 second is one tick, so the count can be added to the epoch
    // directly.
    const auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(now);
    return FromTicks(UnixEpochTicks + ticks.count());
}

std::int64_t DateTime::UnixMilliseconds() const noexcept
{
    const std::int64_t delta = _ticks - UnixEpochTicks;
    // Floor, so that moments before 1970 round towards the past.
    return delta >= 0 ? delta / TicksPerMillisecond : -((-delta + TicksPerMillisecond - 1) / TicksPerMillisecond);
}

std::int64_t DateTime::UnixSeconds() const noexcept
{
    const std::int64_t delta = _ticks - UnixEpochTicks;
    // Rounds down as in UnixMilliseconds: half a second before 1970 is -5,000,000 ticks and gives
    // -1, where plain division would give 0.
    return delta >= 0 ? delta / TicksPerSecond : -((-delta + TicksPerSecond - 1) / TicksPerSecond);
}

int DateTime::Year() const noexcept
{
    return DateOfTicks(_ticks).year;
}
int DateTime::Month() const noexcept
{
    return DateOfTicks(_ticks).month;
}
int DateTime::Day() const noexcept
{
    return DateOfTicks(_ticks).day;
}
int DateTime::Hour() const noexcept
{
    // Tick zero is a midnight and every day has the same length, so the time of day needs no
    // calendar work.
    return static_cast<int>(_ticks % TicksPerDay / (3600 * TicksPerSecond));
}
int DateTime::Minute() const noexcept
{
    return static_cast<int>(_ticks % (3600 * TicksPerSecond) / (60 * TicksPerSecond));
}
int DateTime::Second() const noexcept
{
    return static_cast<int>(_ticks % (60 * TicksPerSecond) / TicksPerSecond);
}
int DateTime::Millisecond() const noexcept
{
    return static_cast<int>(_ticks % TicksPerSecond / TicksPerMillisecond);
}

DateTime DateTime::AddTicks(std::int64_t ticks) const noexcept
{
    // Compares against MaxTicks - ticks because the sum itself could overflow.
    if (ticks > 0 && _ticks > MaxTicks - ticks)
        return FromTicks(MaxTicks);
    if (ticks < 0 && _ticks < -ticks)
        return FromTicks(0);
    return FromTicks(_ticks + ticks);
}

std::string DateTime::ToIso8601() const
{
    const DateCivil date = DateOfTicks(_ticks);
    std::string text =
        fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", date.year, date.month, date.day, Hour(), Minute(), Second());
    const std::int64_t fraction = _ticks % TicksPerSecond;
    if (fraction != 0) {
        // Padding to seven digits keeps the place value: 5,000,000 ticks print as ".5" and 1 tick
        // as ".0000001". The fraction is not zero, so the trimming loop always stops at a digit.
        std::string digits = fmt::format("{:07}", fraction);
        while (digits.back() == '0')
            digits.pop_back();
        text += '.';
        text += digits;
    }
    text += 'Z';
    return text;
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) noexcept
{
    std::size_t at = 0;
    int year = 0;
    int month = 0;
    int day = 0;
    if (!ReadDateDigits(text, at, 4, year) || !ExpectDateChar(text, at, '-') || !ReadDateDigits(text, at, 2, month) ||
        !ExpectDateChar(text, at, '-') || !ReadDateDigits(text, at, 2, day))
        return std::nullopt;
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::int64_t fraction = 0;
    std::int64_t offsetMinutes = 0;
    // A zone is read only after a time, so a bare date followed by "Z" fails the end-of-text check
    // below.
    if (at < text.size() && (text[at] == 'T' || text[at] == 't' || text[at] == ' ')) {
        ++at;
        if (!ReadDateDigits(text, at, 2, hour) || !ExpectDateChar(text, at, ':') ||
            !ReadDateDigits(text, at, 2, minute))
            return std::nullopt;
        if (ExpectDateChar(text, at, ':')) {
            if (!ReadDateDigits(text, at, 2, second))
                return std::nullopt;
            if (ExpectDateChar(text, at, '.') || ExpectDateChar(text, at, ',')) {
                std::size_t digits = 0;
                while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
                    // Digits past the seventh are finer than a tick; they are consumed but
                    // dropped, without rounding.
                    if (digits < 7)
                        fraction = fraction * 10 + (text[at] - '0');
                    ++digits;
                    ++at;
                }
                if (digits == 0)
                    return std::nullopt;
                // Scales short fractions to ticks: "5" is padded with six zeros to 5,000,000.
                for (std::size_t i = digits; i < 7; ++i)
                    fraction *= 10;
            }
        }
        if (ExpectDateChar(text, at, 'Z') || ExpectDateChar(text, at, 'z')) {
        } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            const bool negative = text[at] == '-';
            ++at;
            int offsetHours = 0;
            int offsetMins = 0;
            if (!ReadDateDigits(text, at, 2, offsetHours))
                return std::nullopt;
            // The colon is optional, so "+0530" reads like "+05:30"; the minutes are required.
            ExpectDateChar(text, at, ':');
            if (!ReadDateDigits(text, at, 2, offsetMins) || offsetHours > 23 || offsetMins > 59)
                return std::nullopt;
            // The sign applies to hours and minutes together, so "-00:30" is -30 minutes.
            offsetMinutes = (offsetHours * 60 + offsetMins) * (negative ? -1 : 1);
        }
    }
    if (at != text.size())
        return std::nullopt;
    const auto local = FromParts(year, month, day, hour, minute, second);
    if (!local)
        return std::nullopt;
    // The offset is subtracted to reach UTC: 12:00+02:00 becomes 10:00.
    const std::int64_t ticks = local->Ticks() + fraction - offsetMinutes * 60 * TicksPerSecond;
    // Checked here because FromTicks would clamp silently; 0001-01-01T00:00+01:00 falls before
    // tick zero and is refused.
    if (ticks < 0 || ticks > MaxTicks)
        return std::nullopt;
    return FromTicks(ticks);
}

}  // namespace Engine
