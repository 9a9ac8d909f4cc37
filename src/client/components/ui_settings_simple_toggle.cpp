/*
 * Connects an optional toggle and button to one saved setting. Start shows the stored value and
 * adds the listeners, and OnDestroy removes the same ones. Both listeners record the state in
 * `_isOn` and, when it is on, call Apply, which writes and saves.
 */
#include "client/components/ui_settings_simple_toggle.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/device/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"

DESCRIBE_ENUM(Korvane::UISettingsSimpleToggle::Setting, Off, On);
DESCRIBE(Korvane::UISettingsSimpleToggle, Engine::Component, FIELDS(key, defaultActiveState, setting, toggle, button),
         METHODS(OnToggle, OnClick, Apply));

namespace Korvane {

void UISettingsSimpleToggle::Start()
{
    if (toggle) {
        const int stored =
            Engine::Preferences::Shared().GetInt(UISettingToggleUtils::GetSaveKey(key), defaultActiveState ? 1 : 0);
        // Set without notifying, and before the listener is added, so that showing the stored
        // value does not write `setting`. With nothing stored and `defaultActiveState` true, the
        // fallback 1 shows the toggle on.
        toggle->SetIsOnWithoutNotify(stored == 1);
        toggle->onValueChanged.AddListener(*this, &UISettingsSimpleToggle::OnToggle);
    }
    if (button)
        button->onClick.AddListener(*this, &UISettingsSimpleToggle::OnClick);
}

void UISettingsSimpleToggle::OnDestroy()
{
    if (toggle)
        toggle->onValueChanged.RemoveListener(*this, &UISettingsSimpleToggle::OnToggle);
    if (button)
        button->onClick.RemoveListener(*this, &UISettingsSimpleToggle::OnClick);
}

void UISettingsSimpleToggle::OnToggle(bool isOn)
{
    _isOn = isOn;
    if (_isOn)
        Apply();
}

void UISettingsSimpleToggle::OnClick()
{
    _isOn = true;
    Apply();
}

void UISettingsSimpleToggle::Apply()
{
    // Start leaves `_isOn` false, so a direct call writes nothing until a click or a switch to on,
    // even if the toggle is shown on.
    if (!_isOn)
        return;
    UISettingToggleUtils::SetValue(key, static_cast<int>(setting));
    const Engine::FileIo::FileResult result = Engine::Preferences::Shared().Save();
    if (!result.ok)
        Engine::Log::Error("UISettingsSimpleToggle", "the setting {} was not saved: {}",
                           UISettingToggleUtils::GetSaveKey(key), result.error);
}

}  // namespace Korvane
