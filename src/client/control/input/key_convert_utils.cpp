/*
 * Reads a mouse button or key from the engine's input and translates codes through the engine's
 * key tables. The two TryGet functions turn a key code into a control by testing first that the
 * device is present and then that the code is usable on it. A control stores no pressed state: its
 * queries ask the engine at the time of the call.
 */
#include "client/control/input/key_convert_utils.h"

#include "engine/device/platform.h"
#include "engine/input/input.h"

namespace Korvane {

bool InputDeviceControl::IsPressed() const
{
    return device == Device::Mouse ? Engine::Input::GetMouseButton(mouseButton) : Engine::Input::GetKey(key);
}

bool InputDeviceControl::WasPressedThisFrame() const
{
    return device == Device::Mouse ? Engine::Input::GetMouseButtonDown(mouseButton) : Engine::Input::GetKeyDown(key);
}

bool InputDeviceControl::WasReleasedThisFrame() const
{
    return device == Device::Mouse ? Engine::Input::GetMouseButtonUp(mouseButton) : Engine::Input::GetKeyUp(key);
}

namespace KeyConvertUtils {

Engine::PhysicalKey KeyCodeToKey(Engine::KeyCode keyCode)
{
    return Engine::KeyCodes::ToPhysicalKey(keyCode);
}

Engine::KeyCode KeyToKeyCode(Engine::PhysicalKey key)
{
    return Engine::KeyCodes::ToKeyCode(key);
}

bool IsMouseButton(Engine::KeyCode keyCode)
{
    return Engine::KeyCodes::IsMouseButton(keyCode);
}

bool TryGetMouseButtonControl(Engine::KeyCode keyCode, InputDeviceControl& control)
{
    if (!Engine::Input::MousePresent())
        return false;
    const int button = Engine::KeyCodes::MouseButtonOf(keyCode);
    // A refused number leaves control as the caller had it: 2 passes, 3 returns false.
    if (button < 0 || button > 2)
        return false;
    control = InputDeviceControl{InputDeviceControl::Device::Mouse, button, Engine::PhysicalKey::None};
    return true;
}

bool TryGetKeyboardKeyControl(Engine::KeyCode keyCode, InputDeviceControl& control)
{
    if (!KeyboardPresent())
        return false;
    const Engine::PhysicalKey key = KeyCodeToKey(keyCode);
    if (key == Engine::PhysicalKey::None)
        return false;
    control = InputDeviceControl{InputDeviceControl::Device::Keyboard, 0, key};
    return true;
}

bool KeyboardPresent()
{
    // Judged by the platform, not by looking for an attached device.
    return Engine::Platform::IsDesktop();
}

}  // namespace KeyConvertUtils
}  // namespace Korvane
