/*
 * Runs the client's end of a connection through its stages: linked to the server, accepted after
 * the hello, entered into the game, and ready in the current scene. Update takes events from the
 * transport, passes data on for decoding and watches the connect time-out. AcceptsFrame, HoldFrame
 * and HandleControlFrame decide by stage what becomes of a frame. Stop leaves by choice, while End
 * handles every loss or refusal. Both raise _session, as Start does, so a late answer can tell
 * that its connection is gone.
 */
#include "engine/net/net_client.h"

#include <fmt/core.h>

namespace Engine {

NetClient::NetClient(std::shared_ptr<Transport> transport) : NetEndpoint(std::move(transport)) {}

// Only the transport is closed; the OnStopped and OnDisconnected hooks are not called from here.
NetClient::~NetClient()
{
    if (_started)
        GetTransport().StopClient();
}

bool NetClient::Start(std::string_view address, std::uint16_t port, const ClientOptions& options)
{
    if (_started)
        return false;
    ClientOptions adjusted = options;
    // The transport must carry the largest message: a packet limit of 1024 with a message limit of
    // 16384 gives 16384.
    adjusted.maxPacketSize = std::max(options.maxPacketSize, Settings().maxMessageSize);
    if (!GetTransport().StartClient(address, port, adjusted))
        return false;
    ++_session;
    _started = true;
    _startedMs = Now();
    _linked = _accepted = _entered = _ready = _enterPending = false;
    _early.clear();
    _earlyBytes = 0;
    _sceneName.clear();
    OnStarted();
    return true;
}

void NetClient::Stop()
{
    if (!_started)
        return;
    // Hands queued frames to the transport while the link is still open.
    Flush();
    GetTransport().StopClient();
    _started = false;
    _linked = _accepted = _entered = _ready = _enterPending = false;
    _early.clear();
    _earlyBytes = 0;
    // Raised before the hooks run, so an enter or ready answer that is handled from here on finds
    // another number and does nothing.
    ++_session;
    PeerClosed(ServerConnectionId);
    OnStopped();
}

// The first byte of the data, if there is one, tells the kind of disconnect. A rejection carries a
// text, which is logged and passed on as plain bytes; any other kind passes the remaining bytes on
// unread.
void NetClient::End(DisconnectReason reason, int socketError, std::span<const std::uint8_t> data)
{
    std::vector<std::uint8_t> payload;
    if (!data.empty()) {
        auto kind = static_cast<NetProtocol::DisconnectKind>(data[0]);
        if (kind == NetProtocol::DisconnectKind::Rejected) {
            // Set before the text is read, so a rejection with an unreadable text still counts as
            // one, with an empty payload.
            reason = DisconnectReason::ConnectionRejected;
            try {
                BinaryReader reader(data.subspan(1));
                std::string text = reader.GetString();
                payload.assign(text.begin(), text.end());
                Log().Write(Now(), "refused", LogLevel::Warning, fmt::format("the server refused us: {}", text));
            } catch (const ReadError&) {}
        } else {
            payload.assign(data.begin() + 1, data.end());
        }
    }
    // Remembered because all state is cleared before the hooks, which may then start the client
    // again. Without a running client no hook is called.
    bool wasStarted = _started;
    _started = false;
    _linked = _accepted = _entered = _ready = _enterPending = false;
    _early.clear();
    _earlyBytes = 0;
    ++_session;
    GetTransport().StopClient();
    PeerClosed(ServerConnectionId);
    if (wasStarted) {
        OnDisconnected(reason, socketError, payload);
        if (reason == DisconnectReason::ConnectionRejected)
            OnConnectionRefused();
        // A hook that started the client again has made _started true, so the new run is not
        // reported as stopped.
        if (!_started)
            OnStopped();
    }
}

void NetClient::Update()
{
    if (!_started)
        return;
    Flush();
    BeginUpdate();
    GetTransport().PollClient();
    std::uint64_t session = _session;
    TransportEvent event;
    // A handler may stop and restart the client, which makes _started true again but takes
    // _session from 3 to 5. The number ends the loop then, so the new run begins with its own
    // Update.
    while (_started && session == _session && GetTransport().ClientReceive(event)) {
        switch (event.kind) {
            case TransportEvent::Kind::Connected: {
                _linked = true;
                PeerOpened(ServerConnectionId);
                // The hello states the protocol and application versions. The link alone lets
                // nothing else through: _accepted waits for the server's HelloAccepted.
                BinaryWriter hello;
                hello.PutPackedUInt(NetProtocol::Version);
                hello.PutString(Settings().applicationVersion);
                QueueFrame(ServerConnectionId, NetProtocol::FrameKind::Hello, 0, DeliveryMethod::ReliableOrdered,
                           hello.Data());
                break;
            }
            case TransportEvent::Kind::Data:
                if (_linked)
                    ReceiveDatagram(ServerConnectionId, event.data);
                break;
            case TransportEvent::Kind::Disconnected:
                End(event.reason, event.socketError, event.data);
                break;
        }
    }
    if (!_started || session != _session)
        return;
    // Measured from Start, so it covers both the link and the hello. With a limit of 5000 and a
    // start at 1000, time 6000 still waits and 6001 gives up. The reason is Timeout when a link
    // existed, else ConnectionFailed.
    if (!_accepted && Now() - _startedMs > Settings().connectTimeoutMs) {
        Log().Write(Now(), "connect", LogLevel::Warning,
                    fmt::format("the server did not let us in within {} ms ({})", Settings().connectTimeoutMs,
                                _linked ? "it answered no hello" : "no link to it"));
        End(_linked ? DisconnectReason::Timeout : DisconnectReason::ConnectionFailed, 0, {});
        return;
    }
    ServiceKeepAlive();
    ExpireRequests();
    // Sends what the handlers queued during this update without waiting for the next one.
    Flush();
}

// The id goes ahead of the body; an empty writer makes a message of the id alone. False before the
// game is entered.
bool NetClient::SendMessage(std::uint16_t id, std::uint8_t channel, DeliveryMethod method, const PayloadWriter& write)
{
    if (!HasEntered())
        return false;
    BinaryWriter body;
    body.PutUShort(id);
    if (write)
        write(body);
    return QueueFrame(ServerConnectionId, NetProtocol::FrameKind::Message, channel, method, body.Data());
}

void NetClient::SendEnterGame()
{
    if (!IsConnected() || _entered || _enterPending)
        return;
    // Set before the request goes out: it blocks a second request and makes HoldFrame keep early
    // frames.
    _enterPending = true;
    std::uint64_t session = _session;
    SendRequestTo(
        ServerConnectionId, NetProtocol::RequestSpace::BuiltIn, NetProtocol::EnterGameRequestId,
        [this](BinaryWriter& writer) { WriteEnterGame(writer); },
        [this, session](ResponseHandlerData& data, ResponseCode code) {
            if (session != _session)
                return;
            _enterPending = false;
            // Taken out before the hooks run, so nothing they do can change the list being
            // replayed below.
            auto early = std::move(_early);
            _early.clear();
            _earlyBytes = 0;
            if (code == ResponseCode::Success) {
                _entered = true;
                ReadEnterGameResponse(data.reader);
            }
            OnEnterGameResponse(code);
            if (code != ResponseCode::Success && session == _session)
                OnConnectionRefused();
            // Replayed in order of arrival, after the response has been read and reported, so the
            // handlers find the state it brought. The test is repeated for each frame because one
            // may end the session; after a refusal they are all dropped.
            for (auto& [kind, body] : early)
                if (session == _session && HasEntered())
                    DispatchHeldFrame(ServerConnectionId, kind, body);
        },
        30000);
}

void NetClient::SendClientReady()
{
    if (!HasEntered() || _ready)
        return;
    std::uint64_t session = _session;
    std::string scene = _sceneName;
    SendRequestTo(
        ServerConnectionId, NetProtocol::RequestSpace::BuiltIn, NetProtocol::ClientReadyRequestId,
        [this, scene](BinaryWriter& writer) {
            // The scene it is ready in comes first: on a slow link a report made in the last scene reaches the
            // server after it changed scenes, and must not count for the new one.
            writer.PutString(scene);
            WriteClientReady(writer);
        },
        [this, session, scene](ResponseHandlerData&, ResponseCode code) {
            // An answer for scene A that comes after the change to B is ignored, or it would mark
            // the client ready in B.
            if (session != _session || scene != _sceneName)
                return;
            _ready = code == ResponseCode::Success;
            OnClientReadyResponse(code);
            if (code != ResponseCode::Success && session == _session)
                OnConnectionRefused();
        },
        30000);
}

// Takes effect here at once and expects no answer; SendClientReady can then ask again.
void NetClient::SendClientNotReady()
{
    if (!IsReady())
        return;
    _ready = false;
    QueueFrame(ServerConnectionId, NetProtocol::FrameKind::NotReady, 0, DeliveryMethod::ReliableOrdered, {});
}

void NetClient::ClientSceneLoaded()
{
    if (!doNotSendReadyOnSceneLoad)
        SendClientReady();
}

// The id is not used, as the server is the only peer.
bool NetClient::SendDatagram(ConnectionId to, std::uint8_t channel, DeliveryMethod method,
                             std::span<const std::uint8_t> data)
{
    return GetTransport().ClientSend(channel, method, data);
}

// Ties each kind of frame to the stage it belongs to. HelloAccepted passes once. Responses pass
// from _accepted on, because the answer to the enter request arrives before _entered is set.
// Requests pass only in the game's own space.
bool NetClient::AcceptsFrame(ConnectionId from, NetProtocol::FrameKind kind, NetProtocol::RequestSpace space,
                             std::uint16_t id)
{
    using NetProtocol::FrameKind;
    switch (kind) {
        case FrameKind::HelloAccepted:
            return _linked && !_accepted;
        case FrameKind::SceneChange:
            return _entered;
        case FrameKind::Request:
            return _entered && space == NetProtocol::RequestSpace::Game;
        case FrameKind::Message:
            return _entered;
        case FrameKind::Response:
            return _accepted;
        default:
            return false;
    }
}

void NetClient::HandleControlFrame(ConnectionId from, NetProtocol::FrameKind kind, BinaryReader& reader)
{
    if (kind == NetProtocol::FrameKind::HelloAccepted) {
        _accepted = true;
        OnConnected();
        // OnConnected may have stopped the client.
        if (enterGameOnConnect && _started)
            SendEnterGame();
    } else if (kind == NetProtocol::FrameKind::SceneChange) {
        std::string scene = reader.GetString();
        _sceneName = scene;
        // Name and flag change before the hook, so a SendClientReady made from it names the new
        // scene and is not turned away as already ready.
        _ready = false;
        OnServerSceneChange(scene);
    }
}

void NetClient::OnPeerMisbehaved(ConnectionId id, std::string_view why)
{
    Log().Write(Now(), "misbehaved", LogLevel::Warning, fmt::format("leaving the server: it {}", why));
    End(DisconnectReason::InvalidProtocol, 0, {});
}

// Keeps messages and requests that overtake the answer to the enter request, as order holds only
// within a channel. True means the frame is dealt with, even when it ended the connection.
bool NetClient::HoldFrame(ConnectionId from, NetProtocol::FrameKind kind, std::span<const std::uint8_t> body)
{
    using NetProtocol::FrameKind;
    if (!_enterPending || !_accepted || (kind != FrameKind::Message && kind != FrameKind::Request))
        return false;
    // With a limit of 1000 and 900 held, 100 more bytes fit and 101 end the connection.
    if (_earlyBytes + body.size() > Settings().maxPendingBytes) {
        OnPeerMisbehaved(from, "sends too much before it lets us in");
        return true;
    }
    _earlyBytes += body.size();
    // Copied, because the frame is replayed after the received data is gone.
    _early.emplace_back(kind, std::vector<std::uint8_t>(body.begin(), body.end()));
    return true;
}

// Ends without data, so OnDisconnected gets Timeout and an empty payload.
void NetClient::OnPeerTimedOut(ConnectionId id)
{
    End(DisconnectReason::Timeout, 0, {});
}

}  // namespace Engine
