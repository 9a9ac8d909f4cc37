/*
 * Translates SDL's numbers for keys, mouse buttons, gamepad buttons and gamepad axes into the
 * engine's own, and back. Keycodes say what a key means in the current layout and pair with
 * KeyCode; scancodes say where it sits and pair with PhysicalKey. Runs that have the same order on
 * both sides are converted by offset, and the rest is looked up in small tables that serve both
 * directions. The functions keep no state, and input without a counterpart gives None, 0, -1 or
 * SDL's invalid value.
 */
#include "engine/input/sdl_keys.h"

#include <SDL.h>

#include <array>
#include <utility>

namespace Engine::Input::SdlKeys {
namespace sdl_keys {

using K = KeyCode;
using P = PhysicalKey;

// Holds keys whose SDL keycode is not an ASCII character; SDL forms these from the scancode plus a
// high bit, so they cannot be cast like the low ones. The Windows logo keys arrive as the command
// codes. LeftWindows, RightWindows and Break have no row, so ToKeycode gives 0 for them.
constexpr std::pair<SDL_Keycode, K> keycodes[] = {
    {SDLK_KP_0, K::Keypad0},
    {SDLK_KP_1, K::Keypad1},
    {SDLK_KP_2, K::Keypad2},
    {SDLK_KP_3, K::Keypad3},
    {SDLK_KP_4, K::Keypad4},
    {SDLK_KP_5, K::Keypad5},
    {SDLK_KP_6, K::Keypad6},
    {SDLK_KP_7, K::Keypad7},
    {SDLK_KP_8, K::Keypad8},
    {SDLK_KP_9, K::Keypad9},
    {SDLK_KP_PERIOD, K::KeypadPeriod},
    {SDLK_KP_DIVIDE, K::KeypadDivide},
    {SDLK_KP_MULTIPLY, K::KeypadMultiply},
    {SDLK_KP_MINUS, K::KeypadMinus},
    {SDLK_KP_PLUS, K::KeypadPlus},
    {SDLK_KP_ENTER, K::KeypadEnter},
    {SDLK_KP_EQUALS, K::KeypadEquals},
    {SDLK_UP, K::UpArrow},
    {SDLK_DOWN, K::DownArrow},
    {SDLK_RIGHT, K::RightArrow},
    {SDLK_LEFT, K::LeftArrow},
    {SDLK_INSERT, K::Insert},
    {SDLK_HOME, K::Home},
    {SDLK_END, K::End},
    {SDLK_PAGEUP, K::PageUp},
    {SDLK_PAGEDOWN, K::PageDown},
    {SDLK_F1, K::F1},
    {SDLK_F2, K::F2},
    {SDLK_F3, K::F3},
    {SDLK_F4, K::F4},
    {SDLK_F5, K::F5},
    {SDLK_F6, K::F6},
    {SDLK_F7, K::F7},
    {SDLK_F8, K::F8},
    {SDLK_F9, K::F9},
    {SDLK_F10, K::F10},
    {SDLK_F11, K::F11},
    {SDLK_F12, K::F12},
    {SDLK_F13, K::F13},
    {SDLK_F14, K::F14},
    {SDLK_F15, K::F15},
    {SDLK_NUMLOCKCLEAR, K::Numlock},
    {SDLK_CAPSLOCK, K::CapsLock},
    {SDLK_SCROLLLOCK, K::ScrollLock},
    {SDLK_RSHIFT, K::RightShift},
    {SDLK_LSHIFT, K::LeftShift},
    {SDLK_RCTRL, K::RightControl},
    {SDLK_LCTRL, K::LeftControl},
    {SDLK_RALT, K::RightAlt},
    {SDLK_LALT, K::LeftAlt},
    {SDLK_RGUI, K::RightCommand},
    {SDLK_LGUI, K::LeftCommand},
    {SDLK_MODE, K::AltGr},
    {SDLK_HELP, K::Help},
    {SDLK_PRINTSCREEN, K::Print},
    {SDLK_SYSREQ, K::SysReq},
    {SDLK_PAUSE, K::Pause},
    {SDLK_APPLICATION, K::Menu},
    {SDLK_CLEAR, K::Clear},
};

// Only the keys outside the runs that FromScancode and ToScancode compute belong here. Keypad 0
// has a row because the keypad run covers just 1 to 9.
constexpr std::pair<SDL_Scancode, P> scancodes[] = {
    {SDL_SCANCODE_SPACE, P::Space},
    {SDL_SCANCODE_RETURN, P::Enter},
    {SDL_SCANCODE_TAB, P::Tab},
    {SDL_SCANCODE_GRAVE, P::Backquote},
    {SDL_SCANCODE_APOSTROPHE, P::Quote},
    {SDL_SCANCODE_SEMICOLON, P::Semicolon},
    {SDL_SCANCODE_COMMA, P::Comma},
    {SDL_SCANCODE_PERIOD, P::Period},
    {SDL_SCANCODE_SLASH, P::Slash},
    {SDL_SCANCODE_BACKSLASH, P::Backslash},
    {SDL_SCANCODE_LEFTBRACKET, P::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, P::RightBracket},
    {SDL_SCANCODE_MINUS, P::Minus},
    {SDL_SCANCODE_EQUALS, P::Equals},
    {SDL_SCANCODE_LSHIFT, P::LeftShift},
    {SDL_SCANCODE_RSHIFT, P::RightShift},
    {SDL_SCANCODE_LALT, P::LeftAlt},
    {SDL_SCANCODE_RALT, P::RightAlt},
    {SDL_SCANCODE_LCTRL, P::LeftCtrl},
    {SDL_SCANCODE_RCTRL, P::RightCtrl},
    {SDL_SCANCODE_LGUI, P::LeftMeta},
    {SDL_SCANCODE_RGUI, P::RightMeta},
    {SDL_SCANCODE_APPLICATION, P::ContextMenu},
    {SDL_SCANCODE_ESCAPE, P::Escape},
    {SDL_SCANCODE_LEFT, P::LeftArrow},
    {SDL_SCANCODE_RIGHT, P::RightArrow},
    {SDL_SCANCODE_UP, P::UpArrow},
    {SDL_SCANCODE_DOWN, P::DownArrow},
    {SDL_SCANCODE_BACKSPACE, P::Backspace},
    {SDL_SCANCODE_PAGEDOWN, P::PageDown},
    {SDL_SCANCODE_PAGEUP, P::PageUp},
    {SDL_SCANCODE_HOME, P::Home},
    {SDL_SCANCODE_END, P::End},
    {SDL_SCANCODE_INSERT, P::Insert},
    {SDL_SCANCODE_DELETE, P::Delete},
    {SDL_SCANCODE_CAPSLOCK, P::CapsLock},
    {SDL_SCANCODE_NUMLOCKCLEAR, P::NumLock},
    {SDL_SCANCODE_PRINTSCREEN, P::PrintScreen},
    {SDL_SCANCODE_SCROLLLOCK, P::ScrollLock},
    {SDL_SCANCODE_PAUSE, P::Pause},
    {SDL_SCANCODE_KP_ENTER, P::NumpadEnter},
    {SDL_SCANCODE_KP_DIVIDE, P::NumpadDivide},
    {SDL_SCANCODE_KP_MULTIPLY, P::NumpadMultiply},
    {SDL_SCANCODE_KP_PLUS, P::NumpadPlus},
    {SDL_SCANCODE_KP_MINUS, P::NumpadMinus},
    {SDL_SCANCODE_KP_PERIOD, P::NumpadPeriod},
    {SDL_SCANCODE_KP_EQUALS, P::NumpadEquals},
    {SDL_SCANCODE_KP_0, P::Numpad0},
};

// SDL's A, B, X and Y become positions: bottom, right, left and top. SDL buttons without a row are
// reported as -1 by FromPadButton.
constexpr std::pair<int, GamepadButton> padButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, GamepadButton::South},
    {SDL_CONTROLLER_BUTTON_B, GamepadButton::East},
    {SDL_CONTROLLER_BUTTON_X, GamepadButton::West},
    {SDL_CONTROLLER_BUTTON_Y, GamepadButton::North},
    {SDL_CONTROLLER_BUTTON_BACK, GamepadButton::Back},
    {SDL_CONTROLLER_BUTTON_GUIDE, GamepadButton::Guide},
    {SDL_CONTROLLER_BUTTON_START, GamepadButton::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, GamepadButton::LeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, GamepadButton::RightStick},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamepadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, GamepadButton::DpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GamepadButton::DpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadButton::DpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadButton::DpadRight},
};

// Pairs axis numbers only and leaves the values alone. SDL's stick y grows downward while
// GamepadAxis has y up, so whoever reads the values has to handle sign and scale.
constexpr std::pair<int, GamepadAxis> padAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, GamepadAxis::LeftX},
    {SDL_CONTROLLER_AXIS_LEFTY, GamepadAxis::LeftY},
    {SDL_CONTROLLER_AXIS_RIGHTX, GamepadAxis::RightX},
    {SDL_CONTROLLER_AXIS_RIGHTY, GamepadAxis::RightY},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, GamepadAxis::LeftTrigger},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, GamepadAxis::RightTrigger},
};

}  // namespace sdl_keys

// Letters arrive from SDL in lower case, matching KeyCode: 'a' is 97 on both sides.
KeyCode FromKeycode(std::int32_t sdlKeycode) noexcept
{
    // Below 128 both sides use ASCII numbers, so a cast is enough once IsValid has dropped unnamed
    // ones such as 65. Zero and negative values go on to the table and find nothing there.
    if (sdlKeycode > 0 && sdlKeycode < 128) {
        const KeyCode code = static_cast<KeyCode>(sdlKeycode);
        return KeyCodes::IsValid(code) ? code : KeyCode::None;
    }
    for (const auto& [sdl, code] : sdl_keys::keycodes)
        if (sdl == sdlKeycode)
            return code;
    return KeyCode::None;
}

// The reverse of FromKeycode, but low codes pass without the IsValid check. The result 0 is
// SDLK_UNKNOWN, given for None, mouse codes and codes without a row.
std::int32_t ToKeycode(KeyCode code) noexcept
{
    const int value = static_cast<int>(code);
    if (value > 0 && value < 128)
        return value;
    for (const auto& [sdl, known] : sdl_keys::keycodes)
        if (known == code)
            return sdl;
    return 0;
}

// The offsets below hold only while PhysicalKey keeps each run in SDL's order; reordering that
// enum would silently swap keys.
PhysicalKey FromScancode(std::int32_t sdlScancode) noexcept
{
    if (sdlScancode >= SDL_SCANCODE_A && sdlScancode <= SDL_SCANCODE_Z)
        return static_cast<PhysicalKey>(static_cast<int>(PhysicalKey::A) + (sdlScancode - SDL_SCANCODE_A));
    // SDL orders the digit row 1 to 9 and then 0, and PhysicalKey must do the same: SDL_SCANCODE_0
    // is 9 past SDL_SCANCODE_1 and so gives Digit1 + 9, which is Digit0.
    if (sdlScancode >= SDL_SCANCODE_1 && sdlScancode <= SDL_SCANCODE_0)
        return static_cast<PhysicalKey>(static_cast<int>(PhysicalKey::Digit1) + (sdlScancode - SDL_SCANCODE_1));
    if (sdlScancode >= SDL_SCANCODE_KP_1 && sdlScancode <= SDL_SCANCODE_KP_9)
        return static_cast<PhysicalKey>(static_cast<int>(PhysicalKey::Numpad1) + (sdlScancode - SDL_SCANCODE_KP_1));
    // Stops at F12 because SDL numbers F13 and up in a separate block. Those keys have no row
    // either and give None.
    if (sdlScancode >= SDL_SCANCODE_F1 && sdlScancode <= SDL_SCANCODE_F12)
        return static_cast<PhysicalKey>(static_cast<int>(PhysicalKey::F1) + (sdlScancode - SDL_SCANCODE_F1));
    for (const auto& [sdl, key] : sdl_keys::scancodes)
        if (sdl == sdlScancode)
            return key;
    return PhysicalKey::None;
}

// Mirrors FromScancode run by run, so a change to a run there has to be made here as well. A key
// found nowhere, such as None, gives 0, which is SDL_SCANCODE_UNKNOWN.
std::int32_t ToScancode(PhysicalKey key) noexcept
{
    const int value = static_cast<int>(key);
    const auto inRange = [value](PhysicalKey first, PhysicalKey last) {
        return value >= static_cast<int>(first) && value <= static_cast<int>(last);
    };
    if (inRange(PhysicalKey::A, PhysicalKey::Z))
        return SDL_SCANCODE_A + (value - static_cast<int>(PhysicalKey::A));
    if (inRange(PhysicalKey::Digit1, PhysicalKey::Digit0))
        return SDL_SCANCODE_1 + (value - static_cast<int>(PhysicalKey::Digit1));
    if (inRange(PhysicalKey::Numpad1, PhysicalKey::Numpad9))
        return SDL_SCANCODE_KP_1 + (value - static_cast<int>(PhysicalKey::Numpad1));
    if (inRange(PhysicalKey::F1, PhysicalKey::F12))
        return SDL_SCANCODE_F1 + (value - static_cast<int>(PhysicalKey::F1));
    for (const auto& [sdl, known] : sdl_keys::scancodes)
        if (known == key)
            return sdl;
    return 0;
}

// Subtracting one would not do, since SDL counts left, middle, right as 1, 2, 3 while the engine
// has right as 1 and middle as 2. SDL's 3 thus becomes 1. An unknown button gives -1, which
// Buttons ignores because it turns into a huge index.
int FromMouseButton(int sdlButton) noexcept
{
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}

// SDL numbers its buttons from 1, so 0 can stand for "no such button".
int ToMouseButton(int button) noexcept
{
    // Indexed by engine button, so the order must agree with the cases in FromMouseButton.
    constexpr int sdl[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE, SDL_BUTTON_X1, SDL_BUTTON_X2};
    return button >= 0 && button < 5 ? sdl[button] : 0;
}

// Returns an int and not a GamepadButton so that -1 can mean "not known". Otherwise the value is
// the button's index in Gamepad::buttons.
int FromPadButton(int sdlButton) noexcept
{
    for (const auto& [sdl, button] : sdl_keys::padButtons)
        if (sdl == sdlButton)
            return static_cast<int>(button);
    return -1;
}

// GamepadButton::Count has no row and therefore gives the invalid value.
int ToPadButton(GamepadButton button) noexcept
{
    for (const auto& [sdl, known] : sdl_keys::padButtons)
        if (known == button)
            return sdl;
    return SDL_CONTROLLER_BUTTON_INVALID;
}

// Check for -1 before using the result on Gamepad::axes or Gamepad::reached: they are plain arrays
// without the bounds test that Buttons makes.
int FromPadAxis(int sdlAxis) noexcept
{
    for (const auto& [sdl, axis] : sdl_keys::padAxes)
        if (sdl == sdlAxis)
            return static_cast<int>(axis);
    return -1;
}

// Uses the same rows as FromPadAxis, so a new axis needs one row to work both ways.
int ToPadAxis(GamepadAxis axis) noexcept
{
    for (const auto& [sdl, known] : sdl_keys::padAxes)
        if (known == axis)
            return sdl;
    return SDL_CONTROLLER_AXIS_INVALID;
}

}  // namespace Engine::Input::SdlKeys
