#pragma once

#include "engine/net/transport.h"

#include <map>
#include <memory>

namespace Engine {

namespace local_transport {
struct Link;
struct Listener;
}  // namespace local_transport

/// A transport without sockets: a server listens on a port number in this process only, and clients
/// of other LocalTransport objects in the same process join it by that number (the address is not
/// looked at). Used for a host with no network and for tests.
class LocalTransport final : public Transport {
public:
    LocalTransport();
    ~LocalTransport() override;

protected:
    bool OpenServer(const ServerOptions& options) override;
    void CloseServer() override;
    bool OpenClient(std::string_view address, std::uint16_t port, const ClientOptions& options) override;
    void CloseClient() override;
    bool SendToPeer(ConnectionId id, std::uint8_t channel, DeliveryMethod method,
                    std::span<const std::uint8_t> data) override;
    bool SendToServer(std::uint8_t channel, DeliveryMethod method, std::span<const std::uint8_t> data) override;
    bool DisconnectPeer(ConnectionId id, std::span<const std::uint8_t> data) override;
    void PollSockets() override;
    std::size_t PeerPendingBytes(ConnectionId id) const override;

private:
    std::shared_ptr<local_transport::Listener> _listener;
    std::map<ConnectionId, std::shared_ptr<local_transport::Link>> _peers;
    std::shared_ptr<local_transport::Link> _client;
    std::uint16_t _port = 0;
    int _maxConnections = 0;
    bool _clientConnected = false;
};

}  // namespace Engine
