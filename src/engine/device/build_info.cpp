#include "engine/device/build_info.h"

#include "engine/device/development_run.h"

namespace Engine::BuildInfo {

std::string_view PlatformName()
{
#if defined(__ANDROID__)
    return "Android";
#elif defined(__APPLE__)
    return "macOS";
#elif defined(_WIN32)
    return "Windows";
#else
    return "Linux";
#endif
}

std::string_view ApplicationVersion()
{
    return DRAVEL_VERSION;
}

std::string_view EngineVersion()
{
    // The engine ships with the game and carries its version.
    return DRAVEL_VERSION;
}

bool IsDevelopmentBuild()
{
#if defined(NDEBUG)
    return DevelopmentRun::IsOn();
#else
    return true;
#endif
}

}  // namespace Engine::BuildInfo
