#pragma once

#include "engine/scene/component.h"

namespace Korvane {

/// A component that calls UpdateIndicator periodically: SetupUpdating calls it at once and then every
/// `updateRepeatDelay` seconds of game time until CancelUpdating. Derived components start it when they wake and stop
/// it themselves when their work is done. The repetition runs in Update: a derived Update must call this one.
class BasePeriodicMethodRepeater : public Engine::Component {
public:
    float updateRepeatDelay = 1;

    virtual void UpdateIndicator() = 0;

    /// Cancels a running repetition and starts a new one at once.
    void SetupUpdating();
    void CancelUpdating() { _repeating = false; }
    bool IsUpdating() const { return _repeating; }

protected:
    void Update() override;

private:
    bool _repeating = false;
    double _nextUpdateTime = 0;
};

}  // namespace Korvane
