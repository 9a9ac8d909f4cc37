#pragma once

#include <cstdint>

namespace Engine {

/// How a tween moves from 0 to 1. OutQuad is the default.
enum class Ease : std::uint8_t { Linear, InSine, OutSine, InOutSine, OutQuad, OutCubic, OutQuart, InBack };

namespace Eases {
/// `t` in 0..1; InBack dips below 0 before it rises. Ends are exact: 0 gives 0 and 1 gives 1.
float Evaluate(Ease ease, float t) noexcept;
}  // namespace Eases

}  // namespace Engine
