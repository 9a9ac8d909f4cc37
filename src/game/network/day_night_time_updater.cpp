/*
 * Keeps the game hour, first set from the local clock and then advanced by frame time.
 * InitTimeOfDay turns the clock into seconds since midnight, and InitTimeOfDayAt scales those to a
 * game hour.
 */
#include "game/network/day_night_time_updater.h"

#include "engine/base/describe.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace Korvane {

void DefaultDayNightTimeUpdater::InitTimeOfDay(BaseGameNetworkManager&)
{
    // The fraction of the current second counts too, so that servers started in one second still agree.
    const auto now = std::chrono::system_clock::now();
    const std::time_t whole = std::chrono::system_clock::to_time_t(now);
    // The conversion to time_t may round up, which would make the difference negative, so it is
    // held within [0, 1).
    const double fraction = std::clamp(
        std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(whole)).count(), 0.0, 0.999999);
    std::tm local{};
    localtime_r(&whole, &local);
    InitTimeOfDayAt(local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction);
}

void DefaultDayNightTimeUpdater::InitTimeOfDayAt(double secondsSinceMidnight)
{
    // With 900 seconds per day an hour lasts 37.5 seconds: 450 seconds after midnight gives 12,
    // and start hour 12 then wraps it to 0.
    const float hours = std::fmod(static_cast<float>(secondsSinceMidnight / (secondsToOneDay / 24.0)), 24.0f);
    _timeOfDay = std::fmod(hours + static_cast<float>(startHourOfDay), 24.0f);
}

void DefaultDayNightTimeUpdater::UpdateTimeOfDay(float deltaTime)
{
    _timeOfDay = std::fmod(_timeOfDay + deltaTime / (secondsToOneDay / 24.0f), 24.0f);
}

DESCRIBE(BaseDayNightTimeUpdater, Engine::DataAsset);
DESCRIBE(DefaultDayNightTimeUpdater, BaseDayNightTimeUpdater, FIELDS(secondsToOneDay, startHourOfDay));

}  // namespace Korvane
