#pragma once

#include "engine/base/date_time.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Korvane::MMO::RewardTexts {

/// `pattern` ("... {0}D {1:D2}H {2:D2}M") filled with the whole days, then the hours and minutes parts of
/// `seconds`. Negative times give negative parts, as a past deadline reads.
std::string CountDown(std::string_view pattern, double seconds);

/// The device's local date and time, as a plain value for the reward records.
Engine::DateTime LocalNow();
/// True when both fall on the same calendar date: year, month and day.
bool IsSameDay(const Engine::DateTime& date1, const Engine::DateTime& date2);

/// The global message dialog titled "Message", with OK only.
void ShowMessage(const std::string& description);

}  // namespace Korvane::MMO::RewardTexts
