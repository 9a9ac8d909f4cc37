#pragma once

#include "engine/base/event.h"
#include "engine/base/object.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/net/room_client.h"
#include "engine/net/room_value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Korvane::MMO {

/// True for an empty text or one of white space only.
bool IsBlank(std::string_view text) noexcept;

/// The connection policy that every room manager shares: where the room service is, how a room is created or
/// joined, what is held of the joined room, which closes lead to a reconnection and how it runs, and how messages
/// are sent. A manager holds at most one room; the room never owns its manager (its leave event skips a dead one).
/// Main thread only. Pitfall: a room that `Room` lets go of while it is still open is detached and left, so its
/// later close never acts on the room that replaced it.
class RoomManagerBase : public Engine::Object {
public:
    static constexpr std::string_view DefaultServerAddress = "localhost:5780";

    RoomManagerBase(std::string roomName, Engine::RoomValue options);
    ~RoomManagerBase() override;

    const std::string& ServerAddress() const noexcept { return _serverAddress; }
    void SetServerAddress(std::string value) { _serverAddress = std::move(value); }
    bool UseSecureProtocol() const noexcept { return _useSecureProtocol; }
    void SetUseSecureProtocol(bool value) noexcept { _useSecureProtocol = value; }
    const std::optional<std::string>& SessionId() const noexcept { return _sessionId; }
    Engine::RoomValue& Options() noexcept { return _options; }
    const Engine::RoomValue& Options() const noexcept { return _options; }
    void SetOptions(Engine::RoomValue value) { _options = std::move(value); }
    const std::string& RoomName() const noexcept { return _roomName; }
    void SetRoomName(std::string value) { _roomName = std::move(value); }
    /// The room last joined; none after a failed request.
    const Engine::Ref<Engine::Room>& Room() const noexcept { return _room; }
    bool IsConnected() const noexcept;
    const std::string& LatestRoomId() const noexcept { return _latestRoomId; }
    void SetLatestRoomId(std::string value) { _latestRoomId = std::move(value); }
    bool IsReconnect() const noexcept { return _isReconnect; }
    void SetIsReconnect(bool value) noexcept { _isReconnect = value; }
    bool IsForceReconnect() const noexcept { return _isForceReconnect; }
    void SetIsForceReconnect(bool value) noexcept { _isForceReconnect = value; }
    int ReconnectAttempts() const noexcept { return _reconnectAttempts; }
    void SetReconnectAttempts(int value) noexcept { _reconnectAttempts = value; }
    /// Milliseconds of game time before each attempt.
    int ReconnectDelay() const noexcept { return _reconnectDelay; }
    void SetReconnectDelay(int value) noexcept { _reconnectDelay = value; }
    /// Presented with create and join requests; never logged.
    const std::optional<std::string>& Token() const noexcept { return _token; }
    void SetToken(std::optional<std::string> value) { _token = std::move(value); }
    /// Made on first use, and again before a request once the address or the secure flag has changed.
    Engine::RoomClient& Client();

    /// Run when the room is left for good (not before a reconnection).
    Engine::Event<> onLeave;
    /// Run whenever a room is joined, also by each successful attempt of a reconnection.
    Engine::Event<> onJoin;

    std::string GetWsAddress() const;
    std::string GetApiAddress() const;
    std::string GetProperAddress() const;
    std::unique_ptr<Engine::RoomClient> CreateClient() const;

    /// When the configuration names a room service, the manager uses it from its next request on.
    void ApplyClientConfig(const std::string& realtimeServiceAddress);
    /// Reads the client configuration without waiting and applies its realtimeServiceAddress when it arrives; a
    /// manager gone by then is left alone. The client instance calls it once, right after making the manager.
    void ReadAndApplyClientConfig();

    virtual Engine::Task<bool> Create();
    virtual Engine::Task<bool> Join();
    virtual Engine::Task<bool> JoinById(std::string id);
    Engine::Task<bool> JoinWithReconnect(bool forceReconnect);
    virtual Engine::Task<> Leave(bool consented = true);
    /// Leaves with consent; returns at once and reports nothing.
    virtual void LeaveBeforeQuit();

    /// Each logs and sends nothing while not connected. A record goes as a value whose members carry its field names;
    /// bytes go as a byte-array value of the same kind of message.
    Engine::Task<> Send(Engine::RoomMessageType type, Engine::RoomValue message);
    Engine::Task<> Send(Engine::RoomMessageType type);
    Engine::Task<> SendBytes(Engine::RoomMessageType type, std::vector<std::uint8_t> bytes);
    Engine::Task<> SendBytes(Engine::RoomMessageType type);

    /// The leave event of the held room (virtual: derived managers may add to it).
    virtual void Room_OnLeave(int code);

protected:
    /// Called once a room is joined; overrides call this first.
    virtual void InitRoomData(const Engine::Ref<Engine::Room>& room);
    Engine::Task<bool> Reconnect();
    /// The class name for log lines.
    virtual std::string ManagerName() const = 0;

private:
    enum class RequestKind : std::uint8_t { Create, Join, JoinById };
    Engine::Task<bool> Request(RequestKind kind, std::string id);
    void ReplaceRoom(Engine::Ref<Engine::Room> room);

    std::string _serverAddress{DefaultServerAddress};
    bool _useSecureProtocol = false;
    std::optional<std::string> _sessionId;
    Engine::RoomValue _options;
    std::string _roomName;
    Engine::Ref<Engine::Room> _room;
    std::string _latestRoomId;
    bool _isReconnect = true;
    bool _isForceReconnect = false;
    int _reconnectAttempts = 30;
    int _reconnectDelay = 3000;
    std::optional<std::string> _token;
    std::unique_ptr<Engine::RoomClient> _client;
    std::string _clientAddress;
    bool _clientSecure = false;
};

/// A room manager whose room state reads as `T` (`T::Read(const Engine::RoomStateNode&)`).
template <class T>
class BaseRoomManager : public RoomManagerBase {
public:
    using RoomManagerBase::RoomManagerBase;

    /// The held room's state as it stands; a default one without a room.
    T State() const { return Room() ? T::Read(Room()->State().Root()) : T{}; }
};

/// A handle to a manager that does not keep it alive, for the handlers that its room holds: null once it is gone.
template <class T>
class WeakManager {
public:
    explicit WeakManager(T& manager) : _anchor(manager.AnchorOf()), _manager(&manager) {}
    T* Get() const noexcept { return _anchor && _anchor->object != nullptr ? _manager : nullptr; }

private:
    std::shared_ptr<Engine::Detail::Anchor> _anchor;
    T* _manager;
};

/// The state of a room that carries none that the client reads.
struct UntypedRoomState {
    static UntypedRoomState Read(const Engine::RoomStateNode&) { return {}; }
};

}  // namespace Korvane::MMO
