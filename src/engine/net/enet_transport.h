#pragma once

#include "engine/net/transport.h"

#include <memory>

namespace Engine {

namespace enet_transport {
struct State;
}

/// Reliable UDP (IPv4). Sequenced and unreliable traffic may be lost; the reliable methods all travel
/// in order per channel, which also satisfies the unordered and sequenced promises. SendQueued hands the server's
/// sends to a thread of the transport's own and returns; the transport's next call waits for them to be made.
class EnetTransport final : public Transport {
public:
    EnetTransport();
    ~EnetTransport() override;

    /// How long a reliable packet may go unacknowledged before the library gives the peer up; applies to
    /// connections opened afterwards. It backs up the message layer's own time-out, which watches silence
    /// and so should be the shorter.
    void SetPeerTimeoutMs(std::uint32_t ms) { _peerTimeoutMs = ms; }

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
    void FlushSockets() override;
    std::size_t PeerPendingBytes(ConnectionId id) const override;
    std::int64_t PeerRoundTripTime(ConnectionId id) const override;
    std::int64_t ServerRoundTripTime() const override;
    std::int64_t PeerSilenceMs(ConnectionId id) const override;
    std::int64_t ServerSilenceMs() const override;
    std::string PeerAddressOf(ConnectionId id) const override;

private:
    void PollServer();
    void PollClient();

    std::unique_ptr<enet_transport::State> _state;
    std::uint32_t _peerTimeoutMs = 30000;
};

}  // namespace Engine
