/*
 * Carries out logging out and disabling the account, which differ only in their button, dialog
 * texts and auth request. The base class listens on the button its subclass names and runs the
 * shared sequence; the subclasses route the click to Confirm and the Yes to Run. Run must keep its
 * order: leave the map server, call the auth service, wipe the sign-in, stop the network, then
 * load the home scene. Each failure before the wipe ends the sequence there.
 */
#include "client/ui/mmo/ui_logout.h"

#include "client/ui/mmo/mmo_ui_results.h"
#include "client/ui/scenes/lobby_scene.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/net/net_messages.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/base_game_network_manager.h"
#include "services/mmo/auth/auth_rest_client.h"
#include "services/mmo/instances/mmo_client_instance.h"

DESCRIBE(Korvane::MMO::UIAccountExit, Korvane::UIBase, FIELDS(preloaderObject));
DESCRIBE(Korvane::MMO::UILogout, Korvane::MMO::UIAccountExit, FIELDS(buttonLogout),
         METHODS(OnClickLogout, OnConfirmLogout));
DESCRIBE(Korvane::MMO::UIDisableAccount, Korvane::MMO::UIAccountExit, FIELDS(buttonDisableAccount),
         METHODS(OnClickDisableAccount, OnConfirmDisableAccount));

namespace Korvane::MMO {

void UIAccountExit::OnEnable()
{
    UIBase::OnEnable();
    MmoUI::SetBusy(preloaderObject, false);
    // The subclass supplies its own button by reference. Since OnClick is virtual, the one
    // listener attached here reaches the subclass's handler.
    if (Engine::Ref<Engine::Button>& button = OperationButton()) {
        button->onClick.RemoveListener(*this, &UIAccountExit::OnClick);
        button->onClick.AddListener(*this, &UIAccountExit::OnClick);
    }
}

void UIAccountExit::OnDisable()
{
    UIBase::OnDisable();
    MmoUI::SetBusy(preloaderObject, false);
    if (Engine::Ref<Engine::Button>& button = OperationButton())
        button->onClick.RemoveListener(*this, &UIAccountExit::OnClick);
}

Engine::Task<> UIAccountExit::Run(Operation operation)
{
    // Both values are copied before the leave and written back after it, so the auth request goes
    // out under the same sign-in whatever the leave did to them.
    const std::optional<std::string> userId = GameInstance::UserId();
    const std::optional<std::string> accessToken = GameInstance::AccessToken();
    // Only a connected client has a map server to leave; an idle manager would answer nothing but the time-out.
    if (const Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton();
        manager && manager->IsClientConnected()) {
        MmoUI::SetBusy(preloaderObject, true);
        const Engine::RequestResult<Engine::EmptyMessage> left = co_await manager->SendClientSafeDisconnect();
        // A panel that dies during this wait ends the run, because the auth service has not been
        // asked for anything yet.
        if (!IsAlive())
            co_return;
        MmoUI::SetBusy(preloaderObject, false);
        if (left.code != Engine::ResponseCode::Success)
            co_return;
    }
    GameInstance::SetUserId(userId);
    GameInstance::SetAccessToken(accessToken);
    const Engine::Ref<MMOClientInstance> client = MMOClientInstance::Singleton();
    if (!client) {
        Engine::Log::Error("Korvane.MMO.UILogout", "There is no online client to sign out with");
        co_return;
    }
    MmoUI::SetBusy(preloaderObject, true);
    // Only the chosen branch is evaluated, so exactly one of the two requests is sent.
    const AuthRestClient::Result<> result = operation == Operation::Logout
                                                ? co_await client->AuthRestClient()->Logout()
                                                : co_await client->AuthRestClient()->DisableAccount();
    // The service has ended the sign-in by now: a panel closed meanwhile still signs this device out.
    if (IsAlive())
        MmoUI::SetBusy(preloaderObject, false);
    // The panel may be gone from here on, so the rest uses only the result and static or global
    // objects; a member read here would need its own IsAlive test.
    if (MmoUI::ShowUnhandled(result))
        co_return;
    // The sign-in is emptied before the home scene is loaded, so that scene does not start with
    // the old id or tokens.
    GameInstance::SetUserId(std::string());
    GameInstance::SetAccessToken(std::string());
    GameInstance::SetRefreshToken(std::string());
    UISceneLobby::StopNetworkQuietly();
    // Without a game instance just the scene change is left out; the wipe and the network stop
    // have already happened.
    if (const Engine::Ref<GameInstance>& instance = GameInstance::Singleton())
        instance->LoadHomeScene();
}

void UIAccountExit::Confirm(UITextKeys title, UITextKeys description)
{
    // The dialog may be answered after the panel is destroyed, so the callback tests its reference
    // before calling the virtual OnConfirm.
    MmoUI::ShowConfirm(title, description, [self = Engine::RefTo(*this)] {
        if (self)
            self->OnConfirm();
    });
}

void UILogout::OnClickLogout()
{
    Confirm(UITextKeys::UI_LOGOUT, UITextKeys::UI_LOGOUT_DESCRIPTION);
}

void UILogout::OnConfirmLogout()
{
    Run(Operation::Logout).Forget();
}

void UIDisableAccount::OnClickDisableAccount()
{
    Confirm(UITextKeys::UI_DISABLE_ACCOUNT, UITextKeys::UI_DISABLE_ACCOUNT_DESCRIPTION);
}

void UIDisableAccount::OnConfirmDisableAccount()
{
    Run(Operation::DisableAccount).Forget();
}

}  // namespace Korvane::MMO
