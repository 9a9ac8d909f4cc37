#pragma once

#include "engine/base/authored_event.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"

namespace Korvane {

/// Raises `onDisable` each time it is disabled: at once when `delay` is 0 or less, else one frame and then `delay`
/// seconds of scaled time later. The delayed raise runs on after the disable; it is dropped if the component ends.
class OnDisableEvent : public Engine::Component {
public:
    Engine::AuthoredEvent<> onDisable;
    float delay = 0.0f;

    /// Raises `onDisable` now.
    void Trigger();

protected:
    void OnDisable() override;

private:
    Engine::Task<> DelayedRaise();
};

/// While enabled raises `repeating` after `firstDelay` seconds and then every `repeatDelay` seconds (0: every
/// frame) of scaled time; disabling cancels what is scheduled.
class RepeatingEvent : public Engine::Component {
public:
    float firstDelay = 0.0f;
    float repeatDelay = 0.0f;
    Engine::AuthoredEvent<> repeating;

    void Repeating();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Korvane
