#include "client/control/input_state_manager.h"

#include "client/control/input/input_manager.h"

#include <utility>

namespace Korvane {

InputStateManager::InputStateManager(std::string buttonName) : InputStateManager(std::move(buttonName), 1.0f) {}

InputStateManager::InputStateManager(std::string buttonName, float holdDuration)
    : inputType(InputType::Button), buttonName(std::move(buttonName)), holdDuration(holdDuration)
{}

InputStateManager::InputStateManager(int32_t mouseButton, float holdDuration)
    : inputType(InputType::Mouse), mouseButton(mouseButton), holdDuration(holdDuration)
{}

InputStateManager::InputStateManager(int32_t mouseIndex) : InputStateManager(mouseIndex, 1.0f) {}

InputStateManager::InputStateManager(Engine::KeyCode keyCode, float holdDuration)
    : inputType(InputType::Key), keyCode(keyCode), holdDuration(holdDuration)
{}

InputStateManager::InputStateManager(Engine::KeyCode keyCode) : InputStateManager(keyCode, 1.0f) {}

void InputStateManager::OnUpdate(float deltaTime)
{
    lastDeltaTime = deltaTime;
    _isPress = false;
    _isRelease = false;
    _isPressed = false;
    // A hold is an event of one update: left set, a hold reached in the frame of the release would repeat for ever.
    _isHold = false;
    bool down = false;
    bool up = false;
    bool held = false;
    switch (inputType) {
        case InputType::Button:
            down = InputManager::GetButtonDown(buttonName);
            up = InputManager::GetButtonUp(buttonName);
            held = InputManager::GetButton(buttonName);
            break;
        case InputType::Mouse:
            down = InputManager::GetMouseButtonDown(mouseButton);
            up = InputManager::GetMouseButtonUp(mouseButton);
            held = InputManager::GetMouseButton(mouseButton);
            break;
        case InputType::Key:
            down = InputManager::GetKeyDown(keyCode);
            up = InputManager::GetKeyUp(keyCode);
            held = InputManager::GetKey(keyCode);
            break;
    }
    // A source that went down and up again since the last update (a quick tap on a slow frame) reports its press now
    // and its release in the next update: lost, the release would leave a user that acts on it doing nothing.
    if (down) {
        _isPress = true;
        _releaseOwed = up && !held;
    } else if (up || _releaseOwed) {
        _isRelease = true;
        _releaseOwed = false;
    } else if (held) {
        _isPressed = true;
    }
    // A tap within one frame is not held: it adds no hold time.
    isHolding = (_isPress && !_releaseOwed) || _isPressed;
    // An idle source has no hold, also with a hold duration of 0 or less.
    if ((isHolding || holdTime > 0.0f) && holdTime >= holdDuration) {
        _isPress = false;
        _isRelease = false;
        _isPressed = false;
        _isHold = !isHolded;
        isHolded = true;
    }
}

void InputStateManager::OnLateUpdate()
{
    if (isHolding) {
        holdTime += lastDeltaTime;
        return;
    }
    holdTime = 0.0f;
    isHolded = false;
}

}  // namespace Korvane
