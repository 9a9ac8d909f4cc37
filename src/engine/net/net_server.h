#pragma once

#include "engine/net/net_endpoint.h"

#include <string>
#include <unordered_map>

namespace Engine {

/// Where a connection is in the handshake; each built-in frame is accepted only in its stage, and game
/// messages and requests only once the client has entered.
enum class ConnectionStage : std::uint8_t { AwaitingHello, Connected, Entered, Ready };

/// The server end of the message layer. Update polls the transport, runs handlers and sends what was
/// queued; call it once per logic step. Hooks are virtual and run on the caller's thread.
class NetServer : public NetEndpoint {
public:
    explicit NetServer(std::shared_ptr<Transport> transport);
    ~NetServer() override;

    bool Start(const ServerOptions& options);
    /// Closes every connection; hooks see each one go.
    void Stop();
    bool IsStarted() const { return _started; }
    void Update();
    /// Update without sending: what was queued before it and what its handlers queue for remote peers waits in the
    /// batches for SendQueued, so that a host that updates twice a frame, around its ticks, sends each peer its
    /// frame's traffic together (one datagram where it fits). The host's own client is served as by Update.
    void UpdateHoldingSends();
    /// Hands the transport everything queued and has it sent now.
    void SendQueued();

    /// In id order.
    std::vector<ConnectionId> ConnectionIds() const;
    bool HasConnection(ConnectionId id) const { return _connections.contains(id); }
    ConnectionStage Stage(ConnectionId id) const;
    bool IsReady(ConnectionId id) const { return Stage(id) == ConnectionStage::Ready; }
    /// The host's own client.
    bool IsLocalConnection(ConnectionId id) const;

    /// A closed or unknown connection is a no-op that returns false.
    bool SendMessage(ConnectionId to, std::uint16_t id, std::uint8_t channel, DeliveryMethod method,
                     const PayloadWriter& write);
    /// Serialises once for every entered connection.
    void SendMessageToAll(std::uint16_t id, std::uint8_t channel, DeliveryMethod method, const PayloadWriter& write);
    /// Serialises once for the entered connections of `to`, leaving out `except`.
    void SendMessageToList(std::span<const ConnectionId> to, std::uint16_t id, std::uint8_t channel,
                           DeliveryMethod method, const PayloadWriter& write, ConnectionId except = NoConnection);

    template <class Request, class Response>
    bool SendRequest(ConnectionId to, std::uint16_t id, const Request& request, ResponseHandler<Response> callback = {},
                     std::int64_t timeoutMs = 30000, const PayloadWriter& extra = {})
    {
        return SendTypedRequest<Request, Response>(to, id, request, std::move(callback), timeoutMs, extra);
    }

    template <class Request, class Response>
    Task<RequestResult<Response>> SendRequestAsync(ConnectionId to, std::uint16_t id, const Request& request,
                                                   std::int64_t timeoutMs = 30000, const PayloadWriter& extra = {})
    {
        return SendTypedRequestAsync<Request, Response>(to, id, request, timeoutMs, extra);
    }

    /// Closes the connection once what was queued has gone; `data` reaches the client's disconnect hook.
    bool Kick(ConnectionId id, std::span<const std::uint8_t> data = {});

    /// Names the scene; every entered client is told and becomes not ready until it reports again.
    void ChangeScene(const std::string& sceneName);
    const std::string& SceneName() const { return _sceneName; }

protected:
    virtual void OnStarted() {}
    virtual void OnStopped() {}
    virtual void OnPeerConnected(ConnectionId id) {}
    virtual void OnPeerDisconnected(ConnectionId id, DisconnectReason reason, int socketError) {}
    /// Reads the client's extra enter-game data and answers, now or later, whether it may enter.
    virtual void ReadEnterGame(ConnectionId id, BinaryReader& reader, std::function<void(bool)> accept)
    {
        accept(true);
    }
    virtual void WriteEnterGameResponse(ConnectionId id, BinaryWriter& writer) {}
    virtual void OnClientEntered(ConnectionId id) {}
    /// As ReadEnterGame, for the client-ready request.
    virtual void ReadClientReady(ConnectionId id, BinaryReader& reader, std::function<void(bool)> accept)
    {
        accept(true);
    }
    virtual void OnClientReady(ConnectionId id) {}
    virtual void OnClientNotReady(ConnectionId id) {}

    bool SendDatagram(ConnectionId to, std::uint8_t channel, DeliveryMethod method,
                      std::span<const std::uint8_t> data) override;
    bool AcceptsFrame(ConnectionId from, NetProtocol::FrameKind kind, NetProtocol::RequestSpace space,
                      std::uint16_t id) override;
    void HandleControlFrame(ConnectionId from, NetProtocol::FrameKind kind, BinaryReader& reader) override;
    void OnPeerMisbehaved(ConnectionId id, std::string_view why) override;
    void OnPeerTimedOut(ConnectionId id) override;

private:
    /// Polls the transport and runs the handlers, the keep-alives and the expiries; sends nothing itself.
    void Service();
    void RegisterHandshake();
    void Refuse(ConnectionId id, std::string_view reason);
    void Drop(ConnectionId id, DisconnectReason reason, int socketError);
    void SendSceneName(ConnectionId id);
    /// Drops the connections that have taken too long over a step of joining.
    void ExpireJoins();
    /// A new connection beyond the players' bound takes the slot of one that has not entered (from the address that
    /// holds most such slots, or one that has waited too long), or is refused when there is none: a guest that plays
    /// keeps its slot.
    bool MakeRoomFor(ConnectionId id);
    static std::vector<std::uint8_t> RefusalData(std::string_view reason);

    struct Connection {
        ConnectionStage stage = ConnectionStage::AwaitingHello;
        std::uint64_t generation = 0;  ///< Changes with each stage, so that late answers can tell.
        bool awaitingAnswer = false;   ///< A handshake request is being answered.
        std::int64_t stageSinceMs = 0;
    };

    bool _started = false;
    int _maxConnections = 0;
    std::string _sceneName;
    std::unordered_map<ConnectionId, Connection> _connections;  // found once per target of every fan-out
    std::uint64_t _nextGeneration = 1;
    // A fan-out's message and frame, kept from one to the next: every moving entity's state is one. A fan-out
    // started from inside another (a writer's or a dropped peer's handlers) uses writers of its own.
    BinaryWriter _fanOutBody;
    BinaryWriter _fanOutFrame;
    bool _fanOutBusy = false;
};

}  // namespace Engine
