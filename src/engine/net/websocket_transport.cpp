/*
 * Carries the transport's traffic over Boost.Beast WebSocket streams, with or without TLS. Each
 * connection is a session that runs a chain of asynchronous steps (handshake, one read at a time,
 * one write at a time) and reports through a sink that turns its news into server or client
 * events. Sends queue a frame whose first byte is a channel or a marker. Handlers run when
 * PollSockets runs the I/O context, so the rest of the code needs no locks. A session being closed
 * leaves the peer table or client slot at once and finishes by itself on later polls.
 */
#include "engine/net/websocket_transport.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <chrono>
#include <deque>
#include <functional>
#include <map>

namespace Engine {

namespace websocket_transport {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ws = beast::websocket;
using tcp = asio::ip::tcp;

// Frames that are not data carry a marker in place of the channel.
constexpr std::uint8_t FrameDisconnectData = 0xFE;
// Sent alone to a client that found the server full; the receiving session then reports
// ConnectionRejected instead of a plain close.
constexpr std::uint8_t FrameRejected = 0xFD;
// Bounds each stage separately: the client's TCP connect and TLS handshake share one span and the
// WebSocket handshake gets another, so a slow secure connect can take close to 20 s. Name
// resolution comes before and is not covered.
constexpr auto ConnectTimeout = std::chrono::seconds(10);

using Sink = std::function<void(TransportEvent)>;

// Hides the stream type, so that plain and TLS sessions fit in the same peer table and close list.
struct Session {
    virtual ~Session() = default;
    virtual void Send(std::vector<std::uint8_t> frame) = 0;
    /// Closes once everything queued has been written.
    virtual void CloseAfterQueue() = 0;
    /// Drops the connection at once.
    virtual void Abort() = 0;
    /// From now on the session reports nothing.
    void Detach() { detached = true; }

    // Set by the server right after construction; a client's session keeps the default.
    ConnectionId id = ServerConnectionId;
    // Bytes of the frames waiting or being written, marker byte included; a frame stops counting
    // when its write completes.
    std::size_t queuedBytes = 0;
    // Set when the WebSocket handshake succeeds and not cleared afterwards, so Finish can tell a
    // failed connect from a lost connection.
    bool open = false;
    bool detached = false;
    // The session's end has been handled: sends are ignored from here on and PollSockets drops it
    // from the close list.
    bool finished = false;
};

// Must be owned by a shared_ptr before Accept or Connect is called. Each pending handler holds a
// reference to the session, which keeps it alive after its owner has let go.
template <class Stream>
class SessionOf final : public Session, public std::enable_shared_from_this<SessionOf<Stream>> {
public:
    // Any stream other than the bare TCP one has a TLS layer below the WebSocket, which
    // next_layer() then returns.
    static constexpr bool Secure = !std::is_same_v<Stream, beast::tcp_stream>;

    template <class... Args>
    SessionOf(Sink sink, std::size_t maxMessage, std::uint32_t idleMs, Args&&... args)
        : _socket(std::forward<Args>(args)...), _sink(std::move(sink)), _idleMs(idleMs)
    {
        _socket.binary(true);
        // The extra byte is the channel in front of the payload: with a limit of 1048576, a frame
        // may have 1048577 bytes. A longer one fails the read and ends the session.
        _socket.read_message_max(maxMessage + 1);
    }

    void Accept()
    {
        auto self = this->shared_from_this();
        if constexpr (Secure) {
            beast::get_lowest_layer(_socket).expires_after(ConnectTimeout);
            _socket.next_layer().async_handshake(asio::ssl::stream_base::server, [self](beast::error_code ec) {
                if (ec)
                    return self->Finish(ec);
                self->AcceptWebSocket();
            });
        } else {
            AcceptWebSocket();
        }
    }

    void Connect(tcp::resolver::results_type endpoints, std::string host)
    {
        // Kept for the later steps: the TLS server name, the certificate check and the Host header
        // of the WebSocket handshake.
        _host = std::move(host);
        auto self = this->shared_from_this();
        beast::get_lowest_layer(_socket).expires_after(ConnectTimeout);
        beast::get_lowest_layer(_socket).async_connect(endpoints, [self](beast::error_code ec, const tcp::endpoint&) {
            if (ec)
                return self->Finish(ec);
            if constexpr (Secure) {
                auto& tls = self->_socket.next_layer();
                beast::error_code ipError;
                asio::ip::make_address(self->_host, ipError);
                if (ipError)
                    SSL_set_tlsext_host_name(tls.native_handle(), self->_host.c_str());
                // Both settings must be in place before the handshake starts: the first demands a
                // valid certificate chain, the second that the certificate names this host.
                tls.set_verify_mode(asio::ssl::verify_peer);
                tls.set_verify_callback(asio::ssl::host_name_verification(self->_host));
                tls.async_handshake(asio::ssl::stream_base::client, [self](beast::error_code ec2) {
                    if (ec2)
                        return self->Finish(ec2);
                    self->HandshakeWebSocket();
                });
            } else {
                self->HandshakeWebSocket();
            }
        });
    }

    // Before the handshake is over the frame just waits, and Opened starts the writing. Once a
    // close has been requested, new frames are dropped.
    void Send(std::vector<std::uint8_t> frame) override
    {
        if (finished || _closeRequested)
            return;
        queuedBytes += frame.size();
        _queue.push_back(std::move(frame));
        // Beast allows one write in progress per stream; while one runs, its handler picks up this
        // frame.
        if (open && !_writing)
            WriteNext();
    }

    void CloseAfterQueue() override
    {
        if (finished || _closeRequested)
            return;
        // Works before the handshake ends too: the flag waits until Opened calls WriteNext, which
        // empties the queue and then closes.
        _closeRequested = true;
        if (open && !_writing)
            WriteNext();
    }

    void Abort() override
    {
        // Closing the socket makes pending operations end with an error on a later poll; being
        // detached first keeps the resulting Finish silent.
        detached = true;
        beast::error_code ignored;
        beast::get_lowest_layer(_socket).socket().close(ignored);
    }

private:
    void SetStreamTimeouts()
    {
        // The TCP stream's own timer, armed for the earlier steps, has to be off once the
        // WebSocket layer keeps time, or it would cut off a healthy connection.
        beast::get_lowest_layer(_socket).expires_never();
        ws::stream_base::timeout timeout{};
        timeout.handshake_timeout = ConnectTimeout;
        timeout.idle_timeout = std::chrono::milliseconds(_idleMs);
        // Pings go out after half the idle time, so with 10000 ms a quiet but living peer is asked
        // after about 5 s and its answer resets the clock.
        timeout.keep_alive_pings = true;
        _socket.set_option(timeout);
    }

    void AcceptWebSocket()
    {
        auto self = this->shared_from_this();
        beast::get_lowest_layer(_socket).expires_never();
        SetStreamTimeouts();
        _socket.async_accept([self](beast::error_code ec) {
            if (ec)
                return self->Finish(ec);
            self->Opened();
        });
    }

    void HandshakeWebSocket()
    {
        auto self = this->shared_from_this();
        SetStreamTimeouts();
        _socket.async_handshake(_host, "/", [self](beast::error_code ec) {
            if (ec)
                return self->Finish(ec);
            self->Opened();
        });
    }

    // Connected is reported before the first read starts, so it precedes any data event. The read
    // also starts before WriteNext, because a close requested during the handshake relies on a
    // running read to reach Finish.
    void Opened()
    {
        open = true;
        if (!detached) {
            _sink(TransportEvent::Connected(id));
        }
        Read();
        if (!_writing)
            WriteNext();
    }

    // Each completed read starts the next, so one is outstanding at a time. An error, the peer's
    // close included, ends the chain in Finish.
    void Read()
    {
        auto self = this->shared_from_this();
        _socket.async_read(_buffer, [self](beast::error_code ec, std::size_t) {
            if (ec)
                return self->Finish(ec);
            self->Received();
            self->Read();
        });
    }

    void Received()
    {
        auto bytes = _buffer.cdata();
        const auto* begin = static_cast<const std::uint8_t*>(bytes.data());
        std::size_t size = bytes.size();
        // An empty message has no channel byte and is dropped. A detached session still reads, so
        // that its close can complete, but discards the content.
        if (size >= 1 && !detached) {
            if (begin[0] == FrameDisconnectData) {
                // Held back until the connection ends, when Finish puts it into the Disconnected
                // event.
                _disconnectData.assign(begin + 1, begin + size);
            } else if (begin[0] == FrameRejected) {
                _rejected = true;
            } else if (begin[0] < ChannelCount) {
                // The bytes 1, 65, 66 become channel 1 with payload 65, 66, provided channel 1
                // exists. First bytes that are neither a marker nor a valid channel are ignored.
                TransportEvent event;
                event.connectionId = id;
                event.channel = begin[0];
                event.data.assign(begin + 1, begin + size);
                _sink(std::move(event));
            }
        }
        // Without this the next message would be appended to this one and parsed under its channel
        // byte.
        _buffer.consume(size);
    }

    // Writes the front frame and calls itself again from the handler until the queue is empty,
    // then begins the requested close.
    void WriteNext()
    {
        if (_queue.empty()) {
            if (_closeRequested && !_closing) {
                _closing = true;
                auto self = this->shared_from_this();
                // The handler is empty because the outstanding read ends with an error once the
                // connection closes, and that calls Finish.
                _socket.async_close(ws::close_code::normal, [self](beast::error_code) {});
            }
            return;
        }
        _writing = true;
        auto self = this->shared_from_this();
        // The buffer refers to the front frame without copying it, so the frame must stay in the
        // queue until the handler runs. Sends may append meanwhile, as push_back on a deque leaves
        // its elements in place.
        _socket.async_write(asio::buffer(_queue.front()), [self](beast::error_code ec, std::size_t) {
            self->_writing = false;
            self->queuedBytes -= self->_queue.front().size();
            self->_queue.pop_front();
            if (ec)
                return self->Finish(ec);
            self->WriteNext();
        });
    }

    // A read and a write can both fail for the same loss; the first one decides the reason and
    // later calls return at once.
    void Finish(beast::error_code ec)
    {
        if (finished)
            return;
        finished = true;
        beast::error_code ignored;
        beast::get_lowest_layer(_socket).socket().close(ignored);
        if (detached)
            return;
        TransportEvent event;
        event.kind = TransportEvent::Kind::Disconnected;
        event.connectionId = id;
        event.socketError = ec.value();
        event.data = std::move(_disconnectData);
        // A rejection marker outranks the error code. Otherwise the same time-out means
        // ConnectionFailed before the handshake is over and Timeout after it.
        if (_rejected)
            event.reason = DisconnectReason::ConnectionRejected;
        else if (ec == beast::error::timeout)
            event.reason = open ? DisconnectReason::Timeout : DisconnectReason::ConnectionFailed;
        else if (!open)
            event.reason = ec == asio::error::host_unreachable      ? DisconnectReason::HostUnreachable
                           : ec == asio::error::network_unreachable ? DisconnectReason::NetworkUnreachable
                                                                    : DisconnectReason::ConnectionFailed;
        else
            event.reason = DisconnectReason::RemoteConnectionClose;
        // Set before reporting, so that nothing follows the Disconnected event. On a server the
        // sink also drops the table's reference; the running handler still holds the session.
        detached = true;
        _sink(std::move(event));
    }

    ws::stream<Stream> _socket;
    Sink _sink;
    std::uint32_t _idleMs;
    std::string _host;
    beast::flat_buffer _buffer;
    std::deque<std::vector<std::uint8_t>> _queue;
    std::vector<std::uint8_t> _disconnectData;
    bool _writing = false;
    bool _closeRequested = false;
    bool _closing = false;
    bool _rejected = false;
};

using PlainSession = SessionOf<beast::tcp_stream>;
using SecureSession = SessionOf<beast::ssl_stream<beast::tcp_stream>>;

// io is declared first and so destroyed last, after the acceptor, resolver and sessions that
// depend on it.
struct State {
    asio::io_context io;
    std::unique_ptr<tcp::acceptor> acceptor;
    std::unique_ptr<asio::ssl::context> serverTls;
    std::unique_ptr<asio::ssl::context> clientTls;
    ServerOptions serverOptions;
    std::map<ConnectionId, std::shared_ptr<Session>> peers;
    // Weak, because a closing session lives through its own pending handlers; holding it here
    // would only delay its release.
    std::vector<std::weak_ptr<Session>> closing;
    std::shared_ptr<Session> client;
    std::unique_ptr<tcp::resolver> resolver;
    // Shared with the resolve handler, which does nothing once the flag is false.
    std::shared_ptr<bool> clientAttempt;
};

std::vector<std::uint8_t> Frame(std::uint8_t marker, std::span<const std::uint8_t> data)
{
    std::vector<std::uint8_t> frame;
    frame.reserve(data.size() + 1);
    frame.push_back(marker);
    frame.insert(frame.end(), data.begin(), data.end());
    return frame;
}

}  // namespace websocket_transport

WebSocketTransport::WebSocketTransport() : _state(std::make_unique<websocket_transport::State>()) {}

WebSocketTransport::~WebSocketTransport()
{
    // Has to happen here, since the base destructor can no longer reach this class's overrides.
    // Handlers still pending are destroyed with io, not run.
    if (IsServerStarted())
        CloseServer();
    CloseClient();
}

bool WebSocketTransport::OpenServer(const ServerOptions& options)
{
    namespace asio = websocket_transport::asio;
    using websocket_transport::tcp;
    boost::system::error_code ec;
    // With no bind address, the IPv6 wildcard plus v6_only(false) below accepts IPv4 clients on
    // the same socket.
    auto address = options.bindAddress.empty() ? asio::ip::address(asio::ip::address_v6::any())
                                               : asio::ip::make_address(options.bindAddress, ec);
    if (ec)
        return false;
    _state->serverTls.reset();
    if (options.secure) {
        auto tls = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
        tls->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                         asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
        std::string password = options.certificatePassword;
        // Must be set before the key is loaded, because loading an encrypted key asks for the
        // password.
        tls->set_password_callback([password](std::size_t, asio::ssl::context::password_purpose) { return password; });
        tls->use_certificate_chain_file(options.certificatePath, ec);
        if (!ec)
            tls->use_private_key_file(options.privateKeyPath.empty() ? options.certificatePath : options.privateKeyPath,
                                      asio::ssl::context::pem, ec);
        if (ec)
            return false;
        _state->serverTls = std::move(tls);
    }
    auto acceptor = std::make_unique<tcp::acceptor>(_state->io);
    tcp::endpoint endpoint(address, options.port);
    acceptor->open(endpoint.protocol(), ec);
    // Has to come before bind. Each step runs only if the previous ones succeeded, so ec keeps the
    // first error.
    if (!ec && address.is_v6())
        acceptor->set_option(asio::ip::v6_only(false), ec);
    if (!ec)
        acceptor->set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec)
        acceptor->bind(endpoint, ec);
    if (!ec)
        acceptor->listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        _state->serverTls.reset();
        return false;
    }
    _state->acceptor = std::move(acceptor);
    _state->serverOptions = options;

    // The loop function holds itself weakly, as a strong reference would be a cycle that is never
    // freed; _acceptLoop is the lasting owner.
    auto accept = std::make_shared<std::function<void()>>();
    *accept = [this, weakAccept = std::weak_ptr<std::function<void()>>(accept)] {
        if (!_state->acceptor)
            return;
        _state->acceptor->async_accept([this, weakAccept](boost::system::error_code error, tcp::socket socket) {
            // Fails after CloseServer, even if a new server was started before this handler ran,
            // so an accept from the old server cannot feed the new one.
            auto again = weakAccept.lock();
            if (error || !again || !_state->acceptor)
                return;
            ConnectionId id = NewConnectionId();
            // Counts peers still in their handshake, as they enter the table on accept. With a
            // limit of 32, the 33rd connection finds 32 entries and is refused.
            bool full = static_cast<int>(_state->peers.size()) >= _state->serverOptions.maxConnections;
            auto sink = [this](TransportEvent event) {
                if (event.kind == TransportEvent::Kind::Disconnected)
                    _state->peers.erase(event.connectionId);
                PushServerEvent(std::move(event));
            };
            std::shared_ptr<websocket_transport::Session> session;
            if (_state->serverTls) {
                auto s = std::make_shared<websocket_transport::SecureSession>(
                    sink, _state->serverOptions.maxPacketSize, _idleTimeoutMs, std::move(socket), *_state->serverTls);
                s->Accept();
                session = s;
            } else {
                auto s = std::make_shared<websocket_transport::PlainSession>(sink, _state->serverOptions.maxPacketSize,
                                                                             _idleTimeoutMs, std::move(socket));
                s->Accept();
                session = s;
            }
            // Setting the id after Accept is in time: Accept only starts operations, and their
            // handlers run after this one returns.
            session->id = id;
            if (full) {
                // A refused client still goes through the handshake, since the marker can only
                // travel in a WebSocket frame. Being detached, the session raises no server
                // events.
                session->Detach();
                session->Send(websocket_transport::Frame(websocket_transport::FrameRejected, {}));
                session->CloseAfterQueue();
                _state->closing.push_back(session);
            } else {
                _state->peers.emplace(id, session);
            }
            (*again)();
        });
    };
    _acceptLoop = accept;
    (*accept)();
    return true;
}

void WebSocketTransport::CloseServer()
{
    if (!_state->acceptor)
        return;
    boost::system::error_code ignored;
    _state->acceptor->close(ignored);
    _state->acceptor.reset();
    _acceptLoop.reset();
    // Peers get what was already queued and then a normal close, which takes further polls. No
    // Disconnected events are raised for them.
    for (auto& [id, session] : _state->peers) {
        session->Detach();
        session->CloseAfterQueue();
        _state->closing.push_back(session);
    }
    _state->peers.clear();
}

// True means the attempt has begun; its outcome arrives later as a Connected or Disconnected
// event.
bool WebSocketTransport::OpenClient(std::string_view address, std::uint16_t port, const ClientOptions& options)
{
    namespace asio = websocket_transport::asio;
    using websocket_transport::tcp;
    if (options.secure) {
        auto tls = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_client);
        tls->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                         asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
        boost::system::error_code ec;
        if (options.trustedCertificatesPath.empty())
            tls->set_default_verify_paths(ec);
        else
            tls->load_verify_file(options.trustedCertificatesPath, ec);
        if (ec)
            return false;
        _state->clientTls = std::move(tls);
    } else {
        _state->clientTls.reset();
    }
    std::string host(address);
    auto sink = [this](TransportEvent event) {
        event.connectionId = ServerConnectionId;
        PushClientEvent(std::move(event));
    };
    std::shared_ptr<websocket_transport::Session> session;
    // Connect is not part of Session, so the concrete type is captured here for use once the name
    // is resolved.
    std::function<void(tcp::resolver::results_type)> connect;
    if (_state->clientTls) {
        auto s = std::make_shared<websocket_transport::SecureSession>(sink, options.maxPacketSize, _idleTimeoutMs,
                                                                      _state->io, *_state->clientTls);
        connect = [s, host](tcp::resolver::results_type results) { s->Connect(std::move(results), host); };
        session = s;
    } else {
        auto s = std::make_shared<websocket_transport::PlainSession>(sink, options.maxPacketSize, _idleTimeoutMs,
                                                                     _state->io);
        connect = [s, host](tcp::resolver::results_type results) { s->Connect(std::move(results), host); };
        session = s;
    }
    _state->client = session;
    _state->resolver = std::make_unique<tcp::resolver>(_state->io);
    auto attempt = std::make_shared<bool>(true);
    _state->clientAttempt = attempt;
    _state->resolver->async_resolve(
        host, std::to_string(port),
        [this, attempt, connect, session](boost::system::error_code ec, tcp::resolver::results_type results) {
            if (!*attempt)
                return;
            if (ec) {
                TransportEvent event;
                event.kind = TransportEvent::Kind::Disconnected;
                event.reason = DisconnectReason::UnknownHost;
                event.socketError = ec.value();
                // No socket operation was started, so Finish would not run by itself; the session
                // is ended by hand to report UnknownHost.
                session->Detach();
                session->finished = true;
                PushClientEvent(std::move(event));
                return;
            }
            connect(std::move(results));
        });
    return true;
}

void WebSocketTransport::CloseClient()
{
    // Cancelling cannot recall a resolve that has already completed and is waiting to run; the
    // flag stops that one from connecting.
    if (_state->clientAttempt)
        *_state->clientAttempt = false;
    if (_state->resolver)
        _state->resolver->cancel();
    if (_state->client) {
        _state->client->Detach();
        // An open connection sends its queue and closes properly; one still connecting is cut off.
        if (_state->client->open)
            _state->client->CloseAfterQueue();
        else
            _state->client->Abort();
        _state->closing.push_back(_state->client);
        _state->client.reset();
    }
}

// True means queued, not delivered; a peer still in its handshake gets the frame once it is open.
// The delivery method makes no difference over TCP.
bool WebSocketTransport::SendToPeer(ConnectionId id, std::uint8_t channel, DeliveryMethod method,
                                    std::span<const std::uint8_t> data)
{
    auto found = _state->peers.find(id);
    if (found == _state->peers.end() || found->second->finished)
        return false;
    found->second->Send(websocket_transport::Frame(channel, data));
    return true;
}

bool WebSocketTransport::SendToServer(std::uint8_t channel, DeliveryMethod method, std::span<const std::uint8_t> data)
{
    // Unlike the server's side, sends before the handshake is over are refused rather than queued.
    if (!_state->client || !_state->client->open || _state->client->finished)
        return false;
    _state->client->Send(websocket_transport::Frame(channel, data));
    return true;
}

bool WebSocketTransport::DisconnectPeer(ConnectionId id, std::span<const std::uint8_t> data)
{
    auto found = _state->peers.find(id);
    if (found == _state->peers.end())
        return false;
    // This copy keeps the session alive once the table entry is gone.
    auto session = found->second;
    _state->peers.erase(found);
    // Detaching prevents a second Disconnected event when the socket ends, as one is pushed below.
    // The data frame must precede the close request, after which sends are dropped.
    session->Detach();
    session->Send(websocket_transport::Frame(websocket_transport::FrameDisconnectData, data));
    session->CloseAfterQueue();
    _state->closing.push_back(session);
    PushServerEvent(TransportEvent::Disconnected(id, DisconnectReason::DisconnectPeerCalled));
    return true;
}

void WebSocketTransport::PollSockets()
{
    _state->io.poll();
    // When poll runs out of work the context counts as stopped, and later polls would return
    // without running anything until it is restarted.
    _state->io.restart();
    std::erase_if(_state->closing, [](const auto& weak) {
        auto session = weak.lock();
        return !session || session->finished;
    });
}

std::size_t WebSocketTransport::PeerPendingBytes(ConnectionId id) const
{
    // Unknown and already disconnected peers count as 0. Bytes whose write has completed are no
    // longer included, even if the peer has yet to read them.
    auto found = _state->peers.find(id);
    return found == _state->peers.end() ? 0 : found->second->queuedBytes;
}

}  // namespace Engine
