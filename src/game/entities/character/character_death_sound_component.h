#pragma once

#include "game/entities/character/character_audio_settings.h"
#include "game/entities/character/character_sound_data.h"
#include "game/entities/game_entity_component.h"

#include <string>

namespace Engine {
class AudioSource;
}

namespace Korvane {

class BaseCharacterEntity;

/// Plays a random death sound on clients each time its character dies (a respawn and a second death sound twice).
/// A side that is no client switches it off at start.
class CharacterDeathSoundComponent : public BaseGameEntityComponent<BaseCharacterEntity> {
public:
    Engine::Ref<Engine::AudioSource> audioSource;  ///< Created under the entity at start when not set.
    AudioComponentSettingType settingType = AudioComponentSettingType::Sfx;
    std::string otherSettingId;
    DeathSoundData soundData;

    std::string SettingId() const { return CharacterAudio::SettingId(settingType, otherSettingId); }

    void EntityStart() override;
    void EntityUpdate() override;
    void PlaySound();

private:
    bool _dirtyIsDead = false;
};

}  // namespace Korvane
