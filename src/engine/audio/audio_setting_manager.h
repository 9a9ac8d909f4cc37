#pragma once

#include "engine/audio/audio_setting.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <tsl/ordered_map.h>
#include <string>

namespace Engine {

class AudioSlider;
class AudioToggle;

/// The settings screen's snapshot of the volume settings: taken each time the screen is enabled, and put back by
/// ResetAudioSetting (into the live manager, so every volume and the stored preferences follow at once; no
/// level-change event is raised), and shown on the screen's sliders and toggles without notifying them. A reset
/// returns to the values of that moment, not to the defaults.
class AudioSettingManager : public Component {
public:
    void ResetAudioSetting();
    const tsl::ordered_map<std::string, AudioSetting>& DefaultVolumeSettings() const { return _defaultVolumeSettings; }

protected:
    void OnEnable() override;

private:
    tsl::ordered_map<std::string, AudioSetting> _defaultVolumeSettings;
    /// The screen's widgets by setting id (inactive ones too), collected with the snapshot; a later one of an id wins.
    tsl::ordered_map<std::string, Ref<AudioSlider>> _sliders;
    tsl::ordered_map<std::string, Ref<AudioToggle>> _toggles;
};

}  // namespace Engine
