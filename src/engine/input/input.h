#pragma once

#include "engine/base/ref.h"
#include "engine/input/input_settings.h"
#include "engine/input/input_types.h"
#include "engine/input/key_code.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>

/// Keyboard, mouse, touch, gamepad and gyroscope as the game reads them, once per frame. SDL's events (or those an
/// InputInjector feeds) are taken in at the start of each frame, so "down" and "up" hold for exactly the frame that
/// followed them, and "held" from that frame until the frame after the release. A press and release between two frames
/// reads down and up in the same frame. Screen positions are pixels with y up. Main thread only; Install hooks it into
/// the frame loop (any query or injection also does), and the process reset forgets everything.
namespace Engine::Input {

/// Hooks input into the frame loop and opens the SDL event, game controller and sensor subsystems (each optional).
/// Also ends the game through Application::Quit when the window is closed.
void Install();

bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);
bool GetKey(PhysicalKey key);
bool GetKeyDown(PhysicalKey key);
bool GetKeyUp(PhysicalKey key);
bool AnyKey();
bool AnyKeyDown();

/// 0 left, 1 right, 2 middle, 3-4 side buttons; other numbers read false.
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
/// x, y in pixels with y up, z = 0.
glm::vec3 MousePosition();
/// Movement this frame in pixels, y up (also while the cursor is locked).
glm::vec2 MouseDelta();
/// Wheel steps this frame; y positive away from the user.
glm::vec2 MouseScrollDelta();
bool MousePresent();

std::span<const Touch> Touches();
int TouchCount();
/// Throws std::out_of_range outside 0..TouchCount()-1.
const Touch& GetTouch(int index);
/// The finger that went down first of those still down (or that ended this frame).
std::optional<Touch> PrimaryTouch();
/// This frame's pointer events from the mouse and fingers, in order.
std::span<const PointerEvent> PointerEvents();

CursorLockMode CursorLockState();
void SetCursorLockState(CursorLockMode mode);
bool CursorVisible();
void SetCursorVisible(bool visible);

/// Text entry for a focused field: while on, typed text collects in InputString (key events still arrive, so
/// Return can submit). `area` is where the field is, so that an on-screen keyboard or candidate list avoids it.
void StartTextEntry(glm::ivec2 areaPosition = {0, 0}, glm::ivec2 areaSize = {0, 0});
void StopTextEntry();
bool IsTextEntryActive();
/// UTF-8 text typed this frame.
const std::string& InputString();

int GamepadCount();
/// `gamepad` in connection order, -1 for the one farthest from rest. Reads 0 when there is none.
float GetGamepadAxis(GamepadAxis axis, int gamepad = -1);
/// `gamepad` -1 for any.
bool GetGamepadButton(GamepadButton button, int gamepad = -1);
bool GetGamepadButtonDown(GamepadButton button, int gamepad = -1);
bool GetGamepadButtonUp(GamepadButton button, int gamepad = -1);

/// Radians per second about x, y, z, from the first gamepad or device that has a gyroscope; zero where none.
glm::vec3 GyroRotationRate();
bool GyroAvailable();

/// The named buttons and axes; none until set, so every name reads as nothing.
void SetSettings(Ref<InputSettings> settings);
Ref<InputSettings> Settings();
/// Adds a named axis at run time (beside the authored ones, for the rest of the run).
void AddAxis(const InputAxis& axis);
/// Removes the run-time axes of that name; authored ones stay.
void RemoveAxis(std::string_view name);
bool HasAxis(std::string_view name);
/// Smoothed; 0 for an unknown or empty name.
float GetAxis(std::string_view name);
/// -1, 0 or 1 for button axes; deltas as they are for the mouse; the dead zone cut for gamepads.
float GetAxisRaw(std::string_view name);
bool GetButton(std::string_view name);
bool GetButtonDown(std::string_view name);
bool GetButtonUp(std::string_view name);

/// The size of the window that pointer positions refer to (kept from window events; tests set it).
glm::ivec2 ScreenSize();
void SetScreenSize(glm::ivec2 size);

}  // namespace Engine::Input
