#pragma once

#include "engine/audio/audio_setting.h"
#include "engine/scene/component.h"

#include <tsl/ordered_map.h>
#include <string>

namespace Engine {

/// The settings screen's snapshot of the volume settings: taken each time the screen is enabled, and put back by
/// ResetAudioSetting (into the live manager, so every volume and the stored preferences follow at once; no
/// level-change event is raised). A reset returns to the values of that moment, not to the defaults.
class AudioSettingManager : public Component {
public:
    void ResetAudioSetting();
    const tsl::ordered_map<std::string, AudioSetting>& DefaultVolumeSettings() const { return _defaultVolumeSettings; }

protected:
    void OnEnable() override;

private:
    tsl::ordered_map<std::string, AudioSetting> _defaultVolumeSettings;
    // TODO(client/ui/framework): _sliders and _toggles, the screen's AudioSlider and AudioToggle widgets by setting
    // id (inactive ones too), once the framework has slider and toggle widgets.
};

}  // namespace Engine
