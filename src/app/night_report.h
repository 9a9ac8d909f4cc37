#pragma once

#include <optional>
#include <string>

namespace Dravel {

/// The game's time of day in hours, when the game has a clock.
std::optional<float> ScriptHourOfDay();

/// Logs how the night looks here, for a scenario to read back: the clock and the lighting stage, the ambient colour and
/// the sun, the playing character's flashlight and night vision, and the flashlight beam of every other player seen.
void ReportNight(const std::string& label);

}  // namespace Dravel
