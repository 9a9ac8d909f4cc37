#pragma once

#include "engine/base/authored_event.h"
#include "engine/scene/component.h"

namespace Korvane {

/// Splits a toggle's change into two events; bind a toggle's change event to OnToggle in content.
class OnToggleEvent : public Engine::Component {
public:
    Engine::AuthoredEvent<> onToggleOn;
    Engine::AuthoredEvent<> onToggleOff;

    void OnToggle(bool isOn);
};

}  // namespace Korvane
