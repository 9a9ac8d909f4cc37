#pragma once

#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"

#include <vector>

namespace Korvane {

/// Raises `onEnable` each time it is enabled: at once when `delay` is 0 or less, else one frame and then `delay`
/// seconds of scaled time later (a disable in between stops the wait). A check point also moves itself to the end
/// of the process-wide check-point list while enabled, so the list is ordered by last enabling.
class OnEnableEvent : public Engine::Component {
public:
    Engine::AuthoredEvent<> onEnable;
    float delay = 0.0f;
    bool isCheckPoint = false;

    /// The enabled check points, oldest enabling first.
    static const std::vector<Engine::Ref<OnEnableEvent>>& CheckPoints();
    /// Raises `onEnable` now.
    void Trigger();
    /// Raises `onEnable` of the last check point, when there is one.
    static void TriggerLastCheckPoint();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Task<> DelayedRaise();
};

}  // namespace Korvane
