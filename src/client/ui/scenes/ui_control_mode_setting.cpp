/*
 * Keeps one control mode value for the whole process and lets each option component write it.
 * Toggle and button events both end in Apply, which acts only when the option's own on-flag is
 * set. Load carries the stored number back into the shared value, and Start compares that value
 * with the option to preset its toggle, so Load has to run before Start for the toggle to show a
 * stored choice.
 */
#include "client/ui/scenes/ui_control_mode_setting.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/device/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"

DESCRIBE_ENUM(Korvane::UIControlModeSetting::Setting, NoMoveAndFixedAttack, NoMoveAndFloatingAttack,
              HasFixedMoveAndFixedAttack);
DESCRIBE(Korvane::UIControlModeSetting, Engine::Component, FIELDS(setting, toggle, button, applyImmediately),
         METHODS(OnToggle, OnClick, Apply));

namespace Korvane {

namespace ui_control_mode_setting_cpp {

// The static is built on first use, so code that runs during static initialisation can call this
// in any order.
UIControlModeSetting::Setting& Current()
{
    static UIControlModeSetting::Setting current = UIControlModeSetting::Setting::NoMoveAndFixedAttack;
    return current;
}

void Reset()
{
    Current() = UIControlModeSetting::Setting::NoMoveAndFixedAttack;
}

const Engine::ProcessReset::Registration reset{"Korvane.UIControlModeSetting", &Reset};

}  // namespace ui_control_mode_setting_cpp

UIControlModeSetting::Setting UIControlModeSetting::CurrentSetting()
{
    return ui_control_mode_setting_cpp::Current();
}

void UIControlModeSetting::SetCurrentSetting(Setting value)
{
    ui_control_mode_setting_cpp::Current() = value;
}

void UIControlModeSetting::Start()
{
    if (toggle) {
        // Set without notifying, so that presetting the toggle does not run OnToggle and write the
        // preferences.
        toggle->SetIsOnWithoutNotify(CurrentSetting() == setting);
        toggle->onValueChanged.AddListener(*this, &UIControlModeSetting::OnToggle);
    }
    if (button)
        button->onClick.AddListener(*this, &UIControlModeSetting::OnClick);
}

void UIControlModeSetting::OnDestroy()
{
    if (toggle)
        toggle->onValueChanged.RemoveListeners(*this);
    if (button)
        button->onClick.RemoveListeners(*this);
}

void UIControlModeSetting::OnToggle(bool isOn)
{
    _isOn = isOn;
    if (isOn && applyImmediately)
        Apply();
}

void UIControlModeSetting::OnClick()
{
    if (!applyImmediately)
        return;
    // A click carries no on or off value, so the flag that Apply tests is set here.
    _isOn = true;
    Apply();
}

void UIControlModeSetting::Apply()
{
    if (!_isOn)
        return;
    // The shared value changes before the save, so a failed write still leaves the mode in force
    // for this run.
    SetCurrentSetting(setting);
    Engine::Preferences& preferences = Engine::Preferences::Shared();
    preferences.SetInt(SAVE_KEY, static_cast<int>(setting));
    const Engine::FileIo::FileResult result = preferences.Save();
    if (!result)
        Engine::Log::Error("UIControlModeSetting", "the control mode was not saved: {}", result.error);
}

void UIControlModeSetting::Load()
{
    Engine::Preferences& preferences = Engine::Preferences::Shared();
    if (!preferences.HasKey(SAVE_KEY))
        return;
    const int value = preferences.GetInt(SAVE_KEY);
    // A stored -1 or 3 is ignored and the current value stays. The upper bound is the last
    // enumerator, so a mode added after it has to move this bound.
    if (value >= 0 && value <= static_cast<int>(Setting::HasFixedMoveAndFixedAttack))
        SetCurrentSetting(static_cast<Setting>(value));
}

}  // namespace Korvane
