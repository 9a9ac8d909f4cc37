#pragma once

#include "engine/input/key_code.h"

namespace Korvane {

/// One mouse button or keyboard key read straight from its device, as the input manager's first sources see it.
struct InputDeviceControl {
    enum class Device : unsigned char { Mouse, Keyboard };
    Device device = Device::Mouse;
    int mouseButton = 0;
    Engine::PhysicalKey key = Engine::PhysicalKey::None;

    bool IsPressed() const;
    bool WasPressedThisFrame() const;
    bool WasReleasedThisFrame() const;
};

/// Translation between key codes (what stored bindings and on-screen key buttons hold) and keys by their place on
/// the keyboard, on a US layout.
namespace KeyConvertUtils {

/// None for codes outside 0-127 and 256-319 and for codes without a key (clear, F13-F15, help, sys-req, break).
Engine::PhysicalKey KeyCodeToKey(Engine::KeyCode keyCode);
/// Keys 1-105 only; the context-menu key has no code.
Engine::KeyCode KeyToKeyCode(Engine::PhysicalKey key);
/// The seven mouse-button codes 323-329.
bool IsMouseButton(Engine::KeyCode keyCode);
/// The left, right or middle button (codes 323-325) of a present mouse.
bool TryGetMouseButtonControl(Engine::KeyCode keyCode, InputDeviceControl& control);
/// The key for the code on a present keyboard.
bool TryGetKeyboardKeyControl(Engine::KeyCode keyCode, InputDeviceControl& control);
/// A keyboard can be read: not on a phone (where only a touchscreen is expected), nor on a server.
bool KeyboardPresent();

}  // namespace KeyConvertUtils
}  // namespace Korvane
