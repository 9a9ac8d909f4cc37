#pragma once

#include "engine/net/net_types.h"

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct TransportEvent {
    enum class Kind : std::uint8_t { Connected, Data, Disconnected };

    Kind kind = Kind::Data;
    ConnectionId connectionId = ServerConnectionId;
    std::uint8_t channel = 0;
    std::vector<std::uint8_t> data;  ///< The payload, or the data sent with a disconnect.
    DisconnectReason reason = DisconnectReason::RemoteConnectionClose;
    int socketError = 0;

    /// `id` is the peer on a server's side; a client's events carry ServerConnectionId.
    static TransportEvent Connected(ConnectionId id = ServerConnectionId)
    {
        TransportEvent event;
        event.kind = Kind::Connected;
        event.connectionId = id;
        return event;
    }
    static TransportEvent Received(ConnectionId id, std::uint8_t channel, std::vector<std::uint8_t> data)
    {
        TransportEvent event;
        event.connectionId = id;
        event.channel = channel;
        event.data = std::move(data);
        return event;
    }
    static TransportEvent Disconnected(ConnectionId id, DisconnectReason reason, std::vector<std::uint8_t> data = {})
    {
        TransportEvent event;
        event.kind = Kind::Disconnected;
        event.connectionId = id;
        event.reason = reason;
        event.data = std::move(data);
        return event;
    }
};

struct ServerOptions {
    std::uint16_t port = 0;
    std::string bindAddress;  ///< Empty: every interface.
    int maxConnections = 32;
    /// Larger packets from a peer are refused by the transport where it can tell.
    std::size_t maxPacketSize = 1 << 20;
    /// Connections whose transport handshake has begun and not ended hold a slot each: the reliable UDP transport
    /// gives each this long, lets one address hold no more than its share and all of them together no more than the
    /// bound, dropping the oldest first, so that requests that never complete cannot fill the table.
    std::int64_t handshakeTimeoutMs = 5000;
    int maxHalfOpen = 8;
    int maxHalfOpenPerAddress = 4;
    /// TLS for the WebSocket transport; the others ignore these.
    bool secure = false;
    std::string certificatePath;  ///< PEM chain.
    std::string privateKeyPath;   ///< PEM key; empty means inside the certificate file.
    std::string certificatePassword;
};

struct ClientOptions {
    bool secure = false;
    /// PEM file of trusted authorities; empty uses the system's. The server's name is always checked.
    std::string trustedCertificatesPath;
    std::size_t maxPacketSize = 1 << 20;
};

/// One end of the network, or both: a transport can run a server, a client, or both at once. A client
/// started while this transport's own server runs is the host's own client: it is joined in-process,
/// without a socket, and what either side sends reaches the other on the next Poll, never inside the
/// send. Events are only delivered by Poll and the Receive calls, on the caller's thread.
class Transport {
public:
    virtual ~Transport() = default;
    Transport() = default;
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;

    bool StartServer(const ServerOptions& options);
    void StopServer();
    bool StartClient(std::string_view address, std::uint16_t port, const ClientOptions& options = {});
    void StopClient();

    bool IsServerStarted() const { return _serverStarted; }
    bool IsClientStarted() const { return _clientStarted; }
    bool IsClientLocal() const { return _clientStarted && _localClient; }
    /// The connection id under which this transport's server knows its own client, or -1.
    ConnectionId LocalClientConnectionId() const { return _localClient ? _localClientId : ServerConnectionId; }

    /// Sends are no-ops returning false on a closed connection.
    bool ClientSend(std::uint8_t channel, DeliveryMethod method, std::span<const std::uint8_t> data);
    bool ServerSend(ConnectionId id, std::uint8_t channel, DeliveryMethod method, std::span<const std::uint8_t> data);
    /// Closes a connection after what was queued for it; `data` reaches the client's disconnect event.
    bool ServerDisconnect(ConnectionId id, std::span<const std::uint8_t> data = {});

    /// Services the sockets and makes what arrived until now readable by the Receive calls.
    void Poll();
    /// Poll for the client's side. The host's own client has no socket to read or write: the server's poll reads
    /// the server's, and SendQueued sends what waits in them; this only passes the in-process traffic on.
    void PollClient();
    /// Hands the sockets what the sends queued, without reading; the host calls it once its frame's sends are made.
    void SendQueued() { FlushSockets(); }
    bool ServerReceive(TransportEvent& event);
    bool ClientReceive(TransportEvent& event);

    /// Bytes queued for a connection that the peer has not yet taken; the server uses this to find slow peers.
    std::size_t PendingBytes(ConnectionId id) const;
    /// Round trip in ms, 0 where not known.
    std::int64_t RoundTripTime(ConnectionId id) const;
    std::int64_t ClientRoundTripTime() const;
    /// Milliseconds since the transport last heard anything at all from the peer (its own keep-alives and
    /// acknowledgements included), or -1 where it cannot tell; 0 between the host and its own client.
    std::int64_t SilenceMs(ConnectionId id) const;
    std::int64_t ClientSilenceMs() const;
    /// The peer's address as text without its port, or empty where the transport cannot tell.
    std::string PeerAddress(ConnectionId id) const { return PeerAddressOf(id); }

protected:
    virtual bool OpenServer(const ServerOptions& options) = 0;
    virtual void CloseServer() = 0;
    virtual bool OpenClient(std::string_view address, std::uint16_t port, const ClientOptions& options) = 0;
    virtual void CloseClient() = 0;
    virtual bool SendToPeer(ConnectionId id, std::uint8_t channel, DeliveryMethod method,
                            std::span<const std::uint8_t> data) = 0;
    virtual bool SendToServer(std::uint8_t channel, DeliveryMethod method, std::span<const std::uint8_t> data) = 0;
    virtual bool DisconnectPeer(ConnectionId id, std::span<const std::uint8_t> data) = 0;
    /// Services sockets, reporting through PushServerEvent and PushClientEvent.
    virtual void PollSockets() = 0;
    /// Sends what is queued without reading; a transport that cannot tell the two apart services its sockets.
    virtual void FlushSockets() { PollSockets(); }
    virtual std::size_t PeerPendingBytes(ConnectionId id) const { return 0; }
    virtual std::int64_t PeerRoundTripTime(ConnectionId id) const { return 0; }
    virtual std::int64_t ServerRoundTripTime() const { return 0; }
    virtual std::int64_t PeerSilenceMs(ConnectionId id) const { return -1; }
    virtual std::int64_t ServerSilenceMs() const { return -1; }
    virtual std::string PeerAddressOf(ConnectionId id) const { return {}; }

    void PushServerEvent(TransportEvent event) { _serverEvents.push_back(std::move(event)); }
    /// A remote client reports its end; after Disconnected the client half counts as stopped.
    void PushClientEvent(TransportEvent event);
    ConnectionId NewConnectionId() { return _nextConnectionId++; }

private:
    void PassLocalTraffic();

    bool _serverStarted = false;
    bool _clientStarted = false;
    bool _localClient = false;
    ConnectionId _localClientId = ServerConnectionId;
    ConnectionId _nextConnectionId = 0;
    std::size_t _localPendingToClient = 0;
    // Local traffic waits here until the next Poll.
    std::deque<TransportEvent> _localToServer;
    std::deque<TransportEvent> _localToClient;
    std::deque<TransportEvent> _serverEvents;
    std::deque<TransportEvent> _clientEvents;
};

}  // namespace Engine
