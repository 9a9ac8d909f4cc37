/*
 * Answers button, key, axis and mouse queries from real devices and from virtual input that
 * on-screen controls write. The Set methods store virtual state in one shared State; the button,
 * key and axis queries ask the devices first and fall back to that state, as far as
 * IsUseNonMobileInput and IsUseMobileInput allow. Button and key queries run through ButtonIn and
 * KeyIn with a Phase for held, down or up, and a button can also be triggered by the keys bound to
 * its name, which leads back into the key queries. Virtual down and up edges are told by frame
 * numbers, so they show one frame after the write.
 */
#include "client/control/input/input_manager.h"

#include "client/control/input/input_setting_manager.h"
#include "client/control/input/key_convert_utils.h"
#include "engine/base/process_reset.h"
#include "engine/base/time.h"
#include "engine/device/platform.h"
#include "engine/input/input.h"
#include "engine/input/input_action.h"

#include <cmath>
#include <unordered_set>

namespace Korvane {
namespace input_manager {

// The is_transparent mark, together with std::equal_to<> in the containers, lets find take a
// string_view without building a std::string for each query. A string and a view of the same text
// hash alike, which this depends on.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

template <class V>
using NameMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

// Everything the manager remembers lives here, so that assigning a fresh State resets it all. A
// new field is covered by Initialize without further work.
struct State {
    NameMap<InputManager::SimulateButton> simulateInputs;
    std::unordered_map<Engine::KeyCode, InputManager::SimulateButton> simulateKeys;
    NameMap<InputManager::SimulateAxis> simulateAxis;
    bool useMobileInputOnNonMobile = false;
    bool useNonMobileInput = false;
    std::unordered_map<std::int64_t, Engine::Ref<Engine::Object>> touchedPointerIds;
    std::int64_t mobileInputLastDragFrame = 0;
    std::unordered_set<std::string, StringHash, std::equal_to<>> alreadyFindInputActionNames;
    NameMap<Engine::Ref<Engine::InputAction>> foundInputActions;
};

State& Get()
{
    // Built on the first call, so code that runs during static initialization can already use it
    // whatever the order of the source files.
    static State state;
    return state;
}

// Nothing reads this object; constructing it registers Initialize with the engine's process reset.
const Engine::ProcessReset::Registration reset{"Korvane.InputManager", &InputManager::Initialize};

bool IsMobilePlatform()
{
    return Engine::Platform::IsPhone();
}

// One value for the three kinds of query, so that held, down and up share the same source order in
// ButtonIn and KeyIn instead of repeating it three times.
enum class Phase { Held, Down, Up };

bool ActionIn(const Engine::InputAction& action, Phase phase)
{
    switch (phase) {
        case Phase::Held:
            return action.IsPressed();
        case Phase::Down:
            return action.WasPressedThisFrame();
        case Phase::Up:
            return action.WasReleasedThisFrame();
    }
    return false;
}

bool LegacyButtonIn(std::string_view name, Phase phase)
{
    switch (phase) {
        case Phase::Held:
            return Engine::Input::GetButton(name);
        case Phase::Down:
            return Engine::Input::GetButtonDown(name);
        case Phase::Up:
            return Engine::Input::GetButtonUp(name);
    }
    return false;
}

bool SimulatedIn(const InputManager::SimulateButton& button, Phase phase)
{
    switch (phase) {
        case Phase::Held:
            return button.Pressed();
        case Phase::Down:
            return button.ButtonDown();
        case Phase::Up:
            return button.ButtonUp();
    }
    return false;
}

// Gives the public key query for the same phase, so a button's bound keys are tested for the same
// edge as the button itself.
InputManager::KeyPredicate KeyPredicateOf(Phase phase)
{
    switch (phase) {
        case Phase::Held:
            return &InputManager::GetKey;
        case Phase::Down:
            return &InputManager::GetKeyDown;
        case Phase::Up:
            return &InputManager::GetKeyUp;
    }
    return &InputManager::GetKey;
}

// Asks the sources in turn and stops at the first that says yes: input action, legacy button,
// bound keys, then the virtual button. A no from one source does not end the search, so a button
// released on one device still reads as held while another holds it.
bool ButtonIn(std::string_view name, Phase phase)
{
    if (name.empty())
        return false;
    const bool nonMobile = InputManager::IsUseNonMobileInput();
    if (nonMobile) {
        Engine::Ref<Engine::InputAction> action;
        if (InputManager::TryGetInputAction(name, action) && ActionIn(*action, phase))
            return true;
        if (LegacyButtonIn(name, phase))
            return true;
        if (InputManager::IsKeyFromSettingActivated(name, KeyPredicateOf(phase)))
            return true;
    }
    if (!InputManager::IsUseMobileInput())
        return false;
    const State& state = Get();
    if (const auto found = state.simulateInputs.find(name);
        found != state.simulateInputs.end() && SimulatedIn(found->second, phase))
        return true;
    // With devices in use, the bound keys were tested above, and KeyIn reads the virtual keys as
    // well when mobile input is on, so a second pass would add nothing.
    if (nonMobile)
        return false;
    // On-screen controls alone: the bound keys now read the virtual keys, so a key button triggers its names.
    return InputManager::IsKeyFromSettingActivated(name, KeyPredicateOf(phase));
}

bool DeviceIn(const InputDeviceControl& control, Phase phase)
{
    switch (phase) {
        case Phase::Held:
            return control.IsPressed();
        case Phase::Down:
            return control.WasPressedThisFrame();
        case Phase::Up:
            return control.WasReleasedThisFrame();
    }
    return false;
}

// Mouse and keyboard controls come first, then the legacy input, then the virtual keys. A key
// without a matching control simply falls through to the next source.
bool KeyIn(Engine::KeyCode key, Phase phase)
{
    if (InputManager::IsUseNonMobileInput()) {
        InputDeviceControl control;
        if (KeyConvertUtils::TryGetMouseButtonControl(key, control) && DeviceIn(control, phase))
            return true;
        if (KeyConvertUtils::TryGetKeyboardKeyControl(key, control) && DeviceIn(control, phase))
            return true;
        switch (phase) {
            case Phase::Held:
                if (Engine::Input::GetKey(key))
                    return true;
                break;
            case Phase::Down:
                if (Engine::Input::GetKeyDown(key))
                    return true;
                break;
            case Phase::Up:
                if (Engine::Input::GetKeyUp(key))
                    return true;
                break;
        }
    }
    if (!InputManager::IsUseMobileInput())
        return false;
    const State& state = Get();
    // Looked up with find, so asking about a key that no control has written adds no entry.
    const auto found = state.simulateKeys.find(key);
    return found != state.simulateKeys.end() && SimulatedIn(found->second, phase);
}

// Zero gives 0, as does NaN, since both comparisons fail.
float Sign(float value)
{
    return value > 0.0f ? 1.0f : value < 0.0f ? -1.0f : 0.0f;
}

std::optional<Engine::Touch> PrimaryTouch()
{
    return Engine::Input::PrimaryTouch();
}

}  // namespace input_manager

void InputManager::SimulateButton::Press()
{
    // A repeated press keeps the first frame stamp. A control that writes "down" every frame from
    // frame 10 therefore gives a single down edge, in frame 11.
    if (pressed)
        return;
    pressed = true;
    lastPressedFrame = Engine::Time::FrameCount();
}

void InputManager::SimulateButton::Release()
{
    // There is no check for an earlier press: each call stamps the frame, so ButtonUp reports it
    // in the next frame even if the button was not pressed.
    pressed = false;
    releasedFrame = Engine::Time::FrameCount();
}

bool InputManager::SimulateButton::ButtonDown() const
{
    // The edge is visible for exactly one frame, the one after the write, so readers see it
    // whether they run before or after the writer. Pressed and released in frame 10, a button
    // reports both down and up in frame 11, although pressed is already false.
    return Engine::Time::FrameCount() == lastPressedFrame + 1;
}

bool InputManager::SimulateButton::ButtonUp() const
{
    return Engine::Time::FrameCount() == releasedFrame + 1;
}

bool InputManager::UseMobileInputOnNonMobile()
{
    return input_manager::Get().useMobileInputOnNonMobile;
}

void InputManager::SetUseMobileInputOnNonMobile(bool value)
{
    input_manager::Get().useMobileInputOnNonMobile = value;
}

bool InputManager::UseNonMobileInput()
{
    return input_manager::Get().useNonMobileInput;
}

void InputManager::SetUseNonMobileInput(bool value)
{
    input_manager::Get().useNonMobileInput = value;
}

bool InputManager::IsUseMobileInput()
{
    return input_manager::IsMobilePlatform() || UseMobileInputOnNonMobile();
}

// A phone reads no devices through this path. Elsewhere devices are read unless mobile input is
// switched on, and then only if UseNonMobileInput asks for both. IsUseMobileInput is true in each
// case where this is false, so at least one source is active.
bool InputManager::IsUseNonMobileInput()
{
    if (input_manager::IsMobilePlatform())
        return false;
    return !UseMobileInputOnNonMobile() || UseNonMobileInput();
}

bool InputManager::IsDraggingMobileInput()
{
    // The frame of the last update and the one after it count as dragging: an update in frame 20
    // holds for 20 and 21 and ends at 22. The extra frame covers readers that run before the next
    // update.
    return Engine::Time::FrameCount() - input_manager::Get().mobileInputLastDragFrame < 2;
}

void InputManager::UpdateMobileInputDragging()
{
    input_manager::Get().mobileInputLastDragFrame = Engine::Time::FrameCount();
}

void InputManager::Initialize()
{
    // Drops virtual input, pointer claims, found actions and both mode switches. Pointers obtained
    // from the FindSimulate methods dangle after this.
    input_manager::Get() = input_manager::State{};
}

bool InputManager::GetButton(std::string_view name)
{
    return input_manager::ButtonIn(name, input_manager::Phase::Held);
}

bool InputManager::GetButtonDown(std::string_view name)
{
    return input_manager::ButtonIn(name, input_manager::Phase::Down);
}

bool InputManager::GetButtonUp(std::string_view name)
{
    return input_manager::ButtonIn(name, input_manager::Phase::Up);
}

// The first source that is off its rest position wins; values are not added up. The order is input
// action, legacy axis, virtual axis, so a virtual axis is read only while the devices are at rest.
float InputManager::GetAxis(std::string_view name, bool raw)
{
    constexpr float threshold = 0.00001f;
    if (IsUseNonMobileInput()) {
        Engine::Ref<Engine::InputAction> action;
        if (TryGetInputAction(name, action)) {
            float value = action->ReadValue();
            // The sign is taken before the threshold test, so in raw mode the result is -1, 0 or
            // 1, and only 0 passes on to the next source.
            if (raw)
                value = input_manager::Sign(value);
            if (std::abs(value) > threshold)
                return value;
        }
        const float legacy = raw ? Engine::Input::GetAxisRaw(name) : Engine::Input::GetAxis(name);
        if (std::abs(legacy) > threshold)
            return legacy;
    }
    if (!IsUseMobileInput())
        return 0.0f;
    const input_manager::State& state = input_manager::Get();
    const auto found = state.simulateAxis.find(name);
    if (found == state.simulateAxis.end())
        return 0.0f;
    return raw ? input_manager::Sign(found->second.Value()) : found->second.Value();
}

bool InputManager::GetKey(Engine::KeyCode key)
{
    return input_manager::KeyIn(key, input_manager::Phase::Held);
}

bool InputManager::GetKeyDown(Engine::KeyCode key)
{
    return input_manager::KeyIn(key, input_manager::Phase::Down);
}

bool InputManager::GetKeyUp(Engine::KeyCode key)
{
    return input_manager::KeyIn(key, input_manager::Phase::Up);
}

glm::vec3 InputManager::MousePosition()
{
    if (!input_manager::IsMobilePlatform())
        return Engine::Input::MousePosition();
    // No finger down: the last place the pointer was (the touchscreen also moves it), else the origin.
    if (const std::optional<Engine::Touch> touch = input_manager::PrimaryTouch())
        return {touch->position, 0.0f};
    return Engine::Input::MousePosition();
}

bool InputManager::GetMouseButton(int button)
{
    // Off a phone, only buttons 0 to 2 are passed on and other numbers read as false. On a phone
    // the number is ignored: the primary touch stands for whichever button is asked about.
    if (!input_manager::IsMobilePlatform())
        return button >= 0 && button <= 2 && Engine::Input::GetMouseButton(button);
    const std::optional<Engine::Touch> touch = input_manager::PrimaryTouch();
    return touch && touch->phase != Engine::TouchPhase::Ended && touch->phase != Engine::TouchPhase::Canceled;
}

bool InputManager::GetMouseButtonDown(int button)
{
    if (!input_manager::IsMobilePlatform())
        return button >= 0 && button <= 2 && Engine::Input::GetMouseButtonDown(button);
    const std::optional<Engine::Touch> touch = input_manager::PrimaryTouch();
    return touch && touch->phase == Engine::TouchPhase::Began;
}

bool InputManager::GetMouseButtonUp(int button)
{
    if (!input_manager::IsMobilePlatform())
        return button >= 0 && button <= 2 && Engine::Input::GetMouseButtonUp(button);
    const std::optional<Engine::Touch> touch = input_manager::PrimaryTouch();
    // A canceled touch counts as a release too, so a press that the system interrupts still gets
    // its up edge.
    return touch && (touch->phase == Engine::TouchPhase::Ended || touch->phase == Engine::TouchPhase::Canceled);
}

void InputManager::SetButtonDown(std::string_view name)
{
    input_manager::NameMap<SimulateButton>& buttons = input_manager::Get().simulateInputs;
    // The view is copied into a std::string only on the first write of a name; later writes reuse
    // the entry.
    auto found = buttons.find(name);
    if (found == buttons.end())
        found = buttons.emplace(std::string(name), SimulateButton{}).first;
    found->second.Press();
}

void InputManager::SetButtonUp(std::string_view name)
{
    input_manager::NameMap<SimulateButton>& buttons = input_manager::Get().simulateInputs;
    auto found = buttons.find(name);
    if (found == buttons.end())
        found = buttons.emplace(std::string(name), SimulateButton{}).first;
    found->second.Release();
}

void InputManager::SetKeyDown(Engine::KeyCode key)
{
    // Indexing creates the entry on first use, so a key needs no registration.
    input_manager::Get().simulateKeys[key].Press();
}

void InputManager::SetKeyUp(Engine::KeyCode key)
{
    input_manager::Get().simulateKeys[key].Release();
}

void InputManager::SetAxis(std::string_view name, float value)
{
    input_manager::NameMap<SimulateAxis>& axes = input_manager::Get().simulateAxis;
    auto found = axes.find(name);
    if (found == axes.end())
        found = axes.emplace(std::string(name), SimulateAxis{}).first;
    found->second.Update(value);
}

void InputManager::SetAxisPositive(std::string_view name)
{
    SetAxis(name, 1.0f);
}

void InputManager::SetAxisNegative(std::string_view name)
{
    SetAxis(name, -1.0f);
}

void InputManager::SetAxisZero(std::string_view name)
{
    SetAxis(name, 0.0f);
}

bool InputManager::HasInputSetting(std::string_view keyName)
{
    if (keyName.empty())
        return false;
    const Engine::Ref<InputSettingManager> manager = InputSettingManager::Singleton();
    return manager && manager->Settings().contains(std::string(keyName));
}

// Searches the asset once per name and answers from the cache after that. A miss is remembered as
// well, until Initialize clears the names. On false, `action` is left as the caller passed it.
bool InputManager::TryGetInputAction(std::string_view name, Engine::Ref<Engine::InputAction>& action)
{
    input_manager::State& state = input_manager::Get();
    if (!state.alreadyFindInputActionNames.contains(name)) {
        state.alreadyFindInputActionNames.emplace(name);
        const Engine::Ref<InputSettingManager> manager = InputSettingManager::Singleton();
        if (manager && manager->inputActionAsset) {
            if (Engine::Ref<Engine::InputAction> found = manager->inputActionAsset->FindAction(name)) {
                // The action is enabled here, on its first lookup, so that it is live before the
                // caller reads it.
                found->Enable();
                state.foundInputActions.insert_or_assign(std::string(name), found);
                action = found;
                return true;
            }
        }
    }
    if (const auto found = state.foundInputActions.find(name);
        found != state.foundInputActions.end() && found->second) {
        action = found->second;
        return true;
    }
    return false;
}

bool InputManager::IsKeyFromSettingActivated(std::string_view name, KeyPredicate predicate)
{
    if (!HasInputSetting(name))
        return false;
    const auto& bindings = InputSettingManager::Singleton()->Settings();
    // HasInputSetting has just confirmed both the manager and the entry, so neither is tested
    // again. Without that check, an unknown name would dereference the end iterator.
    const auto found = bindings.find(std::string(name));
    for (const Engine::KeyCode key : found->second)
        if (predicate(key))
            return true;
    return false;
}

// Hands out the live map for callers to edit: BaseMobileInputButton adds its claim on press and
// erases it on release.
std::unordered_map<std::int64_t, Engine::Ref<Engine::Object>>& InputManager::TouchedPointerIds()
{
    return input_manager::Get().touchedPointerIds;
}

Engine::Ref<Engine::Object> InputManager::PointerClaimer(std::int64_t pointerId)
{
    const auto& claims = input_manager::Get().touchedPointerIds;
    // Uses find because indexing would insert an empty claim for each pointer asked about.
    const auto found = claims.find(pointerId);
    return found == claims.end() ? Engine::Ref<Engine::Object>{} : found->second;
}

// Returns null for a name that has not been written. The pointer stays valid while other names are
// added, as unordered_map does not move its elements, but not past Initialize.
const InputManager::SimulateButton* InputManager::FindSimulateButton(std::string_view name)
{
    const auto& buttons = input_manager::Get().simulateInputs;
    const auto found = buttons.find(name);
    return found == buttons.end() ? nullptr : &found->second;
}

const InputManager::SimulateButton* InputManager::FindSimulateKey(Engine::KeyCode key)
{
    const auto& keys = input_manager::Get().simulateKeys;
    const auto found = keys.find(key);
    return found == keys.end() ? nullptr : &found->second;
}

const InputManager::SimulateAxis* InputManager::FindSimulateAxis(std::string_view name)
{
    const auto& axes = input_manager::Get().simulateAxis;
    const auto found = axes.find(name);
    return found == axes.end() ? nullptr : &found->second;
}

}  // namespace Korvane
