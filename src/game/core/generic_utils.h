#pragma once

#include "engine/base/date_time.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {
class HttpRequest;
class SeededRandom;
}  // namespace Engine

// The value helpers every part of the game shares. The data id hash is part of saves and messages: it must stay
// bit-identical on every peer and in every build. The shared generators are main-thread only.
namespace Korvane::GenericUtils {

inline constexpr std::array<std::string_view, 9> SizeSuffixes = {"bytes", "KB", "MB", "GB", "TB",
                                                                 "PB",    "EB", "ZB", "YB"};

/// The data id of a string id: two djb2-style lanes over the UTF-16 code units at even and odd positions, joined.
/// Empty gives 0; a NUL code unit ends the hashed part. "abc" gives 1099313834.
int32_t GenerateHashId(std::string_view id);
/// The same over UTF-16 code units as they are.
int32_t GenerateHashId(std::u16string_view id);

/// A new random id: 32 lower-case hex digits, no dashes.
std::string GetUniqueId();
/// MD5 of the UTF-8 bytes as 32 lower-case hex digits.
std::string GetMD5(std::string_view text);

/// a + b limited to max, then raised to min (min wins when min > max). An overflowing sum gives min when b <= 0,
/// else max.
int32_t Change(int32_t a, int32_t b, int32_t min, int32_t max);
int64_t Change(int64_t a, int64_t b, int64_t min, int64_t max);
/// A saturating addition.
int32_t Increase(int32_t a, int32_t b);
int64_t Increase(int64_t a, int64_t b);

/// (max - min) * r + min in single precision, r from the generator's NextDouble.
float RandomFloat(Engine::SeededRandom& generator, float min, float max);
/// The same with a fresh generator made from `seed`: one seed, one value, on every peer.
float RandomFloat(int32_t seed, float min, float max);
/// The same with a fresh generator seeded from the shared seed generator.
float RandomFloat(float min, float max);
/// In [min, max), min when equal; throws std::out_of_range when min > max.
int32_t RandomInt(Engine::SeededRandom& generator, int32_t min, int32_t max);
int32_t RandomInt(int32_t seed, int32_t min, int32_t max);
int32_t RandomInt(int32_t min, int32_t max);
/// 1 or -1 from the engine's global random value.
int32_t GetNegativePositive();
/// The shared generator that list shuffles use when given none.
Engine::SeededRandom& Randomizer();

/// The value in a number format ("N0", "N2"; empty for the default text) with "+" in front when 0 or more.
std::string ToBonusString(int16_t value, std::string_view format = {});
std::string ToBonusString(int32_t value, std::string_view format = {});
std::string ToBonusString(float value, std::string_view format = {});

/// "1.50 KB", "999.0 KB", "-1.5 KB". Throws std::out_of_range naming "decimalPlaces" when it is negative.
std::string SizeSuffix(int64_t value, int decimalPlaces = 1);
/// "0.5/2.0 MB": both in the unit of max.
std::string MinMaxSizeSuffix(int64_t min, int64_t max, int decimalPlaces = 1);

/// A signed length of time in 100 ns ticks, as a relative-time text reads it.
struct TimeSpan {
    int64_t ticks = 0;

    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromDays(double days);
    double TotalSeconds() const;
    double TotalDays() const;
};

/// "a few seconds ago", "3 Minutes ago", "Yesterday", "2 Weeks ago"..., without " ago" (and "Tomorrow") for the
/// future. Minutes, hours and weeks round up; a negative span, or one beyond 11 months, reads "Unknown".
std::string GetPrettyDate(TimeSpan dateTimeDiff, bool future = false);
std::string GetPrettyDate(int monthDiff, int dayDiff, int secDiff, std::string_view textNow,
                          std::string_view textAMinute, std::string_view textAHour, std::string_view textADay,
                          std::string_view formatMinutes, std::string_view formatHours, std::string_view formatDays,
                          std::string_view formatWeeks, std::string_view formatMonths, std::string_view textUnknow);

/// Sunday 0 to Saturday 6.
enum class DayOfWeek : uint8_t { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };
DayOfWeek DayOfWeekOf(Engine::DateTime dateTime);

Engine::DateTime GetStartDateTime();
Engine::DateTime GetDateTimeByMilliseconds(int64_t milliseconds);
Engine::DateTime GetDateTimeBySeconds(int64_t seconds);
/// The midnight of the latest day on or before `dateTime` that falls on `startOfWeek`.
Engine::DateTime StartOfWeek(Engine::DateTime dateTime, DayOfWeek startOfWeek);

/// Joins paths to an address with exactly one "/" at each joint.
std::string Append(std::string_view uri, std::initializer_list<std::string_view> paths);

/// True for a finished request that failed to connect, by protocol (status 400 or above) or in processing (the
/// transport classes that as a connection failure); false for a success and for a request still in flight.
bool IsError(const Engine::HttpRequest& request) noexcept;

}  // namespace Korvane::GenericUtils
