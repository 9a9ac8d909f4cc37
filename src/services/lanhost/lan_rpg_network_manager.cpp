/*
 * Runs an offline or LAN game as host or guest: it equips its object with the handlers for both
 * sides, then hooks the network events to save, load and spawn at the right moments. Awake sets up
 * handlers and save system; a server start resets the save state, and PreSpawnEntities loads the
 * saved world before a map is filled. A guest keeps its own character's state here and saves it on
 * a timer, before a scene change and on stopping. Most overrides also call the base, and whether
 * their own work comes before or after that call matters.
 */
#include "services/lanhost/lan_rpg_network_manager.h"

#include "services/lanhost/default_game_save_system.h"
#include "services/lanhost/lan_rpg_lobby_handlers.h"
#include "services/lanhost/lan_rpg_server_currency_message_handlers.h"
#include "services/lanhost/lan_rpg_server_guild_message_handlers.h"
#include "services/lanhost/lan_rpg_server_party_message_handlers.h"
#include "services/lanhost/lan_rpg_server_storage_handlers.h"
#include "services/lanhost/lan_rpg_server_storage_message_handlers.h"
#include "services/lanhost/lan_rpg_user_content_handlers.h"

#include "engine/base/binary.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/net/lan_discovery_component.h"
#include "engine/net/network_identity.h"
#include "engine/scene/scene_object.h"
#include "game/character/player_character_data.h"
#include "game/character/save_files.h"
#include "game/data/world/map_info.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/client/default_client_chat_handlers.h"
#include "game/network/client/default_client_game_message_handlers.h"
#include "game/network/client/default_client_online_player_handlers.h"
#include "game/network/client/default_client_request_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/game_networking_consts.h"
#include "game/network/game_networking_reponse_utils.h"
#include "game/network/network_ui_interfaces.h"
#include "game/network/server/default_server_building_handlers.h"
#include "game/network/server/default_server_character_message_handlers.h"
#include "game/network/server/default_server_chat_handlers.h"
#include "game/network/server/default_server_game_message_handlers.h"
#include "game/network/server/default_server_guild_handlers.h"
#include "game/network/server/default_server_inventory_message_handlers.h"
#include "game/network/server/default_server_log_handlers.h"
#include "game/network/server/default_server_party_handlers.h"
#include "game/network/server/default_server_player_handlers.h"
#include "game/network/server/default_server_user_handlers.h"
#include "game/network/server_handlers.h"
#include "game/network/server_message_handlers.h"

#include <stdexcept>

namespace Korvane {
namespace lan_rpg_network_manager_cpp {

/// The component of that type already on the object, else a new one.
template <class T>
Engine::Ref<T> TakeOrAdd(Engine::SceneObject& object)
{
    // A component already placed on the object wins, with whatever settings it has, and calling
    // this again for the same type adds no second one.
    Engine::Ref<T> found;
    if (object.TryGetComponent(found) && found)
        return found;
    return Engine::RefTo(object.AddComponent<T>());
}

}  // namespace lan_rpg_network_manager_cpp

LanRpgNetworkManager::LanRpgNetworkManager() = default;
LanRpgNetworkManager::~LanRpgNetworkManager() = default;

// Looks the save system up through the game instance on each call, so a replaced asset is picked
// up at once. When the slot is empty or holds another type, a stock system is created and stored
// there; later calls then find that same one. Despite being const, it can therefore change the
// game instance. Throws std::logic_error when there is no game instance.
BaseGameSaveSystem& LanRpgNetworkManager::SaveSystem() const
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (!instance)
        throw std::logic_error("the LAN host saves through the game instance, and there is none");
    Engine::Ref<BaseGameSaveSystem> saveSystem = instance->saveSystem.As<BaseGameSaveSystem>();
    if (!saveSystem) {
        // Only an asset of the wrong type is worth a warning; an empty slot is filled silently.
        if (instance->saveSystem)
            Engine::Log::Warning(LogTag, "The game instance's save system is no save system; the stock one is used");
        saveSystem = Engine::DataAsset::Create<DefaultGameSaveSystem>("DefaultGameSaveSystem");
        instance->saveSystem = saveSystem;
    }
    return *saveSystem;
}

// Fills the handler slots of the server and client sides, whichever role is played later, since
// the role is not known yet. The components must sit on this manager's own object:
// LanRpgClientLobbyHandlers, for one, finds its manager by looking on the object it belongs to. To
// change how one area behaves, put another type in its line here.
void LanRpgNetworkManager::PrepareLanRpgHandlers()
{
    using lan_rpg_network_manager_cpp::TakeOrAdd;
    Engine::SceneObject& object = Owner();
    ServerUserHandlers = TakeOrAdd<DefaultServerUserHandlers>(object);
    ServerBuildingHandlers = TakeOrAdd<DefaultServerBuildingHandlers>(object);
    ServerPlayerHandlers = TakeOrAdd<DefaultServerPlayerHandlers>(object);
    ServerGameMessageHandlers = TakeOrAdd<DefaultServerGameMessageHandlers>(object);
    ServerStorageHandlers = TakeOrAdd<LanRpgServerStorageHandlers>(object);
    ServerPartyHandlers = TakeOrAdd<DefaultServerPartyHandlers>(object);
    ServerGuildHandlers = TakeOrAdd<DefaultServerGuildHandlers>(object);
    ServerChatHandlers = TakeOrAdd<DefaultServerChatHandlers>(object);
    ServerLogHandlers = TakeOrAdd<DefaultServerLogHandlers>(object);
    ServerCashShopMessageHandlers = TakeOrAdd<LanRpgServerCashShopMessageHandlers>(object);
    ServerStorageMessageHandlers = TakeOrAdd<LanRpgServerStorageMessageHandlers>(object);
    ServerCharacterMessageHandlers = TakeOrAdd<DefaultServerCharacterMessageHandlers>(object);
    ServerInventoryMessageHandlers = TakeOrAdd<DefaultServerInventoryMessageHandlers>(object);
    ServerPartyMessageHandlers = TakeOrAdd<LanRpgServerPartyMessageHandlers>(object);
    ServerGuildMessageHandlers = TakeOrAdd<LanRpgServerGuildMessageHandlers>(object);
    ServerGachaMessageHandlers = TakeOrAdd<LanRpgServerGachaMessageHandlers>(object);
    ServerBankMessageHandlers = TakeOrAdd<LanRpgServerBankMessageHandlers>(object);
    ServerLobbyMessageHandlers = TakeOrAdd<LanRpgServerLobbyMessageHandlers>(object);
    ServerUserContentMessageHandlers = TakeOrAdd<LanRpgServerUserContentMessageHandlers>(object);
    ClientCashShopHandlers = TakeOrAdd<DefaultClientCashShopHandlers>(object);
    ClientMailHandlers = TakeOrAdd<DefaultClientMailHandlers>(object);
    ClientStorageHandlers = TakeOrAdd<DefaultClientStorageHandlers>(object);
    ClientCharacterHandlers = TakeOrAdd<DefaultClientCharacterHandlers>(object);
    ClientInventoryHandlers = TakeOrAdd<DefaultClientInventoryHandlers>(object);
    ClientPartyHandlers = TakeOrAdd<DefaultClientPartyHandlers>(object);
    ClientGuildHandlers = TakeOrAdd<DefaultClientGuildHandlers>(object);
    ClientGachaHandlers = TakeOrAdd<DefaultClientGachaHandlers>(object);
    ClientFriendHandlers = TakeOrAdd<DefaultClientFriendHandlers>(object);
    ClientBankHandlers = TakeOrAdd<DefaultClientBankHandlers>(object);
    ClientLobbyHandlers = TakeOrAdd<LanRpgClientLobbyHandlers>(object);
    ClientUserContentHandlers = TakeOrAdd<LanRpgClientUserContentHandlers>(object);
    ClientOnlinePlayerHandlers = TakeOrAdd<DefaultClientOnlinePlayerHandlers>(object);
    ClientChatHandlers = TakeOrAdd<DefaultClientChatHandlers>(object);
    ClientGameMessageHandlers = TakeOrAdd<DefaultClientGameMessageHandlers>(object);
}

void LanRpgNetworkManager::Awake()
{
    _cacheDiscovery = lan_rpg_network_manager_cpp::TakeOrAdd<Engine::LanDiscoveryComponent>(Owner());
    // The handlers are in place before the base wakes, so its Awake finds the slots filled.
    PrepareLanRpgHandlers();
    BaseGameNetworkManager::Awake();
    // Called for its effect alone: it puts the stock save system into the game instance early if
    // none is set. The check is needed because SaveSystem throws without an instance.
    if (GameInstance::Singleton())
        SaveSystem();
}

void LanRpgNetworkManager::Update()
{
    BaseGameNetworkManager::Update();
    WatchHoldings();
    SaveChangedHoldings();
    // Unscaled time keeps the autosave running at the same pace when game time is slowed or
    // paused.
    const float now = static_cast<float>(Engine::Time::UnscaledSeconds());
    // With a duration of 2 and a last save at 10, the first frame past 12 saves. The timer
    // restarts even when there is no connection to save for, so a new connection waits out the
    // rest of the current interval instead of saving at once.
    if (now - _lastSaveTime > autoSaveDuration) {
        if (IsClientConnected() || IsServer())
            Save({}, true, true);
        _lastSaveTime = now;
    }
}

void LanRpgNetworkManager::OnServerUpdate()
{
    BaseGameNetworkManager::OnServerUpdate();
    SpawnPendingPlayerCharacters();
}

void LanRpgNetworkManager::OnStartServer()
{
    BaseGameNetworkManager::OnStartServer();
    SaveSystem().OnServerStart();
    // One manager can start a server more than once, so the flag from an earlier run must not
    // carry over into this one.
    _guildsLoaded = false;
}

void LanRpgNetworkManager::OnClientConnected()
{
    BaseGameNetworkManager::OnClientConnected();
    // Set for a guest only; the host's own client is already where the server is. It stays set
    // until a scene change arrives while the guest is in the lobby.
    _mustChooseBeforeFollowing = !IsServer();
    // A scene put off during an earlier connection must not be followed in this one.
    _deferredGameScene.clear();
    // Paired with the removal in OnStopClient; both must name the same method.
    ClientStorageActions::onNotifyStorageItemsUpdated().AddListener(*this,
                                                                    &LanRpgNetworkManager::NotifyStorageItemsUpdated);
}

void LanRpgNetworkManager::OnClientDisconnected(Engine::DisconnectReason reason, int socketError,
                                                std::span<const std::uint8_t> data)
{
    BaseGameNetworkManager::OnClientDisconnected(reason, socketError, data);
    // The connection is gone but the client would stay started, in a map nobody serves, with no way home.
    if (!IsServer())
        StopClient();
}

void LanRpgNetworkManager::OnStopClient()
{
    // The save comes before the base stops the client, so whatever the base tears down is still
    // there to be written.
    Save({}, true, true);
    BaseGameNetworkManager::OnStopClient();
    ClientStorageActions::onNotifyStorageItemsUpdated().RemoveListener(
        *this, &LanRpgNetworkManager::NotifyStorageItemsUpdated);
}

void LanRpgNetworkManager::OnStopHost()
{
    if (_cacheDiscovery) {
        _cacheDiscovery->StopListening();
        _cacheDiscovery->StopAnnouncing();
    }
    BaseGameNetworkManager::OnStopHost();
}

void LanRpgNetworkManager::OnPeerDisconnected(Engine::ConnectionId connectionId, Engine::DisconnectReason reason,
                                              int socketError)
{
    // The host's record of where a guest's character stood, as the entered line records where it came in.
    Engine::Ref<IPlayerCharacterData> character;
    // The lookup goes by connection id, so it has to run before UnregisterPlayerCharacter below. A
    // connection that left without a character, or before choosing one, is simply not logged.
    if (ServerUserHandlers && ServerUserHandlers->TryGetPlayerCharacter(connectionId, character))
        if (const auto entity = character.As<BasePlayerCharacterEntity>()) {
            const glm::vec3 at = entity->GetTransform().Position();
            Engine::Log::Info(LogTag, "Character '{}' left at ({:.2f}, {:.2f}, {:.2f})", entity->CharacterName(), at.x,
                              at.y, at.z);
        }
    BaseGameNetworkManager::OnPeerDisconnected(connectionId, reason, socketError);
    // Comes last, so the character is still registered while the base handles the disconnection.
    UnregisterPlayerCharacter(connectionId);
}

// Handles three cases. The host goes straight to the base and then reports the scene as loaded for
// its own client. A guest that was in the lobby when the change came follows at once, because the
// flag is cleared first. A guest that joined a running game has the flag still set: the scene name
// is kept, the lobby opens instead, and the base does not hear of the change.
void LanRpgNetworkManager::HandleServerSceneChange(const std::string& sceneName)
{
    if (!IsServer() && IsLobby())
        _mustChooseBeforeFollowing = false;
    // The host was already in its game when this guest came: its player has not chosen a character yet, so the
    // guest opens the lobby first and follows the host's map from EnterGame.
    if (!IsServer() && !IsLobby() && _mustChooseBeforeFollowing) {
        _deferredGameScene = sceneName;
        Engine::Log::Info(LogTag, "The host is already in its game: a character is chosen before following it");
        if (const Engine::Ref<GameInstance> instance = GameInstance::Singleton())
            instance->LoadLobbyScene();
        return;
    }
    if (!IsServer()) {
        // The guest's state is saved while it still stands in the old map; only then is the save
        // system told of the change and the new scene begun.
        Save({}, true, true);
        SaveSystem().OnSceneChanging();
    }
    BaseGameNetworkManager::HandleServerSceneChange(sceneName);
    // The host's own client loads nothing (the server's scene is its scene), so the layer never reports that scene
    // loaded to it: without this the host's player would never report ready and never be spawned.
    if (IsServer() && IsClient())
        OnClientOnlineSceneLoaded();
}

// Loads the saved world into a game map before its entities are spawned; the lobby has nothing to
// load. A file that cannot be read, from the world or the guilds, ends in stopping the host.
// Exceptions of other types pass on to the awaiting caller.
Engine::Task<> LanRpgNetworkManager::PreSpawnEntities()
{
    if (IsLobby())
        co_return;
    StorageItemsMap none;
    // Bound by reference, so the load fills the storage handlers' own map. Without handlers it
    // fills the local map, which lives in the coroutine across the await and is dropped at the
    // end.
    StorageItemsMap& storageItems = ServerStorageHandlers ? ServerStorageHandlers->GetAllStorageItems() : none;
    std::string failure;
    try {
        co_await SaveSystem().PreSpawnEntities(selectedCharacter.get(), storageItems);
        LoadSavedGuilds();
    } catch (const Engine::ReadError& error) {
        // The text is copied because the exception is gone once the catch block ends, while the
        // log, the dialog and the event below still use it.
        failure = error.what();
    } catch (const SaveFileError& error) {
        failure = error.what();
    }
    if (failure.empty())
        co_return;
    // Played on, the map would be empty and its next save would write over what could not be read: the game stops
    // instead, and the files stay for the player to recover.
    const std::string map = CurrentMapInfo() ? CurrentMapInfo()->Id() : std::string();
    Engine::Log::Error(LogTag, "The saved world of map '{}' cannot be loaded, so the game stops: {}", map, failure);
    if (const Engine::Ref<IMessageDialog>& dialog = GameNetworkingReponseUtils::MessageDialog())
        dialog->ShowMessageDialog("The world cannot be loaded",
                                  fmt::format("The saved world of this map cannot be read ({}). Its files are kept "
                                              "as they are; the game has stopped.",
                                              failure));
    StopHost();
    // Invoked after StopHost, so listeners run when the stop has already been asked for.
    onWorldLoadFailed.Invoke(failure);
}

// Keeps the local copy of the selected character's storage up to date. Other storage types, and
// player storage under another owner id, are ignored.
void LanRpgNetworkManager::NotifyStorageItemsUpdated(StorageType storageType, const std::string& storageOwnerId,
                                                     const std::vector<CharacterItem>& storageItems)
{
    // Without a selection there is nobody whose storage this could be.
    if (storageType != StorageType::Player || !selectedCharacter || storageOwnerId != selectedCharacter->Id())
        return;
    selectedCharacterStorageItems = storageItems;
    // Only a guest raises the flag; on the host it keeps its value. The "or" keeps a change noted
    // earlier from being lost before it is handled.
    _holdingsChanged = _holdingsChanged || !IsServer();
}

// Finds the character played on this device, by a different route for each role: the host asks its
// server records by connection id, a guest searches the spawned objects for the one it owns. The
// result is empty before the character is spawned or registered, so callers must check it, as
// RequestSetPetDataId does.
Engine::Ref<BasePlayerCharacterEntity> LanRpgNetworkManager::LocalPlayerCharacterEntity() const
{
    if (IsServer()) {
        Engine::Ref<IPlayerCharacterData> character;
        // When the local id equals ServerConnectionId there is no separate player connection to
        // look up, so the result stays empty.
        if (ServerUserHandlers && LocalClientConnectionId() != Engine::ServerConnectionId &&
            ServerUserHandlers->TryGetPlayerCharacter(LocalClientConnectionId(), character))
            return character.As<BasePlayerCharacterEntity>();
        return {};
    }
    if (!IsClient())
        return {};
    for (const Engine::Ref<Engine::NetworkIdentity>& identity : SpawnedObjects()) {
        if (!identity)
            continue;
        Engine::Ref<BasePlayerCharacterEntity> entity = identity->Owner().GetComponent<BasePlayerCharacterEntity>();
        // Other players' characters are spawned here too; ownership is what tells this device's
        // own apart.
        if (entity && entity->IsOwnerClient())
            return entity;
    }
    return {};
}

}  // namespace Korvane
