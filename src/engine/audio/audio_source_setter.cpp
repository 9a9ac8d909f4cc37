/*
 * Picks a clip and the volume of a setting, then plays them through the object's AudioSource or
 * through a temporary one at its position. Awake fills _audioSource, on which the controls and
 * Update depend; it stays empty in PlayClipAtPoint mode. Each Update passes the current level to
 * ApplyVolumeStep, so a changed setting reaches a sound that is already playing.
 */
#include "engine/audio/audio_source_setter.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/base/describe.h"
#include "engine/base/random.h"
#include "engine/device/platform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

DESCRIBE_ENUM(Engine::AudioSourceSetter::PlayMode, PlayClipAtAudioSource, PlayClipAtPoint);
DESCRIBE(Engine::AudioSourceSetter, Engine::AudioComponent, FIELDS(playMode, playOnAwake, playOnEnable, randomClips));
DESCRIBE(Engine::AudioSourceSetterWithoutControls, Engine::AudioComponent);

namespace Engine {

Ref<AudioSource> AudioSourceOrAdded(SceneObject& object)
{
    if (Ref<AudioSource> source = object.GetComponent<AudioSource>())
        return source;
    AudioSource& added = object.AddComponent<AudioSource>();
    // Only an added source is made fully placed; one found on the object keeps its own blend.
    added.spatialBlend = 1.0f;
    return Ref<AudioSource>(added);
}

void AudioSourceSetter::Awake()
{
    _lastStep = -1;
    if (playMode == PlayMode::PlayClipAtAudioSource) {
        _audioSource = AudioSourceOrAdded(Owner());
        // Ends whatever the source has already started, for instance through its own playOnAwake,
        // before the flag here decides.
        _audioSource->Stop();
    }
    if (playOnAwake)
        Play();
    _isAwaken = true;
}

void AudioSourceSetter::OnEnable()
{
    // Until Awake has run to its end, an enable plays nothing.
    if (_isAwaken && playOnEnable)
        Play();
}

void AudioSourceSetter::Play()
{
    if (Platform::IsServer() || AudioListener::Pause())
        return;
    Ref<AudioClip> clip;
    // The index is valid only if Range leaves out its upper bound: three clips give Range(0, 3)
    // and need 0 to 2.
    if (!randomClips.empty())
        clip = randomClips[static_cast<std::size_t>(Random::Range(0, static_cast<std::int32_t>(randomClips.size())))];
    // In PlayClipAtPoint mode the object's own source serves only to supply the fallback clip.
    const Ref<AudioSource> source = _audioSource ? _audioSource : Owner().GetComponent<AudioSource>();
    if (!clip && source)
        clip = source->clip;
    if (!clip)
        return;
    const float volume = AudioManager::Singleton()->GetVolumeLevel(SettingId());
    if (playMode == PlayMode::PlayClipAtPoint) {
        AudioSource::PlayClipAtPoint(clip, GetTransform().Position(), volume);
        return;
    }
    if (!_audioSource)
        return;
    // The pick replaces the source's clip, so it becomes the fallback for a later Play that draws
    // an empty entry.
    _audioSource->clip = clip;
    _audioSource->volume = volume;
    _audioSource->Play();
}

void AudioSourceSetter::Pause()
{
    if (playMode == PlayMode::PlayClipAtAudioSource && _audioSource)
        _audioSource->Pause();
}

void AudioSourceSetter::UnPause()
{
    if (playMode == PlayMode::PlayClipAtAudioSource && _audioSource)
        _audioSource->UnPause();
}

void AudioSourceSetter::Stop()
{
    if (playMode == PlayMode::PlayClipAtAudioSource && _audioSource)
        _audioSource->Stop();
}

void AudioSourceSetter::Update()
{
    if (playMode != PlayMode::PlayClipAtAudioSource || !_audioSource)
        return;
    ApplyVolumeStep(*_audioSource, AudioManager::Singleton()->GetVolumeLevel(SettingId()), _lastStep);
}

void AudioSourceSetterWithoutControls::Awake()
{
    _lastStep = -1;
    _audioSource = AudioSourceOrAdded(Owner());
}

void AudioSourceSetterWithoutControls::Update()
{
    if (_audioSource)
        ApplyVolumeStep(*_audioSource, AudioManager::Singleton()->GetVolumeLevel(SettingId()), _lastStep);
}

}  // namespace Engine
