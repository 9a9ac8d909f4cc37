/*
 * Answers input queries from the one state that Detail::Hooked() returns. Queries only read it, so
 * two of them agree as long as nothing changes the state in between. The helpers in input_facade
 * check key and gamepad numbers before a set or list is indexed. The cursor setters and
 * StartTextEntry store the wish in the state first and call SDL only while its video subsystem
 * runs, so the wish can be read back even without a window.
 */
#include "engine/input/input.h"

#include "engine/input/input_state.h"

#include <SDL.h>

#include <cmath>
#include <stdexcept>

namespace Engine::Input {
namespace input_facade {

// Index 0 reads false along with negative numbers and those past the end. The sign test comes
// before the cast, because a negative int would turn into a huge std::size_t.
template <class Set>
bool Read(const Set& set, int index)
{
    return index > 0 && static_cast<std::size_t>(index) < set.size() && set[static_cast<std::size_t>(index)];
}

// Writes index even when the key is invalid, so callers must use it only after a true result. They
// do this with &&, which also keeps an invalid key from reaching the state.
bool KeyIndex(KeyCode key, int& index)
{
    index = static_cast<int>(key);
    return KeyCodes::IsValid(key);
}

// Null means there is no pad at that number. The pointer goes into the state's own list, so use it
// at once rather than keep it across a change to that list.
Detail::Gamepad* PadAt(Detail::State& state, int gamepad)
{
    if (gamepad < 0 || gamepad >= static_cast<int>(state.gamepads.size()))
        return nullptr;
    return &state.gamepads[static_cast<std::size_t>(gamepad)];
}

// A number from 0 up asks that one pad, and a missing pad fails the test. A negative number asks
// the pads in order and stops at the first that passes; with none connected the result is false.
template <class Test>
bool AnyPad(Detail::State& state, int gamepad, Test&& test)
{
    if (gamepad >= 0) {
        Detail::Gamepad* pad = PadAt(state, gamepad);
        return pad != nullptr && test(*pad);
    }
    for (Detail::Gamepad& pad : state.gamepads)
        if (test(pad))
            return true;
    return false;
}

bool VideoUp()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

// Pushes the stored cursor wishes to SDL, so callers must update the state first. Locked hides the
// cursor whatever cursorVisible says, but leaves that flag alone: leaving Locked shows the cursor
// again if the flag is still true.
void ApplyCursor(const Detail::State& state)
{
    if (!VideoUp())
        return;
    SDL_SetRelativeMouseMode(state.lockMode == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
    // The grab belongs to a window, so it is skipped when no window of this program has the mouse
    // focus.
    if (SDL_Window* window = SDL_GetMouseFocus())
        SDL_SetWindowGrab(window, state.lockMode == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(state.cursorVisible && state.lockMode != CursorLockMode::Locked ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace input_facade

bool GetKey(KeyCode key)
{
    int index;
    return input_facade::KeyIndex(key, index) && input_facade::Read(Detail::Hooked().keys.held, index);
}
bool GetKeyDown(KeyCode key)
{
    int index;
    return input_facade::KeyIndex(key, index) && input_facade::Read(Detail::Hooked().keys.down, index);
}
bool GetKeyUp(KeyCode key)
{
    int index;
    return input_facade::KeyIndex(key, index) && input_facade::Read(Detail::Hooked().keys.up, index);
}
bool GetKey(PhysicalKey key)
{
    return input_facade::Read(Detail::Hooked().physical.held, static_cast<int>(key));
}
bool GetKeyDown(PhysicalKey key)
{
    return input_facade::Read(Detail::Hooked().physical.down, static_cast<int>(key));
}
bool GetKeyUp(PhysicalKey key)
{
    return input_facade::Read(Detail::Hooked().physical.up, static_cast<int>(key));
}
// Mouse buttons count as keys here; gamepad buttons do not.
bool AnyKey()
{
    const Detail::State& state = Detail::Hooked();
    return state.keys.held.any() || state.mouse.held.any();
}
bool AnyKeyDown()
{
    const Detail::State& state = Detail::Hooked();
    return state.keys.down.any() || state.mouse.down.any();
}

// Does its own range check instead of using Read, because button 0 is a real button and Read
// rejects index 0.
bool GetMouseButton(int button)
{
    const auto& mouse = Detail::Hooked().mouse;
    return button >= 0 && button < static_cast<int>(mouse.held.size()) && mouse.held[static_cast<std::size_t>(button)];
}
bool GetMouseButtonDown(int button)
{
    const auto& mouse = Detail::Hooked().mouse;
    return button >= 0 && button < static_cast<int>(mouse.down.size()) && mouse.down[static_cast<std::size_t>(button)];
}
bool GetMouseButtonUp(int button)
{
    const auto& mouse = Detail::Hooked().mouse;
    return button >= 0 && button < static_cast<int>(mouse.up.size()) && mouse.up[static_cast<std::size_t>(button)];
}
glm::vec3 MousePosition()
{
    const glm::vec2 position = Detail::Hooked().mousePosition;
    return {position.x, position.y, 0.0f};
}
glm::vec2 MouseDelta()
{
    return Detail::Hooked().mouseDelta;
}
glm::vec2 MouseScrollDelta()
{
    return Detail::Hooked().scroll;
}
// A mouse that has been seen settles it; otherwise SDL is asked, and only once its video subsystem
// is up.
bool MousePresent()
{
    return Detail::Hooked().mouseSeen || (input_facade::VideoUp() && SDL_GetMouseFocus() != nullptr);
}

std::span<const Touch> Touches()
{
    return Detail::Hooked().touches;
}
int TouchCount()
{
    return static_cast<int>(Detail::Hooked().touches.size());
}
const Touch& GetTouch(int index)
{
    const auto& touches = Detail::Hooked().touches;
    if (index < 0 || index >= static_cast<int>(touches.size()))
        throw std::out_of_range("no touch at that index");
    return touches[static_cast<std::size_t>(index)];
}
// Returns a copy, unlike GetTouch, so the result outlives changes to the list. It relies on the
// list keeping its oldest finger at the front.
std::optional<Touch> PrimaryTouch()
{
    const auto& touches = Detail::Hooked().touches;
    if (touches.empty())
        return std::nullopt;
    return touches.front();
}
std::span<const PointerEvent> PointerEvents()
{
    return Detail::Hooked().pointerEvents;
}

CursorLockMode CursorLockState()
{
    return Detail::Hooked().lockMode;
}
void SetCursorLockState(CursorLockMode mode)
{
    Detail::State& state = Detail::Hooked();
    state.lockMode = mode;
    input_facade::ApplyCursor(state);
}
bool CursorVisible()
{
    return Detail::Hooked().cursorVisible;
}
void SetCursorVisible(bool visible)
{
    Detail::State& state = Detail::Hooked();
    state.cursorVisible = visible;
    input_facade::ApplyCursor(state);
}

void StartTextEntry(glm::ivec2 areaPosition, glm::ivec2 areaSize)
{
    Detail::State& state = Detail::Hooked();
    state.textEntry = true;
    if (!input_facade::VideoUp())
        return;
    // SDL measures from the top left with y down, so the rectangle's top edge is flipped. On a
    // screen 1080 high, an area at y 100 with height 40 gets 1080 - 100 - 40 = 940.
    SDL_Rect area{areaPosition.x, state.screenSize.y - areaPosition.y - areaSize.y, areaSize.x, areaSize.y};
    SDL_SetTextInputRect(&area);
    SDL_StartTextInput();
}
void StopTextEntry()
{
    Detail::State& state = Detail::Hooked();
    // Without an earlier StartTextEntry, SDL's own text input is left as it is.
    if (state.textEntry && input_facade::VideoUp())
        SDL_StopTextInput();
    state.textEntry = false;
}
bool IsTextEntryActive()
{
    return Detail::Hooked().textEntry;
}
const std::string& InputString()
{
    return Detail::Hooked().text;
}

int GamepadCount()
{
    return static_cast<int>(Detail::Hooked().gamepads.size());
}
float GetGamepadAxis(GamepadAxis axis, int gamepad)
{
    Detail::State& state = Detail::Hooked();
    const int index = static_cast<int>(axis);
    if (index < 0 || index >= static_cast<int>(GamepadAxis::Count))
        return 0.0f;
    if (gamepad >= 0) {
        Detail::Gamepad* pad = input_facade::PadAt(state, gamepad);
        return pad != nullptr ? pad->axes[index] : 0.0f;
    }
    // Magnitudes are compared but the signed value is returned: pads at 0.5 and -0.8 give -0.8. On
    // a tie the earlier pad wins.
    float best = 0.0f;
    for (const Detail::Gamepad& pad : state.gamepads)
        if (std::fabs(pad.axes[index]) > std::fabs(best))
            best = pad.axes[index];
    return best;
}
bool GetGamepadButton(GamepadButton button, int gamepad)
{
    // The unsigned cast turns a negative value into a huge one, so the single upper bound rejects
    // both ends before a pad is read.
    const auto index = static_cast<std::size_t>(button);
    return index < static_cast<std::size_t>(GamepadButton::Count) &&
           input_facade::AnyPad(
               Detail::Hooked(), gamepad, [index](const Detail::Gamepad& pad) { return pad.buttons.held[index]; });
}
bool GetGamepadButtonDown(GamepadButton button, int gamepad)
{
    const auto index = static_cast<std::size_t>(button);
    return index < static_cast<std::size_t>(GamepadButton::Count) &&
           input_facade::AnyPad(
               Detail::Hooked(), gamepad, [index](const Detail::Gamepad& pad) { return pad.buttons.down[index]; });
}
bool GetGamepadButtonUp(GamepadButton button, int gamepad)
{
    const auto index = static_cast<std::size_t>(button);
    return index < static_cast<std::size_t>(GamepadButton::Count) &&
           input_facade::AnyPad(
               Detail::Hooked(), gamepad, [index](const Detail::Gamepad& pad) { return pad.buttons.up[index]; });
}

// The first pad with a gyroscope wins even if it is at rest; the device's own sensor is used only
// when no pad has one.
glm::vec3 GyroRotationRate()
{
    const Detail::State& state = Detail::Hooked();
    for (const Detail::Gamepad& pad : state.gamepads)
        if (pad.hasGyro)
            return pad.gyro;
    return state.deviceGyro ? state.deviceGyroRate : glm::vec3(0.0f);
}
bool GyroAvailable()
{
    const Detail::State& state = Detail::Hooked();
    for (const Detail::Gamepad& pad : state.gamepads)
        if (pad.hasGyro)
            return true;
    return state.deviceGyro;
}

glm::ivec2 ScreenSize()
{
    return Detail::Hooked().screenSize;
}
void SetScreenSize(glm::ivec2 size)
{
    // A size with a zero or negative side is ignored and the last good one stays, as
    // StartTextEntry needs the height for its flip.
    if (size.x > 0 && size.y > 0)
        Detail::Hooked().screenSize = size;
}

}  // namespace Engine::Input
