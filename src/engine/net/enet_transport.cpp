#include "engine/net/enet_transport.h"

#include "engine/base/handoff_thread.h"
#include "engine/net/enet_library.h"
#include "engine/net/net_log.h"

#include <enet/enet.h>

#include <fmt/core.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <unordered_map>

namespace Engine {

namespace enet_transport {

// Our control packets travel on one channel past the data channels.
constexpr std::uint8_t ControlChannel = ChannelCount;
constexpr std::uint8_t ControlDisconnectData = 0;
constexpr std::uint8_t ControlRejected = 1;
// Sent with a graceful disconnect, so that 0 can stand for a time-out.
constexpr enet_uint32 GracefulDisconnect = 1;
constexpr int SparePeers = 4;
// A resent reliable packet waits at most four times its first wait (CapResendWaits), and a peer is given
// up only once a packet has been resent that far and the peer time-out has passed.
constexpr enet_uint32 RetransmitLimit = 4;

// The library sends only a share of a peer's unreliable and sequenced packets, its packet throttle, and lets the same
// share of its reliable window be in flight. An acknowledgement whose round trip is more than twice the variance above
// the lowest round trip of the last interval lowers the share by the deceleration, one at or below that lowest raises
// it by the acceleration, out of 32. Left at five seconds and two either way, any rise of the round trip (the first
// frames after a handshake, a slow frame, a longer route) reads as congestion until the interval ends: a busy peer's
// share falls to nothing within a second and every unreliable packet is dropped for seconds. A one-second interval
// takes a new round trip as the norm within about a second, and a slower fall keeps most of the state flowing
// meanwhile; a queue that keeps growing in front of a full link still raises every interval's round trips above the
// last, and so still sheds.
constexpr enet_uint32 ThrottleIntervalMs = 1000;
constexpr enet_uint32 ThrottleAcceleration = 2;
constexpr enet_uint32 ThrottleDeceleration = 1;

// The data of the packets we send, kept for reuse. The library frees a packet once it has been sent (a reliable one
// once it has been acknowledged), and a full batch is larger than the sizes the allocator serves from its quick
// lists, so a fresh buffer for each of several hundred datagrams a frame costs more than the copy into it.
class BufferPool {
public:
    static constexpr std::size_t BufferSize = 2048;
    static constexpr std::size_t MaxKept = 1024;

    BufferPool() = default;
    BufferPool(const BufferPool&) = delete;
    BufferPool& operator=(const BufferPool&) = delete;
    ~BufferPool()
    {
        for (std::uint8_t* buffer : _free)
            delete[] buffer;
    }

    std::uint8_t* Take()
    {
        if (_free.empty())
            return new std::uint8_t[BufferSize];
        std::uint8_t* buffer = _free.back();
        _free.pop_back();
        return buffer;
    }

    void Give(std::uint8_t* buffer)
    {
        if (_free.size() >= MaxKept) {
            delete[] buffer;
            return;
        }
        _free.push_back(buffer);
    }

private:
    std::vector<std::uint8_t*> _free;
};

// Sends what waits in the server's host on a thread of its own. The host's last flush of a frame hands the library a
// datagram or more for every peer, and the kernel's work for each is done inside the send: on the caller's thread it
// holds the frame up. The caller hands the host over with Begin and takes it back with Wait, which every use of the
// hosts, their peers and packets, and the buffer pool (the library's frees of sent packets give buffers back to it
// on the sending thread) makes first; the datagrams and their order are those of a flush on the caller's thread.
class Sender {
public:
    /// False on a machine with a single processor, where a thread of its own would only take turns with the caller.
    static bool Worthwhile()
    {
        static const bool worthwhile = std::thread::hardware_concurrency() > 1;
        return worthwhile;
    }

    /// False, with nothing handed over, when no thread could be started.
    bool Begin(ENetHost* host) { return _thread.Begin(&Flush, host); }

    void Wait() { _thread.Wait(); }

private:
    static void Flush(void* host) { enet_host_flush(static_cast<ENetHost*>(host)); }

    HandOffThread _thread;
};

// A slot of the server's peer table that holds no connection of ours: a handshake under way, or a peer we let go
// that has not yet acknowledged it. `connectId` tells a slot reused between two sweeps from the one seen before.
struct SlotWatch {
    bool watched = false;
    enet_uint32 connectId = 0;
    enet_uint32 since = 0;
};

struct State {
    // Declared first, so that it outlives the hosts, whose packets give their buffers back to it when destroyed.
    BufferPool buffers;
    // Destroyed before the pool, once any flush under way has ended.
    Sender sender;
    ENetHost* server = nullptr;
    int maxConnections = 0;
    std::int64_t handshakeTimeoutMs = 0;
    int maxHalfOpen = 0;
    int maxHalfOpenPerAddress = 0;
    std::vector<SlotWatch> slots;
    EpisodeLog log;
    std::unordered_map<ConnectionId, ENetPeer*> peers;

    ENetHost* client = nullptr;
    ENetPeer* serverPeer = nullptr;
    bool clientConnected = false;
    bool clientRejected = false;
    std::vector<std::uint8_t> clientDisconnectData;
};

ConnectionId IdOf(ENetPeer* peer)
{
    return static_cast<ConnectionId>(reinterpret_cast<std::intptr_t>(peer->data)) - 1;
}

void SetId(ENetPeer* peer, ConnectionId id)
{
    peer->data = reinterpret_cast<void*>(static_cast<std::intptr_t>(id + 1));
}

enet_uint32 FlagsFor(DeliveryMethod method, std::size_t size)
{
    switch (method) {
        case DeliveryMethod::ReliableOrdered:
        case DeliveryMethod::ReliableUnordered:
        case DeliveryMethod::ReliableSequenced:
            return ENET_PACKET_FLAG_RELIABLE;
        case DeliveryMethod::Sequenced:
            return ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
        case DeliveryMethod::Unreliable:
            return ENET_PACKET_FLAG_UNSEQUENCED | ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
    }
    return ENET_PACKET_FLAG_RELIABLE;
}

void GiveBackBuffer(ENetPacket* packet)
{
    static_cast<BufferPool*>(packet->userData)->Give(packet->data);
}

bool Send(BufferPool& pool, ENetPeer* peer, std::uint8_t channel, enet_uint32 flags, std::span<const std::uint8_t> data)
{
    ENetPacket* packet = nullptr;
    if (data.size() <= BufferPool::BufferSize) {
        std::uint8_t* buffer = pool.Take();
        if (!data.empty())
            std::memcpy(buffer, data.data(), data.size());
        // The flag only tells the library that the data is ours to free; nothing of it goes on the wire.
        packet = enet_packet_create(buffer, data.size(), flags | ENET_PACKET_FLAG_NO_ALLOCATE);
        if (!packet) {
            pool.Give(buffer);
            return false;
        }
        packet->freeCallback = GiveBackBuffer;
        packet->userData = &pool;
    } else {
        packet = enet_packet_create(data.data(), data.size(), flags);
        if (!packet)
            return false;
    }
    if (enet_peer_send(peer, channel, packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

void SendControl(BufferPool& pool, ENetPeer* peer, std::uint8_t kind, std::span<const std::uint8_t> data)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(data.size() + 1);
    bytes.push_back(kind);
    bytes.insert(bytes.end(), data.begin(), data.end());
    Send(pool, peer, ControlChannel, ENET_PACKET_FLAG_RELIABLE, bytes);
}

// The library doubles the wait of a lost reliable packet every time it is resent, without end: on a poor
// link a packet lost five or six times in a row then waits tens of seconds while the link carries the
// peer's keep-alives, and everything behind it on its channel waits with it. This holds each wait at the
// limit the library set when the packet was first sent, RetransmitLimit times its first wait. Runs at the
// start of every poll, so that a wait doubled in the last one is held before the library next looks at it.
void CapResendWaits(ENetPeer* peer)
{
    for (ENetList* list : {&peer->sentReliableCommands, &peer->outgoingCommands})
        for (ENetListIterator it = enet_list_begin(list); it != enet_list_end(list); it = enet_list_next(it)) {
            auto* command = reinterpret_cast<ENetOutgoingCommand*>(it);
            if (command->roundTripTimeoutLimit != 0 && command->roundTripTimeout > command->roundTripTimeoutLimit)
                command->roundTripTimeout = command->roundTripTimeoutLimit;
        }
}

// Milliseconds since a time of the library's clock, which wraps; a time in the future counts as now.
enet_uint32 Since(enet_uint32 then)
{
    enet_uint32 now = enet_time_get();
    enet_uint32 elapsed = now - then;
    return elapsed >= 86400000u ? 0 : elapsed;
}

// Sent to the other end as well, which applies it to its side of the connection.
void ConfigureThrottle(ENetPeer* peer)
{
    enet_peer_throttle_configure(peer, ThrottleIntervalMs, ThrottleAcceleration, ThrottleDeceleration);
}

std::string AddressText(const ENetAddress& address)
{
    char text[64] = {};
    if (enet_address_get_host_ip(&address, text, sizeof text) != 0)
        return "an unknown address";
    return text;
}

bool IsHalfOpen(const ENetPeer& peer)
{
    return peer.state >= ENET_PEER_STATE_CONNECTING && peer.state <= ENET_PEER_STATE_CONNECTION_SUCCEEDED;
}

// The library takes a slot for a peer at its first datagram and frees a silent one only after its peer time-out, so
// a few dozen bytes a second would keep every slot taken. Before each service this frees the slots of handshakes that
// ran out of time or beyond the bounds, and of peers let go that still have not acknowledged it.
void SweepSlots(State& state)
{
    struct Open {
        ENetPeer* peer;
        enet_uint32 age;
    };
    const enet_uint32 now = enet_time_get();
    const auto limit = static_cast<enet_uint32>(std::clamp<std::int64_t>(state.handshakeTimeoutMs, 1, 86400000));
    std::vector<Open> open;
    int expired = 0;
    std::string expiredFrom;
    for (std::size_t i = 0; i < state.server->peerCount; ++i) {
        ENetPeer& peer = state.server->peers[i];
        SlotWatch& watch = state.slots[i];
        if (peer.state == ENET_PEER_STATE_DISCONNECTED || peer.data) {
            watch = {};
            continue;
        }
        if (!watch.watched || watch.connectId != peer.connectID)
            watch = {true, peer.connectID, now};
        const enet_uint32 age = now - watch.since >= 86400000u ? 0 : now - watch.since;
        if (age >= limit) {
            if (IsHalfOpen(peer)) {
                ++expired;
                expiredFrom = AddressText(peer.address);
            }
            enet_peer_reset(&peer);
            watch = {};
            continue;
        }
        if (IsHalfOpen(peer))
            open.push_back({&peer, age});
    }
    if (expired > 0)
        state.log.Write(now, "handshake", LogLevel::Warning,
                        fmt::format("connection attempts are dropped that did not finish their handshake within {} ms "
                                    "({} now, the last from {})",
                                    limit, expired, expiredFrom));
    // Oldest first, so that a bound drops the attempts that have waited longest and a new one gets its turn.
    std::stable_sort(open.begin(), open.end(), [](const Open& a, const Open& b) { return a.age > b.age; });
    auto drop = [&](std::size_t index, std::string_view cause) {
        state.log.Write(now, cause, LogLevel::Warning,
                        fmt::format("the connection table is full: {}; the oldest are dropped", cause));
        enet_peer_reset(open[index].peer);
        open[index].peer = nullptr;
    };
    std::unordered_map<enet_uint32, int> perAddress;
    for (Open& entry : open)
        ++perAddress[entry.peer->address.host];
    for (std::size_t i = 0; i < open.size(); ++i) {
        int& count = perAddress[open[i].peer->address.host];
        if (count <= state.maxHalfOpenPerAddress)
            continue;
        --count;
        drop(i, fmt::format("half-open connections from {} are over its share of {}",
                            AddressText(open[i].peer->address), state.maxHalfOpenPerAddress));
    }
    int left = static_cast<int>(std::count_if(open.begin(), open.end(), [](const Open& o) { return o.peer; }));
    for (std::size_t i = 0; i < open.size() && left > state.maxHalfOpen; ++i) {
        if (!open[i].peer)
            continue;
        --left;
        drop(i, fmt::format("half-open connections are over their bound of {}", state.maxHalfOpen));
    }
}

}  // namespace enet_transport

bool EnsureEnetLibrary()
{
    struct Library {
        Library() { ok = enet_initialize() == 0; }
        ~Library()
        {
            if (ok)
                enet_deinitialize();
        }
        bool ok = false;
    };
    static Library library;
    return library.ok;
}

EnetTransport::EnetTransport() : _state(std::make_unique<enet_transport::State>()) {}

EnetTransport::~EnetTransport()
{
    if (IsServerStarted())
        CloseServer();
    CloseClient();
}

bool EnetTransport::OpenServer(const ServerOptions& options)
{
    _state->sender.Wait();
    if (!EnsureEnetLibrary())
        return false;
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    if (!options.bindAddress.empty() && enet_address_set_host_ip(&address, options.bindAddress.c_str()) != 0)
        return false;
    address.port = options.port;
    // Room for every player, every handshake the bounds allow, and a few peers on their way out.
    const int halfOpen = std::max({options.maxHalfOpen, options.maxHalfOpenPerAddress, 1});
    auto peerCount = static_cast<std::size_t>(options.maxConnections + halfOpen + enet_transport::SparePeers);
    _state->server = enet_host_create(&address, peerCount, ChannelCount + 1, 0, 0);
    if (!_state->server)
        return false;
    _state->handshakeTimeoutMs = options.handshakeTimeoutMs;
    _state->maxHalfOpen = halfOpen;
    _state->maxHalfOpenPerAddress = std::clamp(options.maxHalfOpenPerAddress, 1, halfOpen);
    _state->slots.assign(peerCount, {});
    _state->server->maximumPacketSize = options.maxPacketSize + 64;
    _state->server->maximumWaitingData = options.maxPacketSize * 4;
    _state->maxConnections = options.maxConnections;
    return true;
}

void EnetTransport::CloseServer()
{
    _state->sender.Wait();
    if (!_state->server)
        return;
    for (auto& [id, peer] : _state->peers)
        enet_peer_disconnect_now(peer, enet_transport::GracefulDisconnect);
    enet_host_flush(_state->server);
    _state->peers.clear();
    enet_host_destroy(_state->server);
    _state->server = nullptr;
}

bool EnetTransport::OpenClient(std::string_view address, std::uint16_t port, const ClientOptions& options)
{
    _state->sender.Wait();
    if (!EnsureEnetLibrary())
        return false;
    ENetAddress target{};
    std::string host(address);
    if (enet_address_set_host(&target, host.c_str()) != 0)
        return false;
    target.port = port;
    _state->client = enet_host_create(nullptr, 1, ChannelCount + 1, 0, 0);
    if (!_state->client)
        return false;
    _state->client->maximumPacketSize = options.maxPacketSize + 64;
    _state->client->maximumWaitingData = options.maxPacketSize * 4;
    _state->serverPeer = enet_host_connect(_state->client, &target, ChannelCount + 1, 0);
    if (!_state->serverPeer) {
        enet_host_destroy(_state->client);
        _state->client = nullptr;
        return false;
    }
    enet_peer_timeout(_state->serverPeer, enet_transport::RetransmitLimit, _peerTimeoutMs, _peerTimeoutMs);
    _state->clientConnected = false;
    _state->clientRejected = false;
    _state->clientDisconnectData.clear();
    return true;
}

void EnetTransport::CloseClient()
{
    _state->sender.Wait();
    if (!_state->client)
        return;
    if (_state->serverPeer)
        enet_peer_disconnect_now(_state->serverPeer, enet_transport::GracefulDisconnect);
    enet_host_flush(_state->client);
    enet_host_destroy(_state->client);
    _state->client = nullptr;
    _state->serverPeer = nullptr;
    _state->clientConnected = false;
}

bool EnetTransport::SendToPeer(ConnectionId id, std::uint8_t channel, DeliveryMethod method,
                               std::span<const std::uint8_t> data)
{
    _state->sender.Wait();
    auto found = _state->peers.find(id);
    if (found == _state->peers.end())
        return false;
    return enet_transport::Send(_state->buffers, found->second, channel, enet_transport::FlagsFor(method, data.size()),
                                data);
}

bool EnetTransport::SendToServer(std::uint8_t channel, DeliveryMethod method, std::span<const std::uint8_t> data)
{
    _state->sender.Wait();
    if (!_state->clientConnected)
        return false;
    return enet_transport::Send(_state->buffers, _state->serverPeer, channel,
                                enet_transport::FlagsFor(method, data.size()), data);
}

bool EnetTransport::DisconnectPeer(ConnectionId id, std::span<const std::uint8_t> data)
{
    _state->sender.Wait();
    auto found = _state->peers.find(id);
    if (found == _state->peers.end())
        return false;
    ENetPeer* peer = found->second;
    enet_transport::SendControl(_state->buffers, peer, enet_transport::ControlDisconnectData, data);
    enet_peer_disconnect_later(peer, enet_transport::GracefulDisconnect);
    peer->data = nullptr;
    _state->peers.erase(found);
    PushServerEvent(TransportEvent::Disconnected(id, DisconnectReason::DisconnectPeerCalled));
    return true;
}

void EnetTransport::PollSockets()
{
    _state->sender.Wait();
    if (_state->server)
        PollServer();
    if (_state->client)
        PollClient();
}

void EnetTransport::FlushSockets()
{
    _state->sender.Wait();
    if (_state->client)
        enet_host_flush(_state->client);
    if (!_state->server)
        return;
    if (!enet_transport::Sender::Worthwhile() || !_state->sender.Begin(_state->server))
        enet_host_flush(_state->server);
}

void EnetTransport::PollServer()
{
    ENetEvent event;
    for (std::size_t i = 0; i < _state->server->peerCount; ++i)
        enet_transport::CapResendWaits(&_state->server->peers[i]);
    enet_transport::SweepSlots(*_state);
    // Bounded, so that a flood cannot keep the caller here.
    for (int budget = 100000; budget > 0 && enet_host_service(_state->server, &event, 0) > 0; --budget) {
        const bool last = event.type == ENET_EVENT_TYPE_CONNECT &&
                          static_cast<int>(_state->peers.size()) + 1 == _state->maxConnections;
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                if (static_cast<int>(_state->peers.size()) >= _state->maxConnections) {
                    _state->log.Write(
                        enet_time_get(), "players", LogLevel::Warning,
                        fmt::format("the connection table is full: all {} connections are taken, so {} "
                                    "is refused",
                                    _state->maxConnections, enet_transport::AddressText(event.peer->address)));
                    event.peer->data = nullptr;
                    enet_transport::SendControl(_state->buffers, event.peer, enet_transport::ControlRejected, {});
                    enet_peer_disconnect_later(event.peer, enet_transport::GracefulDisconnect);
                    break;
                }
                ConnectionId id = NewConnectionId();
                enet_transport::SetId(event.peer, id);
                enet_peer_timeout(event.peer, enet_transport::RetransmitLimit, _peerTimeoutMs, _peerTimeoutMs);
                enet_transport::ConfigureThrottle(event.peer);
                _state->peers.emplace(id, event.peer);
                PushServerEvent(TransportEvent::Connected(id));
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                if (event.peer->data && event.channelID < ChannelCount) {
                    PushServerEvent(
                        TransportEvent::Received(enet_transport::IdOf(event.peer), event.channelID,
                                                 {event.packet->data, event.packet->data + event.packet->dataLength}));
                }
                enet_packet_destroy(event.packet);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                if (!event.peer->data)
                    break;
                ConnectionId id = enet_transport::IdOf(event.peer);
                event.peer->data = nullptr;
                _state->peers.erase(id);
                PushServerEvent(TransportEvent::Disconnected(id, event.data == enet_transport::GracefulDisconnect
                                                                     ? DisconnectReason::RemoteConnectionClose
                                                                     : DisconnectReason::Timeout));
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
        // A newcomer that took the last room is weighed by the caller before the next one is read, so that the
        // caller can make room: one read in the same pass would find the table full and be refused unweighed.
        if (last)
            break;
    }
    enet_host_flush(_state->server);
}

void EnetTransport::PollClient()
{
    ENetEvent event;
    if (_state->serverPeer)
        enet_transport::CapResendWaits(_state->serverPeer);
    for (int budget = 100000; budget > 0 && _state->client && enet_host_service(_state->client, &event, 0) > 0;
         --budget) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                _state->clientConnected = true;
                enet_transport::ConfigureThrottle(_state->serverPeer);
                PushClientEvent(TransportEvent::Connected());
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                const std::uint8_t* bytes = event.packet->data;
                std::size_t length = event.packet->dataLength;
                if (event.channelID == enet_transport::ControlChannel) {
                    if (length >= 1 && bytes[0] == enet_transport::ControlRejected)
                        _state->clientRejected = true;
                    else if (length >= 1)
                        _state->clientDisconnectData.assign(bytes + 1, bytes + length);
                } else if (event.channelID < ChannelCount) {
                    TransportEvent data;
                    data.channel = event.channelID;
                    data.data.assign(bytes, bytes + length);
                    PushClientEvent(std::move(data));
                }
                enet_packet_destroy(event.packet);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                DisconnectReason reason = DisconnectReason::Timeout;
                if (_state->clientRejected)
                    reason = DisconnectReason::ConnectionRejected;
                else if (!_state->clientConnected)
                    reason = DisconnectReason::ConnectionFailed;
                else if (event.data == enet_transport::GracefulDisconnect)
                    reason = DisconnectReason::RemoteConnectionClose;
                TransportEvent disconnected = TransportEvent::Disconnected(ServerConnectionId, reason);
                disconnected.data = std::move(_state->clientDisconnectData);
                PushClientEvent(std::move(disconnected));
                // The peer is gone; the host is destroyed when the event is taken.
                _state->serverPeer = nullptr;
                _state->clientConnected = false;
                return;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    if (_state->client)
        enet_host_flush(_state->client);
}

std::size_t EnetTransport::PeerPendingBytes(ConnectionId id) const
{
    _state->sender.Wait();
    auto found = _state->peers.find(id);
    if (found == _state->peers.end())
        return 0;
    ENetPeer* peer = found->second;
    std::size_t bytes = peer->reliableDataInTransit;
    for (ENetListIterator it = enet_list_begin(&peer->outgoingCommands); it != enet_list_end(&peer->outgoingCommands);
         it = enet_list_next(it))
        bytes += reinterpret_cast<ENetOutgoingCommand*>(it)->fragmentLength;
    return bytes;
}

std::int64_t EnetTransport::PeerRoundTripTime(ConnectionId id) const
{
    _state->sender.Wait();
    auto found = _state->peers.find(id);
    return found == _state->peers.end() ? 0 : static_cast<std::int64_t>(found->second->roundTripTime);
}

std::int64_t EnetTransport::PeerSilenceMs(ConnectionId id) const
{
    _state->sender.Wait();
    auto found = _state->peers.find(id);
    if (found == _state->peers.end())
        return -1;
    return static_cast<std::int64_t>(enet_transport::Since(found->second->lastReceiveTime));
}

std::string EnetTransport::PeerAddressOf(ConnectionId id) const
{
    _state->sender.Wait();
    auto found = _state->peers.find(id);
    return found == _state->peers.end() ? std::string() : enet_transport::AddressText(found->second->address);
}

std::int64_t EnetTransport::ServerSilenceMs() const
{
    _state->sender.Wait();
    if (!_state->serverPeer || !_state->clientConnected)
        return -1;
    return static_cast<std::int64_t>(enet_transport::Since(_state->serverPeer->lastReceiveTime));
}

std::int64_t EnetTransport::ServerRoundTripTime() const
{
    _state->sender.Wait();
    return _state->serverPeer && _state->clientConnected ? static_cast<std::int64_t>(_state->serverPeer->roundTripTime)
                                                         : 0;
}

}  // namespace Engine
