/*
 * Keeps a clock for each voice and treats the AL source as an optional output, so a voice without
 * one still advances and ends on time. Play and PlayOneShot fill a voice and hand it to
 * StartVoice, which lists the component for per-frame work and tries to get an AL source. Advance
 * then moves the clocks, sends position, gain and pitch to the device, and releases what has
 * ended. The voice count in the shared state has to match the AL sources held, so these are made
 * and handed over in AcquireSource and deleted in Release.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_state.h"
#include "engine/base/describe.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

DESCRIBE(Engine::AudioSource, Engine::Component,
         FIELDS(clip, volume, pitch, loop, mute, playOnAwake, panStereo, spatialBlend, priority, minDistance,
                maxDistance));
DESCRIBE(Engine::AudioListener, Engine::Component);

namespace Engine {
namespace audio_source {

// Falls in a straight line between the two distances: with 1 and 5, a distance of 2 gives 1 - 1/4
// = 0.75.
float Rolloff(float distance, float minDistance, float maxDistance)
{
    if (distance <= minDistance)
        return 1.0f;
    // An empty or reversed range becomes a hard cut at minDistance, which also keeps the divisor
    // below above zero.
    if (distance >= maxDistance || maxDistance <= minDistance)
        return 0.0f;
    return 1.0f - (distance - minDistance) / (maxDistance - minDistance);
}

}  // namespace audio_source

void AudioSource::Awake()
{
    Audio::Detail::State& state = Audio::Detail::Hooked();
    // Dead entries are swept only once the list has outgrown twice its last kept size plus 64 (100
    // kept: at 264), so waking many sources does not rescan the list each time.
    if (state.sources.size() >= 2 * state.sourcesKept + 64) {
        std::erase_if(state.sources, [](const Ref<AudioSource>& source) { return !source; });
        state.sourcesKept = state.sources.size();
    }
    state.sources.push_back(RefTo(*this));
}

void AudioSource::Advancing()
{
    // The flag mirrors membership in the list, so starting several sounds still leaves a single
    // entry.
    if (_advancing)
        return;
    _advancing = true;
    Audio::Detail::Hooked().advancing.push_back(RefTo(*this));
}

// Clears the flag but leaves the list alone: on true the caller has to drop the entry, or the next
// start would list it twice. A paused voice still has playing set and so stays listed.
bool AudioSource::LeaveIfIdle() noexcept
{
    if (_main.playing || !_oneShots.empty() || _destroyWhenDone)
        return false;
    _advancing = false;
    return true;
}

void AudioSource::OnEnable()
{
    // Read on every enable, and OnDisable stops everything, so re-enabling starts the clip from
    // its beginning.
    if (playOnAwake)
        Play();
}

void AudioSource::OnDisable()
{
    Stop();
}

void AudioSource::OnDestroy()
{
    Stop();
}

// Expects a voice that holds no AL source, since the name would be overwritten. On failure the
// voice keeps source 0 and the caller lets it run silently.
bool AudioSource::AcquireSource(Voice& voice)
{
    if (Audio::Detail::Get().context == nullptr)
        return false;
    Audio::Detail::State& state = Audio::Detail::Get();
    if (state.voices < state.maxVoices) {
        // Clears an older error, so that the check below speaks only of alGenSources.
        alGetError();
        alGenSources(1, &voice.source);
        if (alGetError() == AL_NO_ERROR) {
            ++state.voices;
            return true;
        }
        // The device can refuse before maxVoices is reached; the search below then applies as
        // well.
        voice.source = 0;
    }
    // Out of voices: take one from the least important source that matters less than this one.
    AudioSource* weakest = nullptr;
    Voice* taken = nullptr;
    for (const Ref<AudioSource>& other : Audio::Detail::Get().sources) {
        // A larger number matters less. Equal priorities are skipped, so a source never takes from
        // itself or its peers, and among equally weak ones the earliest in the list loses: a 128
        // asking among 200, 250 and 250 takes from the first 250.
        if (!other || other->priority <= priority || (weakest != nullptr && other->priority <= weakest->priority))
            continue;
        Voice* candidate = other->_main.source != 0 ? &other->_main : nullptr;
        for (Voice& shot : other->_oneShots)
            if (candidate == nullptr && shot.source != 0)
                candidate = &shot;
        // Recorded only if it holds an AL source; otherwise a silent, less important source would
        // hide one that has something to give.
        if (candidate != nullptr) {
            weakest = other.Get();
            taken = candidate;
        }
    }
    if (taken == nullptr)
        return false;
    alSourceStop(taken->source);
    alSourcei(taken->source, AL_BUFFER, 0);
    // The voice count stays unchanged, because an existing AL source merely changes hands.
    voice.source = std::exchange(taken->source, 0);  // the other voice goes on silently and keeps its time
    return true;
}

// Restarts a voice from zero. A voice whose clip has samples stays playing even when no buffer or
// AL source can be had; only a missing or empty clip leaves playing false, which PlayOneShot
// checks.
void AudioSource::StartVoice(Voice& voice)
{
    voice.position = 0.0f;
    voice.paused = false;
    voice.fresh = true;
    voice.playing = voice.clip && voice.clip->Samples() > 0;
    if (!voice.playing) {
        Release(voice);
        return;
    }
    // Comes before the device work, so the early returns below still leave a voice that Advance
    // will carry to its end.
    Advancing();
    const std::uint32_t buffer = Audio::Detail::BufferOf(*voice.clip);
    if (buffer == 0) {
        Release(voice);
        return;
    }
    if (voice.source == 0 && !AcquireSource(voice))
        return;
    // AL rejects a buffer change on a playing or paused source, and a restarted main voice may
    // still hold one.
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer));
    // The position is given relative to the listener and AL's own roll-off is switched off,
    // because UpdateVoice already puts the distance into the gain.
    alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(voice.source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcei(voice.source, AL_LOOPING, voice.looping ? AL_TRUE : AL_FALSE);
    const Audio::Detail::Pose pose = Audio::Detail::ListenerPose();
    // The inverse rotation turns the world offset into the listener's own frame.
    const glm::vec3 offset = glm::inverse(pose.rotation) * (GetTransform().Position() - pose.position);
    const float distance = glm::length(offset);
    // Closer than 1e-5 there is no usable direction, so straight ahead stands in and a division by
    // zero is avoided.
    UpdateVoice(voice, distance > 1e-5f ? offset / distance : glm::vec3(0.0f, 0.0f, 1.0f), distance);
    if (!Audio::Detail::Get().paused)
        alSourcePlay(voice.source);
}

// Does nothing for a voice without an AL source, so repeated calls cannot lower the count twice.
// The playing flag is untouched, which lets ReleaseVoices silence the device while the clocks run
// on.
void AudioSource::Release(Voice& voice)
{
    if (voice.source != 0) {
        alSourceStop(voice.source);
        alSourcei(voice.source, AL_BUFFER, 0);
        alDeleteSources(1, &voice.source);
        voice.source = 0;
        --Audio::Detail::Get().voices;
    }
}

float AudioSource::EffectiveGain(float volumeScale) const
{
    if (mute)
        return 0.0f;
    const Audio::Detail::Pose pose = Audio::Detail::ListenerPose();
    const float distance = glm::length(GetTransform().Position() - pose.position);
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    const float rolloff = audio_source::Rolloff(distance, minDistance, maxDistance);
    return std::max(0.0f, volume * volumeScale) * (1.0f - blend + blend * rolloff);
}

void AudioSource::UpdateVoice(Voice& voice, glm::vec3 direction, float distance)
{
    if (voice.source == 0)
        return;
    // Our frame is left-handed (x right, y up, z forward); the device's listener looks down -z.
    const glm::vec3 placed{direction.x, direction.y, -direction.z};
    const float pan = std::clamp(panStereo, -1.0f, 1.0f);
    // Puts the pan on a half circle in front of the listener, always at length 1: a pan of 0.6
    // becomes (0.6, 0, -0.8).
    const glm::vec3 flat{pan, 0.0f, -std::sqrt(1.0f - pan * pan)};
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    glm::vec3 heading = flat * (1.0f - blend) + placed * blend;
    const float length = glm::length(heading);
    // The two directions can cancel out, as for a sound straight behind at blend 0.5 and pan 0; it
    // is then placed straight ahead.
    heading = length > 1e-5f ? heading / length : glm::vec3(0.0f, 0.0f, -1.0f);
    alSource3f(voice.source, AL_POSITION, heading.x, heading.y, heading.z);
    const float rolloff = audio_source::Rolloff(distance, minDistance, maxDistance);
    const float gain = mute ? 0.0f : std::max(0.0f, volume * voice.volumeScale) * (1.0f - blend + blend * rolloff);
    alSourcef(voice.source, AL_GAIN, gain);
    // Advance clamps the pitch to the same bounds, which keeps the clock in step with the device.
    alSourcef(voice.source, AL_PITCH, std::clamp(pitch, 0.01f, 8.0f));
    ALint state = 0;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    // Brings the device in line with the flags. UnPause and the end of a global pause rely on this
    // to resume the sound, since UnPause itself only clears flags.
    const bool shouldRun = voice.playing && !voice.paused && !Audio::Detail::Get().paused;
    if (shouldRun && state != AL_PLAYING)
        alSourcePlay(voice.source);
    else if (!shouldRun && state == AL_PLAYING)
        alSourcePause(voice.source);
}

void AudioSource::Advance(float seconds)
{
    // Where the source stands from the listener matters only to a voice the device plays (none without a device).
    bool placed = false;
    float distance = 0.0f;
    glm::vec3 direction(0.0f, 0.0f, 1.0f);
    const auto place = [&] {
        if (placed)
            return;
        placed = true;
        const Audio::Detail::Pose pose = Audio::Detail::ListenerPose();
        const glm::vec3 offset = glm::inverse(pose.rotation) * (GetTransform().Position() - pose.position);
        distance = glm::length(offset);
        if (distance > 1e-5f)
            direction = offset / distance;
    };
    const float rate = std::clamp(pitch, 0.01f, 8.0f);
    const auto step = [&](Voice& voice) {
        if (!voice.playing)
            return;
        // The first step only clears the flag, so the frame in which the sound began adds no time.
        if (voice.fresh)
            voice.fresh = false;
        else if (!voice.paused) {
            const float length = voice.clip ? voice.clip->Length() : 0.0f;
            voice.position += seconds * rate;
            // The remainder carries the overshoot into the next round: 2.2 s in a 2 s clip becomes
            // 0.2 s. A clip that is gone has length 0 and ends even when looping.
            if (voice.looping && length > 0.0f)
                voice.position = std::fmod(voice.position, length);
            else if (voice.position >= length) {
                voice.playing = false;
                Release(voice);
                return;
            }
        }
        if (voice.source == 0)
            return;
        place();
        UpdateVoice(voice, direction, distance);
    };
    if (_main.playing && _main.looping != loop) {
        // Turning loop off lets the clip end where it is; turning it on keeps it going.
        _main.looping = loop;
        if (_main.source != 0)
            alSourcei(_main.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
    step(_main);
    for (Voice& shot : _oneShots)
        step(shot);
    // Ended shots gave back their AL sources in step, so erasing them loses none.
    std::erase_if(_oneShots, [](const Voice& shot) { return !shot.playing; });
    if (_destroyWhenDone && !_main.playing && _oneShots.empty()) {
        // Cleared first, so the destruction is asked for once.
        _destroyWhenDone = false;
        Destroy(Owner());
    }
}

void AudioSource::ReleaseVoices()
{
    Release(_main);
    for (Voice& shot : _oneShots)
        Release(shot);
}

// Copies clip and loop into the voice, so assigning another clip later does not change what is
// already sounding. One-shots are left alone.
void AudioSource::Play()
{
    Audio::Detail::Hooked();
    _main.clip = clip;
    _main.volumeScale = 1.0f;
    _main.looping = loop;
    StartVoice(_main);
}

void AudioSource::Pause()
{
    _main.paused = _main.playing;
    for (Voice& shot : _oneShots)
        shot.paused = true;
    // Pauses the device at once instead of waiting for the next Advance.
    if (_main.source != 0)
        alSourcePause(_main.source);
    for (Voice& shot : _oneShots)
        if (shot.source != 0)
            alSourcePause(shot.source);
}

void AudioSource::UnPause()
{
    _main.paused = false;
    for (Voice& shot : _oneShots)
        shot.paused = false;
}

void AudioSource::Stop()
{
    _main.playing = _main.paused = false;
    _main.position = 0.0f;
    Release(_main);
    // A Voice does not free its AL source when destroyed, so each one is released before the list
    // is cleared.
    for (Voice& shot : _oneShots)
        Release(shot);
    _oneShots.clear();
}

void AudioSource::PlayOneShot(const Ref<AudioClip>& oneShot, float volumeScale)
{
    Audio::Detail::Hooked();
    if (!oneShot)
        return;
    Voice& voice = _oneShots.emplace_back();
    voice.clip = oneShot;
    voice.volumeScale = volumeScale;
    StartVoice(voice);
    // StartVoice has already released a voice that cannot play, so the entry just added can simply
    // go.
    if (!voice.playing)
        _oneShots.pop_back();
}

// Goes by the flags, not the device: muted, silent and globally paused sounds count as playing.
bool AudioSource::IsPlaying() const
{
    if (_main.playing && !_main.paused)
        return true;
    return std::any_of(_oneShots.begin(), _oneShots.end(),
                       [](const Voice& shot) { return shot.playing && !shot.paused; });
}

std::vector<Ref<AudioClip>> AudioSource::PlayingClips() const
{
    std::vector<Ref<AudioClip>> clips;
    if (_main.playing && !_main.paused && _main.clip)
        clips.push_back(_main.clip);
    for (const Voice& shot : _oneShots)
        if (shot.playing && !shot.paused && shot.clip)
            clips.push_back(shot.clip);
    return clips;
}

float AudioSource::Time() const
{
    return _main.playing ? _main.position : 0.0f;
}

// Limited to the clip last given to Play, so before the first Play the result is 0. Play resets
// the position, so a start offset has to be set after it.
void AudioSource::SetTime(float seconds)
{
    const float length = _main.clip ? _main.clip->Length() : 0.0f;
    _main.position = std::clamp(seconds, 0.0f, length);
    if (_main.source != 0)
        alSourcef(_main.source, AL_SEC_OFFSET, _main.position);
}

void AudioSource::PlayClipAtPoint(const Ref<AudioClip>& clip, glm::vec3 position, float volume)
{
    if (!clip)
        return;
    SceneObject& object = CreateObject("One shot audio");
    object.GetTransform().SetPosition(position);
    AudioSource& source = object.AddComponent<AudioSource>();
    source.clip = clip;
    source.volume = volume;
    source.spatialBlend = 1.0f;
    source.Play();
    source._destroyWhenDone = true;
    // Play does not list a source whose clip has no samples; listing it here lets Advance destroy
    // the object even then.
    source.Advancing();
}

}  // namespace Engine
