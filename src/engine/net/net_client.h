#pragma once

#include "engine/net/net_endpoint.h"

#include <string>
#include <utility>
#include <vector>

namespace Engine {

/// The client end of the message layer. Start connects; the layer then says hello (versions), enters
/// the game unless told not to, follows the scene the server names and reports ready once the game
/// calls ClientSceneLoaded. Stop and Start may be called from inside any handler or response.
class NetClient : public NetEndpoint {
public:
    explicit NetClient(std::shared_ptr<Transport> transport);
    ~NetClient() override;

    bool Start(std::string_view address, std::uint16_t port, const ClientOptions& options = {});
    /// Stops at once; outstanding requests are called back with Timeout, then OnStopped runs.
    void Stop();
    void Update();

    bool IsStarted() const { return _started; }
    /// Accepted by the server (versions match).
    bool IsConnected() const { return _started && _accepted; }
    bool HasEntered() const { return IsConnected() && _entered; }
    bool IsReady() const { return HasEntered() && _ready; }
    const std::string& SceneName() const { return _sceneName; }
    std::int64_t RoundTripTime() const { return NetEndpoint::RoundTripTime(ServerConnectionId); }

    bool enterGameOnConnect = true;
    /// Leaves sending client-ready to the game after a scene has loaded.
    bool doNotSendReadyOnSceneLoad = false;

    /// Does nothing and returns false unless entered.
    bool SendMessage(std::uint16_t id, std::uint8_t channel, DeliveryMethod method, const PayloadWriter& write);

    template <class Request, class Response>
    bool SendRequest(std::uint16_t id, const Request& request, ResponseHandler<Response> callback = {},
                     std::int64_t timeoutMs = 30000, const PayloadWriter& extra = {})
    {
        if (!HasEntered())
            return false;
        return SendTypedRequest<Request, Response>(ServerConnectionId, id, request, std::move(callback), timeoutMs,
                                                   extra);
    }

    /// The awaitable form of SendRequest; see SendTypedRequestAsync.
    template <class Request, class Response>
    Task<RequestResult<Response>> SendRequestAsync(std::uint16_t id, const Request& request,
                                                   std::int64_t timeoutMs = 30000, const PayloadWriter& extra = {})
    {
        return SendTypedRequestAsync<Request, Response>(HasEntered() ? ServerConnectionId : NoConnection, id, request,
                                                        timeoutMs, extra);
    }

    void SendEnterGame();
    void SendClientReady();
    void SendClientNotReady();
    /// The scene named by the server is ready here; sends client-ready unless told not to.
    void ClientSceneLoaded();

protected:
    virtual void OnStarted() {}
    virtual void OnStopped() {}
    virtual void OnConnected() {}
    /// The connection ended; `data` is what the server sent with a kick, or its refusal reason.
    virtual void OnDisconnected(DisconnectReason reason, int socketError, std::span<const std::uint8_t> data) {}
    virtual void OnConnectionRefused() {}
    virtual void WriteEnterGame(BinaryWriter& writer) {}
    virtual void ReadEnterGameResponse(BinaryReader& reader) {}
    virtual void OnEnterGameResponse(ResponseCode code) {}
    /// The default reports the scene loaded at once; a game that loads scenes calls ClientSceneLoaded itself.
    virtual void OnServerSceneChange(const std::string& sceneName) { ClientSceneLoaded(); }
    virtual void WriteClientReady(BinaryWriter& writer) {}
    virtual void OnClientReadyResponse(ResponseCode code) {}

    bool SendDatagram(ConnectionId to, std::uint8_t channel, DeliveryMethod method,
                      std::span<const std::uint8_t> data) override;
    bool AcceptsFrame(ConnectionId from, NetProtocol::FrameKind kind, NetProtocol::RequestSpace space,
                      std::uint16_t id) override;
    void HandleControlFrame(ConnectionId from, NetProtocol::FrameKind kind, BinaryReader& reader) override;
    void OnPeerMisbehaved(ConnectionId id, std::string_view why) override;
    void OnPeerTimedOut(ConnectionId id) override;
    bool HoldFrame(ConnectionId from, NetProtocol::FrameKind kind, std::span<const std::uint8_t> body) override;

private:
    void End(DisconnectReason reason, int socketError, std::span<const std::uint8_t> data);

    bool _started = false;
    bool _linked = false;
    bool _accepted = false;
    bool _entered = false;
    bool _ready = false;
    bool _enterPending = false;
    std::string _sceneName;
    /// Messages and requests of the game that the server sent after entering us but that arrived, on
    /// another channel, before its answer; handled once the answer is, in arrival order.
    std::vector<std::pair<NetProtocol::FrameKind, std::vector<std::uint8_t>>> _early;
    std::size_t _earlyBytes = 0;
    std::int64_t _startedMs = 0;
    std::uint64_t _session = 0;  ///< Moves on with every start, so that answers to an old one are ignored.
};

}  // namespace Engine
