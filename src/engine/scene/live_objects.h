#pragma once

#include <cstdint>

namespace Engine::LiveObjects {

/// Scene objects (in scenes, dormant templates, or destroyed and not yet freed) whose memory is still held. Counted
/// by construction and destruction, so a leak that no scene walk would find shows here too.
std::int64_t SceneObjects() noexcept;
/// Components of those objects, transforms included, counted the same way.
std::int64_t Components() noexcept;

}  // namespace Engine::LiveObjects
