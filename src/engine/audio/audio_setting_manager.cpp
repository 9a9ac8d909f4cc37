/*
 * Takes a snapshot of the manager's settings when enabled and gathers the sliders and toggles
 * below it by setting id. ResetAudioSetting walks that snapshot, updating the widget of each id
 * and then the live setting.
 */
#include "engine/audio/audio_setting_manager.h"

#include "engine/audio/audio_manager.h"
#include "engine/audio/audio_slider.h"
#include "engine/audio/audio_toggle.h"
#include "engine/base/describe.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

DESCRIBE(Engine::AudioSettingManager, Engine::Component, METHODS(ResetAudioSetting));

namespace Engine {

void AudioSettingManager::OnEnable()
{
    _defaultVolumeSettings.clear();
    // Clone goes through the setters, which fill the copy's cache. A plain copy of a setting not
    // yet read would look up the preferences later and pick up the player's changes instead of the
    // values at opening.
    for (const auto& [id, setting] : AudioManager::Singleton()->VolumeSettings())
        _defaultVolumeSettings.insert_or_assign(id, setting.Clone());
    _sliders.clear();
    for (const Ref<AudioSlider>& slider : GetComponentsInChildren<AudioSlider>(true))
        _sliders.insert_or_assign(slider->SettingId(), slider);
    _toggles.clear();
    for (const Ref<AudioToggle>& toggle : GetComponentsInChildren<AudioToggle>(true))
        _toggles.insert_or_assign(toggle->SettingId(), toggle);
}

void AudioSettingManager::ResetAudioSetting()
{
    const Ref<AudioManager> manager = AudioManager::Singleton();
    for (const auto& [id, snapshot] : _defaultVolumeSettings) {
        // A widget that has never woken has not taken its control yet: the one on its object is meant.
        if (const auto found = _sliders.find(id); found != _sliders.end() && found->second) {
            const Ref<AudioSlider>& audioSlider = found->second;
            const Ref<Slider> slider = audioSlider->slider ? audioSlider->slider : audioSlider->GetComponent<Slider>();
            // A notifying change would reach AudioSlider::OnValueChanged and raise the
            // level-change event.
            if (slider)
                slider->SetValueWithoutNotify(snapshot.LevelSetting());
        }
        if (const auto found = _toggles.find(id); found != _toggles.end() && found->second) {
            const Ref<AudioToggle>& audioToggle = found->second;
            const Ref<Toggle> toggle = audioToggle->toggle ? audioToggle->toggle : audioToggle->GetComponent<Toggle>();
            if (toggle)
                toggle->SetIsOnWithoutNotify(snapshot.IsOn());
        }
        // Written to the setting itself: SetVolumeLevelSetting would raise the level-change event.
        if (AudioSetting* setting = manager->Find(id)) {
            // With 0.7 at opening and 0.2 now, 0.7 is written back. Each setter saves the
            // preferences, so four settings mean eight saves.
            setting->SetIsOn(snapshot.IsOn());
            setting->SetLevelSetting(snapshot.LevelSetting());
        }
    }
}

}  // namespace Engine
