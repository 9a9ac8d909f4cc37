#pragma once

#include "engine/base/ref.h"
#include "engine/net/net_types.h"
#include "engine/scene/component.h"

#include <tsl/ordered_map.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {
class NetworkManager;
}

namespace Korvane {

class GameCommsNetwork;
class GameCommsPlayerFunc;

/// Player types of the voice chat.
enum class VoicePlayerType { None = 0, Local = 1, Remote = 2 };

/// A broken promise inside the voice link; `identifier` names the place for a report.
class VoiceInternalError : public std::logic_error {
public:
    VoiceInternalError(const std::string& message, std::string identifier)
        : std::logic_error(message), identifier(std::move(identifier))
    {}
    std::string identifier;
};

/// What the voice chat offers its transport: where tracked players stand, and whose voice is local.
class IVoiceChat {
public:
    virtual ~IVoiceChat() = default;
    virtual const std::string& LocalPlayerName() const = 0;
    virtual void TrackPlayerPosition(GameCommsPlayerFunc& player) = 0;
    virtual void StopTrackingPlayerPosition(GameCommsPlayerFunc& player) = 0;
};

/// An object that stands for one player of the voice chat.
class IGameCommsPlayer {
public:
    virtual ~IGameCommsPlayer() = default;
    virtual Engine::ConnectionId ConnectionId() const = 0;
    virtual bool IsOwnerClient() const = 0;
    virtual glm::vec3 Position() const = 0;
    virtual glm::quat Rotation() const = 0;
};

/// A voice client known to the server: its connection and its voice player name.
struct VoiceClientRecord {
    Engine::ConnectionId connectionId = 0;
    std::string playerName;
};

/// The server side of voice over the game transport. The voice chat hears of packets, and of clients whose
/// connection went, through the two callbacks. Requests for a player's name wait only while the connection asked
/// about is there; they are dropped with it.
class GameCommsServer {
public:
    explicit GameCommsServer(GameCommsNetwork& network) : _network(&network) {}

    std::function<void(Engine::ConnectionId, std::span<const std::uint8_t>)> onPacketReceived;
    std::function<void(Engine::ConnectionId)> onClientDisconnected;

    void Connect();
    void Disconnect();
    void Update();
    void AddClient(const VoiceClientRecord& record);
    void SendReliable(Engine::ConnectionId connectionId, std::span<const std::uint8_t> packet);
    void SendUnreliable(Engine::ConnectionId connectionId, std::span<const std::uint8_t> packet);
    void ReadMessages() {}
    /// A player-id request of `asker` about `connectionId`.
    void OnPlayerRequest(Engine::ConnectionId asker, Engine::ConnectionId connectionId);

    const tsl::ordered_map<Engine::ConnectionId, VoiceClientRecord>& AddedClients() const { return _addedClients; }
    const tsl::ordered_map<Engine::ConnectionId, std::vector<Engine::ConnectionId>>& PendingIdRequests() const
    {
        return _pendingIdRequests;
    }

private:
    GameCommsNetwork* _network;
    tsl::ordered_map<Engine::ConnectionId, VoiceClientRecord> _addedClients;
    tsl::ordered_map<Engine::ConnectionId, std::vector<Engine::ConnectionId>> _pendingIdRequests;
};

/// The client side of voice over the game transport.
class GameCommsClient {
public:
    explicit GameCommsClient(GameCommsNetwork& network) : _network(&network) {}

    std::function<void(std::span<const std::uint8_t>)> onPacketReceived;

    void Connect();
    void Disconnect();
    void SendReliable(std::span<const std::uint8_t> packet);
    void SendUnreliable(std::span<const std::uint8_t> packet);
    void ReadMessages() {}

private:
    GameCommsNetwork* _network;
};

/// Carries the voice chat's packets, and the exchange that names the voice player of a connection, over a
/// networking-layer manager: the relay connection on a game client, the relay server on the relay.
class GameCommsNetwork : public Engine::Component {
public:
    std::uint16_t voiceOpCode = 18385;
    std::uint16_t reqIdOpCode = 18386;
    std::uint16_t resIdOpCode = 18387;
    std::uint8_t clientDataChannel = 3;
    std::uint8_t serverDataChannel = 3;
    Engine::Ref<Engine::NetworkManager> manager;
    /// Without an authored `manager`: the type of component to take as it, by its name ("RelayManager" or with its
    /// namespace); the first such component of the loaded scenes is taken, and nothing when it is not a manager.
    std::string defaultManagerClassName;

    /// The mode follows the manager each frame: a server end while it runs a server, a client end while its client
    /// is connected. The voice chat reaches the ends through these (null when not running).
    GameCommsServer* Server() const { return _server.get(); }
    GameCommsClient* Client() const { return _client.get(); }
    /// Raised when an end starts, so that the voice chat can hook it.
    std::function<void(GameCommsServer&)> onServerStarted;
    std::function<void(GameCommsClient&)> onClientStarted;

    /// The voice chat calls this once it has hooked the ends' callbacks; until then, and again after
    /// `Deinitialise`, the network runs no end at all, so no packet arrives before there is a handler for it.
    void Initialise();
    void Deinitialise();
    bool IsInitialised() const { return _initialised; }

    Engine::NetworkManager& Manager() const;
    /// True when the manager's server still holds the connection.
    bool HasConnection(Engine::ConnectionId id) const;

    void RegisterPlayer(GameCommsPlayerFunc& func);
    void UnregisterPlayer(Engine::ConnectionId connectionId);
    void SetupPlayer(Engine::ConnectionId connectionId, bool isOwnerClient, const std::string& playerId);
    void SendPlayerRequest(Engine::ConnectionId connectionId);
    void SendPlayerResponse(Engine::ConnectionId sendToConnectionId, Engine::ConnectionId connectionId,
                            const std::string& id);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StopEnds();
    void ChooseManager();

    tsl::ordered_map<Engine::ConnectionId, GameCommsPlayerFunc*> registeredPlayers;
    std::unique_ptr<GameCommsServer> _server;
    std::unique_ptr<GameCommsClient> _client;
    bool _initialised = false;
};

/// The tracking logic of one player object: asks the server for the player's voice name, then has the voice chat
/// follow its position. Lives as long as its owner object, which forwards its enable, disable and destroy.
class GameCommsPlayerFunc {
public:
    GameCommsPlayerFunc(IVoiceChat* comms, GameCommsNetwork& commsNetwork, IGameCommsPlayer& player);
    GameCommsPlayerFunc(const GameCommsPlayerFunc&) = delete;
    GameCommsPlayerFunc& operator=(const GameCommsPlayerFunc&) = delete;
    ~GameCommsPlayerFunc();

    IVoiceChat* comms;
    Engine::Ref<GameCommsNetwork> commsNetwork;
    IGameCommsPlayer* player;
    bool isOwnerClient = false;
    std::string playerId;
    bool isTracking = false;
    std::function<void(bool, const std::string&)> onSetPlayerId;

    Engine::ConnectionId ConnectionId() const { return player->ConnectionId(); }
    glm::vec3 Position() const { return player->Position(); }
    glm::quat Rotation() const { return player->Rotation(); }
    VoicePlayerType Type() const;

    void Setup(bool ownerClient, const std::string& id);
    void SetPlayerId(const std::string& id);
    void StartTracking();
    void StopTracking();
    void OnEnable();
    void OnDisable();
    void OnDestroy();

private:
    bool _destroyed = false;
};

}  // namespace Korvane
