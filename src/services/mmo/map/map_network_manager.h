#pragma once

#include "engine/base/event.h"
#include "game/network/base_game_network_manager.h"
#include "services/mmo/map/exchange_messages.h"
#include "services/mmo/map/map_connection_data.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>

namespace Korvane {
struct ChatMessage;
struct PartyMatchMakingInvitationMessage;
struct UpdateGuildMessage;
struct UpdatePartyMessage;
struct UpdateSocialMemberMessage;
}  // namespace Korvane

namespace Korvane::MMO {

class AuthRestClient;
class GateRoomManager;

/// The network manager of the online layer at both ends of a map-server connection. A client sends its identity with
/// every connection (enter-game and client-ready data) and moves between map servers without showing the offline
/// scene: after the lobby's enter-game answer by a safe disconnect, and on a server's warp message directly.
///
/// A map server checks that identity before it trusts it: an enter-game whose channel password differs from the
/// server's is refused, and a connection is bound to a user only once the user web service has confirmed that the
/// access token is that user's; a client-ready that names another user or token is refused. The manager object
/// outlives every switch; only the client connection is stopped and started again. Main thread only.
class MapNetworkManager : public BaseGameNetworkManager {
public:
    static constexpr std::string_view LogTag = "Korvane.MMO.MapNetworkManager";
    static constexpr float TERMINATE_INSTANCE_DELAY = 30.0f;

    std::string MapInstanceId;
    glm::vec3 MapInstanceWarpToPosition{0.0f};
    bool MapInstanceWarpOverrideRotation = false;
    glm::vec3 MapInstanceWarpToRotation{0.0f};
    std::string publicAddress = "127.0.0.1";
    float autoSaveDuration = 2.0f;
    float updateChannelDataDuration = 5.0f;
    std::int32_t playerCharacterDespawnMillisecondsDelay = 5000;
    bool IsAllocate = false;
    bool ProceedingBeforeQuit = false;
    bool ReadyToQuit = false;
    /// Server roles: where access tokens are validated; the server instance's account client when not set.
    Engine::Ref<Korvane::MMO::AuthRestClient> authRestClient;

    /// A connection whose identity the server has confirmed, kept until its character is spawned or it leaves.
    struct PendingSpawnPlayerCharacter {
        Engine::ConnectionId connectionId = 0;
        std::string userId;
        std::string accessToken;
        std::string selectCharacterId;
    };

    static Engine::Event<const PartyMatchMakingInvitationMessage&>& OnPartyMatchMakingInvitationReceived();

    const std::string& AppAddress() const { return publicAddress; }
    std::int32_t AppPort() const { return networkPort; }
    std::string RefId() const;
    /// The confirmed identity of a connection, if any.
    const PendingSpawnPlayerCharacter* ConfirmedConnection(Engine::ConnectionId connectionId) const;

    void PrepareMapHandlers();
    void ProceedBeforeQuit();
    void KickUser(const std::string& userId, UITextKeys message);
    void SendPartyMatchMakingInvitation(const PartyMatchMakingInvitationMessage& message);

    /// Server: joins the server instance's gate room (reconnecting after a lost link) and registers this map server
    /// there on every join, so that a rejoined room knows it again.
    void JoinGateRoom();
    void OnGateRoomJoined();
    /// Lobby server: hands an invitation to the invitee's connection when that user is here; false otherwise.
    bool DeliverPartyMatchMakingInvitation(const PartyMatchMakingInvitationMessage& message);

    // The gate room's cross-server events. Only the invitation is acted on here; the others concern players, parties
    // and guilds that this map server keeps no records of.
    void HandleSetPlayer(GateRoomManager& room, const std::vector<std::uint8_t>& data) {}
    void HandleRemovePlayer(GateRoomManager& room, const std::string& userId) {}
    void HandleKickPlayer(GateRoomManager& room, const std::string& userId) {}
    void HandleUpdatePartyMember(GateRoomManager& room, const UpdateSocialMemberMessage& message) {}
    void HandleUpdateParty(GateRoomManager& room, const UpdatePartyMessage& message) {}
    void HandleUpdateGuildMember(GateRoomManager& room, const UpdateSocialMemberMessage& message) {}
    void HandleUpdateGuild(GateRoomManager& room, const UpdateGuildMessage& message) {}
    void HandleChat(GateRoomManager& room, const ChatMessage& message) {}
    void HandleNotifyUserCurrencyChanged(GateRoomManager& room, const std::string& userId, std::uint8_t currencyType,
                                         std::int32_t changeAmount)
    {}
    void HandleNotifyUserBenefitChanged(GateRoomManager& room, const std::string& userId, const std::string& subId,
                                        bool isRemove)
    {}
    void HandlePartyMatchMaking(GateRoomManager& room, const std::string& partyId) {}
    void HandlePartyMatchMakingInvitation(GateRoomManager& room, const PartyMatchMakingInvitationMessage& message);

    // The exchanges (requests 302 to 305): sent as built, answered with the response code and record unchanged.
    Engine::Task<Engine::RequestResult<ResponseExchangeCurrencyMessage>> RequestExchangeCurrency(
        const RequestExchangeCurrencyMessage& request);
    Engine::Task<Engine::RequestResult<ResponseExchangeItemMessage>> RequestExchangeItem(
        const RequestExchangeItemMessage& request);
    Engine::Task<Engine::RequestResult<ResponseExchangeItemV2Message>> RequestExchangeItemV2(
        const RequestExchangeItemV2Message& request);
    Engine::Task<Engine::RequestResult<ResponseExchangeUnlockableMessage>> RequestExchangeUnlockable(
        const RequestExchangeUnlockableMessage& request);
    /// A map server does no exchange itself: each answers at once that the service is not available.
    void HandleRequestExchangeCurrency(Engine::RequestHandlerData& requestHandler,
                                       const RequestExchangeCurrencyMessage& request,
                                       Engine::RequestResponder<ResponseExchangeCurrencyMessage> result);
    void HandleRequestExchangeItem(Engine::RequestHandlerData& requestHandler,
                                   const RequestExchangeItemMessage& request,
                                   Engine::RequestResponder<ResponseExchangeItemMessage> result);
    void HandleRequestExchangeItemV2(Engine::RequestHandlerData& requestHandler,
                                     const RequestExchangeItemV2Message& request,
                                     Engine::RequestResponder<ResponseExchangeItemV2Message> result);
    void HandleRequestExchangeUnlockable(Engine::RequestHandlerData& requestHandler,
                                         const RequestExchangeUnlockableMessage& request,
                                         Engine::RequestResponder<ResponseExchangeUnlockableMessage> result);
    /// Server: sends message 101 to one client, which then connects to that map server.
    bool SendWarp(Engine::ConnectionId connectionId, const MMOWarpMessage& message);

    using BaseGameNetworkManager::EnterGame;
    void EnterGame(const ResponseEnterGameMessage& response) override;
    void WarpCharacter(BasePlayerCharacterEntity& playerCharacterEntity, const std::string& mapName, glm::vec3 position,
                       bool overrideRotation, glm::vec3 rotation) override;
    void WarpCharacterToInstance(BasePlayerCharacterEntity& playerCharacterEntity, const std::string& mapName,
                                 glm::vec3 position, bool overrideRotation, glm::vec3 rotation) override;
    bool IsInstanceMap() override;

protected:
    void Awake() override;
    void RegisterMessages() override;
    void OnPeerDisconnected(Engine::ConnectionId connectionId, Engine::DisconnectReason reason,
                            int socketError) override;
    void SerializeEnterGameData(Engine::BinaryWriter& writer) override;
    void SerializeClientReadyData(Engine::BinaryWriter& writer) override;
    Engine::Task<bool> DeserializeEnterGameData(Engine::ConnectionId connectionId,
                                                std::vector<std::uint8_t> data) override;
    Engine::Task<bool> DeserializeClientReadyData(Engine::Ref<Engine::NetworkIdentity> playerIdentity,
                                                  Engine::ConnectionId connectionId,
                                                  std::vector<std::uint8_t> data) override;
    /// A map server that refuses the client has ended that connection: the client stops (from the next frame, out of
    /// the transport's dispatch), as after any other lost connection.
    void OnClientConnectionRefused() override;
    void HandleWarpAtClient(Engine::MessageContext& context) override;
    void HandleSafeDisconnectRequest(Engine::RequestHandlerData& requestHandler, const Engine::EmptyMessage& request,
                                     Engine::RequestResponder<Engine::EmptyMessage> result) override;

private:
    Engine::Task<> EnterGameRoutine(ResponseEnterGameMessage response);
    Engine::Task<> SwitchServer(std::string address, std::int32_t port);
    Engine::Task<> QuitRoutine();
    Engine::Task<> StopRefusedClient();
    MapConnectionData OwnConnectionData() const;
    Engine::Ref<Korvane::MMO::AuthRestClient> TokenValidator() const;
    void SubscribeGateRoomEvents();
    void HandlePartyMatchMakingInvitationAtServer(Engine::MessageContext& context);

    std::unordered_map<Engine::ConnectionId, PendingSpawnPlayerCharacter> _confirmed;
};

}  // namespace Korvane::MMO
