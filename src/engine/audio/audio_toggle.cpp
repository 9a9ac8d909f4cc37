/*
 * Keeps a toggle and a setting's on/off flag in step: OnEnable copies the flag to the toggle, and
 * OnValueChanged copies it back.
 */
#include "engine/audio/audio_toggle.h"

#include "engine/audio/audio_manager.h"
#include "engine/base/describe.h"
#include "engine/ui/toggle.h"

DESCRIBE(Engine::AudioToggle, Engine::AudioComponent, FIELDS(toggle), METHODS(OnValueChanged));

namespace Engine {

void AudioToggle::Awake()
{
    if (Ref<Toggle> own = GetComponent<Toggle>())
        toggle = own;
    if (toggle) {
        // Removing first keeps a repeated Awake from registering the listener twice.
        toggle->onValueChanged.RemoveListener(*this, &AudioToggle::OnValueChanged);
        toggle->onValueChanged.AddListener(*this, &AudioToggle::OnValueChanged);
    }
}

void AudioToggle::OnEnable()
{
    // Without notification, or showing the flag would write it back through OnValueChanged.
    if (toggle)
        toggle->SetIsOnWithoutNotify(AudioManager::Singleton()->GetVolumeIsOn(SettingId()));
}

void AudioToggle::OnDestroy()
{
    if (toggle)
        toggle->onValueChanged.RemoveListener(*this, &AudioToggle::OnValueChanged);
}

void AudioToggle::OnValueChanged(bool isOn)
{
    AudioManager::Singleton()->SetVolumeIsOn(SettingId(), isOn);
}

}  // namespace Engine
