/*
 * Wraps the C library's environment calls behind one mutex and turns away unusable names before
 * taking it. The views are copied into strings first, because those calls need a terminating NUL
 * that a view does not promise.
 */
#include "engine/device/environment.h"

#include <cstdlib>
#include <mutex>

namespace Engine::ProcessEnvironment {

namespace environment {

std::mutex& Lock()
{
    static std::mutex mutex;
    return mutex;
}

bool ValidName(std::string_view name)
{
    return !name.empty() && name.find('=') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

}  // namespace environment

std::optional<std::string> Get(std::string_view name)
{
    if (!environment::ValidName(name))
        return std::nullopt;
    std::lock_guard lock(environment::Lock());
    const char* value = std::getenv(std::string(name).c_str());
    if (!value)
        return std::nullopt;
    // Copied while the lock is still held, since a later change to the environment may invalidate
    // the pointer.
    return std::string(value);
}

std::string GetOr(std::string_view name, std::string_view fallback)
{
    std::optional<std::string> value = Get(name);
    return value && !value->empty() ? *value : std::string(fallback);
}

bool Set(std::string_view name, std::string_view value)
{
    // A NUL inside the value would cut it short at the C call: "a", NUL, "b" would be stored as
    // "a".
    if (!environment::ValidName(name) || value.find('\0') != std::string_view::npos)
        return false;
    std::lock_guard lock(environment::Lock());
    return ::setenv(std::string(name).c_str(), std::string(value).c_str(), 1) == 0;
}

bool Unset(std::string_view name)
{
    if (!environment::ValidName(name))
        return false;
    std::lock_guard lock(environment::Lock());
    return ::unsetenv(std::string(name).c_str()) == 0;
}

}  // namespace Engine::ProcessEnvironment
