/*
 * Turns calls made in engine terms into SDL events and puts them in the input queue, from which
 * the next BeginFrame takes them in call order. Values are converted back to SDL's conventions,
 * the reverse of what the input state does on arrival: y is flipped against the screen height,
 * stick y is negated and finger positions are normalised. Connecting a gamepad is the exception,
 * as it changes the state at once. Events for a pad or a moving finger are dropped on arrival
 * unless that pad is connected or that finger is down.
 */
#include "engine/input/input_injector.h"

#include "engine/input/input.h"
#include "engine/input/input_state.h"
#include "engine/input/sdl_keys.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine {
namespace input_injector {

SDL_Event Blank(std::uint32_t type)
{
    SDL_Event event;
    // Fields that a caller leaves alone must read as 0: a stray repeat count would make SetKey
    // skip the key, and a stray device id could pass for SDL's touch mouse.
    std::memset(&event, 0, sizeof event);
    event.type = type;
    event.common.timestamp = SDL_GetTicks();
    return event;
}

void Send(const SDL_Event& event)
{
    // Queue copies the event, so the caller's local may go out of scope straight away.
    Input::Detail::Queue(&event);
}

// Both the key symbol and the scancode are filled in because SetKey decodes them separately, into
// state.keys and state.physical.
void Key(KeyCode code, PhysicalKey physical, bool down)
{
    SDL_Event event = Blank(down ? SDL_KEYDOWN : SDL_KEYUP);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = Input::SdlKeys::ToKeycode(code);
    event.key.keysym.scancode = static_cast<SDL_Scancode>(Input::SdlKeys::ToScancode(physical));
    Send(event);
}

// Mirrors FlipY: on a screen 600 high, 0 becomes 599 and 599 becomes 0. The height is read now,
// while FlipY reads it on arrival, so let a frame pass after a resize before sending positions.
float SdlY(float y)
{
    return static_cast<float>(Input::ScreenSize().y - 1) - y;
}

void Button(glm::vec2 position, int button, bool down)
{
    const int sdl = Input::SdlKeys::ToMouseButton(button);
    // A button without an SDL counterpart sends nothing.
    if (sdl == 0)
        return;
    SDL_Event event = Blank(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP);
    event.button.button = static_cast<std::uint8_t>(sdl);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = static_cast<int>(std::lround(position.x));
    event.button.y = static_cast<int>(std::lround(SdlY(position.y)));
    Send(event);
}

// SDL reports fingers as fractions of the window. At 800 by 600, (400, 299) is sent as (0.5, 0.5),
// and Finger in the input state turns it back into (400, 299). The screen size must not be zero.
void Finger(std::uint32_t type, std::int64_t fingerId, glm::vec2 position)
{
    const glm::ivec2 size = Input::ScreenSize();
    SDL_Event event = Blank(type);
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = fingerId;
    event.tfinger.x = position.x / static_cast<float>(size.x);
    event.tfinger.y = SdlY(position.y) / static_cast<float>(size.y);
    event.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
    Send(event);
}

void PadButton(std::int32_t id, GamepadButton button, bool down)
{
    SDL_Event event = Blank(down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP);
    // Must be the id given to ConnectGamepad; the event is ignored on arrival if no pad has it.
    event.cbutton.which = id;
    event.cbutton.button = static_cast<std::uint8_t>(Input::SdlKeys::ToPadButton(button));
    event.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    Send(event);
}

}  // namespace input_injector

void InputInjector::KeyDown(KeyCode key)
{
    input_injector::Key(key, KeyCodes::ToPhysicalKey(key), true);
}
void InputInjector::KeyUp(KeyCode key)
{
    input_injector::Key(key, KeyCodes::ToPhysicalKey(key), false);
}
void InputInjector::KeyDown(PhysicalKey key)
{
    input_injector::Key(KeyCodes::ToKeyCode(key), key, true);
}
void InputInjector::KeyUp(PhysicalKey key)
{
    input_injector::Key(KeyCodes::ToKeyCode(key), key, false);
}
void InputInjector::Tap(KeyCode key)
{
    // Both events arrive in the same frame, and in this order, so the press is recorded before the
    // release.
    KeyDown(key);
    KeyUp(key);
}

void InputInjector::MouseMove(glm::vec2 position)
{
    SDL_Event event = input_injector::Blank(SDL_MOUSEMOTION);
    event.motion.x = static_cast<int>(std::lround(position.x));
    event.motion.y = static_cast<int>(std::lround(input_injector::SdlY(position.y)));
    // Measured from the last injected position, which starts at (0, 0), so _mouse may be updated
    // only after both differences are taken. From (100, 100) to (110, 120) this sends 10 and -20,
    // and MoveMouse negates y again to get (10, 20).
    event.motion.xrel = static_cast<int>(std::lround(position.x - _mouse.x));
    event.motion.yrel = -static_cast<int>(std::lround(position.y - _mouse.y));
    _mouse = position;
    input_injector::Send(event);
}
void InputInjector::MouseMoveBy(glm::vec2 delta)
{
    SDL_Event event = input_injector::Blank(SDL_MOUSEMOTION);
    event.motion.x = static_cast<int>(std::lround(_mouse.x));
    event.motion.y = static_cast<int>(std::lround(input_injector::SdlY(_mouse.y)));
    // SDL carries whole pixels here, so a delta of 0.4 rounds to 0 and is not carried over to the
    // next call.
    event.motion.xrel = static_cast<int>(std::lround(delta.x));
    event.motion.yrel = -static_cast<int>(std::lround(delta.y));
    input_injector::Send(event);
}
void InputInjector::MouseDown(int button)
{
    input_injector::Button(_mouse, button, true);
}
void InputInjector::MouseUp(int button)
{
    input_injector::Button(_mouse, button, false);
}
void InputInjector::Scroll(glm::vec2 steps)
{
    SDL_Event event = input_injector::Blank(SDL_MOUSEWHEEL);
    // Whole steps again: 0.4 scrolls nothing.
    event.wheel.x = static_cast<int>(std::lround(steps.x));
    event.wheel.y = static_cast<int>(std::lround(steps.y));
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    input_injector::Send(event);
}

void InputInjector::FingerDown(std::int64_t fingerId, glm::vec2 position)
{
    input_injector::Finger(SDL_FINGERDOWN, fingerId, position);
}
void InputInjector::FingerMove(std::int64_t fingerId, glm::vec2 position)
{
    input_injector::Finger(SDL_FINGERMOTION, fingerId, position);
}
void InputInjector::FingerUp(std::int64_t fingerId, glm::vec2 position)
{
    input_injector::Finger(SDL_FINGERUP, fingerId, position);
}

void InputInjector::Text(std::string_view utf8)
{
    SDL_Event event = input_injector::Blank(SDL_TEXTINPUT);
    // The last byte of SDL's fixed buffer stays free for the terminator, which Blank has already
    // zeroed; longer text is cut. On arrival the text is used only while text entry is on.
    const std::size_t length = std::min(utf8.size(), sizeof event.text.text - 1);
    std::memcpy(event.text.text, utf8.data(), length);
    input_injector::Send(event);
}

std::int32_t InputInjector::ConnectGamepad(std::int32_t id)
{
    // Injected pads are not real devices: take them in as they are, without opening SDL's controller.
    Input::Detail::State& state = Input::Detail::Hooked();
    // Connecting an id that is already there keeps the existing pad and its state.
    if (Input::Detail::FindGamepad(state, id) == nullptr) {
        Input::Detail::Gamepad& pad = state.gamepads.emplace_back();
        pad.instanceId = id;
    }
    return id;
}
// Unlike connecting, this goes through the queue, so the pad stays listed until the next frame.
void InputInjector::DisconnectGamepad(std::int32_t id)
{
    SDL_Event event = input_injector::Blank(SDL_CONTROLLERDEVICEREMOVED);
    event.cdevice.which = id;
    input_injector::Send(event);
}
void InputInjector::GamepadAxisTo(std::int32_t id, GamepadAxis axis, float value)
{
    SDL_Event event = input_injector::Blank(SDL_CONTROLLERAXISMOTION);
    event.caxis.which = id;
    event.caxis.axis = static_cast<std::uint8_t>(Input::SdlKeys::ToPadAxis(axis));
    // SDL's sticks are positive downward, and PadAxis negates them again on arrival.
    if (axis == GamepadAxis::LeftY || axis == GamepadAxis::RightY)
        value = -value;
    value = std::clamp(value, -1.0f, 1.0f);
    // The 16-bit range is lopsided, so each side has its own factor: 1 becomes 32767 and -1
    // becomes -32768. LeftY pushed to 1 is sent as -32768 and comes back as 1. The clamp above
    // keeps the cast in range.
    event.caxis.value = static_cast<std::int16_t>(std::lround(value >= 0.0f ? value * 32767.0f : value * 32768.0f));
    input_injector::Send(event);
}
void InputInjector::GamepadButtonDown(std::int32_t id, GamepadButton button)
{
    input_injector::PadButton(id, button, true);
}
void InputInjector::GamepadButtonUp(std::int32_t id, GamepadButton button)
{
    input_injector::PadButton(id, button, false);
}
// On arrival this also marks the pad as having a gyroscope.
void InputInjector::Gyro(std::int32_t id, glm::vec3 rate)
{
    SDL_Event event = input_injector::Blank(SDL_CONTROLLERSENSORUPDATE);
    event.csensor.which = id;
    event.csensor.sensor = SDL_SENSOR_GYRO;
    event.csensor.data[0] = rate.x;
    event.csensor.data[1] = rate.y;
    event.csensor.data[2] = rate.z;
    input_injector::Send(event);
}

// Takes effect when the next frame starts; a size with a zero or negative side is ignored there.
void InputInjector::WindowResized(glm::ivec2 size)
{
    SDL_Event event = input_injector::Blank(SDL_WINDOWEVENT);
    event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    event.window.data1 = size.x;
    event.window.data2 = size.y;
    input_injector::Send(event);
}
// Keys and mouse buttons are released; gamepad buttons and touches are left as they are.
void InputInjector::FocusLost()
{
    SDL_Event event = input_injector::Blank(SDL_WINDOWEVENT);
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input_injector::Send(event);
}
void InputInjector::CloseWindow()
{
    input_injector::Send(input_injector::Blank(SDL_QUIT));
}

}  // namespace Engine
