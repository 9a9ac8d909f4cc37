#pragma once

#include "engine/base/vector.h"

#include <string_view>

namespace Engine::Detail {

/// Guards at the library boundary: false (and an error logged naming `what` and `where`) for a NaN or infinite
/// component, so that such a value never reaches a simulation.
bool AcceptFinite(float value, std::string_view what, std::string_view where);
bool AcceptFinite(Vec2 value, std::string_view what, std::string_view where);
bool AcceptFinite(Vec3 value, std::string_view what, std::string_view where);
bool AcceptFinite(Quat value, std::string_view what, std::string_view where);

}  // namespace Engine::Detail
