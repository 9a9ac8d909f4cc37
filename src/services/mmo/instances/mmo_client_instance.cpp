/*
 * Sets up and tears down the client's online layer and passes map connection news on to the rest
 * of the game. Awake claims the process-wide slot, then makes and configures the web-service
 * clients and room managers, and last sets up voice, whose relay address arrives later from an
 * asynchronous read. While enabled, the instance listens to the generic client actions and repeats
 * them on static events, so listeners need no reference to it. Map connections go through a
 * manager that is searched for when none is set, and OnDestroy frees the slot only if this
 * instance holds it.
 */
#include "services/mmo/instances/mmo_client_instance.h"

#include "engine/assets/asset_catalog.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "game/core/generic_utils_scene.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_generic_actions.h"
#include "services/mmo/auth/auth_rest_client.h"
#include "services/mmo/config/config_manager.h"
#include "services/mmo/map/map_network_manager.h"
#include "services/mmo/map/map_voice_room_source.h"
#include "services/mmo/rooms/party_match_making_room_manager.h"
#include "services/mmo/rooms/user_notification_room_manager.h"
#include "services/rest/battle_pass_rest_client.h"
#include "services/rest/daily_rewarding_rest_client.h"
#include "services/rest/exchange_rest_client.h"
#include "services/rest/gacha_rest_client.h"
#include "services/rest/gate_rest_client.h"
#include "services/rest/guild_rest_clients.h"
#include "services/rest/iap_shop_rest_client.h"
#include "services/rest/mail_rest_client.h"
#include "services/rest/mission_rest_client.h"
#include "services/rest/shop_rest_client.h"
#include "services/rest/subscription_rest_client.h"
#include "services/rest/unlockable_content_rest_client.h"
#include "services/rest/user_rest_client.h"
#include "services/rest/user_web_service_link.h"
#include "services/voice/voice_relay_network_manager.h"

DESCRIBE_RECORD(Korvane::MMO::MmoNetworkSetting, FIELDS(networkAddress, networkPort));
DESCRIBE(Korvane::MMO::MMOClientInstance, Engine::Component,
         FIELDS(mapNetworkManager, useWebSocket, webSocketSecure, networkSettings, voiceChatTemplate));

namespace Korvane::MMO {

// An empty address and port 0 stand for no server selected; both the process reset and
// ClearClientData return to that state.
std::string MMOClientInstance::SelectedCentralAddress;
std::int32_t MMOClientInstance::SelectedCentralPort = 0;

namespace mmo_client_instance_cpp {

Engine::Ref<MMOClientInstance>& Current()
{
    static Engine::Ref<MMOClientInstance> current;
    return current;
}

// These values are process-wide and do not go away with a scene object, so the reset has to put
// them back itself: the instance slot and the selected server together.
const Engine::ProcessReset::Registration reset{"MMO client instance", [] {
                                                   Current() = {};
                                                   MMOClientInstance::SelectedCentralAddress.clear();
                                                   MMOClientInstance::SelectedCentralPort = 0;
                                               }};

/// The relay arrives with the client configuration; a source replaced meanwhile is left alone.
Engine::Task<> ApplyVoiceRelayWhenRead(std::weak_ptr<MapVoiceChatRoomSource> source)
{
    // The coroutine holds only a weak pointer while it waits for the configuration, so the wait
    // does not keep a replaced source alive.
    const std::optional<ClientConfig> config = co_await ConfigManager::ReadClientConfig(false);
    const std::shared_ptr<MapVoiceChatRoomSource> live = source.lock();
    // The range is checked before the cast to 16 bits, where 65536 would become 0. If the
    // configuration is missing or its address or port is unusable, SetRelay is not called and the
    // source stays installed without a relay from here.
    if (config && live && !config->voiceChatServerAddress.empty() && config->voiceChatServerPort > 0 &&
        config->voiceChatServerPort <= 65535)
        live->SetRelay(config->voiceChatServerAddress, static_cast<std::uint16_t>(config->voiceChatServerPort));
}

}  // namespace mmo_client_instance_cpp

// Empty until an instance has passed the duplicate check in Awake, and again once that instance is
// destroyed or the process reset has run.
Engine::Ref<MMOClientInstance> MMOClientInstance::Singleton()
{
    return mmo_client_instance_cpp::Current();
}

// Each of the three events is a function-local static, built when first asked for, so listeners
// can be added before an instance exists and stay when it goes.
Engine::Event<>& MMOClientInstance::OnMapClientConnectedEvent()
{
    static Engine::Event<> event;
    return event;
}

Engine::Event<Engine::DisconnectReason, int, UITextKeys>& MMOClientInstance::OnMapClientDisconnectedEvent()
{
    static Engine::Event<Engine::DisconnectReason, int, UITextKeys> event;
    return event;
}

Engine::Event<>& MMOClientInstance::OnMapClientStoppedEvent()
{
    static Engine::Event<> event;
    return event;
}

// A client already on the object is reused, so one authored there keeps its place; otherwise a new
// one is added. The template can be defined here because it is private and used only in this file.
template <class T>
void MMOClientInstance::TakeClient(Engine::Ref<T>& slot)
{
    slot = GenericUtils::GetOrAddComponent<T>(&Owner());
    slot->ReadAndApplyClientConfig();
}

void MMOClientInstance::Awake()
{
    Engine::Ref<MMOClientInstance>& current = mmo_client_instance_cpp::Current();
    // A duplicate leaves before it fills any slot, so its client references stay empty; code must
    // go through Singleton() to reach the working instance.
    if (current && current.Get() != this) {
        Engine::Destroy(Owner());
        return;
    }
    Engine::SceneManager::KeepAcrossLoads(Owner());
    // The slot is filled before the clients are made, so anything they run that asks for
    // Singleton() already finds this instance.
    current = Engine::RefTo(*this);
    // In this order, each applying the client configuration as soon as it is made.
    TakeClient(_auth);
    TakeClient(_exchange);
    TakeClient(_gate);
    TakeClient(_guildActivity);
    TakeClient(_guildDonation);
    TakeClient(_guildRewarding);
    TakeClient(_mail);
    TakeClient(_shop);
    TakeClient(_iapShop);
    TakeClient(_gacha);
    TakeClient(_dailyRewarding);
    TakeClient(_subscription);
    TakeClient(_unlockableContent);
    // The two room managers are shared objects, not components of the owner, so they are made and
    // configured by hand instead of through TakeClient.
    _partyMatchMaking = Engine::MakeShared<Korvane::MMO::PartyMatchMakingRoomManager>();
    _partyMatchMaking->ReadAndApplyClientConfig();
    _userNotification = Engine::MakeShared<Korvane::MMO::UserNotificationRoomManager>();
    _userNotification->ReadAndApplyClientConfig();
    TakeClient(_battlePass);
    TakeClient(_mission);
    TakeClient(_user);
    UserWebServiceLink::Link(Owner());
    InstallVoiceChatRoomSource();
}

// Looks for the manager in the same order as MapNetworkManager(), but neither stores the result
// nor throws. With no manager, neither the room source nor the voice chat object is made, and the
// rest of the instance works on.
void MMOClientInstance::InstallVoiceChatRoomSource()
{
    Engine::Ref<Korvane::MMO::MapNetworkManager> manager = mapNetworkManager;
    if (!manager)
        manager = Owner().GetComponentInChildren<Korvane::MMO::MapNetworkManager>();
    if (!manager)
        manager = Engine::FindObjectOfType<Korvane::MMO::MapNetworkManager>();
    if (!manager)
        return;
    auto source = std::make_shared<MapVoiceChatRoomSource>(manager);
    // The source is installed at once and gets its relay only when the configuration has been
    // read. Nothing waits for that read, so voice code can meet the source before its relay is
    // set.
    IVoiceChatRoomSource::Install(source);
    mmo_client_instance_cpp::ApplyVoiceRelayWhenRead(source).Forget();
    MakeVoiceChat();
}

// Does nothing when no template is named, a relay manager already exists, no catalog is in use or
// the catalog lacks the template. The catalog is tested for null before Locate is called on it.
void MMOClientInstance::MakeVoiceChat()
{
    const Engine::AssetCatalog* catalog = Engine::SceneManager::AssetCatalogInUse();
    if (voiceChatTemplate.empty() || VoiceRelayNetworkManager::Instance() || !catalog ||
        !catalog->Locate(voiceChatTemplate))
        return;
    Engine::SceneObject& object = Engine::Instantiate(Engine::SceneManager::LoadTemplateFile(voiceChatTemplate));
    Engine::SceneManager::KeepAcrossLoads(object);
}

// Each listener added here has its match in OnDisable; a new one must be added in both, or a
// disabled instance would go on forwarding events.
void MMOClientInstance::OnEnable()
{
    ClientGenericActions::onClientConnected().AddListener(*this, &MMOClientInstance::OnMapConnected);
    ClientGenericActions::onClientDisconnected().AddListener(*this, &MMOClientInstance::OnMapDisconnected);
    ClientGenericActions::onClientStopped().AddListener(*this, &MMOClientInstance::OnMapStopped);
}

void MMOClientInstance::OnDisable()
{
    ClientGenericActions::onClientConnected().RemoveListener(*this, &MMOClientInstance::OnMapConnected);
    ClientGenericActions::onClientDisconnected().RemoveListener(*this, &MMOClientInstance::OnMapDisconnected);
    ClientGenericActions::onClientStopped().RemoveListener(*this, &MMOClientInstance::OnMapStopped);
}

void MMOClientInstance::OnDestroy()
{
    UserWebServiceLink::Unlink(Owner());
    Engine::Ref<MMOClientInstance>& current = mmo_client_instance_cpp::Current();
    // A destroyed duplicate comes through here too; the comparison keeps it from emptying the slot
    // of the instance that won.
    if (current.Get() == this)
        current = {};
}

void MMOClientInstance::OnMapConnected()
{
    OnMapClientConnectedEvent().Invoke();
}

void MMOClientInstance::OnMapDisconnected(Engine::DisconnectReason reason, int socketError, UITextKeys message)
{
    OnMapClientDisconnectedEvent().Invoke(reason, socketError, message);
}

void MMOClientInstance::OnMapStopped()
{
    OnMapClientStoppedEvent().Invoke();
}

// A manager found by searching is stored in the public field, so later calls return it without a
// search for as long as that reference holds.
Engine::Ref<Korvane::MMO::MapNetworkManager> MMOClientInstance::MapNetworkManager()
{
    if (!mapNetworkManager)
        mapNetworkManager = Owner().GetComponentInChildren<Korvane::MMO::MapNetworkManager>();
    if (!mapNetworkManager)
        mapNetworkManager = Engine::FindObjectOfType<Korvane::MMO::MapNetworkManager>();
    if (!mapNetworkManager)
        throw std::runtime_error("no map network manager for the MMO client instance");
    return mapNetworkManager;
}

void MMOClientInstance::StartMapClient(const std::string& address, std::int32_t port)
{
    // The manager is fetched before the port is checked, so with no manager this throws even when
    // the port is bad.
    Engine::Ref<Korvane::MMO::MapNetworkManager> manager = MapNetworkManager();
    // The port comes from the gate's answer: one that no socket can have would wrap to another server's.
    if (port <= 0 || port > 65535) {
        // The cast below would turn 70000 into 4464. Returning here also leaves the manager's
        // earlier address and WebSocket settings untouched.
        Engine::Log::Error("MMOClientInstance", "No map server to connect to at {}:{}", address, port);
        return;
    }
    // The settings are written before StartClient so that they are in place when it runs.
    manager->useWebSocket = useWebSocket;
    manager->webSocketSecure = webSocketSecure;
    manager->networkAddress = address;
    manager->networkPort = static_cast<std::uint16_t>(port);
    manager->StartClient(address, static_cast<std::uint16_t>(port));
}

// Throws like MapNetworkManager() when no manager can be found, even if no client was started.
void MMOClientInstance::StopMapClient()
{
    MapNetworkManager()->StopClient();
}

// Clears only process-wide data, so it needs no instance. A running map client is not stopped, and
// SelectedChannelId, which belongs to the instance, keeps its value.
void MMOClientInstance::ClearClientData()
{
    SelectedCentralAddress.clear();
    SelectedCentralPort = 0;
    GameInstance::SetUserId(std::string());
    GameInstance::SetAccessToken(std::string());
}

}  // namespace Korvane::MMO
