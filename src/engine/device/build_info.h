#pragma once

#include <string>
#include <string_view>

// What the running build is, for the web services and their logs: the platform's name ("Linux", "Android"), the
// application's and the engine's version texts, and whether this is a development build (a debug build, or a run
// started with `--dev`).
namespace Engine::BuildInfo {
std::string_view PlatformName();
std::string_view ApplicationVersion();
std::string_view EngineVersion();
bool IsDevelopmentBuild();
}  // namespace Engine::BuildInfo
