/*
 * Runs the login scene as a small state flow: Awake hides both panels, then Start either shows the
 * login panel or checks the stored token. A confirmed token and a fresh sign-in meet in
 * OnLoginSuccess, which fetches a lobby and starts the map client on it. Failures on the way lead
 * back to the login panel.
 */
#include "client/ui/mmo/ui_scene_login.h"

#include "client/ui/mmo/mmo_ui_results.h"
#include "client/ui/mmo/ui_login.h"
#include "client/ui/mmo/ui_register.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "game/instance/game_instance.h"
#include "services/mmo/auth/auth_rest_client.h"
#include "services/mmo/instances/mmo_client_instance.h"
#include "services/rest/gate_rest_client.h"

DESCRIBE(Korvane::MMO::UISceneLogin, Engine::Component, FIELDS(uiLogin, uiRegister),
         METHODS(OnClickGoToLogin, OnClickGoToRegister, OnClickPlayOffline, OnClickPlayOnline));

namespace Korvane::MMO {

namespace ui_scene_login_cpp {
constexpr std::string_view LogTag = "Korvane.MMO.UISceneLogin";

bool IsBlank(const std::optional<std::string>& text)
{
    return !text || text->empty();
}
}  // namespace ui_scene_login_cpp

// Both roots go inactive before Start picks one, so the two panels are not seen together.
void UISceneLogin::Awake()
{
    if (uiLogin)
        uiLogin->CacheRoot()->SetActive(false);
    if (uiRegister)
        uiRegister->CacheRoot()->SetActive(false);
}

void UISceneLogin::Start()
{
    if (uiLogin)
        uiLogin->onLoginSuccess.AddListener(*this, &UISceneLogin::OnLoginSuccess);
    if (uiRegister)
        uiRegister->onRegisterSuccess.AddListener(*this, &UISceneLogin::OnRegisterSuccess);
    // Both values are needed: a user id with an empty token still goes to the login panel.
    if (ui_scene_login_cpp::IsBlank(GameInstance::UserId()) || ui_scene_login_cpp::IsBlank(GameInstance::AccessToken()))
        OnClickGoToLogin();
    else
        AutoLogin();
}

// Mirrors Start, so the panels' events keep no handler into a destroyed component.
void UISceneLogin::OnDestroy()
{
    if (uiLogin)
        uiLogin->onLoginSuccess.RemoveListener(*this, &UISceneLogin::OnLoginSuccess);
    if (uiRegister)
        uiRegister->onRegisterSuccess.RemoveListener(*this, &UISceneLogin::OnRegisterSuccess);
}

void UISceneLogin::OnClickGoToLogin()
{
    if (uiRegister)
        uiRegister->Hide();
    if (uiLogin)
        uiLogin->Show();
    Engine::Log::Info(ui_scene_login_cpp::LogTag, "The login panel is shown");
}

void UISceneLogin::OnClickGoToRegister()
{
    if (uiLogin)
        uiLogin->Hide();
    if (uiRegister)
        uiRegister->Show();
}

void UISceneLogin::OnRegisterSuccess()
{
    OnClickGoToLogin();
}

void UISceneLogin::AutoLogin()
{
    CheckToken().Forget();
}

void UISceneLogin::OnLoginSuccess()
{
    EnterLobby().Forget();
}

Engine::Task<> UISceneLogin::CheckToken()
{
    const Engine::Ref<MMOClientInstance> client = MMOClientInstance::Singleton();
    if (!client) {
        OnClickGoToLogin();
        co_return;
    }
    // The token may have been cleared since Start tested it; an empty string is then sent for
    // validation.
    const AuthRestClient::Result<AuthRestClient::TokensDto> result =
        co_await client->AuthRestClient()->ValidateAccessToken({GameInstance::AccessToken().value_or(std::string())});
    // The scene can be destroyed during the wait, and the panels are members that must not be
    // touched after that.
    if (!IsAlive())
        co_return;
    if (MmoUI::ShowUnhandled(result))
        OnClickGoToLogin();
    else
        OnLoginSuccess();
}

// Started without being awaited, so it deals with its own failures by going back to the login
// panel.
Engine::Task<> UISceneLogin::EnterLobby()
{
    const Engine::Ref<MMOClientInstance> client = MMOClientInstance::Singleton();
    if (!client) {
        OnClickGoToLogin();
        co_return;
    }
    const GateRestClient::Result<GateRestClient::ChannelDto> lobby =
        co_await client->GateRestClient()->GetRandomedLobby();
    // The client is tested again because it is used after the wait, and it may have gone while the
    // gate answered.
    if (!IsAlive() || !client)
        co_return;
    if (MmoUI::ShowUnhandled(lobby)) {
        OnClickGoToLogin();
        co_return;
    }
    Engine::Log::Info(ui_scene_login_cpp::LogTag, "Connecting to the lobby at {}:{}", lobby.Content().publicAddress,
                      lobby.Content().publicPort);
    client->StartMapClient(lobby.Content().publicAddress, lobby.Content().publicPort);
}

}  // namespace Korvane::MMO
