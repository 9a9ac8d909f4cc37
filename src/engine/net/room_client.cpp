/*
 * Opens rooms over WebSocket and turns their network traffic into events on the main loop. A
 * request builds a link, puts it in the process-wide pump and awaits the join's answer. Once per
 * frame the pump polls the I/O, whose handlers fill each link's inbox, and then empties the
 * inboxes into join results, room events and state patches. A room shares ownership of its link,
 * while the link points back with a raw pointer that the room's destructor must clear. Closing has
 * two paths: one records a close entry for the room, the other stays silent.
 */
#include "engine/net/room_client.h"

#include "engine/base/binary.h"
#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/base/task_source.h"
#include "engine/base/wait.h"
#include "engine/net/room_wire.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <chrono>
#include <deque>
#include <stdexcept>

namespace Engine {

namespace room_client {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ws = beast::websocket;
using tcp = asio::ip::tcp;

constexpr std::string_view LogTag = "room";
// 1 << 20 is 1,048,576 bytes. A larger incoming message fails the read, which ends the link as
// LinkLost.
constexpr std::size_t MaxFrameBytes = 1 << 20;
// Used twice: TCP connect and TLS handshake share one deadline of ten seconds, then the WebSocket
// handshake gets ten of its own.
constexpr auto ConnectTimeout = std::chrono::seconds(10);
constexpr auto LeaveTimeout = std::chrono::seconds(5);

/// What the link's I/O handed to the main loop: a frame, or the close with its code.
struct Incoming {
    // Selects the fields that count: code and reason when true, frame when false.
    bool closed = false;
    int code = 0;
    std::string reason;
    std::vector<std::uint8_t> frame;
};

}  // namespace room_client

namespace room_client {

/// One WebSocket link to the room service. Its I/O handlers only record; the pump hands what they recorded to the
/// room on the main loop, so no handler of the caller ever runs inside the I/O.
struct Link : std::enable_shared_from_this<Link> {
    virtual ~Link() = default;
    virtual void Connect(tcp::resolver::results_type endpoints) = 0;
    virtual void Write(std::vector<std::uint8_t> frame, std::function<void(bool)> done) = 0;
    /// Drops the link now; nothing more is recorded.
    virtual void Abort() = 0;

    std::string host;
    std::vector<std::uint8_t> joinFrame;
    TaskSource<RoomJoinResult> join;
    // Set as soon as the first inbox entry is taken as the answer, whatever it says; from then on
    // the request timeout does nothing.
    bool joinAnswered = false;
    Room* room = nullptr;  ///< Cleared by the room's destructor.
    // The first pump step in which the room may raise events.
    std::uint64_t readyStep = 0;
    bool joinRaised = false;
    bool open = false;
    // Set once and never cleared. It makes Write refuse frames and turns late I/O completions into
    // no-ops.
    bool finished = false;
    std::deque<Incoming> inbox;
    std::shared_ptr<const RoomSchema> schema;
    // Holds one entry per pending Leave; a single close entry completes them all.
    std::vector<TaskSource<>> leaveWaits;
    std::uint64_t bytesIn = 0;
    std::uint64_t bytesOut = 0;
    // Serves first as the request timeout and later as the leave timeout. Replacing it destroys
    // the old timer, whose handler then gets an error and returns.
    std::unique_ptr<asio::steady_timer> timer;
    std::unique_ptr<tcp::resolver> resolver;
    // Kept in the base class because base members are destroyed after derived ones, so the context
    // outlives the socket built on it.
    std::unique_ptr<asio::ssl::context> tls;
};

/// Every link of the process, advanced once per frame on the main loop.
struct Pump {
    // Declared before the links, so at destruction the links go first and their sockets still have
    // their context.
    asio::io_context io;
    std::vector<std::shared_ptr<Link>> links;
    bool running = false;
    // Raised by Reset. A pump coroutine that started under an older number stops at its next
    // check.
    std::uint64_t generation = 0;
    std::uint64_t step = 0;
};

Pump& ThePump()
{
    static Pump pump;
    return pump;
}

// Implements the link once for both transports: the stream type decides at compile time whether a
// TLS handshake comes between the TCP connect and the WebSocket handshake. Each pending operation
// captures a shared pointer to the link, which keeps the socket and buffers alive until its
// handler has run.
template <class Stream>
class LinkOf final : public Link {
public:
    static constexpr bool Secure = !std::is_same_v<Stream, beast::tcp_stream>;

    template <class... Args>
    explicit LinkOf(Args&&... args) : _socket(std::forward<Args>(args)...)
    {
        _socket.binary(true);
        _socket.read_message_max(MaxFrameBytes);
    }

    void Connect(tcp::resolver::results_type endpoints) override
    {
        auto self = std::static_pointer_cast<LinkOf>(shared_from_this());
        beast::get_lowest_layer(_socket).expires_after(ConnectTimeout);
        beast::get_lowest_layer(_socket).async_connect(endpoints, [self](beast::error_code ec, const tcp::endpoint&) {
            if (ec)
                return self->Finish(ec);
            // Must be decided at compile time: the plain stream has no TLS layer, so this branch
            // would not compile for it.
            if constexpr (Secure) {
                auto& stream = self->_socket.next_layer();
                beast::error_code ipError;
                asio::ip::make_address(self->host, ipError);
                // Server name indication takes host names only. A host that parses as an IP
                // address leaves ipError clear and is not announced.
                if (ipError)
                    SSL_set_tlsext_host_name(stream.native_handle(), self->host.c_str());
                stream.set_verify_mode(asio::ssl::verify_peer);
                // Peer verification alone checks the certificate chain; this callback also ties
                // the certificate to the host that was asked for. A mismatch fails the handshake
                // and ends in Finish.
                stream.set_verify_callback(asio::ssl::host_name_verification(self->host));
                stream.async_handshake(asio::ssl::stream_base::client, [self](beast::error_code ec2) {
                    if (ec2)
                        return self->Finish(ec2);
                    self->Handshake();
                });
            } else {
                self->Handshake();
            }
        });
    }

    void Write(std::vector<std::uint8_t> frame, std::function<void(bool)> done) override
    {
        // The callback still gets its answer on a finished link, so a waiting Send cannot hang on
        // a frame that will never go out.
        if (finished) {
            if (done)
                done(false);
            return;
        }
        _queue.emplace_back(std::move(frame), std::move(done));
        // Starts writing only when idle. While a write is running, its completion handler picks up
        // the new frame, and before the link opens the frame waits for Handshake.
        if (open && !_writing)
            WriteNext();
    }

    void Abort() override
    {
        if (finished)
            return;
        // Set before the socket closes, so that the cancelled operations find it in Finish and
        // record no close. A caller that wants the room or the join to hear of the end must push a
        // close entry itself.
        finished = true;
        open = false;
        beast::error_code ignored;
        beast::get_lowest_layer(_socket).socket().close(ignored);
        FailQueue();
    }

private:
    void Handshake()
    {
        auto self = std::static_pointer_cast<LinkOf>(shared_from_this());
        // The WebSocket stream keeps its own timeouts from here on. Without this, the deadline set
        // in Connect would still be running and would cut a healthy link.
        beast::get_lowest_layer(_socket).expires_never();
        ws::stream_base::timeout timeout{};
        timeout.handshake_timeout = ConnectTimeout;
        timeout.idle_timeout = std::chrono::seconds(30);
        // Beast pings a quiet peer before the idle timeout expires, so a room without traffic
        // stays up while the peer answers; a peer silent for 30 seconds ends the link.
        timeout.keep_alive_pings = true;
        _socket.set_option(timeout);
        _socket.async_handshake(host, "/", [self](beast::error_code ec) {
            if (ec)
                return self->Finish(ec);
            // A handshake that succeeded may have its handler run after Abort, for example when
            // the request timeout fired first. The link must not open again then.
            if (self->finished)
                return;
            self->open = true;
            // The service expects the join first, so it goes ahead of anything Write queued before
            // the link was open.
            self->_queue.emplace_front(std::move(self->joinFrame), nullptr);
            self->WriteNext();
            self->Read();
        });
    }

    void Read()
    {
        auto self = std::static_pointer_cast<LinkOf>(shared_from_this());
        _socket.async_read(_buffer, [self](beast::error_code ec, std::size_t) {
            if (ec)
                return self->Finish(ec);
            if (self->finished)
                return;
            auto bytes = self->_buffer.cdata();
            const auto* begin = static_cast<const std::uint8_t*>(bytes.data());
            Incoming incoming;
            incoming.frame.assign(begin, begin + bytes.size());
            self->bytesIn += bytes.size();
            // Without this the next message would be appended to the current one: after 100 bytes,
            // a message of 40 would arrive as a frame of 140.
            self->_buffer.consume(bytes.size());
            self->inbox.push_back(std::move(incoming));
            self->Read();
        });
    }

    void WriteNext()
    {
        if (_queue.empty() || finished)
            return;
        _writing = true;
        auto self = std::static_pointer_cast<LinkOf>(shared_from_this());
        // The buffer only refers to the frame, so the frame stays at the front of the queue until
        // the write completes. Adding to either end of a deque does not move its elements.
        _socket.async_write(asio::buffer(_queue.front().first), [self](beast::error_code ec, std::size_t written) {
            self->_writing = false;
            // An empty queue means that Abort or Finish ran meanwhile and FailQueue already
            // answered this frame's callback.
            if (self->_queue.empty())
                return;
            auto done = std::move(self->_queue.front().second);
            // Popped before Finish can run, so that FailQueue does not answer the same callback a
            // second time.
            self->_queue.pop_front();
            self->bytesOut += written;
            if (done)
                done(!ec);
            if (ec)
                return self->Finish(ec);
            self->WriteNext();
        });
    }

    void Finish(beast::error_code ec)
    {
        if (finished)
            return;
        finished = true;
        open = false;
        Incoming incoming;
        incoming.closed = true;
        // The peer's own close code is reported if it sent one: a close with 4000 gives 4000. A
        // broken connection, or a close without a code, gives 1006.
        incoming.code = ec == ws::error::closed && _socket.reason().code != ws::close_code::none
                            ? static_cast<int>(_socket.reason().code)
                            : RoomCloseCode::LinkLost;
        incoming.reason = ec == ws::error::closed ? std::string(_socket.reason().reason.c_str()) : ec.message();
        beast::error_code ignored;
        beast::get_lowest_layer(_socket).socket().close(ignored);
        FailQueue();
        // Goes behind the frames already received, so the room handles those before it hears of
        // the close.
        inbox.push_back(std::move(incoming));
    }

    void FailQueue()
    {
        // Works on a local copy, as a callback may call Write again. Both callers have set
        // finished by then, so such a write is refused at once.
        auto queue = std::move(_queue);
        _queue.clear();
        for (auto& [frame, done] : queue)
            if (done)
                done(false);
    }

    ws::stream<Stream> _socket;
    beast::flat_buffer _buffer;
    std::deque<std::pair<std::vector<std::uint8_t>, std::function<void(bool)>>> _queue;
    bool _writing = false;
};

using PlainLink = LinkOf<beast::tcp_stream>;
using SecureLink = LinkOf<beast::ssl_stream<beast::tcp_stream>>;

// One limiter for the whole process, so all rooms share its allowance.
LogRateLimit& DroppedLines()
{
    static LogRateLimit limit(10.0, 20);
    return limit;
}

/// Hands the join's answer to its caller; what follows it waits in the inbox for the next step.
void AnswerJoin(Link& link, Pump& pump)
{
    // Takes at most one entry, since the first sets joinAnswered. An empty inbox leaves the join
    // pending until a later step.
    while (!link.inbox.empty() && !link.joinAnswered) {
        Incoming incoming = std::move(link.inbox.front());
        link.inbox.pop_front();
        link.joinAnswered = true;
        // The answer holds the room, which holds the link: the link must not keep the answer.
        TaskSource<RoomJoinResult> join = std::move(link.join);
        if (incoming.closed) {
            // A request that timed out also arrives here and reads "the room service closed the
            // link (1006: no answer within 30000 ms)" with the default timeout.
            join.SetResult(RoomJoinResult{{},
                                          std::nullopt,
                                          fmt::format("the room service closed the link ({}{}{})", incoming.code,
                                                      incoming.reason.empty() ? "" : ": ", incoming.reason)});
            return;
        }
        try {
            // No schema is known before the join, hence the null. The joined state brings the one
            // that later frames are read with.
            RoomWire::ServiceFrame frame = RoomWire::ReadServiceFrame(incoming.frame, nullptr);
            if (auto* joined = std::get_if<RoomWire::Joined>(&frame)) {
                link.schema = joined->state->SharedSchema();
                Ref<Room> room = MakeShared<Room>(link.shared_from_this(), joined->roomId, joined->roomName,
                                                  joined->sessionId, joined->state);
                link.room = &*room;
                // A join answered in step 7 raises its first event in step 8, which gives the
                // caller time to register handlers.
                link.readyStep = pump.step + 1;
                if (link.timer)
                    link.timer->cancel();
                join.SetResult(RoomJoinResult{room, std::nullopt, {}});
                return;
            }
            if (auto* refused = std::get_if<RoomWire::Refused>(&frame)) {
                join.SetResult(RoomJoinResult{{}, refused->code, refused->text});
                link.Abort();
                return;
            }
            join.SetResult(RoomJoinResult{{}, std::nullopt, "the room service answered the join with a message"});
        } catch (const std::exception& error) {
            join.SetResult(
                RoomJoinResult{{}, std::nullopt, fmt::format("the join's answer does not read: {}", error.what())});
        }
        // Reached when the answer was unreadable or of the wrong kind; the caller already has its
        // error, so the link closes without a close entry.
        link.Abort();
    }
}

/// Raises the room's events for what arrived; false once the link is done with.
bool Deliver(Link& link, Pump& pump)
{
    if (!link.joinAnswered) {
        AnswerJoin(link, pump);
        // Keeps a link that still waits for its answer or has a room. One that was refused, timed
        // out or closed is answered, finished and without a room, so the pump drops it.
        return !link.finished || !link.joinAnswered || link.room != nullptr;
    }
    // The room was dropped between two steps. What is left in the inbox has no receiver.
    if (link.room == nullptr) {
        link.Abort();
        return false;
    }
    if (pump.step < link.readyStep)
        return true;
    if (!link.joinRaised) {
        link.joinRaised = true;
        link.room->onJoin.Invoke();
    }
    // The room is tested again on each pass, because a handler may release the last reference and
    // the destructor then clears this pointer.
    while (!link.inbox.empty() && link.room != nullptr) {
        Incoming incoming = std::move(link.inbox.front());
        link.inbox.pop_front();
        if (incoming.closed) {
            link.room->onLeave.Invoke(incoming.code);
            // Completed after onLeave, so code that awaits Leave resumes when the leave handlers
            // have already run.
            auto waits = std::move(link.leaveWaits);
            for (TaskSource<>& wait : waits)
                wait.SetResult();
            return false;
        }
        // The try covers a single frame: one that does not read is dropped and the loop goes on
        // with the next.
        try {
            RoomWire::ServiceFrame frame = RoomWire::ReadServiceFrame(incoming.frame, link.schema);
            if (auto* message = std::get_if<RoomWire::ServiceMessage>(&frame))
                link.room->Deliver(message->type, message->value);
            else if (auto* patch = std::get_if<RoomWire::Patch>(&frame))
                link.room->State().Apply(patch->changes);
            else
                DroppedLines().Warning(LogTag, "Room {} dropped a second join answer", link.room->Id());
        } catch (const std::exception& error) {
            if (link.room != nullptr)
                DroppedLines().Warning(LogTag, "Room {} dropped a frame that does not read: {}", link.room->Id(),
                                       error.what());
        }
    }
    return link.room != nullptr || !link.finished;
}

void Advance()
{
    Pump& pump = ThePump();
    pump.io.poll();
    // poll marks the context as stopped when it runs out of work, and a stopped context would run
    // nothing at the next poll.
    pump.io.restart();
    ++pump.step;
    // Handlers may start new requests, which add to pump.links during this loop. The copy keeps
    // the iteration valid and each link alive; a link added now is first served in the next step.
    const std::vector<std::shared_ptr<Link>> links = pump.links;
    for (const std::shared_ptr<Link>& link : links)
        if (!Deliver(*link, pump))
            std::erase(pump.links, link);
}

Task<> RunPump(std::uint64_t generation)
{
    struct Running {
        std::uint64_t generation;
        ~Running()
        {
            // If Reset raised the number from 3 to 4, a coroutine of generation 3 must leave the
            // flag alone, since a newer pump may already own it.
            if (ThePump().generation == generation)
                ThePump().running = false;
        }
    } running{generation};
    while (!ThePump().links.empty() && ThePump().generation == generation) {
        co_await Wait::NextFrame();
        // Reset may have come during the wait, so the number is checked again before any link is
        // touched.
        if (ThePump().generation != generation)
            break;
        Advance();
    }
}

void EnsurePumpRuns()
{
    Pump& pump = ThePump();
    // Called after every action that needs I/O, so it must be harmless when the pump already runs.
    // The pump ends when its last link goes, and the next request starts it again.
    if (pump.running || pump.links.empty())
        return;
    pump.running = true;
    RunPump(pump.generation).Forget();
}

void Reset()
{
    Pump& pump = ThePump();
    ++pump.generation;
    pump.running = false;
    auto links = std::move(pump.links);
    pump.links.clear();
    for (const auto& link : links) {
        // Detached before the abort, so nothing more is delivered to rooms that outlive the reset;
        // they simply report themselves as not open.
        link->room = nullptr;
        link->Abort();
    }
    // Lets the handlers cancelled by the aborts run and give up the links they hold.
    pump.io.poll();
    pump.io.restart();
}

const ProcessReset::Registration registration{"room client", &Reset};

// Holds copies of the client's settings, so a running request does not depend on the client and
// later setter calls do not change it.
struct RequestSettings {
    std::string endpoint;
    bool secure;
    std::optional<std::string> token;
    std::string trustedCertificates;
    int timeoutMs;
    std::uint8_t mode;
    std::string target;
    RoomValue options;
};

Task<RoomJoinResult> Request(RequestSettings request);

struct Endpoint {
    std::string host;
    std::string port;
    bool secure = false;
};

std::optional<Endpoint> ParseEndpoint(std::string_view text)
{
    Endpoint endpoint;
    if (text.starts_with("wss://")) {
        endpoint.secure = true;
        text.remove_prefix(6);
    } else if (text.starts_with("ws://")) {
        text.remove_prefix(5);
    } else {
        return std::nullopt;
    }
    text = text.substr(0, text.find('/'));
    const auto colon = text.rfind(':');
    endpoint.host = std::string(text.substr(0, colon));
    endpoint.port =
        colon == std::string_view::npos ? (endpoint.secure ? "443" : "80") : std::string(text.substr(colon + 1));
    if (endpoint.host.empty() || endpoint.port.empty() ||
        endpoint.port.find_first_not_of("0123456789") != std::string::npos || endpoint.port.size() > 5)
        return std::nullopt;
    return endpoint;
}

}  // namespace room_client

Room::Room(std::shared_ptr<room_client::Link> link, std::string id, std::string name, std::string sessionId,
           std::shared_ptr<RoomStateNode> state)
    : _link(std::move(link)),
      _id(std::move(id)),
      _name(std::move(name)),
      _sessionId(std::move(sessionId)),
      _state(std::move(state))
{}

Room::~Room()
{
    if (_link) {
        // Cleared first, so the pump cannot reach the dying room. Abort records nothing, hence no
        // onLeave; the pump discards the link when it next looks at it.
        _link->room = nullptr;
        _link->Abort();
    }
}

bool Room::IsOpen() const noexcept
{
    return _link && _link->open && !_link->finished;
}

void Room::OnMessage(const RoomMessageType& type, MessageHandler handler)
{
    for (auto& [existing, current] : _handlers)
        if (existing == type) {
            current = std::move(handler);
            return;
        }
    _handlers.emplace_back(type, std::move(handler));
}

void Room::RemoveMessageHandler(const RoomMessageType& type)
{
    std::erase_if(_handlers, [&](const auto& entry) { return entry.first == type; });
}

void Room::Deliver(const RoomMessageType& type, const RoomValue& value)
{
    // Called through a copy, so a handler may replace or remove itself while it runs. An empty
    // handler counts as none.
    MessageHandler handler;
    for (const auto& [existing, current] : _handlers)
        if (existing == type)
            handler = current;
    if (!handler)
        return;
    try {
        handler(value);
    } catch (const RoomValueError& error) {
        room_client::DroppedLines().Warning(room_client::LogTag, "Room {} dropped message {}: {}", _id, type.Describe(),
                                            error.what());
    } catch (...) {
        Log::Exception(this, fmt::format("the handler of room message {}", type.Describe()));
    }
}

Task<> Room::Send(RoomMessageType type, RoomValue value)
{
    // Thrown inside the coroutine, so the error reaches the caller through the returned task.
    if (!IsOpen())
        throw std::runtime_error(fmt::format("room {} is not connected", _id));
    TaskSource<> written;
    Task<> done = written.GetTask();
    // std::function needs a copyable callback, so the source is shared through a pointer. The task
    // was taken from it before the move.
    auto source = std::make_shared<TaskSource<>>(std::move(written));
    _link->Write(RoomWire::Write(RoomWire::ClientFrame(RoomWire::SendMessage{std::move(type), std::move(value)})),
                 [source](bool ok) {
                     if (ok)
                         source->SetResult();
                     else
                         source->SetError(std::make_exception_ptr(std::runtime_error("the room's link closed")));
                 });
    room_client::EnsurePumpRuns();
    co_await std::move(done);
}

Task<> Room::Leave(bool consented)
{
    if (!_link || _link->finished)
        co_return;
    TaskSource<> left;
    Task<> done = left.GetTask();
    _link->leaveWaits.push_back(std::move(left));
    _link->Write(RoomWire::Write(RoomWire::ClientFrame(RoomWire::LeaveRequest{consented})), nullptr);
    // A service that never closes the link does not keep the leave waiting: the client closes it itself.
    _link->timer =
        std::make_unique<room_client::asio::steady_timer>(room_client::ThePump().io, room_client::LeaveTimeout);
    _link->timer->async_wait(
        [weak = std::weak_ptr<room_client::Link>(_link),
         code = consented ? RoomCloseCode::Consented : RoomCloseCode::Unconsented](boost::system::error_code ec) {
            auto link = weak.lock();
            if (ec || !link || link->finished)
                return;
            // Abort leaves no trace in the inbox, so the entry below stands in for the service's
            // close: the pump then raises onLeave with 1000 or 4000 and completes the waiting
            // leaves.
            link->Abort();
            link->inbox.push_back(room_client::Incoming{true, code, "the room service did not close the link", {}});
        });
    room_client::EnsurePumpRuns();
    co_await std::move(done);
}

// Counts from the link's first frame, so the join's answer is included, as the join request is in
// BytesSent.
std::uint64_t Room::BytesReceived() const noexcept
{
    return _link ? _link->bytesIn : 0;
}

std::uint64_t Room::BytesSent() const noexcept
{
    return _link ? _link->bytesOut : 0;
}

RoomClient::RoomClient(std::string endpoint) : _endpoint(std::move(endpoint)) {}

Task<RoomJoinResult> RoomClient::Create(std::string name, RoomValue options)
{
    return Request(static_cast<std::uint8_t>(RoomWire::JoinMode::Create), std::move(name), std::move(options));
}

Task<RoomJoinResult> RoomClient::JoinOrCreate(std::string name, RoomValue options)
{
    return Request(static_cast<std::uint8_t>(RoomWire::JoinMode::JoinOrCreate), std::move(name), std::move(options));
}

Task<RoomJoinResult> RoomClient::JoinById(std::string id, RoomValue options)
{
    return Request(static_cast<std::uint8_t>(RoomWire::JoinMode::JoinById), std::move(id), std::move(options));
}

Task<RoomJoinResult> RoomClient::Request(std::uint8_t mode, std::string target, RoomValue options)
{
    return room_client::Request(room_client::RequestSettings{_endpoint, _secure, _token, _trustedCertificates,
                                                             _timeoutMs, mode, std::move(target), std::move(options)});
}

namespace room_client {

Task<RoomJoinResult> Request(RequestSettings request)
{
    const auto endpoint = ParseEndpoint(request.endpoint);
    if (!endpoint)
        co_return RoomJoinResult{{}, std::nullopt, fmt::format("\"{}\" is no room service address", request.endpoint)};
    RoomValue options = std::move(request.options);
    // The join always carries a record: options of any other kind are replaced by an empty one.
    if (options.GetKind() != RoomValue::Kind::Record)
        options = RoomValue::MakeRecord();
    Pump& pump = ThePump();
    std::shared_ptr<Link> link;
    if (request.secure || endpoint->secure) {
        auto tls = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_client);
        // Leaves TLS 1.2 as the oldest version the handshake accepts.
        tls->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                         asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
        boost::system::error_code ec;
        tls->set_default_verify_paths(ec);
        if (!request.trustedCertificates.empty())
            tls->load_verify_file(request.trustedCertificates, ec);
        if (ec)
            co_return RoomJoinResult{
                {}, std::nullopt, fmt::format("the trusted certificates do not load: {}", ec.message())};
        link = std::make_shared<SecureLink>(pump.io, *tls);
        // Moving the pointer does not move the context, so the one the stream was built with stays
        // in place.
        link->tls = std::move(tls);
    } else {
        link = std::make_shared<PlainLink>(pump.io);
    }
    link->host = endpoint->host;
    link->joinFrame = RoomWire::Write(RoomWire::ClientFrame(RoomWire::JoinRequest{
        static_cast<RoomWire::JoinMode>(request.mode), std::move(request.target), request.token, std::move(options)}));
    Task<RoomJoinResult> answer = link->join.GetTask();
    link->resolver = std::make_unique<tcp::resolver>(pump.io);
    link->resolver->async_resolve(
        endpoint->host, endpoint->port,
        [weak = std::weak_ptr<Link>(link)](boost::system::error_code ec, tcp::resolver::results_type results) {
            auto self = weak.lock();
            if (!self || self->finished)
                return;
            if (ec) {
                // No socket is connected yet, so marking the link finished and recording the close
                // is enough; AnswerJoin turns the entry into the request's error.
                self->finished = true;
                self->inbox.push_back(Incoming{true, RoomCloseCode::LinkLost, ec.message(), {}});
                return;
            }
            self->Connect(std::move(results));
        });
    // Runs from the start of the request, so name lookup, connect, handshakes and the service's
    // answer all share this time.
    link->timer = std::make_unique<asio::steady_timer>(pump.io, std::chrono::milliseconds(request.timeoutMs));
    link->timer->async_wait([weak = std::weak_ptr<Link>(link), ms = request.timeoutMs](boost::system::error_code ec) {
        auto self = weak.lock();
        // Cancelling does not recall a handler that is already due, so the state of the join is
        // checked as well as the error.
        if (ec || !self || self->joinAnswered || self->finished)
            return;
        self->Abort();
        self->inbox.push_back(Incoming{true, RoomCloseCode::LinkLost, fmt::format("no answer within {} ms", ms), {}});
    });
    // Must come before EnsurePumpRuns, which does nothing while there are no links.
    pump.links.push_back(link);
    EnsurePumpRuns();
    co_return co_await std::move(answer);
}

}  // namespace room_client

}  // namespace Engine
