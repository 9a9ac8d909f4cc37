#pragma once

#include "game/core/on_enable_event.h"

namespace Korvane {

/// An on-enable event that also fires each time the event system is announced ready, so that a screen can select
/// its first control once an event system exists.
class OnEnableEventOrEventSystemReady : public OnEnableEvent {
public:
    /// Raises the on-enable event now, without the delay.
    void Instance_onEventSystemReady();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Korvane
