#include "engine/device/sign_in_provider.h"

#include "engine/base/process_reset.h"

namespace Engine {

namespace sign_in_provider_cpp {

class Unsupported final : public ISignInProviders {
public:
    bool IsSupported(SignInProviderKind) const override { return false; }
    std::optional<SignInProviderTokens> SignIn(SignInProviderKind, const std::string&) override { return std::nullopt; }
};

std::shared_ptr<ISignInProviders>& Current()
{
    static std::shared_ptr<ISignInProviders> current;
    return current;
}

const ProcessReset::Registration reset{"sign-in providers", [] { Current().reset(); }};

}  // namespace sign_in_provider_cpp

SignInProviderAnswer ISignInProviders::Answer(const SignInProviderRequest& request)
{
    SignInProviderAnswer answer;
    if (std::optional<SignInProviderTokens> tokens = SignIn(request.kind, request.clientId)) {
        answer.outcome = SignInProviderOutcome::SignedIn;
        answer.tokens = std::move(*tokens);
    }
    return answer;
}

ISignInProviders& SignInProviders::Installed()
{
    static sign_in_provider_cpp::Unsupported unsupported;
    if (const auto& current = sign_in_provider_cpp::Current())
        return *current;
    return unsupported;
}

void SignInProviders::Install(std::shared_ptr<ISignInProviders> providers)
{
    sign_in_provider_cpp::Current() = std::move(providers);
}

}  // namespace Engine
