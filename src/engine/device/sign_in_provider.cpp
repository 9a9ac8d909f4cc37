/*
 * Holds the process-wide set of sign-in kits and supplies two of them: a default that supports
 * nothing and one scripted from a JSON file. Callers reach the current set through Installed,
 * which falls back to the default while the shared pointer is empty. Install and the process reset
 * both work on that same pointer.
 */
#include "engine/device/sign_in_provider.h"

#include "engine/base/process_reset.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace Engine {

namespace sign_in_provider_cpp {

class Unsupported final : public ISignInProviders {
public:
    bool IsSupported(SignInProviderKind) const override { return false; }
    std::optional<SignInProviderTokens> SignIn(SignInProviderKind, const std::string&) override { return std::nullopt; }
};

// A local static is built on first use, so code that runs during static initialization can already
// call this.
std::shared_ptr<ISignInProviders>& Current()
{
    static std::shared_ptr<ISignInProviders> current;
    return current;
}

const ProcessReset::Registration reset{"sign-in providers", [] { Current().reset(); }};

}  // namespace sign_in_provider_cpp

// Without tokens the answer keeps its default outcome, Cancelled; this base version never reports
// Failed.
SignInProviderAnswer ISignInProviders::Answer(const SignInProviderRequest& request)
{
    SignInProviderAnswer answer;
    if (std::optional<SignInProviderTokens> tokens = SignIn(request.kind, request.clientId)) {
        answer.outcome = SignInProviderOutcome::SignedIn;
        answer.tokens = std::move(*tokens);
    }
    return answer;
}

ScriptedSignInProviders::ScriptedSignInProviders(const std::string& path)
{
    constexpr std::pair<SignInProviderKind, const char*> names[] = {{SignInProviderKind::Apple, "Apple"},
                                                                    {SignInProviderKind::Facebook, "Facebook"},
                                                                    {SignInProviderKind::Google, "Google"}};
    std::ifstream file(path);
    if (!file) {
        _problem = "the sign-in answers file " + path + " cannot be read";
        return;
    }
    // With exceptions turned off, malformed text parses to a discarded value, which the object
    // check below turns away.
    const nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
    if (!json.is_object()) {
        _problem = "the sign-in answers file " + path + " holds no JSON object";
        return;
    }
    for (const auto& [kind, name] : names) {
        const auto found = json.find(name);
        if (found == json.end())
            continue;
        // The kind is used as an index, so the enum must run from 0 and _entries needs a slot for
        // each kind.
        Entry& entry = _entries[static_cast<int>(kind)];
        // Set before the type check, so {"Google": null} leaves Google supported but without
        // tokens, and Answer then reports Cancelled.
        entry.supported = true;
        if (!found->is_object())
            continue;
        // A member that is missing or not a string gives an empty text instead of an exception.
        const auto text = [&found](const char* key) {
            const auto member = found->find(key);
            return member != found->end() && member->is_string() ? member->get<std::string>() : std::string();
        };
        entry.tokens = SignInProviderTokens{text("id"), text("token")};
    }
}

bool ScriptedSignInProviders::IsSupported(SignInProviderKind kind) const
{
    return _entries[static_cast<int>(kind)].supported;
}

std::optional<SignInProviderTokens> ScriptedSignInProviders::SignIn(SignInProviderKind kind, const std::string&)
{
    return _entries[static_cast<int>(kind)].tokens;
}

ISignInProviders& SignInProviders::Installed()
{
    static sign_in_provider_cpp::Unsupported unsupported;
    // The reference does not keep the set alive; after another Install or a reset it may dangle,
    // so ask again rather than store it.
    if (const auto& current = sign_in_provider_cpp::Current())
        return *current;
    return unsupported;
}

void SignInProviders::Install(std::shared_ptr<ISignInProviders> providers)
{
    sign_in_provider_cpp::Current() = std::move(providers);
}

}  // namespace Engine
