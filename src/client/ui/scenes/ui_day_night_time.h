#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

namespace Korvane {

class UITimer;

/// Shows the world's time of day (from the game instance's day/night updater; midnight without one) on a timer.
class UIDayNightTime : public Engine::Component {
public:
    Engine::Ref<UITimer> uiTimerDayNightTime;

protected:
    void Update() override;
};

}  // namespace Korvane
