#pragma once

#include "engine/base/ref.h"

#include <vector>

namespace Engine {
class AudioClip;
}

namespace Korvane {

/// Clips of which one, drawn at random, sounds when a character dies.
struct DeathSoundData {
    std::vector<Engine::Ref<Engine::AudioClip>> randomAudioClips;
};

/// Clips of which one, drawn at random, sounds at each footstep.
struct FootstepSoundData {
    std::vector<Engine::Ref<Engine::AudioClip>> randomAudioClips;
};

/// How one kind of movement sounds: its clips, the time between steps and the ranges drawn for volume and pitch.
struct FootstepSettings {
    FootstepSoundData soundData;
    float stepDelay = 0.35f;
    float randomVolumeMin = 0.75f;
    float randomVolumeMax = 1;
    float randomPitchMin = 0.75f;
    float randomPitchMax = 1;
};

}  // namespace Korvane
