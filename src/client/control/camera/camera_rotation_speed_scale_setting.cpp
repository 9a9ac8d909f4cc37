/*
 * Connects a slider, two step buttons and a text to one stored camera rotation speed scale. A
 * change of the slider reaches OnValueChanged, which writes the value to a cache and to the
 * preferences and refreshes the text; the buttons only move the slider. The cache is shared by all
 * instances and by the static reader, so a new value is seen by the next read of the same key.
 */
#include "client/control/camera/camera_rotation_speed_scale_setting.h"

#include "client/ui/framework/text_wrapper.h"

#include "engine/base/describe.h"
#include "engine/base/format.h"
#include "engine/base/number_format.h"
#include "engine/base/process_reset.h"
#include "engine/device/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"

#include <tsl/ordered_map.h>

DESCRIBE(Korvane::CameraRotationSpeedScaleSetting, Engine::Component,
         FIELDS(slider, textScaleValue, valueFormat, valueTextMultiplicator, minValue, maxValue, defaultValue,
                valueChangeStepOnClick, buttonIncrease, buttonDecrease, cameraRotationSpeedScaleSaveKey),
         METHODS(OnValueChanged, OnClickIncrease, OnClickDecrease));

namespace Korvane {

namespace CameraRotationSpeedScaleSettingCache {

// A function-local static is built on first use, so code that runs during static initialisation
// can reach the map too.
tsl::ordered_map<std::string, float>& Scales()
{
    static tsl::ordered_map<std::string, float> scales;
    return scales;
}

void Reset()
{
    Scales().clear();
}

// Hands Reset to the process reset at static initialisation. Once the map is cleared, the next
// read of a key goes back to the preferences.
const Engine::ProcessReset::Registration registration{"CameraRotationSpeedScaleSetting", &Reset};

}  // namespace CameraRotationSpeedScaleSettingCache

float CameraRotationSpeedScaleSetting::GetCameraRotationSpeedScaleByKey(std::string_view key, float defaultValue)
{
    if (key.empty())
        return defaultValue;
    auto& scales = CameraRotationSpeedScaleSettingCache::Scales();
    const auto found = scales.find(std::string(key));
    if (found != scales.end())
        return found->second;
    const float value = Engine::Preferences::Shared().GetFloat(key, defaultValue);
    // The fallback is cached like a stored value: if the first read yields 1.0 from its default, a
    // later read passing 2.0 still gets 1.0 until a setter call or a reset.
    scales.emplace(std::string(key), value);
    return value;
}

float CameraRotationSpeedScaleSetting::CameraRotationSpeedScale() const
{
    return GetCameraRotationSpeedScaleByKey(cameraRotationSpeedScaleSaveKey, defaultValue);
}

void CameraRotationSpeedScaleSetting::SetCameraRotationSpeedScale(float value)
{
    if (cameraRotationSpeedScaleSaveKey.empty())
        return;
    // The cache has to be written along with the preference, because the reader does not look at
    // the preferences again once a key is cached.
    CameraRotationSpeedScaleSettingCache::Scales()[cameraRotationSpeedScaleSaveKey] = value;
    Engine::Preferences::Shared().SetFloat(cameraRotationSpeedScaleSaveKey, value);
    Engine::Preferences::Shared().Save();
}

void CameraRotationSpeedScaleSetting::Awake()
{
    if (slider) {
        slider->SetMinValue(minValue);
        slider->SetMaxValue(maxValue);
        // The range is set before the value, so the value is not judged against the slider's
        // former limits. Setting it without notification, and adding the listener afterwards,
        // keeps opening the screen from saving anything.
        slider->SetValueWithoutNotify(CameraRotationSpeedScale());
        slider->onValueChanged.AddListener(*this, &CameraRotationSpeedScaleSetting::OnValueChanged);
    }
    if (buttonIncrease)
        buttonIncrease->onClick.AddListener(*this, &CameraRotationSpeedScaleSetting::OnClickIncrease);
    if (buttonDecrease)
        buttonDecrease->onClick.AddListener(*this, &CameraRotationSpeedScaleSetting::OnClickDecrease);
    // No notification was sent above, so the text has to be filled in here; this also works
    // without a slider.
    ShowValue(CameraRotationSpeedScale());
}

void CameraRotationSpeedScaleSetting::OnDestroy()
{
    if (slider)
        slider->onValueChanged.RemoveListener(*this, &CameraRotationSpeedScaleSetting::OnValueChanged);
    if (buttonIncrease)
        buttonIncrease->onClick.RemoveListener(*this, &CameraRotationSpeedScaleSetting::OnClickIncrease);
    if (buttonDecrease)
        buttonDecrease->onClick.RemoveListener(*this, &CameraRotationSpeedScaleSetting::OnClickDecrease);
}

void CameraRotationSpeedScaleSetting::ShowValue(float value)
{
    if (!textScaleValue)
        return;
    // With the default multiplier and format, a scale of 1.25 becomes 125, then 125.00, and is
    // shown as 125.00%.
    const std::string number = Engine::Strings::FormatNumber(value * valueTextMultiplicator, "N2");
    textScaleValue->SetText(Engine::Strings::Format(valueFormat, number));
}

void CameraRotationSpeedScaleSetting::OnValueChanged(float value)
{
    SetCameraRotationSpeedScale(value);
    ShowValue(value);
}

void CameraRotationSpeedScaleSetting::OnClickIncrease()
{
    // Goes through the notifying setter so that OnValueChanged does the saving and the text: 1.0
    // with a step of 0.01 gives 1.01, shown as 101.00%. Without a slider the button has no effect.
    if (slider)
        slider->SetValue(slider->Value() + valueChangeStepOnClick);
}

void CameraRotationSpeedScaleSetting::OnClickDecrease()
{
    if (slider)
        slider->SetValue(slider->Value() - valueChangeStepOnClick);
}

}  // namespace Korvane
