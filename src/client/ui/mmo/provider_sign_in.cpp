#include "client/ui/mmo/provider_sign_in.h"

#include "client/ui/mmo/mmo_ui_results.h"
#include "engine/base/log.h"
#include "game/instance/ui_text_keys.h"

namespace Korvane::MMO {

namespace provider_sign_in_cpp {
constexpr std::string_view LogTag = "Korvane.MMO.UILogin";
}

std::string ProviderSignIn::ClientId(Engine::SignInProviderKind kind, const ClientConfig& config)
{
    switch (kind) {
        case Engine::SignInProviderKind::Google:
            return config.googleSignInWebClientId;
        case Engine::SignInProviderKind::Facebook:
            return config.facebookSdkAppId;
        case Engine::SignInProviderKind::Apple:
            break;
    }
    return {};
}

std::optional<Engine::SignInProviderTokens> ProviderSignIn::Run(Engine::SignInProviderKind kind,
                                                                const ClientConfig& config)
{
    using provider_sign_in_cpp::LogTag;
    Engine::ISignInProviders& providers = Engine::SignInProviders::Installed();
    if (kind == Engine::SignInProviderKind::Apple && !providers.IsSupported(kind))
        return std::nullopt;
    std::optional<Engine::SignInProviderTokens> tokens = providers.SignIn(kind, ClientId(kind, config));
    if (tokens && !tokens->token.empty())
        return tokens;
    if (kind == Engine::SignInProviderKind::Apple) {
        Engine::Log::Warning(LogTag, "Unable to login with apple: {0} {1} {2}", -1, "refused", "Sign-in refused");
        MmoUI::ShowError("Sign-in refused");
    } else {
        Engine::Log::Info(LogTag, "User cancelled login");
        MmoUI::ShowError(MmoUI::Text(UITextKeys::UI_ERROR_LOGIN_CANCELLED));
    }
    return std::nullopt;
}

}  // namespace Korvane::MMO
