#pragma once

#include "engine/audio/audio_component.h"

#include <cstdint>
#include <vector>

namespace Engine {

class AudioClip;

/// Plays an object's sound at the volume of one setting, and keeps a playing source's volume on that setting.
/// In PlayClipAtAudioSource mode it uses the object's audio source (adding a fully placed one) and stops it when it
/// wakes; in PlayClipAtPoint mode each Play is a one-shot at the object's position, and the controls do nothing.
/// Play does nothing without graphics or while the global audio pause is set.
class AudioSourceSetter : public AudioComponent {
public:
    enum class PlayMode : std::int32_t { PlayClipAtAudioSource = 0, PlayClipAtPoint = 1 };

    PlayMode playMode = PlayMode::PlayClipAtAudioSource;
    bool playOnAwake = true;
    bool playOnEnable = false;
    /// One is picked at random for each Play; empty (or an empty entry): the source's own clip.
    std::vector<Ref<AudioClip>> randomClips;

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    const Ref<AudioSource>& Source() const { return _audioSource; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    Ref<AudioSource> _audioSource;
    bool _isAwaken = false;
    int _lastStep = -1;
};

/// Keeps the object's audio source (added, fully placed, when missing) at the volume of one setting.
class AudioSourceSetterWithoutControls : public AudioComponent {
public:
    const Ref<AudioSource>& Source() const { return _audioSource; }

protected:
    void Awake() override;
    void Update() override;

private:
    Ref<AudioSource> _audioSource;
    int _lastStep = -1;
};

/// The object's audio source, or a fully placed one added to it.
Ref<AudioSource> AudioSourceOrAdded(SceneObject& object);

}  // namespace Engine
