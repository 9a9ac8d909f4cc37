#pragma once

#include "engine/base/ref.h"
#include "engine/scene/routine_handle.h"
#include "game/instance/ui_locale_key_setting.h"
#include "game/instance/ui_text_keys.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Engine {
class ImageGraphic;
class Slider;
}  // namespace Engine

namespace Korvane {

class TextWrapper;

/// A gauge of a current value against a maximum, held by its owner view as a plain record: it fills an image
/// and/or a slider with the ratio (optionally moving there smoothly), writes the value as current/max or as a
/// percentage, and reports on every update whether the current value is zero. Every widget is optional.
/// Pitfall: a smoothing run lives on the image's (slider's) own component, so deactivating that object ends it
/// without calling afterAnimateValue.
struct UIGageValue {
    enum class DisplayType : std::uint8_t { CurrentByMax = 0, Percentage = 1 };

    DisplayType displayType = DisplayType::CurrentByMax;
    Engine::Ref<TextWrapper> textValue;
    Engine::Ref<Engine::ImageGraphic> imageGage;
    /// The full gauge's background; the owner view tints it, the gauge never touches it.
    Engine::Ref<Engine::ImageGraphic> maxValueGauge;
    Engine::Ref<Engine::Slider> sliderGage;
    bool smoothTransition = false;
    float smoothingSpeed = 10.0f;
    UILocaleKeySetting formatCurrentByMax{UIFormatKeys::UI_FORMAT_SIMPLE_MIN_BY_MAX};
    std::string formatCurrentAmount = "N0";
    std::string formatMaxAmount = "N0";
    UILocaleKeySetting formatPercentage{UIFormatKeys::UI_FORMAT_SIMPLE_PERCENTAGE};
    std::string formatPercentageAmount = "N0";

    // Set by the owner in code; each optional.
    std::function<void()> beforeAnimateValue;
    std::function<void()> afterAnimateValue;
    std::function<void()> onCurrentReachedZero;
    std::function<void()> onCurrentNotReachZero;

    /// The text uses the raw values (150 of 100 reads 150/100 while the gauge is full); a maximum of 0 is full.
    void Update(float current, float max);
    void Update(std::int32_t current, std::int32_t max);
    void SetVisible(bool isVisible);
    float TargetRate() const { return _targetRate; }

private:
    void StartImageRoutine(float targetRate);
    void StartSliderRoutine(float targetRate);

    float _targetRate = 0.0f;
    Engine::RoutineHandle _imageRoutine;
    Engine::RoutineHandle _sliderRoutine;
};

}  // namespace Korvane
