#pragma once

#include "game/entities/character/character_audio_settings.h"
#include "game/entities/character/character_sound_data.h"
#include "game/entities/game_entity_component.h"

#include <string>

namespace Engine {
class AudioSource;
}

namespace Korvane {

class BaseGameEntity;

/// Plays random footsteps on clients while its entity moves on the ground or under water, with a sound set for each
/// way of moving; steps come faster with the entity's move animation speed. A side that is no client switches it
/// off at start. The single set of older content (soundData ... randomPitchMax) becomes the normal set at start.
class CharacterFootstepSoundComponent : public BaseGameEntityComponent<BaseGameEntity> {
public:
    Engine::Ref<Engine::AudioSource> audioSource;  ///< Created under the entity at start when not set.
    AudioComponentSettingType settingType = AudioComponentSettingType::Sfx;
    std::string otherSettingId;
    FootstepSettings walkFootstepSettings;
    FootstepSettings moveFootstepSettings;
    FootstepSettings sprintFootstepSettings;
    FootstepSettings crouchFootstepSettings;
    FootstepSettings crawlFootstepSettings;
    FootstepSettings swimFootstepSettings;
    FootstepSoundData soundData;
    float stepDelay = 0.35f;
    float randomVolumeMin = 0.75f;
    float randomVolumeMax = 1;
    float randomPitchMin = 0.75f;
    float randomPitchMax = 1;

    FootstepSettings currentFootstepSettings;
    float delayCounter = 0;

    std::string SettingId() const { return CharacterAudio::SettingId(settingType, otherSettingId); }

    void EntityStart() override;
    void EntityUpdate() override;
    void PlaySound();

private:
    void MigrateSettings();
};

}  // namespace Korvane
