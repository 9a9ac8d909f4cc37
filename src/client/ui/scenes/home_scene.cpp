/*
 * Turns the home screen's button clicks into starts of the LAN network manager, and follows the
 * resulting client session through two global events. A start handler writes the mode, and for a
 * join the address, into the manager before calling StartLobby. When the client reports ready in
 * the lobby, the screen remembers the page it was on and listens for the way back, which stops the
 * host; a stopped client clears the page history. The online button is decided separately by a
 * task launched from Start.
 */
#include "client/ui/scenes/home_scene.h"

#include "client/ui/framework/ui_base.h"
#include "client/ui/scenes/home_lan_connection.h"
#include "client/ui/scenes/home_online_road.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/net/net_messages.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"
#include "game/network/client_generic_actions.h"
#include "game/network/records/server_info_records.h"
#include "services/lanhost/lan_rpg_network_manager.h"
#include "services/mmo/config/config_manager.h"

#include <algorithm>
#include <cctype>

namespace Korvane {

namespace home_scene_cpp {
constexpr std::string_view LogTag = "Korvane.UISceneHome";
}

Engine::Ref<LanRpgNetworkManager> UISceneHome::Manager()
{
    Engine::Ref<LanRpgNetworkManager> manager = BaseGameNetworkManager::Singleton().As<LanRpgNetworkManager>();
    if (!manager)
        Engine::Log::Warning(home_scene_cpp::LogTag, "There is no LAN network manager to start a game with");
    return manager;
}

void UISceneHome::Start()
{
    ClientGenericActions::onClientReadyResponse().AddListener(*this, &UISceneHome::OnClientReadyResponse);
    ClientGenericActions::onClientStopped().AddListener(*this, &UISceneHome::OnClientStopped);
    // Start does not wait for the configuration: the task runs on by itself and shows the button
    // later if the road is offered.
    OfferOnlineRoad().Forget();
}

Engine::Task<> UISceneHome::OfferOnlineRoad()
{
    // Hidden before anything else, so every early return below leaves the road unoffered.
    if (buttonPlayOnline)
        buttonPlayOnline->SetActive(false);
    if (!IHomeOnlineRoad::Installed())
        co_return;
    const std::optional<MMO::ClientConfig> config = co_await MMO::ConfigManager::ReadClientConfig(false);
    // The screen may have been destroyed during the await, so IsAlive is tested before any member
    // is read.
    if (!IsAlive() || !config || !buttonPlayOnline)
        co_return;
    const std::string& url = config->userApiUrl;
    // all_of is true for an empty range, so an empty address counts as blank just like one of
    // spaces. The unsigned char parameter matters because isspace is undefined for negative char
    // values.
    if (std::all_of(url.begin(), url.end(), [](unsigned char c) { return std::isspace(c) != 0; }))
        co_return;
    buttonPlayOnline->SetActive(true);
}

void UISceneHome::OnDestroy()
{
    ClientGenericActions::onClientReadyResponse().RemoveListener(*this, &UISceneHome::OnClientReadyResponse);
    ClientGenericActions::onClientStopped().RemoveListener(*this, &UISceneHome::OnClientStopped);
    onBack.RemoveListener(*this, &UISceneHome::OnBackFromManagePage);
    UIHistory::OnDestroy();
}

void UISceneHome::OnClickSinglePlayer()
{
    if (Engine::Ref<LanRpgNetworkManager> manager = Manager()) {
        manager->startType = GameStartType::SinglePlayer;
        manager->StartLobby();
    }
}

void UISceneHome::OnClickMultiplayer()
{
    Next(uiLanConnection);
}

void UISceneHome::OnClickJoin()
{
    Engine::Ref<LanRpgNetworkManager> manager = Manager();
    if (!manager)
        return;
    manager->startType = GameStartType::Client;
    // Without a LAN panel the join still goes ahead, with the default address.
    manager->networkAddress =
        uiLanConnection ? uiLanConnection->NetworkAddress() : UILanConnection::DefaultNetworkAddress();
    manager->StartLobby();
}

void UISceneHome::OnClickJoinDiscovery()
{
    if (!uiLanConnection)
        return;
    const std::optional<LanEndPoint> endPoint = uiLanConnection->GetSelectedRemoteEndPoint();
    if (!endPoint)
        return;  // no host chosen: nothing starts
    Engine::Ref<LanRpgNetworkManager> manager = Manager();
    if (!manager)
        return;
    manager->startType = GameStartType::Client;
    manager->networkAddress = endPoint->address;
    manager->networkPort = endPoint->port;
    manager->StartLobby();
}

void UISceneHome::OnClickHost()
{
    if (Engine::Ref<LanRpgNetworkManager> manager = Manager()) {
        manager->startType = GameStartType::Host;
        manager->StartLobby();
    }
}

void UISceneHome::OnClickPlayOnline()
{
    // The button's active state doubles as the permission, so calling this handler by other means
    // cannot start a road that was not offered.
    if (!buttonPlayOnline || !buttonPlayOnline->ActiveSelf())
        return;  // not offered: the configuration names no services
    if (const std::shared_ptr<IHomeOnlineRoad>& road = IHomeOnlineRoad::Installed()) {
        Engine::Log::Info(home_scene_cpp::LogTag, "The online road is chosen");
        road->Start();
    }
}

void UISceneHome::OnClickExit()
{
    Engine::Application::Quit();
}

void UISceneHome::OnClientReadyResponse(Engine::ResponseCode responseCode)
{
    if (responseCode != Engine::ResponseCode::Success)
        return;
    const Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton();
    // The ready answer matters here in the lobby alone; for another server type no page is pushed
    // and no back listener is set.
    if (!manager || manager->ServerType() != GameServerType::Lobby)
        return;
    // Removing first keeps a single registration when the ready answer arrives more than once.
    onBack.RemoveListener(*this, &UISceneHome::OnBackFromManagePage);
    onBack.AddListener(*this, &UISceneHome::OnBackFromManagePage);
    // Must be read before Next pushes the character list, or the page to return to would be the
    // list itself. An empty stack means the first page is showing.
    _preConnectUI = _uiStack.empty() ? firstUI : _uiStack.back();
    if (uiCharacterList)
        Next(uiCharacterList);
}

void UISceneHome::OnBackFromManagePage(Engine::Ref<UIBase> ui, bool isFirstUI)
{
    // Going back between deeper pages keeps the game running; reaching the remembered page or the
    // first page ends it.
    if (ui != _preConnectUI && !isFirstUI)
        return;
    onBack.RemoveListener(*this, &UISceneHome::OnBackFromManagePage);
    if (const Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton())
        manager->StopHost();
}

void UISceneHome::OnClientStopped()
{
    // The client may stop without the player going back, so the listener is dropped here too;
    // otherwise a later back step could stop a new game.
    onBack.RemoveListener(*this, &UISceneHome::OnBackFromManagePage);
    ClearHistory();
}

DESCRIBE(UISceneHome, UIHistory, FIELDS(uiLanConnection, uiCharacterList, buttonPlayOnline),
         METHODS(OnClickSinglePlayer, OnClickMultiplayer, OnClickJoin, OnClickJoinDiscovery, OnClickHost,
                 OnClickPlayOnline, OnClickExit));

}  // namespace Korvane
