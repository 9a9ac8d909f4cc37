#pragma once

#include "engine/input/key_code.h"

#include <cstdint>
#include <string>

namespace Korvane {

/// Turns one input source (a named button of the input manager, a pointer button or a key) into the events of a
/// frame: press, pressed, release, and a hold reported once after the source was held for `holdDuration`, which
/// swallows the press and release around it. A plain object owned by its user.
/// A source that goes down and up again between two updates reports its press and, in the next update, its release.
/// Pitfall: call OnUpdate and then OnLateUpdate once in every frame; a frame without OnLateUpdate adds no hold time.
class InputStateManager {
public:
    enum class InputType : int32_t { Button = 0, Mouse = 1, Key = 2 };

    InputType inputType = InputType::Button;
    std::string buttonName;
    int32_t mouseButton = 0;
    Engine::KeyCode keyCode{};
    float holdDuration = 0.0f;
    bool isHolding = false;
    bool isHolded = false;
    float holdTime = 0.0f;
    float lastDeltaTime = 0.0f;

    explicit InputStateManager(std::string buttonName);
    InputStateManager(std::string buttonName, float holdDuration);
    InputStateManager(int32_t mouseButton, float holdDuration);
    explicit InputStateManager(int32_t mouseIndex);
    InputStateManager(Engine::KeyCode keyCode, float holdDuration);
    explicit InputStateManager(Engine::KeyCode keyCode);

    bool IsPress() const { return _isPress; }
    bool IsRelease() const { return _isRelease; }
    bool IsPressed() const { return _isPressed; }
    /// True in the one update at which the hold time reaches the hold duration.
    bool IsHold() const { return _isHold; }

    void OnUpdate(float deltaTime);
    void OnLateUpdate();

private:
    bool _isPress = false;
    bool _isRelease = false;
    bool _isPressed = false;
    bool _isHold = false;
    bool _releaseOwed = false;  ///< went down and up within one update; its release is reported in the next
};

}  // namespace Korvane
