#pragma once

#include "engine/input/input_types.h"
#include "engine/input/key_code.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string_view>

namespace Engine {

/// Feeds input as SDL would, for tests and tools: each call queues the SDL event a device would send, and the next
/// frame takes it in exactly like a real one. Positions are pixels with y up, as Input reports them.
class InputInjector {
public:
    /// Presses the key with both numberings filled in (the code's key on a US layout).
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    void KeyDown(PhysicalKey key);
    void KeyUp(PhysicalKey key);
    /// KeyDown then KeyUp before the next frame.
    void Tap(KeyCode key);

    void MouseMove(glm::vec2 position);
    /// Moves by a delta only (as a locked cursor does), keeping the position.
    void MouseMoveBy(glm::vec2 delta);
    void MouseDown(int button);
    void MouseUp(int button);
    void Scroll(glm::vec2 steps);

    void FingerDown(std::int64_t fingerId, glm::vec2 position);
    void FingerMove(std::int64_t fingerId, glm::vec2 position);
    void FingerUp(std::int64_t fingerId, glm::vec2 position);

    void Text(std::string_view utf8);

    /// Connects a gamepad with the given device id; returns its id for the calls below.
    std::int32_t ConnectGamepad(std::int32_t id = 0);
    void DisconnectGamepad(std::int32_t id);
    void GamepadAxisTo(std::int32_t id, GamepadAxis axis, float value);
    void GamepadButtonDown(std::int32_t id, GamepadButton button);
    void GamepadButtonUp(std::int32_t id, GamepadButton button);
    /// Radians per second from a gamepad's gyroscope.
    void Gyro(std::int32_t id, glm::vec3 rate);

    void WindowResized(glm::ivec2 size);
    /// The window loses the keyboard: what was held is released.
    void FocusLost();
    void CloseWindow();

private:
    glm::vec2 _mouse{0.0f};
};

}  // namespace Engine
