/*
 * Gives the graphics options their common ground: the settings object they write to, checked
 * access to stored preferences, and the base behaviour of toggle, button and slider options. A
 * user's input reaches a listener, which may call Apply; Apply has the subclass set and store its
 * value, saves the preferences and, where it applies, marks the quality level as custom. Listeners
 * are added in Start and removed in OnDestroy. Without a renderer, one shared headless settings
 * object takes the values instead.
 */
#include "client/ui/scenes/settings_graphic_setting.h"

#include "client/ui/scenes/settings_quality_level.h"
#include "engine/base/describe.h"
#include "engine/base/number_format.h"
#include "engine/base/process_reset.h"
#include "engine/device/preferences.h"
#include "engine/render/graphics_device.h"
#include "engine/render/graphics_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_graphic.h"
#include "engine/ui/toggle.h"

#include <cmath>
#include <limits>
#include <memory>

DESCRIBE(Korvane::GraphicSettings::GraphicChoiceSetting, Engine::Component, FIELDS(toggle, button, applyImmediately),
         METHODS(Apply, OnToggle, OnClick));
DESCRIBE(Korvane::GraphicSettings::GraphicSliderSetting, Engine::Component,
         FIELDS(slider, valueChangeStepOnClick, buttonIncrease, buttonDecrease, textValue, richTextValue, valueFormat,
                applyImmediately),
         METHODS(Apply, OnValueChanged, OnClickIncrease, OnClickDecrease));

namespace Korvane::GraphicSettings {

namespace settings_graphic_setting_cpp {

std::unique_ptr<Engine::GraphicsSettings> s_headless;

void Reset()
{
    s_headless.reset();
}

// Hooks Reset into the process reset, so headless values do not carry over past one.
const Engine::ProcessReset::Registration registration{"GraphicSettings.Target", &Reset};

}  // namespace settings_graphic_setting_cpp

Engine::GraphicsSettings& Target::Settings()
{
    if (Engine::Renderer* renderer = Engine::RenderSystem::CurrentRenderer())
        return renderer->Settings();
    // Created on first use and then shared, so a value set without a renderer can be read back by
    // later calls.
    auto& headless = settings_graphic_setting_cpp::s_headless;
    if (!headless)
        headless = std::make_unique<Engine::GraphicsSettings>();
    return *headless;
}

std::vector<Engine::Resolution> Target::Resolutions()
{
    if (Engine::Renderer* renderer = Engine::RenderSystem::CurrentRenderer())
        return renderer->Device().Resolutions();
    // With no device to ask, the list holds just the present or default size, so it is not empty.
    return {WindowResolution()};
}

Engine::Resolution Target::WindowResolution()
{
    if (Engine::Renderer* renderer = Engine::RenderSystem::CurrentRenderer()) {
        Engine::Resolution current = renderer->Device().CurrentResolution();
        // The width and height come from the screen size; the other fields of the device's current
        // resolution are kept.
        const glm::ivec2 size = renderer->Device().ScreenSize();
        current.width = size.x;
        current.height = size.y;
        return current;
    }
    Engine::Resolution wanted = Settings().ScreenResolution();
    // One side at zero or below is enough to replace both, so 1920x0 becomes 1280x720.
    if (wanted.width <= 0 || wanted.height <= 0) {
        wanted.width = 1280;
        wanted.height = 720;
    }
    return wanted;
}

void Target::SetResolution(const Engine::Resolution& resolution)
{
    Settings().SetScreenResolution(resolution);
}

std::optional<int> Stored::Int(const std::string& key)
{
    const Engine::Preferences& preferences = Engine::Preferences::Shared();
    if (!preferences.HasKey(key))
        return std::nullopt;
    // A value of another kind reads as the fall-back, so two different fall-backs tell it apart.
    const int low = preferences.GetInt(key, std::numeric_limits<int>::min());
    // A real int reads the same both times, even when it equals a fall-back: a stored minimum
    // gives the minimum twice and is returned.
    const int high = preferences.GetInt(key, std::numeric_limits<int>::max());
    if (low != high)
        return std::nullopt;
    return low;
}

std::optional<float> Stored::Float(const std::string& key)
{
    const Engine::Preferences& preferences = Engine::Preferences::Shared();
    if (!preferences.HasKey(key))
        return std::nullopt;
    // NaN as the fall-back needs one read only: isfinite rejects it, along with any infinity or
    // NaN that was really stored.
    const float value = preferences.GetFloat(key, std::numeric_limits<float>::quiet_NaN());
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

void Stored::SetInt(const std::string& key, int value)
{
    Engine::Preferences::Shared().SetInt(key, value);
}

void Stored::SetFloat(const std::string& key, float value)
{
    Engine::Preferences::Shared().SetFloat(key, value);
}

void Stored::Save()
{
    Engine::Preferences::Shared().Save();
}

void GraphicChoiceSetting::Start()
{
    if (toggle) {
        // Set without notifying and before the listener is added, so opening the screen does not
        // apply or store anything.
        toggle->SetIsOnWithoutNotify(IsCurrent());
        toggle->onValueChanged.AddListener(*this, &GraphicChoiceSetting::OnToggle);
    }
    if (button)
        button->onClick.AddListener(*this, &GraphicChoiceSetting::OnClick);
}

void GraphicChoiceSetting::OnDestroy()
{
    if (toggle)
        toggle->onValueChanged.RemoveListener(*this, &GraphicChoiceSetting::OnToggle);
    if (button)
        button->onClick.RemoveListener(*this, &GraphicChoiceSetting::OnClick);
}

void GraphicChoiceSetting::Apply()
{
    // When several choices share one key and are applied together, those not switched on must do
    // nothing, or the last one would overwrite the selected value.
    if (!_isOn)
        return;
    ApplyValue();
    Stored::Save();
    // The flag is what lets quality options load again at the next start; options whose IsCustom
    // is false leave it alone.
    if (IsCustom())
        QualityLevelSetting::MarkAsCustomLevel();
}

void GraphicChoiceSetting::OnToggle(bool isOn)
{
    // Recorded in both directions, so a choice switched off again is skipped by a later Apply.
    _isOn = isOn;
    if (isOn && applyImmediately)
        Apply();
}

void GraphicChoiceSetting::OnClick()
{
    if (!applyImmediately)
        return;
    // A button carries no on state, so the click sets it here; otherwise Apply would return at
    // once.
    _isOn = true;
    Apply();
}

void GraphicSliderSetting::Start()
{
    if (!slider)
        return;
    // The range comes first, then the value, then the listener, so the initial value is not taken
    // for a user's change.
    PrepareSlider(*slider);
    slider->SetValueWithoutNotify(CurrentValue());
    slider->onValueChanged.AddListener(*this, &GraphicSliderSetting::OnValueChanged);
    if (buttonIncrease)
        buttonIncrease->onClick.AddListener(*this, &GraphicSliderSetting::OnClickIncrease);
    if (buttonDecrease)
        buttonDecrease->onClick.AddListener(*this, &GraphicSliderSetting::OnClickDecrease);
    UpdateLabels(slider->Value());
}

void GraphicSliderSetting::OnDestroy()
{
    if (slider)
        slider->onValueChanged.RemoveListener(*this, &GraphicSliderSetting::OnValueChanged);
    if (buttonIncrease)
        buttonIncrease->onClick.RemoveListener(*this, &GraphicSliderSetting::OnClickIncrease);
    if (buttonDecrease)
        buttonDecrease->onClick.RemoveListener(*this, &GraphicSliderSetting::OnClickDecrease);
}

void GraphicSliderSetting::Apply()
{
    if (!slider)
        return;
    ApplyValue(slider->Value());
    Stored::Save();
    // Unlike the choice options, a slider has no on state and no IsCustom test: applying it marks
    // the level as custom each time.
    QualityLevelSetting::MarkAsCustomLevel();
}

void GraphicSliderSetting::OnValueChanged(float value)
{
    if (applyImmediately)
        Apply();
    UpdateLabels(value);
}

void GraphicSliderSetting::OnClickIncrease()
{
    // SetValue is used rather than SetValueWithoutNotify, so a click takes the same path through
    // OnValueChanged as a drag.
    if (slider)
        slider->SetValue(slider->Value() + valueChangeStepOnClick);
}

void GraphicSliderSetting::OnClickDecrease()
{
    if (slider)
        slider->SetValue(slider->Value() - valueChangeStepOnClick);
}

void GraphicSliderSetting::UpdateLabels(float value)
{
    std::string label = valueFormat;
    const std::string number = Engine::Strings::FormatNumber(ShownValue(value), "N0");
    // Replaces every {0} and resumes after the inserted number, so inserted text is not searched
    // again. For resolution scaling, 0.75 is shown as 75 and "{0} %" becomes "75 %".
    for (std::size_t at = label.find("{0}"); at != std::string::npos; at = label.find("{0}", at + number.size()))
        label.replace(at, 3, number);
    if (textValue)
        textValue->SetText(label);
    if (richTextValue)
        richTextValue->SetText(label);
}

}  // namespace Korvane::GraphicSettings
