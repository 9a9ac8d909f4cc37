/*
 * Turns a current value and a maximum into one fill ratio from 0 to 1 and pushes it to the
 * optional text, image and slider. Update writes the text at once; with smoothTransition on, an
 * active widget gets a per-frame coroutine that eases it to the ratio, while an inactive one is
 * set directly. The image and the slider each keep their own routine handle, so a new Update
 * replaces a run still heading for an older ratio. The zero or non-zero callback comes last and
 * does not wait for the smoothing to end.
 */
#include "client/ui/character/ui_gage_value.h"

#include "client/ui/framework/text_wrapper.h"
#include "engine/base/describe.h"
#include "engine/base/format.h"
#include "engine/base/number_format.h"
#include "engine/base/task.h"
#include "engine/base/time.h"
#include "engine/base/wait.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <limits>

DESCRIBE_ENUM(Korvane::UIGageValue::DisplayType, CurrentByMax, Percentage);
DESCRIBE_RECORD(Korvane::UIGageValue, FIELDS(displayType, textValue, imageGage, maxValueGauge, sliderGage,
                                             smoothTransition, smoothingSpeed, formatCurrentByMax, formatCurrentAmount,
                                             formatMaxAmount, formatPercentage, formatPercentageAmount));

namespace Korvane {

namespace ui_gage_value_cpp {

bool Approximately(float a, float b)
{
    // The tolerance is a millionth of the larger magnitude. The tiny floor keeps it above zero, so
    // that 0 against 0 still passes the strict comparison.
    const float tolerance =
        std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), 8.0f * std::numeric_limits<float>::denorm_min());
    return std::fabs(b - a) < tolerance;
}

float StepTowards(float value, float target, float smoothingSpeed)
{
    // The clamp stops a long frame from overshooting. At speed 10, a frame of 0.02 s covers a
    // fifth of the remaining gap (0.5 towards 1.0 gives 0.6), and one longer than 0.1 s lands on
    // the target.
    const float t = std::clamp(Engine::Time::DeltaTime() * smoothingSpeed, 0.0f, 1.0f);
    return value + (target - value) * t;
}

// The gauge record may go away with its owner while a run goes on, so a run holds copies of what it needs.
Engine::Task<void> SmoothUpdateImageGageRoutine(Engine::Ref<Engine::ImageGraphic> image, float targetRate,
                                                float smoothingSpeed, std::function<void()> beforeAnimateValue,
                                                std::function<void()> afterAnimateValue)
{
    if (beforeAnimateValue)
        beforeAnimateValue();
    // Tested again after each wait: if the reference has become empty, the run ends without
    // afterAnimateValue.
    while (image) {
        if (Approximately(image->FillAmount(), targetRate)) {
            if (afterAnimateValue)
                afterAnimateValue();
            co_return;
        }
        image->SetFillAmount(StepTowards(image->FillAmount(), targetRate, smoothingSpeed));
        co_await Engine::Wait::NextFrame();
    }
}

// Same steps as the image run. The ratio is written as the slider's value, so the slider's maximum
// must already be 1.
Engine::Task<void> SmoothUpdateSliderGageRoutine(Engine::Ref<Engine::Slider> slider, float targetRate,
                                                 float smoothingSpeed, std::function<void()> beforeAnimateValue,
                                                 std::function<void()> afterAnimateValue)
{
    if (beforeAnimateValue)
        beforeAnimateValue();
    while (slider) {
        if (Approximately(slider->Value(), targetRate)) {
            if (afterAnimateValue)
                afterAnimateValue();
            co_return;
        }
        slider->SetValue(StepTowards(slider->Value(), targetRate, smoothingSpeed));
        co_await Engine::Wait::NextFrame();
    }
}

}  // namespace ui_gage_value_cpp

void UIGageValue::Update(std::int32_t current, std::int32_t max)
{
    Update(static_cast<float>(current), static_cast<float>(max));
}

void UIGageValue::Update(float current, float max)
{
    // 30 of 120 gives 0.25, 150 of 100 gives 1 and -5 of 100 gives 0. A maximum of 0 is caught
    // before the division.
    const float rate = max == 0.0f ? 1.0f : std::clamp(current / max, 0.0f, 1.0f);
    _targetRate = rate;

    if (textValue) {
        if (displayType == DisplayType::Percentage) {
            // Built from the clamped ratio, so 150 of 100 is written as 100, unlike the
            // current/max text.
            textValue->SetText(Engine::Strings::Format(
                formatPercentage.ToFormat(), Engine::Strings::FormatNumber(rate * 100.0f, formatPercentageAmount)));
        } else {
            textValue->SetText(Engine::Strings::Format(formatCurrentByMax.ToFormat(),
                                                       Engine::Strings::FormatNumber(current, formatCurrentAmount),
                                                       Engine::Strings::FormatNumber(max, formatMaxAmount)));
        }
    }

    if (smoothTransition) {
        if (imageGage) {
            if (imageGage->IsActiveAndEnabled())
                StartImageRoutine(rate);
            else
                imageGage->SetFillAmount(rate);
        }
        if (sliderGage) {
            sliderGage->SetMaxValue(1.0f);
            if (sliderGage->IsActiveAndEnabled())
                StartSliderRoutine(rate);
            else
                sliderGage->SetValue(rate);
        }
    } else {
        if (imageGage)
            imageGage->SetFillAmount(rate);
        if (sliderGage) {
            sliderGage->SetMaxValue(1.0f);
            sliderGage->SetValue(rate);
        }
    }

    // Decided by the raw current value, not the ratio: 0 of 0 fills the gauge yet reports zero.
    if (current <= 0.0f) {
        if (onCurrentReachedZero)
            onCurrentReachedZero();
    } else if (onCurrentNotReachZero) {
        onCurrentNotReachZero();
    }
}

void UIGageValue::SetVisible(bool isVisible)
{
    if (textValue)
        textValue->SetSceneObjectActive(isVisible);
    if (imageGage)
        imageGage->Owner().SetActive(isVisible);
    if (sliderGage)
        sliderGage->Owner().SetActive(isVisible);
}

void UIGageValue::StartImageRoutine(float targetRate)
{
    // Stopping the old run first keeps two runs from pulling the fill towards different ratios.
    // The new run copies its arguments, so a speed or callback changed later takes effect only
    // from the next run.
    imageGage->StopRoutine(_imageRoutine);
    _imageRoutine = imageGage->StartRoutine(ui_gage_value_cpp::SmoothUpdateImageGageRoutine(
        imageGage, targetRate, smoothingSpeed, beforeAnimateValue, afterAnimateValue));
}

void UIGageValue::StartSliderRoutine(float targetRate)
{
    // With both widgets active there are two runs, and each calls beforeAnimateValue and
    // afterAnimateValue itself.
    sliderGage->StopRoutine(_sliderRoutine);
    _sliderRoutine = sliderGage->StartRoutine(ui_gage_value_cpp::SmoothUpdateSliderGageRoutine(
        sliderGage, targetRate, smoothingSpeed, beforeAnimateValue, afterAnimateValue));
}

}  // namespace Korvane
