#pragma once

#include "engine/base/task_source.h"
#include "engine/net/net_log.h"
#include "engine/net/net_messages.h"
#include "engine/net/net_protocol.h"
#include "engine/net/transport.h"

#include <tsl/ordered_map.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

struct NetSettings {
    std::int64_t timeoutMs = 10000;      ///< A peer silent this long is dropped.
    std::int64_t pingIntervalMs = 1000;  ///< Keeps idle links alive and measures the round trip.
    /// A peer from which nothing of ours arrives this long is dropped even while its link lives: a live peer pings
    /// every second, so one that only acknowledges holds a slot for nothing.
    std::int64_t idleTimeoutMs = 30000;
    /// A server drops a connection that has not said hello this long after its link opened, or has not asked to
    /// enter this long after its hello. Time the server itself takes to answer does not count.
    std::int64_t helloTimeoutMs = 5000;
    std::int64_t enterTimeoutMs = 10000;
    /// When the table is full, a connection that has not entered after this long may give its slot to a new one.
    std::int64_t crowdedJoinMs = 1000;
    /// A client that the server has not let in (link and hello) this long after starting gives up.
    std::int64_t connectTimeoutMs = 10000;
    std::size_t maxMessageSize = 512 * 1024;        ///< Larger datagrams from a peer are dropped.
    std::size_t maxPendingBytes = 8 * 1024 * 1024;  ///< A peer with more unsent data than this is dropped.
    std::size_t batchSize = 1372;                   ///< Frames are packed up to what one datagram holds unsplit.
    int maxFramesPerUpdate = 20000;                 ///< A peer sending more in one update is dropped.
    std::string applicationVersion;                 ///< Must match between client and server.
};

/// An awaited request that never went: it ends at once with Timeout and a default record.
template <class Response>
Task<RequestResult<Response>> UnsentRequest()
{
    TaskSource<RequestResult<Response>> source;
    Task<RequestResult<Response>> task = source.GetTask();
    source.SetResult(RequestResult<Response>{});
    return task;
}

/// Milliseconds from an arbitrary start; injected so that tests can move time by hand.
using NetClock = std::function<std::int64_t()>;
std::int64_t SteadyClockMs();

/// What the server and client share: message and request tables, request bookkeeping, packing of
/// frames into datagrams, and strict parsing of what arrives. The transport is shared with the other
/// end of a host. Nothing runs outside Update, and handlers run on the caller's thread.
class NetEndpoint {
public:
    explicit NetEndpoint(std::shared_ptr<Transport> transport);
    virtual ~NetEndpoint();
    NetEndpoint(const NetEndpoint&) = delete;
    NetEndpoint& operator=(const NetEndpoint&) = delete;

    void SetClock(NetClock clock) { _clock = std::move(clock); }
    std::int64_t Now() const { return _clock(); }
    NetSettings& Settings() { return _settings; }
    Transport& GetTransport() { return *_transport; }
    const Transport& GetTransport() const { return *_transport; }
    const std::shared_ptr<Transport>& SharedTransport() const { return _transport; }

    /// One handler per id; registering again replaces it. Ids without a handler are ignored.
    void RegisterMessageHandler(std::uint16_t id, MessageHandler handler) { _messageHandlers[id] = std::move(handler); }
    void UnregisterMessageHandler(std::uint16_t id) { _messageHandlers.erase(id); }

    /// Serves request `id` from peers. A handler that throws answers Exception.
    template <class Request, class Response>
    void RegisterRequestHandler(std::uint16_t id, RequestHandler<Request, Response> handler)
    {
        RegisterRawRequestHandler(NetProtocol::RequestSpace::Game, id,
                                  [handler = std::move(handler)](RequestHandlerData& data,
                                                                 std::shared_ptr<net_detail::ResponderState> state) {
                                      Request request{};
                                      request.Deserialize(data.reader);
                                      handler(data, request, RequestResponder<Response>(std::move(state)));
                                  });
    }
    void UnregisterRequestHandler(std::uint16_t id)
    {
        _requestHandlers.erase(Key(NetProtocol::RequestSpace::Game, id));
    }

    /// Runs for every response to request `id`, before the per-call callback.
    template <class Response>
    void RegisterResponseHandler(std::uint16_t id, ResponseHandler<Response> handler)
    {
        _responseHandlers[id] = [handler = std::move(handler)](ResponseHandlerData& data, ResponseCode code) {
            Response response{};
            if (data.bytes && !data.reader.AtEnd())
                response.Deserialize(data.reader);
            handler(data, code, response);
        };
    }
    void UnregisterResponseHandler(std::uint16_t id) { _responseHandlers.erase(id); }

    std::int64_t RoundTripTime(ConnectionId id) const;
    std::int64_t SuppressedLogLines() const { return _log.SuppressedCount(); }
    /// Requests sent and not yet called back.
    std::size_t PendingRequestCount() const { return _pending.size(); }

    using RawRequestHandler = std::function<void(RequestHandlerData&, std::shared_ptr<net_detail::ResponderState>)>;
    using RawResponseCallback = std::function<void(ResponseHandlerData&, ResponseCode)>;

protected:
    /// Sends a request; `callback` always runs exactly once: with the answer, or with Timeout when the
    /// time runs out or the connection closes first.
    bool SendRequestTo(ConnectionId to, NetProtocol::RequestSpace space, std::uint16_t id, const PayloadWriter& write,
                       RawResponseCallback callback, std::int64_t timeoutMs);
    template <class Request, class Response>
    bool SendTypedRequest(ConnectionId to, std::uint16_t id, const Request& request, ResponseHandler<Response> callback,
                          std::int64_t timeoutMs, const PayloadWriter& extra)
    {
        return SendRequestTo(
            to, NetProtocol::RequestSpace::Game, id,
            [&](BinaryWriter& writer) {
                request.Serialize(writer);
                if (extra)
                    extra(writer);
            },
            [callback = std::move(callback)](ResponseHandlerData& data, ResponseCode code) {
                if (!callback)
                    return;
                Response response{};
                if (data.bytes && !data.reader.AtEnd())
                    response.Deserialize(data.reader);
                callback(data, code, response);
            },
            timeoutMs);
    }
    /// The awaitable form: resumes on the main loop once the callback form would have run. A request
    /// that cannot be sent ends at once with Timeout, as one whose connection dropped.
    template <class Request, class Response>
    Task<RequestResult<Response>> SendTypedRequestAsync(ConnectionId to, std::uint16_t id, const Request& request,
                                                        std::int64_t timeoutMs, const PayloadWriter& extra)
    {
        auto source = std::make_shared<TaskSource<RequestResult<Response>>>();
        Task<RequestResult<Response>> task = source->GetTask();
        bool sent = SendTypedRequest<Request, Response>(
            to, id, request,
            [source](ResponseHandlerData& data, ResponseCode code, const Response& response) {
                source->SetResult(RequestResult<Response>{code, response, data});
            },
            timeoutMs, extra);
        if (!sent)
            source->SetResult(RequestResult<Response>{});
        return task;
    }
    void RegisterRawRequestHandler(NetProtocol::RequestSpace space, std::uint16_t id, RawRequestHandler handler)
    {
        _requestHandlers[Key(space, id)] = std::move(handler);
    }

    /// Adds a frame to the peer's batch for that channel and method; false when the peer is closed
    /// or overloaded.
    bool QueueFrame(ConnectionId to, NetProtocol::FrameKind kind, std::uint8_t channel, DeliveryMethod method,
                    std::span<const std::uint8_t> body);
    /// Builds a frame's bytes once, for sending to many.
    static std::vector<std::uint8_t> BuildFrame(NetProtocol::FrameKind kind, std::span<const std::uint8_t> body);
    /// The same into a writer of the caller's, which may keep its memory from one frame to the next.
    static void WriteFrame(BinaryWriter& writer, NetProtocol::FrameKind kind, std::span<const std::uint8_t> body);
    bool QueueBuiltFrame(ConnectionId to, std::uint8_t channel, DeliveryMethod method,
                         std::span<const std::uint8_t> frame);
    /// QueueBuiltFrame for each of `to` but `except` that takes fan-outs (SetTakesFanOuts); the rest are left out.
    void QueueBuiltFrameToList(std::span<const ConnectionId> to, ConnectionId except, std::uint8_t channel,
                               DeliveryMethod method, std::span<const std::uint8_t> frame);
    /// Whether the peer is one of those QueueBuiltFrameToList reaches; a new peer is not.
    void SetTakesFanOuts(ConnectionId id, bool takes);
    void Flush();
    /// Flush for one peer alone; an unknown one is a no-op.
    void FlushPeer(ConnectionId id);

    /// Parses a whole datagram before acting on any of it; a malformed one is dropped entire.
    void ReceiveDatagram(ConnectionId from, std::span<const std::uint8_t> data);
    /// Sends pings, and reports peers that have been silent too long through OnPeerTimedOut.
    void ServiceKeepAlive();
    void ExpireRequests();
    void PeerOpened(ConnectionId id);
    /// Forgets the peer; its outstanding requests are called back with Timeout.
    void PeerClosed(ConnectionId id);
    void BeginUpdate();
    void LogDropped(std::string_view key, std::string_view text);

    // The two ends differ in these.
    virtual bool SendDatagram(ConnectionId to, std::uint8_t channel, DeliveryMethod method,
                              std::span<const std::uint8_t> data) = 0;
    /// Whether a frame of this kind is valid from this peer in its present stage.
    virtual bool AcceptsFrame(ConnectionId from, NetProtocol::FrameKind kind, NetProtocol::RequestSpace space,
                              std::uint16_t id) = 0;
    virtual void HandleControlFrame(ConnectionId from, NetProtocol::FrameKind kind, BinaryReader& reader) = 0;
    virtual void OnPeerMisbehaved(ConnectionId id, std::string_view why) = 0;
    virtual void OnPeerTimedOut(ConnectionId id) = 0;
    /// Offered a message or request that is not valid yet; true when the end keeps it to hand back
    /// through DispatchHeldFrame later (reliable traffic on another channel may overtake a stage's answer).
    virtual bool HoldFrame(ConnectionId from, NetProtocol::FrameKind kind, std::span<const std::uint8_t> body)
    {
        return false;
    }
    void DispatchHeldFrame(ConnectionId from, NetProtocol::FrameKind kind, std::span<const std::uint8_t> body)
    {
        DispatchFrame(from, kind, body);
    }

    RateLimitedLog& Log() { return _log; }
    EpisodeLog& Episodes() { return _episodes; }

private:
    friend void net_detail::Answer(const std::shared_ptr<net_detail::ResponderState>&, ResponseCode,
                                   const PayloadWriter&);

    struct Batch {
        std::uint8_t channel = 0;
        DeliveryMethod method = DeliveryMethod::ReliableOrdered;
        std::vector<std::uint8_t> bytes;
    };
    /// What is known of one open peer. The queue bound counts what the transport held at the first frame
    /// of this update, what was handed to it since, and what waits in the batches, so that the transport
    /// is asked once per update rather than for every frame.
    struct Peer {
        std::int64_t lastReceivedMs = 0;
        std::int64_t lastPingMs = 0;
        std::int64_t roundTripMs = 0;
        int framesThisUpdate = 0;
        std::vector<Batch> batches;
        std::size_t batchedBytes = 0;
        std::size_t sentSinceCheck = 0;
        std::size_t transportPending = 0;
        bool pendingKnown = false;
        bool stallReported = false;  ///< Said once per silence that the link lives but nothing of ours came.
        bool takesFanOuts = false;
    };
    struct PendingRequest {
        ConnectionId to = 0;
        std::uint16_t id = 0;
        NetProtocol::RequestSpace space = NetProtocol::RequestSpace::Game;
        std::int64_t deadlineMs = 0;
        RawResponseCallback callback;
    };

    static std::uint32_t Key(NetProtocol::RequestSpace space, std::uint16_t id)
    {
        return (static_cast<std::uint32_t>(space) << 16) | id;
    }
    void DispatchFrame(ConnectionId from, NetProtocol::FrameKind kind, std::span<const std::uint8_t> body);
    void HandleRequestFrame(ConnectionId from, std::span<const std::uint8_t> body);
    void HandleResponseFrame(ConnectionId from, std::span<const std::uint8_t> body);
    void SendResponse(ConnectionId to, NetProtocol::RequestSpace space, std::uint16_t id, std::uint32_t serial,
                      ResponseCode code, const PayloadWriter& write);
    void Complete(std::uint32_t serial, PendingRequest& pending, ResponseHandlerData& data, ResponseCode code);
    void SendBatch(ConnectionId to, Peer& peer, Batch& batch);
    bool QueueBuiltFrame(ConnectionId to, Peer& peer, std::uint8_t channel, DeliveryMethod method,
                         std::span<const std::uint8_t> frame);
    /// The open peer of that id, or null; through _peerSlots when they cover every peer.
    Peer* PeerOf(ConnectionId id)
    {
        if (!_peerSlotsCover) {
            auto found = _peers.find(id);
            return found == _peers.end() ? nullptr : &found.value();
        }
        const std::uint64_t slot = static_cast<std::uint64_t>(id) - static_cast<std::uint64_t>(_peerSlotBase);
        return slot < _peerSlots.size() ? _peerSlots[slot] : nullptr;
    }
    /// Called after every change to _peers, whose values may move with it.
    void RebuildPeerSlots();

    std::shared_ptr<Transport> _transport;
    NetClock _clock = SteadyClockMs;
    NetSettings _settings;
    RateLimitedLog _log;
    EpisodeLog _episodes;
    std::shared_ptr<NetEndpoint*> _self;
    std::unordered_map<std::uint16_t, MessageHandler> _messageHandlers;
    std::unordered_map<std::uint32_t, RawRequestHandler> _requestHandlers;
    std::unordered_map<std::uint16_t, RawResponseCallback> _responseHandlers;
    std::map<std::uint32_t, PendingRequest> _pending;  // by serial, so expiry runs in send order
    std::uint32_t _nextSerial = 1;
    tsl::ordered_map<ConnectionId, Peer> _peers;
    // Connection ids are handed out in turn, so the open ones mostly lie close together: a fan-out, which looks up
    // every target of every entity's state, then reads a table indexed by id rather than searching the map.
    std::vector<Peer*> _peerSlots;
    ConnectionId _peerSlotBase = 0;
    bool _peerSlotsCover = true;
    BinaryWriter _scratch;
};

}  // namespace Engine
