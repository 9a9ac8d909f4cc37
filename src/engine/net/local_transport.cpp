/*
 * Connects clients and servers of one process through shared queues in memory. A client puts a
 * Link into the pending queue of the Listener found by port, and the server's poll accepts or
 * rejects it. From then on both ends hold the same Link: sends append to a queue, and PollSockets
 * turns queued packets and closing flags into transport events. Neither end calls the other, so a
 * change made by one is reported only when the other polls.
 */
#include "engine/net/local_transport.h"

namespace Engine {

namespace local_transport {

struct Packet {
    std::uint8_t channel = 0;
    std::vector<std::uint8_t> data;
};

// Both ends of one connection. An end that closes marks the link; the other end sees it on its poll.
struct Link {
    std::deque<Packet> toServer;
    std::deque<Packet> toClient;
    // Sum of the data sizes in toClient; every push adds to it and the client's poll sets it back
    // to zero.
    std::size_t bytesToClient = 0;
    bool accepted = false;
    bool rejected = false;
    bool closedByClient = false;
    bool closedByServer = false;
    std::vector<std::uint8_t> disconnectData;
};

// Clients that asked to join and that the server's poll has not yet looked at.
struct Listener {
    std::deque<std::shared_ptr<Link>> pending;
};

// Servers of this process by port. Touched only from the thread that runs the transports.
std::map<std::uint16_t, std::weak_ptr<Listener>>& Listeners()
{
    static std::map<std::uint16_t, std::weak_ptr<Listener>> listeners;
    return listeners;
}

}  // namespace local_transport

LocalTransport::LocalTransport() = default;

// Closing marks the links, so the other ends learn of it even when this object is simply
// destroyed.
LocalTransport::~LocalTransport()
{
    if (IsServerStarted())
        CloseServer();
    if (_client)
        CloseClient();
}

bool LocalTransport::OpenServer(const ServerOptions& options)
{
    auto& listeners = local_transport::Listeners();
    auto found = listeners.find(options.port);
    // The map holds weak pointers and keeps no server alive, so an expired entry counts as a free
    // port.
    if (found != listeners.end() && !found->second.expired())
        return false;
    _listener = std::make_shared<local_transport::Listener>();
    listeners[options.port] = _listener;
    _port = options.port;
    _maxConnections = options.maxConnections;
    return true;
}

void LocalTransport::CloseServer()
{
    // Clients share ownership of their links, so the marks outlive _peers and are found on their
    // next poll.
    for (auto& [id, link] : _peers)
        link->closedByServer = true;
    _peers.clear();
    if (_listener) {
        // Clients still waiting were never accepted, so they are told of a rejection, not of a
        // closed connection.
        for (auto& link : _listener->pending)
            link->rejected = true;
        local_transport::Listeners().erase(_port);
        _listener.reset();
    }
}

bool LocalTransport::OpenClient(std::string_view address, std::uint16_t port, const ClientOptions& options)
{
    auto& listeners = local_transport::Listeners();
    auto found = listeners.find(port);
    _client = std::make_shared<local_transport::Link>();
    // Cleared for each new link, or the next poll would not report it as connected.
    _clientConnected = false;
    if (found == listeners.end() || found->second.expired()) {
        // Reported on the next poll, as a socket transport would.
        _client->rejected = true;
        return true;
    }
    found->second.lock()->pending.push_back(_client);
    return true;
}

void LocalTransport::CloseClient()
{
    if (_client)
        _client->closedByClient = true;
    _client.reset();
}

// The delivery method is ignored because the queue loses nothing and keeps its order, which meets
// every method. The data is copied, as the span belongs to the caller.
bool LocalTransport::SendToPeer(ConnectionId id, std::uint8_t channel, DeliveryMethod method,
                                std::span<const std::uint8_t> data)
{
    auto found = _peers.find(id);
    if (found == _peers.end() || found->second->closedByClient)
        return false;
    found->second->toClient.push_back({channel, {data.begin(), data.end()}});
    found->second->bytesToClient += data.size();
    return true;
}

bool LocalTransport::SendToServer(std::uint8_t channel, DeliveryMethod method, std::span<const std::uint8_t> data)
{
    // Nothing can be sent until the server's poll has accepted the link.
    if (!_client || !_client->accepted || _client->closedByServer)
        return false;
    _client->toServer.push_back({channel, {data.begin(), data.end()}});
    return true;
}

bool LocalTransport::DisconnectPeer(ConnectionId id, std::span<const std::uint8_t> data)
{
    auto found = _peers.find(id);
    if (found == _peers.end())
        return false;
    // The mark and the data are written before the erase, as the client reads them from the link
    // it still shares. Packets from this client that were not yet polled are dropped with the
    // peer.
    found->second->closedByServer = true;
    found->second->disconnectData.assign(data.begin(), data.end());
    _peers.erase(found);
    PushServerEvent(TransportEvent::Disconnected(id, DisconnectReason::DisconnectPeerCalled));
    return true;
}

// The server half runs first, so an object that is both server and client can accept its own
// client and report both Connected events in one call.
void LocalTransport::PollSockets()
{
    if (_listener) {
        while (!_listener->pending.empty()) {
            auto link = std::move(_listener->pending.front());
            _listener->pending.pop_front();
            // The client gave up before it was accepted, so the server never hears of it.
            if (link->closedByClient)
                continue;
            // With a limit of 2 and two peers the third is rejected; a limit of 0 rejects
            // everyone.
            if (static_cast<int>(_peers.size()) >= _maxConnections) {
                link->rejected = true;
                continue;
            }
            link->accepted = true;
            ConnectionId id = NewConnectionId();
            _peers.emplace(id, link);
            // Pushed before the packet loop below, so Connected precedes the first data of that
            // peer.
            PushServerEvent(TransportEvent::Connected(id));
        }
        for (auto it = _peers.begin(); it != _peers.end();) {
            auto& link = *it->second;
            // Emptied before the closing flag is looked at, so what a client sent just before
            // leaving still arrives ahead of Disconnected.
            while (!link.toServer.empty()) {
                TransportEvent event;
                event.connectionId = it->first;
                event.channel = link.toServer.front().channel;
                event.data = std::move(link.toServer.front().data);
                link.toServer.pop_front();
                PushServerEvent(std::move(event));
            }
            if (link.closedByClient) {
                PushServerEvent(TransportEvent::Disconnected(it->first, DisconnectReason::RemoteConnectionClose));
                it = _peers.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (_client) {
        auto& link = *_client;
        if (link.rejected) {
            PushClientEvent(TransportEvent::Disconnected(ServerConnectionId, DisconnectReason::ConnectionRejected));
            // This may free the link that the local reference points to, so the method must return
            // at once.
            _client.reset();
            return;
        }
        if (link.accepted && !_clientConnected) {
            _clientConnected = true;
            PushClientEvent(TransportEvent::Connected());
        }
        while (!link.toClient.empty()) {
            TransportEvent event;
            event.channel = link.toClient.front().channel;
            event.data = std::move(link.toClient.front().data);
            link.toClient.pop_front();
            PushClientEvent(std::move(event));
        }
        link.bytesToClient = 0;
        // Checked after the queue is empty, so the server's last packets come before Disconnected,
        // which also carries the data given to DisconnectPeer.
        if (link.closedByServer) {
            PushClientEvent(TransportEvent::Disconnected(ServerConnectionId, DisconnectReason::RemoteConnectionClose,
                                                         std::move(link.disconnectData)));
            _client.reset();
        }
    }
}

// Bytes sent to this peer that its client has not polled yet; 0 for an unknown id.
std::size_t LocalTransport::PeerPendingBytes(ConnectionId id) const
{
    auto found = _peers.find(id);
    return found == _peers.end() ? 0 : found->second->bytesToClient;
}

}  // namespace Engine
