#pragma once

#include "engine/animation/state_behaviour.h"
#include "engine/audio/audio_component.h"
#include "engine/base/ref.h"

#include <string>
#include <vector>

namespace Engine {

class AudioClip;
class AudioSource;

/// Plays one of `randomClips` once per cycle of its animation state, when the cycle passes `triggerTime` (a fraction
/// of the cycle), from a new source at the animator's position: a copy of `audioSourcePrefab`, or a fully placed
/// plain source. Each source is destroyed when its sound has ended; with no clip to play none is made. The latest
/// source follows the volume setting while the state plays.
class StateMachineAudioSourcePlayer : public StateBehaviour {
public:
    AudioComponentSettingType type = AudioComponentSettingType::Master;
    std::string otherSettingId;
    Ref<AudioSource> audioSourcePrefab;  ///< Optional template.
    float triggerTime = 0.0f;
    std::vector<Ref<AudioClip>> randomClips;

    std::string SettingId() const { return AudioSettingIdOf(type, otherSettingId); }
    const Ref<AudioSource>& LastSource() const { return _lastSource; }

    void OnStateEnter(Animator& animator, const StateInfo& state, int layer) override;
    void OnStateUpdate(Animator& animator, const StateInfo& state, int layer) override;

private:
    void PlayOnce(Animator& animator, float volume);

    bool _triggered = false;
    int _lastStep = 0;
    Ref<AudioSource> _lastSource;
};

}  // namespace Engine
