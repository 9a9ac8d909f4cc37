#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

/// Which outside account a provider sign-in asks for.
enum class SignInProviderKind { Apple, Facebook, Google };

/// The tokens that an outside provider's sign-in kit hands back. `id` is the provider's user id (Facebook), `token`
/// the identity or access token.
struct SignInProviderTokens {
    std::string id;
    std::string token;
};

/// What a kit asks of its provider: the client id it is set up with and the permissions or scopes, in order.
struct SignInProviderRequest {
    SignInProviderKind kind = SignInProviderKind::Google;
    std::string clientId;
    std::vector<std::string> permissions;
};

/// How a provider's sign-in ended.
enum class SignInProviderOutcome { SignedIn, Cancelled, Failed };

/// Why a provider's sign-in failed, as far as its kit tells: a numeric code, the name of a status (Google's kit,
/// for example "NETWORK_ERROR"), a reason and a description in the user's language, and any further detail.
struct SignInProviderFailure {
    int code = 0;
    std::string status;
    std::string reason;
    std::string description;
    std::string detail;
};

struct SignInProviderAnswer {
    SignInProviderOutcome outcome = SignInProviderOutcome::Cancelled;
    SignInProviderTokens tokens;
    SignInProviderFailure failure;
};

/// The app settings a provider kit is started with; none means the kit's own built-in settings.
struct SignInProviderAppSettings {
    std::string appId;
    std::string clientToken;
    std::string locale;
};

/// A platform's sign-in kits for outside providers. The default installed one supports none: every sign-in answers
/// nothing, and the screens offer the account's own and the guest sign-in only.
class ISignInProviders {
public:
    virtual ~ISignInProviders() = default;
    virtual bool IsSupported(SignInProviderKind kind) const = 0;
    /// The provider's tokens, or nothing when the sign-in was refused, cancelled or is unsupported.
    virtual std::optional<SignInProviderTokens> SignIn(SignInProviderKind kind, const std::string& clientId) = 0;
    /// The whole answer of a sign-in. A kit that tells no more than `SignIn` answers its tokens as signed in and
    /// their absence as cancelled.
    virtual SignInProviderAnswer Answer(const SignInProviderRequest& request);
    /// Whether the provider's kit has been started.
    virtual bool IsInitialized(SignInProviderKind) const { return false; }
    /// Starts the provider's kit and calls `done` when it has finished trying; see `IsInitialized` for the result.
    virtual void Initialize(SignInProviderKind, const std::optional<SignInProviderAppSettings>&,
                            std::function<void()> done)
    {
        if (done)
            done();
    }
    /// Tells the provider that the app is in use.
    virtual void ActivateApp(SignInProviderKind) {}
    /// Lets the kit run the callbacks it has pending; called every frame while a sign-in panel is shown.
    virtual void Update(SignInProviderKind) {}
};

/// Kits that answer from a JSON file, for runs that are driven from outside (a window scenario has no provider to
/// sign in with): `{"Google": {"id": "...", "token": "..."}}` signs in every time with those tokens, a kind given
/// `null` answers cancelled, and a kind not named is not supported. The file is read once; one that cannot be read
/// supports nothing and says why in `Problem`.
class ScriptedSignInProviders final : public ISignInProviders {
public:
    explicit ScriptedSignInProviders(const std::string& path);
    bool IsSupported(SignInProviderKind kind) const override;
    std::optional<SignInProviderTokens> SignIn(SignInProviderKind kind, const std::string& clientId) override;
    bool IsInitialized(SignInProviderKind kind) const override { return IsSupported(kind); }
    const std::string& Problem() const { return _problem; }

private:
    struct Entry {
        bool supported = false;
        std::optional<SignInProviderTokens> tokens;
    };
    Entry _entries[3];
    std::string _problem;
};

namespace SignInProviders {
ISignInProviders& Installed();
/// Installs a platform's kits; null goes back to the default that supports none.
void Install(std::shared_ptr<ISignInProviders> providers);
}  // namespace SignInProviders

}  // namespace Engine
