/*
 * Turns a value in a range into a bar's width or fill amount, a text and events. SetGauge applies
 * a value at once, while AnimateGauge starts a routine that moves the bar with a tween and raises
 * the events when the tween completes. Both clamp the value, turn it into a ratio of the range and
 * refresh the text, which reads bar 0 whichever bar changed. The bars share one full width,
 * measured from bar 0 before anything collapses it, and each keeps its own target width, routine
 * and tween. The range has to be set before a value, because the ratio is worked out from it.
 */
#include "title/ui/ui_value_gauge.h"

#include "client/ui/framework/ui_tweens.h"
#include "engine/base/describe.h"
#include "engine/base/number_format.h"
#include "engine/base/wait.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_graphic.h"
#include "engine/ui/ui_sprite.h"

#include <algorithm>

DESCRIBE_RECORD(Dravel::GaugeBody, FIELDS(currentValueGauge, currentGaugeTail, disableEvent, currentValue, minValue,
                                          maxValue, valueImage, tailImage));
DESCRIBE(Dravel::UIValueGauge, Engine::Component,
         FIELDS(OnMinValueReached, OnMaxValueReached, OnValueChanged, OnMaxValueReachedInt, isValueCanOverMax,
                isValueCanOverMin, canHideTail, isShowMaxValue, isCustomSetText, isUseFillAmount, intData,
                customValueTag, customMaxTag, animateTimeBase, animateTimeRatio, allGaugeBody, valuePrefix, valueSuffix,
                currentValueText, bodySprites, tailSprites),
         METHODS(ChangeGaugeSprite));

namespace Dravel {
namespace ui_value_gauge {

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with)
{
    // The search resumes behind the inserted text, so a replacement that itself contains the
    // searched text is not expanded again and the loop ends. The searched text must not be empty.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

}  // namespace ui_value_gauge

void GaugeBody::SetCurrentWidth(float width)
{
    // A positive width is only recorded here; the caller applies it to the rect at once or through
    // a tween. Zero or less collapses the rect immediately and leaves the tail's state alone.
    _currentWidth = width;
    if (width > 0.0f) {
        if (currentGaugeTail)
            currentGaugeTail->SetActive(true);
    } else if (currentValueGauge) {
        currentValueGauge->SetSizeDelta({0.0f, currentValueGauge->SizeDelta().y});
    }
}

void GaugeBody::ChangeGaugeImage(int, Engine::Ref<Engine::UISprite> bodySprite,
                                 Engine::Ref<Engine::UISprite> tailSprite)
{
    if (!valueImage && currentValueGauge)
        valueImage = currentValueGauge->GetComponent<Engine::ImageGraphic>();
    if (tailSprite && !tailImage && currentGaugeTail)
        tailImage = currentGaugeTail->GetComponent<Engine::ImageGraphic>();
    if (valueImage)
        valueImage->SetSprite(std::move(bodySprite));
    if (tailImage)
        tailImage->SetSprite(std::move(tailSprite));
}

std::string UIValueGauge::FormatValue(float value)
{
    return Engine::Strings::FormatNumber(value, "0.###");
}

GaugeBody* UIValueGauge::Body(int index)
{
    // Callers treat null as "no such bar" and do nothing to it. The pointer goes into the vector,
    // so it must not be kept across anything that may resize allGaugeBody.
    if (index < 0 || index >= static_cast<int>(allGaugeBody.size()))
        return nullptr;
    return &allGaugeBody[static_cast<std::size_t>(index)];
}

void UIValueGauge::Awake()
{
    // This has to come before the loop, since ResetGauge can collapse bar 0 and its full width
    // could then no longer be read. A width already set through SetMaxWidth is kept.
    if (_maxWidth == 0.0f && !allGaugeBody.empty() && allGaugeBody[0].currentValueGauge)
        _maxWidth = allGaugeBody[0].currentValueGauge->SizeDelta().x;
    for (std::size_t i = 0; i < allGaugeBody.size(); ++i) {
        GaugeBody& body = allGaugeBody[i];
        // Bars that start with a value above zero keep the size they were laid out with.
        if (body.currentValue <= 0.0f)
            ResetGauge(static_cast<int>(i), 0);
        if (body.currentValueGauge)
            body.valueImage = body.currentValueGauge->GetComponent<Engine::ImageGraphic>();
        if (body.currentGaugeTail)
            body.tailImage = body.currentGaugeTail->GetComponent<Engine::ImageGraphic>();
    }
}

void UIValueGauge::OnDestroy()
{
    OnMinValueReached.RemoveAllListeners();
    OnMaxValueReached.RemoveAllListeners();
    OnValueChanged.RemoveAllListeners();
    OnMaxValueReachedInt.RemoveAllListeners();
}

void UIValueGauge::SetCurrentMax(float maxValue, int valueIndex, float minValue)
{
    if (GaugeBody* body = Body(valueIndex)) {
        // Only the range and the text change here. The bar keeps its size until the next SetGauge
        // or AnimateGauge works out a new ratio.
        body->maxValue = maxValue;
        body->minValue = minValue;
    }
    SetCurrentValueText();
}

void UIValueGauge::ResetGauge(int valueIndex, int initialValue)
{
    // Measured here as well, for a reset that comes before Awake; it must precede the collapse
    // below.
    if (_maxWidth == 0.0f && !allGaugeBody.empty() && allGaugeBody[0].currentValueGauge)
        _maxWidth = allGaugeBody[0].currentValueGauge->SizeDelta().x;
    GaugeBody* body = Body(valueIndex);
    if (!body)
        return;
    body->currentValue = static_cast<float>(initialValue);
    if (!isUseFillAmount)
        body->SetCurrentWidth(0.0f);
}

void UIValueGauge::SetBarWidth(GaugeBody& body, float width)
{
    if (body.currentValueGauge)
        body.currentValueGauge->SetSizeDelta({width, body.currentValueGauge->SizeDelta().y});
}

void UIValueGauge::SetGauge(float updatedValue, int index, std::optional<float> customShowValue,
                            const std::function<void()>& ifMaxIsNullCallback)
{
    // The callback runs before the range is read, so it can supply the missing maximum, for
    // instance through SetCurrentMax, and this same call then uses it. The body is looked up again
    // afterwards because the callback may have changed the list.
    if (ifMaxIsNullCallback && Body(index) && Body(index)->maxValue == 0.0f)
        ifMaxIsNullCallback();
    GaugeBody* body = Body(index);
    if (!body)
        return;
    const float max = body->maxValue;
    const float min = body->minValue;
    float value = updatedValue;
    if (value > max && !isValueCanOverMax)
        value = max;
    if (value <= 0.0f && !isValueCanOverMin)
        value = 0.0f;
    body->currentValue = value;
    // With a range of 0 to 200, a value of 50 gives 0.25, and a full width of 300 then gives a bar
    // of 75. An empty range counts as ratio 0 instead of dividing by zero.
    float ratio = max - min != 0.0f ? (value - min) / (max - min) : 0.0f;
    if (ratio <= 0.0f)
        ratio = 0.0f;
    if (isUseFillAmount) {
        if (body->valueImage)
            body->valueImage->SetFillAmount(std::min(ratio, 1.0f));
    } else {
        // When values may exceed the maximum, 250 of 200 gives a ratio of 1.25. The width stops at
        // the full width, but the event step still receives 1.25 and treats it as the maximum
        // reached.
        body->SetCurrentWidth(std::min(_maxWidth, ratio * _maxWidth));
    }
    SetCurrentValueText(customShowValue);
    SetBarWidth(*body, body->CurrentWidth());
    if (!body->disableEvent)
        TakeActionAfterChangeValue(ratio);
}

void UIValueGauge::AnimateGauge(float updatedValue, int animateIndex, std::optional<float> customValue,
                                std::optional<float> customAnimateTime)
{
    GaugeBody* body = Body(animateIndex);
    if (!body)
        return;
    // Each bar has at most one routine, so a new animation replaces the one under way. The tween
    // is a separate object, which Animate kills itself.
    if (IsRoutineRunning(body->animateGaugeCoroutine))
        StopRoutine(body->animateGaugeCoroutine);
    body->animateGaugeCoroutine = StartRoutine(Animate(animateIndex, updatedValue, customValue, customAnimateTime));
}

Engine::Task<> UIValueGauge::Animate(int index, float updatedValue, std::optional<float> customValue,
                                     std::optional<float> customAnimateTime)
{
    GaugeBody* body = Body(index);
    if (!body)
        co_return;
    const float max = body->maxValue;
    const float min = body->minValue;
    float value = updatedValue;
    if (value > max && !isValueCanOverMax)
        value = max;
    if (body->currentGaugeTail && value <= 0.0f && (!body->currentGaugeTail->ActiveSelf() || !isValueCanOverMin))
        value = 0.0f;
    const float ratio = std::clamp(max - min != 0.0f ? (value - min) / (max - min) : 0.0f, 0.0f, 1.0f);
    body->currentValue = value;
    // The time depends on the target ratio, not on the distance travelled: with the default 0.5
    // and 1.0, a target of 0.25 takes 0.75 seconds.
    const float duration = customAnimateTime.value_or(animateTimeBase + ratio * animateTimeRatio);
    if (!isUseFillAmount) {
        const float width = ratio * _maxWidth;
        // This records the tween's target. An empty bar gets MinWidth instead of 0, because 0
        // would collapse the rect at once and leave nothing to animate.
        body->SetCurrentWidth(width > _maxWidth ? _maxWidth : width <= 0.0f ? MinWidth : width);
    }
    SetCurrentValueText(customValue);
    // Without this, the old tween would go on driving the same bar towards its former target, and
    // its completion would raise events for a value already replaced.
    if (body->animateGaugeTween)
        body->animateGaugeTween->Kill();
    Engine::Ref<Engine::Tween> tween;
    if (isUseFillAmount) {
        if (body->valueImage)
            tween = Korvane::UITweens::ImageFill(body->valueImage, ratio, duration);
    } else if (body->currentValueGauge) {
        tween = Korvane::UITweens::SizeDelta(body->currentValueGauge,
                                             {body->CurrentWidth(), body->currentValueGauge->SizeDelta().y}, duration);
    }
    // The handler holds a reference and an index, not the body pointer, and checks both again,
    // since the gauge or its list may have changed by the time the tween ends.
    if (tween)
        tween->OnComplete([self = Engine::Ref<UIValueGauge>(*this), index, ratio, value] {
            if (!self)
                return;
            GaugeBody* done = self->Body(index);
            if (!done)
                return;
            if (!done->disableEvent)
                self->TakeActionAfterChangeValue(ratio);
            if (done->currentGaugeTail && value <= 0.0f)
                done->currentGaugeTail->SetActive(!self->canHideTail);
        });
    body->animateGaugeTween = tween;
    co_await Engine::Wait::Seconds(duration);
}

void UIValueGauge::SetCurrentValueText(std::optional<float> customValue)
{
    if (allGaugeBody.empty())
        return;
    const GaugeBody& reference = allGaugeBody[0];
    std::string valuePart = FormatValue(customValue.value_or(reference.currentValue));
    std::string maxPart = isShowMaxValue ? "/" + FormatValue(reference.maxValue) : std::string();
    // The tags wrap the formatted parts before prefix and suffix are added. The maximum part
    // already carries its slash, so a tag "[{0}]" with a maximum of 100 gives "[/100]".
    if (!customValueTag.empty())
        valuePart = ui_value_gauge::ReplaceAll(customValueTag, "{0}", valuePart);
    if (!customMaxTag.empty())
        maxPart = ui_value_gauge::ReplaceAll(customMaxTag, "{0}", maxPart);
    if (isCustomSetText || !currentValueText)
        return;
    // With prefix "HP ", value 12.5, maximum 100 and suffix "pts" this reads "HP 12.5/100 pts".
    currentValueText->SetText(valuePrefix + valuePart + maxPart + " " + valueSuffix);
}

void UIValueGauge::TakeActionAfterChangeValue(float currentValueRatio)
{
    // The change event comes first, then at most one of the two ends. The callers check
    // disableEvent; this method does not.
    OnValueChanged.Invoke();
    if (currentValueRatio >= 1.0f) {
        OnMaxValueReached.Invoke();
        OnMaxValueReachedInt.Invoke(intData);
    } else if (currentValueRatio <= 0.0f) {
        OnMinValueReached.Invoke();
    }
}

void UIValueGauge::ChangeGaugeSprite(int index, int gaugeIndex, bool isHaveTail)
{
    GaugeBody* body = Body(gaugeIndex);
    if (!body || index < 0 || index >= static_cast<int>(bodySprites.size()))
        return;
    body->ChangeGaugeImage(index, bodySprites[static_cast<std::size_t>(index)], nullptr);
}

}  // namespace Dravel
