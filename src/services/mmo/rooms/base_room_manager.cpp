/*
 * Turns create and join calls into requests to the room service, keeps the one room that results
 * and rejoins after an abnormal close. Create, Join and JoinById all pass through Request, which
 * hands a joined room to InitRoomData and lets go of the held one on failure. The room's leave
 * event reaches Room_OnLeave, which reports the leave or starts Reconnect, and that loops over the
 * same join calls. The latest room ID links them: it decides whether an attempt asks for the
 * former room or joins by name.
 */
#include "services/mmo/rooms/base_room_manager.h"

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/base/wait.h"
#include "services/mmo/config/config_manager.h"

namespace Korvane::MMO {

namespace base_room_manager_cpp {

constexpr std::string_view LogTag = "RoomManager";

/// Leaves a room that nothing holds any more; the parameter keeps it alive until the leave ends.
Engine::Task<> LeaveLetGo(Engine::Ref<Engine::Room> room)
{
    co_await room->Leave(true);
}

/// The manager is not pinned: the read may outlast it.
Engine::Task<> ApplyClientConfigWhenRead(std::shared_ptr<Engine::Detail::Anchor> anchor, RoomManagerBase* manager)
{
    // The anchor is shared and outlives the manager, its object being null from then on. The raw
    // pointer may be used only after that check, which has to follow the await.
    const std::optional<ClientConfig> config = co_await ConfigManager::ReadClientConfig(false);
    if (config && anchor->object != nullptr)
        manager->ApplyClientConfig(config->realtimeServiceAddress);
}

}  // namespace base_room_manager_cpp

bool IsBlank(std::string_view text) noexcept
{
    return text.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

// Options of another kind than a record are replaced by an empty record.
RoomManagerBase::RoomManagerBase(std::string roomName, Engine::RoomValue options)
    : _options(options.GetKind() == Engine::RoomValue::Kind::Record ? std::move(options)
                                                                    : Engine::RoomValue::MakeRecord()),
      _roomName(std::move(roomName))
{}

// A Leave or Send still running holds its own reference to the room, so the room can outlive this
// object and must stop calling it.
RoomManagerBase::~RoomManagerBase()
{
    if (_room)
        _room->onLeave.RemoveListeners(*this);
}

bool RoomManagerBase::IsConnected() const noexcept
{
    return _room && _room->IsOpen();
}

std::string RoomManagerBase::GetWsAddress() const
{
    return (_useSecureProtocol ? "wss://" : "ws://") + _serverAddress;
}

std::string RoomManagerBase::GetApiAddress() const
{
    return (_useSecureProtocol ? "https://" : "http://") + _serverAddress;
}

std::string RoomManagerBase::GetProperAddress() const
{
    const auto slashes = _serverAddress.find("//");
    return slashes == std::string::npos ? _serverAddress : _serverAddress.substr(slashes + 2);
}

std::unique_ptr<Engine::RoomClient> RoomManagerBase::CreateClient() const
{
    const std::string endpoint = GetWsAddress();
    auto client = std::make_unique<Engine::RoomClient>(endpoint);
    Engine::Log::Info("", "[{0}] client created for {1}", ManagerName(), endpoint);
    client->SetSecure(_useSecureProtocol);
    return client;
}

Engine::RoomClient& RoomManagerBase::Client()
{
    if (!_client) {
        // The address and flag noted with the new client are what Request compares with the
        // current settings to see whether the client still fits.
        _client = CreateClient();
        _clientAddress = GetWsAddress();
        _clientSecure = _useSecureProtocol;
    }
    return *_client;
}

// An empty address keeps the current one. Only the text changes here: a joined room stays as it
// is.
void RoomManagerBase::ApplyClientConfig(const std::string& realtimeServiceAddress)
{
    if (!realtimeServiceAddress.empty())
        _serverAddress = realtimeServiceAddress;
}

void RoomManagerBase::ReadAndApplyClientConfig()
{
    base_room_manager_cpp::ApplyClientConfigWhenRead(AnchorOf(), this).Forget();
}

Engine::Task<bool> RoomManagerBase::Create()
{
    return Request(RequestKind::Create, {});
}

Engine::Task<bool> RoomManagerBase::Join()
{
    return Request(RequestKind::Join, {});
}

Engine::Task<bool> RoomManagerBase::JoinById(std::string id)
{
    return Request(RequestKind::JoinById, std::move(id));
}

Engine::Task<bool> RoomManagerBase::Request(RequestKind kind, std::string id)
{
    // A client made before the configuration arrived would keep the old address for good.
    if (_client && (_clientAddress != GetWsAddress() || _clientSecure != _useSecureProtocol))
        _client.reset();
    Engine::RoomClient& client = Client();
    // Set for each request, since a kept client was not told of a later SetToken.
    client.SetAuthToken(_token);
    Engine::Task<Engine::RoomJoinResult> pending = kind == RequestKind::Create ? client.Create(_roomName, _options)
                                                   : kind == RequestKind::Join
                                                       ? client.JoinOrCreate(_roomName, _options)
                                                       : client.JoinById(id, _options);
    Engine::RoomJoinResult result = co_await std::move(pending);
    if (result.room) {
        // The room is held and its leave event attached before onJoin runs, so listeners can
        // already send through this manager.
        InitRoomData(result.room);
        onJoin.Invoke();
        co_return true;
    }
    // With a refusal code the room ID is forgotten, so the next attempt of Reconnect uses Join. A
    // failure without a code keeps the ID, and the next attempt asks for the same room again.
    if (result.refusalCode) {
        if (kind == RequestKind::Create)
            Engine::Log::Error("", "Unable to create a room, error code: {0}, {1}", *result.refusalCode, result.error);
        else
            Engine::Log::Error("", "Unable to join a room, error code: {0}, {1}", *result.refusalCode, result.error);
        ReplaceRoom(nullptr);
        _latestRoomId.clear();
        co_return false;
    }
    if (kind == RequestKind::Create)
        Engine::Log::Error("", "Unable to create a room, error: {0}", result.error);
    else if (kind == RequestKind::Join)
        Engine::Log::Error("", "Unable to join a room, error: {0}", result.error);
    else
        Engine::Log::Error("", "Unable to join a room by ID {0}, error: {1}", id, result.error);
    ReplaceRoom(nullptr);
    co_return false;
}

void RoomManagerBase::ReplaceRoom(Engine::Ref<Engine::Room> room)
{
    // Detaching comes before leaving, or the close caused here could reach Room_OnLeave and start
    // a reconnection. Being handed the room already held leaves it joined.
    if (_room && _room != room) {
        _room->onLeave.RemoveListeners(*this);
        if (_room->IsOpen())
            base_room_manager_cpp::LeaveLetGo(_room).Forget();
    }
    _room = std::move(room);
}

void RoomManagerBase::InitRoomData(const Engine::Ref<Engine::Room>& room)
{
    ReplaceRoom(room);
    _sessionId = room->SessionId();
    // Removing first keeps a single registration when the same room is joined again; two would
    // handle one close twice.
    room->onLeave.RemoveListener(*this, &RoomManagerBase::Room_OnLeave);
    room->onLeave.AddListener(*this, &RoomManagerBase::Room_OnLeave);
    _latestRoomId = room->Id();
    Engine::Log::Info(base_room_manager_cpp::LogTag, "Room {} (name: {}) is joined (session: {}) and initialized.",
                      room->Id(), room->Name(), room->SessionId());
}

// With the default flags, code 1006 starts Reconnect and keeps the room ID for it, while 1000 or
// 4000 runs onLeave and forgets the ID. Under the force flag every code leads to Reconnect.
void RoomManagerBase::Room_OnLeave(int code)
{
    if ((code >= 1002 && code <= 1015) || _isForceReconnect) {
        if (_isReconnect || _isForceReconnect)
            Reconnect().Forget();
        return;
    }
    onLeave.Invoke();
    _latestRoomId.clear();
}

// The delay precedes every attempt, the first one too: 30 attempts at 3000 ms make 90 seconds of
// waiting, plus the requests. The force flag lifts the limit, and clearing it during the loop
// brings the limit back.
Engine::Task<bool> RoomManagerBase::Reconnect()
{
    int attempt = 1;
    while (!IsConnected() && (attempt <= _reconnectAttempts || _isForceReconnect)) {
        Engine::Log::Info(base_room_manager_cpp::LogTag, "Reconnecting within 3 seconds, attempts {0}", attempt);
        co_await Engine::Wait::Milliseconds(_reconnectDelay);
        // Decided anew in each round, because a refused JoinById clears the ID: round 1 may ask
        // for the old room and round 2 then joins by name.
        if (IsBlank(_latestRoomId))
            co_await Join();
        else
            co_await JoinById(_latestRoomId);
        ++attempt;
    }
    const bool connected = IsConnected();
    if (!connected)
        Engine::Log::Error(base_room_manager_cpp::LogTag, "Unable to reconnect, attempts {0}", attempt);
    co_return connected;
}

Engine::Task<bool> RoomManagerBase::JoinWithReconnect(bool forceReconnect)
{
    // Both flags outlast this call and steer Room_OnLeave at later closes. The ID is cleared so
    // that Reconnect does not ask for a room joined earlier.
    _isReconnect = true;
    _isForceReconnect = forceReconnect;
    _latestRoomId.clear();
    if (co_await Join())
        co_return true;
    co_return co_await Reconnect();
}

Engine::Task<> RoomManagerBase::Leave(bool consented)
{
    if (!_room)
        co_return;
    // The member can be replaced during the await, so the local reference keeps this room alive
    // until its leave ends. The member stays set here; IsConnected goes by whether the room is
    // open.
    Engine::Ref<Engine::Room> room = _room;
    co_await room->Leave(consented);
}

void RoomManagerBase::LeaveBeforeQuit()
{
    Leave(true).Forget();
}

Engine::Task<> RoomManagerBase::Send(Engine::RoomMessageType type, Engine::RoomValue message)
{
    if (!IsConnected()) {
        Engine::Log::Error(base_room_manager_cpp::LogTag, "Cannot send message, not connected to server yet.");
        co_return;
    }
    Engine::Ref<Engine::Room> room = _room;
    co_await room->Send(std::move(type), std::move(message));
}

Engine::Task<> RoomManagerBase::Send(Engine::RoomMessageType type)
{
    return Send(std::move(type), Engine::RoomValue());
}

Engine::Task<> RoomManagerBase::SendBytes(Engine::RoomMessageType type, std::vector<std::uint8_t> bytes)
{
    return Send(std::move(type), Engine::RoomValue(std::move(bytes)));
}

// The value sent is a default one, not an empty byte array.
Engine::Task<> RoomManagerBase::SendBytes(Engine::RoomMessageType type)
{
    return Send(std::move(type));
}

}  // namespace Korvane::MMO
