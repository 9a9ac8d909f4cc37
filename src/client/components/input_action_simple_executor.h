#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <functional>
#include <string>

#include <tsl/ordered_map.h>

namespace Engine {
class InputAction;
}

namespace Korvane {

/// Keyboard or controller shortcuts made in code: each action name is bound to one binding path (see
/// Engine::InputBinding) and runs its callbacks on the main thread. The shortcuts live while the component is
/// enabled; disabling it disables and forgets them all.
class InputActionSimpleExecutor : public Engine::Component {
public:
    struct InputActionGroup {
        Engine::Ref<Engine::InputAction> inputAction;
        std::function<void()> onKeyDownEvent;
        std::function<void()> onReleaseEvent;
        bool isActivate = false;
    };

    tsl::ordered_map<std::string, InputActionGroup> allInputList;

    /// Runs `executeAction` each time the control is actuated. Throws std::invalid_argument for a name already used
    /// or a path that names no control.
    InputActionSimpleExecutor& InitializeKeyDownAction(const std::string& actionName, const std::string& bindingKey,
                                                       std::function<void()> executeAction);
    /// Runs `executeAction` at the press and then at every physics step while held, and `releaseAction` once at the
    /// release. Throws as InitializeKeyDownAction.
    InputActionSimpleExecutor& InitializeHoldAction(const std::string& actionName, const std::string& bindingKey,
                                                    std::function<void()> executeAction,
                                                    std::function<void()> releaseAction);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    InputActionGroup& Add(const std::string& actionName, const std::string& bindingKey);
    InputActionGroup* Find(const Engine::InputAction& action);
    void OnKeyDownPerformed(Engine::InputAction& action);
    void OnHoldStarted(Engine::InputAction& action);
    void OnHoldCancelled(Engine::InputAction& action);
};

}  // namespace Korvane
