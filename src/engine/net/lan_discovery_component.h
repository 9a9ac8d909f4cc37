#pragma once

#include "engine/base/event.h"
#include "engine/net/lan_discovery.h"
#include "engine/scene/component.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

/// LAN discovery as a component, for the manager's object: it services the discovery every frame, so
/// onHostFound is raised on the main thread. Port, broadcast address and interval are authored; change
/// them while stopped. Stopping is harmless when nothing runs, and everything stops with the component.
class LanDiscoveryComponent : public Component {
public:
    LanDiscoveryComponent();
    ~LanDiscoveryComponent() override;

    std::uint16_t port = 47777;
    std::string broadcastAddress = "255.255.255.255";
    float intervalSeconds = 1;

    /// The address the announced game listens on, read at every announcement: see LanDiscovery::SetHostAddress.
    /// Not authored; whoever hosts the game sets it.
    const std::string& HostAddress() const { return _discovery->HostAddress(); }
    void SetHostAddress(std::string address) { _discovery->SetHostAddress(std::move(address)); }
    /// Where each announcement goes, from the broadcast address taken at the last start.
    std::vector<std::string> AnnouncementAddresses() const { return _discovery->AnnouncementAddresses(); }

    const std::string& AnnouncementText() const { return _discovery->AnnouncementText(); }
    void SetAnnouncementText(std::string text) { _discovery->SetAnnouncementText(std::move(text)); }

    bool StartAnnouncing();
    void StopAnnouncing() { _discovery->StopAnnouncing(); }
    bool IsAnnouncing() const { return _discovery->IsAnnouncing(); }
    bool StartListening();
    void StopListening() { _discovery->StopListening(); }
    bool IsListening() const { return _discovery->IsListening(); }

    /// Sender's address, sender's port, announced text.
    Event<const std::string&, std::uint16_t, const std::string&> onHostFound;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Configure();

    std::unique_ptr<LanDiscovery> _discovery;
};

}  // namespace Engine
