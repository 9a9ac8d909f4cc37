/*
 * Puts the program on the online road in one of two roles: a map server, or a client that signs
 * in, finds a lobby and enters a game. Either role hangs a component on an object that survives
 * scene loads and begins once the game data is there. The server gathers its settings onto a
 * network manager, listens, and only then changes scene. The client runs as a coroutine up to the
 * lobby connection; from there the ready and stopped events drive it, and the stage decides what a
 * lobby answer leads to. Broken client steps end in Fail, which shows the error and goes back to
 * the login panel.
 */
#include "app/online_play.h"

#include "app/online_rooms_play.h"

#include "engine/base/log.h"
#include "engine/base/wait.h"
#include "engine/device/command_line.h"
#include "engine/device/device_id.h"
#include "engine/scene/application.h"
#include "engine/scene/component.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "game/data/settings/network_setting.h"
#include "game/data/world/map_info.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_generic_actions.h"
#include "game/network/client_handlers.h"
#include "game/network/game_networking_reponse_utils.h"
#include "game/network/interest/grid_manager.h"
#include "game/network/records/lobby_records.h"
#include "game/network/records/server_info_records.h"
#include "services/mmo/auth/auth_rest_client.h"
#include "services/mmo/config/config_manager.h"
#include "services/mmo/config/config_reader.h"
#include "services/mmo/config/process_arguments.h"
#include "services/mmo/instances/mmo_client_instance.h"
#include "services/mmo/instances/mmo_server_instance.h"
#include "services/mmo/map/map_network_manager.h"
#include "services/rest/battle_pass_rest_client.h"
#include "services/rest/daily_rewarding_rest_client.h"
#include "services/rest/exchange_rest_client.h"
#include "services/rest/gacha_rest_client.h"
#include "services/rest/gate_rest_client.h"
#include "services/rest/iap_shop_rest_client.h"
#include "services/rest/mail_rest_client.h"
#include "services/rest/mission_rest_client.h"
#include "services/rest/shop_rest_client.h"
#include "services/rest/subscription_rest_client.h"
#include "services/rest/unlockable_content_rest_client.h"
#include "services/rest/user_rest_client.h"

#include <string>

namespace Dravel {
namespace online_play_cpp {

constexpr std::string_view LogTag = "Dravel.Online";
// The exit code of a failed run; it must differ from 0 so that whoever started the process can
// tell.
constexpr int serverFailed = 1;
// Used twice: written into a new server configuration, and taken again when neither argument,
// environment nor file gives a usable port.
constexpr std::int32_t defaultMapPort = 6000;
constexpr std::int32_t defaultMaxConnections = 1000;
constexpr std::string_view LoginScene = "login";

namespace Args = Korvane::MMO::ProcessArguments;
using Korvane::MMO::ConfigReader::ReadArgs;
using Korvane::MMO::ConfigReader::ReadEnv;

/// A start argument, else the environment variable of the key's name, else the file's value, else `fallback`.
std::string TextSetting(std::string_view argument, std::string_view key, const std::optional<std::string>& file,
                        const std::string& fallback)
{
    const std::vector<std::string>& args = Engine::CommandLine::Arguments();
    std::string value;
    if (ReadArgs(args, argument, value, fallback))
        return value;
    if (ReadEnv(key, value, fallback))
        return value;
    return file && !file->empty() ? *file : fallback;
}

// The same precedence as TextSetting, for whole numbers. There is no range check and a 0 in the
// file is kept as a value, so a caller with limits must test the result itself, as the map port
// does.
std::int32_t NumberSetting(std::string_view argument, std::string_view key, std::optional<std::int32_t> file,
                           std::int32_t fallback)
{
    const std::vector<std::string>& args = Engine::CommandLine::Arguments();
    std::int32_t value = 0;
    if (ReadArgs(args, argument, value, fallback))
        return value;
    if (ReadEnv(key, value, fallback))
        return value;
    return file.value_or(fallback);
}

/// Starts the map server once the game data is there.
class MapServerStart : public Engine::Component {
public:
    // Runs as a listener of the loaded event, since the map named in the settings is looked up in
    // the game data.
    void OnDataLoaded();
};

// Order matters here: the settings go onto the manager first, then the map is checked, then the
// server listens, and the scene change and the gate come last. A failure on the way quits the
// program with the failing code and returns, so the later steps are not reached.
void MapServerStart::OnDataLoaded()
{
    using namespace Korvane;
    namespace ConfigManager = MMO::ConfigManager;
    // On a first start the defaults are written out before the read below, which leaves an
    // administrator a file to edit. An existing configuration is left as it is.
    if (!ConfigManager::HasServerConfig()) {
        MMO::ServerConfig defaults;
        defaults.publicAddress = "127.0.0.1";
        defaults.mapPort = defaultMapPort;
        defaults.mapMaxConnections = defaultMaxConnections;
        ConfigManager::WriteServerConfigIfNotExisted(defaults);
    }
    const MMO::ServerConfig config = ConfigManager::ReadServerConfig(false);

    Engine::SceneObject& object = Engine::CreateObject("MMO Server");
    // The scene change further down would otherwise take the server's own object away with the old
    // scene.
    Engine::SceneManager::KeepAcrossLoads(object);
    object.AddComponent<MMO::MMOServerInstance>();
    auto& manager = object.AddComponent<MMO::MapNetworkManager>();
    object.AddComponent<GridManager>();
    manager.doNotDestroyOnSceneChanges = true;
    const std::int32_t port = NumberSetting(Args::ARG_MAP_PORT, Args::CONFIG_MAP_PORT, config.mapPort, defaultMapPort);
    // The range is tested before the cast, because a 16-bit port would wrap: 70000 would turn into
    // 4464. Zero, negative and too large numbers give 6000 instead, even when the file holds a
    // valid port, since the argument or environment value has already won by then.
    manager.networkPort = static_cast<std::uint16_t>(port > 0 && port <= 65535 ? port : defaultMapPort);
    manager.maxConnections = NumberSetting(Args::ARG_MAP_MAX_CONNECTIONS, Args::CONFIG_MAP_MAX_CONNECTIONS,
                                           config.mapMaxConnections, defaultMaxConnections);
    manager.publicAddress =
        TextSetting(Args::ARG_PUBLIC_ADDRESS, Args::CONFIG_PUBLIC_ADDRESS, config.publicAddress, "127.0.0.1");
    // Without a game instance or a network setting the manager keeps the bind address it was made
    // with.
    if (const Engine::Ref<GameInstance> instance = GameInstance::Singleton(); instance && instance->NetworkSetting())
        manager.bindAddress = instance->NetworkSetting()->bindAddress;
    // The channel and instance values describe this one process, so no file value is passed for
    // them: they come from an argument or the environment, or stay empty.
    manager.ChannelId = TextSetting(Args::ARG_CHANNEL_ID, Args::CONFIG_CHANNEL_ID, std::nullopt, "");
    manager.ChannelTitle = TextSetting(Args::ARG_CHANNEL_TITLE, Args::CONFIG_CHANNEL_TITLE, std::nullopt, "");
    manager.ChannelDescription =
        TextSetting(Args::ARG_CHANNEL_DESCRIPTION, Args::CONFIG_CHANNEL_DESCRIPTION, std::nullopt, "");
    manager.ChannelTag = TextSetting(Args::ARG_CHANNEL_TAG, Args::CONFIG_CHANNEL_TAG, std::nullopt, "");
    manager.ChannelPassword = TextSetting(Args::ARG_CHANNEL_PASSWORD, Args::CONFIG_CHANNEL_PASSWORD, std::nullopt, "");
    manager.MapInstanceId = TextSetting(Args::ARG_INSTANCE_ID, Args::CONFIG_INSTANCE_ID, std::nullopt, "");
    // Only the presence of the argument counts, not a value after it.
    manager.IsAllocate =
        Korvane::MMO::ConfigReader::IsArgsProvided(Engine::CommandLine::Arguments(), Args::ARG_ALLOCATE);
    // Exactly 1 means a game map server; a missing setting or a different number gives a lobby.
    const bool game = NumberSetting(Args::ARG_MAP_SERVER_TYPE, Args::CONFIG_MAP_SERVER_TYPE, std::nullopt, 0) == 1;
    manager.SetServerType(game ? GameServerType::Game : GameServerType::Lobby);
    std::string scene;
    if (game) {
        const std::string mapName = TextSetting(Args::ARG_MAP_NAME, Args::CONFIG_MAP_NAME, std::nullopt, "");
        manager.SetMapInfo(mapName);
        // SetMapInfo returns nothing to test, so the outcome is read back from the current map.
        // Stopping here keeps a server without a map from opening its port.
        if (!BaseGameNetworkManager::CurrentMapInfo()) {
            Engine::Log::Error(LogTag, "The map server has no map '{}' to run", mapName);
            Engine::Application::Quit(serverFailed);
            return;
        }
        const MapSceneInfo info = MapInfoExtensions::GetSceneInfo(BaseGameNetworkManager::CurrentMapInfo().Get());
        // A remote map is loaded by its key, but one marked remote with an empty key falls back to
        // the plain scene name. A lobby skips this block and leaves the scene empty.
        scene = info.isRemote && !info.remoteKey.empty() ? info.remoteKey : info.sceneName;
    }
    // The port, limits and addresses set above must be in place by now, as this is the call that
    // opens the port with them.
    if (!manager.StartServer()) {
        Engine::Log::Error(LogTag, "The map server could not listen on port {}", manager.networkPort);
        Engine::Application::Quit(serverFailed);
        return;
    }
    // Done after the listen has succeeded, as the change goes through the running server. A lobby
    // has no scene to change to and stays where it is.
    if (!scene.empty())
        manager.ServerSceneChange(scene);
    // Last on purpose: a server that has no map or could not listen has already returned and does
    // not join.
    manager.JoinGateRoom();
    Engine::Log::Info(LogTag, "The {} map server '{}' is listening on port {}", game ? "game" : "lobby",
                      manager.ChannelId, manager.networkPort);
}

/// Walks the online road for the program, one step after the other (see StartOnlineWhenLoaded).
class OnlinePlay : public Engine::Component {
public:
    // Goes into the enter request unchanged, also when it is empty.
    std::string channelId;
    /// `-characterId ID`: the user's character to play in the game (see OnlineRoomsPlay); empty enters without one.
    std::string characterId;
    /// A headless run has nobody to sign in again: a failed road ends it with a failing exit code.
    bool quitOnFailure = false;
    /// A run with a window signs in on the login scene; a headless one as the device's guest.
    bool withLoginScene = false;
    /// The steps in the realtime rooms; optional.
    Engine::Ref<OnlineRoomsPlay> rooms;

    void OnDataLoaded()
    {
        // The login scene is the road's home: the game opens it now, and a logout comes back to it.
        if (const Engine::Ref<Korvane::GameInstance>& instance = Korvane::GameInstance::Singleton();
            instance && withLoginScene)
            for (Korvane::SceneAssetField* home :
                 {&instance->homeScene, &instance->homeMobileScene, &instance->homeConsoleScene})
                home->SetSceneName(std::string(LoginScene));
        // The road runs on by itself from here and nobody awaits it, so its failures have to be
        // reported inside, through Fail.
        Run().Forget();
    }
    // Heard for lobby and game servers alike; the stage and the manager's kind tell them apart.
    void OnClientReadyResponse(Engine::ResponseCode code);
    void OnClientStopped();

private:
    // Goes as far as starting the map client, or with the login scene only as far as adding the
    // listeners; the two event handlers carry on from there.
    Engine::Task<> Run();
    void Fail(const std::string& error);
    void ShowLoginPanel();
    void EnterLobbyGame();

    // A headless run normally goes SigningIn, Lobby, Entering, InGame. A party member that waits
    // goes from Lobby straight to InGame, and a run with the login scene does the same, since
    // neither calls EnterLobbyGame.
    enum class Stage { SigningIn, Lobby, Entering, InGame, Failed };
    Stage _stage = Stage::SigningIn;
    // Empty until Run has made the instance, and tested again after waits and in the handlers,
    // because the object can be gone by the time they go on.
    Engine::Ref<Korvane::MMO::MMOClientInstance> _client;
};

// Builds the client object, gives the web clients their address, then parts in two: with a login
// scene it only listens and leaves the sign-in to the player, otherwise it signs in, asks the gate
// for a lobby and connects. Each wait is followed by a test of the client before it is used again.
Engine::Task<> OnlinePlay::Run()
{
    using namespace Korvane;
    Engine::SceneObject& object = Engine::CreateObject("MMO Client");
    // The client crosses from the login scene to the lobby and on to the game map, so its object
    // must outlive each of those loads.
    Engine::SceneManager::KeepAcrossLoads(object);
    auto& manager = object.AddComponent<MMO::MapNetworkManager>();
    object.AddComponent<GridManager>();
    manager.doNotDestroyOnSceneChanges = true;
    // A connection that ends for good goes back to the home scene; a switch between servers turns this off meanwhile.
    manager.loadOfflineSceneWhenClientStopped = true;
    _client = Engine::RefTo(object.AddComponent<MMO::MMOClientInstance>());
    // The web-service clients take their address from the client configuration, which every one of them reads.
    const std::optional<MMO::ClientConfig> config = co_await MMO::ConfigManager::ReadClientConfig(false);
    co_await Engine::Wait::NextFrame();
    if (!_client)
        co_return;
    // Without a configured address the web clients keep the one they have. The casts give the
    // braced list a single element type, which the loop needs to compile. A new web client must be
    // added to this list, or it misses the configured address.
    if (config && !config->userApiUrl.empty())
        for (BaseMMORestClient* client : {static_cast<BaseMMORestClient*>(_client->AuthRestClient().Get()),
                                          static_cast<BaseMMORestClient*>(_client->GateRestClient().Get()),
                                          static_cast<BaseMMORestClient*>(_client->MailRestClient().Get()),
                                          static_cast<BaseMMORestClient*>(_client->UserRestClient().Get()),
                                          static_cast<BaseMMORestClient*>(_client->ShopRestClient().Get()),
                                          static_cast<BaseMMORestClient*>(_client->IAPShopRestClient().Get()),
                                          static_cast<BaseMMORestClient*>(_client->ExchangeRestClient().Get()),
                                          static_cast<BaseMMORestClient*>(_client->SubscriptionRestClient().Get()),
                                          static_cast<BaseMMORestClient*>(_client->UnlockableContentRestClient().Get()),
                                          static_cast<BaseMMORestClient*>(_client->GachaRestClient().Get()),
                                          static_cast<BaseMMORestClient*>(_client->DailyRewardingRestClient().Get()),
                                          static_cast<BaseMMORestClient*>(_client->BattlePassRestClient().Get()),
                                          static_cast<BaseMMORestClient*>(_client->MissionRestClient().Get())})
            client->apiUrl = config->userApiUrl;

    if (withLoginScene) {
        // The player signs in on the login scene, which starts the map client on the lobby the gate gives.
        _stage = Stage::Lobby;
        ClientGenericActions::onClientReadyResponse().AddListener(*this, &OnlinePlay::OnClientReadyResponse);
        ClientGenericActions::onClientStopped().AddListener(*this, &OnlinePlay::OnClientStopped);
        co_return;
    }
    MMO::AuthRestClient& auth = *_client->AuthRestClient();
    // Both the user id and the access token must be there and not empty. With only one of them the
    // device signs in as a guest again.
    const bool kept = GameInstance::UserId() && !GameInstance::UserId()->empty() && GameInstance::AccessToken() &&
                      !GameInstance::AccessToken()->empty();
    const MMO::AuthRestClient::Result<MMO::AuthRestClient::TokensDto> signedIn =
        kept ? co_await auth.ValidateAccessToken({*GameInstance::AccessToken()})
             : co_await auth.Login(MMO::AuthRestClient::LoginGuestDto{Engine::DeviceId::Get()});
    if (!_client)
        co_return;
    // An answer without an error but also without content is a failure too; it has no text of its
    // own, so Fail gets a fixed one.
    if (RestClientResultExtensions::IsError(signedIn) || !signedIn.HasContent()) {
        Fail(signedIn.Error().empty() ? "the sign-in answered nothing" : signedIn.Error());
        co_return;
    }
    GameInstance::SetUserId(signedIn.Content().userId);
    // A validated session goes on with the tokens it already holds; only a new login replaces the
    // pair.
    if (!kept) {
        GameInstance::SetAccessToken(signedIn.Content().accessToken);
        GameInstance::SetRefreshToken(signedIn.Content().refreshToken);
    }
    Engine::Log::Info(LogTag, "Signed in as user {}", signedIn.Content().userId);
    // Told before the lobby is asked for, so the party listeners stand before a map server can
    // pass on an invitation.
    if (rooms)
        rooms->OnSignedIn(_client);

    const GateRestClient::Result<GateRestClient::ChannelDto> lobby =
        co_await _client->GateRestClient()->GetRandomedLobby();
    if (!_client)
        co_return;
    if (RestClientResultExtensions::IsError(lobby) || !lobby.HasContent()) {
        Fail(lobby.Error().empty() ? "the gate answered no lobby" : lobby.Error());
        co_return;
    }
    Engine::Log::Info(LogTag, "Connecting to the lobby at {}:{}", lobby.Content().publicAddress,
                      lobby.Content().publicPort);
    // The stage and both listeners come before the start of the map client: an early ready answer
    // would otherwise be missed, or be ignored because the stage is not yet Lobby.
    _stage = Stage::Lobby;
    ClientGenericActions::onClientReadyResponse().AddListener(*this, &OnlinePlay::OnClientReadyResponse);
    ClientGenericActions::onClientStopped().AddListener(*this, &OnlinePlay::OnClientStopped);
    _client->StartMapClient(lobby.Content().publicAddress, lobby.Content().publicPort);
}

// Moves the road on when a map server has accepted the client. A lobby counts only in the Lobby
// stage, so a second ready answer from it while the enter request is under way does not send
// another request. Unsuccessful answers change nothing here.
void OnlinePlay::OnClientReadyResponse(Engine::ResponseCode code)
{
    if (code != Engine::ResponseCode::Success || !_client)
        return;
    const Engine::Ref<Korvane::MMO::MapNetworkManager> manager = _client->MapNetworkManager();
    if (_stage == Stage::Lobby && manager->IsLobby()) {
        Engine::Log::Info(LogTag, "In the lobby");
        // A party member enters when its match-making room starts.
        if (rooms && rooms->partyWait)
            Engine::Log::Info(LogTag, "Waiting in the lobby for a party invitation");
        else if (!withLoginScene)
            EnterLobbyGame();
        return;
    }
    // The stage is not asked, because a game server can be reached from Entering or, after a party
    // start or from the login scene, straight from Lobby. This can run again at a later map
    // server, so OnInGame has to bear repeated calls.
    if (manager->IsGame()) {
        _stage = Stage::InGame;
        Engine::Log::Info(LogTag, "In the game on map server {}:{}", manager->networkAddress, manager->networkPort);
        if (rooms)
            rooms->OnInGame();
    }
}

// Asks the lobby for a place in the channel and, when granted, hands the answer with the game
// server's address to the manager. The caller has made sure that the client exists.
void OnlinePlay::EnterLobbyGame()
{
    using namespace Korvane;
    // Changed before the request goes out, which closes the lobby branch of OnClientReadyResponse.
    _stage = Stage::Entering;
    const Engine::Ref<MMO::MapNetworkManager> manager = _client->MapNetworkManager();
    RequestEnterGameMessage request;
    request.channelId = channelId;
    // The lobby has no characters to choose from yet: the character named on the command line is the one played.
    if (!characterId.empty() && rooms)
        rooms->PlayNewCharacter();
    // Read only after the step above, which may just have set the playing character.
    request.characterId = GameInstance::SelectedCharacterId();
    // There are two ways to fail: the request is refused, which the callback reports with the key
    // name of the lobby's message, or it is never sent, in which case the result is false and the
    // test below reports it.
    const bool sent = manager->ClientLobbyHandlers->RequestEnterGame(
        request,
        [this](Engine::ResponseHandlerData&, Engine::ResponseCode code, const ResponseEnterGameMessage& response) {
            if (code != Engine::ResponseCode::Success || !_client)
                return Fail(std::string("the lobby let nobody into the game: ") +
                            std::string(KeyName(response.message)));
            Engine::Log::Info(LogTag, "Entering the game channel '{}' at {}:{}", response.channelId,
                              response.networkAddress, response.networkPort);
            _client->MapNetworkManager()->EnterGame(response, std::string());
        });
    if (!sent)
        Fail("the lobby could not be asked");
}

// Sorts the reasons for a stop. A vanished client, a quitting program and a server switch are
// ignored, a missing access token means a sign-out, and what is left is a lost connection.
void OnlinePlay::OnClientStopped()
{
    if (!_client || Engine::Application::IsQuitting() ||
        !_client->MapNetworkManager()->loadOfflineSceneWhenClientStopped)
        return;
    // A switch between map servers turns the setting off while it reconnects. A player who signs out has cleared
    // the sign-in before stopping: that ends the road without a fault, back on the login panel.
    if (!Korvane::GameInstance::AccessToken() || Korvane::GameInstance::AccessToken()->empty()) {
        // A sign-out shows no error dialog and does not end the program, which is why it does not
        // pass through Fail.
        _stage = Stage::SigningIn;
        Engine::Log::Info(LogTag, "Signed out: back to the login panel");
        ShowLoginPanel();
        return;
    }
    Fail("the connection to the map server ended");
}

void OnlinePlay::ShowLoginPanel()
{
    // The stop may come from a click on the page that the login scene replaces: the page must outlive the handler
    // that runs it, so the scene changes with the next load step rather than at once.
    if (withLoginScene)
        Engine::SceneManager::LoadSceneAsync(std::string(LoginScene));
    else
        Engine::Log::Info(LogTag, "The login panel is shown");
}

// The common end of a broken step: stage, dialog, log, login panel, and last the exit when the run
// is set to quit on failure. It returns normally, so a caller has to leave its own function
// afterwards.
void OnlinePlay::Fail(const std::string& error)
{
    // With the login scene the road goes on from there: its sign-in or token check starts the map client again.
    _stage = withLoginScene ? Stage::Lobby : Stage::Failed;
    Korvane::GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(
        Korvane::WebResultView{{}, error, false, true});
    Engine::Log::Warning(LogTag, "The online road failed: {}", error);
    ShowLoginPanel();
    if (quitOnFailure)
        Engine::Application::Quit(serverFailed);
}

}  // namespace online_play_cpp

// Tests only that the argument is present.
bool IsMapServerStart()
{
    return Korvane::MMO::ConfigReader::IsArgsProvided(Engine::CommandLine::Arguments(),
                                                      Korvane::MMO::ProcessArguments::ARG_START_MAP_SERVER);
}

// The arguments passed in are not used: the server settings are read from the engine's command
// line when OnDataLoaded runs. The object is kept across loads so that the listener is still there
// when the event comes.
void StartMapServerWhenLoaded(const Arguments&)
{
    Engine::SceneObject& object = Engine::CreateObject("Map Server Starter");
    Engine::SceneManager::KeepAcrossLoads(object);
    auto& start = object.AddComponent<online_play_cpp::MapServerStart>();
    Korvane::GameInstance::OnGameDataLoadedEvent().AddListener(start, &online_play_cpp::MapServerStart::OnDataLoaded);
}

namespace online_play_cpp {

// Makes and fills both components but starts nothing, since the two callers begin at different
// moments: one on the loaded event, the other at once.
OnlinePlay& MakeOnlinePlay(const Arguments& arguments)
{
    Engine::SceneObject& object = Engine::CreateObject("Online Play Starter");
    Engine::SceneManager::KeepAcrossLoads(object);
    auto& play = object.AddComponent<OnlinePlay>();
    play.channelId = arguments.channelId;
    // A missing value becomes an empty id, which means entering without a named character.
    play.characterId = arguments.GameValue("characterId").value_or(std::string());
    play.quitOnFailure = false;
    play.withLoginScene = !arguments.headless;
    auto& rooms = object.AddComponent<OnlineRoomsPlay>();
    rooms.partyInvite = arguments.partyInvite;
    rooms.partyWait = arguments.partyWait;
    rooms.readMail = arguments.readMail;
    rooms.channelId = arguments.channelId;
    // Both components must hold the same id: one decides by it whether to make a character, the
    // other gives it to that character.
    rooms.characterId = play.characterId;
    // An empty name would overwrite the component's default, "Survivor", so it is passed over.
    if (!arguments.characterName.empty())
        rooms.characterName = arguments.characterName;
    play.rooms = Engine::RefTo(rooms);
    return play;
}

}  // namespace online_play_cpp

// For a start where the data is still loading: the road waits for the event.
void StartOnlineWhenLoaded(const Arguments& arguments)
{
    online_play_cpp::OnlinePlay& play = online_play_cpp::MakeOnlinePlay(arguments);
    Korvane::GameInstance::OnGameDataLoadedEvent().AddListener(play, &online_play_cpp::OnlinePlay::OnDataLoaded);
}

void StartOnlineFromHome(const Arguments& arguments)
{
    // The data is loaded already, so the handler is called directly instead of waiting for the
    // event. It must run before LoadHomeScene, because it is what renames the home scenes to the
    // login scene; the other way round the old home scene would open.
    online_play_cpp::MakeOnlinePlay(arguments).OnDataLoaded();
    if (const Engine::Ref<Korvane::GameInstance> instance = Korvane::GameInstance::Singleton())
        instance->LoadHomeScene();
}

}  // namespace Dravel
