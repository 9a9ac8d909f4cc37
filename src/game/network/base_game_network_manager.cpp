/*
 * Ties the engine's network manager to the game: starting and stopping server and client,
 * connection events, and the process-wide state behind the static accessors. Awake makes this
 * manager the running one and collects its add-on components. The start methods gather templates
 * before the engine starts, and the start callbacks publish the handler sets to the game instance
 * before hooks and components run. Stopping leads to Clean, which a host leaves to its server side
 * because both roles share the same entities and map. OnDestroy removes the hide rule and the
 * running-manager entry that Awake set.
 */
#include "game/network/base_game_network_manager.h"

#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/net/network_identity.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_2d.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"
#include "game/core/dev_ext_utils.h"
#include "game/core/gameplay_utils.h"
#include "game/core/pool_system.h"
#include "game/data/world/map_info.h"
#include "game/entities/base_game_entity.h"
#include "game/entities/combat/default_hit_registration_manager.h"
#include "game/entities/combat/default_lag_compensation_manager.h"
#include "game/entities/game_entity_extensions.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager_component.h"
#include "game/network/client_generic_actions.h"
#include "game/network/client_handlers.h"
#include "game/network/day_night_time_updater.h"
#include "game/network/interest/grid_manager.h"
#include "game/network/network_ui_interfaces.h"
#include "game/network/records/server_info_records.h"
#include "game/network/server_handlers.h"

namespace Korvane {

namespace base_game_network_manager_cpp {

// Shared by the whole process, so these values can outlive a manager. A member added here also
// needs a line in Reset, or its value survives a reset.
struct Statics {
    Engine::Ref<BaseGameNetworkManager> singleton;
    Engine::Ref<BaseMapInfo> currentMapInfo;
    Engine::Ref<INetworkDialogs> networkDialogs;
    Engine::BinaryWriter writer;
};

// The local static is built on first use, so it is ready even for a caller that runs during static
// initialisation in another source file.
Statics& Shared()
{
    static Statics statics;
    return statics;
}

void Reset()
{
    Shared().singleton = {};
    Shared().currentMapInfo = {};
    Shared().networkDialogs = {};
    Shared().writer.Reset();
}

const Engine::ProcessReset::Registration reset{"Korvane.BaseGameNetworkManager", &Reset};

/// The manager's entry in the networking layer's force-hide list, known again by its type when the manager goes.
struct HideRule {
    Engine::Ref<BaseGameNetworkManager> manager;

    // A rule whose manager reference is empty hides nothing.
    bool operator()(const Engine::NetworkIdentity& mustHideThis, const Engine::NetworkIdentity& fromThis) const
    {
        return manager && manager->IsHideEntity(mustHideThis, fromThis);
    }
};

}  // namespace base_game_network_manager_cpp

// The type is given its value here because the header only forward-declares GameServerType, so the
// name Game is not known there.
BaseGameNetworkManager::BaseGameNetworkManager() : _serverType(GameServerType::Game) {}

BaseGameNetworkManager::~BaseGameNetworkManager() = default;

Engine::Ref<BaseGameNetworkManager> BaseGameNetworkManager::Singleton()
{
    return base_game_network_manager_cpp::Shared().singleton;
}

void BaseGameNetworkManager::SetSingleton(Engine::Ref<BaseGameNetworkManager> manager)
{
    base_game_network_manager_cpp::Shared().singleton = std::move(manager);
}

// Returns a reference to the shared slot, not a copy: a caller that keeps it sees the new value
// after SetCurrentMapInfo or Clean. Copy it to hold on to a map.
const Engine::Ref<BaseMapInfo>& BaseGameNetworkManager::CurrentMapInfo()
{
    return base_game_network_manager_cpp::Shared().currentMapInfo;
}

void BaseGameNetworkManager::SetCurrentMapInfo(Engine::Ref<BaseMapInfo> mapInfo)
{
    base_game_network_manager_cpp::Shared().currentMapInfo = std::move(mapInfo);
}

const Engine::Ref<INetworkDialogs>& BaseGameNetworkManager::NetworkDialogs()
{
    return base_game_network_manager_cpp::Shared().networkDialogs;
}

void BaseGameNetworkManager::SetNetworkDialogs(Engine::Ref<INetworkDialogs> dialogs)
{
    base_game_network_manager_cpp::Shared().networkDialogs = std::move(dialogs);
}

// Hands out the writer as its last user left it, without a reset, and there is one for all
// callers: two payloads cannot be built in it at the same time.
Engine::BinaryWriter& BaseGameNetworkManager::SharedWriter()
{
    return base_game_network_manager_cpp::Shared().writer;
}

Engine::Ref<GameInstance> BaseGameNetworkManager::CurrentGameInstance()
{
    return GameInstance::Singleton();
}

bool BaseGameNetworkManager::IsLobby() const
{
    return GameServerTypeExtension::IsLobby(_serverType);
}

bool BaseGameNetworkManager::IsGame() const
{
    return GameServerTypeExtension::IsGame(_serverType);
}

// The order of the tests matters. A process that is not a server hides nothing, even when its type
// is lobby; a lobby server then hides everything without looking for entities. On other servers an
// object stays visible when either side has no game entity, and just a pair of entities reaches
// the game's own rule.
bool BaseGameNetworkManager::IsHideEntity(const Engine::NetworkIdentity& mustHideThis,
                                          const Engine::NetworkIdentity& fromThis) const
{
    if (!IsServer())
        return false;
    if (IsLobby())
        return true;
    Engine::Ref<BaseGameEntity> entity = EntityOf(mustHideThis);
    Engine::Ref<BaseGameEntity> watcher = EntityOf(fromThis);
    if (!entity || !watcher)
        return false;
    return GameEntityExtensions::IsHideFrom(*entity, *watcher);
}

void BaseGameNetworkManager::Quit()
{
    Engine::Application::Quit();
}

// Tests each entry right before its call, so one that is empty by then is skipped. A component
// added to the list during the walk gets its first call in the next walk.
void BaseGameNetworkManager::ForEachComponent(const std::function<void(BaseGameNetworkManagerComponent&)>& call)
{
    const std::vector<Engine::Ref<BaseGameNetworkManagerComponent>> components = _managerComponents;
    for (const Engine::Ref<BaseGameNetworkManagerComponent>& component : components)
        if (component)
            call(*component);
}

// The singleton is set first, so that code run by the later steps can already reach this manager.
// The engine's Awake comes last, so that it finds the flags, helpers and hide rule in place.
void BaseGameNetworkManager::Awake()
{
    base_game_network_manager_cpp::Shared().singleton = Engine::RefTo(*this);
    doNotEnterGameOnConnect = false;
    doNotReadyOnSceneLoaded = true;
    doNotDestroyOnSceneChanges = true;
    // An implementation already on the object wins, and the default is added only when there is
    // none; the hit registration below follows the same rule.
    _lagCompensationManager = GetComponent<ILagCompensationManager>();
    if (!_lagCompensationManager)
        _lagCompensationManager =
            Engine::RefTo<ILagCompensationManager>(Owner().AddComponent<DefaultLagCompensationManager>());
    _hitRegistrationManager = GetComponent<IHitRegistrationManager>();
    if (!_hitRegistrationManager)
        _hitRegistrationManager =
            Engine::RefTo<IHitRegistrationManager>(Owner().AddComponent<DefaultHitRegistrationManager>());
    // The order of this list is the order in which the lifecycle callbacks reach the components.
    _managerComponents = GetComponents<BaseGameNetworkManagerComponent>();
    Engine::Physics::SetAutoSyncTransforms(useAutoPhysicSyncTransform);
    Engine::Physics2D::SetAutoSyncTransforms(useAutoPhysicSyncTransform);
    // The list is static and so is not tied to this manager's lifetime; OnDestroy has to take the
    // entry out again.
    Engine::NetworkManager::ForceHidePredicates().push_back(
        base_game_network_manager_cpp::HideRule{Engine::RefTo(*this)});
    Engine::NetworkManager::Awake();
}

void BaseGameNetworkManager::OnDestroy()
{
    Engine::NetworkManager::OnDestroy();
    const Engine::Ref<BaseGameNetworkManager> self = Engine::RefTo(*this);
    // For a predicate that holds another kind of callable, target gives null, so rules added by
    // other code stay. Comparing the manager keeps the rules of other managers too.
    std::erase_if(Engine::NetworkManager::ForceHidePredicates(), [&self](const Engine::ForceHidePredicate& predicate) {
        const auto* rule = predicate.target<base_game_network_manager_cpp::HideRule>();
        return rule && rule->manager == self;
    });
    // Another manager may have become the running one since. If A wakes and then B, destroying A
    // leaves B in place.
    if (base_game_network_manager_cpp::Shared().singleton.Get() == this)
        base_game_network_manager_cpp::Shared().singleton = {};
}

bool BaseGameNetworkManager::StartServer()
{
    if (Engine::Ref<GridManager> grid = GetComponent<GridManager>()) {
        Engine::Ref<GameInstance> gameInstance = CurrentGameInstance();
        // Without a game instance the game counts as 3D, so the grid uses the XZ plane; a 2D game
        // uses XY. This is settled before the engine starts the server.
        const bool is3D = !gameInstance || gameInstance->DimensionType() == DimensionType::Dimension3D;
        grid->axisMode = is3D ? EAxisMode::XZ : EAxisMode::XY;
        GridManager::SetAxisMode(grid->axisMode);
    }
    InitPrefabs();
    return Engine::NetworkManager::StartServer();
}

// On a host the server is already running and its start has gathered the templates, so only a pure
// client gathers them here.
bool BaseGameNetworkManager::StartClient(const std::string& address, std::uint16_t port)
{
    if (!IsServer())
        InitPrefabs();
    return Engine::NetworkManager::StartClient(address, port);
}

bool BaseGameNetworkManager::StartHost(bool offline)
{
    if (offline && !IsServer())
        InitPrefabs();
    return Engine::NetworkManager::StartHost(offline);
}

// The handler sets are published first, so that the hook, the components and the time-of-day
// updater can already find them through the game instance.
void BaseGameNetworkManager::OnStartServer()
{
    SetServerHandlersRef();
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "OnStartServer");
    ForEachComponent([this](BaseGameNetworkManagerComponent& component) { component.OnStartServer(*this); });
    if (Engine::Ref<GameInstance> instance = CurrentGameInstance(); instance && instance->DayNightTimeUpdater())
        instance->DayNightTimeUpdater()->InitTimeOfDay(*this);
    Engine::NetworkManager::OnStartServer();
}

// The hook and the components run before Clean, so they still see the entities, map and handler
// data of the session that is ending.
void BaseGameNetworkManager::OnStopServer()
{
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "OnStopServer");
    ForEachComponent([this](BaseGameNetworkManagerComponent& component) { component.OnStopServer(*this); });
    Clean();
    GameInstance::LoadHomeScenePreventions().erase(std::string(OnlineSceneHold));
    Engine::NetworkManager::OnStopServer();
}

void BaseGameNetworkManager::OnStartClient()
{
    SetClientHandlersRef();
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "OnStartClient");
    ForEachComponent([this](BaseGameNetworkManagerComponent& component) { component.OnStartClient(*this); });
    Engine::NetworkManager::OnStartClient();
}

// Puts back the saved values rather than fixed ones, so calls can nest: an inner call finds
// _leavingOnPurpose true and restores true, and the outer one then restores false. The flags hold
// just while close runs, so close must do its stopping before it returns; work it leaves for later
// sees the old values.
void BaseGameNetworkManager::LeaveOnPurpose(const std::function<void()>& close)
{
    const bool loadOffline = loadOfflineSceneWhenClientStopped;
    const bool leaving = _leavingOnPurpose;
    loadOfflineSceneWhenClientStopped = false;
    _leavingOnPurpose = true;
    close();
    _leavingOnPurpose = leaving;
    loadOfflineSceneWhenClientStopped = loadOffline;
}

void BaseGameNetworkManager::OnStopClient()
{
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "OnStopClient");
    ForEachComponent([this](BaseGameNetworkManagerComponent& component) { component.OnStopClient(*this); });
    ClientGenericActions::ClientStopped();
    // On a host the server side still uses the entities, map and handler data, and OnStopServer
    // cleans them up.
    if (!IsServer())
        Clean();
    Engine::NetworkManager::OnStopClient();
}

void BaseGameNetworkManager::OnClientConnected()
{
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "OnClientConnected");
    ForEachComponent([this](BaseGameNetworkManagerComponent& component) { component.OnClientConnected(*this); });
    ClientGenericActions::ClientConnected();
    Engine::NetworkManager::OnClientConnected();
}

void BaseGameNetworkManager::OnClientDisconnected(Engine::DisconnectReason reason, int socketError,
                                                  std::span<const std::uint8_t> data)
{
    // Zero stands for no reason given: it remains when the data is empty or cannot be read.
    UITextKeys message{};
    if (!data.empty()) {
        // The bytes come from the other side and may be too short for a key. The error is caught
        // here so that the dialog, hook and components below still hear of the disconnect.
        try {
            Engine::BinaryReader reader(data);
            message = static_cast<UITextKeys>(reader.GetPackedUShort());
        } catch (const Engine::ReadError&) {
            message = UITextKeys{};
        }
    }
    if (const Engine::Ref<INetworkDialogs>& dialogs = NetworkDialogs())
        dialogs->ShowDisconnectDialog(reason, socketError, message);
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "OnClientDisconnected", reason, socketError, data);
    ForEachComponent([&](BaseGameNetworkManagerComponent& component) {
        component.OnClientDisconnected(*this, reason, socketError, data);
    });
    // These listeners get the decoded key, while the hook and the components above get the raw
    // bytes.
    ClientGenericActions::ClientDisconnected(reason, socketError, message);
}

void BaseGameNetworkManager::OnPeerConnected(Engine::ConnectionId connectionId)
{
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "OnPeerConnected", connectionId);
    ForEachComponent(
        [&](BaseGameNetworkManagerComponent& component) { component.OnPeerConnected(*this, connectionId); });
    Engine::NetworkManager::OnPeerConnected(connectionId);
}

void BaseGameNetworkManager::OnPeerDisconnected(Engine::ConnectionId connectionId, Engine::DisconnectReason reason,
                                                int socketError)
{
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "OnPeerDisconnected", connectionId, reason, socketError);
    ForEachComponent([&](BaseGameNetworkManagerComponent& component) {
        component.OnPeerDisconnected(*this, connectionId, reason, socketError);
    });
    ForEachComponent([&](BaseGameNetworkManagerComponent& component) {
        component.UpdateClientReadyToInstantiateObjectsStates(*this, _clientReadyStates);
    });
    Engine::NetworkManager::OnPeerDisconnected(connectionId, reason, socketError);
}

// Empties what the manager holds first and calls the hook and the components last, so they find
// handlers, map and entities already cleared. An override that drops this step leaves the old
// session's data for the next one.
void BaseGameNetworkManager::Clean()
{
    CleanHandlers();
    if (_hitRegistrationManager)
        _hitRegistrationManager->ClearData();
    SetCurrentMapInfo({});
    // The gates close again, so that a later session starts out as not ready.
    _isServerReadyToInstantiateObjects = false;
    _isClientReadyToInstantiateObjects = false;
    _isServerReadyToInstantiatePlayers = false;
    // Both maps describe the same registrations, one by entity and one by identity, so they have
    // to be emptied together. An entry left in the second would still tie an identity to an entity
    // that is no longer driven.
    _gameEntities.clear();
    _entityOfIdentity.clear();
    PoolSystem::Clear();
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "Clean");
    ForEachComponent([this](BaseGameNetworkManagerComponent& component) { component.Clean(*this); });
}

// Empties the handler sets but keeps the references to them, so the same sets can serve the next
// start. Each one may be absent, hence the tests. A new handler set that gathers data per session
// needs its own line here.
void BaseGameNetworkManager::CleanHandlers()
{
    if (ServerUserHandlers)
        ServerUserHandlers->ClearUsersAndPlayerCharacters();
    if (ServerBuildingHandlers)
        ServerBuildingHandlers->ClearBuildings();
    if (ServerPlayerHandlers)
        ServerPlayerHandlers->ClearOnlinePlayers();
    if (ServerStorageHandlers)
        ServerStorageHandlers->ClearStorage();
    if (ServerPartyHandlers)
        ServerPartyHandlers->ClearParty();
    if (ServerGuildHandlers)
        ServerGuildHandlers->ClearGuild();
    if (ClientCharacterHandlers)
        ClientCharacterHandlers->ClearSubscribedPlayerCharacters();
    if (ClientOnlinePlayerHandlers)
        ClientOnlinePlayerHandlers->ClearOnlinePlayers();
}

// The list macro expands to one setter call per handler set, such as
// GameInstance::SetServerMailHandlers(ServerMailHandlers), so a name added to the list needs a
// GameInstance setter of that form. A property that was not set is passed on as an empty
// reference.
void BaseGameNetworkManager::SetServerHandlersRef()
{
#define DRAVEL_PUBLISH_HANDLER(Interface, Property) GameInstance::Set##Property(Property);
    DRAVEL_SERVER_SERVICE_HANDLERS(DRAVEL_PUBLISH_HANDLER)
}

// Uses the macro defined in the function above and then undefines it, so the two functions have to
// stay in this order.
void BaseGameNetworkManager::SetClientHandlersRef()
{
    DRAVEL_CLIENT_PUBLISHED_HANDLERS(DRAVEL_PUBLISH_HANDLER)
#undef DRAVEL_PUBLISH_HANDLER
}

}  // namespace Korvane
