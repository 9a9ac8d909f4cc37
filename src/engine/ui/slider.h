#pragma once

#include "engine/base/authored_event.h"
#include "engine/ui/selectable.h"

namespace Engine {

class RectTransform;

enum class SliderDirection : std::uint8_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

/// A value between min and max, shown by the fill and handle rectangles (anchored along the direction) and set by
/// pressing or dragging in the handle's area, or by moving along its axis with the keyboard or a gamepad. A value
/// set by code is clamped (and rounded with wholeNumbers) and then raises onValueChanged when it changed;
/// SetValueWithoutNotify does the same silently. Changing min, max or wholeNumbers clamps the value again.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    AuthoredEvent<float> onValueChanged;

    float Value() const { return _value; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    /// 0..1 between min and max.
    float NormalizedValue() const;
    void SetNormalizedValue(float value);
    float MinValue() const { return _minValue; }
    void SetMinValue(float value);
    float MaxValue() const { return _maxValue; }
    void SetMaxValue(float value);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool whole);
    SliderDirection Direction() const { return _direction; }
    void SetDirection(SliderDirection direction);
    const Ref<RectTransform>& FillRect() const { return _fillRect; }
    void SetFillRect(Ref<RectTransform> rect);
    const Ref<RectTransform>& HandleRect() const { return _handleRect; }
    void SetHandleRect(Ref<RectTransform> rect);

    void OnPointerDown(PointerEventData& eventData) override;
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
    float ClampValue(float value) const;
    void UpdateVisuals();
    void UpdateDrag(glm::vec2 screenPoint);
    bool Horizontal() const
    {
        return _direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft;
    }
    bool Reversed() const
    {
        return _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
    }
    float StepSize() const { return _wholeNumbers ? 1.0f : (_maxValue - _minValue) * 0.1f; }

    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    bool _wholeNumbers = false;
    float _value = 0.0f;
    SliderDirection _direction = SliderDirection::LeftToRight;
    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;
};

}  // namespace Engine
