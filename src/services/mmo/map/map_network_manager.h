#pragma once

#include "engine/base/event.h"
#include "game/character/character_buff.h"
#include "game/network/base_game_network_manager.h"
#include "services/mmo/map/exchange_messages.h"
#include "services/mmo/map/map_character_store.h"
#include "services/mmo/map/map_connection_data.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Korvane {
class Mail;
struct ChatMessage;
struct GaveRewardsResp;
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
    /// Game servers: where the players' characters are read and written; made from the server instance's database
    /// client and cache when first needed.
    MapCharacterStore characterStore;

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
    /// Game server: starts a write of every player's character (each `autoSaveDuration` seconds), and again of every
    /// left player's whose last write failed. A write still under way for a character is not overtaken.
    void SaveAllPlayerCharacters();
    std::size_t PendingSpawnCount() const { return _pendingSpawns.size(); }
    /// Characters of left players whose write the database has not taken yet.
    std::size_t UnsavedCharacterCount() const { return _unsavedCharacters.size(); }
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
    /// The exchanges, for the connection's own user and character, one of a user at a time. The currency exchange
    /// reads its row from the exchange service and the balance from the database; the item exchanges have the
    /// exchange service check the given stacks against the rows, and take them from the character; the unlockable
    /// exchange pays from the user's progression of each content in the user web service. The database takes the
    /// currency and gives the rows' balances in one write, the user web service keeps the contents; the rewards'
    /// items and currencies go to the character.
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

    /// After the online layer's instances, which it serves.
    std::int32_t ExecutionOrder() const override;

protected:
    void Awake() override;
    void OnServerUpdate() override;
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
    /// A lost connection stops the client, which would otherwise stay started in a map that nobody serves: the stop
    /// tells the online road, which goes back to the login scene.
    void OnClientDisconnected(Engine::DisconnectReason reason, int socketError,
                              std::span<const std::uint8_t> data) override;
    /// A map server that refuses the client has ended that connection: the client stops (from the next frame, out of
    /// the transport's dispatch), as after any other lost connection.
    void OnClientConnectionRefused() override;
    void HandleWarpAtClient(Engine::MessageContext& context) override;
    void HandleSafeDisconnectRequest(Engine::RequestHandlerData& requestHandler, const Engine::EmptyMessage& request,
                                     Engine::RequestResponder<Engine::EmptyMessage> result) override;

private:
    /// A character read for a connection before the map was ready to take players.
    struct PendingSpawn {
        std::shared_ptr<PlayerCharacterData> character;
        std::vector<CharacterBuff> summonBuffs;
        std::uint8_t userLevel = 0;  ///< The account's level, which allows game-master commands above 0.
    };

    static void LogRefusal(std::string_view key, const std::string& text);
    const MapCharacterStore& CharacterStore();
    /// Reads the selected character of a confirmed connection and spawns it (or keeps it until the map is ready).
    /// False refuses the connection: the character is not the user's, cannot be read, or is playing already.
    Engine::Task<bool> LoadPlayerCharacter(Engine::ConnectionId connectionId);
    void SpawnPlayerCharacter(Engine::ConnectionId connectionId, const PlayerCharacterData& playerCharacterData,
                              const std::vector<CharacterBuff>& summonBuffs, std::uint8_t userLevel);
    void SpawnPendingPlayerCharacters();
    bool HasCharacterOrPending(Engine::ConnectionId connectionId) const;
    bool IsCharacterOfAnotherConnection(const std::string& characterId, Engine::ConnectionId connectionId) const;
    Engine::Ref<BasePlayerCharacterEntity> PlayerCharacterOf(Engine::ConnectionId connectionId) const;
    std::optional<Engine::ConnectionId> PlayingConnectionOf(const std::string& characterId) const;
    /// Whether the character's warp record is written: the next server keeps it from then.
    bool IsWarpedAway(const std::string& characterId) const;
    /// A copy of the entity's character as it stands here, with its summons' buffs.
    StoredCharacter SnapshotOf(const BasePlayerCharacterEntity& entity) const;
    /// Writes one snapshot after any earlier write of the same character; true once the database took it.
    Engine::Task<bool> WriteCharacter(StoredCharacter snapshot);
    Engine::Task<> SaveLeftCharacter(StoredCharacter snapshot);
    /// Writes every player's and every left player's unsaved character, one after the other.
    Engine::Task<> SaveEveryCharacterBeforeQuit();
    /// The player's character is saved, leaves the player lists and stays in the world for
    /// `playerCharacterDespawnMillisecondsDelay`.
    void OnPlayerLeaving(Engine::ConnectionId connectionId);
    /// The user and the character that a connection exchanges for.
    struct Exchanger {
        std::string userId;
        Engine::Ref<IPlayerCharacterData> character;
    };
    std::optional<Exchanger> ExchangerOf(Engine::ConnectionId connectionId) const;
    /// Waits until no other exchange of the user is under way and marks the user's as started; false when the
    /// manager went meanwhile.
    Engine::Task<bool> TakeExchangeTurn(std::string userId);
    Engine::Task<> ExchangeCurrency(Engine::ConnectionId connectionId, RequestExchangeCurrencyMessage request,
                                    Engine::RequestResponder<ResponseExchangeCurrencyMessage> result);
    template <class Request, class Response>
    Engine::Task<> ExchangeItems(Engine::ConnectionId connectionId, Request request,
                                 Engine::RequestResponder<Response> result);
    /// Writes the balance change in the database and the rewards' contents in the user web service, then gives the
    /// rewards' items and currencies to the character (`ChangeExchanger`); nothing when the database did not take it.
    Engine::Task<std::optional<GaveRewardsResp>> GiveExchangeRewards(Engine::ConnectionId connectionId,
                                                                     Exchanger exchanger, Mail rewards,
                                                                     UserCurrencies change);
    Engine::Task<> ExchangeUnlockables(Engine::ConnectionId connectionId, RequestExchangeUnlockableMessage request,
                                       Engine::RequestResponder<ResponseExchangeUnlockableMessage> result);
    void SaveExchanger(const Engine::Ref<IPlayerCharacterData>& character);
    /// Makes `change` to the exchanging character where it plays here; when the player left meanwhile, to the
    /// record written at the leave (the snapshot still waiting to be written, else `left`, taken before the exchange
    /// went to its services), which is written again.
    void ChangeExchanger(const std::shared_ptr<PlayerCharacterData>& left,
                         const std::function<void(IPlayerCharacterData&)>& change);
    Engine::Task<> SafeDisconnectRoutine(Engine::ConnectionId connectionId,
                                         Engine::RequestResponder<Engine::EmptyMessage> result);
    Engine::Task<> WarpRoutine(Engine::ConnectionId connectionId, StoredCharacter snapshot);
    Engine::Task<> EnterGameRoutine(ResponseEnterGameMessage response);
    Engine::Task<> SwitchServer(std::string address, std::int32_t port);
    Engine::Task<> QuitRoutine();
    Engine::Task<> StopRefusedClient();
    MapConnectionData OwnConnectionData() const;
    Engine::Ref<Korvane::MMO::AuthRestClient> TokenValidator() const;
    void SubscribeGateRoomEvents();
    void HandlePartyMatchMakingInvitationAtServer(Engine::MessageContext& context);

    std::unordered_map<Engine::ConnectionId, PendingSpawnPlayerCharacter> _confirmed;
    std::unordered_map<Engine::ConnectionId, PendingSpawn> _pendingSpawns;
    /// Characters with a write under way.
    std::unordered_set<std::string> _writingCharacters;
    /// Characters on their way to another map server, by id: true once the record that names where the warp leads
    /// is written. From then the next server is the character's keeper, and nothing here writes it again.
    std::unordered_map<std::string, bool> _warpingCharacters;
    /// Left players' last snapshots, until the database has taken them.
    std::unordered_map<std::string, StoredCharacter> _unsavedCharacters;
    /// The entities of left players, kept a while, by character id.
    std::unordered_map<std::string, Engine::Ref<Engine::NetworkIdentity>> _leftEntities;
    /// Users with a currency exchange under way.
    std::unordered_set<std::string> _exchangingUsers;
    float _lastSaveTime = 0;
};

}  // namespace Korvane::MMO
