#pragma once

#include "engine/assets/data_asset.h"

#include <string>
#include <vector>

namespace Engine {

enum class InputAxisKind : std::uint8_t {
    Button,   ///< Driven by its buttons: raw -1, 0 or 1; smoothed toward that by sensitivity, back by gravity.
    Mouse,    ///< Mouse movement this frame (axis 0 x, 1 y up, 2 wheel), times sensitivity.
    Gamepad,  ///< A gamepad axis (GamepadAxis order), with the dead zone cut out.
};

/// One named button or axis. Several entries may share a name: the button is held when any is, and the axis reads the
/// entry farthest from zero. Button names are key names ("a", "left shift", "mouse 0") or gamepad buttons
/// ("gamepad south", "gamepad start", "gamepad left shoulder"); an empty or unknown name, or "none", is never pressed.
struct InputAxis {
    std::string name;
    std::string negativeButton;
    std::string positiveButton;
    std::string altNegativeButton;
    std::string altPositiveButton;
    float gravity = 3.0f;      ///< Units per second back to 0 when no button is held.
    float dead = 0.001f;       ///< Gamepad readings closer to 0 than this read 0.
    float sensitivity = 3.0f;  ///< Units per second toward the target (Button), or the factor (Mouse, Gamepad).
    bool snap = false;         ///< Jump to 0 when the opposite direction is pressed.
    bool invert = false;
    InputAxisKind kind = InputAxisKind::Button;
    int axis = 0;
    int gamepad = -1;  ///< Which gamepad (in connection order); -1 for any.
};

/// The authored named buttons and axes ("Horizontal", "Jump", "Mouse X"), loaded from content JSON.
class InputSettings : public DataAsset {
public:
    std::vector<InputAxis> axes;
};

}  // namespace Engine
