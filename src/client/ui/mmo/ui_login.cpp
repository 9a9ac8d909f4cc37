/*
 * Signs the player in by password, guest device id or an outside provider. Each click handler
 * first lets an offline build turn away, then builds the payload for its way and hands it to
 * SignIn, which sends it, stores the answered ids and tokens in GameInstance and raises
 * onLoginSuccess. The provider ways first need tokens from ProviderSignIn, which works with the
 * config read in Start. The panel can be destroyed during a wait, so each co_await is followed by
 * a check that it still lives.
 */
#include "client/ui/mmo/ui_login.h"

#include "client/components/workflow_manager.h"
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/mmo/mmo_ui_results.h"
#include "client/ui/mmo/provider_sign_in.h"
#include "engine/base/describe.h"
#include "engine/device/device_id.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "game/core/build_settings_by_version.h"
#include "game/instance/game_instance.h"
#include "services/mmo/auth/auth_rest_client.h"
#include "services/mmo/config/config_manager.h"
#include "services/mmo/instances/mmo_client_instance.h"

DESCRIBE(Korvane::MMO::UILogin, Korvane::UIBase,
         FIELDS(preloaderObject, inputUsername, inputPassword, buttonLogin, buttonLoginWithApple,
                buttonLoginWithFacebook, buttonLoginWithGoogle, buttonLoginAsGuest, onLoginSuccess),
         METHODS(OnClickLogin, OnClickLoginWithApple, OnClickLoginWithFacebook, OnClickLoginWithGoogle,
                 OnClickLoginAsGuest));

namespace Korvane::MMO {

namespace ui_login_cpp {

constexpr std::string_view LogTag = "Korvane.MMO.UILogin";

/// A development build flagged offline plays the single-player road instead of signing in.
bool SwitchedOffline()
{
    if (!BuildSettingsByVersion::IsOffline())
        return false;
    if (const Engine::Ref<WorkflowManager> workflow = WorkflowManager::Singleton())
        workflow->SwitchNetworkManager(true);
    // True is returned even when there is no workflow manager to switch, so an offline build never
    // goes on to the auth service.
    return true;
}

// Logs an error and gives an empty reference if either the client instance or its auth client is
// absent, so SignIn has a single test to make.
Engine::Ref<AuthRestClient> Auth()
{
    const Engine::Ref<MMOClientInstance> client = MMOClientInstance::Singleton();
    if (!client || !client->AuthRestClient()) {
        Engine::Log::Error(LogTag, "There is no online client to sign in with");
        return {};
    }
    return client->AuthRestClient();
}

}  // namespace ui_login_cpp

void UILogin::Start()
{
    UIBase::Start();
    ReadConfig().Forget();
}

Engine::Task<> UILogin::ReadConfig()
{
    const std::optional<ClientConfig> config = co_await ConfigManager::ReadClientConfig(false);
    if (!IsAlive())
        co_return;
    // If no config could be read, _config keeps its default values and the Facebook set-up still
    // runs with them.
    if (config)
        _config = *config;
    ProviderSignIn::InitializeFacebook(_config);
}

void UILogin::Update()
{
    ProviderSignIn::Update();
}

void UILogin::OnEnable()
{
    UIBase::OnEnable();
    MmoUI::SetBusy(preloaderObject, false);
    BindButtons(true);
}

void UILogin::OnDisable()
{
    UIBase::OnDisable();
    MmoUI::SetBusy(preloaderObject, false);
    BindButtons(false);
}

void UILogin::BindButtons(bool bind)
{
    using Handler = void (UILogin::*)();
    const std::pair<Engine::Ref<Engine::Button>&, Handler> buttons[] = {
        {buttonLogin, &UILogin::OnClickLogin},
        {buttonLoginWithApple, &UILogin::OnClickLoginWithApple},
        {buttonLoginWithFacebook, &UILogin::OnClickLoginWithFacebook},
        {buttonLoginWithGoogle, &UILogin::OnClickLoginWithGoogle},
        {buttonLoginAsGuest, &UILogin::OnClickLoginAsGuest},
    };
    for (const auto& [button, handler] : buttons) {
        if (!button)
            continue;
        // Taking the handler off before adding it keeps a single listener when the panel is
        // enabled again; two would send two sign-in requests per click.
        button->onClick.RemoveListener(*this, handler);
        if (bind)
            button->onClick.AddListener(*this, handler);
    }
}

// One body serves every way of signing in: the payload's type selects the matching Login call. The
// payload is held by value, so it does not depend on the click handler, which returns while the
// request is still out.
template <class Dto>
Engine::Task<> UILogin::SignIn(Dto data)
{
    const Engine::Ref<AuthRestClient> auth = ui_login_cpp::Auth();
    if (!auth)
        co_return;
    MmoUI::SetBusy(preloaderObject, true);
    const AuthRestClient::Result<AuthRestClient::TokensDto> result = co_await auth->Login(std::move(data));
    if (!IsAlive())
        co_return;
    MmoUI::SetBusy(preloaderObject, false);
    if (MmoUI::ShowUnhandled(result))
        co_return;
    // The id and both tokens are stored before the event is raised, so its listeners already find
    // the new sign-in in place.
    GameInstance::SetUserId(result.Content().userId);
    GameInstance::SetAccessToken(result.Content().accessToken);
    GameInstance::SetRefreshToken(result.Content().refreshToken);
    onLoginSuccess.Invoke();
}

void UILogin::OnClickLogin()
{
    if (ui_login_cpp::SwitchedOffline())
        return;
    AuthRestClient::LoginDto data;
    // A field that is not assigned is sent as an empty text, which leaves the refusal to the auth
    // service.
    data.usernameOrEmail = inputUsername ? inputUsername->Text() : std::string();
    data.password = inputPassword ? inputPassword->Text() : std::string();
    SignIn(std::move(data)).Forget();
}

void UILogin::OnClickLoginAsGuest()
{
    if (ui_login_cpp::SwitchedOffline())
        return;
    // The device id is all a guest sends, so the same id is presented at each guest sign-in for as
    // long as the device reports it.
    SignIn(AuthRestClient::LoginGuestDto{Engine::DeviceId::Get()}).Forget();
}

// The kind travels as an int because the header does not declare the engine's enum. It is cast
// back unchecked, so callers must pass a SignInProviderKind value, as the three handlers below do.
void UILogin::SignInWithProvider(int kind)
{
    // Tested before the provider is run, so an offline build does not ask for provider tokens it
    // would not use.
    if (ui_login_cpp::SwitchedOffline())
        return;
    const auto provider = static_cast<Engine::SignInProviderKind>(kind);
    const std::optional<Engine::SignInProviderTokens> tokens = ProviderSignIn::Run(provider, _config);
    if (!tokens)
        return;
    // The same tokens fill a different payload per provider: Facebook's needs the id as well as
    // the token, the other two just the token.
    switch (provider) {
        case Engine::SignInProviderKind::Apple:
            SignIn(AuthRestClient::LoginAppleDto{tokens->token}).Forget();
            break;
        case Engine::SignInProviderKind::Facebook:
            SignIn(AuthRestClient::LoginFacebookDto{tokens->id, tokens->token}).Forget();
            break;
        case Engine::SignInProviderKind::Google:
            SignIn(AuthRestClient::LoginGoogleDto{tokens->token}).Forget();
            break;
    }
}

void UILogin::OnClickLoginWithApple()
{
    SignInWithProvider(static_cast<int>(Engine::SignInProviderKind::Apple));
}

void UILogin::OnClickLoginWithFacebook()
{
    SignInWithProvider(static_cast<int>(Engine::SignInProviderKind::Facebook));
}

void UILogin::OnClickLoginWithGoogle()
{
    SignInWithProvider(static_cast<int>(Engine::SignInProviderKind::Google));
}

}  // namespace Korvane::MMO
