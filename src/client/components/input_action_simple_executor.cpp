/*
 * Builds input actions in code, keeps them in a table by name and routes their events to the
 * callbacks stored there. Both Initialize methods create the entry through Add, attach their
 * listeners and then enable the action. The handlers receive just the action, so Find leads from
 * its name back to the entry. A hold sets a flag between started and cancelled, and FixedUpdate
 * repeats the callbacks of flagged entries.
 */
#include "client/components/input_action_simple_executor.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/input/input_action.h"

#include <stdexcept>
#include <vector>

DESCRIBE(Korvane::InputActionSimpleExecutor, Engine::Component);

namespace Korvane {

namespace input_action_simple_executor_cpp {

constexpr const char* MapName = "InputActionSimpleExecutor";

}  // namespace input_action_simple_executor_cpp

void InputActionSimpleExecutor::OnEnable()
{
    // Shortcuts set up before this point are dropped, so they have to be made after each enabling.
    allInputList.clear();
}

void InputActionSimpleExecutor::OnDisable()
{
    for (auto it = allInputList.begin(); it != allInputList.end(); ++it) {
        // Iterators of tsl::ordered_map give const access to the element; value() is the way to a
        // group that can be changed.
        InputActionGroup& group = it.value();
        if (!group.inputAction)
            continue;
        group.inputAction->Disable();
        // A group does not record which kind of shortcut it is, so all three listeners are
        // removed, whichever were added.
        group.inputAction->performed.RemoveListener(*this, &InputActionSimpleExecutor::OnKeyDownPerformed);
        group.inputAction->started.RemoveListener(*this, &InputActionSimpleExecutor::OnHoldStarted);
        group.inputAction->cancelled.RemoveListener(*this, &InputActionSimpleExecutor::OnHoldCancelled);
        group.inputAction = {};
    }
    allInputList.clear();
}

// The returned reference points into the table, so callers finish with it before the table changes
// again.
InputActionSimpleExecutor::InputActionGroup& InputActionSimpleExecutor::Add(const std::string& actionName,
                                                                            const std::string& bindingKey)
{
    // Checked before anything is created, so a duplicate name leaves the existing shortcut as it
    // was.
    if (allInputList.contains(actionName))
        throw std::invalid_argument("the shortcut " + actionName + " is already set up");
    Engine::InputActionRecord record;
    record.name = actionName;
    record.kind = Engine::InputActionKind::Value;
    record.bindings.push_back(Engine::InputBinding{bindingKey, {}, {}, 1.0f});
    InputActionGroup group;
    group.inputAction = Engine::MakeShared<Engine::InputAction>(input_action_simple_executor_cpp::MapName, record);
    return allInputList.insert_or_assign(actionName, std::move(group)).first.value();
}

InputActionSimpleExecutor& InputActionSimpleExecutor::InitializeKeyDownAction(const std::string& actionName,
                                                                              const std::string& bindingKey,
                                                                              std::function<void()> executeAction)
{
    InputActionGroup& group = Add(actionName, bindingKey);
    group.onKeyDownEvent = std::move(executeAction);
    group.inputAction->performed.AddListener(*this, &InputActionSimpleExecutor::OnKeyDownPerformed);
    // Enabled last, when the callback and the listener are in place, so that no press meets a
    // half-made shortcut.
    group.inputAction->Enable();
    return *this;
}

InputActionSimpleExecutor& InputActionSimpleExecutor::InitializeHoldAction(const std::string& actionName,
                                                                           const std::string& bindingKey,
                                                                           std::function<void()> executeAction,
                                                                           std::function<void()> releaseAction)
{
    InputActionGroup& group = Add(actionName, bindingKey);
    group.onKeyDownEvent = std::move(executeAction);
    group.onReleaseEvent = std::move(releaseAction);
    // A hold listens for the start and the end of the press, not for performed, because it needs
    // both edges to keep its flag.
    group.inputAction->started.AddListener(*this, &InputActionSimpleExecutor::OnHoldStarted);
    group.inputAction->cancelled.AddListener(*this, &InputActionSimpleExecutor::OnHoldCancelled);
    group.inputAction->Enable();
    return *this;
}

InputActionSimpleExecutor::InputActionGroup* InputActionSimpleExecutor::Find(const Engine::InputAction& action)
{
    // Works because Add gives the action the same name that it uses as the table key.
    auto found = allInputList.find(action.Name());
    if (found == allInputList.end()) {
        Engine::Log::Error("InputActionSimpleExecutor", "ERROR!! Action not found!");
        return nullptr;
    }
    return &found.value();
}

void InputActionSimpleExecutor::OnKeyDownPerformed(Engine::InputAction& action)
{
    InputActionGroup* group = Find(action);
    // Calling an empty std::function throws, so a shortcut made without a callback is passed over.
    if (group != nullptr && group->onKeyDownEvent)
        group->onKeyDownEvent();
}

void InputActionSimpleExecutor::OnHoldStarted(Engine::InputAction& action)
{
    InputActionGroup* group = Find(action);
    if (group == nullptr)
        return;
    // Once set, FixedUpdate repeats the callback: a hold that spans three physics steps runs it
    // four times, the press included.
    group->isActivate = true;
    if (group->onKeyDownEvent)
        group->onKeyDownEvent();
}

void InputActionSimpleExecutor::OnHoldCancelled(Engine::InputAction& action)
{
    InputActionGroup* group = Find(action);
    if (group == nullptr)
        return;
    // Cleared before the release callback runs, so the physics steps that follow no longer repeat
    // the press callback.
    group->isActivate = false;
    if (group->onReleaseEvent)
        group->onReleaseEvent();
}

void InputActionSimpleExecutor::FixedUpdate()
{
    // Walk the names: a callback may set up or forget shortcuts.
    std::vector<std::string> names;
    // Key-down shortcuts never set the flag, so they are left out here.
    for (const auto& [name, group] : allInputList)
        if (group.isActivate)
            names.push_back(name);
    for (const std::string& name : names) {
        // Looked up afresh, since an earlier callback in this same step may have removed the entry
        // or ended its hold.
        auto found = allInputList.find(name);
        if (found != allInputList.end() && found->second.isActivate && found->second.onKeyDownEvent)
            found.value().onKeyDownEvent();
    }
}

}  // namespace Korvane
