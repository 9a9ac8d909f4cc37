/*
 * Wraps a LanDiscovery in a component: the authored fields are copied into it at a start, the
 * frame update drives it, and its event is passed on through the component's own.
 */
#include "engine/net/lan_discovery_component.h"

#include "engine/base/clock.h"
#include "engine/base/describe.h"

#include <cmath>

namespace Engine {

LanDiscoveryComponent::LanDiscoveryComponent() : _discovery(std::make_unique<LanDiscovery>())
{
    // The engine's clock, so that a hand-stepped clock paces announcements too.
    _discovery->SetClock([] { return static_cast<std::int64_t>(CurrentClock().MonotonicSeconds() * 1000.0); });
    _discovery->onHostFound.AddListener(
        *this, [this](const std::string& address, std::uint16_t senderPort, const std::string& text) {
            onHostFound.Invoke(address, senderPort, text);
        });
}

LanDiscoveryComponent::~LanDiscoveryComponent() = default;

// Leaves the settings alone while either half runs, so starting the second half keeps the port the
// first one uses.
void LanDiscoveryComponent::Configure()
{
    if (_discovery->IsAnnouncing() || _discovery->IsListening())
        return;
    _discovery->SetPort(port);
    _discovery->SetBroadcastAddress(broadcastAddress);
    // Zero, negative, infinite or NaN intervals fall back to one second; 0.25 becomes 250 ms.
    float seconds = std::isfinite(intervalSeconds) && intervalSeconds > 0 ? intervalSeconds : 1.0f;
    _discovery->SetIntervalMs(static_cast<std::int64_t>(std::lround(seconds * 1000.0f)));
}

bool LanDiscoveryComponent::StartAnnouncing()
{
    Configure();
    return _discovery->StartAnnouncing();
}

bool LanDiscoveryComponent::StartListening()
{
    Configure();
    return _discovery->StartListening();
}

void LanDiscoveryComponent::Update()
{
    _discovery->Update();
}

// Closes both sockets when the component is destroyed, without waiting for the destructor.
void LanDiscoveryComponent::OnDestroy()
{
    _discovery->StopAnnouncing();
    _discovery->StopListening();
}

}  // namespace Engine

DESCRIBE(Engine::LanDiscoveryComponent, Engine::Component, FIELDS(port, broadcastAddress, intervalSeconds));
