#pragma once

#include "engine/base/ref.h"
#include "engine/input/key_code.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine {
class InputAction;
class Object;
}  // namespace Engine

namespace Korvane {

/// The one place gameplay and UI code ask for input: buttons and axes by name, keys by code. Each query merges, in
/// order, the action-based input (actions named like the button, from the key-binding manager's asset), the engine's
/// named buttons and axes, the rebindable key bindings, and the virtual buttons, keys and axes that the on-screen
/// controls write. All state is process-wide and lives until Initialize (which the start-up hook runs once, and a
/// process reset runs again). Main thread only.
/// Pitfall: a virtual button reads "down" in the frame after the one its press was written in, not in that frame.
class InputManager {
public:
    InputManager() = delete;

    /// One virtual button or key. Frames are Engine::Time::FrameCount numbers.
    struct SimulateButton {
        std::int64_t lastPressedFrame = -5;
        std::int64_t releasedFrame = -5;
        bool pressed = false;

        bool Pressed() const noexcept { return pressed; }
        /// A press of a held button changes nothing.
        void Press();
        /// Also records the frame when the button was not held.
        void Release();
        bool ButtonDown() const;
        bool ButtonUp() const;
    };

    /// One virtual axis; keeps its last value until written again.
    struct SimulateAxis {
        float value = 0.0f;

        float Value() const noexcept { return value; }
        void Update(float newValue) noexcept { value = newValue; }
    };

    /// On a non-mobile platform, also read the on-screen controls (alone, or with UseNonMobileInput beside them).
    static bool UseMobileInputOnNonMobile();
    static void SetUseMobileInputOnNonMobile(bool value);
    static bool UseNonMobileInput();
    static void SetUseNonMobileInput(bool value);

    /// A mobile platform, or UseMobileInputOnNonMobile.
    static bool IsUseMobileInput();
    /// Never on a mobile platform; elsewhere unless only the on-screen controls are asked for.
    static bool IsUseNonMobileInput();
    /// A swipe, pinch or joystick drag was reported in this frame or the one before.
    static bool IsDraggingMobileInput();
    static void UpdateMobileInputDragging();
    /// Back to the start state: no virtual input, no claims, no looked-up actions, both flags clear.
    static void Initialize();

    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static float GetAxis(std::string_view name, bool raw);

    static bool GetKey(Engine::KeyCode key);
    static bool GetKeyDown(Engine::KeyCode key);
    static bool GetKeyUp(Engine::KeyCode key);

    /// Pixels, y up, z = 0: the primary touch on a mobile platform, else the mouse.
    static glm::vec3 MousePosition();
    /// On a mobile platform the primary touch whatever the number; elsewhere 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static void SetButtonDown(std::string_view name);
    static void SetButtonUp(std::string_view name);
    static void SetKeyDown(Engine::KeyCode key);
    static void SetKeyUp(Engine::KeyCode key);
    static void SetAxis(std::string_view name, float value);
    static void SetAxisPositive(std::string_view name);
    static void SetAxisNegative(std::string_view name);
    static void SetAxisZero(std::string_view name);

    /// The name is bound in the live key-binding manager.
    static bool HasInputSetting(std::string_view keyName);
    /// Searches the key-binding manager's action asset once per name (misses are remembered too); the action found
    /// is enabled.
    static bool TryGetInputAction(std::string_view name, Engine::Ref<Engine::InputAction>& action);
    using KeyPredicate = bool (*)(Engine::KeyCode);
    /// Any key bound to the name satisfies the predicate (GetKey, GetKeyDown or GetKeyUp).
    static bool IsKeyFromSettingActivated(std::string_view name, KeyPredicate predicate);

    /// Pointer id to the on-screen control that holds it; the swipe and pinch areas skip claimed pointers.
    static std::unordered_map<std::int64_t, Engine::Ref<Engine::Object>>& TouchedPointerIds();
    /// The control holding the pointer, or an empty Ref.
    static Engine::Ref<Engine::Object> PointerClaimer(std::int64_t pointerId);

    /// The virtual entries as written so far (for screens and tests); none when never written.
    static const SimulateButton* FindSimulateButton(std::string_view name);
    static const SimulateButton* FindSimulateKey(Engine::KeyCode key);
    static const SimulateAxis* FindSimulateAxis(std::string_view name);
};

}  // namespace Korvane
