#include "app/lan_play.h"

#include "app/online_play.h"

#include "client/ui/scenes/home_online_road.h"
#include "client/ui/scenes/loading_network_scene.h"
#include "engine/base/log.h"
#include "engine/scene/application.h"
#include "engine/scene/component.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "game/assets/asset_reference_kinds.h"
#include "game/character/player_character_data.h"
#include "game/data/world/player_character.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_generic_actions.h"
#include "game/network/client_handlers.h"
#include "game/network/interest/grid_manager.h"
#include "game/network/records/lobby_records.h"
#include "game/network/server_handlers.h"
#include "services/lanhost/base_game_save_system.h"
#include "services/lanhost/lan_rpg_network_manager.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <utility>

namespace Dravel {
namespace lan_play_cpp {

constexpr std::string_view LogTag = "Dravel.Play";
/// The exit code of a run that ends because its play could not start.
constexpr int playFailed = 1;

/// Walks the lobby for the program: one step a frame until the game is entered (or a step failed).
class LanPlay : public Engine::Component {
public:
    Korvane::GameStartType startType = Korvane::GameStartType::SinglePlayer;
    std::string address;
    std::string characterName = "Survivor";
    std::string controllerTemplate;  ///< Replaces the game instance's controller template when not empty.
    int guests = 0;  ///< As host: the guests whose characters the lobby waits for before entering the map.
    /// A headless or scripted run: nobody is there to pick another start from the home screen (a script waits for a
    /// character that will never come), so a start that fails ends the run with a failing exit code.
    bool quitOnFailure = false;

    void OnDataLoaded()
    {
        if (!controllerTemplate.empty())
            if (Engine::Ref<Korvane::GameInstance> instance = Korvane::GameInstance::Singleton())
                instance->remoteDefaultControllerPrefab.SetAssetId(controllerTemplate);
        _stage = Stage::Start;
    }
    /// The lobby opens its scene once the host has answered the lobby's ready report; a game entered before that
    /// load has finished would be replaced by it, so the steps wait for it as a player waits for the screen.
    void OnSceneLoaded(Engine::Scene&, Engine::LoadSceneMode mode)
    {
        if (_stage != Stage::WaitForData && _stage != Stage::Start && mode == Engine::LoadSceneMode::Single)
            _lobbyOpen = true;
    }

protected:
    void Update() override;

private:
    enum class Stage { WaitForData, Start, ListCharacters, Waiting, Select, EnterGame, Done };

    void StartManager();
    /// A join that the host ends or never lets in: the disconnect dialog shows the reason in a window (the
    /// manager's own step), and the run is told why here.
    void OnClientDisconnected(Engine::DisconnectReason reason, int socketError);
    void ListCharacters();
    void OnCharacters(const Korvane::ResponseCharactersMessage& response);
    void CreateCharacter();
    void Fail(const std::string& why);
    void OnWorldLoadFailed(const std::string& why) { Fail("the saved world cannot be loaded: " + why); }
    bool GuestsHaveChosen();

    bool _waitLogged = false;
    Stage _stage = Stage::WaitForData;
    bool _created = false;
    bool _lobbyOpen = false;
    std::string _characterId;
    Engine::Ref<Korvane::LanRpgNetworkManager> _manager;
};

void LanPlay::Update()
{
    switch (_stage) {
        case Stage::Start:
            StartManager();
            break;
        case Stage::ListCharacters:
            // The lobby's own requests need an entered client.
            if (_manager && _manager->IsClientConnected() && _lobbyOpen)
                ListCharacters();
            break;
        case Stage::Select: {
            _stage = Stage::Waiting;
            auto done = [this](Engine::ResponseHandlerData&, Engine::ResponseCode code,
                               const Korvane::ResponseSelectCharacterMessage& response) {
                if (code != Engine::ResponseCode::Success)
                    return Fail("the host refused the character: " +
                                Korvane::LanguageManager::GetText(Korvane::KeyName(response.message)));
                Engine::Log::Info(LogTag, "Character '{}' is selected", characterName);
                // A guest enters too: when the host is already playing it follows the host's map from there, and in
                // a lobby entering does nothing, as the guest follows the host when the host enters.
                _stage = Stage::EnterGame;
            };
            if (!_manager->ClientLobbyHandlers->RequestSelectCharacter({_characterId}, done))
                _stage = Stage::Select;  // not entered yet: again next frame
            break;
        }
        case Stage::EnterGame:
            if (!GuestsHaveChosen())
                break;
            _stage = Stage::Waiting;
            _manager->ClientLobbyHandlers->RequestEnterGame(
                {}, [this](Engine::ResponseHandlerData&, Engine::ResponseCode code,
                           const Korvane::ResponseEnterGameMessage& response) {
                    if (code != Engine::ResponseCode::Success)
                        return Fail("the game could not be entered");
                    Engine::Log::Info(LogTag, "Entering the game on map '{}'", response.mapId);
                    _manager->EnterGame(response);
                    _stage = Stage::Done;
                });
            break;
        default:
            break;
    }
}

void LanPlay::StartManager()
{
    Engine::SceneObject& object = Engine::CreateObject("LAN Network Manager");
    Engine::SceneManager::KeepAcrossLoads(object);
    auto& manager = object.AddComponent<Korvane::LanRpgNetworkManager>();
    // Players see what is within each object's visible range, not the whole map.
    object.AddComponent<Korvane::GridManager>();
    manager.doNotDestroyOnSceneChanges = true;
    manager.startType = startType;
    // Game-master commands are for whoever plays on the hosting machine, never for a guest.
    manager.enableGmCommands = Korvane::EnableGmCommandType::HostOnly;
    if (!address.empty())
        manager.networkAddress = address;
    _manager = Engine::RefTo(manager);
    manager.onWorldLoadFailed.AddListener(*this, &LanPlay::OnWorldLoadFailed);
    manager.onClientDisconnected.AddListener(*this, &LanPlay::OnClientDisconnected);
    manager.StartLobby();
    if (!manager.IsClient())
        return Fail("the lobby did not start");
    Engine::Log::Info(LogTag, "The lobby is running");
    _stage = Stage::ListCharacters;
}

void LanPlay::OnClientDisconnected(Engine::DisconnectReason reason, int)
{
    if (_stage == Stage::Done)
        return;
    Fail(fmt::format("the connection to {} ended before the game was entered ({})",
                     address.empty() ? std::string("the host") : address, Engine::ToString(reason)));
}

void LanPlay::ListCharacters()
{
    _stage = Stage::Waiting;
    _manager->ClientLobbyHandlers->RequestCharacters(
        {}, [this](Engine::ResponseHandlerData&, Engine::ResponseCode,
                   const Korvane::ResponseCharactersMessage& response) { OnCharacters(response); });
}

void LanPlay::OnCharacters(const Korvane::ResponseCharactersMessage& response)
{
    for (const auto& character : response.characters)
        if (character && character->CharacterName() == characterName) {
            _characterId = character->Id();
            _stage = Stage::Select;
            return;
        }
    if (_created)
        return Fail("the new character is not usable");
    // A character whose file cannot be read may be the one asked for: none is made in its place.
    const std::vector<std::string> unreadable = _manager->SaveSystem().UnreadableCharacterFiles();
    if (!unreadable.empty())
        return Fail(
            fmt::format("character '{}' is not among those that could be loaded, and {} cannot be read: no "
                        "character is made in its place",
                        characterName, fmt::join(unreadable, ", ")));
    CreateCharacter();
}

void LanPlay::CreateCharacter()
{
    const auto& classes = Korvane::GameInstance::PlayerCharacters();
    std::int32_t entityId = 0;
    if (!Korvane::GameInstance::PlayerCharacterEntityMetaDataList().empty())
        entityId = Korvane::GameInstance::PlayerCharacterEntityMetaDataList().begin()->first;
    else if (!Korvane::GameInstance::RemotePlayerCharacterEntities().empty())
        entityId = Korvane::GameInstance::RemotePlayerCharacterEntities().begin()->first;
    if (classes.empty() || entityId == 0)
        return Fail("the game data has no playable class or no player body to make a character from");
    Korvane::RequestCreateCharacterMessage request;
    request.characterName = characterName;
    request.dataId = classes.begin()->first;
    request.entityId = entityId;
    _created = true;
    _stage = Stage::Waiting;
    _manager->ClientLobbyHandlers->RequestCreateCharacter(
        request, [this](Engine::ResponseHandlerData&, Engine::ResponseCode code,
                        const Korvane::ResponseCreateCharacterMessage&) {
            if (code != Engine::ResponseCode::Success)
                return Fail("the character could not be made");
            Engine::Log::Info(LogTag, "Character '{}' is made", characterName);
            _stage = Stage::ListCharacters;
        });
}

bool LanPlay::GuestsHaveChosen()
{
    if (guests <= 0)
        return true;
    // Guests can only choose their characters in the lobby: the host's own and theirs are all there before it goes.
    const std::size_t chosen = _manager->ServerUserHandlers ? _manager->ServerUserHandlers->PlayerCharactersCount() : 0;
    if (chosen >= static_cast<std::size_t>(guests) + 1)
        return true;
    if (!_waitLogged)
        Engine::Log::Info(LogTag, "Waiting in the lobby for {} guests", guests);
    _waitLogged = true;
    return false;
}

void LanPlay::Fail(const std::string& why)
{
    Engine::Log::Error(LogTag, "Play could not start: {}", why);
    _stage = Stage::Done;
    if (quitOnFailure)
        Engine::Application::Quit(playFailed);
}

/// Brings a player whose game ended (Quit to title, a lost host) back to the home screen: the home scene is the
/// offline scene of a game started from it. The lobby's switch to a map server turns the manager's setting off while
/// it reconnects, so that switch stays in place; on the home screen itself its own pages handle a failed start.
class ReturnHomeWhenStopped : public Engine::Component {
public:
    Engine::Ref<Korvane::LanRpgNetworkManager> manager;

    void OnClientStopped()
    {
        const Engine::Ref<Korvane::GameInstance> instance = Korvane::GameInstance::Singleton();
        if (!instance || !manager || !manager->loadOfflineSceneWhenClientStopped || Engine::Application::IsQuitting())
            return;
        std::string home;
        Korvane::AssetReferenceScene remoteHome;
        const bool remote = instance->GetHomeScene(home, remoteHome);
        const std::string& active = Engine::SceneManager::ActiveScene().Name();
        if (remote || active == home)
            return;  // a remote home is the manager's own offline scene, which it loads itself
        Engine::Log::Info(LogTag, "The game has ended: back to the home screen");
        instance->LoadHomeScene();
    }
};

/// The home screen's way onto the online road: the LAN game is put away (the online road never runs beside a LAN
/// manager) and the online client starts as `--online` starts it.
class HomeOnlineRoad : public Korvane::IHomeOnlineRoad {
public:
    HomeOnlineRoad(Engine::Ref<Engine::SceneObject> lanManager, Arguments arguments)
        : _lanManager(std::move(lanManager)), _arguments(std::move(arguments))
    {}

    void Start() override
    {
        if (_started)
            return;
        _started = true;
        if (_lanManager)
            Engine::Destroy(*_lanManager);
        StartOnlineFromHome(_arguments);
    }

private:
    Engine::Ref<Engine::SceneObject> _lanManager;
    Arguments _arguments;
    bool _started = false;
};

}  // namespace lan_play_cpp

void StartPlayWhenLoaded(const Arguments& arguments)
{
    using lan_play_cpp::LanPlay;
    // The online roles never build a LAN manager.
    if (IsMapServerStart())
        return StartMapServerWhenLoaded(arguments);
    if (arguments.playMode == PlayMode::Online)
        return StartOnlineWhenLoaded(arguments);
    if (arguments.playMode == PlayMode::Home) {
        // The home screen starts the process's one LAN manager in the mode the player picks.
        Engine::SceneObject& object = Engine::CreateObject("LAN Network Manager");
        Engine::SceneManager::KeepAcrossLoads(object);
        auto& manager = object.AddComponent<Korvane::LanRpgNetworkManager>();
        object.AddComponent<Korvane::GridManager>();
        manager.doNotDestroyOnSceneChanges = true;
        manager.enableGmCommands = Korvane::EnableGmCommandType::HostOnly;
        object.AddComponent<Korvane::UINetworkSceneLoadingEventsSetup>();
        manager.loadOfflineSceneWhenClientStopped = true;
        auto& returnHome = object.AddComponent<lan_play_cpp::ReturnHomeWhenStopped>();
        returnHome.manager = Engine::RefTo(manager);
        Korvane::ClientGenericActions::onClientStopped().AddListener(
            returnHome, &lan_play_cpp::ReturnHomeWhenStopped::OnClientStopped);
        Korvane::IHomeOnlineRoad::Install(
            std::make_shared<lan_play_cpp::HomeOnlineRoad>(Engine::RefTo(object), arguments));
        return;
    }
    Engine::SceneObject& object = Engine::CreateObject("Play Starter");
    Engine::SceneManager::KeepAcrossLoads(object);
    auto& play = object.AddComponent<LanPlay>();
    play.startType = arguments.playMode == PlayMode::Offline ? Korvane::GameStartType::SinglePlayer
                     : arguments.playMode == PlayMode::Host  ? Korvane::GameStartType::Host
                                                             : Korvane::GameStartType::Client;
    play.address = arguments.joinAddress;
    play.guests = arguments.guests;
    if (!arguments.characterName.empty())
        play.characterName = arguments.characterName;
    play.controllerTemplate = arguments.controllerTemplate;
    play.quitOnFailure = arguments.headless || arguments.inputScript.has_value();
    Korvane::GameInstance::OnGameDataLoadedEvent().AddListener(play, &LanPlay::OnDataLoaded);
    Engine::SceneManager::SceneLoaded().AddListener(play, &LanPlay::OnSceneLoaded);
}

}  // namespace Dravel
