/*
 * Plays a random clip at the animator's position once the animation cycle passes triggerTime.
 * OnStateEnter arms the trigger, OnStateUpdate fires and re-arms it, and PlayOnce builds a
 * short-lived source that later updates keep at the setting's volume.
 */
#include "engine/audio/state_machine_audio_source_player.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_source_setter.h"
#include "engine/base/describe.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>

DESCRIBE(Engine::StateMachineAudioSourcePlayer, Engine::StateBehaviour,
         FIELDS(type, otherSettingId, audioSourcePrefab, triggerTime, randomClips));

namespace Engine {

void StateMachineAudioSourcePlayer::OnStateEnter(Animator&, const StateInfo&, int)
{
    _triggered = false;
}

void StateMachineAudioSourcePlayer::OnStateUpdate(Animator& animator, const StateInfo& state, int)
{
    const float volume = AudioManager::Singleton()->GetVolumeLevel(SettingId());
    if (_lastSource)
        ApplyVolumeStep(*_lastSource, volume, _lastStep);
    // Keeps only the part within the current loop: 2.3 becomes 0.3, which fires a triggerTime of
    // 0.25.
    const float cycle = state.normalizedTime - std::floor(state.normalizedTime);
    if (cycle >= triggerTime && !_triggered) {
        _triggered = true;
        PlayOnce(animator, volume);
    } else if (cycle < triggerTime && _triggered) {
        // Re-arms when a new loop starts below the trigger point. With a triggerTime of 0 this
        // cannot happen, so the clip plays once per state entry.
        _triggered = false;
    }
}

void StateMachineAudioSourcePlayer::PlayOnce(Animator& animator, float volume)
{
    Ref<AudioClip> clip;
    if (!randomClips.empty())
        clip = randomClips[static_cast<std::size_t>(Random::Range(0, static_cast<std::int32_t>(randomClips.size())))];
    if (!clip)
        return;
    const glm::vec3 position = animator.GetTransform().Position();
    Ref<AudioSource> source;
    if (audioSourcePrefab) {
        source = Ref<AudioSource>(Instantiate(*audioSourcePrefab, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)));
    } else {
        SceneObject& object = CreateObject("audioSource");
        object.GetTransform().SetPosition(position);
        source = AudioSourceOrAdded(object);
    }
    source->volume = volume;
    // Only the newest source follows later volume changes.
    _lastSource = source;
    if (!AudioListener::Pause())
        source->PlayOneShot(clip);
    // The delay is scaled: a 2 s clip gives 1 at time scale 0.5, and the floor of 0.01 keeps it at
    // 0.02 when time stands still.
    Destroy(source->Owner(), clip->Length() * std::max(Time::TimeScale(), 0.01f));
}

}  // namespace Engine
