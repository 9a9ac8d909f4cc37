#pragma once

#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"
#include "engine/scene/routine_handle.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class ImageGraphic;
class RectTransform;
class SceneObject;
class Text;
class Tween;
class UISprite;
}  // namespace Engine

namespace Dravel {

/// One bar of a value gauge: a value in a range, shown by its width or by its image's fill amount, with an
/// optional tail at its end.
struct GaugeBody {
    Engine::Ref<Engine::RectTransform> currentValueGauge;
    Engine::Ref<Engine::SceneObject> currentGaugeTail;
    /// This bar raises no events.
    bool disableEvent = false;
    float currentValue = 0.0f;
    float minValue = 0.0f;
    float maxValue = 0.0f;
    Engine::Ref<Engine::ImageGraphic> valueImage;
    Engine::Ref<Engine::ImageGraphic> tailImage;
    Engine::RoutineHandle animateGaugeCoroutine;
    Engine::Ref<Engine::Tween> animateGaugeTween;

    float CurrentWidth() const { return _currentWidth; }
    /// Above 0 shows the tail; 0 or less collapses the bar's width (its height unchanged).
    void SetCurrentWidth(float width);
    /// Fetches the missing images and gives them the sprites (the tail's only when one is given).
    void ChangeGaugeImage(int index, Engine::Ref<Engine::UISprite> bodySprite,
                          Engine::Ref<Engine::UISprite> tailSprite);

private:
    float _currentWidth = 0.0f;
};

/// The title's bar gauge: bars between a minimum and a maximum, set at once or animated over a time that grows with
/// the filled part, a value text (prefix, value, "/" and maximum, suffix) from bar 0, and events on every change
/// and when the maximum or the minimum is reached.
class UIValueGauge : public Engine::Component {
public:
    Engine::AuthoredEvent<> OnMinValueReached;
    Engine::AuthoredEvent<> OnMaxValueReached;
    Engine::AuthoredEvent<> OnValueChanged;
    Engine::AuthoredEvent<int> OnMaxValueReachedInt;
    bool isValueCanOverMax = false;
    bool isValueCanOverMin = false;
    bool canHideTail = false;
    bool isShowMaxValue = false;
    bool isCustomSetText = false;
    bool isUseFillAmount = false;
    int intData = 0;
    /// Wrappers of the value and the maximum part; "{0}" stands for the part.
    std::string customValueTag;
    std::string customMaxTag;
    float animateTimeBase = 0.5f;
    float animateTimeRatio = 1.0f;
    std::vector<GaugeBody> allGaugeBody;
    std::string valuePrefix;
    std::string valueSuffix;
    Engine::Ref<Engine::Text> currentValueText;
    std::vector<Engine::Ref<Engine::UISprite>> bodySprites;
    std::vector<Engine::Ref<Engine::UISprite>> tailSprites;

    static constexpr float MinWidth = 0.01f;

    void SetCurrentMax(float maxValue, int valueIndex, float minValue);
    void ResetGauge(int valueIndex, int initialValue);
    void SetGauge(float updatedValue, int index, std::optional<float> customShowValue = std::nullopt,
                  const std::function<void()>& ifMaxIsNullCallback = {});
    void AnimateGauge(float updatedValue, int animateIndex, std::optional<float> customValue = std::nullopt,
                      std::optional<float> customAnimateTime = std::nullopt);
    void SetCurrentValueText(std::optional<float> customValue = std::nullopt);
    void TakeActionAfterChangeValue(float currentValueRatio);
    void ChangeGaugeSprite(int index, int gaugeIndex, bool isHaveTail);

    float MaxWidth() const { return _maxWidth; }
    void SetMaxWidth(float width) { _maxWidth = width; }
    /// A value as the text shows it: up to three decimals, no trailing zeros.
    static std::string FormatValue(float value);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    GaugeBody* Body(int index);
    Engine::Task<> Animate(int index, float updatedValue, std::optional<float> customValue,
                           std::optional<float> customAnimateTime);
    void SetBarWidth(GaugeBody& body, float width);

    float _maxWidth = 0.0f;
};

}  // namespace Dravel
