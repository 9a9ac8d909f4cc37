#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

namespace Engine {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen this frame. Positions are pixels with y up; the delta is since the previous frame.
struct Touch {
    std::int64_t fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
    float pressure = 1.0f;
};

enum class PointerEventKind : std::uint8_t { Down, Up, Move };

/// One pointer event of this frame, in the order they happened. The mouse has pointer id -1 (its buttons are told
/// apart by `button`); a finger has its finger id (0 and up). `delta` is this event's own movement in pixels, y up;
/// a Move with a button or finger held is a drag step.
struct PointerEvent {
    PointerEventKind kind = PointerEventKind::Move;
    std::int64_t pointerId = -1;
    int button = 0;  ///< 0 left, 1 right, 2 middle, 3-4 side buttons; 0 for fingers.
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    bool anyButtonHeld = false;  ///< For a Move: some button (or the finger) is down, so it is a drag.
};

enum class CursorLockMode : std::uint8_t {
    None,      ///< Free.
    Locked,    ///< Held at the window centre and hidden; only deltas move.
    Confined,  ///< Kept inside the window.
};

/// Sticks read -1..1 with y up; triggers 0..1.
enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

/// By position: South is the bottom face button.
enum class GamepadButton : std::uint8_t {
    South,
    East,
    West,
    North,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

}  // namespace Engine
