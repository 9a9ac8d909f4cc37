#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace Engine {

class AudioClip;

/// Plays clips from its transform's place. Spatial blend 0 is flat (only `panStereo` places it), 1 is fully placed
/// around the listener with linear roll-off: full volume within `minDistance`, silent from `maxDistance`.
/// One-shots play beside the main clip, overlap each other, count as playing, and are not stopped by a new Play.
/// Time runs on unscaled frame time while the global pause is off, with or without a sound device; a sound started
/// in a frame starts counting from the next one. Pitch speeds the clip up (and shortens it).
class AudioSource : public Component {
public:
    Ref<AudioClip> clip;  ///< Optional: playing none is silent and ends at once.
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    float panStereo = 0.0f;     ///< -1 left .. 1 right, for the flat part.
    float spatialBlend = 0.0f;  ///< 0 flat .. 1 placed.
    int priority = 128;         ///< 0 most important .. 256 least; the least important give way when voices run out.
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    /// Plays `oneShot` once at volume × `volumeScale`, overlapping what plays already. A missing clip is silent.
    void PlayOneShot(const Ref<AudioClip>& oneShot, float volumeScale = 1.0f);
    /// The main clip or a one-shot is playing (a paused source is not playing).
    bool IsPlaying() const;
    /// What is heard from it now: the main clip while it plays, then the one-shots in the order they started.
    std::vector<Ref<AudioClip>> PlayingClips() const;
    /// Seconds into the main clip.
    float Time() const;
    void SetTime(float seconds);

    /// Plays a clip once at a point through a temporary object that is destroyed when it ends (spatial blend 1).
    static void PlayClipAtPoint(const Ref<AudioClip>& clip, glm::vec3 position, float volume = 1.0f);

    /// The gain this source sends to the device now, before the master volume: volume, mute, roll-off blended.
    float EffectiveGain(float volumeScale = 1.0f) const;

    /// Advances playback by `seconds` and brings the device's voices up to date; run by the audio module each frame.
    void Advance(float seconds);
    /// Gives the device's voices back (the device is closing); playback goes on silently.
    void ReleaseVoices();
    /// True (and no longer listed) when nothing plays and no end is awaited: the audio module drops it from the
    /// sources it advances each frame until it plays again.
    bool LeaveIfIdle() noexcept;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Voice {
        Ref<AudioClip> clip;
        std::uint32_t source = 0;  ///< AL source, 0 when silent.
        float position = 0.0f;     ///< Seconds into the clip.
        float volumeScale = 1.0f;
        bool playing = false;
        bool paused = false;
        bool fresh = false;  ///< Started this frame: its time counts from the next frame.
        bool looping = false;
    };
    void StartVoice(Voice& voice);
    void Release(Voice& voice);
    void UpdateVoice(Voice& voice, glm::vec3 direction, float distance);
    bool AcquireSource(Voice& voice);
    /// Joins the sources that the audio module advances each frame.
    void Advancing();

    Voice _main;
    std::vector<Voice> _oneShots;
    bool _destroyWhenDone = false;  ///< A PlayClipAtPoint object: ends with its sound.
    bool _advancing = false;        ///< Listed among the sources advanced each frame.
};

}  // namespace Engine
