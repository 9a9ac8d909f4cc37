#pragma once

#include "engine/base/event.h"
#include "engine/base/object.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/net/room_state.h"
#include "engine/net/room_value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

namespace room_client {
struct Link;
}

/// WebSocket close codes that a room reports on leaving.
namespace RoomCloseCode {
inline constexpr int Consented = 1000;    ///< The room was left with consent (or the service closed it normally).
inline constexpr int Unconsented = 4000;  ///< Left without consent.
inline constexpr int LinkLost = 1006;     ///< The link dropped without a close.
}  // namespace RoomCloseCode

/// A joined room of the room service: one WebSocket link of its own. Its events (join, messages, state changes,
/// leave) are raised on the main loop, never before the frame after the join handed the room to its caller, so the
/// caller registers its handlers first. A handler that throws is logged and the link lives on; a message that its
/// handler cannot read (a RoomValueError) is dropped with one log line. Owned by the Refs that hold it; dropping the
/// last one closes the link without raising anything. A room refers to nothing that owns it.
class Room : public Object {
public:
    using MessageHandler = std::function<void(const RoomValue& value)>;

    Room(std::shared_ptr<room_client::Link> link, std::string id, std::string name, std::string sessionId,
         std::shared_ptr<RoomStateNode> state);
    ~Room() override;

    std::string DebugName() const override { return "room " + _id; }

    const std::string& Id() const noexcept { return _id; }
    const std::string& Name() const noexcept { return _name; }
    const std::string& SessionId() const noexcept { return _sessionId; }
    /// True while the link is open.
    bool IsOpen() const noexcept;
    RoomState& State() noexcept { return _state; }

    /// Raised once, after the join, before any message or state change of the room.
    Event<> onJoin;
    /// The WebSocket close code (RoomCloseCode).
    Event<int> onLeave;

    /// One handler per type; a later one replaces it. A message without a handler is dropped.
    void OnMessage(const RoomMessageType& type, MessageHandler handler);
    void RemoveMessageHandler(const RoomMessageType& type);

    /// Completes once the frame is written; throws std::runtime_error when the link is closed.
    Task<> Send(RoomMessageType type, RoomValue value);
    Task<> Send(RoomMessageType type) { return Send(std::move(type), RoomValue()); }
    /// Asks the service to let this member go and completes once the link has closed (after onLeave).
    Task<> Leave(bool consented = true);

    /// Payload bytes of the frames that went each way, for measuring what a room costs.
    std::uint64_t BytesReceived() const noexcept;
    std::uint64_t BytesSent() const noexcept;

    /// For the link: delivers one received message.
    void Deliver(const RoomMessageType& type, const RoomValue& value);

private:
    std::shared_ptr<room_client::Link> _link;
    std::string _id;
    std::string _name;
    std::string _sessionId;
    RoomState _state;
    std::vector<std::pair<RoomMessageType, MessageHandler>> _handlers;
};

/// How a create or join request ended: a room, a refusal with the service's code, or another failure.
struct RoomJoinResult {
    Ref<Room> room;
    std::optional<std::int32_t> refusalCode;  ///< Set only when the service refused.
    std::string error;                        ///< What went wrong; empty on success.
};

/// Opens rooms of a room service at an endpoint "ws://host:port" or "wss://host:port". Each request opens a link of
/// its own; its outcome arrives on the main loop. Requests outlive the client that made them. Main thread only.
class RoomClient {
public:
    explicit RoomClient(std::string endpoint);

    const std::string& Endpoint() const noexcept { return _endpoint; }
    /// TLS for the links; also chosen by a "wss://" endpoint.
    void SetSecure(bool secure) noexcept { _secure = secure; }
    bool Secure() const noexcept { return _secure; }
    /// Presented with every create and join request; none sends no token.
    void SetAuthToken(std::optional<std::string> token) { _token = std::move(token); }
    const std::optional<std::string>& AuthToken() const noexcept { return _token; }
    /// A PEM file of authorities trusted besides the system's, for a service with its own certificate.
    void SetTrustedCertificates(std::string path) { _trustedCertificates = std::move(path); }
    /// A request unanswered this long fails.
    void SetRequestTimeoutMs(int ms) noexcept { _timeoutMs = ms; }

    Task<RoomJoinResult> Create(std::string name, RoomValue options);
    Task<RoomJoinResult> JoinOrCreate(std::string name, RoomValue options);
    Task<RoomJoinResult> JoinById(std::string id, RoomValue options);

private:
    Task<RoomJoinResult> Request(std::uint8_t mode, std::string target, RoomValue options);

    std::string _endpoint;
    bool _secure = false;
    std::optional<std::string> _token;
    std::string _trustedCertificates;
    int _timeoutMs = 30000;
};

}  // namespace Engine
