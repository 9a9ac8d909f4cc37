#pragma once

#include <glm/glm.hpp>

#include <cstdint>

namespace Engine {

/// Counters of UI work, for tests and benchmarks; they only grow, until a process reset.
struct UIStats {
    std::uint64_t layoutRebuilds = 0;  ///< Layout roots laid out.
    std::uint64_t meshRebuilds = 0;    ///< Graphics whose triangles were emitted.
    std::uint64_t batchRebuilds = 0;   ///< Canvases whose batches were built.
    std::uint64_t rectRecomputes = 0;  ///< Rectangles recomputed.
};

namespace UIScreen {

UIStats& Stats();
/// The screen in pixels (from the input module, which follows the window).
glm::vec2 Size();
/// The part of the screen not covered by notches and rounded corners: min x, min y, width, height in pixels.
/// The whole screen unless a device set it.
glm::vec4 SafeArea();
/// Width or height 0 returns to the whole screen.
void SetSafeArea(glm::vec4 area);

}  // namespace UIScreen

}  // namespace Engine
