/*
 * Maps a value in a range, which may run backwards, to a fraction of 0..1 and places the fill and
 * handle by it. Pointer input goes the other way: UpdateDrag turns a screen point into a fraction
 * and SetNormalizedValue turns that into a value. Set is the gate that limits the value, stores
 * it, redraws and then notifies. Because Set stops when the value is unchanged, code that alters
 * the range redraws on its own.
 */
#include "engine/ui/slider.h"

#include "engine/base/describe.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

DESCRIBE_ENUM(Engine::SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom);
// The value property is written through SetValueWithoutNotify, so that route raises no
// onValueChanged. It is listed after the range and wholeNumbers; applied in this order, it is
// limited by their final settings.
DESCRIBE(Engine::Slider, Engine::Selectable,
         PROPERTIES((fillRect, FillRect, SetFillRect), (handleRect, HandleRect, SetHandleRect),
                    (direction, Direction, SetDirection), (minValue, MinValue, SetMinValue),
                    (maxValue, MaxValue, SetMaxValue), (wholeNumbers, WholeNumbers, SetWholeNumbers),
                    (value, Value, SetValueWithoutNotify)),
         FIELDS(onValueChanged), METHODS(SetValue, SetValueWithoutNotify));

namespace Engine {

float Slider::ClampValue(float value) const
{
    if (std::isnan(value))
        value = _minValue;
    // std::clamp requires low <= high, so the ends are sorted to allow a minimum above the
    // maximum.
    const float low = std::min(_minValue, _maxValue);
    const float high = std::max(_minValue, _maxValue);
    value = std::clamp(value, low, high);
    if (_wholeNumbers)
        value = std::round(value);
    // Rounding can leave a range with fractional ends: with a maximum of 2.6, the value 2.6 rounds
    // to 3 and is brought back to 2.6.
    return std::clamp(value, low, high);
}

void Slider::Set(float value, bool notify)
{
    const float clamped = ClampValue(value);
    // Compared after limiting, so dragging on past an end raises no further events.
    if (clamped == _value)
        return;
    // Stored and drawn before the event, so a listener that reads the slider sees the new value.
    _value = clamped;
    UpdateVisuals();
    if (notify)
        onValueChanged.Invoke(_value);
}

float Slider::NormalizedValue() const
{
    // An empty range would divide by zero; it counts as the start.
    if (_minValue == _maxValue)
        return 0.0f;
    // Also works for a backwards range: from 10 to 0, the value 7 gives -3 / -10 = 0.3.
    return std::clamp((_value - _minValue) / (_maxValue - _minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value)
{
    // In a range of 20 to 60, 0.25 gives 30.
    SetValue(_minValue + (_maxValue - _minValue) * std::clamp(value, 0.0f, 1.0f));
}

void Slider::SetMinValue(float value)
{
    if (_minValue == value)
        return;
    _minValue = value;
    Set(_value, true);
    // Set returns early if the value still fits, yet its fraction has changed: value 5 in 0..10
    // sits at 0.5, and at 0.75 once the minimum is -10.
    UpdateVisuals();
}

void Slider::SetMaxValue(float value)
{
    if (_maxValue == value)
        return;
    _maxValue = value;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole)
{
    if (_wholeNumbers == whole)
        return;
    _wholeNumbers = whole;
    // Turning this on can move the value, as from 2.6 to 3, and listeners are then told.
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetDirection(SliderDirection direction)
{
    if (_direction == direction)
        return;
    _direction = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(Ref<RectTransform> rect)
{
    _fillRect = std::move(rect);
    UpdateVisuals();
}

void Slider::SetHandleRect(Ref<RectTransform> rect)
{
    _handleRect = std::move(rect);
    UpdateVisuals();
}

void Slider::OnEnable()
{
    Selectable::OnEnable();
    // Brings the stored value within the current limits without raising an event. The redraw below
    // is still needed, as Set skips it when nothing changed.
    Set(_value, false);
    UpdateVisuals();
}

void Slider::UpdateVisuals()
{
    const int axis = Horizontal() ? 0 : 1;
    const float normalized = NormalizedValue();
    if (_fillRect) {
        glm::vec2 anchorMin(0.0f);
        glm::vec2 anchorMax(1.0f);
        // The fill grows from the end where the value is lowest: 0.3 covers 0..0.3, or 0.7..1 when
        // reversed. Across the axis it keeps the full 0..1.
        if (Reversed())
            anchorMin[axis] = 1.0f - normalized;
        else
            anchorMax[axis] = normalized;
        _fillRect->SetAnchorMin(anchorMin);
        _fillRect->SetAnchorMax(anchorMax);
    }
    if (_handleRect) {
        glm::vec2 anchorMin(0.0f);
        glm::vec2 anchorMax(1.0f);
        const float at = Reversed() ? 1.0f - normalized : normalized;
        // Both anchors meet at one point along the axis, so unlike the fill the handle marks a
        // position and not a span.
        anchorMin[axis] = at;
        anchorMax[axis] = at;
        _handleRect->SetAnchorMin(anchorMin);
        _handleRect->SetAnchorMax(anchorMax);
    }
}

void Slider::UpdateDrag(glm::vec2 screenPoint)
{
    // The area the handle (or the fill) moves in is its parent's rectangle.
    Ref<RectTransform> moved = _handleRect ? _handleRect : _fillRect;
    Transform* parent = moved ? moved->GetTransform().Parent() : nullptr;
    Ref<RectTransform> area = parent != nullptr ? parent->Owner().GetComponent<RectTransform>() : Ref<RectTransform>();
    // With neither rectangle set, or no parent area, a press or drag leaves the value as it is.
    if (!area)
        return;
    const int axis = Horizontal() ? 0 : 1;
    const RectTransform::Rect rect = area->GetRect();
    const float length = rect.Size()[axis];
    if (length <= 0.0f)
        return;
    const glm::vec2 local = area->ScreenPointToLocalPoint(screenPoint);
    // Taking off the rectangle's minimum allows for a local origin inside it: minimum -100, length
    // 200 and local 50 give 0.75. Clamping holds the slider at its end when the pointer runs past
    // the area.
    float normalized = std::clamp((local[axis] - rect.Min()[axis]) / length, 0.0f, 1.0f);
    if (Reversed())
        normalized = 1.0f - normalized;
    SetNormalizedValue(normalized);
}

void Slider::OnPointerDown(PointerEventData& eventData)
{
    Selectable::OnPointerDown(eventData);
    // Tested after the base call, which may select this object and so run handlers that change its
    // state.
    if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable())
        return;
    // The value jumps to the pointer at once, with no grab offset kept for a later drag.
    UpdateDrag(eventData.position);
}

void Slider::OnDrag(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable())
        return;
    UpdateDrag(eventData.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData)
{
    eventData.useDragThreshold = false;
}

void Slider::OnMove(AxisEventData& eventData)
{
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        Selectable::OnMove(eventData);
        return;
    }
    // Flips the step for reversed directions, so that the handle moves the way the key points
    // while the value falls.
    const float sign = Reversed() ? -1.0f : 1.0f;
    switch (eventData.moveDir) {
        case MoveDirection::Left:
        case MoveDirection::Right:
            if (Horizontal() && GetNavigation().mode == NavigationMode::Automatic) {
                SetValue(_value + StepSize() * sign * (eventData.moveDir == MoveDirection::Right ? 1.0f : -1.0f));
                // Returning here keeps the selection on the slider even at the end of its range.
                // Moves across the axis, and modes other than Automatic, go on to the base and may
                // leave it.
                return;
            }
            break;
        case MoveDirection::Up:
        case MoveDirection::Down:
            if (!Horizontal() && GetNavigation().mode == NavigationMode::Automatic) {
                SetValue(_value + StepSize() * sign * (eventData.moveDir == MoveDirection::Up ? 1.0f : -1.0f));
                return;
            }
            break;
        case MoveDirection::None:
            break;
    }
    Selectable::OnMove(eventData);
}

Ref<Selectable> Slider::FindSelectableOnLeft() const
{
    // Matches OnMove: in Automatic mode this axis changes the value, so it offers no neighbour.
    // The three searches below apply the same rule to their own axis.
    if (GetNavigation().mode == NavigationMode::Automatic && Horizontal())
        return {};
    return Selectable::FindSelectableOnLeft();
}

Ref<Selectable> Slider::FindSelectableOnRight() const
{
    if (GetNavigation().mode == NavigationMode::Automatic && Horizontal())
        return {};
    return Selectable::FindSelectableOnRight();
}

Ref<Selectable> Slider::FindSelectableOnUp() const
{
    if (GetNavigation().mode == NavigationMode::Automatic && !Horizontal())
        return {};
    return Selectable::FindSelectableOnUp();
}

Ref<Selectable> Slider::FindSelectableOnDown() const
{
    if (GetNavigation().mode == NavigationMode::Automatic && !Horizontal())
        return {};
    return Selectable::FindSelectableOnDown();
}

}  // namespace Engine
