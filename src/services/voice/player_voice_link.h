#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Korvane {

class BasePlayerCharacterEntity;

/// Where the local player's voice room is: the relay named by the client's settings and the room of the map
/// channel played now. The online map layer installs one; with none the player joins no voice room.
class IVoiceChatRoomSource {
public:
    virtual ~IVoiceChatRoomSource() = default;
    /// The current game is a map (not the lobby) and voice may connect.
    virtual bool IsInMap() const = 0;
    virtual std::string RelayAddress() const = 0;
    virtual std::uint16_t RelayPort() const = 0;
    /// The channel of the current map; nothing while no map network manager runs.
    virtual std::optional<std::string> ChannelId() const = 0;

    static void Install(std::shared_ptr<IVoiceChatRoomSource> source);
    static IVoiceChatRoomSource* Installed();
};

/// On the client that owns a player character, in a map: connects the relay manager, joins the channel's room with
/// the party id as payload, and keeps the relay told of the character's pose (each `updateTransformInterval` of
/// unscaled time, also while paused) and party.
class BasePlayerCharacterEntityVoiceChatPatch : public Engine::Component {
public:
    float reconnectInterval = 5;
    int maxReconnectAttempts = 12;
    float rejoinInterval = 5;
    float updateTransformInterval = 1;

    bool IsConnectedVoiceChatRoom() const;
    bool IsJoinedVoiceChatRoom() const;
    void ConnectVoiceChatRoom();
    void JoinVoiceChatRoom(glm::vec3 position, glm::quat rotation);
    void SetVoiceChatTransform(glm::vec3 position, glm::quat rotation);
    void SetVoiceChatPartyId(std::int32_t partyId);
    void DisconnectVoiceChatRoom();
    /// Connecting starts over, with a fresh count of attempts.
    void StartConnection();

    int ConnectAttempts() const { return _connectAttempts; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnSetOwnerClient();
    void OnPartyIdChange(std::int32_t partyId);
    bool RelayHasLetIn() const;

    Engine::Ref<BasePlayerCharacterEntity> _entity;
    bool _working = false;
    double _lastConnectTime = 0;
    double _lastJoinTime = 0;
    double _lastUpdateTransformTime = 0;
    int _connectAttempts = 0;
};

}  // namespace Korvane
