#pragma once

#include "engine/base/task.h"
#include "engine/device/sign_in_provider.h"
#include "services/mmo/config/configs.h"

#include <optional>
#include <string>

namespace Korvane::MMO {

/// The outside providers' sign-in as the login and linking panels run it: what is asked of the platform's kit,
/// and the dialogs and log lines of a refusal. Apple where the kit is missing answers nothing without a word.
namespace ProviderSignIn {
/// The client id that the provider's kit is given, from the client configuration.
std::string ClientId(Engine::SignInProviderKind kind, const ClientConfig& config);
/// Starts Facebook's kit with the configured app, or with its built-in settings when none is configured.
void InitializeFacebook(const ClientConfig& config);
/// Lets Apple's kit run its pending callbacks, where the platform has it.
void Update();
/// The provider's proof, or nothing after the failure has been shown.
std::optional<Engine::SignInProviderTokens> Run(Engine::SignInProviderKind kind, const ClientConfig& config);
}  // namespace ProviderSignIn

}  // namespace Korvane::MMO
