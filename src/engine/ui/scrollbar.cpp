/*
 * Turns presses, drags and navigation moves into a value of 0..1, and that value back into handle
 * anchors. Input changes go through Set, which limits, snaps, stores, redraws and then notifies.
 * AlongArea puts the pointer on the same direction-corrected scale as the handle's near edge,
 * value * (1 - size), so the two compare directly. _grabOffset carries the hold point from the
 * start of a drag into OnDrag.
 */
#include "engine/ui/scrollbar.h"

#include "engine/base/describe.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

DESCRIBE(Engine::Scrollbar, Engine::Selectable,
         PROPERTIES((handleRect, HandleRect, SetHandleRect), (direction, Direction, SetDirection),
                    (value, Value, SetValueWithoutNotify), (size, Size, SetSize),
                    (numberOfSteps, NumberOfSteps, SetNumberOfSteps)),
         FIELDS(onValueChanged), METHODS(SetValue, SetValueWithoutNotify));

namespace Engine {

// NaN is replaced first because std::clamp would let it through and it never compares equal to
// _value. With 5 steps there are 4 intervals, so 0.3 becomes round(1.2) / 4 = 0.25. The comparison
// comes after snapping, so input that lands on the same step raises no event.
void Scrollbar::Set(float value, bool notify)
{
    if (std::isnan(value))
        value = 0.0f;
    value = std::clamp(value, 0.0f, 1.0f);
    if (_numberOfSteps > 1)
        value = std::round(value * static_cast<float>(_numberOfSteps - 1)) / static_cast<float>(_numberOfSteps - 1);
    if (value == _value)
        return;
    _value = value;
    UpdateVisuals();
    if (notify)
        onValueChanged.Invoke(_value);
}

// Leaves the value alone, yet the handle's start moves: at value 1, growing the size from 0.2 to
// 0.5 shifts it from 0.8 to 0.5.
void Scrollbar::SetSize(float size)
{
    size = std::isnan(size) ? 0.0f : std::clamp(size, 0.0f, 1.0f);
    if (size == _size)
        return;
    _size = size;
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int steps)
{
    // Counts of 0 and 1 both mean a continuous value, as Set snaps only above 1.
    steps = std::clamp(steps, 0, 11);
    if (steps == _numberOfSteps)
        return;
    _numberOfSteps = steps;
    // Set reads _numberOfSteps, so the new count has to be stored before this. Listeners hear of
    // it if snapping moves the value, as when 0.3 becomes 0.5 with 3 steps.
    Set(_value, true);
    UpdateVisuals();
}

void Scrollbar::SetDirection(SliderDirection direction)
{
    if (_direction == direction)
        return;
    _direction = direction;
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(Ref<RectTransform> rect)
{
    _handleRect = std::move(rect);
    UpdateVisuals();
}

void Scrollbar::OnEnable()
{
    Selectable::OnEnable();
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals()
{
    if (!_handleRect)
        return;
    const int axis = Horizontal() ? 0 : 1;
    // The handle travels only the part of the area it does not cover. Value 0.25 with size 0.2
    // gives start 0.2 and anchors 0.2..0.4, or 0.6..0.8 when reversed.
    const float start = _value * (1.0f - _size);
    glm::vec2 anchorMin(0.0f);
    glm::vec2 anchorMax(1.0f);
    if (Reversed()) {
        anchorMin[axis] = 1.0f - start - _size;
        anchorMax[axis] = 1.0f - start;
    } else {
        anchorMin[axis] = start;
        anchorMax[axis] = start + _size;
    }
    _handleRect->SetAnchorMin(anchorMin);
    _handleRect->SetAnchorMax(anchorMax);
}

Ref<RectTransform> Scrollbar::Area() const
{
    Transform* parent = _handleRect ? _handleRect->GetTransform().Parent() : nullptr;
    return parent != nullptr ? parent->Owner().GetComponent<RectTransform>() : Ref<RectTransform>();
}

// Subtracting the rectangle's minimum makes the result independent of where the local origin lies:
// with minimum -100 and length 200, local 50 gives 0.75, or 0.25 when reversed. A pointer outside
// the area gives a result below 0 or above 1. Without an area of positive length the answer is 0.
float Scrollbar::AlongArea(glm::vec2 screenPoint) const
{
    Ref<RectTransform> area = Area();
    if (!area)
        return 0.0f;
    const int axis = Horizontal() ? 0 : 1;
    const RectTransform::Rect rect = area->GetRect();
    const float length = rect.Size()[axis];
    if (length <= 0.0f)
        return 0.0f;
    const float along = (area->ScreenPointToLocalPoint(screenPoint)[axis] - rect.Min()[axis]) / length;
    return Reversed() ? 1.0f - along : along;
}

void Scrollbar::OnPointerDown(PointerEventData& eventData)
{
    Selectable::OnPointerDown(eventData);
    if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable())
        return;
    const float along = AlongArea(eventData.position);
    const float start = _value * (1.0f - _size);
    // On the handle the value stays put and only the hold point is noted: along 0.5 with start 0.4
    // gives 0.1.
    if (along >= start && along <= start + _size) {
        _grabOffset = along - start;
        return;
    }
    // Beside the handle: one page toward the pointer.
    _grabOffset = _size * 0.5f;
    // A handle of size 0 would make a page of nothing, so a tenth is used instead.
    const float page = _size > 0.0f ? _size : 0.1f;
    SetValue(_value + (along < start ? -page : page));
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData)
{
    eventData.useDragThreshold = false;
}

void Scrollbar::OnBeginDrag(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable())
        return;
    // Measured from the press, not the current position, so movement before the drag began is not
    // lost. Clamping covers a press beside the handle, which then holds its nearer edge.
    const float along = AlongArea(eventData.pressPosition);
    const float start = _value * (1.0f - _size);
    _grabOffset = std::clamp(along - start, 0.0f, _size);
}

void Scrollbar::OnDrag(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable())
        return;
    // Inverts start = value * (1 - size): pointer 0.7, offset 0.1 and size 0.2 give 0.6 / 0.8 =
    // 0.75. A handle that fills the area has no room to move, and returning avoids dividing by
    // zero.
    const float room = 1.0f - _size;
    if (room <= 0.0f)
        return;
    SetValue((AlongArea(eventData.position) - _grabOffset) / room);
}

void Scrollbar::OnMove(AxisEventData& eventData)
{
    if (!IsActiveAndEnabled() || !IsInteractable() || GetNavigation().mode != NavigationMode::Automatic) {
        Selectable::OnMove(eventData);
        return;
    }
    // One snap interval, 0.25 for 5 steps, so that each move reaches the next step.
    const float step = _numberOfSteps > 1 ? 1.0f / static_cast<float>(_numberOfSteps - 1) : 0.1f;
    const float sign = Reversed() ? -1.0f : 1.0f;
    switch (eventData.moveDir) {
        case MoveDirection::Left:
        case MoveDirection::Right:
            if (Horizontal()) {
                SetValue(_value + step * sign * (eventData.moveDir == MoveDirection::Right ? 1.0f : -1.0f));
                // Returns even when the value is already at its end, so the selection stays here.
                return;
            }
            break;
        case MoveDirection::Up:
        case MoveDirection::Down:
            if (!Horizontal()) {
                SetValue(_value + step * sign * (eventData.moveDir == MoveDirection::Up ? 1.0f : -1.0f));
                return;
            }
            break;
        case MoveDirection::None:
            break;
    }
    Selectable::OnMove(eventData);
}

Ref<Selectable> Scrollbar::FindSelectableOnLeft() const
{
    // Automatic mode spends moves along the bar on the value in OnMove, so no neighbour is offered
    // that way; moves across the bar still find one.
    if (GetNavigation().mode == NavigationMode::Automatic && Horizontal())
        return {};
    return Selectable::FindSelectableOnLeft();
}

Ref<Selectable> Scrollbar::FindSelectableOnRight() const
{
    if (GetNavigation().mode == NavigationMode::Automatic && Horizontal())
        return {};
    return Selectable::FindSelectableOnRight();
}

Ref<Selectable> Scrollbar::FindSelectableOnUp() const
{
    if (GetNavigation().mode == NavigationMode::Automatic && !Horizontal())
        return {};
    return Selectable::FindSelectableOnUp();
}

Ref<Selectable> Scrollbar::FindSelectableOnDown() const
{
    if (GetNavigation().mode == NavigationMode::Automatic && !Horizontal())
        return {};
    return Selectable::FindSelectableOnDown();
}

}  // namespace Engine
