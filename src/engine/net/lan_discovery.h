#pragma once

#include "engine/base/event.h"
#include "engine/net/net_endpoint.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

namespace lan_discovery {
struct Sockets;
}

/// Finds games on the local network by UDP broadcast. A host announces a text (its game's description)
/// every interval while announcing; a listener raises onHostFound for each announcement it hears, so the
/// event repeats for as long as the host announces. Several listeners, also in other processes on the
/// same machine, share the port. Nothing happens outside Update, which raises the event on its caller's
/// thread: call it every frame from the main thread.
class LanDiscovery {
public:
    LanDiscovery();
    ~LanDiscovery();
    LanDiscovery(const LanDiscovery&) = delete;
    LanDiscovery& operator=(const LanDiscovery&) = delete;

    /// Where announcements go and are heard; change them while stopped.
    std::uint16_t Port() const { return _port; }
    void SetPort(std::uint16_t port) { _port = port; }
    /// The default reaches the local network. Every announcement also goes to the loopback broadcast, so that
    /// listeners on this machine hear it whatever becomes of the network broadcast; they may hear it twice.
    const std::string& BroadcastAddress() const { return _broadcastAddress; }
    void SetBroadcastAddress(std::string address) { _broadcastAddress = std::move(address); }
    /// The address the announced game listens on; empty is every address. A game that listens on a loopback
    /// address can only be joined from this machine, so it is announced on the loopback broadcast alone.
    const std::string& HostAddress() const { return _hostAddress; }
    void SetHostAddress(std::string address) { _hostAddress = std::move(address); }
    /// Where each announcement goes, in that order.
    std::vector<std::string> AnnouncementAddresses() const;
    /// 127.0.0.0/8 and ::1 (also written as an IPv4-mapped address); nothing else, and no host name.
    static bool IsLoopbackAddress(const std::string& address);
    std::int64_t IntervalMs() const { return _intervalMs; }
    void SetIntervalMs(std::int64_t ms) { _intervalMs = ms; }
    void SetClock(NetClock clock) { _clock = std::move(clock); }

    /// What is announced; may change while announcing and goes out from the next announcement on.
    /// Longer texts than MaxTextBytes are refused by StartAnnouncing.
    const std::string& AnnouncementText() const { return _text; }
    void SetAnnouncementText(std::string text) { _text = std::move(text); }
    static constexpr std::size_t MaxTextBytes = 8192;

    /// Announces at once and then every interval; false when no socket could be opened.
    bool StartAnnouncing();
    void StopAnnouncing();
    bool IsAnnouncing() const;
    /// False when the port cannot be bound.
    bool StartListening();
    /// Harmless when not listening.
    void StopListening();
    bool IsListening() const;

    void Update();

    /// Sender's address (dotted IPv4), the sender's port, and the announced text.
    Event<const std::string&, std::uint16_t, const std::string&> onHostFound;

private:
    void Announce();
    void Listen();

    std::unique_ptr<lan_discovery::Sockets> _sockets;
    std::uint16_t _port = 47777;
    std::string _broadcastAddress = "255.255.255.255";
    std::string _hostAddress;
    std::int64_t _intervalMs = 1000;
    std::int64_t _nextAnnounceMs = 0;
    std::string _text;
    NetClock _clock = SteadyClockMs;
};

}  // namespace Engine
