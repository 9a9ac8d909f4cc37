/*
 * Switches the engine between quality presets and keeps the flag that tells whether single options
 * override the preset. Both the one-preset-per-component option and the stepping button end in
 * ApplyPreset, which sets the level, stores it and clears the flag. MarkAsCustomLevel sets the
 * flag, and the Load methods of the pipeline options read it through IsCustomQualityLevel.
 */
#include "client/ui/scenes/settings_quality_level.h"

#include "engine/base/describe.h"
#include "engine/render/graphics_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/text_graphic.h"

DESCRIBE(Korvane::GraphicSettings::QualityLevelSetting, Korvane::GraphicSettings::GraphicChoiceSetting,
         FIELDS(setting));
DESCRIBE(Korvane::GraphicSettings::QualityLevelSettingIncreaseButton, Engine::Component,
         FIELDS(applyImmediately, qualitySettings, currentIndex, text, richText), METHODS(Apply, OnClick, UpdateValue));

namespace Korvane::GraphicSettings {

namespace settings_quality_level_cpp {

// Does not check `level`; callers pass their own number. The flag is cleared along with storing
// the level, and one save covers both, so the preferences do not keep a new preset with an old
// custom flag.
void ApplyPreset(int level)
{
    Target::Settings().SetQualityLevel(level);
    Stored::SetInt(QualityLevelSetting::SAVE_KEY, level);
    Stored::SetInt(QualityLevelSetting::SAVE_KEY_CUSTOM_LEVEL, 0);
    Stored::Save();
}

}  // namespace settings_quality_level_cpp

void QualityLevelSetting::MarkAsCustomLevel()
{
    Stored::SetInt(SAVE_KEY_CUSTOM_LEVEL, 1);
    Stored::Save();
}

bool QualityLevelSetting::IsCustomQualityLevel()
{
    // A flag that was never stored counts as not custom, as do 0 and negative numbers.
    return Stored::Int(SAVE_KEY_CUSTOM_LEVEL).value_or(0) > 0;
}

void QualityLevelSetting::Load()
{
    const std::optional<int> stored = Stored::Int(SAVE_KEY);
    const int count = static_cast<int>(Target::Settings().Presets().size());
    // With three presets, 0 to 2 are accepted, while 3 or -1 keeps the engine's level.
    if (stored && *stored >= 0 && *stored < count)
        Target::Settings().SetQualityLevel(*stored);
}

// Replaces the base class's Apply, because a preset has to clear the custom-level flag where other
// options set it. That is why ApplyValue is empty.
void QualityLevelSetting::Apply()
{
    if (_isOn)
        settings_quality_level_cpp::ApplyPreset(setting);
}

bool QualityLevelSetting::IsCurrent() const
{
    return Target::Settings().QualityLevel() == setting;
}

void QualityLevelSettingIncreaseButton::Awake()
{
    _button = GetComponent<Engine::Button>();
    if (_button)
        _button->onClick.AddListener(*this, &QualityLevelSettingIncreaseButton::OnClick);
    currentIndex = Target::Settings().QualityLevel();
    if (currentIndex >= static_cast<int>(qualitySettings.size())) {
        // A level beyond the labels is replaced by the first at once.
        currentIndex = 0;
        UpdateValue();
        if (applyImmediately)
            Apply();
    }
    ShowLabel();
}

void QualityLevelSettingIncreaseButton::OnDestroy()
{
    if (_button)
        _button->onClick.RemoveListener(*this, &QualityLevelSettingIncreaseButton::OnClick);
}

void QualityLevelSettingIncreaseButton::OnClick()
{
    ++currentIndex;
    UpdateValue();
    if (applyImmediately)
        Apply();
}

void QualityLevelSettingIncreaseButton::UpdateValue()
{
    // Wraps the step made by OnClick: with three labels, a click at index 2 gives 3, which becomes
    // 0.
    if (currentIndex >= static_cast<int>(qualitySettings.size()) || currentIndex < 0)
        currentIndex = 0;
    ShowLabel();
}

void QualityLevelSettingIncreaseButton::ShowLabel()
{
    // Still needed after UpdateValue: with an empty label list, index 0 is out of range too.
    if (currentIndex < 0 || currentIndex >= static_cast<int>(qualitySettings.size()))
        return;
    const std::string& label = qualitySettings[static_cast<std::size_t>(currentIndex)];
    if (text)
        text->SetText(label);
    if (richText)
        richText->SetText(label);
}

void QualityLevelSettingIncreaseButton::Apply()
{
    settings_quality_level_cpp::ApplyPreset(currentIndex);
}

}  // namespace Korvane::GraphicSettings
