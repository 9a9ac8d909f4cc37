#pragma once

#include "engine/audio/audio_component.h"

namespace Engine {

class Toggle;

/// A toggle that shows a volume setting's on/off flag each time it is enabled and writes the flag when the player
/// flips it (no level-change event). The toggle is the one on this object, taken when it wakes.
class AudioToggle : public AudioComponent {
public:
    Ref<Toggle> toggle;

    void OnValueChanged(bool isOn);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace Engine
