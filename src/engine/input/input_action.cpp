/*
 * Turns binding paths into controls once, then reads those controls each frame and raises started,
 * performed and cancelled from what changed. InputActionAsset builds its actions from the authored
 * records, and Enable puts an action on the enabledActions list in the shared input state.
 * UpdateActions walks that list and calls Update, which reads every binding through ReadControls
 * and Read. Listeners run inside Update and may enable or disable actions, so the order in which
 * state is written and events are raised matters.
 */
#include "engine/input/input_action.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/input/input_state.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

DESCRIBE_ENUM(Engine::InputActionKind, Button, Value, PassThrough);
DESCRIBE_RECORD(Engine::InputBinding, FIELDS(path, negative, positive, scale));
DESCRIBE_RECORD(Engine::InputActionRecord, FIELDS(name, kind, pressPoint, bindings));
DESCRIBE_RECORD(Engine::InputActionMapRecord, FIELDS(name, actions));
DESCRIBE(Engine::InputActionAsset, Engine::DataAsset, FIELDS(maps));

namespace Engine {
namespace input_action {

// Tells Read how to take a control's index: as a KeyCode, a mouse button, a component of a vector,
// or a gamepad button or axis. A kind without a case in Read, such as None, reads 0.
enum ControlKind : int {
    None,
    Key,
    MouseButton,
    MouseDelta,  // index 0 x, 1 y
    Scroll,      // index 0 x, 1 y
    PadButton,
    PadAxis,
    PointerPress,
    TouchPress,
};

struct NamedControl {
    std::string_view name;
    ControlKind kind;
    int index;
};

// Names must be lower case, because Parse lowers the path before comparing. Keyboard keys and
// gamepad buttons are missing on purpose: Parse looks those up by name.
constexpr NamedControl fixed[] = {
    {"mouse/left", MouseButton, 0},
    {"mouse/right", MouseButton, 1},
    {"mouse/middle", MouseButton, 2},
    {"mouse/back", MouseButton, 3},
    {"mouse/forward", MouseButton, 4},
    {"mouse/delta/x", MouseDelta, 0},
    {"mouse/delta/y", MouseDelta, 1},
    {"mouse/scroll/x", Scroll, 0},
    {"mouse/scroll/y", Scroll, 1},
    {"gamepad/left stick/x", PadAxis, static_cast<int>(GamepadAxis::LeftX)},
    {"gamepad/left stick/y", PadAxis, static_cast<int>(GamepadAxis::LeftY)},
    {"gamepad/right stick/x", PadAxis, static_cast<int>(GamepadAxis::RightX)},
    {"gamepad/right stick/y", PadAxis, static_cast<int>(GamepadAxis::RightY)},
    {"gamepad/left trigger", PadAxis, static_cast<int>(GamepadAxis::LeftTrigger)},
    {"gamepad/right trigger", PadAxis, static_cast<int>(GamepadAxis::RightTrigger)},
    {"pointer/press", PointerPress, 0},
    {"touch/press", TouchPress, 0},
};

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char can hold in UTF-8 text.
std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

}  // namespace input_action

InputAction::InputAction(std::string mapName, const InputActionRecord& record) : _mapName(std::move(mapName))
{
    _record = record;
    // AddBinding appends to the record as well as to the sources, so the copied bindings must go
    // first or each would be listed twice. A bad path makes the constructor throw.
    _record.bindings.clear();
    for (const InputBinding& binding : record.bindings)
        AddBinding(binding);
}

// Tries the fixed table first, then key names, then gamepad buttons, ignoring case throughout.
// "Keyboard/A" becomes "keyboard/a", and the 9 characters of the prefix are cut to leave "a" for
// KeyCodes::FromName. A path that fits nowhere throws std::invalid_argument.
InputAction::Control InputAction::Parse(std::string_view path)
{
    const std::string lower = input_action::Lower(path);
    for (const auto& named : input_action::fixed)
        if (named.name == lower)
            return {named.kind, named.index};
    if (lower.starts_with("keyboard/")) {
        const KeyCode code = KeyCodes::FromName(std::string_view(lower).substr(9));
        if (code != KeyCode::None)
            return {input_action::Key, static_cast<int>(code)};
    }
    if (lower.starts_with("gamepad/")) {
        // Stays -1 unless ParseButton finds a gamepad button. That function takes the name with a
        // space, so "gamepad/x" is passed as "gamepad x".
        int pad = -1;
        Input::Detail::ParseButton("gamepad " + lower.substr(8), pad);
        if (pad >= 0)
            return {input_action::PadButton, pad};
    }
    throw std::invalid_argument("no control at binding path '" + std::string(path) + "'");
}

// An empty path makes a composite of negative and positive, either of which may be left out;
// otherwise those two are ignored. Parsing comes before both push_backs, so a throw leaves the
// action unchanged and the two lists in step.
void InputAction::AddBinding(const InputBinding& binding)
{
    Source source;
    source.scale = binding.scale;
    if (binding.path.empty()) {
        source.composite = true;
        source.negative = binding.negative.empty() ? Control{} : Parse(binding.negative);
        source.positive = binding.positive.empty() ? Control{} : Parse(binding.positive);
    } else {
        source.path = Parse(binding.path);
    }
    _sources.push_back(source);
    _record.bindings.push_back(binding);
}

// With reached false this gives the control's state now; with reached true it also counts a press
// that was already let go within the frame. Mouse movement and scroll are the same either way.
float InputAction::Read(const Control& control, bool reached)
{
    switch (control.kind) {
        case input_action::Key: {
            const auto key = static_cast<KeyCode>(control.index);
            return Input::GetKey(key) || (reached && Input::GetKeyDown(key)) ? 1.0f : 0.0f;
        }
        case input_action::MouseButton:
            return Input::GetMouseButton(control.index) || (reached && Input::GetMouseButtonDown(control.index)) ? 1.0f
                                                                                                                 : 0.0f;
        case input_action::MouseDelta:
            return Input::MouseDelta()[control.index];
        case input_action::Scroll:
            return Input::MouseScrollDelta()[control.index];
        case input_action::PadButton: {
            const auto button = static_cast<GamepadButton>(control.index);
            return Input::GetGamepadButton(button) || (reached && Input::GetGamepadButtonDown(button)) ? 1.0f : 0.0f;
        }
        case input_action::PadAxis: {
            if (!reached)
                return Input::GetGamepadAxis(static_cast<GamepadAxis>(control.index));
            // Uses the pads' reached values, which GetGamepadAxis does not offer, and picks the
            // largest magnitude as that function does.
            float best = 0.0f;
            for (const Input::Detail::Gamepad& pad : Input::Detail::Hooked().gamepads)
                if (std::fabs(pad.reached[control.index]) > std::fabs(best))
                    best = pad.reached[control.index];
            return best;
        }
        case input_action::PointerPress:
            return Input::GetMouseButton(0) || (reached && Input::GetMouseButtonDown(0)) ||
                           (reached ? !Input::Touches().empty() : Input::TouchCount() > 0)
                       ? 1.0f
                       : 0.0f;
        case input_action::TouchPress: {
            // A finger that has just ended or been canceled is still listed, but counts only when
            // reached is asked for.
            for (const Touch& touch : Input::Touches())
                if (reached || (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled))
                    return 1.0f;
            return 0.0f;
        }
        default:
            return 0.0f;
    }
}

// The binding with the largest magnitude after scaling wins; values are not added up. A stick at
// 0.3 and a held key at 1 give 1. A composite with both sides held gives 1 - 1 = 0. On a tie the
// earlier binding stays.
float InputAction::ReadControls(bool reached) const
{
    float best = 0.0f;
    for (const Source& source : _sources) {
        const float value = (source.composite ? Read(source.positive, reached) - Read(source.negative, reached)
                                              : Read(source.path, reached)) *
                            source.scale;
        if (std::fabs(value) > std::fabs(best))
            best = value;
    }
    return best;
}

void InputAction::Enable()
{
    // A second entry in the list would run Update twice a frame, and the second run would wipe out
    // the pressed edge of the first.
    if (_enabled)
        return;
    _enabled = true;
    Input::Detail::Hooked().enabledActions.push_back(RefTo(*this));
}

void InputAction::Disable()
{
    if (!_enabled)
        return;
    _enabled = false;
    auto& enabled = Input::Detail::Get().enabledActions;
    std::erase_if(enabled, [this](const Ref<InputAction>& action) { return !action || action.Get() == this; });
    // All state is cleared before cancelled is raised, so a listener sees an action at rest. Only
    // an action that had started gets the event.
    const bool wasInProgress = _inProgress;
    _inProgress = _pressed = _pressedFrame = _releasedFrame = false;
    _value = 0.0f;
    if (wasInProgress)
        cancelled.Invoke(*this);
}

// Works out the press and release edges first, then raises events by kind. With a press point of
// 0.5, a key tapped between two frames reads 0 now but 1 as reached, so both edges are set and a
// Button raises started, performed and cancelled in this one call.
void InputAction::Update()
{
    const float previous = _value;
    const bool wasPressed = _pressed;
    _value = ReadControls(false);
    const float magnitude = std::fabs(_value);
    // The small floor keeps a press point of 0 or less from counting a control at rest as pressed.
    const float pressPoint = std::max(_record.pressPoint, 1e-6f);
    _pressed = magnitude >= pressPoint;
    // A control pressed and let go again since the last frame still presses the action once, in this frame.
    const bool reached = _pressed || std::fabs(ReadControls(true)) >= pressPoint;
    _pressedFrame = reached && !wasPressed;
    _releasedFrame = !_pressed && (wasPressed || _pressedFrame);
    switch (_record.kind) {
        case InputActionKind::Button:
            if (_pressedFrame) {
                _inProgress = true;
                started.Invoke(*this);
                performed.Invoke(*this);
            }
            // _inProgress is tested again because a listener above may have called Disable, which
            // already raised cancelled.
            if (_releasedFrame && _inProgress) {
                _inProgress = false;
                cancelled.Invoke(*this);
            }
            break;
        case InputActionKind::Value:
            // This kind follows any value other than 0 and ignores the press point. Readings of
            // 0.2, 0.5, 0.5 and 0 raise started with performed, performed, nothing, then
            // cancelled.
            if (magnitude > 0.0f && !_inProgress) {
                _inProgress = true;
                started.Invoke(*this);
                performed.Invoke(*this);
            } else if (magnitude > 0.0f && _value != previous) {
                performed.Invoke(*this);
            } else if (magnitude == 0.0f && _inProgress) {
                _inProgress = false;
                cancelled.Invoke(*this);
            }
            break;
        case InputActionKind::PassThrough:
            // Every change is reported, including the return to 0, and there is no started or
            // cancelled.
            if (_value != previous)
                performed.Invoke(*this);
            break;
    }
}

std::string InputAction::DebugName() const
{
    return "input action " + (_mapName.empty() ? _record.name : _mapName + "/" + _record.name);
}

void Input::Detail::UpdateActions(State& state)
{
    std::erase_if(state.enabledActions, [](const Ref<InputAction>& action) { return !action; });
    // The loop runs over a copy because listeners can change the real list through Enable and
    // Disable. An action disabled during the pass is still in the copy, hence the Enabled test;
    // one enabled during it is first updated in the next pass.
    const std::vector<Ref<InputAction>> actions = state.enabledActions;
    for (const Ref<InputAction>& action : actions)
        if (action && action->Enabled())
            action->Update();
}

// "player/jump" looks only in the map "player", while "jump" takes the first match in any map. The
// split is at the first slash, and "player/" finds nothing. Case matters here, unlike in binding
// paths. Before Build has run there is nothing to find.
Ref<InputAction> InputActionAsset::FindAction(std::string_view name) const
{
    const std::size_t slash = name.find('/');
    const std::string_view map = slash == std::string_view::npos ? std::string_view() : name.substr(0, slash);
    const std::string_view action = slash == std::string_view::npos ? name : name.substr(slash + 1);
    if (action.empty())
        return {};
    for (const Ref<InputAction>& candidate : _actions)
        if (candidate->Name() == action && (slash == std::string_view::npos || candidate->MapName() == map))
            return candidate;
    return {};
}

void InputActionAsset::EnableAll()
{
    // Covers a call that comes before OnEnable has built the actions.
    if (_actions.empty())
        Build();
    for (const Ref<InputAction>& action : _actions)
        action->Enable();
}

// The actions stay built, so references to them and their listeners still work after the next
// EnableAll.
void InputActionAsset::DisableAll()
{
    for (const Ref<InputAction>& action : _actions)
        action->Disable();
}

// Only builds the actions; they read no input until they are enabled.
void InputActionAsset::OnEnable()
{
    Build();
}

void InputActionAsset::OnDisable()
{
    DisableAll();
}

// Makes a fresh set of actions in record order, so references obtained earlier no longer belong to
// the asset.
void InputActionAsset::Build()
{
    _actions.clear();
    for (const InputActionMapRecord& map : maps)
        for (const InputActionRecord& record : map.actions) {
            // The action is made without bindings and gets them one at a time, as the constructor
            // would throw at the first bad path and lose the whole action. With three bindings and
            // the second misspelled, the error is logged and the other two work.
            InputActionRecord bare = record;
            bare.bindings.clear();
            Ref<InputAction> action = MakeShared<InputAction>(map.name, bare);
            for (const InputBinding& binding : record.bindings) {
                try {
                    action->AddBinding(binding);
                } catch (const std::invalid_argument& error) {
                    Log::Error("input", "{}: action '{}/{}': {}", Key().empty() ? Name() : Key(), map.name, record.name,
                               error.what());
                }
            }
            _actions.push_back(std::move(action));
        }
}

}  // namespace Engine
