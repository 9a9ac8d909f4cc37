#include "engine/audio/audio_setting_manager.h"

#include "engine/audio/audio_manager.h"
#include "engine/base/describe.h"

DESCRIBE(Engine::AudioSettingManager, Engine::Component, METHODS(ResetAudioSetting));

namespace Engine {

void AudioSettingManager::OnEnable()
{
    _defaultVolumeSettings.clear();
    for (const auto& [id, setting] : AudioManager::Singleton()->VolumeSettings())
        _defaultVolumeSettings.insert_or_assign(id, setting.Clone());
    // TODO(client/ui/framework): collect every AudioSlider and AudioToggle below this object, inactive ones
    // included, by their setting id.
}

void AudioSettingManager::ResetAudioSetting()
{
    const Ref<AudioManager> manager = AudioManager::Singleton();
    for (const auto& [id, snapshot] : _defaultVolumeSettings) {
        // TODO(client/ui/framework): show the snapshot's level and flag on the slider and toggle of this id without
        // notifying their listeners.
        // Written to the setting itself: SetVolumeLevelSetting would raise the level-change event.
        if (AudioSetting* setting = manager->Find(id)) {
            setting->SetIsOn(snapshot.IsOn());
            setting->SetLevelSetting(snapshot.LevelSetting());
        }
    }
}

}  // namespace Engine
