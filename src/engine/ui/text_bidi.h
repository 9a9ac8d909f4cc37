#pragma once

#include <span>

namespace Engine {

/// Places one line's characters in visual order when it holds right-to-left text: `x` receives each character's left
/// edge from the line's start, given their advances in logical order. Returns false, leaving `x` alone, for a line
/// with no right-to-left character (the common case costs one scan).
bool VisualPositions(std::span<const char32_t> codepoints, std::span<const float> advances, std::span<float> x);

}  // namespace Engine
