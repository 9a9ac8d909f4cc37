#pragma once

#include "client/ui/framework/ui_history.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"

namespace Engine {
enum class ResponseCode : std::uint8_t;
}  // namespace Engine

namespace Engine {
class SceneObject;
}  // namespace Engine

namespace Korvane {

class UIBase;
class UILanConnection;
class LanRpgNetworkManager;

/// The program's first screen: single player, host, join (by address or a host found on the LAN) and exit. Each
/// start runs the LAN network manager in that mode; once the client is ready in the lobby, the character list panel
/// is pushed, and going back past it stops the game. The manager is the process's one LanRpgNetworkManager; with
/// none, the start buttons do nothing but log. The online road is offered only when the client configuration names
/// the user web service and the program installed a way onto it (IHomeOnlineRoad); a LAN or offline game never sees it.
class UISceneHome : public UIHistory {
public:
    Engine::Ref<UILanConnection> uiLanConnection;
    /// A character list panel held by this screen; optional. The game's lobby scene brings its own list page
    /// (UICharacterList), where a saved character is picked and the game entered.
    Engine::Ref<UIBase> uiCharacterList;
    /// The online road's button, hidden unless the road is offered; optional.
    Engine::Ref<Engine::SceneObject> buttonPlayOnline;

    void OnClickSinglePlayer();
    void OnClickMultiplayer();
    void OnClickJoin();
    void OnClickJoinDiscovery();
    void OnClickHost();
    void OnClickPlayOnline();
    void OnClickExit();

    const Engine::Ref<UIBase>& PreConnectUI() const { return _preConnectUI; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnClientReadyResponse(Engine::ResponseCode responseCode);
    void OnClientStopped();
    void OnBackFromManagePage(Engine::Ref<UIBase> ui, bool isFirstUI);
    static Engine::Ref<LanRpgNetworkManager> Manager();
    Engine::Task<> OfferOnlineRoad();

    Engine::Ref<UIBase> _preConnectUI;
};

}  // namespace Korvane
