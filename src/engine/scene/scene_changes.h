#pragma once

#include <cstdint>

namespace Engine::Detail {

/// Counts that grow as the scenes change, for systems that mirror scene state each step (the physics) and can pass
/// over a whole walk of their objects when nothing they mirror has changed since the last one. Only equality means
/// anything: they wrap.
struct SceneChanges {
    /// Some transform was marked moved (its world pose changed, or that of a parent).
    static inline std::uint32_t moves = 0;
    /// Some object changed layer, or gained or lost a component.
    static inline std::uint32_t objects = 0;
};

}  // namespace Engine::Detail
