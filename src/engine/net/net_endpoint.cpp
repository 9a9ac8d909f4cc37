/*
 * Packs frames into one batch per peer, channel and delivery method, unpacks and routes arriving
 * datagrams, and pairs requests with their responses. Outgoing frames end in the Peer overload of
 * QueueBuiltFrame and leave through SendBatch, either when a batch fills or on Flush. Incoming
 * data passes ReceiveDatagram, which checks it whole, then DispatchFrame, which picks a handler by
 * kind. The peer table and the table of pending requests are shared by both directions, and
 * handlers or callbacks may change them in mid-call, so entries are looked up again or moved out
 * before foreign code runs. BeginUpdate resets the per-update counts, so it belongs before an
 * update's datagrams; ExpireRequests and ServiceKeepAlive do the work that depends on time.
 */
#include "engine/net/net_endpoint.h"

#include <fmt/core.h>

#include <algorithm>
#include <chrono>

namespace Engine {

namespace net_endpoint {
// Keep-alives travel reliably: a transport may shed unreliable traffic on a poor link for as long as it
// likes (reliable UDP throttles it), and a peer must not time out while its link still carries data.
constexpr DeliveryMethod KeepAliveMethod = DeliveryMethod::ReliableUnordered;
}  // namespace net_endpoint

namespace net_detail {

// What a request handler needs to answer, now or later: the addressing that SendResponse writes
// back, and whether an answer was already given. It is held by shared pointer, so it can outlive
// the handler call.
struct ResponderState {
    // Points at the endpoint's _self cell without owning it; once the endpoint is destroyed the
    // lock fails, and a late answer goes nowhere instead of reaching freed memory.
    std::weak_ptr<NetEndpoint*> endpoint;
    ConnectionId to = 0;
    NetProtocol::RequestSpace space = NetProtocol::RequestSpace::Game;
    std::uint16_t id = 0;
    std::uint32_t serial = 0;
    bool answered = false;
};

// The first answer wins. HandleRequestFrame relies on this: after a handler throws it answers with
// an error code, which does nothing if the handler had already answered.
void Answer(const std::shared_ptr<ResponderState>& state, ResponseCode code, const PayloadWriter& write)
{
    if (!state || state->answered)
        return;
    // Set before anything is sent, so that a second call made from within the payload writer finds
    // the request already answered.
    state->answered = true;
    auto endpoint = state->endpoint.lock();
    if (!endpoint)
        return;
    (*endpoint)->SendResponse(state->to, state->space, state->id, state->serial, code, write);
}

}  // namespace net_detail

// A steady clock does not jump when the wall clock is set, which deadlines and silence checks
// need. Its zero point is arbitrary, so only differences between readings taken on the same
// machine mean anything.
std::int64_t SteadyClockMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

NetEndpoint::NetEndpoint(std::shared_ptr<Transport> transport)
    : _transport(std::move(transport)), _self(std::make_shared<NetEndpoint*>(this))
{}

NetEndpoint::~NetEndpoint() = default;

std::int64_t NetEndpoint::RoundTripTime(ConnectionId id) const
{
    // The transport's own measure, where it has one, is free of the wait behind other reliable data.
    std::int64_t measured =
        id == ServerConnectionId ? _transport->ClientRoundTripTime() : _transport->RoundTripTime(id);
    // Zero or less counts as no measure, and the value from our own ping and pong frames is used;
    // an unknown peer yields 0.
    if (measured > 0)
        return measured;
    auto found = _peers.find(id);
    return found == _peers.end() ? 0 : found->second.roundTripMs;
}

std::vector<std::uint8_t> NetEndpoint::BuildFrame(NetProtocol::FrameKind kind, std::span<const std::uint8_t> body)
{
    BinaryWriter writer;
    WriteFrame(writer, kind, body);
    return writer.TakeData();
}

// The layout of a frame is one kind byte, the packed body length, then the body. The length lets
// several frames share a datagram, and a frame without a body still carries its zero length.
void NetEndpoint::WriteFrame(BinaryWriter& writer, NetProtocol::FrameKind kind, std::span<const std::uint8_t> body)
{
    writer.PutByte(static_cast<std::uint8_t>(kind));
    writer.PutPackedULong(body.size());
    writer.PutRaw(body);
}

bool NetEndpoint::QueueFrame(ConnectionId to, NetProtocol::FrameKind kind, std::uint8_t channel, DeliveryMethod method,
                             std::span<const std::uint8_t> body)
{
    auto frame = BuildFrame(kind, body);
    return QueueBuiltFrame(to, channel, method, frame);
}

// Takes a frame that is already encoded, so one encoding can serve several peers. Returns false
// for a channel out of range or an unknown peer, and nothing is queued then.
bool NetEndpoint::QueueBuiltFrame(ConnectionId to, std::uint8_t channel, DeliveryMethod method,
                                  std::span<const std::uint8_t> frame)
{
    if (channel >= ChannelCount)
        return false;
    Peer* peer = PeerOf(to);
    if (peer == nullptr)
        return false;
    return QueueBuiltFrame(to, *peer, channel, method, frame);
}

// Peers not marked by SetTakesFanOuts are passed over here only; frames addressed to one of them
// directly still go out.
void NetEndpoint::QueueBuiltFrameToList(std::span<const ConnectionId> to, ConnectionId except, std::uint8_t channel,
                                        DeliveryMethod method, std::span<const std::uint8_t> frame)
{
    if (channel >= ChannelCount)
        return;
    // Every moving entity's state is such a fan-out to the players near it: each target is looked up once.
    for (ConnectionId target : to) {
        if (target == except)
            continue;
        // Looked up afresh for each target: a send may drop a peer, and with it move the others.
        Peer* peer = PeerOf(target);
        if (peer != nullptr && peer->takesFanOuts)
            QueueBuiltFrame(target, *peer, channel, method, frame);
    }
}

// Builds a direct table from id to peer, indexed by the distance from the lowest id. It holds raw
// pointers into the peer map, so it must be rebuilt after every insertion or removal, as
// PeerOpened and PeerClosed do.
void NetEndpoint::RebuildPeerSlots()
{
    _peerSlots.clear();
    _peerSlotBase = 0;
    _peerSlotsCover = true;
    if (_peers.empty())
        return;
    ConnectionId lowest = _peers.begin()->first;
    ConnectionId highest = lowest;
    for (const auto& [id, peer] : _peers) {
        lowest = std::min(lowest, id);
        highest = std::max(highest, id);
    }
    // After much coming and going the ids may lie far apart: the map serves then.
    const std::uint64_t span = static_cast<std::uint64_t>(highest) - static_cast<std::uint64_t>(lowest);
    // Allows up to four slots per peer plus 64. With three peers the limit is 76: ids 5, 6 and 80
    // span 75 and get a table of 76 slots, while 5, 6 and 81 span 76 and are left to the map.
    if (span >= 4 * _peers.size() + 64) {
        _peerSlotsCover = false;
        return;
    }
    _peerSlotBase = lowest;
    _peerSlots.assign(static_cast<std::size_t>(span) + 1, nullptr);
    for (auto it = _peers.begin(); it != _peers.end(); ++it)
        _peerSlots[static_cast<std::uint64_t>(it->first) - static_cast<std::uint64_t>(lowest)] = &it.value();
}

// An unknown id is ignored. The setting lives in the peer record, so opening the id again returns
// it to the default.
void NetEndpoint::SetTakesFanOuts(ConnectionId id, bool takes)
{
    auto found = _peers.find(id);
    if (found != _peers.end())
        found.value().takesFanOuts = takes;
}

// Every queued frame ends here: it is checked against the peer's limit of waiting bytes, then
// appended to the batch of its channel and method. A false result means the frame was refused and
// the peer reported through OnPeerMisbehaved, which may drop it, so the peer reference should not
// be used afterwards.
bool NetEndpoint::QueueBuiltFrame(ConnectionId to, Peer& peer, std::uint8_t channel, DeliveryMethod method,
                                  std::span<const std::uint8_t> frame)
{
    // The transport is asked once per update at most. Bytes handed over since then are added by
    // hand and counted as still waiting, even if some have already left.
    if (!peer.pendingKnown) {
        peer.transportPending = _transport->PendingBytes(to);
        peer.sentSinceCheck = 0;
        peer.pendingKnown = true;
    }
    // Counts what the transport holds, what was sent since asking, and what is still batched. With
    // a limit of 1000 and 600, 200 and 150 bytes in those places, a frame of 50 just fits and one
    // of 51 is refused.
    if (peer.transportPending + peer.sentSinceCheck + peer.batchedBytes + frame.size() > _settings.maxPendingBytes) {
        OnPeerMisbehaved(to, "too much data waits for it");
        return false;
    }
    // A peer holds one batch for each channel and method.
    Batch* batch = nullptr;
    for (auto& candidate : peer.batches)
        if (candidate.channel == channel && candidate.method == method) {
            batch = &candidate;
            break;
        }
    if (!batch) {
        // Adding a batch may move the others in memory, so the pointer is taken only after the
        // insertion.
        peer.batches.push_back(Batch{channel, method, {}});
        batch = &peer.batches.back();
    }
    // Sends the earlier frames first if this one would overfill the batch, which also keeps their
    // order. With a batch size of 1200 and 1000 bytes gathered, a frame of 300 sends the 1000 and
    // starts a new batch of 301, mark included.
    if (!batch->bytes.empty() && batch->bytes.size() + frame.size() > _settings.batchSize)
        SendBatch(to, peer, *batch);
    // The mark opens each datagram and is counted in batchedBytes too, because SendBatch subtracts
    // the full size of the batch.
    if (batch->bytes.empty()) {
        batch->bytes.push_back(NetProtocol::DatagramMark);
        ++peer.batchedBytes;
    }
    batch->bytes.insert(batch->bytes.end(), frame.begin(), frame.end());
    peer.batchedBytes += frame.size();
    // A frame that alone reaches the batch size travels at once in a datagram of its own;
    // batchSize is a point at which to send, not a cap on frame size.
    if (batch->bytes.size() >= _settings.batchSize)
        SendBatch(to, peer, *batch);
    return true;
}

// Moves the bytes from the batched count to the sent count, so the sum checked in QueueBuiltFrame
// stays the same. The batch itself remains in the list, empty, for the next frame of its channel
// and method.
void NetEndpoint::SendBatch(ConnectionId to, Peer& peer, Batch& batch)
{
    // One byte would be the mark alone, with no frame behind it.
    if (batch.bytes.size() > 1)
        SendDatagram(to, batch.channel, batch.method, batch.bytes);
    peer.batchedBytes -= batch.bytes.size();
    peer.sentSinceCheck += batch.bytes.size();
    batch.bytes.clear();
}

void NetEndpoint::Flush()
{
    for (auto it = _peers.begin(); it != _peers.end(); ++it) {
        Peer& peer = it.value();
        for (auto& batch : peer.batches)
            SendBatch(it->first, peer, batch);
    }
}

void NetEndpoint::FlushPeer(ConnectionId id)
{
    auto found = _peers.find(id);
    if (found == _peers.end())
        return;
    Peer& peer = found.value();
    for (auto& batch : peer.batches)
        SendBatch(id, peer, batch);
}

// Starts a new counting period: the flood limit covers all datagrams of a peer between two calls,
// and the next frame queued for a peer asks the transport for its pending bytes again.
void NetEndpoint::BeginUpdate()
{
    for (auto it = _peers.begin(); it != _peers.end(); ++it) {
        it.value().framesThisUpdate = 0;
        it.value().pendingKnown = false;
    }
}

void NetEndpoint::LogDropped(std::string_view key, std::string_view text)
{
    _log.Write(Now(), key, LogLevel::Warning, text);
}

// A datagram is taken whole or not at all: one bad frame at its end keeps the good ones before it
// from acting.
void NetEndpoint::ReceiveDatagram(ConnectionId from, std::span<const std::uint8_t> data)
{
    if (!_peers.contains(from))
        return;
    if (data.size() > _settings.maxMessageSize) {
        LogDropped("oversized",
                   fmt::format("dropped {} bytes from {}: over the message size limit", data.size(), from));
        return;
    }
    // Read twice: once to check the whole datagram before any of it acts, then to hand each frame on. Every
    // datagram passes here, so the frames are not gathered in a list of their own.
    struct Frame {
        NetProtocol::FrameKind kind;
        std::span<const std::uint8_t> body;
    };
    auto next = [](BinaryReader& reader) {
        auto kind = static_cast<NetProtocol::FrameKind>(reader.GetByte());
        std::uint64_t length = reader.GetPackedULong();
        // Compared as 64 bits before the cast below, so a huge length cannot be cut down to one
        // that seems to fit.
        if (length > reader.Remaining())
            throw ReadError("frame longer than its datagram");
        if (kind < NetProtocol::FrameKind::Hello || kind > NetProtocol::FrameKind::NotReady)
            throw ReadError("unknown frame kind");
        return Frame{kind, reader.GetRaw(static_cast<std::size_t>(length))};
    };
    int frameCount = 0;
    try {
        BinaryReader reader(data);
        if (reader.GetByte() != NetProtocol::DatagramMark)
            throw ReadError("not one of our datagrams");
        for (; !reader.AtEnd(); ++frameCount)
            next(reader);
    } catch (const ReadError& error) {
        LogDropped("malformed", fmt::format("dropped a malformed datagram from {}: {}", from, error.what()));
        return;
    }
    // Only a well-formed datagram gets this far, so malformed data does not keep a peer alive. One
    // that holds just the mark has no frames but still counts as a sign of life.
    Peer& peer = _peers.find(from).value();
    peer.lastReceivedMs = Now();
    peer.stallReported = false;
    // The whole datagram is counted before any of its frames is handled. With a limit of 100 and
    // 90 frames already seen, a datagram of 11 makes 101 and none of the 11 is handled.
    peer.framesThisUpdate += frameCount;
    if (peer.framesThisUpdate > _settings.maxFramesPerUpdate) {
        OnPeerMisbehaved(from, "floods");
        return;
    }
    BinaryReader reader(data);
    reader.GetByte();
    while (!reader.AtEnd()) {
        // A frame's handler may close this peer; the frames left in the datagram are then
        // discarded.
        if (!_peers.contains(from))
            return;
        Frame frame = next(reader);
        DispatchFrame(from, frame.kind, frame.body);
    }
}

// Failures derived from std::exception end here, in the log, so one failing frame does not stop
// the frames after it.
void NetEndpoint::DispatchFrame(ConnectionId from, NetProtocol::FrameKind kind, std::span<const std::uint8_t> body)
{
    using NetProtocol::FrameKind;
    BinaryReader reader(body);
    try {
        switch (kind) {
            // The stamp goes back unchanged. It is from the sender's clock and only the sender
            // interprets it, so the two clocks need not agree.
            case FrameKind::Ping: {
                std::int64_t sent = reader.GetPackedLong();
                BinaryWriter pong;
                pong.PutPackedLong(sent);
                QueueFrame(from, FrameKind::Pong, 0, net_endpoint::KeepAliveMethod, pong.Data());
                return;
            }
            case FrameKind::Pong: {
                std::int64_t sent = reader.GetPackedLong();
                std::int64_t elapsed = Now() - sent;
                auto peer = _peers.find(from);
                // A ping stamped 5000 whose pong is handled at 5042 gives 42 ms. The stamp comes
                // back from the peer, so a negative time or one of ten minutes and more is ignored
                // and the last value stays.
                if (elapsed >= 0 && elapsed < 600000 && peer != _peers.end())
                    peer.value().roundTripMs = elapsed;
                return;
            }
            case FrameKind::Message: {
                std::uint16_t id = reader.GetUShort();
                if (!AcceptsFrame(from, kind, NetProtocol::RequestSpace::Game, id)) {
                    // The hold gets the complete body, id included, so that the frame can later be
                    // dispatched again from its start. The warning is logged only if the hold
                    // declines it.
                    if (!HoldFrame(from, kind, body))
                        LogDropped("stage",
                                   fmt::format("dropped message {} from {}: not valid in its stage", id, from));
                    return;
                }
                auto handler = _messageHandlers.find(id);
                if (handler == _messageHandlers.end())
                    return;
                MessageHandler call = handler->second;  // the handler may unregister itself
                MessageContext context{from, _transport.get(), reader};
                call(context);
                return;
            }
            case FrameKind::Request:
                HandleRequestFrame(from, body);
                return;
            case FrameKind::Response:
                HandleResponseFrame(from, body);
                return;
            default:
                if (!AcceptsFrame(from, kind, NetProtocol::RequestSpace::BuiltIn, 0)) {
                    LogDropped("stage", fmt::format("dropped frame {} from {}: not valid in its stage",
                                                    static_cast<int>(kind), from));
                    return;
                }
                HandleControlFrame(from, kind, reader);
                return;
        }
    } catch (const ReadError& error) {
        LogDropped("unreadable", fmt::format("dropped an unreadable frame from {}: {}", from, error.what()));
    } catch (const std::exception& error) {
        _log.Write(Now(), "handler", LogLevel::Error,
                   fmt::format("a handler failed on a frame from {}: {}", from, error.what()));
    }
}

// Reads the space, id and serial, then calls the handler registered for that pair of space and id.
// A header that cannot be read throws to DispatchFrame and gets no answer, as there is no reliable
// serial to answer to.
void NetEndpoint::HandleRequestFrame(ConnectionId from, std::span<const std::uint8_t> body)
{
    BinaryReader header(body);
    auto space = static_cast<NetProtocol::RequestSpace>(header.GetByte());
    std::uint16_t id = header.GetUShort();
    std::uint32_t serial = header.GetPackedUInt();
    if (space != NetProtocol::RequestSpace::Game && space != NetProtocol::RequestSpace::BuiltIn)
        throw ReadError("unknown request space");
    if (!AcceptsFrame(from, NetProtocol::FrameKind::Request, space, id)) {
        // Only game requests are offered to the hold; a built-in request at the wrong stage is
        // dropped.
        if (space != NetProtocol::RequestSpace::Game || !HoldFrame(from, NetProtocol::FrameKind::Request, body))
            LogDropped("stage", fmt::format("dropped request {} from {}: not valid in its stage", id, from));
        return;
    }
    auto state = std::make_shared<net_detail::ResponderState>();
    state->endpoint = _self;
    state->to = from;
    state->space = space;
    state->id = id;
    state->serial = serial;
    auto handler = _requestHandlers.find(Key(space, id));
    if (handler == _requestHandlers.end()) {
        // Answering at once spares the asker from waiting for its timeout.
        net_detail::Answer(state, ResponseCode::Unimplemented, {});
        return;
    }
    RequestHandlerData data;
    data.requestType = id;
    data.connectionId = from;
    data.requestId = serial;
    // The body is only a view into the received datagram. The payload is copied into shared
    // storage, and the reader runs over that copy, so a handler that keeps the bytes can read them
    // after this call.
    data.bytes =
        std::make_shared<const std::vector<std::uint8_t>>(header.RemainingData().begin(), header.RemainingData().end());
    data.reader = BinaryReader(*data.bytes);
    RawRequestHandler call = handler->second;
    try {
        call(data, state);
    } catch (const ReadError& error) {
        LogDropped("unreadable", fmt::format("request {} from {} could not be read: {}", id, from, error.what()));
        net_detail::Answer(state, ResponseCode::Error, {});
    } catch (const std::exception& error) {
        _log.Write(Now(), "handler", LogLevel::Error,
                   fmt::format("the handler of request {} failed: {}", id, error.what()));
        net_detail::Answer(state, ResponseCode::Exception, {});
    }
}

// Repeats the space, id and serial of the request, which HandleResponseFrame on the other side
// compares with its pending entry. If the peer is gone by now, nothing is queued.
void NetEndpoint::SendResponse(ConnectionId to, NetProtocol::RequestSpace space, std::uint16_t id, std::uint32_t serial,
                               ResponseCode code, const PayloadWriter& write)
{
    BinaryWriter body;
    body.PutByte(static_cast<std::uint8_t>(space));
    body.PutUShort(id);
    body.PutPackedUInt(serial);
    body.PutByte(static_cast<std::uint8_t>(code));
    if (write)
        write(body);
    QueueFrame(to, NetProtocol::FrameKind::Response, 0, DeliveryMethod::ReliableOrdered, body.Data());
}

void NetEndpoint::HandleResponseFrame(ConnectionId from, std::span<const std::uint8_t> body)
{
    BinaryReader header(body);
    auto space = static_cast<NetProtocol::RequestSpace>(header.GetByte());
    std::uint16_t id = header.GetUShort();
    std::uint32_t serial = header.GetPackedUInt();
    std::uint8_t codeByte = header.GetByte();
    auto found = _pending.find(serial);
    // Only the peer that was asked may answer, and only once.
    if (found == _pending.end() || found->second.to != from || found->second.id != id || found->second.space != space) {
        LogDropped("response", fmt::format("dropped an unexpected response {} from {}", id, from));
        return;
    }
    // A code beyond the last known one becomes Error, so callbacks never see a value outside the
    // enumeration.
    auto code = codeByte <= static_cast<std::uint8_t>(ResponseCode::Exception) ? static_cast<ResponseCode>(codeByte)
                                                                               : ResponseCode::Error;
    ResponseHandlerData data;
    data.requestType = id;
    data.connectionId = from;
    data.requestId = serial;
    data.bytes =
        std::make_shared<const std::vector<std::uint8_t>>(header.RemainingData().begin(), header.RemainingData().end());
    data.reader = BinaryReader(*data.bytes);
    // Moved out and erased before the callback runs: the callback may send requests or close the
    // peer, both of which change the table, and a repeated response finds no entry any more.
    PendingRequest pending = std::move(found->second);
    _pending.erase(found);
    Complete(serial, pending, data, code);
}

// Runs the handler registered for the request id, if it is a game request, and then the callback
// given with this request. Responses, timeouts and closed peers all finish here; the latter two
// bring empty data and the Timeout code.
void NetEndpoint::Complete(std::uint32_t serial, PendingRequest& pending, ResponseHandlerData& data, ResponseCode code)
{
    auto run = [&](const RawResponseCallback& callback) {
        if (!callback)
            return;
        std::size_t start = data.reader.Position();
        try {
            callback(data, code);
        } catch (const ReadError& error) {
            LogDropped("unreadable", fmt::format("response {} could not be read: {}", data.requestType, error.what()));
            // The callback still gets its record, default-filled.
            ResponseHandlerData empty;
            empty.requestType = data.requestType;
            empty.connectionId = data.connectionId;
            empty.requestId = data.requestId;
            try {
                // A callback that fails to read its response is thus called twice, the second time
                // with empty data and Error, so whatever it did before reading may happen again.
                callback(empty, ResponseCode::Error);
            } catch (const std::exception& again) {
                _log.Write(Now(), "handler", LogLevel::Error, again.what());
            }
        } catch (const std::exception& error) {
            _log.Write(Now(), "handler", LogLevel::Error,
                       fmt::format("a response callback of request {} failed: {}", data.requestType, error.what()));
        }
        // Rewinds to where this callback began, so that the second one reads the same payload from
        // its start. Without bytes, as after a timeout, there is nothing to rewind.
        if (data.bytes)
            data.reader = BinaryReader(*data.bytes), data.reader.Skip(start);
    };
    if (pending.space == NetProtocol::RequestSpace::Game) {
        auto registered = _responseHandlers.find(pending.id);
        if (registered != _responseHandlers.end()) {
            RawResponseCallback copy = registered->second;
            run(copy);
        }
    }
    run(pending.callback);
}

// Sends a request and remembers its callback under a new serial. False means that nothing is
// pending and the callback will not be called, so the caller has to deal with the failure itself.
bool NetEndpoint::SendRequestTo(ConnectionId to, NetProtocol::RequestSpace space, std::uint16_t id,
                                const PayloadWriter& write, RawResponseCallback callback, std::int64_t timeoutMs)
{
    if (!_peers.contains(to))
        return false;
    // Taken before the payload writer runs, so a request sent from inside that writer gets a
    // different serial. On wrapping round, 0 is skipped.
    std::uint32_t serial = _nextSerial++;
    if (_nextSerial == 0)
        _nextSerial = 1;
    BinaryWriter body;
    body.PutByte(static_cast<std::uint8_t>(space));
    body.PutUShort(id);
    body.PutPackedUInt(serial);
    if (write)
        write(body);
    if (!QueueFrame(to, NetProtocol::FrameKind::Request, 0, DeliveryMethod::ReliableOrdered, body.Data()))
        return false;
    // Entered only once the frame is queued, so a refused request leaves no entry behind. Sent at
    // 1000 with a timeout of 30000, it expires at the first check at or after 31000.
    _pending[serial] = PendingRequest{to, id, space, Now() + timeoutMs, std::move(callback)};
    return true;
}

// Serials are gathered first and each is looked up again before use, because a callback may add
// requests or close a peer and so remove entries gathered here.
void NetEndpoint::ExpireRequests()
{
    std::int64_t now = Now();
    std::vector<std::uint32_t> expired;
    for (auto& [serial, pending] : _pending)
        if (now >= pending.deadlineMs)
            expired.push_back(serial);
    for (std::uint32_t serial : expired) {
        auto found = _pending.find(serial);
        if (found == _pending.end())
            continue;
        PendingRequest pending = std::move(found->second);
        _pending.erase(found);
        ResponseHandlerData data;
        data.requestType = pending.id;
        data.connectionId = pending.to;
        data.requestId = serial;
        Complete(serial, pending, data, ResponseCode::Timeout);
    }
}

// Replaces any record under the same id, along with its unsent batches. Both times start at now,
// so a new peer is not taken for silent and gets its first ping after a full interval.
void NetEndpoint::PeerOpened(ConnectionId id)
{
    std::int64_t now = Now();
    Peer peer;
    peer.lastReceivedMs = now;
    peer.lastPingMs = now;
    _peers.insert_or_assign(id, std::move(peer));
    RebuildPeerSlots();
}

void NetEndpoint::PeerClosed(ConnectionId id)
{
    // The peer goes first, so a callback below that tries to send to it again gets false. Batches
    // not yet flushed are lost with it.
    _peers.erase(id);
    RebuildPeerSlots();
    std::vector<std::uint32_t> orphaned;
    for (auto& [serial, pending] : _pending)
        if (pending.to == id)
            orphaned.push_back(serial);
    for (std::uint32_t serial : orphaned) {
        auto found = _pending.find(serial);
        if (found == _pending.end())
            continue;
        PendingRequest pending = std::move(found->second);
        _pending.erase(found);
        ResponseHandlerData data;
        data.requestType = pending.id;
        data.connectionId = id;
        data.requestId = serial;
        // The requests it left open are reported as Timeout at once, without waiting for their
        // deadlines.
        Complete(serial, pending, data, ResponseCode::Timeout);
    }
}

// Pings the peers that are due and reports the silent ones. A peer is silent if neither our frames
// nor the transport have heard from it within timeoutMs, or if none of our datagrams has arrived
// for longer than idleTimeoutMs, however alive its link is.
void NetEndpoint::ServiceKeepAlive()
{
    std::int64_t now = Now();
    std::vector<ConnectionId> silent;
    std::vector<ConnectionId> due;
    for (auto it = _peers.begin(); it != _peers.end(); ++it) {
        Peer& peer = it.value();
        if (now - peer.lastReceivedMs > _settings.timeoutMs) {
            // A transport that still hears the peer (its own keep-alives, acknowledgements) keeps it:
            // on a poor link our frames may wait behind a resent one while the link itself lives. Not for ever,
            // though: a peer that only acknowledges would hold its slot for good.
            std::int64_t heard =
                it->first == ServerConnectionId ? _transport->ClientSilenceMs() : _transport->SilenceMs(it->first);
            // A negative value from the transport counts as silence, so then only the arrival of
            // our own datagrams keeps the peer.
            if (heard < 0 || heard > _settings.timeoutMs) {
                silent.push_back(it->first);
                continue;
            }
            if (now - peer.lastReceivedMs > _settings.idleTimeoutMs) {
                _episodes.Write(now, "idle", LogLevel::Warning,
                                fmt::format("dropping {}: nothing of ours has arrived from it for {} ms, though its "
                                            "link lives",
                                            it->first, now - peer.lastReceivedMs));
                silent.push_back(it->first);
                continue;
            }
            // Warns once per stall; ReceiveDatagram clears the flag when a valid datagram arrives.
            // The peer stays and is still pinged below.
            if (!peer.stallReported) {
                peer.stallReported = true;
                _log.Write(now, "stalled", LogLevel::Warning,
                           fmt::format("nothing has arrived from {} for {} ms although its link lives ({} bytes "
                                       "wait for it)",
                                       it->first, now - peer.lastReceivedMs, _transport->PendingBytes(it->first)));
            }
        }
        if (now - peer.lastPingMs >= _settings.pingIntervalMs) {
            peer.lastPingMs = now;
            due.push_back(it->first);
        }
    }
    // Queueing may drop a peer, so the pings go out after the walk.
    BinaryWriter ping;
    ping.PutPackedLong(now);
    for (ConnectionId id : due)
        QueueFrame(id, NetProtocol::FrameKind::Ping, 0, net_endpoint::KeepAliveMethod, ping.Data());
    // Reported last, after the walk and the pings, since the override may close the peer and so
    // change the map.
    for (ConnectionId id : silent)
        OnPeerTimedOut(id);
}

}  // namespace Engine
