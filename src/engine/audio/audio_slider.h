#pragma once

#include "engine/audio/audio_component.h"

namespace Engine {

class Button;
class Slider;

/// A 0..1 slider that shows a volume setting's level each time it is enabled and writes the level when the player
/// moves it. The optional buttons move it by `volumeChangeStepOnClick`, through the slider's own notification.
/// The slider is the one on this object (taken when it wakes); showing the level never writes it back.
class AudioSlider : public AudioComponent {
public:
    Ref<Slider> slider;
    float volumeChangeStepOnClick = 0.01f;
    Ref<Button> buttonIncrease;
    Ref<Button> buttonDecrease;

    void OnValueChanged(float level);
    void OnClickIncrease();
    void OnClickDecrease();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace Engine
