#pragma once

#include <memory>
#include <optional>
#include <string>

namespace Engine {

/// Which outside account a provider sign-in asks for.
enum class SignInProviderKind { Apple, Facebook, Google };

/// The tokens that an outside provider's sign-in kit hands back. `id` is the provider's user id (Facebook), `token`
/// the identity or access token.
struct SignInProviderTokens {
    std::string id;
    std::string token;
};

/// A platform's sign-in kits for outside providers. The default installed one supports none: every sign-in answers
/// nothing, and the screens offer the account's own and the guest sign-in only.
class ISignInProviders {
public:
    virtual ~ISignInProviders() = default;
    virtual bool IsSupported(SignInProviderKind kind) const = 0;
    /// The provider's tokens, or nothing when the sign-in was refused, cancelled or is unsupported.
    virtual std::optional<SignInProviderTokens> SignIn(SignInProviderKind kind, const std::string& clientId) = 0;
};

namespace SignInProviders {
ISignInProviders& Installed();
/// Installs a platform's kits; null goes back to the default that supports none.
void Install(std::shared_ptr<ISignInProviders> providers);
}  // namespace SignInProviders

}  // namespace Engine
