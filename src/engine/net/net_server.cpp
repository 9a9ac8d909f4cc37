/*
 * Runs the server's end of the message layer: it turns transport events into a table of
 * connections, moves each through the stages of joining, and drops those that stall or break the
 * protocol. Service feeds arriving datagrams to the base class, which comes back through
 * AcceptsFrame, HandleControlFrame and the handshake's request handlers, and then runs the time
 * limits. Records leave the table through Drop, which tells the base class and the hook. Stage
 * changes take a new generation from one shared counter, which is how a late answer is recognised.
 * Hooks may stop the server or drop connections, so records are looked up again after calling out.
 */
#include "engine/net/net_server.h"

#include <fmt/core.h>

#include <algorithm>
#include <map>
#include <optional>

namespace Engine {

NetServer::NetServer(std::shared_ptr<Transport> transport) : NetEndpoint(std::move(transport))
{
    RegisterHandshake();
}

NetServer::~NetServer()
{
    if (_started) {
        // No hooks from a destructor: a derived part is gone already.
        for (auto& [id, connection] : _connections)
            GetTransport().ServerDisconnect(id);
        GetTransport().StopServer();
    }
}

bool NetServer::Start(const ServerOptions& options)
{
    if (_started)
        return false;
    ServerOptions adjusted = options;
    // The transport must carry whatever the message layer accepts: with the default settings, an
    // option of 65536 bytes is raised to 524288.
    adjusted.maxPacketSize = std::max(options.maxPacketSize, Settings().maxMessageSize);
    // The transport takes one more, so that a newcomer to a full table can be weighed against those still joining.
    _maxConnections = std::max(options.maxConnections, 0);
    // A limit of 16 asks the transport for 17. A negative limit counts as 0 and still asks for 1,
    // so that a remote newcomer can be told why it is refused.
    adjusted.maxConnections = _maxConnections + 1;
    if (!GetTransport().StartServer(adjusted))
        return false;
    _started = true;
    OnStarted();
    return true;
}

void NetServer::Stop()
{
    if (!_started)
        return;
    // Frames queued before the stop are handed to the transport while the peers still exist;
    // PeerClosed forgets them.
    Flush();
    // The loop walks a copy of the ids because Drop erases from the table and runs a hook. The
    // links themselves are closed by StopServer afterwards.
    for (ConnectionId id : ConnectionIds())
        Drop(id, DisconnectReason::DisconnectPeerCalled, 0);
    GetTransport().StopServer();
    _started = false;
    _sceneName.clear();
    OnStopped();
}

void NetServer::Update()
{
    if (!_started)
        return;
    // The first flush sends what the game queued since the last update, the second what handlers
    // queued during Service, so answers do not wait a frame.
    Flush();
    Service();
    if (_started)
        Flush();
}

// Like Update, but frames for remote peers stay in their batches until SendQueued or another full
// flush.
void NetServer::UpdateHoldingSends()
{
    if (!_started)
        return;
    // The host's own client is passed its traffic at the same points as by Update: it reads it in this frame.
    FlushPeer(GetTransport().LocalClientConnectionId());
    Service();
    if (_started)
        FlushPeer(GetTransport().LocalClientConnectionId());
}

void NetServer::SendQueued()
{
    if (_started)
        Flush();
    GetTransport().SendQueued();
}

void NetServer::Service()
{
    BeginUpdate();
    GetTransport().Poll();
    TransportEvent event;
    // A handler or hook may call Stop, so _started is tested again before each event, and once
    // more before the time limits run.
    while (_started && GetTransport().ServerReceive(event)) {
        switch (event.kind) {
            case TransportEvent::Kind::Connected:
                // A refused newcomer never gets a record, so later events that name it fail the
                // contains tests below.
                if (!MakeRoomFor(event.connectionId))
                    break;
                _connections[event.connectionId] = Connection{
                    .stage = ConnectionStage::AwaitingHello, .generation = _nextGeneration++, .stageSinceMs = Now()};
                PeerOpened(event.connectionId);
                // Both the record and the base class's peer exist by now, so the hook can already
                // kick the connection.
                OnPeerConnected(event.connectionId);
                break;
            case TransportEvent::Kind::Data:
                if (_connections.contains(event.connectionId))
                    ReceiveDatagram(event.connectionId, event.data);
                break;
            case TransportEvent::Kind::Disconnected:
                // The link is gone already, so the transport is not asked to disconnect it.
                if (_connections.contains(event.connectionId))
                    Drop(event.connectionId, event.reason, event.socketError);
                break;
        }
    }
    if (!_started)
        return;
    ServiceKeepAlive();
    ExpireRequests();
    ExpireJoins();
}

// Decides whether a new link may have a record, if need be by dropping one that is still joining.
// Connections that have entered never lose their slot here.
bool NetServer::MakeRoomFor(ConnectionId id)
{
    // The host's own client is neither counted against the limit nor refused by it.
    if (IsLocalConnection(id))
        return true;
    int remote = 0;
    // The newcomer has no record yet, so this counts the others: with a limit of 16, the sixteenth
    // remote link sees 15 and passes, and the next sees 16 and must displace one.
    for (auto& [other, connection] : _connections)
        remote += IsLocalConnection(other) ? 0 : 1;
    if (remote < _maxConnections)
        return true;
    const std::int64_t now = Now();
    // Those still joining, by address, oldest first within each.
    std::map<std::string, std::vector<ConnectionId>> joining;
    for (ConnectionId other : ConnectionIds()) {
        const Connection& connection = _connections.at(other);
        // A connection awaiting the server's answer is spared, since the delay is not its own.
        if (!IsLocalConnection(other) && connection.stage < ConnectionStage::Entered && !connection.awaitingAnswer)
            joining[GetTransport().PeerAddress(other)].push_back(other);
    }
    // The ids come in ascending order and the sort is stable, so front() is the one longest in its
    // stage, and the lowest id among equals.
    for (auto& [address, ids] : joining)
        std::stable_sort(ids.begin(), ids.end(), [this](ConnectionId a, ConnectionId b) {
            return _connections.at(a).stageSinceMs < _connections.at(b).stageSinceMs;
        });
    // The address that holds the most joining slots gives one up to a newcomer from an address holding fewer, so
    // that one machine's links cannot keep another's guest out; otherwise a link that has been joining too long goes.
    const std::string from = GetTransport().PeerAddress(id);
    const std::size_t fromCount = joining.contains(from) ? joining[from].size() : 0;
    std::optional<ConnectionId> stalest;
    std::size_t most = 0;
    // If address A has three links joining and the newcomer's address has one, A's oldest goes,
    // however recent it is. With three each, nobody goes by this rule. Links without an address
    // would all fall into one group, so they are left to the age rule below.
    for (auto& [address, ids] : joining)
        if (!address.empty() && address != from && ids.size() > fromCount && ids.size() > most) {
            most = ids.size();
            stalest = ids.front();
        }
    // Each group's front is its oldest, so comparing the fronts finds the oldest of all. At time
    // 5000 with the default 1000 ms, a stage begun at 4000 qualifies and one begun at 4001 does
    // not. The newcomer's own address is included here.
    if (!stalest)
        for (auto& [address, ids] : joining)
            if (_connections.at(ids.front()).stageSinceMs <= now - Settings().crowdedJoinMs &&
                (!stalest || _connections.at(ids.front()).stageSinceMs < _connections.at(*stalest).stageSinceMs))
                stalest = ids.front();
    if (!stalest) {
        Episodes().Write(now, "players", LogLevel::Warning,
                         fmt::format("the connection table is full: all {} player slots are taken, so connection {} "
                                     "is refused",
                                     _maxConnections, id));
        // Never opened here, so no hook hears of it.
        GetTransport().ServerDisconnect(id, RefusalData("the server is full"));
        return false;
    }
    Episodes().Write(
        now, "crowded", LogLevel::Warning,
        fmt::format("the connection table is full: connection {}, which has not entered, gives its slot to "
                    "connection {}",
                    *stalest, id));
    GetTransport().ServerDisconnect(*stalest);
    Drop(*stalest, DisconnectReason::Timeout, 0);
    return true;
}

void NetServer::ExpireJoins()
{
    const std::int64_t now = Now();
    struct Late {
        ConnectionId id;
        std::string_view step;
        std::int64_t limitMs;
    };
    // The late ones are gathered first because Drop erases from the table being walked and runs a
    // hook that may change it further.
    std::vector<Late> late;
    for (auto& [id, connection] : _connections) {
        // An entered client may wait on conditions of its own before it reports ready; the idle bound covers it.
        if (connection.stage >= ConnectionStage::Entered || connection.awaitingAnswer || IsLocalConnection(id))
            continue;
        const Late entry = connection.stage == ConnectionStage::AwaitingHello
                               ? Late{id, "say hello", Settings().helloTimeoutMs}
                               : Late{id, "ask to enter", Settings().enterTimeoutMs};
        // The limit itself is still in time: with 5000 ms, a connection is dropped from 5001 ms
        // on.
        if (now - connection.stageSinceMs > entry.limitMs)
            late.push_back(entry);
    }
    // The step is the log key, so when several are late at once one line per step is written at
    // most, and it names the lowest id.
    std::sort(late.begin(), late.end(), [](const Late& a, const Late& b) { return a.id < b.id; });
    for (const Late& entry : late) {
        Episodes().Write(
            now, entry.step, LogLevel::Warning,
            fmt::format("dropping connection {}: it did not {} within {} ms", entry.id, entry.step, entry.limitMs));
        GetTransport().ServerDisconnect(entry.id);
        Drop(entry.id, DisconnectReason::Timeout, 0);
    }
}

// Gives a sorted copy, so callers can drop connections while walking it and visit them in the same
// order each time.
std::vector<ConnectionId> NetServer::ConnectionIds() const
{
    std::vector<ConnectionId> ids;
    ids.reserve(_connections.size());
    for (auto& [id, connection] : _connections)
        ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// An unknown id gives the same answer as a link that has just opened, so this cannot tell whether
// a connection exists.
ConnectionStage NetServer::Stage(ConnectionId id) const
{
    auto found = _connections.find(id);
    return found == _connections.end() ? ConnectionStage::AwaitingHello : found->second.stage;
}

bool NetServer::IsLocalConnection(ConnectionId id) const
{
    // A negative id is never the host's client, whatever the transport returns.
    return id >= 0 && SharedTransport()->LocalClientConnectionId() == id;
}

bool NetServer::SendMessage(ConnectionId to, std::uint16_t id, std::uint8_t channel, DeliveryMethod method,
                            const PayloadWriter& write)
{
    auto found = _connections.find(to);
    // Before entry nothing is sent and `write` is not run. The comparison relies on the stages
    // being declared in the order of joining.
    if (found == _connections.end() || found->second.stage < ConnectionStage::Entered)
        return false;
    BinaryWriter body;
    body.PutUShort(id);
    if (write)
        write(body);
    return QueueFrame(to, NetProtocol::FrameKind::Message, channel, method, body.Data());
}

void NetServer::SendMessageToAll(std::uint16_t id, std::uint8_t channel, DeliveryMethod method,
                                 const PayloadWriter& write)
{
    // The list includes connections still joining; the fan-out flag keeps the message from them.
    auto ids = ConnectionIds();
    SendMessageToList(ids, id, channel, method, write);
}

void NetServer::SendMessageToList(std::span<const ConnectionId> to, std::uint16_t id, std::uint8_t channel,
                                  DeliveryMethod method, const PayloadWriter& write, ConnectionId except)
{
    // A list that reaches no one (an object seen by none but the host's own client) builds nothing.
    if (std::none_of(to.begin(), to.end(), [except](ConnectionId target) { return target != except; }))
        return;
    BinaryWriter ownBody;
    BinaryWriter ownFrame;
    // `write` may itself send to a list. Such an inner call would reset the shared writers while
    // the outer one is filling them, so it uses its own; the outermost call reuses the shared
    // memory.
    const bool nested = _fanOutBusy;
    BinaryWriter& body = nested ? ownBody : _fanOutBody;
    BinaryWriter& frame = nested ? ownFrame : _fanOutFrame;
    // Puts the flag back to what it was, also when `write` throws. An inner call thus leaves it
    // set for the outer one.
    struct Busy {
        bool& flag;
        bool was;
        ~Busy() { flag = was; }
    } busy{_fanOutBusy, nested};
    _fanOutBusy = true;
    body.Reset();
    body.PutUShort(id);
    if (write)
        write(body);
    frame.Reset();
    WriteFrame(frame, NetProtocol::FrameKind::Message, body.Data());
    // A connection takes fan-outs from the time it enters (see the handshake): its stage never falls below that
    // again.
    QueueBuiltFrameToList(to, except, channel, method, frame.Data());
}

bool NetServer::Kick(ConnectionId id, std::span<const std::uint8_t> data)
{
    if (!_connections.contains(id))
        return false;
    std::vector<std::uint8_t> bytes;
    // The kind byte goes first: data of 5, 6 is sent as 0, 5, 6.
    bytes.push_back(static_cast<std::uint8_t>(NetProtocol::DisconnectKind::Kicked));
    bytes.insert(bytes.end(), data.begin(), data.end());
    // Messages queued before the kick are handed to the transport ahead of the disconnect.
    Flush();
    GetTransport().ServerDisconnect(id, bytes);
    Drop(id, DisconnectReason::DisconnectPeerCalled, 0);
    return true;
}

std::vector<std::uint8_t> NetServer::RefusalData(std::string_view reason)
{
    BinaryWriter writer;
    writer.PutByte(static_cast<std::uint8_t>(NetProtocol::DisconnectKind::Rejected));
    writer.PutString(reason);
    return writer.TakeData();
}

// Takes the connection's record away, so references into the table must not be used after this
// returns.
void NetServer::Refuse(ConnectionId id, std::string_view reason)
{
    Flush();
    GetTransport().ServerDisconnect(id, RefusalData(reason));
    Drop(id, DisconnectReason::ConnectionRejected, 0);
}

// Forgets a connection without touching its link; callers that still have a live link disconnect
// it first.
void NetServer::Drop(ConnectionId id, DisconnectReason reason, int socketError)
{
    // Erasing comes first, so a second Drop of the same id does nothing and the hook runs once per
    // record. Request callbacks that PeerClosed runs with Timeout already find the connection
    // gone.
    if (_connections.erase(id) == 0)
        return;
    PeerClosed(id);
    OnPeerDisconnected(id, reason, socketError);
}

void NetServer::ChangeScene(const std::string& sceneName)
{
    // The name is set before the walk: ready reports for the old scene are refused from here on,
    // and connections still joining are sent the new name when they enter.
    _sceneName = sceneName;
    // Sending may drop a connection, so the walk goes over the ids.
    for (ConnectionId id : ConnectionIds()) {
        auto found = _connections.find(id);
        if (found == _connections.end() || found->second.stage < ConnectionStage::Entered)
            continue;
        Connection& connection = found->second;
        connection.stage = ConnectionStage::Entered;
        // A ready answer still being worked out for the old scene now carries an outdated
        // generation and will be ignored. Clearing awaitingAnswer lets the client report ready for
        // the new scene without waiting for it.
        connection.generation = _nextGeneration++;
        connection.awaitingAnswer = false;
        connection.stageSinceMs = Now();
        // Comes last because it may drop the connection, after which the reference above would
        // dangle.
        SendSceneName(id);
    }
}

void NetServer::SendSceneName(ConnectionId id)
{
    BinaryWriter body;
    body.PutString(_sceneName);
    QueueFrame(id, NetProtocol::FrameKind::SceneChange, 0, DeliveryMethod::ReliableOrdered, body.Data());
}

bool NetServer::SendDatagram(ConnectionId to, std::uint8_t channel, DeliveryMethod method,
                             std::span<const std::uint8_t> data)
{
    return GetTransport().ServerSend(to, channel, method, data);
}

// Ties each kind of frame to the stages in which a client may send it.
bool NetServer::AcceptsFrame(ConnectionId from, NetProtocol::FrameKind kind, NetProtocol::RequestSpace space,
                             std::uint16_t id)
{
    using NetProtocol::FrameKind;
    auto found = _connections.find(from);
    if (found == _connections.end())
        return false;
    ConnectionStage stage = found->second.stage;
    bool awaiting = found->second.awaitingAnswer;
    switch (kind) {
        case FrameKind::Hello:
            return stage == ConnectionStage::AwaitingHello;
        case FrameKind::NotReady:
            return stage == ConnectionStage::Ready;
        case FrameKind::Request:
            if (space == NetProtocol::RequestSpace::BuiltIn) {
                // While the first request awaits its answer the stage is unchanged, so the flag is
                // what turns a repeat away.
                if (id == NetProtocol::EnterGameRequestId)
                    return stage == ConnectionStage::Connected && !awaiting;
                if (id == NetProtocol::ClientReadyRequestId)
                    return stage == ConnectionStage::Entered && !awaiting;
                return false;
            }
            return stage >= ConnectionStage::Entered;
        case FrameKind::Message:
        case FrameKind::Response:
            return stage >= ConnectionStage::Entered;
        // Kinds that the server sends itself, such as HelloAccepted and SceneChange, are not valid
        // from a client.
        default:
            return false;
    }
}

void NetServer::HandleControlFrame(ConnectionId from, NetProtocol::FrameKind kind, BinaryReader& reader)
{
    using NetProtocol::FrameKind;
    // Relies on AcceptsFrame having passed the frame, which takes a known connection; at() throws
    // for an unknown one.
    auto& connection = _connections.at(from);
    if (kind == FrameKind::Hello) {
        std::uint32_t version = reader.GetPackedUInt();
        std::string applicationVersion = reader.GetString();
        if (version != NetProtocol::Version) {
            // Refuse erases the record that `connection` refers to, hence the return straight
            // after it.
            Refuse(from,
                   fmt::format("the network layer differs (server {}, client {})", NetProtocol::Version, version));
            return;
        }
        if (applicationVersion != Settings().applicationVersion) {
            Refuse(from, fmt::format("the game version differs (server \"{}\", client \"{}\")",
                                     Settings().applicationVersion, applicationVersion));
            return;
        }
        connection.stage = ConnectionStage::Connected;
        connection.generation = _nextGeneration++;
        // The time to ask for entry counts from here: with the defaults, a hello 4000 ms after the
        // link opened still leaves the full 10000 ms.
        connection.stageSinceMs = Now();
        QueueFrame(from, FrameKind::HelloAccepted, 0, DeliveryMethod::ReliableOrdered, {});
    } else if (kind == FrameKind::NotReady) {
        // The client stays in the game and keeps receiving messages; it has to report ready again
        // to return to Ready.
        connection.stage = ConnectionStage::Entered;
        connection.generation = _nextGeneration++;
        OnClientNotReady(from);
    }
}

void NetServer::RegisterHandshake()
{
    using NetProtocol::RequestSpace;
    // A stage answers one request at a time: the generation moves on while the answer is awaited, so
    // a repeat is refused as out of stage and a late answer for an old stage is ignored.
    auto serve = [this](ConnectionStage to, bool ready) {
        return [this, to, ready](RequestHandlerData& data, std::shared_ptr<net_detail::ResponderState> state) {
            ConnectionId id = data.connectionId;
            // A report made in an earlier scene is answered as refused and changes nothing; the client ignores
            // that answer and reports again once it has loaded this one.
            if (ready && data.reader.GetString() != _sceneName) {
                net_detail::Answer(state, ResponseCode::Error, {});
                return;
            }
            auto& connection = _connections.at(id);
            // If this takes 8 and a scene change then gives the connection 9, the answer waiting
            // on 8 no longer matches and is dropped.
            std::uint64_t waiting = _nextGeneration++;
            connection.generation = waiting;
            connection.awaitingAnswer = true;
            // The answer may come long after this handler returns, so `accept` holds a copy of the
            // data, whose shared bytes keep the reader valid.
            auto reader = std::make_shared<RequestHandlerData>(data);
            auto accept = [this, id, waiting, to, ready, state, reader](bool ok) {
                auto found = _connections.find(id);
                // Also covers a connection that has gone and a second call of `accept`, since the
                // first call moves the generation on.
                if (found == _connections.end() || found->second.generation != waiting)
                    return;
                found->second.generation = _nextGeneration++;
                found->second.awaitingAnswer = false;
                // Time spent deciding is not charged to the client. After a no it keeps its stage
                // and may ask again, with the full limit to do so.
                found->second.stageSinceMs = Now();
                if (!ok) {
                    net_detail::Answer(state, ResponseCode::Error, {});
                    return;
                }
                found->second.stage = to;
                // Set before the hooks run, so that a message to a list sent from OnClientEntered
                // reaches the newcomer too.
                SetTakesFanOuts(id, true);
                if (ready) {
                    net_detail::Answer(state, ResponseCode::Success, {});
                    OnClientReady(id);
                } else {
                    net_detail::Answer(state, ResponseCode::Success,
                                       [this, id](BinaryWriter& writer) { WriteEnterGameResponse(id, writer); });
                    OnClientEntered(id);
                    // The hook may have kicked the newcomer. The scene name follows the entry
                    // answer and the hook, so the game has handled the entry before it is queued.
                    if (_connections.contains(id))
                        SendSceneName(id);
                }
            };
            // Either reader may call `accept` before it returns or keep it for later; the
            // generation test makes both work.
            if (ready)
                ReadClientReady(id, reader->reader, accept);
            else
                ReadEnterGame(id, reader->reader, accept);
        };
    };
    RegisterRawRequestHandler(RequestSpace::BuiltIn, NetProtocol::EnterGameRequestId,
                              serve(ConnectionStage::Entered, false));
    RegisterRawRequestHandler(RequestSpace::BuiltIn, NetProtocol::ClientReadyRequestId,
                              serve(ConnectionStage::Ready, true));
}

void NetServer::OnPeerMisbehaved(ConnectionId id, std::string_view why)
{
    LogDropped("misbehaved", fmt::format("dropping connection {}: it {}", id, why));
    // The connection may have been dropped already, for instance by a hook; then there is only the
    // log line.
    if (_connections.contains(id)) {
        GetTransport().ServerDisconnect(id);
        Drop(id, DisconnectReason::InvalidProtocol, 0);
    }
}

void NetServer::OnPeerTimedOut(ConnectionId id)
{
    if (_connections.contains(id)) {
        GetTransport().ServerDisconnect(id);
        Drop(id, DisconnectReason::Timeout, 0);
    }
}

}  // namespace Engine
