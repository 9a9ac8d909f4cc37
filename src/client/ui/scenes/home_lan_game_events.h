#pragma once

#include "engine/base/authored_event.h"
#include "engine/scene/component.h"

namespace Korvane {

/// Relays its own enabling and disabling to authored events, only while the running network manager is the LAN one.
class LanGameEnableDisableEvents : public Engine::Component {
public:
    Engine::AuthoredEvent<> onEnable;
    Engine::AuthoredEvent<> onDisable;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Korvane
