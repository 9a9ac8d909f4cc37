/*
 * Watches the character's health each update and plays one random clip when it changes from alive
 * to dead. The last seen state is kept between updates, so staying dead is silent and a respawn
 * arms the sound again.
 */
#include "game/entities/character/character_death_sound_component.h"

#include "game/entities/character/base_character_entity.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/describe.h"

namespace Korvane {

void CharacterDeathSoundComponent::EntityStart()
{
    Engine::Ref<BaseCharacterEntity> entity = Entity();
    if (!entity || !entity->IsClient()) {
        SetIsEnabled(false);
        return;
    }
    if (!audioSource)
        audioSource = CharacterAudio::CreateChildSource(entity->GetTransform(), "_DeathAudioSource");
}

void CharacterDeathSoundComponent::EntityUpdate()
{
    Engine::Ref<BaseCharacterEntity> entity = Entity();
    if (!entity)
        return;
    const bool isDead = entity->CurrentHp() <= 0;
    if (isDead == _dirtyIsDead)
        return;
    // Stored before playing is attempted, so a death while sound is paused is not made up for
    // later. As the flag starts false, a character already dead at the first update also triggers
    // the sound.
    _dirtyIsDead = isDead;
    if (isDead)
        PlaySound();
}

void CharacterDeathSoundComponent::PlaySound()
{
    if (!CharacterAudio::CanPlay() || !audioSource)
        return;
    audioSource->PlayOneShot(CharacterAudio::PickRandom(soundData.randomAudioClips),
                             CharacterAudio::VolumeLevel(SettingId()));
}

}  // namespace Korvane

DESCRIBE_RECORD(Korvane::DeathSoundData, FIELDS(randomAudioClips));
DESCRIBE(Korvane::CharacterDeathSoundComponent, Engine::Component,
         FIELDS(audioSource, settingType, otherSettingId, soundData));
