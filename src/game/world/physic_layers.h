#pragma once

namespace Korvane::PhysicLayers {

// The fixed layer indices that the world objects rely on; a game's own layers come from the game instance.
inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;  ///< Never blocks a building preview.
inline constexpr int IgnoreRaycast = 2;  ///< Volumes that only mark ground; rays pass through them.
inline constexpr int Water = 4;
inline constexpr int UI = 5;

}  // namespace Korvane::PhysicLayers
