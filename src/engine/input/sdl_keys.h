#pragma once

#include "engine/input/input_types.h"
#include "engine/input/key_code.h"

#include <cstdint>

/// Between SDL's key numbers and ours. SDL's values travel as plain integers so that no header needs SDL.
namespace Engine::Input::SdlKeys {

KeyCode FromKeycode(std::int32_t sdlKeycode) noexcept;
std::int32_t ToKeycode(KeyCode code) noexcept;  ///< 0 when SDL has none.
PhysicalKey FromScancode(std::int32_t sdlScancode) noexcept;
std::int32_t ToScancode(PhysicalKey key) noexcept;  ///< 0 when SDL has none.
/// SDL's mouse button (1 left, 2 middle, 3 right, 4-5 side) to ours (0 left, 1 right, 2 middle, 3-4), or -1.
int FromMouseButton(int sdlButton) noexcept;
int ToMouseButton(int button) noexcept;
/// SDL's game controller numbering to ours and back; -1 / Count when outside.
int FromPadButton(int sdlButton) noexcept;
int ToPadButton(GamepadButton button) noexcept;
int FromPadAxis(int sdlAxis) noexcept;
int ToPadAxis(GamepadAxis axis) noexcept;

}  // namespace Engine::Input::SdlKeys
