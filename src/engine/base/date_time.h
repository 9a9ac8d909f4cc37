#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// A moment in UTC, counted in 100 ns ticks since 0001-01-01T00:00:00. A plain value: compare, add, store.
class DateTime {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = 86'400 * TicksPerSecond;
    /// Ticks at 1970-01-01T00:00:00Z.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;
    /// The last tick of 9999-12-31.
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

    constexpr DateTime() noexcept = default;
    /// Clamped into [0, MaxTicks].
    static constexpr DateTime FromTicks(std::int64_t ticks) noexcept
    {
        DateTime result;
        result._ticks = ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks);
        return result;
    }
    static DateTime FromUnixMilliseconds(std::int64_t milliseconds) noexcept;
    /// Null when a part is out of range (month 13, February 30, ...).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                             int millisecond = 0) noexcept;
    /// Now, from the system clock.
    static DateTime UtcNow() noexcept;

    constexpr std::int64_t Ticks() const noexcept { return _ticks; }
    std::int64_t UnixMilliseconds() const noexcept;
    std::int64_t UnixSeconds() const noexcept;

    int Year() const noexcept;
    int Month() const noexcept;
    int Day() const noexcept;
    int Hour() const noexcept;
    int Minute() const noexcept;
    int Second() const noexcept;
    int Millisecond() const noexcept;

    DateTime AddTicks(std::int64_t ticks) const noexcept;

    /// "2024-05-01T12:30:00Z", with a fraction of up to seven digits when there is one.
    std::string ToIso8601() const;
    /// Reads "YYYY-MM-DD", "YYYY-MM-DDThh:mm[:ss[.fffffff]]" with "Z" or "+hh:mm"/"-hh:mm" (no zone reads as UTC).
    static std::optional<DateTime> ParseIso8601(std::string_view text) noexcept;

    constexpr auto operator<=>(const DateTime&) const noexcept = default;

private:
    std::int64_t _ticks = 0;
};

}  // namespace Engine
