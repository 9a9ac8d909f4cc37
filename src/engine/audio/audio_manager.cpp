/*
 * Keeps one live manager and answers volume questions from a map of settings by id. Awake claims
 * the shared slot and copies the authored settings into the map; from then on reads and writes go
 * to those copies, and the public fields serve for their ids and as a fallback. The static play
 * functions fetch the manager through Singleton, multiply the effects volume by the caller's scale
 * and hand the result to an audio source.
 */
#include "engine/audio/audio_manager.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/base/time.h"
#include "engine/device/platform.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>

DESCRIBE(Engine::AudioManager, Engine::Component,
         FIELDS(masterVolumeSetting, bgmVolumeSetting, sfxVolumeSetting, ambientVolumeSetting, otherVolumeSettings,
                onSetVolumeLevel));

namespace Engine {
namespace audio_manager {

// A function-local static, so the slot exists whenever it is first asked for. An empty Ref means
// that there is no manager, and Singleton then makes one.
Ref<AudioManager>& Live()
{
    static Ref<AudioManager> live;
    return live;
}

void ResetLive()
{
    Live() = {};
}

const ProcessReset::Registration registration{"audio manager", &ResetLive};

/// A process without graphics: a headless server, or a batch run.
bool IsHeadless()
{
    return Platform::IsServer();
}

}  // namespace audio_manager

Ref<AudioManager> AudioManager::Singleton()
{
    Ref<AudioManager>& live = audio_manager::Live();
    // `live` is a reference to the shared slot, so the second check below sees what Awake stored
    // during AddComponent.
    if (!live) {
        SceneObject& object = CreateObject("_AudioManager");
        AudioManager& manager = object.AddComponent<AudioManager>();
        // Awake has registered it when the object is in a scene; otherwise it becomes the live one here.
        if (!live)
            live = Ref<AudioManager>(manager);
    }
    return live;
}

void AudioManager::Awake()
{
    Ref<AudioManager>& live = audio_manager::Live();
    // A later manager leaves before it touches the pause flag or builds a map, and its whole
    // object goes with it.
    if (live && live.Get() != this) {
        Destroy(Owner());
        return;
    }
    live = Ref<AudioManager>(*this);
    SceneManager::KeepAcrossLoads(Owner());
    if (audio_manager::IsHeadless())
        AudioListener::SetPause(true);
    _volumeSettings.clear();
    // Settings are stored by value, so a field changed after this point does not reach the map.
    // With the default ids, a further setting with id "SFX" and scale 0.5 replaces the built-in
    // effects setting.
    for (const AudioSetting* setting :
         {&masterVolumeSetting, &bgmVolumeSetting, &sfxVolumeSetting, &ambientVolumeSetting})
        _volumeSettings.insert_or_assign(setting->id, *setting);
    for (const AudioSetting& setting : otherVolumeSettings)
        _volumeSettings.insert_or_assign(setting.id, setting);
}

void AudioManager::OnDestroy()
{
    Ref<AudioManager>& live = audio_manager::Live();
    // A duplicate that destroys itself also gets here, and must not clear the slot of the manager
    // that won.
    if (live.Get() == this)
        live = {};
}

const AudioSetting* AudioManager::Find(const std::string& id) const
{
    const auto found = _volumeSettings.find(id);
    return found == _volumeSettings.end() ? nullptr : &found->second;
}

AudioSetting* AudioManager::Find(const std::string& id)
{
    auto found = _volumeSettings.find(id);
    // An ordered_map iterator gives only const access through `second`; `value()` is the way to a
    // setting that can be changed.
    return found == _volumeSettings.end() ? nullptr : &found.value();
}

void AudioManager::SetVolumeIsOn(const std::string& id, bool isOn)
{
    if (AudioSetting* setting = Find(id))
        setting->SetIsOn(isOn);
}

bool AudioManager::GetVolumeIsOn(const std::string& id) const
{
    const AudioSetting* setting = Find(id);
    return setting != nullptr && setting->IsOn();
}

void AudioManager::SetVolumeLevelSetting(const std::string& id, float level)
{
    AudioSetting* setting = Find(id);
    if (setting == nullptr)
        return;
    // The level is stored before the event is raised, so a listener that asks the manager reads
    // the new value. An unknown id has returned above and raises nothing.
    setting->SetLevelSetting(level);
    onSetVolumeLevel.Invoke(id, level);
}

float AudioManager::GetVolumeLevelSetting(const std::string& id) const
{
    const AudioSetting* setting = Find(id);
    return setting != nullptr ? setting->LevelSetting() : 0.0f;
}

float AudioManager::GetVolumeLevel(const std::string& id) const
{
    if (audio_manager::IsHeadless())
        return 0.0f;
    const AudioSetting* setting = Find(id);
    if (setting == nullptr)
        return 0.0f;
    const AudioSetting* master = Find(masterVolumeSetting.id);
    // Level already includes the on/off flag and the scale: a level of 0.5 at scale 0.8 under a
    // master of 0.5 gives 0.2, and a master that is off gives 0.
    return setting->Level() * (master != nullptr ? master->Level() : masterVolumeSetting.Level());
}

float AudioManager::GetSoundEffectVolume() const
{
    // The fields stand in while the map lacks these ids, as on a manager whose Awake has not run
    // yet.
    const AudioSetting* sfx = Find(sfxVolumeSetting.id);
    const AudioSetting* master = Find(masterVolumeSetting.id);
    return (sfx != nullptr ? sfx->Level() : sfxVolumeSetting.Level()) *
           (master != nullptr ? master->Level() : masterVolumeSetting.Level());
}

void AudioManager::PlaySfxClipAtPoint(const Ref<AudioClip>& clip, glm::vec3 position, float volumeScale)
{
    // Checked before Singleton is called, so a call that plays nothing does not create a manager
    // either.
    if (audio_manager::IsHeadless() || AudioListener::Pause() || !clip)
        return;
    AudioSource::PlayClipAtPoint(clip, position, Singleton()->GetSoundEffectVolume() * volumeScale);
}

void AudioManager::PlaySfxClipAtPoint(const Ref<AudioClip>& clip, glm::vec3 position, float minDistance,
                                      float maxDistance, float volumeScale)
{
    if (!clip)
        return;
    // Read once per shot: a level changed while the clip plays does not alter this source.
    const float volume = Singleton()->GetSoundEffectVolume() * volumeScale;
    SceneObject& object = CreateObject("One shot audio");
    object.GetTransform().SetPosition(position);
    AudioSource& source = object.AddComponent<AudioSource>();
    source.clip = clip;
    source.spatialBlend = 1.0f;
    source.volume = volume;
    source.minDistance = minDistance;
    source.maxDistance = maxDistance;
    source.Play();
    // The delay is scaled with game time: a 2 second clip gets 1 at time scale 0.5 and 4 at scale
    // 2. The floor of 0.01 keeps it above zero when time is stopped.
    Destroy(object, clip->Length() * std::max(Time::TimeScale(), 0.01f));
}

void AudioManager::PlaySfxClipAtAudioSource(const Ref<AudioClip>& clip, const Ref<AudioSource>& source,
                                            float volumeScale)
{
    if (audio_manager::IsHeadless() || AudioListener::Pause() || !clip || !source)
        return;
    source->PlayOneShot(clip, Singleton()->GetSoundEffectVolume() * volumeScale);
}

}  // namespace Engine
