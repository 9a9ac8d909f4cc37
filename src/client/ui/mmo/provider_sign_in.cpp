/*
 * Runs one sign-in with an outside provider and reduces its answer to tokens or nothing. Run
 * builds the request from the configured client id and the fixed permission list, asks the
 * installed kits, and then judges the answer by rules that differ per provider. Refusals go
 * through the helpers above it, which write the log line before opening the dialog. Facebook's kit
 * has a separate start, and Apple's kit is driven through Update.
 */
#include "client/ui/mmo/provider_sign_in.h"

#include "client/ui/mmo/mmo_ui_results.h"
#include "engine/base/log.h"
#include "game/instance/blank_text.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"

namespace Korvane::MMO {

namespace provider_sign_in_cpp {

constexpr std::string_view LogTag = "Korvane.MMO.UILogin";

/// What each provider is asked for: Apple the full name and the e-mail, Facebook its read permissions, Google an
/// authorisation code, the e-mail, an ID token and the profile.
std::vector<std::string> Permissions(Engine::SignInProviderKind kind)
{
    switch (kind) {
        case Engine::SignInProviderKind::Apple:
            return {"full_name", "email"};
        case Engine::SignInProviderKind::Facebook:
            return {"public_profile", "email"};
        case Engine::SignInProviderKind::Google:
            return {"server_auth_code", "email", "id_token", "profile"};
    }
    // The switch has no default, so compilers can warn when a new kind is added without its list;
    // a value outside the enumeration asks for nothing.
    return {};
}

void ShowCancelled()
{
    Engine::Log::Info(LogTag, "User cancelled login");
    MmoUI::ShowError(MmoUI::Text(UITextKeys::UI_ERROR_LOGIN_CANCELLED));
}

// The dialog shows the kit's own description untranslated; code and reason go to the log only.
void ShowAppleFailure(const Engine::SignInProviderFailure& failure)
{
    Engine::Log::Warning(LogTag, "Unable to login with apple: {0} {1} {2}", failure.code, failure.reason,
                         failure.description);
    MmoUI::ShowError(failure.description);
}

void ShowGoogleFailure(const Engine::SignInProviderFailure& failure)
{
    // A failure with a status is a known sign-in error, and the status doubles as the language key
    // of the dialog text. Without one, the description takes both roles, in the log and as the
    // key.
    if (!failure.status.empty()) {
        Engine::Log::Warning(LogTag, "Unable to login, Error: {0}, {1}", failure.status, failure.detail);
        MmoUI::ShowError(LanguageManager::GetText(failure.status));
        return;
    }
    Engine::Log::Warning(LogTag, "Unable to login, Unexpected Exception: {}", failure.description);
    MmoUI::ShowError(LanguageManager::GetText(failure.description));
}

}  // namespace provider_sign_in_cpp

std::string ProviderSignIn::ClientId(Engine::SignInProviderKind kind, const ClientConfig& config)
{
    switch (kind) {
        case Engine::SignInProviderKind::Google:
            return config.googleSignInWebClientId;
        case Engine::SignInProviderKind::Facebook:
            return config.facebookSdkAppId;
        // Apple has no id in the client configuration, so its request carries an empty one.
        case Engine::SignInProviderKind::Apple:
            break;
    }
    return {};
}

void ProviderSignIn::InitializeFacebook(const ClientConfig& config)
{
    using Engine::SignInProviderKind;
    Engine::ISignInProviders& providers = Engine::SignInProviders::Installed();
    // A platform without the kit has nothing to start.
    if (!providers.IsSupported(SignInProviderKind::Facebook))
        return;
    // May be called again: once the kit is running, a further call only activates the app and does
    // not initialize a second time.
    if (providers.IsInitialized(SignInProviderKind::Facebook)) {
        providers.ActivateApp(SignInProviderKind::Facebook);
        return;
    }
    // Left unset when the app id is blank, which is how the kit is told to use its built-in
    // settings. The secret alone does not count as a configuration.
    std::optional<Engine::SignInProviderAppSettings> settings;
    if (!IsBlank(config.facebookSdkAppId))
        settings = Engine::SignInProviderAppSettings{config.facebookSdkAppId, config.facebookSdkAppSecret, "en_US"};
    // The callback captures nothing, so it stays valid if the kit calls it after this method has
    // returned and its locals are gone.
    providers.Initialize(SignInProviderKind::Facebook, settings, [] {
        Engine::ISignInProviders& kits = Engine::SignInProviders::Installed();
        // The callback running does not by itself mean success, so the state is asked again before
        // the app is activated.
        if (kits.IsInitialized(SignInProviderKind::Facebook))
            kits.ActivateApp(SignInProviderKind::Facebook);
        else
            Engine::Log::Warning(provider_sign_in_cpp::LogTag, "Failed to Initialize the Facebook SDK");
    });
}

void ProviderSignIn::Update()
{
    Engine::ISignInProviders& providers = Engine::SignInProviders::Installed();
    if (providers.IsSupported(Engine::SignInProviderKind::Apple))
        providers.Update(Engine::SignInProviderKind::Apple);
}

std::optional<Engine::SignInProviderTokens> ProviderSignIn::Run(Engine::SignInProviderKind kind,
                                                                const ClientConfig& config)
{
    using namespace provider_sign_in_cpp;
    using Engine::SignInProviderOutcome;
    Engine::ISignInProviders& providers = Engine::SignInProviders::Installed();
    // Only Apple is checked for support here; the other two kinds are asked in any case and judged
    // by their answer.
    if (kind == Engine::SignInProviderKind::Apple && !providers.IsSupported(kind))
        return std::nullopt;
    const Engine::SignInProviderAnswer answer =
        providers.Answer(Engine::SignInProviderRequest{kind, ClientId(kind, config), Permissions(kind)});
    switch (kind) {
        case Engine::SignInProviderKind::Apple:
            // Apple's kit reports a cancelled sign-in as a failure with its own description.
            if (answer.outcome != SignInProviderOutcome::SignedIn) {
                ShowAppleFailure(answer.failure);
                return std::nullopt;
            }
            // An answer without an identity token is not an Apple ID credential: nothing to send.
            if (answer.tokens.token.empty())
                return std::nullopt;
            return answer.tokens;
        case Engine::SignInProviderKind::Facebook:
            // Whatever the kit answered, only a signed-in user with a token goes on.
            if (answer.outcome != SignInProviderOutcome::SignedIn || answer.tokens.token.empty()) {
                ShowCancelled();
                return std::nullopt;
            }
            return answer.tokens;
        case Engine::SignInProviderKind::Google:
            // A real failure is told apart first, because it has its own status or description to
            // show. What remains is a cancelled or a signed-in answer.
            if (answer.outcome == SignInProviderOutcome::Failed) {
                ShowGoogleFailure(answer.failure);
                return std::nullopt;
            }
            // A signed-in answer with an empty token also ends here: it passes the test for
            // failure, shows the cancelled text and returns nothing, so callers never receive
            // Google tokens without a token.
            if (answer.outcome == SignInProviderOutcome::Cancelled || answer.tokens.token.empty()) {
                ShowCancelled();
                return std::nullopt;
            }
            return answer.tokens;
    }
    // Reached only by a kind outside the enumeration, since each case above returns.
    return std::nullopt;
}

}  // namespace Korvane::MMO
