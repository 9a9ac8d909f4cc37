/*
 * Drives the panel that links or unlinks Apple, Facebook and Google accounts. A link click passes
 * through ConfirmLink, the dialog, Link and Send; an unlink click goes from ConfirmUnlink's dialog
 * straight to Send. Fetch and Send both end in UpdateLinkStates, which sets the buttons from the
 * record the auth service returned. The config read in Start is kept in _config and handed to the
 * provider sign-in when a link begins. Both service calls suspend, so the code after each one
 * first checks that the panel still lives.
 */
#include "client/ui/mmo/ui_link_account.h"

#include "client/ui/mmo/mmo_ui_results.h"
#include "client/ui/mmo/provider_sign_in.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "game/instance/ui_text_keys.h"
#include "services/mmo/config/config_manager.h"
#include "services/mmo/instances/mmo_client_instance.h"

DESCRIBE(Korvane::MMO::UILinkAccount, Korvane::UIBase,
         FIELDS(preloaderObject, buttonLinkApple, buttonLinkFacebook, buttonLinkGoogle, buttonUnlinkApple,
                buttonUnlinkFacebook, buttonUnlinkGoogle, canUnlink),
         METHODS(OnClickLinkApple, OnClickLinkFacebook, OnClickLinkGoogle, OnConfirmLinkApple, OnConfirmLinkFacebook,
                 OnConfirmLinkGoogle, OnClickUnlinkApple, OnClickUnlinkFacebook, OnClickUnlinkGoogle,
                 OnConfirmUnlinkApple, OnConfirmUnlinkFacebook, OnConfirmUnlinkGoogle, UpdateLinkedAccounts));

namespace Korvane::MMO {

namespace ui_link_account_cpp {

// An empty text counts as blank too, because the search finds nothing in it and yields npos. So ""
// and " \t" both mean no linked account, while " 7" means there is one.
bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

void SetActive(const Engine::Ref<Engine::Button>& button, bool active)
{
    if (button)
        button->Owner().SetActive(active);
}

// Gives an empty reference when there is no client instance. Fetch and Send test for that before
// they turn the busy indicator on, so an early return cannot leave it showing.
Engine::Ref<AuthRestClient> Auth()
{
    const Engine::Ref<MMOClientInstance> client = MMOClientInstance::Singleton();
    if (!client)
        return {};
    return client->AuthRestClient();
}

}  // namespace ui_link_account_cpp

void UILinkAccount::Start()
{
    UIBase::Start();
    ReadConfig().Forget();
}

Engine::Task<> UILinkAccount::ReadConfig()
{
    const std::optional<ClientConfig> config = co_await ConfigManager::ReadClientConfig(false);
    // The panel may be destroyed while the config is being read, so this test must come before
    // _config is touched.
    if (!IsAlive())
        co_return;
    // Without a config the default-built _config stays, and the Facebook set-up below still runs
    // with it.
    if (config)
        _config = *config;
    ProviderSignIn::InitializeFacebook(_config);
}

void UILinkAccount::Update()
{
    ProviderSignIn::Update();
}

void UILinkAccount::OnEnable()
{
    UIBase::OnEnable();
    MmoUI::SetBusy(preloaderObject, false);
    BindButtons(true);
    // The empty record shows all three link buttons and hides the unlink buttons until the fetch
    // started on the next line answers. Swapping the two calls could let this blank state
    // overwrite a fetched one.
    UpdateLinkStates({});
    UpdateLinkedAccounts();
}

void UILinkAccount::OnDisable()
{
    UIBase::OnDisable();
    MmoUI::SetBusy(preloaderObject, false);
    BindButtons(false);
}

void UILinkAccount::BindButtons(bool bind)
{
    using Handler = void (UILinkAccount::*)();
    const std::pair<Engine::Ref<Engine::Button>&, Handler> buttons[] = {
        {buttonLinkApple, &UILinkAccount::OnClickLinkApple},
        {buttonLinkFacebook, &UILinkAccount::OnClickLinkFacebook},
        {buttonLinkGoogle, &UILinkAccount::OnClickLinkGoogle},
        {buttonUnlinkApple, &UILinkAccount::OnClickUnlinkApple},
        {buttonUnlinkFacebook, &UILinkAccount::OnClickUnlinkFacebook},
        {buttonUnlinkGoogle, &UILinkAccount::OnClickUnlinkGoogle},
    };
    for (const auto& [button, handler] : buttons) {
        if (!button)
            continue;
        // Removing first keeps one listener per button however often the panel is enabled; a
        // second listener would open the dialog twice per click. With bind false this removal is
        // the whole job.
        button->onClick.RemoveListener(*this, handler);
        if (bind)
            button->onClick.AddListener(*this, handler);
    }
}

void UILinkAccount::UpdateLinkStates(const AuthRestClient::LinkedAccountsDto& linkedAccounts)
{
    using ui_link_account_cpp::IsBlank;
    using ui_link_account_cpp::SetActive;
    // The rows hold references to the record's ids and to the button fields, so the table must not
    // outlive this call.
    const std::tuple<const std::string&, Engine::Ref<Engine::Button>&, Engine::Ref<Engine::Button>&> rows[] = {
        {linkedAccounts.appleId, buttonLinkApple, buttonUnlinkApple},
        {linkedAccounts.facebookId, buttonLinkFacebook, buttonUnlinkFacebook},
        {linkedAccounts.googleId, buttonLinkGoogle, buttonUnlinkGoogle},
    };
    for (const auto& [id, link, unlink] : rows) {
        // The two buttons of a row are always set to opposite states. With appleId "a1" the Apple
        // link button is hidden and its unlink button shown; with an empty id it is the other way
        // round. A button that is not assigned is skipped by SetActive.
        SetActive(link, IsBlank(id));
        SetActive(unlink, !IsBlank(id));
    }
}

void UILinkAccount::UpdateLinkedAccounts()
{
    Fetch().Forget();
}

Engine::Task<> UILinkAccount::Fetch()
{
    const Engine::Ref<AuthRestClient> auth = ui_link_account_cpp::Auth();
    if (!auth)
        co_return;
    MmoUI::SetBusy(preloaderObject, true);
    const AuthRestClient::Result<AuthRestClient::LinkedAccountsDto> result = co_await auth->GetLinkedAccounts();
    if (!IsAlive())
        co_return;
    MmoUI::SetBusy(preloaderObject, false);
    // A failed fetch is drawn like an account without links, so the link buttons are shown and the
    // user can still try one.
    UpdateLinkStates(MmoUI::Failed(result) ? AuthRestClient::LinkedAccountsDto{} : result.Content());
}

void UILinkAccount::ConfirmLink(Provider provider)
{
    // Indexed by the Provider value, so the rows must keep the enum's order: Facebook is 1 and
    // takes the second pair. A new provider needs a row here and in the other tables indexed this
    // way.
    static constexpr std::pair<UITextKeys, UITextKeys> texts[] = {
        {UITextKeys::UI_LINK_APPLE, UITextKeys::UI_LINK_APPLE_DESCRIPTION},
        {UITextKeys::UI_LINK_FACEBOOK, UITextKeys::UI_LINK_FACEBOOK_DESCRIPTION},
        {UITextKeys::UI_LINK_GOOGLE, UITextKeys::UI_LINK_GOOGLE_DESCRIPTION},
    };
    const auto& [title, description] = texts[static_cast<int>(provider)];
    // The answer may come after the panel is gone, so the callback holds a reference to it and
    // tests that before calling Link.
    MmoUI::ShowConfirm(title, description, [self = Engine::RefTo(*this), provider] {
        if (self)
            self->Link(provider);
    });
}

void UILinkAccount::ConfirmUnlink(Provider provider)
{
    // canUnlink starts out false, so unlinking by button works only after something sets it; until
    // then a click does not even open the dialog.
    if (!canUnlink)
        return;
    static constexpr std::pair<UITextKeys, UITextKeys> texts[] = {
        {UITextKeys::UI_UNLINK_APPLE, UITextKeys::UI_UNLINK_APPLE_DESCRIPTION},
        {UITextKeys::UI_UNLINK_FACEBOOK, UITextKeys::UI_UNLINK_FACEBOOK_DESCRIPTION},
        {UITextKeys::UI_UNLINK_GOOGLE, UITextKeys::UI_UNLINK_GOOGLE_DESCRIPTION},
    };
    const auto& [title, description] = texts[static_cast<int>(provider)];
    MmoUI::ShowConfirm(title, description, [self = Engine::RefTo(*this), provider] {
        if (self)
            self->Send(provider, false, {}, {}, {}).Forget();
    });
}

void UILinkAccount::Link(Provider provider)
{
    // Translates the panel's own Provider into the engine's kind by position, so the numbering of
    // the two enums need not agree.
    static constexpr Engine::SignInProviderKind kinds[] = {
        Engine::SignInProviderKind::Apple, Engine::SignInProviderKind::Facebook, Engine::SignInProviderKind::Google};
    const std::optional<Engine::SignInProviderTokens> tokens =
        ProviderSignIn::Run(kinds[static_cast<int>(provider)], _config);
    // No tokens means there is nothing to link with, so no request goes out and the buttons stay
    // as they are.
    if (!tokens)
        return;
    // Payloads for all three providers are filled from the same tokens, and Send uses just the one
    // that matches the provider. Facebook's also carries the id.
    Send(provider, true, {tokens->token}, {tokens->id, tokens->token}, {tokens->token}).Forget();
}

// Carries out both directions. The payloads are taken by value so that they live in the coroutine
// while the request is out; for an unlink they are empty and unread.
Engine::Task<> UILinkAccount::Send(Provider provider, bool link, AuthRestClient::LoginAppleDto apple,
                                   AuthRestClient::LoginFacebookDto facebook, AuthRestClient::LoginGoogleDto google)
{
    const Engine::Ref<AuthRestClient> auth = ui_link_account_cpp::Auth();
    if (!auth)
        co_return;
    MmoUI::SetBusy(preloaderObject, true);
    // The lambda is called on the spot and picks the one request to await. Its captures by
    // reference stay valid because they name locals and parameters of this coroutine.
    AuthRestClient::Result<AuthRestClient::LinkedAccountsDto> result = co_await [&] {
        switch (provider) {
            case Provider::Apple:
                return link ? auth->LinkApple(std::move(apple)) : auth->UnlinkApple();
            case Provider::Facebook:
                return link ? auth->LinkFacebook(std::move(facebook)) : auth->UnlinkFacebook();
            case Provider::Google:
                // Google leaves the switch for the return below it, which gives the lambda a
                // return value on every path.
                break;
        }
        return link ? auth->LinkGoogle(std::move(google)) : auth->UnlinkGoogle();
    }();
    if (!IsAlive())
        co_return;
    MmoUI::SetBusy(preloaderObject, false);
    // On an error the buttons keep their last state, since no new record was received.
    if (MmoUI::ShowUnhandled(result))
        co_return;
    static constexpr std::string_view names[] = {"Apple", "Facebook", "Google"};
    Engine::Log::Info("Korvane.MMO.UILinkAccount", "The {} account is {}", names[static_cast<int>(provider)],
                      link ? "linked" : "unlinked");
    // The answer holds the ids of all three providers, so every row is redrawn, not just the one
    // that was changed.
    UpdateLinkStates(result.Content());
}

// Click listeners take no arguments, so each provider has its own small handler that supplies the
// Provider value.
void UILinkAccount::OnClickLinkApple()
{
    ConfirmLink(Provider::Apple);
}
void UILinkAccount::OnClickLinkFacebook()
{
    ConfirmLink(Provider::Facebook);
}
void UILinkAccount::OnClickLinkGoogle()
{
    ConfirmLink(Provider::Google);
}
// The OnConfirm handlers skip the dialog and act at once. BindButtons does not attach them; they
// are listed in the METHODS description above.
void UILinkAccount::OnConfirmLinkApple()
{
    Link(Provider::Apple);
}
void UILinkAccount::OnConfirmLinkFacebook()
{
    Link(Provider::Facebook);
}
void UILinkAccount::OnConfirmLinkGoogle()
{
    Link(Provider::Google);
}
void UILinkAccount::OnClickUnlinkApple()
{
    ConfirmUnlink(Provider::Apple);
}
void UILinkAccount::OnClickUnlinkFacebook()
{
    ConfirmUnlink(Provider::Facebook);
}
void UILinkAccount::OnClickUnlinkGoogle()
{
    ConfirmUnlink(Provider::Google);
}
void UILinkAccount::OnConfirmUnlinkApple()
{
    Send(Provider::Apple, false, {}, {}, {}).Forget();
}
void UILinkAccount::OnConfirmUnlinkFacebook()
{
    Send(Provider::Facebook, false, {}, {}, {}).Forget();
}
void UILinkAccount::OnConfirmUnlinkGoogle()
{
    Send(Provider::Google, false, {}, {}, {}).Forget();
}

}  // namespace Korvane::MMO
