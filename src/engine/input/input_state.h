#pragma once

#include "engine/base/ref.h"
#include "engine/input/input_settings.h"
#include "engine/input/input_types.h"
#include "engine/input/key_code.h"

#include <bitset>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class InputAction;
}

/// What the input module knows between frames. Private to the module: the public face is engine/input/input.h.
namespace Engine::Input::Detail {

/// Held, went down this frame, went up this frame.
template <std::size_t N>
struct Buttons {
    std::bitset<N> held;
    std::bitset<N> down;
    std::bitset<N> up;

    void Press(std::size_t index)
    {
        if (index >= N || held[index])
            return;
        held[index] = true;
        down[index] = true;
    }
    void Release(std::size_t index)
    {
        if (index >= N || !held[index])
            return;
        held[index] = false;
        up[index] = true;
    }
    void NewFrame()
    {
        down.reset();
        up.reset();
    }
    void ReleaseAll()
    {
        up |= held;
        held.reset();
    }
};

inline constexpr std::size_t keyCodeCount = 330;
inline constexpr std::size_t mouseButtonCount = 5;

struct Gamepad {
    std::int32_t instanceId = -1;
    void* controller = nullptr;  ///< The SDL game controller when opened here; null for injected ones.
    float axes[static_cast<int>(GamepadAxis::Count)] = {};
    /// Per axis, the value of largest magnitude it took since the frame began: a trigger pulled and let go again
    /// between two frames reads 0 in `axes` but its pull here.
    float reached[static_cast<int>(GamepadAxis::Count)] = {};
    Buttons<static_cast<std::size_t>(GamepadButton::Count)> buttons;
    bool hasGyro = false;
    glm::vec3 gyro{0.0f};
};

/// A named axis as read this frame.
struct AxisState {
    InputAxis setting;
    KeyCode keys[4] = {};            ///< negative, positive, alt negative, alt positive
    int pads[4] = {-1, -1, -1, -1};  ///< gamepad buttons for the same four, -1 none
    bool runtime = false;
    float value = 0.0f;  ///< Smoothed value (Button kind).
};

struct EventQueue;

struct State {
    State();
    ~State();

    bool hooked = false;
    bool subsystems = false;
    Ref<Object> hookOwner;
    std::unique_ptr<EventQueue> queue;

    Buttons<keyCodeCount> keys;  ///< By key code (mouse codes mirror the mouse buttons).
    Buttons<KeyCodes::PhysicalKeyCount + 1> physical;
    Buttons<mouseButtonCount> mouse;
    glm::vec2 mousePosition{0.0f};
    glm::vec2 mouseDelta{0.0f};
    glm::vec2 scroll{0.0f};
    bool mouseSeen = false;

    std::vector<Touch> touches;
    std::vector<PointerEvent> pointerEvents;

    CursorLockMode lockMode = CursorLockMode::None;
    bool cursorVisible = true;
    bool textEntry = false;
    std::string text;

    std::vector<Gamepad> gamepads;
    bool deviceGyro = false;
    glm::vec3 deviceGyroRate{0.0f};

    Ref<InputSettings> settings;
    std::vector<AxisState> axes;
    std::vector<InputAxis> runtimeAxes;
    bool axesDirty = true;

    std::vector<Ref<InputAction>> enabledActions;

    glm::ivec2 screenSize{1280, 720};
};

State& Get();
/// Hooks the frame handler on first use (and again after a process reset).
State& Hooked();
/// Queues an SDL event (given as its bytes) to be taken in at the start of the next frame.
void Queue(const void* sdlEvent);
/// Starts a frame: clears this frame's flags, takes in the queued events, updates axes and enabled actions.
void BeginFrame();

void RebuildAxes(State& state);
void UpdateAxes(State& state, float deltaSeconds);
void UpdateActions(State& state);

Gamepad* FindGamepad(State& state, std::int32_t instanceId);
/// Parses a button name of the input settings: a key code, or (through `pad`) a gamepad button.
KeyCode ParseButton(std::string_view name, int& pad);

}  // namespace Engine::Input::Detail
