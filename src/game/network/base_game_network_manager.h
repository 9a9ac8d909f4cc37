#pragma once

#include "engine/base/binary.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/net/network_manager.h"

#include <tsl/ordered_map.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class BaseGameEntity;
class BasePlayerCharacterEntity;
class BuildingEntity;
class BaseMapInfo;
class GameInstance;
class BaseGameNetworkManagerComponent;
class ILagCompensationManager;
class IHitRegistrationManager;
class INetworkDialogs;
class BuildingSaveData;
struct ChatMessage;
struct ResponseEnterGameMessage;
struct RequestGetOnlineCharacterDataMessage;
struct ResponseGetOnlineCharacterDataMessage;
struct ResponseSocialCharacterListMessage;
class IPlayerCharacterData;
class PlayerCharacterData;
struct CharacterBuff;
struct CharacterSummon;
enum class GameServerType : std::uint8_t;
enum class UITextKeys : std::uint16_t;
enum class WarpPortalType : std::int32_t;
enum class HitBoxPosition : std::int32_t;

// clang-format off
#define DRAVEL_SERVER_SERVICE_HANDLERS(X)                       \
    X(IServerMailHandlers, ServerMailHandlers)                  \
    X(IServerUserHandlers, ServerUserHandlers)                  \
    X(IServerBuildingHandlers, ServerBuildingHandlers)          \
    X(IServerPlayerHandlers, ServerPlayerHandlers)              \
    X(IServerGameMessageHandlers, ServerGameMessageHandlers)    \
    X(IServerStorageHandlers, ServerStorageHandlers)            \
    X(IServerPartyHandlers, ServerPartyHandlers)                \
    X(IServerGuildHandlers, ServerGuildHandlers)                \
    X(IServerChatHandlers, ServerChatHandlers)                  \
    X(IServerLogHandlers, ServerLogHandlers)
/// The client handlers that the game instance publishes, in publishing order.
#define DRAVEL_CLIENT_PUBLISHED_HANDLERS(X)                     \
    X(IClientCashShopHandlers, ClientCashShopHandlers)          \
    X(IClientMailHandlers, ClientMailHandlers)                  \
    X(IClientStorageHandlers, ClientStorageHandlers)            \
    X(IClientCharacterHandlers, ClientCharacterHandlers)        \
    X(IClientInventoryHandlers, ClientInventoryHandlers)        \
    X(IClientPartyHandlers, ClientPartyHandlers)                \
    X(IClientGuildHandlers, ClientGuildHandlers)                \
    X(IClientGachaHandlers, ClientGachaHandlers)                \
    X(IClientFriendHandlers, ClientFriendHandlers)              \
    X(IClientBankHandlers, ClientBankHandlers)                  \
    X(IClientLobbyHandlers, ClientLobbyHandlers)                \
    X(IClientUserContentHandlers, ClientUserContentHandlers)    \
    X(IClientOnlinePlayerHandlers, ClientOnlinePlayerHandlers)  \
    X(IClientChatHandlers, ClientChatHandlers)
// clang-format on

#define DRAVEL_DECLARE_HANDLER_TYPE(Interface, Property) class Interface;
DRAVEL_SERVER_SERVICE_HANDLERS(DRAVEL_DECLARE_HANDLER_TYPE)
DRAVEL_CLIENT_PUBLISHED_HANDLERS(DRAVEL_DECLARE_HANDLER_TYPE)
#undef DRAVEL_DECLARE_HANDLER_TYPE
class IClientGameMessageHandlers;
class IServerCashShopMessageHandlers;
class IServerMailMessageHandlers;
class IServerStorageMessageHandlers;
class IServerCharacterMessageHandlers;
class IServerInventoryMessageHandlers;
class IServerPartyMessageHandlers;
class IServerGuildMessageHandlers;
class IServerGachaMessageHandlers;
class IServerFriendMessageHandlers;
class IServerBankMessageHandlers;
class IServerLobbyMessageHandlers;
class IServerUserContentMessageHandlers;

/// The one network manager of every role (client, map server, lobby, LAN host), over the engine's manager. It drives
/// every registered game entity each frame and tick, binds the game's messages and requests to the handler sets it
/// holds, runs the enter-game and ready handshake with its readiness gates, and keeps the map, server info, time of
/// day, chat path and online bookkeeping. Abstract: the LAN host and the map-server manager derive from it.
///
/// Every lifecycle step runs the manager's named hook first, then the same-named operation of each add-on component,
/// then the engine's step. Handler sets must be set before registration runs (each start): a set added later binds
/// nothing. Main thread only.
class BaseGameNetworkManager : public Engine::NetworkManager {
public:
    static constexpr std::string_view LogTag = "Korvane.BaseGameNetworkManager";
    /// The hold on opening the home scene that a map server's own scene keeps while the server runs.
    static constexpr std::string_view OnlineSceneHold = "OnlineServerScene";
    static constexpr std::string_view CHANNEL_ANY = "ANY";
    static constexpr std::string_view CHAT_SYSTEM_ANNOUNCER_SENDER = "SYSTEM_ANNOUNCER";
    static constexpr float UPDATE_ONLINE_CHARACTER_DURATION = 1.0f;
    static constexpr float UPDATE_TIME_OF_DAY_DURATION = 5.0f;
    static constexpr std::string_view INSTANTIATES_OBJECTS_DELAY_STATE_KEY = "INSTANTIATES_OBJECTS_DELAY";
    static constexpr float INSTANTIATES_OBJECTS_DELAY = 0.5f;
    using ReadinessStates = tsl::ordered_map<std::string, bool>;

    BaseGameNetworkManager();
    ~BaseGameNetworkManager() override;

    // Settings.
    Engine::Ref<Engine::Transform> lobbyPlayerTransform;
    bool useAutoPhysicSyncTransform = true;
    Engine::Event<const std::string&, bool, bool, float> onSpawnEntitiesStart;
    Engine::Event<const std::string&, bool, bool, float> onSpawnEntitiesProgress;
    Engine::Event<const std::string&, bool, bool, float> onSpawnEntitiesFinish;
    std::uint16_t hitToSomeoneNotifyMessageId = 2001;
    std::uint8_t hitToSomeoneNotifyDataChannel = 0;
    Engine::DeliveryMethod hitToSomeoneNotifyDeliveryMethod = Engine::DeliveryMethod::Unreliable;
    std::uint16_t hitFromSomeoneNotifyMessageId = 2002;
    std::uint8_t hitFromSomeoneNotifyDataChannel = 0;
    Engine::DeliveryMethod hitFromSomeoneNotifyDeliveryMethod = Engine::DeliveryMethod::Unreliable;
    std::uint16_t killNotifyMessageId = 2000;
    std::uint8_t killNotifyDataChannel = 0;
    Engine::DeliveryMethod killNotifyDeliveryMethod = Engine::DeliveryMethod::Sequenced;
    std::uint16_t getOnlineCharacterDataRequestType = 1500;
    std::uint16_t getOnlineCharactersRequestType = 1501;

    /// The running manager: the last one that woke, empty after it is destroyed.
    static Engine::Ref<BaseGameNetworkManager> Singleton();
    /// Makes another living manager the running one (the development switch back from an offline manager).
    static void SetSingleton(Engine::Ref<BaseGameNetworkManager> manager);
    /// This process's map; none on a lobby and after Clean.
    static const Engine::Ref<BaseMapInfo>& CurrentMapInfo();
    static void SetCurrentMapInfo(Engine::Ref<BaseMapInfo> mapInfo);
    /// The dialogs the manager opens (disconnect, refused connection); none installed skips them.
    static const Engine::Ref<INetworkDialogs>& NetworkDialogs();
    static void SetNetworkDialogs(Engine::Ref<INetworkDialogs> dialogs);
    static Engine::Ref<GameInstance> CurrentGameInstance();

    // Run-time state.
    const Engine::Ref<ILagCompensationManager>& LagCompensationManager() const { return _lagCompensationManager; }
    const Engine::Ref<IHitRegistrationManager>& HitRegistrationManager() const { return _hitRegistrationManager; }
    const std::vector<Engine::Ref<BaseGameNetworkManagerComponent>>& ManagerComponents() const
    {
        return _managerComponents;
    }
    std::string ChannelId, ChannelTitle, ChannelDescription, ChannelTag, ChannelPassword;
    GameServerType ServerType() const { return _serverType; }
    void SetServerType(GameServerType type) { _serverType = type; }
    bool IsLobby() const;
    bool IsGame() const;
    bool ShouldPhysicSyncTransforms = false;
    bool ShouldPhysicSyncTransforms2D = false;
    Engine::Event<Engine::ConnectionId, const Engine::Ref<BasePlayerCharacterEntity>&> onRegisterCharacter;
    Engine::Event<Engine::ConnectionId, const std::string&, const std::string&> onUnregisterCharacter;
    Engine::Event<Engine::ConnectionId, const std::string&> onRegisterUser;
    Engine::Event<Engine::ConnectionId, const std::string&> onUnregisterUser;
    // Client-side notification events.
    Engine::Event<> onHitToSomeoneNotify;
    Engine::Event<glm::vec3, std::uint32_t, bool> onHitFromSomeoneNotify;
    /// Killer object id, name and id; victim object id, name and id; weapon and skill data ids, skill level, hit box.
    using OnKillNotifyDelegate =
        Engine::Event<std::uint32_t, const std::string&, const std::string&, std::uint32_t, const std::string&,
                      const std::string&, std::int32_t, std::int32_t, std::int32_t, HitBoxPosition>;
    OnKillNotifyDelegate onKillNotify;

    // Handler sets, set by the concrete manager (usually from components on its object); each may be absent.
#define DRAVEL_HANDLER_PROPERTY(Interface, Property) Engine::Ref<Interface> Property;
    DRAVEL_SERVER_SERVICE_HANDLERS(DRAVEL_HANDLER_PROPERTY)
    DRAVEL_CLIENT_PUBLISHED_HANDLERS(DRAVEL_HANDLER_PROPERTY)
#undef DRAVEL_HANDLER_PROPERTY
    Engine::Ref<IClientGameMessageHandlers> ClientGameMessageHandlers;
    Engine::Ref<IServerCashShopMessageHandlers> ServerCashShopMessageHandlers;
    Engine::Ref<IServerMailMessageHandlers> ServerMailMessageHandlers;
    Engine::Ref<IServerStorageMessageHandlers> ServerStorageMessageHandlers;
    Engine::Ref<IServerCharacterMessageHandlers> ServerCharacterMessageHandlers;
    Engine::Ref<IServerInventoryMessageHandlers> ServerInventoryMessageHandlers;
    Engine::Ref<IServerPartyMessageHandlers> ServerPartyMessageHandlers;
    Engine::Ref<IServerGuildMessageHandlers> ServerGuildMessageHandlers;
    Engine::Ref<IServerGachaMessageHandlers> ServerGachaMessageHandlers;
    Engine::Ref<IServerFriendMessageHandlers> ServerFriendMessageHandlers;
    Engine::Ref<IServerBankMessageHandlers> ServerBankMessageHandlers;
    Engine::Ref<IServerLobbyMessageHandlers> ServerLobbyMessageHandlers;
    Engine::Ref<IServerUserContentMessageHandlers> ServerUserContentMessageHandlers;

    // The entities driven each frame; entities add themselves when they start and leave when destroyed. Safe to call
    // from inside an entity's update: the walk goes over a copy.
    void RegisterGameEntity(const Engine::Ref<BaseGameEntity>& entity);
    void UnregisterGameEntity(const Engine::Ref<BaseGameEntity>& entity);
    /// The identity's registered entity, else the one found on its object.
    Engine::Ref<BaseGameEntity> EntityOf(const Engine::NetworkIdentity& identity) const;
    std::size_t GameEntityCount() const { return _gameEntities.size(); }
    void Quit();

    // Starting and stopping.
    bool StartServer() override;
    bool StartClient(const std::string& address, std::uint16_t port) override;
    /// An offline host starts its server on the in-process transport without StartServer: the templates are
    /// gathered here for it.
    bool StartHost(bool offline = false) override;
    using Engine::NetworkManager::StartClient;
    virtual void Clean();

    // Readiness and the handshake.
    ReadinessStates& ServerReadinessStates() { return _serverReadyStates; }
    ReadinessStates& ClientReadinessStates() { return _clientReadyStates; }
    bool IsServerReadyToInstantiateObjects();
    bool IsClientReadyToInstantiateObjects();
    bool IsServerReadyToInstantiatePlayers() const { return _isServerReadyToInstantiatePlayers; }
    void ServerSceneChange(const std::string& sceneName) override;
    void SendClientEnterGame() override;
    void SendClientReady() override;
    void SendClientNotReady() override;
    /// Disconnects a client with the reason key as its disconnect data; only on a server.
    void KickClient(Engine::ConnectionId connectionId, UITextKeys message);
    virtual Engine::Task<Engine::RequestResult<Engine::EmptyMessage>> SendClientSafeDisconnect();
    /// Keeps the channel password for the game server, then hands over to the abstract form.
    void EnterGame(const ResponseEnterGameMessage& message, const std::string& password);
    /// Takes the process from the lobby into the game the answer names. An override hides the form above: bring it
    /// back with a using-declaration.
    virtual void EnterGame(const ResponseEnterGameMessage& message) = 0;

    // Lobby characters (lobby servers only).

    // Map info, server info and time of day.
    void SetMapInfo(const std::string& mapName);
    void SetMapInfo(const Engine::Ref<BaseMapInfo>& mapInfo);
    void SendMapInfo();
    void SendMapInfo(Engine::ConnectionId connectionId);
    void SendServerInfo();
    void SendServerInfo(Engine::ConnectionId connectionId);
    void SendTimeOfDay();
    void SendTimeOfDay(Engine::ConnectionId connectionId);
    void WriteServerInfo(Engine::BinaryWriter& writer);
    /// False (and nothing written) on a game server with no current map: such a server must not admit clients.
    bool WriteMapInfo(Engine::BinaryWriter& writer);
    void WriteTimeOfDay(Engine::BinaryWriter& writer);
    void ReadServerInfo(Engine::BinaryReader& reader);
    /// False when the map section could not be applied; the caller then skips what follows it in the same payload.
    bool ReadMapInfo(Engine::BinaryReader& reader);
    void ReadTimeOfDay(Engine::BinaryReader& reader);

    // Chat.
    void ServerSendSystemAnnounce(const std::string& message);
    void ServerSendLocalMessage(const std::string& sender, const std::string& message);

    // Templates and buildings.
    virtual void InitPrefabs();
    void RegisterEntities();
    virtual void DestroyBuildingEntity(const std::string& id, bool isSceneObject);

    // Online characters and combat notices.
    virtual void UnregisterPlayerCharacter(Engine::ConnectionId connectionId);
    virtual void RegisterUserId(Engine::ConnectionId connectionId, const std::string& userId);
    virtual void UnregisterUserId(Engine::ConnectionId connectionId);
    void SendHitToSomeoneNotify(Engine::ConnectionId connectionId);
    void SendHitFromSomeoneNotify(Engine::ConnectionId connectionId, glm::vec3 position, std::uint32_t attackerId,
                                  bool isDamageOverTime);
    void SendKillNotify(std::uint32_t killerObjectId, const std::string& killerName, const std::string& killerId,
                        std::uint32_t victimObjectId, const std::string& victimName, const std::string& victimId,
                        std::int32_t weaponDataId, std::int32_t skillDataId, std::int32_t skillLevel,
                        HitBoxPosition hitBoxPosition);
    bool RequestGetOnlineCharacterData(const std::string& characterId,
                                       Engine::ResponseHandler<ResponseGetOnlineCharacterDataMessage> callback);

    // Location and warps.
    void WarpCharacter(WarpPortalType warpPortalType, BasePlayerCharacterEntity& playerCharacterEntity,
                       const std::string& mapName, glm::vec3 position, bool overrideRotation, glm::vec3 rotation);
    virtual void WarpCharacter(BasePlayerCharacterEntity& playerCharacterEntity, const std::string& mapName,
                               glm::vec3 position, bool overrideRotation, glm::vec3 rotation) = 0;
    virtual void WarpCharacterToInstance(BasePlayerCharacterEntity& playerCharacterEntity, const std::string& mapName,
                                         glm::vec3 position, bool overrideRotation, glm::vec3 rotation) = 0;
    virtual bool IsInstanceMap() = 0;

    // Joined to the manager's own extension hooks "RegisterClientMessages" and "RegisterMessages".
    void RegisterClientMessages_CombatNotifications();
    virtual void RegisterClientMessages_SocialExtensions();

    /// Lobby servers only: spawns the selected character owned by the connection (kept when its owner leaves); a
    /// second spawn for a connection while one runs is ignored. Despawn destroys it and always unregisters.
    virtual Engine::Task<> SpawnLobbyPlayerCharacter(Engine::ConnectionId connectionId,
                                                     std::shared_ptr<IPlayerCharacterData> playerCharacterData);
    virtual Engine::Task<> DespawnLobbyPlayerCharacter(Engine::ConnectionId connectionId);
    Engine::Ref<BuildingEntity> CreateBuildingEntity(const BuildingSaveData& saveData, bool initialize);
    /// Server: makes the entity of a player's character where the record stands, with the record's values, and
    /// spawns it owned by `owner`. Null (logged) when the record's body is not known (unless `ignoreDataCheck`) or is
    /// no player character.
    Engine::Ref<BasePlayerCharacterEntity> InstantiatePlayerCharacter(Engine::ConnectionId owner,
                                                                      const PlayerCharacterData& data,
                                                                      bool ignoreDataCheck);
    /// Server: brings a spawned player's entity to life: its caches and empty slots, then dead, or alive on its mount
    /// with its summons called up again, each taking back the buffs that SummonBuffsOf saved for it.
    void StartPlayerCharacter(BasePlayerCharacterEntity& entity, const std::vector<CharacterBuff>& summonBuffs);
    /// The buffs on the summons' bodies, named "<summon index>_<buff index>".
    static std::vector<CharacterBuff> SummonBuffsOf(const std::vector<CharacterSummon>& summons);
    /// Puts a record where `map` lets it enter: one saved on another map comes in at the map's start, and one whose
    /// entry point lies on another map stands at `elsewhere`.
    static void PlaceOnMap(PlayerCharacterData& data, const BaseMapInfo& map, glm::vec3 elsewhere);
    /// A rotation of Euler degrees in a 3D game; none in a 2D one.
    static glm::quat PlayerRotationOf(glm::vec3 eulerDegrees);
    void RegisterPlayerCharacter(Engine::ConnectionId connectionId,
                                 const Engine::Ref<BasePlayerCharacterEntity>& playerCharacter);
    void UpdateOnlineCharacter(const Engine::Ref<BasePlayerCharacterEntity>& playerCharacterEntity);
    /// Every 1 s on a server: marks each online player character entity online and refreshes its party and guild.
    void UpdateOnlineCharacters();
    bool CanWarpCharacter(const Engine::Ref<BasePlayerCharacterEntity>& playerCharacterEntity);
    /// On a lobby and on instance maps these answer where the character was when it came (the snapshots).
    std::string GetCurrentChannel(const BasePlayerCharacterEntity& playerCharacterEntity);
    std::string GetCurrentMapId(const BasePlayerCharacterEntity& playerCharacterEntity);
    glm::vec3 GetCurrentPosition(const BasePlayerCharacterEntity& playerCharacterEntity);
    void SetCurrentPosition(BasePlayerCharacterEntity& playerCharacterEntity, glm::vec3 position);
    std::string GetCurrentSafeArea(const BasePlayerCharacterEntity& playerCharacterEntity);
    /// Whether the networking layer must hide one entity's object from another's (lobbies hide everything).
    bool IsHideEntity(const Engine::NetworkIdentity& mustHideThis, const Engine::NetworkIdentity& fromThis) const;
    void HandleServerEntityStateAtClient(Engine::MessageContext& context);
    void HandleClientEntityStateAtServer(Engine::MessageContext& context);
    void HandleRequestGetOnlineCharacters(Engine::RequestHandlerData& requestHandler,
                                          const Engine::EmptyMessage& request,
                                          Engine::RequestResponder<ResponseSocialCharacterListMessage> result);
    bool RequestGetOnlineCharacters(Engine::ResponseHandler<ResponseSocialCharacterListMessage> callback);

    /// Runs `close` (a stop of the client or the host, or a switch to another server) as a leave on purpose: the
    /// offline scene is not loaded for it, and while it runs IsLeavingOnPurpose holds, so that requests it ends
    /// unanswered say nothing to the player, who is on the way elsewhere.
    void LeaveOnPurpose(const std::function<void()>& close);
    bool IsLeavingOnPurpose() const { return _leavingOnPurpose; }

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void RegisterMessages() override;
    virtual void RegisterHandlerMessages();
    virtual void CleanHandlers();
    virtual void SetServerHandlersRef();
    virtual void SetClientHandlersRef();

    void OnServerUpdate() override;
    void OnClientUpdate() override;
    void OnStartServer() override;
    void OnStopServer() override;
    void OnStartClient() override;
    void OnStopClient() override;
    void OnPeerConnected(Engine::ConnectionId connectionId) override;
    void OnPeerDisconnected(Engine::ConnectionId connectionId, Engine::DisconnectReason reason,
                            int socketError) override;
    void OnClientConnected() override;
    void OnClientDisconnected(Engine::DisconnectReason reason, int socketError,
                              std::span<const std::uint8_t> data) override;
    void OnClientConnectionRefused() override;
    void OnServerOnlineSceneLoaded() override;
    /// Tells the player why in the message dialog, then ends the entry as the engine does. Nothing was spawned, so
    /// no character is saved where the missing map would have been.
    void OnOnlineSceneFailed(const std::string& sceneName, const std::string& error) override;
    void OnClientOnlineSceneLoaded() override;
    /// A lobby names no scene: a pure client stays in its own and only gets ready; a host does nothing.
    void HandleServerSceneChange(const std::string& sceneName) override;
    Engine::Task<bool> DeserializeEnterGameData(Engine::ConnectionId connectionId,
                                                std::vector<std::uint8_t> data) override;
    void SerializeEnterGameResponse(Engine::ConnectionId connectionId, Engine::BinaryWriter& writer) override;
    void OnServerClientEntered(Engine::ConnectionId connectionId) override;
    void DeserializeEnterGameResponse(Engine::BinaryReader& reader) override;
    void OnEnterGameResponse(Engine::ResponseCode code) override;
    void OnClientReadyResponse(Engine::ResponseCode code) override;

    // Message handlers.
    virtual void HandleWarpAtClient(Engine::MessageContext& context);
    virtual void HandleChatAtClient(Engine::MessageContext& context);
    virtual void HandleChatAtServer(Engine::MessageContext& context);
    void HandleUpdateTimeOfDayAtClient(Engine::MessageContext& context);
    void HandleUpdateMapInfoAtClient(Engine::MessageContext& context);
    void HandleUpdateServerInfoAtClient(Engine::MessageContext& context);
    void HandleHitToSomeoneNotify(Engine::MessageContext& context);
    void HandleHitFromSomeoneNotify(Engine::MessageContext& context);
    void HandleKillNotify(Engine::MessageContext& context);
    virtual void HandleSafeDisconnectRequest(Engine::RequestHandlerData& requestHandler,
                                             const Engine::EmptyMessage& request,
                                             Engine::RequestResponder<Engine::EmptyMessage> result);
    virtual void HandleSafeDisconnectResponse(Engine::ResponseHandlerData& requestHandler, Engine::ResponseCode code,
                                              const Engine::EmptyMessage& response);
    virtual void HandleRequestGetOnlineCharacterData(
        Engine::RequestHandlerData& requestHandler, const RequestGetOnlineCharacterDataMessage& request,
        Engine::RequestResponder<ResponseGetOnlineCharacterDataMessage> result);

    // Spawning and readiness routines.
    virtual Engine::Task<> SpawnEntities();
    virtual Engine::Task<> PreSpawnEntities();
    virtual Engine::Task<> PostSpawnEntities();
    /// The game instance's server character at the current map's start, made locally when this is a dedicated server
    /// with a graphics device; none otherwise (and for a template without a ServerCharacter, which is logged).
    Engine::Ref<Engine::SceneObject> SpawnServerCharacter();
    virtual Engine::Task<> ProceedUntilClientReady();
    /// The online scene is about to change: a home or lobby scene the game instance is still opening, or a lobby page
    /// still loading, would replace it when done, so those loads are dropped (only the latest scene asked for opens).
    void DropOvertakenSceneLoad();
    virtual Engine::Task<bool> PreInstantiateLobbyPlayerCharacter(
        Engine::ConnectionId connectionId, std::shared_ptr<IPlayerCharacterData> playerCharacterData);
    virtual Engine::Task<> PostInstantiateLobbyPlayerCharacter(Engine::ConnectionId connectionId,
                                                               Engine::Ref<BasePlayerCharacterEntity> entity);
    virtual Engine::Task<bool> PreDestroyLobbyPlayerCharacter(Engine::ConnectionId connectionId,
                                                              Engine::Ref<BasePlayerCharacterEntity> entity);
    virtual Engine::Task<> PostDestroyLobbyPlayerCharacter(Engine::ConnectionId connectionId);

    /// One reused writer for the payloads the manager builds itself (kick reasons, injected chat).
    static Engine::BinaryWriter& SharedWriter();

private:
    /// Each add-on component in order, over a copy: a component may change the list.
    void ForEachComponent(const std::function<void(BaseGameNetworkManagerComponent&)>& call);
    bool UpdateReadiness(ReadinessStates& states, float sceneLoadedTime, bool server);
    Engine::Task<> ProceedLobbySceneChange();
    void RaiseSpawnProgress(const std::string& sceneName, float progress);
    /// The current map's warp portals and NPCs from the game data tables, one a frame, owned by the server.
    Engine::Task<> SpawnWarpPortals(std::string sceneName);
    Engine::Task<> SpawnNpcs(std::string sceneName);
    void SyncPhysicsTransforms();
    /// Every enabled registered entity: per frame, late frame, and the server and owner state sends.
    void UpdateGameEntities();
    void LateUpdateGameEntities();
    void SendServerStates(std::int64_t timestamp);
    void SendClientStates(std::int64_t timestamp);
    /// Calls `call` for each enabled registered entity, over a copy of the list taken first. The copy's memory is
    /// kept for the next walk; a walk begun from inside another takes memory of its own.
    template <class Call>
    void ForEachEnabledGameEntity(const Call& call);
    /// The same, calling `ahead(copy, i)` before the call on entry i (for loads started ahead; it changes nothing).
    template <class Call, class Ahead>
    void ForEachEnabledGameEntity(const Call& call, const Ahead& ahead);

    Engine::Ref<ILagCompensationManager> _lagCompensationManager;
    Engine::Ref<IHitRegistrationManager> _hitRegistrationManager;
    std::vector<Engine::Ref<BaseGameNetworkManagerComponent>> _managerComponents;
    GameServerType _serverType{};
    float _updateOnlineCharactersCountDown = 0;
    float _updateTimeOfDayCountDown = 0;
    float _serverSceneLoadedTime = 0;
    float _clientSceneLoadedTime = 0;
    /// Each with the identity it had when it registered.
    tsl::ordered_map<Engine::Ref<BaseGameEntity>, Engine::Ref<Engine::NetworkIdentity>> _gameEntities;
    /// The memory of the entity walks' copies, empty while a walk holds it.
    std::vector<Engine::Ref<BaseGameEntity>> _entityWalkBuffer;
    /// The registered entity of each identity, so that the per-pair visibility test finds it without a search.
    std::unordered_map<Engine::Ref<Engine::NetworkIdentity>, Engine::Ref<BaseGameEntity>> _entityOfIdentity;
    ReadinessStates _serverReadyStates;
    ReadinessStates _clientReadyStates;
    bool _isServerReadyToInstantiateObjects = false;
    bool _isClientReadyToInstantiateObjects = false;
    /// Counts the client's online scene loads: a readiness poll of an earlier scene ends when it changes, so that
    /// the client reports ready once per scene.
    std::uint64_t _clientSceneLoads = 0;
    bool _isServerReadyToInstantiatePlayers = false;
    bool _leavingOnPurpose = false;
    /// Counts the server's online scene loads: a spawning routine of an earlier scene stops when it changes, so that
    /// the new scene is spawned once and admits players only when its own routine ends.
    std::uint64_t _serverSceneLoads = 0;
    std::int64_t _statesSentFrame = -1;  ///< The frame whose first server tick sent the entities' states.
    tsl::ordered_map<std::string, std::string> _characterChannelsWhenEnterGame;
    tsl::ordered_map<std::string, std::string> _characterMapNamesWhenEnterGame;
    tsl::ordered_map<std::string, glm::vec3> _characterPositionsWhenEnterGame;
    tsl::ordered_map<std::string, std::string> _characterSafeAreasWhenEnterGame;
    std::unordered_set<Engine::ConnectionId> _lobbySpawningConnectionIds;
};

}  // namespace Korvane
