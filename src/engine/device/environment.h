#pragma once

#include <optional>
#include <string>
#include <string_view>

// The process environment. Reads and writes through here are serialised against each other; code that
// calls getenv directly from another thread while something sets a variable is still unsafe.
namespace Engine::ProcessEnvironment {

/// Nothing when the variable is not set; a set but empty variable gives "".
std::optional<std::string> Get(std::string_view name);
/// The value, or fallback when unset or empty.
std::string GetOr(std::string_view name, std::string_view fallback);
/// False for a name that is empty or contains "=" or a NUL.
bool Set(std::string_view name, std::string_view value);
bool Unset(std::string_view name);

}  // namespace Engine::ProcessEnvironment
