/*
 * Answers queries for named axes and buttons out of the input state that the frame start has
 * filled in. Authored settings and axes added at run time are merged by RebuildAxes into
 * state.axes, with button names already turned into key or pad indices. Changing either source
 * just sets axesDirty, and the next query or update does the merge before it reads the list.
 * UpdateAxes moves the smoothed value of Button axes, while mouse and gamepad axes are worked out
 * from the current state at the moment they are read.
 */
#include "engine/base/describe.h"
#include "engine/input/input.h"
#include "engine/input/input_state.h"

#include <algorithm>
#include <cctype>
#include <cmath>

DESCRIBE_ENUM(Engine::InputAxisKind, Button, Mouse, Gamepad);
DESCRIBE_RECORD(Engine::InputAxis, FIELDS(name, negativeButton, positiveButton, altNegativeButton, altPositiveButton,
                                          gravity, dead, sensitivity, snap, invert, kind, axis, gamepad));
DESCRIBE(Engine::InputSettings, Engine::DataAsset, FIELDS(axes));

namespace Engine::Input {
namespace input_axes {

// The position in this table is the button index: ParseButton stores it and PadHeld uses it to
// index the pad's button sets. The order must therefore stay that of the numbers
// SdlKeys::FromPadButton yields.
constexpr std::string_view padNames[] = {"south",          "east",    "west",       "north",       "back",
                                         "guide",          "start",   "left stick", "right stick", "left shoulder",
                                         "right shoulder", "dpad up", "dpad down",  "dpad left",   "dpad right"};

// Lands exactly on the target instead of overshooting: 0.98 towards 1 with a step of 0.05 gives 1,
// and 0.5 gives 0.55.
float MoveTowards(float value, float target, float step)
{
    if (std::fabs(target - value) <= step)
        return target;
    return value + (target > value ? step : -step);
}

bool PadHeld(const Detail::State& state, int gamepad, int button, int which)
{
    // which: 0 held, 1 down, 2 up
    const auto test = [&](const Detail::Gamepad& pad) {
        const auto index = static_cast<std::size_t>(button);
        return which == 0 ? pad.buttons.held[index] : which == 1 ? pad.buttons.down[index] : pad.buttons.up[index];
    };
    // A non-negative number is a position in the pad list, and one past its end reads as not
    // pressed. A negative number asks all pads.
    if (gamepad >= 0)
        return gamepad < static_cast<int>(state.gamepads.size()) &&
               test(state.gamepads[static_cast<std::size_t>(gamepad)]);
    return std::any_of(state.gamepads.begin(), state.gamepads.end(), test);
}

/// 0 held, 1 went down, 2 went up, for one of an axis's four buttons.
bool Binding(const Detail::State& state, const Detail::AxisState& axis, int slot, int which)
{
    // A slot bound to a gamepad button has a pad index of 0 or more and no key, so the pad is
    // tested first.
    if (axis.pads[slot] >= 0)
        return PadHeld(state, axis.setting.gamepad, axis.pads[slot], which);
    // Index 0 is what an unbound slot holds, so it must not reach the key sets.
    const auto index = static_cast<std::size_t>(axis.keys[slot]);
    if (index == 0 || index >= Detail::keyCodeCount)
        return false;
    return which == 0 ? state.keys.held[index] : which == 1 ? state.keys.down[index] : state.keys.up[index];
}

// Slots 0 and 2 are the negative buttons, 1 and 3 the positive ones, in the order RebuildAxes
// fills them. Opposite directions cancel: both held gives 1 - 1 = 0. A button and its alternate
// held together still count once.
float Target(const Detail::State& state, const Detail::AxisState& axis)
{
    const bool negative = Binding(state, axis, 0, 0) || Binding(state, axis, 2, 0);
    const bool positive = Binding(state, axis, 1, 0) || Binding(state, axis, 3, 0);
    const float target = (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
    return axis.setting.invert ? -target : target;
}

// The dead zone is a plain cut-off and the rest is not rescaled. With dead 0.25 and sensitivity 2,
// a reading of 0.24 gives 0 and 0.5 gives 1. The result is not clamped.
float PadValue(const Detail::State& state, const InputAxis& setting)
{
    if (setting.axis < 0 || setting.axis >= static_cast<int>(GamepadAxis::Count))
        return 0.0f;
    float value = GetGamepadAxis(static_cast<GamepadAxis>(setting.axis), setting.gamepad);
    (void)state;
    if (std::fabs(value) < setting.dead)
        return 0.0f;
    value *= setting.sensitivity;
    return setting.invert ? -value : value;
}

float MouseValue(const Detail::State& state, const InputAxis& setting)
{
    // An axis number other than 0, 1 or 2 leaves this at 0. The movement is already a total for
    // the frame, so no frame time is multiplied in.
    float value = 0.0f;
    if (setting.axis == 0)
        value = state.mouseDelta.x;
    else if (setting.axis == 1)
        value = state.mouseDelta.y;
    else if (setting.axis == 2)
        value = state.scroll.y;
    value *= setting.sensitivity;
    return setting.invert ? -value : value;
}

float Read(Detail::State& state, std::string_view name, bool raw)
{
    if (name.empty())
        return 0.0f;
    if (state.axesDirty)
        Detail::RebuildAxes(state);
    float best = 0.0f;
    for (const Detail::AxisState& axis : state.axes) {
        if (axis.setting.name != name)
            continue;
        float value = 0.0f;
        switch (axis.setting.kind) {
            case InputAxisKind::Button:
                // Raw is computed from the buttons held now; the other is the value UpdateAxes
                // last moved. The two differ for this kind alone.
                value = raw ? Target(state, axis) : axis.value;
                break;
            case InputAxisKind::Mouse:
                value = MouseValue(state, axis.setting);
                break;
            case InputAxisKind::Gamepad:
                value = PadValue(state, axis.setting);
                break;
        }
        // The comparison is strict, so on a tie the earlier entry wins: -1 followed by 1 reads -1.
        if (std::fabs(value) > std::fabs(best))
            best = value;
    }
    return best;
}

/// which: 0 held, 1 went down this frame, 2 went up this frame.
bool Button(Detail::State& state, std::string_view name, int which)
{
    if (name.empty())
        return false;
    if (state.axesDirty)
        Detail::RebuildAxes(state);
    bool held = false;
    bool down = false;
    bool up = false;
    bool heldBefore = false;  // a second binding going down while another is held is no new press
    for (const Detail::AxisState& axis : state.axes) {
        if (axis.setting.name != name)
            continue;
        for (int slot = 0; slot < 4; ++slot) {
            const bool slotHeld = Binding(state, axis, slot, 0);
            const bool slotDown = Binding(state, axis, slot, 1);
            held |= slotHeld;
            down |= slotDown;
            up |= Binding(state, axis, slot, 2);
            // Held without having gone down this frame means it was held before the frame began.
            heldBefore |= slotHeld && !slotDown;
        }
    }
    if (which == 0)
        return held;
    if (which == 1)
        return down && !heldBefore;
    // Letting go of one binding while another is still held is not a release of the named button.
    return up && !held;
}

}  // namespace input_axes

// The match ignores case: "Gamepad South" becomes "gamepad south", loses its prefix and sets pad
// to 0. An unknown pad name leaves pad at -1 and still returns None, so the slot is never pressed.
KeyCode Detail::ParseButton(std::string_view name, int& pad)
{
    pad = -1;
    std::string lower(name);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    constexpr std::string_view prefix = "gamepad ";
    if (lower.starts_with(prefix)) {
        const std::string_view rest = std::string_view(lower).substr(prefix.size());
        for (std::size_t i = 0; i < std::size(input_axes::padNames); ++i)
            if (input_axes::padNames[i] == rest)
                pad = static_cast<int>(i);
        return KeyCode::None;
    }
    return KeyCodes::FromName(lower);
}

void Detail::RebuildAxes(State& state)
{
    state.axesDirty = false;
    // The old list is kept until the end so that smoothed values survive a rebuild; otherwise
    // adding one axis would drop the others back to 0.
    std::vector<AxisState> previous = std::move(state.axes);
    state.axes.clear();
    const auto add = [&](const InputAxis& setting, bool runtime) {
        AxisState& axis = state.axes.emplace_back();
        axis.setting = setting;
        axis.runtime = runtime;
        const std::string* names[4] = {&setting.negativeButton, &setting.positiveButton, &setting.altNegativeButton,
                                       &setting.altPositiveButton};
        for (int slot = 0; slot < 4; ++slot)
            axis.keys[slot] = ParseButton(*names[slot], axis.pads[slot]);
        // Values carry over by name and origin, so an authored axis does not hand its value to a
        // runtime axis of the same name.
        for (const AxisState& old : previous)
            if (old.setting.name == setting.name && old.runtime == runtime)
                axis.value = old.value;
    };
    // Authored axes go in first, which gives them precedence when Read meets a tie.
    if (state.settings)
        for (const InputAxis& setting : state.settings->axes)
            add(setting, false);
    for (const InputAxis& setting : state.runtimeAxes)
        add(setting, true);
}

void Detail::UpdateAxes(State& state, float deltaSeconds)
{
    if (state.axesDirty)
        RebuildAxes(state);
    for (AxisState& axis : state.axes) {
        if (axis.setting.kind != InputAxisKind::Button)
            continue;
        const float target = input_axes::Target(state, axis);
        // Also taken when opposite buttons cancel out. With gravity 3 and a frame of 0.1 s, a
        // value of 1 falls to 0.7.
        if (target == 0.0f) {
            axis.value = input_axes::MoveTowards(axis.value, 0.0f, axis.setting.gravity * deltaSeconds);
            continue;
        }
        // A negative product means the value still lies on the other side of zero. From 0.6
        // towards -1 with sensitivity 3 and 0.1 s, snap gives -0.3 where the plain path gives 0.3.
        if (axis.setting.snap && axis.value * target < 0.0f)
            axis.value = 0.0f;
        axis.value = input_axes::MoveTowards(axis.value, target, axis.setting.sensitivity * deltaSeconds);
    }
}

// An empty Ref is accepted and leaves just the runtime axes. Editing the axes of settings already
// set does not itself raise the dirty flag.
void SetSettings(Ref<InputSettings> settings)
{
    Detail::State& state = Detail::Hooked();
    state.settings = std::move(settings);
    state.axesDirty = true;
}

Ref<InputSettings> Settings()
{
    return Detail::Hooked().settings;
}

// Adding a name that exists does not replace it: the entries are read together, as authored
// duplicates are.
void AddAxis(const InputAxis& axis)
{
    Detail::State& state = Detail::Hooked();
    state.runtimeAxes.push_back(axis);
    state.axesDirty = true;
}

void RemoveAxis(std::string_view name)
{
    Detail::State& state = Detail::Hooked();
    // Drops all runtime axes of that name; authored ones stay.
    std::erase_if(state.runtimeAxes, [name](const InputAxis& axis) { return axis.name == name; });
    state.axesDirty = true;
}

bool HasAxis(std::string_view name)
{
    Detail::State& state = Detail::Hooked();
    if (state.axesDirty)
        Detail::RebuildAxes(state);
    // An empty name is refused here as in Read and Button, even if an unnamed axis is in the list.
    return !name.empty() && std::any_of(state.axes.begin(), state.axes.end(),
                                        [name](const Detail::AxisState& axis) { return axis.setting.name == name; });
}

float GetAxis(std::string_view name)
{
    return input_axes::Read(Detail::Hooked(), name, false);
}
float GetAxisRaw(std::string_view name)
{
    return input_axes::Read(Detail::Hooked(), name, true);
}
bool GetButton(std::string_view name)
{
    return input_axes::Button(Detail::Hooked(), name, 0);
}
bool GetButtonDown(std::string_view name)
{
    return input_axes::Button(Detail::Hooked(), name, 1);
}
bool GetButtonUp(std::string_view name)
{
    return input_axes::Button(Detail::Hooked(), name, 2);
}

}  // namespace Engine::Input
