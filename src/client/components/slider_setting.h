#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <string>

namespace Engine {
class Slider;
}

namespace Korvane {

class TextWrapper;

/// A slider with its value shown as a whole number with group separators in `valueFormat`. Sets the slider's range
/// and value when it starts.
class SliderSetting : public Engine::Component {
public:
    Engine::Ref<Engine::Slider> slider;
    Engine::Ref<TextWrapper> textScaleValue;  ///< Optional.
    float minValue = 0.01f;
    float maxValue = 1;
    float defaultValue = 1;
    std::string valueFormat = "{0}%";

    /// Shows the value; bound to the slider's changes.
    virtual void OnValueChanged(float value);
    /// Moves the slider by `numAdd` and shows the new value.
    void AddValue(float numAdd);
    void SetToMaximumValue();

protected:
    void Start() override;
};

}  // namespace Korvane
