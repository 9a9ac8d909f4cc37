/*
 * Turns byte counts, time differences and timestamps into display text or calendar values, and
 * joins URL paths. Size text runs from a signed count through its unsigned magnitude, a choice of
 * unit and an exact 128-bit division, after which the digits are grouped and padded; a pair of
 * sizes shares the unit chosen from its max. Relative dates are first cut to whole months, days
 * and seconds, and the longer overload then picks the text by testing days before seconds. Nothing
 * here keeps state between calls.
 */
#include "game/core/generic_utils.h"

#include "engine/base/format.h"
#include "engine/base/numbers.h"

#include <cmath>
#include <stdexcept>

namespace Korvane::GenericUtils {

namespace generic_utils_text {

using Wide = unsigned __int128;

// Sizes are divided exactly: a byte count over a power of 1024 is a binary fraction, rounded here to `decimals`
// digits from its integer numerator, so no floating point step can move a digit.
struct Scaled {
    // The sign is left to the callers, which put the minus in front of the finished text.
    uint64_t magnitude = 0;
    // Ten per unit step, so unit 2 gives shift 20, a division by 1,048,576.
    int shift = 0;  ///< Divided by 2^shift.
};

Wide Pow10(int decimals)
{
    Wide result = 1;
    for (int i = 0; i < decimals; ++i)
        result *= 10;
    return result;
}

/// value / 2^shift * 10^decimals, rounded to an integer: ties to even, or away from zero.
Wide RoundScaled(const Scaled& value, int decimals, bool tiesToEven)
{
    const Wide denominator = Wide(1) << value.shift;
    // The product fits 128 bits because callers cap decimals at 18: a magnitude below 2^64 times
    // 10^18, itself below 2^60, stays below 2^124.
    const Wide numerator = Wide(value.magnitude) * Pow10(decimals);
    Wide quotient = numerator / denominator;
    const Wide remainder = numerator % denominator;
    const Wide twice = remainder * 2;
    // Doubling the remainder compares it with one half without a fraction. For 2560 / 2^10 with no
    // decimals the quotient is 2 and the remainder 512, an exact tie: ties to even keeps 2, the
    // other mode gives 3.
    if (twice > denominator || (twice == denominator && (!tiesToEven || (quotient & 1) != 0)))
        ++quotient;
    return quotient;
}

std::string Digits(Wide whole)
{
    std::string digits;
    // The body runs once even for zero, which must yield "0" and not an empty string.
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(whole % 10)));
        whole /= 10;
    } while (whole != 0);
    return digits;
}

std::string Grouped(Wide whole)
{
    const std::string digits = Digits(whole);
    std::string grouped;
    const std::size_t count = digits.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A comma goes wherever the digits still to come form whole groups of three: 1234567 gets
        // one before the 2 and one before the 5.
        if (i != 0 && (count - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

/// Grouped digits with exactly `decimals` decimals (halves away from zero, as number texts round).
std::string Number(const Scaled& value, int decimals)
{
    // Beyond 18 digits the exact value has no more to say than zeros that a fixed format would print.
    const int exact = decimals > 18 ? 18 : decimals;
    const Wide rounded = RoundScaled(value, exact, false);
    const Wide unit = Pow10(exact);
    std::string text = Grouped(rounded / unit);
    if (decimals > 0) {
        // Adding unit puts a 1 in front so that leading zeros survive, and substr drops it again.
        // With 2 decimals, rounded 1205 has remainder 5, becomes "105" and leaves "05", giving
        // "12.05".
        std::string fraction = Digits(rounded % unit + unit).substr(1);
        fraction.resize(static_cast<std::size_t>(decimals), '0');
        text += "." + fraction;
    }
    return text;
}

int MagnitudeOf(uint64_t value)
{
    // Callers rule out zero, whose logarithm is not finite. If the quotient lands just under a
    // whole number, truncation picks one unit too low; UnitOf makes up for it, since 1024 of the
    // lower unit is past its limit of 1000.
    return static_cast<int>(std::log(static_cast<double>(value)) / std::log(1024.0));
}

/// The unit for `max`, moved up once when its text would round to 1000 or more.
int UnitOf(uint64_t max, int decimals)
{
    int magnitude = MagnitudeOf(max);
    if (magnitude < 0)
        magnitude = 0;
    const int exact = decimals > 18 ? 18 : decimals;
    // The test uses the rounded value, so the decimals can change the unit. 1000 bytes start at
    // magnitude 0, reach the limit and move to unit 1, where one decimal gives 1.0. A 64-bit
    // signed size never gets past unit 6, as 2^63 is only 8 times 2^60.
    if (RoundScaled({max, 10 * magnitude}, exact, true) >= Wide(1000) * Pow10(exact))
        ++magnitude;
    return magnitude;
}

void CheckDecimals(int decimalPlaces)
{
    if (decimalPlaces < 0)
        throw std::out_of_range("decimalPlaces");
}

uint64_t Magnitude(int64_t value)
{
    // Negating after the cast to unsigned is defined for INT64_MIN too and gives 2^63, where
    // negating the signed value would overflow.
    return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

std::string SignedNumber(int64_t value, int shift, int decimals)
{
    std::string text = Number({Magnitude(value), shift}, decimals);
    return value < 0 ? "-" + text : text;
}

int CeilDivide(int value, float divider)
{
    return Engine::Numbers::CeilToInt(static_cast<float>(value) / divider);
}

}  // namespace generic_utils_text

std::string SizeSuffix(int64_t value, int decimalPlaces)
{
    using namespace generic_utils_text;
    CheckDecimals(decimalPlaces);
    // Zero has to leave before UnitOf, which takes a logarithm.
    if (value == 0)
        return Number({0, 0}, decimalPlaces) + " bytes";
    const uint64_t magnitude = Magnitude(value);
    const int unit = UnitOf(magnitude, decimalPlaces);
    std::string text = Number({magnitude, 10 * unit}, decimalPlaces) + " " + std::string(SizeSuffixes[unit]);
    return value < 0 ? "-" + text : text;
}

std::string MinMaxSizeSuffix(int64_t min, int64_t max, int decimalPlaces)
{
    using namespace generic_utils_text;
    CheckDecimals(decimalPlaces);
    if (max < 0)
        return "-" + MinMaxSizeSuffix(min, static_cast<int64_t>(0 - static_cast<uint64_t>(max)), decimalPlaces);
    if (max == 0)
        return Number({0, 0}, decimalPlaces) + "/" + Number({0, 0}, decimalPlaces) + " bytes";
    // Only max picks the unit, so a min far smaller can round to zero in it.
    const int unit = UnitOf(static_cast<uint64_t>(max), decimalPlaces);
    return SignedNumber(min, 10 * unit, decimalPlaces) + "/" + SignedNumber(max, 10 * unit, decimalPlaces) + " " +
           std::string(SizeSuffixes[unit]);
}

TimeSpan TimeSpan::FromSeconds(double seconds)
{
    // The cast drops any part of a tick towards zero; the product must fit in 64 bits, as a
    // conversion beyond that is undefined.
    return {static_cast<int64_t>(seconds * static_cast<double>(Engine::DateTime::TicksPerSecond))};
}

TimeSpan TimeSpan::FromDays(double days)
{
    return {static_cast<int64_t>(days * static_cast<double>(Engine::DateTime::TicksPerDay))};
}

double TimeSpan::TotalSeconds() const
{
    return static_cast<double>(ticks) / static_cast<double>(Engine::DateTime::TicksPerSecond);
}

double TimeSpan::TotalDays() const
{
    return static_cast<double>(ticks) / static_cast<double>(Engine::DateTime::TicksPerDay);
}

std::string GetPrettyDate(TimeSpan dateTimeDiff, bool future)
{
    // All three are totals of the same span and not parts that add up: 45 days give monthDiff 1,
    // dayDiff 45 and secDiff 3888000.
    const int monthDiff = Engine::Numbers::ToInt(dateTimeDiff.TotalDays() / 30.0);
    const int dayDiff = Engine::Numbers::ToInt(dateTimeDiff.TotalDays());
    const int secDiff = Engine::Numbers::ToInt(dateTimeDiff.TotalSeconds());
    if (future)
        return GetPrettyDate(monthDiff, dayDiff, secDiff, "a few seconds", "1 Minute", "1 Hour", "Tomorrow",
                             "{0} Minutes", "{0} Hours", "{0} Days", "{0} Weeks", "{0} Months", "Unknown");
    return GetPrettyDate(monthDiff, dayDiff, secDiff, "a few seconds ago", "1 Minute ago", "1 Hour ago", "Yesterday",
                         "{0} Minutes ago", "{0} Hours ago", "{0} Days ago", "{0} Weeks ago", "{0} Months ago",
                         "Unknown");
}

std::string GetPrettyDate(int monthDiff, int dayDiff, int secDiff, std::string_view textNow,
                          std::string_view textAMinute, std::string_view textAHour, std::string_view textADay,
                          std::string_view formatMinutes, std::string_view formatHours, std::string_view formatDays,
                          std::string_view formatWeeks, std::string_view formatMonths, std::string_view textUnknow)
{
    using generic_utils_text::CeilDivide;
    if (dayDiff < 0)
        return std::string(textUnknow);
    if (dayDiff == 1)
        return std::string(textADay);
    if (dayDiff == 0) {
        // Reached only for day 0, so the limits below climb within one day and each relies on the
        // earlier ones having returned. A negative secDiff also ends here.
        if (secDiff < 60)
            return std::string(textNow);
        if (secDiff < 120)
            return std::string(textAMinute);
        // Partial minutes round up: 121 seconds show 3 and 3599 show 60.
        if (secDiff < 3600)
            return Engine::Strings::Format(formatMinutes, CeilDivide(secDiff, 60.0f));
        if (secDiff < 7200)
            return std::string(textAHour);
        if (secDiff < 86400)
            return Engine::Strings::Format(formatHours, CeilDivide(secDiff, 3600.0f));
        return Engine::Strings::Format(formatDays, dayDiff);
    }
    if (dayDiff < 7)
        return Engine::Strings::Format(formatDays, dayDiff);
    // Partial weeks round up as well, so 8 days show 2 weeks and 29 days show 5.
    if (dayDiff < 30)
        return Engine::Strings::Format(formatWeeks, CeilDivide(dayDiff, 7.0f));
    // Months are 30 days long here, so the cut-off comes at 360 days and not at a calendar year.
    if (monthDiff > 11)
        return std::string(textUnknow);
    return Engine::Strings::Format(formatMonths, monthDiff);
}

DayOfWeek DayOfWeekOf(Engine::DateTime dateTime)
{
    // 0001-01-01 was a Monday.
    const int64_t days = dateTime.Ticks() / Engine::DateTime::TicksPerDay;
    // Day 0 must map to Monday, which is 1, so Sunday is 0: day 6 gives 7 % 7 = 0.
    return static_cast<DayOfWeek>((days + 1) % 7);
}

Engine::DateTime GetStartDateTime()
{
    return Engine::DateTime::FromTicks(Engine::DateTime::UnixEpochTicks);
}

Engine::DateTime GetDateTimeByMilliseconds(int64_t milliseconds)
{
    // The limits handed to Change are the furthest counts whose product with TicksPerMillisecond
    // still fits in 64 bits.
    return GetStartDateTime().AddTicks(Change(milliseconds, int64_t{0},
                                              INT64_MIN / Engine::DateTime::TicksPerMillisecond,
                                              INT64_MAX / Engine::DateTime::TicksPerMillisecond) *
                                       Engine::DateTime::TicksPerMillisecond);
}

Engine::DateTime GetDateTimeBySeconds(int64_t seconds)
{
    return GetStartDateTime().AddTicks(Change(seconds, int64_t{0}, INT64_MIN / Engine::DateTime::TicksPerSecond,
                                              INT64_MAX / Engine::DateTime::TicksPerSecond) *
                                       Engine::DateTime::TicksPerSecond);
}

Engine::DateTime StartOfWeek(Engine::DateTime dateTime, DayOfWeek startOfWeek)
{
    // Days to step back to the latest startOfWeek. Adding 7 keeps the left side of % from going
    // negative: Sunday (0) with a Monday start (1) gives 6, while a date already on the start day
    // gives 0.
    const int diff = (7 + (static_cast<int>(DayOfWeekOf(dateTime)) - static_cast<int>(startOfWeek))) % 7;
    const int64_t midnight = dateTime.Ticks() - dateTime.Ticks() % Engine::DateTime::TicksPerDay;
    return Engine::DateTime::FromTicks(midnight - diff * Engine::DateTime::TicksPerDay);
}

std::string Append(std::string_view uri, std::initializer_list<std::string_view> paths)
{
    std::string current(uri);
    for (std::string_view path : paths) {
        // Stripping both sides first leaves exactly one slash at each joint: "a//" and "/b" give
        // "a/b". An empty path still adds its slash, and with no paths the uri comes back
        // unchanged, trailing slashes included.
        while (!current.empty() && current.back() == '/')
            current.pop_back();
        while (!path.empty() && path.front() == '/')
            path.remove_prefix(1);
        current += '/';
        current += path;
    }
    return current;
}

}  // namespace Korvane::GenericUtils
