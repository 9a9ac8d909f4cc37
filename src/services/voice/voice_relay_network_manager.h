#pragma once

#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/net/network_manager.h"
#include "engine/scene/component.h"
#include "services/voice/game_comms_network.h"
#include "services/voice/voice_relay_rooms.h"

#include <tsl/ordered_map.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>

namespace Engine {
class SceneObject;
}

namespace Korvane {

class VoiceRelayNetworkManager;

/// One member of the local client's voice room, made by the relay manager from each member list.
class VoiceRelayClientInstance : public Engine::Component, public IGameCommsPlayer {
public:
    /// True once the local client's own member object has its voice player id; false again when it goes.
    static bool IsJoined();
    static void SetIsJoined(bool joined);

    VoiceRelayClientInstance& Setup(const ClientData& clientData);
    VoiceRelayClientInstance& SetTransform(glm::vec3 position, glm::quat rotation);
    /// The member's latest record from a member list (its payload carries the party id).
    void UpdateClientData(const ClientData& clientData);
    void OnSetPlayerId(bool isOwnerClient, const std::string& id);

    const ClientData& GetClientData() const { return _clientData; }
    Engine::ConnectionId ConnectionId() const override { return _clientData.connectionId; }
    bool IsOwnerClient() const override { return playerFunc && playerFunc->isOwnerClient; }
    const std::string& PlayerId() const;
    VoicePlayerType Type() const { return playerFunc ? playerFunc->Type() : VoicePlayerType::None; }
    bool IsTracking() const { return playerFunc && playerFunc->isTracking; }
    glm::vec3 Position() const override;
    glm::quat Rotation() const override;

    std::unique_ptr<GameCommsPlayerFunc> playerFunc;
    /// The relay manager that made it; its object's comms network and voice chat serve this member.
    Engine::Ref<VoiceRelayNetworkManager> relay;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    ClientData _clientData;
};

/// The voice relay: as a server it groups connections into rooms and sends every member of a room the room's
/// member list each logic tick (`updateFps` caps that rate); as a client it keeps one member object per entry
/// of the latest list. Main thread only.
class VoiceRelayNetworkManager : public Engine::NetworkManager {
public:
    static Engine::Ref<VoiceRelayNetworkManager> Instance();

    bool nonSingleton = false;
    bool startServerOnStart = false;
    Engine::Ref<Engine::SceneObject> clientInstanceTemplate;  ///< Carries a VoiceRelayClientInstance.
    /// The configuration: a file (relative paths are read from the content folder) or an http or https address.
    std::string configPath = "voiceRelayServerConfig.json";

    /// The relay has let this client in: it reads what the client sends from now on. A client is connected a
    /// little before that, and a message sent in between is lost.
    bool IsClientLetIn() const;
    void Join(const std::string& roomName, glm::vec3 position, glm::quat rotation, const std::string& payload);
    void SetTransform(glm::vec3 position, glm::quat rotation);
    void SetPayload(const std::string& payload);
    /// Reads the configuration and starts the server; whether the server started.
    Engine::Task<bool> StartServerWithConfig();
    void RemoveClient(Engine::ConnectionId connectionId);

    const VoiceRelayRooms& Rooms() const { return _rooms; }
    const tsl::ordered_map<Engine::ConnectionId, Engine::Ref<VoiceRelayClientInstance>>& ClientInstances() const
    {
        return clientInstances;
    }

protected:
    void Awake() override;
    void Start() override;
    void RegisterMessages() override;
    void OnServerUpdate() override;
    void OnPeerDisconnected(Engine::ConnectionId id, Engine::DisconnectReason reason, int socketError) override;
    void OnStartServer() override;
    void OnStopServer() override;
    void OnStopClient() override;

private:
    void OnSyncClientsAtClient(Engine::BinaryReader& reader);
    void ApplyConfig(const std::string& text);

    VoiceRelayRooms _rooms;
    tsl::ordered_map<Engine::ConnectionId, Engine::Ref<VoiceRelayClientInstance>> clientInstances;
};

}  // namespace Korvane
