/*
 * Switches three groups of scene objects to mirror the client's connection phase, and prints
 * network timing as text. The manager callbacks of the first component all funnel into Show, which
 * sets the three groups together, so nothing is left over from the phase before. The second
 * component keeps no state of its own and polls the singleton manager on each Update.
 */
#include "client/ui/scenes/home_network_widgets.h"

#include "client/ui/framework/text_wrapper.h"
#include "engine/base/describe.h"
#include "engine/base/number_format.h"
#include "engine/scene/scene_object.h"
#include "game/network/base_game_network_manager.h"

namespace Korvane {

namespace home_network_widgets_cpp {
void SetGroup(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool isActive)
{
    // Empty references are skipped, so a list may hold unfilled slots.
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            object->SetActive(isActive);
}
}  // namespace home_network_widgets_cpp

void UIGameNetworkManagerConnection::SetConnectingActive(bool isActive)
{
    home_network_widgets_cpp::SetGroup(connectingObjects, isActive);
}

void UIGameNetworkManagerConnection::SetConnectedActive(bool isActive)
{
    home_network_widgets_cpp::SetGroup(connectedObjects, isActive);
}

void UIGameNetworkManagerConnection::SetDisconnectedActive(bool isActive)
{
    home_network_widgets_cpp::SetGroup(disconnectedObjects, isActive);
}

void UIGameNetworkManagerConnection::Show(bool connecting, bool connected, bool disconnected)
{
    // Order matters for an object listed in several groups, as the last group set wins: with
    // Show(true, false, false), an object in both the connecting and connected lists ends
    // inactive.
    SetConnectingActive(connecting);
    SetConnectedActive(connected);
    SetDisconnectedActive(disconnected);
}

void UIGameNetworkManagerConnection::Start()
{
    // No group shows until the first callback, so a screen opened before any attempt does not
    // claim a disconnect.
    Show(false, false, false);
}

void UIGameNetworkManagerConnection::OnStartClient(BaseGameNetworkManager&)
{
    Show(true, false, false);
}

void UIGameNetworkManagerConnection::OnStopClient(BaseGameNetworkManager&)
{
    Show(false, false, true);
}

void UIGameNetworkManagerConnection::OnClientConnected(BaseGameNetworkManager&)
{
    Show(false, true, false);
}

void UIGameNetworkManagerConnection::OnClientDisconnected(BaseGameNetworkManager&, Engine::DisconnectReason, int,
                                                          std::span<const std::uint8_t>)
{
    Show(false, false, true);
}

void UIGameNetworkManagerConnection::SendClientEnterGame(BaseGameNetworkManager&)
{
    Show(true, false, false);
}

void UIGameNetworkManagerConnection::HandleEnterGameResponse(BaseGameNetworkManager&, Engine::ResponseCode code)
{
    // A refusal gives Show(false, false, false); the disconnected group comes up through
    // OnStopClient or OnClientDisconnected instead.
    Show(false, code == Engine::ResponseCode::Success, false);
}

void UIGameNetworkManagerConnection::SendClientSafeDisconnect(BaseGameNetworkManager&)
{
    Show(true, false, false);
}

void UIGameNetworkManagerConnection::HandleSafeDisconnectResponse(BaseGameNetworkManager&, Engine::ResponseHandlerData&,
                                                                  Engine::ResponseCode code,
                                                                  const Engine::EmptyMessage&)
{
    Show(false, code == Engine::ResponseCode::Success, false);
}

void UINetworkTime::Update()
{
    const Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton();
    // The null test comes first, so connected implies a manager and both labels below may
    // dereference it. A server counts as connected even without a client connection.
    const bool connected = manager && (manager->IsClientConnected() || manager->IsServer());
    if (textRtt)
        textRtt->SetText(connected ? "RTT: " + Engine::Strings::FormatNumber(manager->ClientRoundTripTime(), "N0")
                                   : std::string("RTT: N/A"));
    if (textServerTimestamp)
        textServerTimestamp->SetText(connected ? "ServerTimestamp: " +
                                                     Engine::Strings::FormatNumber(manager->ServerTimestamp(), "N0")
                                               : std::string("ServerTimestamp: N/A"));
}

DESCRIBE(UIGameNetworkManagerConnection, Engine::Component,
         FIELDS(connectingObjects, connectedObjects, disconnectedObjects));
DESCRIBE(UINetworkTime, Engine::Component, FIELDS(textRtt, textServerTimestamp));

}  // namespace Korvane
