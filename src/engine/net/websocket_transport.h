#pragma once

#include "engine/net/transport.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Engine {

namespace websocket_transport {
struct State;
}

/// Binary WebSocket frames over TCP, optionally inside TLS. All I/O runs on an I/O context that Poll
/// services on the caller's thread, so no handler ever runs elsewhere. Every method travels reliably
/// and in order; the channel is the first byte of each frame.
class WebSocketTransport final : public Transport {
public:
    WebSocketTransport();
    ~WebSocketTransport() override;

    /// A peer silent this long is dropped with a time-out; keep-alive pings keep idle peers open.
    void SetIdleTimeoutMs(std::uint32_t ms) { _idleTimeoutMs = ms; }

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
    std::unique_ptr<websocket_transport::State> _state;
    std::shared_ptr<std::function<void()>> _acceptLoop;
    std::uint32_t _idleTimeoutMs = 10000;
};

}  // namespace Engine
