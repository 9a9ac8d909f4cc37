/*
 * Runs the server and client ends of a connection, over sockets or, when the client starts while
 * the server runs in the same object, over two in-memory queues. Local sends wait in
 * `_localToServer` and `_localToClient` until Poll or PollClient moves them to `_serverEvents` and
 * `_clientEvents`, which ServerReceive and ClientReceive empty one event per call.
 * `_localClientId` names the local link; once it is set back to ServerConnectionId the link is
 * cut, though the client counts as started until it reads its Disconnected event or calls
 * StopClient.
 */
#include "engine/net/transport.h"

namespace Engine {

bool Transport::StartServer(const ServerOptions& options)
{
    if (_serverStarted)
        return false;
    if (!OpenServer(options))
        return false;
    _serverStarted = true;
    return true;
}

void Transport::StopServer()
{
    if (!_serverStarted)
        return;
    CloseServer();
    _serverStarted = false;
    // Cleared after CloseServer, so events still unread by the server are dropped.
    // `_localToClient` is kept: data sent before the stop reaches the local client ahead of its
    // Disconnected.
    _serverEvents.clear();
    _localToServer.clear();
    if (_localClient && _clientStarted) {
        // The host's own client loses its server like any remote one would.
        _localToClient.push_back(
            TransportEvent::Disconnected(ServerConnectionId, DisconnectReason::RemoteConnectionClose));
        _localClientId = ServerConnectionId;
    }
}

bool Transport::StartClient(std::string_view address, std::uint16_t port, const ClientOptions& options)
{
    if (_clientStarted)
        return false;
    _clientEvents.clear();
    _localToClient.clear();
    // The server must already run for the in-process link; address, port and options are then
    // ignored. Both ends find a Connected event after the next poll, as with a remote join.
    if (_serverStarted) {
        _localClient = true;
        _localClientId = NewConnectionId();
        _clientStarted = true;
        TransportEvent toServer;
        toServer.kind = TransportEvent::Kind::Connected;
        toServer.connectionId = _localClientId;
        _localToServer.push_back(std::move(toServer));
        TransportEvent toClient;
        toClient.kind = TransportEvent::Kind::Connected;
        _localToClient.push_back(std::move(toClient));
        return true;
    }
    _localClient = false;
    if (!OpenClient(address, port, options))
        return false;
    _clientStarted = true;
    return true;
}

void Transport::StopClient()
{
    if (!_clientStarted)
        return;
    if (_localClient) {
        // If the server cut the link first, ServerDisconnect has already queued its Disconnected,
        // so no second one is sent.
        if (_serverStarted && _localClientId != ServerConnectionId) {
            _localToServer.push_back(
                TransportEvent::Disconnected(_localClientId, DisconnectReason::RemoteConnectionClose));
        }
        _localClientId = ServerConnectionId;
        _localClient = false;
    } else {
        CloseClient();
    }
    _clientStarted = false;
    // A client that stops itself reads no Disconnected; whatever was queued for it is lost.
    _clientEvents.clear();
    _localToClient.clear();
    _localPendingToClient = 0;
}

bool Transport::ClientSend(std::uint8_t channel, DeliveryMethod method, std::span<const std::uint8_t> data)
{
    if (!_clientStarted || channel >= ChannelCount)
        return false;
    if (_localClient) {
        // The link is cut but the client has not read its Disconnected yet: sends fail from here
        // on.
        if (_localClientId == ServerConnectionId)
            return false;
        TransportEvent event;
        event.connectionId = _localClientId;
        event.channel = channel;
        event.data.assign(data.begin(), data.end());
        // The delivery method plays no part locally, as the queue keeps order and drops nothing.
        // The bytes are copied, so the caller may reuse its buffer.
        _localToServer.push_back(std::move(event));
        return true;
    }
    return SendToServer(channel, method, data);
}

bool Transport::ServerSend(ConnectionId id, std::uint8_t channel, DeliveryMethod method,
                           std::span<const std::uint8_t> data)
{
    if (!_serverStarted || channel >= ChannelCount || id < 0)
        return false;
    if (_localClient && id == _localClientId) {
        TransportEvent event;
        event.channel = channel;
        event.data.assign(data.begin(), data.end());
        // Sends of 100 and 50 bytes make PendingBytes report 150 until the next poll passes them
        // on.
        _localPendingToClient += data.size();
        _localToClient.push_back(std::move(event));
        return true;
    }
    return SendToPeer(id, channel, method, data);
}

bool Transport::ServerDisconnect(ConnectionId id, std::span<const std::uint8_t> data)
{
    if (!_serverStarted || id < 0)
        return false;
    if (_localClient && id == _localClientId) {
        TransportEvent toClient;
        toClient.kind = TransportEvent::Kind::Disconnected;
        toClient.reason = DisconnectReason::RemoteConnectionClose;
        toClient.data.assign(data.begin(), data.end());
        _localToClient.push_back(std::move(toClient));
        TransportEvent toServer;
        toServer.kind = TransportEvent::Kind::Disconnected;
        toServer.connectionId = id;
        toServer.reason = DisconnectReason::DisconnectPeerCalled;
        _localToServer.push_back(std::move(toServer));
        // Reset only after both events are queued, since the server's event carries the old id.
        _localClientId = ServerConnectionId;
        return true;
    }
    return DisconnectPeer(id, data);
}

void Transport::Poll()
{
    // Also when stopped: closing handshakes finish in later polls.
    PollSockets();
    PassLocalTraffic();
}

void Transport::PollClient()
{
    if (!IsClientLocal()) {
        Poll();
        return;
    }
    // Moves both directions without touching the sockets, so a local client's poll also delivers
    // to the server's queue.
    PassLocalTraffic();
}

void Transport::PassLocalTraffic()
{
    while (!_localToServer.empty()) {
        _serverEvents.push_back(std::move(_localToServer.front()));
        _localToServer.pop_front();
    }
    while (!_localToClient.empty()) {
        auto& event = _localToClient.front();
        if (event.kind == TransportEvent::Kind::Disconnected)
            _localClientId = ServerConnectionId;
        _clientEvents.push_back(std::move(event));
        _localToClient.pop_front();
    }
    _localPendingToClient = 0;
}

bool Transport::ServerReceive(TransportEvent& event)
{
    if (_serverEvents.empty())
        return false;
    event = std::move(_serverEvents.front());
    _serverEvents.pop_front();
    return true;
}

bool Transport::ClientReceive(TransportEvent& event)
{
    if (_clientEvents.empty())
        return false;
    event = std::move(_clientEvents.front());
    _clientEvents.pop_front();
    // The client ends when Disconnected is read, not when it arrives, so earlier data is still
    // delivered. StartClient works again afterwards without StopClient. A local client has no
    // socket to close.
    if (event.kind == TransportEvent::Kind::Disconnected && _clientStarted) {
        if (_localClient)
            _localClient = false;
        else
            CloseClient();
        _clientStarted = false;
    }
    return true;
}

void Transport::PushClientEvent(TransportEvent event)
{
    _clientEvents.push_back(std::move(event));
}

std::size_t Transport::PendingBytes(ConnectionId id) const
{
    if (_localClient && id == _localClientId)
        return _localPendingToClient;
    return _serverStarted ? PeerPendingBytes(id) : 0;
}

std::int64_t Transport::RoundTripTime(ConnectionId id) const
{
    if (_localClient && id == _localClientId)
        return 0;
    // 0 also stands for a stopped server, so it does not prove a link.
    return _serverStarted ? PeerRoundTripTime(id) : 0;
}

std::int64_t Transport::ClientRoundTripTime() const
{
    return _clientStarted && !_localClient ? ServerRoundTripTime() : 0;
}

}  // namespace Engine

namespace Engine {

// The host's own client is joined in-process: its link lives while the transport does, and only a frame that ran
// long (a map placing its monsters) keeps its traffic from the other end, so it always counts as heard.
std::int64_t Transport::SilenceMs(ConnectionId id) const
{
    if (_localClient && id == _localClientId)
        return 0;
    // -1 means that no server runs, as distinct from 0, just heard.
    return _serverStarted ? PeerSilenceMs(id) : -1;
}

std::int64_t Transport::ClientSilenceMs() const
{
    if (!_clientStarted)
        return -1;
    return _localClient ? 0 : ServerSilenceMs();
}

}  // namespace Engine
