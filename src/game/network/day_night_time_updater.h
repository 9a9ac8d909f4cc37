#pragma once

#include "engine/assets/data_asset.h"

namespace Korvane {

class BaseGameNetworkManager;

/// The world's one clock, in game hours in [0, 24). The game instance holds one; the network manager starts it when
/// a server starts, advances it every frame while the network is active and sends it to clients every 5 s, and a
/// pure client overwrites it with what the server sends.
class BaseDayNightTimeUpdater : public Engine::DataAsset {
public:
    float TimeOfDay() const { return _timeOfDay; }
    virtual void InitTimeOfDay(BaseGameNetworkManager& manager) = 0;
    virtual void UpdateTimeOfDay(float deltaTime) = 0;
    /// Stores the value unchanged; the next advance brings it back below 24.
    virtual void SetTimeOfDay(float timeOfDay) { _timeOfDay = timeOfDay; }

protected:
    float _timeOfDay = 0;
};

/// A day of `secondsToOneDay` real seconds, started from the machine's local clock, so servers with the same settings
/// show the same hour at the same moment.
class DefaultDayNightTimeUpdater : public BaseDayNightTimeUpdater {
public:
    float secondsToOneDay = 900;
    int startHourOfDay = 12;

    void InitTimeOfDay(BaseGameNetworkManager& manager) override;
    void UpdateTimeOfDay(float deltaTime) override;
    /// The hour for `secondsSinceMidnight` of local time.
    void InitTimeOfDayAt(double secondsSinceMidnight);
};

}  // namespace Korvane
