/*
 * Keeps one gyroscope state for the whole process and lets settings views change it. A view first
 * records the user's choice in its own member; Apply then copies that choice into the shared state
 * and writes it to the preferences. With applyImmediately on, Apply follows the choice directly,
 * otherwise it waits for a separate call. The static Load methods go the other way, from the
 * preferences into the shared state, and need no view.
 */
#include "client/ui/items/gyroscope_toggles.h"

#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/device/preferences.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"

DESCRIBE_ENUM(Korvane::GyroscopeMode, Off, ScopeOnly, Full);
DESCRIBE(Korvane::GyroscopEnabledToggle, Engine::Component,
         FIELDS(setting, toggleOff, toggleAdsOnly, toggleFull, settingGyroscopeObjects, applyImmediately),
         METHODS(OnClick, Apply));
DESCRIBE(Korvane::GyroscopeInvertEnabledToggle, Engine::Component, FIELDS(setting, toggle, button, applyImmediately),
         METHODS(OnToggle, OnClick, Apply));

namespace Korvane {

namespace gyroscope_toggles_cpp {

// Shared by both toggle classes. deviceGyroscope is derived from the mode in SetGyroscopeValue,
// the one place besides Reset that writes either of them.
struct State {
    GyroscopeMode currentMode = GyroscopeMode::Off;
    bool deviceGyroscope = false;
    bool isInvert = false;
};

State state;

State& Shared()
{
    return state;
}

void Reset()
{
    state = State();
}

// Defined after `state`, so the state is already initialised when the registration is constructed.
const Engine::ProcessReset::Registration reset{"Korvane.GyroscopeToggles", &Reset};

}  // namespace gyroscope_toggles_cpp

GyroscopeMode GyroscopEnabledToggle::CurrentMode()
{
    return gyroscope_toggles_cpp::Shared().currentMode;
}

bool GyroscopEnabledToggle::IsDeviceGyroscopeEnabled()
{
    return gyroscope_toggles_cpp::Shared().deviceGyroscope;
}

void GyroscopEnabledToggle::SetGyroscopeValue(GyroscopeMode mode)
{
    gyroscope_toggles_cpp::State& state = gyroscope_toggles_cpp::Shared();
    state.currentMode = mode;
    if (mode == GyroscopeMode::Off)
        state.deviceGyroscope = false;
    else if (mode == GyroscopeMode::ScopeOnly || mode == GyroscopeMode::Full)
        state.deviceGyroscope = true;
}

void GyroscopEnabledToggle::Load()
{
    SetGyroscopeValue(static_cast<GyroscopeMode>(Engine::Preferences::Shared().GetInt(SAVE_KEY, 0)));
}

void GyroscopEnabledToggle::Start()
{
    // Here the fallback is the view's own `setting`, while Load falls back to 0. With nothing
    // saved and `setting` Full, this gives 2, so the full toggle is on and the detail objects are
    // shown.
    const auto mode =
        static_cast<GyroscopeMode>(Engine::Preferences::Shared().GetInt(SAVE_KEY, static_cast<int>(setting)));
    _currentMode = mode;
    UpdateToggles(mode);
    // Must come before CheckSettingDetailGyro, which reads the device flag set here.
    SetGyroscopeValue(mode);
    CheckSettingDetailGyro();
    const auto listen = [this](const Engine::Ref<Engine::Toggle>& toggle, GyroscopeMode chosen) {
        if (toggle)
            toggle->onValueChanged.AddListener(*this, [this, chosen](bool isOn) {
                // A toggle also raises this event when it switches off. Only the one switching on
                // names the new mode, so the other event is dropped.
                if (isOn)
                    OnToggle(chosen);
            });
    };
    listen(toggleOff, GyroscopeMode::Off);
    listen(toggleAdsOnly, GyroscopeMode::ScopeOnly);
    listen(toggleFull, GyroscopeMode::Full);
}

void GyroscopEnabledToggle::OnDestroy()
{
    // The listeners hold a raw `this`, so they must be gone before the component is.
    for (const Engine::Ref<Engine::Toggle>& toggle : {toggleOff, toggleAdsOnly, toggleFull})
        if (toggle)
            toggle->onValueChanged.RemoveListeners(*this);
}

void GyroscopEnabledToggle::UpdateToggles(GyroscopeMode mode)
{
    // Set without notifying, so showing a mode never reaches OnToggle and cannot apply or save it.
    if (toggleOff)
        toggleOff->SetIsOnWithoutNotify(mode == GyroscopeMode::Off);
    if (toggleAdsOnly)
        toggleAdsOnly->SetIsOnWithoutNotify(mode == GyroscopeMode::ScopeOnly);
    if (toggleFull)
        toggleFull->SetIsOnWithoutNotify(mode == GyroscopeMode::Full);
}

void GyroscopEnabledToggle::CheckSettingDetailGyro()
{
    const bool enabled = IsDeviceGyroscopeEnabled();
    for (const Engine::Ref<Engine::SceneObject>& object : settingGyroscopeObjects)
        if (object)
            object->SetActive(enabled);
}

void GyroscopEnabledToggle::OnToggle(GyroscopeMode mode)
{
    _currentMode = mode;
    if (applyImmediately)
        Apply();
}

void GyroscopEnabledToggle::OnClick()
{
    // Chooses nothing itself; it applies again the mode last taken from Start or OnToggle.
    if (applyImmediately)
        Apply();
}

void GyroscopEnabledToggle::Apply()
{
    SetGyroscopeValue(_currentMode);
    CheckSettingDetailGyro();
    Engine::Preferences& preferences = Engine::Preferences::Shared();
    preferences.SetInt(SAVE_KEY, static_cast<int>(_currentMode));
    preferences.Save();
}

bool GyroscopeInvertEnabledToggle::IsInvert()
{
    return gyroscope_toggles_cpp::Shared().isInvert;
}

void GyroscopeInvertEnabledToggle::SetGyroscopeInvertValue(bool isInvert)
{
    gyroscope_toggles_cpp::Shared().isInvert = isInvert;
}

void GyroscopeInvertEnabledToggle::Load()
{
    // Values above 0 mean inverted, so 1 gives true while 0 and negative numbers give false.
    SetGyroscopeInvertValue(Engine::Preferences::Shared().GetInt(SAVE_KEY, IsInvert() ? 1 : 0) > 0);
}

void GyroscopeInvertEnabledToggle::Start()
{
    if (toggle) {
        // On when this view's choice is the one in force: a view with `setting` false shows as on
        // while the inversion is off.
        toggle->SetIsOnWithoutNotify(setting == IsInvert());
        toggle->onValueChanged.AddListener(*this, &GyroscopeInvertEnabledToggle::OnToggle);
    }
    if (button)
        button->onClick.AddListener(*this, &GyroscopeInvertEnabledToggle::OnClick);
}

void GyroscopeInvertEnabledToggle::OnDestroy()
{
    if (toggle)
        toggle->onValueChanged.RemoveListeners(*this);
    if (button)
        button->onClick.RemoveListeners(*this);
}

void GyroscopeInvertEnabledToggle::OnToggle(bool isOn)
{
    _isOn = isOn;
    // Switching off only clears _isOn. The shared value stays until a view that is switched on
    // applies its own.
    if (isOn && applyImmediately)
        Apply();
}

void GyroscopeInvertEnabledToggle::OnClick()
{
    if (!applyImmediately)
        return;
    // A click counts as choosing this view, and Apply would return early without the flag.
    _isOn = true;
    Apply();
}

void GyroscopeInvertEnabledToggle::Apply()
{
    // Keeps a view that is not chosen from overwriting the choice of another. With _isOn true and
    // `setting` false, 0 is stored.
    if (!_isOn)
        return;
    SetGyroscopeInvertValue(setting);
    Engine::Preferences& preferences = Engine::Preferences::Shared();
    preferences.SetInt(SAVE_KEY, setting ? 1 : 0);
    preferences.Save();
}

}  // namespace Korvane
