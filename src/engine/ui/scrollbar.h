#pragma once

#include "engine/base/authored_event.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"

namespace Engine {

class RectTransform;

/// A handle that slides along its area: value 0..1 is where it is, size 0..1 how much of the area it covers, and
/// numberOfSteps above 1 snaps the value. Dragging the handle moves it with the pointer; pressing beside it moves a
/// page toward the pointer. SetValue raises onValueChanged when the value changed; SetValueWithoutNotify never.
class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
public:
    AuthoredEvent<float> onValueChanged;

    float Value() const { return _value; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float Size() const { return _size; }
    void SetSize(float size);
    int NumberOfSteps() const { return _numberOfSteps; }
    void SetNumberOfSteps(int steps);
    SliderDirection Direction() const { return _direction; }
    void SetDirection(SliderDirection direction);
    const Ref<RectTransform>& HandleRect() const { return _handleRect; }
    void SetHandleRect(Ref<RectTransform> rect);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnMove(AxisEventData& eventData) override;
    Ref<Selectable> FindSelectableOnLeft() const override;
    Ref<Selectable> FindSelectableOnRight() const override;
    Ref<Selectable> FindSelectableOnUp() const override;
    Ref<Selectable> FindSelectableOnDown() const override;

protected:
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    Ref<RectTransform> Area() const;
    /// The pointer's place along the area, 0..1 (before reversal).
    float AlongArea(glm::vec2 screenPoint) const;
    bool Horizontal() const
    {
        return _direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft;
    }
    bool Reversed() const
    {
        return _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
    }

    float _value = 0.0f;
    float _size = 0.2f;
    int _numberOfSteps = 0;
    SliderDirection _direction = SliderDirection::LeftToRight;
    Ref<RectTransform> _handleRect;
    float _grabOffset = 0.0f;  ///< Where along the handle it was taken, 0..1 of the area.
};

}  // namespace Engine
