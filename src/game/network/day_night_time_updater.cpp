#include "game/network/day_night_time_updater.h"

#include "engine/base/describe.h"

#include <cmath>
#include <ctime>

namespace Korvane {

void DefaultDayNightTimeUpdater::InitTimeOfDay(BaseGameNetworkManager&)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    InitTimeOfDayAt(local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec);
}

void DefaultDayNightTimeUpdater::InitTimeOfDayAt(double secondsSinceMidnight)
{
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
