/*
 * Sets up a slider at start and formats its value for an optional text. The two button actions
 * write to the slider first, then pass the value read back from it to OnValueChanged, so the text
 * follows what the slider holds.
 */
#include "client/components/slider_setting.h"

#include "client/ui/framework/text_wrapper.h"
#include "engine/base/describe.h"
#include "engine/base/format.h"
#include "engine/base/number_format.h"
#include "engine/ui/slider.h"

DESCRIBE(Korvane::SliderSetting, Engine::Component,
         FIELDS(slider, textScaleValue, minValue, maxValue, defaultValue, valueFormat),
         METHODS(OnValueChanged, AddValue, SetToMaximumValue));

namespace Korvane {

void SliderSetting::Start()
{
    if (!slider)
        return;
    // The range is set before the value, so the default is applied with the new limits in place.
    slider->SetMinValue(minValue);
    slider->SetMaxValue(maxValue);
    slider->SetValue(defaultValue);
}

void SliderSetting::OnValueChanged(float value)
{
    // With the default format, 75.2 becomes "75" and then "75%".
    if (textScaleValue)
        textScaleValue->SetText(Engine::Strings::Format(valueFormat, Engine::Strings::FormatNumber(value, "N0")));
}

void SliderSetting::AddValue(float numAdd)
{
    if (!slider)
        return;
    slider->SetValue(slider->Value() + numAdd);
    OnValueChanged(slider->Value());
}

void SliderSetting::SetToMaximumValue()
{
    if (!slider)
        return;
    slider->SetValue(slider->MaxValue());
    OnValueChanged(slider->Value());
}

}  // namespace Korvane
