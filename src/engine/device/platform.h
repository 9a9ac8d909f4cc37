#pragma once

#include <string_view>

namespace Engine {

/// What kind of machine the program runs as. Main sets it (a headless run is a server); tests set it to
/// exercise the checks of another kind.
enum class PlatformKind { Desktop, Phone, Server };

namespace Platform {

PlatformKind Kind();  ///< Desktop until set.
void SetKind(PlatformKind kind);
bool IsDesktop();
bool IsPhone();
bool IsServer();
std::string_view KindName(PlatformKind kind);  ///< "desktop", "phone", "server".

}  // namespace Platform

}  // namespace Engine
