/*
 * Takes a LAN session from its lobby into the game, with one branch for each start type, and
 * converts the discovery announcement to and from JSON. StartLobby opens the network as client,
 * host or single player; EnterGame later waits a frame, then either starts the game on the server
 * or lets a guest follow the scene it had put off. _startMapName carries the chosen map from
 * EnterGameRoutine to StartGame. The announcement text set in the lobby is read back and amended
 * once play begins, so its id survives.
 */
#include "services/lanhost/lan_rpg_network_manager.h"

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/wait.h"
#include "engine/net/lan_discovery_component.h"
#include "game/core/generic_utils.h"
#include "game/data/world/map_info.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/game_networking_consts.h"
#include "game/network/game_networking_reponse_utils.h"
#include "game/network/network_ui_interfaces.h"
#include "game/network/records/lobby_records.h"
#include "game/network/records/server_info_records.h"
#include "game/network/server_handlers.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace Korvane {

std::string DiscoveryData::ToJson() const
{
    // The ordered variant writes the fields in the order they are added: id, characterName, level.
    nlohmann::ordered_json json;
    json["id"] = id;
    json["characterName"] = characterName;
    json["level"] = level;
    return json.dump();
}

// Reads leniently: text that isn't a JSON object gives no result, but a missing or mistyped field
// merely keeps its default. For example {"id":"a","level":"5"} yields id "a" and the default
// level, since "5" is a string.
std::optional<DiscoveryData> DiscoveryData::FromJson(const std::string& text)
{
    // The false argument turns exceptions off; malformed text then gives a discarded value, which
    // fails the is_object test.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object())
        return std::nullopt;
    DiscoveryData data;
    if (const auto it = json.find("id"); it != json.end() && it->is_string())
        data.id = it->get<std::string>();
    if (const auto it = json.find("characterName"); it != json.end() && it->is_string())
        data.characterName = it->get<std::string>();
    // Only whole numbers count: 5 is taken, 5.0 is parsed as floating point and ignored.
    if (const auto it = json.find("level"); it != json.end() && it->is_number_integer())
        data.level = it->get<std::int32_t>();
    return data;
}

namespace lan_rpg_network_manager_start_cpp {

Engine::Ref<NetworkSetting> CurrentNetworkSetting()
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance ? instance->NetworkSetting() : Engine::Ref<NetworkSetting>();
}

// Returns the configured port when it lies in 1 to 65535, else 7770. So 0, -1 and 70000 all become
// 7770, as does a missing setting, and the cast can't cut a value short.
std::uint16_t PortOf(const Engine::Ref<NetworkSetting>& setting)
{
    const std::int32_t port = setting ? setting->networkPort : 7770;
    return port > 0 && port <= 65535 ? static_cast<std::uint16_t>(port) : 7770;
}

/// The scene a map opens: its catalog scene when it names one, else its plain scene.
std::string SceneOf(const Engine::Ref<BaseMapInfo>& map)
{
    const MapSceneInfo info = MapInfoExtensions::GetSceneInfo(map.Get());
    return info.isRemote && !info.remoteKey.empty() ? info.remoteKey : info.sceneName;
}

}  // namespace lan_rpg_network_manager_start_cpp

// Opens the network for the lobby in the role given by startType. Users and characters left from
// an earlier session are dropped first, before any new connection can add its own.
void LanRpgNetworkManager::StartLobby()
{
    using namespace lan_rpg_network_manager_start_cpp;
    if (ServerUserHandlers)
        ServerUserHandlers->ClearUsersAndPlayerCharacters();
    SetServerType(GameServerType::Lobby);
    objectPooling = false;
    const Engine::Ref<NetworkSetting> setting = CurrentNetworkSetting();
    switch (startType) {
        case GameStartType::Client:
            networkPort = PortOf(setting);
            StartClient();
            _cacheDiscovery->StopListening();
            break;
        case GameStartType::Host: {
            SetMapInfo(std::string());
            onlineScene.clear();
            networkPort = PortOf(setting);
            // Without a network setting the host gets an empty bind address and limits of 4.
            bindAddress = setting ? setting->bindAddress : std::string();
            maxConnections = setting ? setting->maxConnections : 4;
            maxHalfOpenPerAddress = setting ? setting->maxHalfOpenPerAddress : 4;
            // The port may be taken, so the result is tested before anything is announced; on
            // failure the branch ends with neither listening stopped nor an announcement begun.
            if (!StartHost(false)) {
                Engine::Log::Error(LogTag, "The LAN game could not be hosted on port {}", networkPort);
                // The player is told, on the screen it stays on, rather than left waiting there.
                if (const Engine::Ref<IMessageDialog>& dialog = GameNetworkingReponseUtils::MessageDialog())
                    dialog->ShowMessageDialog(
                        LanguageManager::GetText(KeyName(UITextKeys::UI_LABEL_ERROR)),
                        Engine::Strings::Format("The game could not be hosted on port {0}: another program may be "
                                                "using it.",
                                                networkPort));
                break;
            }
            _cacheDiscovery->StopListening();
            // A host that keeps to one machine tells nobody else of its game.
            if (setting && !setting->announceOnLan)
                break;
            // The name and level are placeholders for the lobby; StartGame puts the host's
            // character in their place and keeps the id.
            DiscoveryData announcement{"lobby-" + GenericUtils::GetUniqueId(), "LOBBY", 1};
            // Text and address are both set before StartAnnouncing.
            _cacheDiscovery->SetAnnouncementText(announcement.ToJson());
            // A host that listens on the loopback alone is announced to this machine alone.
            _cacheDiscovery->SetHostAddress(bindAddress);
            _cacheDiscovery->StartAnnouncing();
            break;
        }
        case GameStartType::SinglePlayer:
            SetMapInfo(std::string());
            onlineScene.clear();
            // Takes the same hosting route with true in place of false, and makes no announcement.
            StartHost(true);
            _cacheDiscovery->StopListening();
            break;
    }
}

// Moves the server from lobby to game. A client has nothing to start here, because the scene
// change reaches it from the server.
void LanRpgNetworkManager::StartGame()
{
    if (ServerUserHandlers)
        ServerUserHandlers->ClearUsersAndPlayerCharacters();
    SetServerType(GameServerType::Game);
    objectPooling = true;
    switch (startType) {
        case GameStartType::Host:
            SendServerInfo();
            // Must precede the scene change, which asks CurrentMapInfo for the scene to open.
            SetMapInfo(_startMapName);
            ServerSceneChange(lan_rpg_network_manager_start_cpp::SceneOf(CurrentMapInfo()));
            // Guests may still come while the host plays: the game goes on being announced, now under the host's
            // character, with the lobby's id so that a listed entry stays one entry.
            if (_cacheDiscovery->IsAnnouncing()) {
                // If the announced text can't be read back, the announcement starts from default
                // fields and the lobby's id isn't kept.
                DiscoveryData announcement =
                    DiscoveryData::FromJson(_cacheDiscovery->AnnouncementText()).value_or(DiscoveryData{});
                // With no character selected, the lobby's name and level stay in the announcement.
                if (selectedCharacter) {
                    announcement.characterName = selectedCharacter->CharacterName();
                    announcement.level = selectedCharacter->Level();
                }
                _cacheDiscovery->SetAnnouncementText(announcement.ToJson());
            }
            break;
        case GameStartType::SinglePlayer:
            SetMapInfo(_startMapName);
            ServerSceneChange(lan_rpg_network_manager_start_cpp::SceneOf(CurrentMapInfo()));
            break;
        case GameStartType::Client:
            break;
    }
}

void LanRpgNetworkManager::EnterGame(const ResponseEnterGameMessage& message)
{
    EnterGameRoutine(message.mapId).Forget();
}

// The map id is taken by value because the coroutine goes on after EnterGame has returned, when a
// reference into the message might no longer be valid.
Engine::Task<> LanRpgNetworkManager::EnterGameRoutine(std::string mapId)
{
    co_await Engine::Wait::NextFrame();
    if (!IsServer()) {
        // A guest that came while the host played follows the host's map now that it has its character.
        if (_deferredGameScene.empty() || !IsClientConnected())
            co_return;
        _mustChooseBeforeFollowing = false;
        // Taking the scene out empties the field, so a second run finds nothing deferred and ends
        // at the check above.
        const std::string scene = std::exchange(_deferredGameScene, std::string());
        HandleServerSceneChange(scene);
        co_return;
    }
    // StartGame reads the map from this field, so it has to be set first.
    _startMapName = std::move(mapId);
    StartGame();
}

}  // namespace Korvane
