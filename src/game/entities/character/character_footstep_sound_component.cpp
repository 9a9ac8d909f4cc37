/*
 * Picks a footstep set from the entity's movement state each update, adds up the time spent moving
 * and plays a step whenever the set's delay has passed. The chosen set and the counter are shared
 * state: `EntityUpdate` fills them and `PlaySound` reads the set for clip, volume and pitch.
 * Start-up must run first, as it fills the normal set from the older fields and provides the audio
 * source.
 */
#include "game/entities/character/character_footstep_sound_component.h"

#include "game/entities/base_game_entity.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/time.h"

namespace Korvane {

void CharacterFootstepSoundComponent::EntityStart()
{
    Engine::Ref<BaseGameEntity> entity = Entity();
    if (!entity || !entity->IsClient()) {
        SetIsEnabled(false);
        return;
    }
    MigrateSettings();
    if (!audioSource)
        audioSource = CharacterAudio::CreateChildSource(entity->GetTransform(), "_FootstepAudioSource");
}

void CharacterFootstepSoundComponent::MigrateSettings()
{
    // Runs only when the old set has clips and the new one has none, so a normal set that already
    // has clips is never overwritten, and a second run after copying does nothing.
    if (soundData.randomAudioClips.empty() || !moveFootstepSettings.soundData.randomAudioClips.empty())
        return;
    Engine::Log::Warning("CharacterFootstepSoundComponent",
                         "Migration run to setup old footstep settings to new footstep settings due to codes "
                         "structure changes");
    moveFootstepSettings.soundData = soundData;
    moveFootstepSettings.stepDelay = stepDelay;
    moveFootstepSettings.randomVolumeMin = randomVolumeMin;
    moveFootstepSettings.randomVolumeMax = randomVolumeMax;
    moveFootstepSettings.randomPitchMin = randomPitchMin;
    moveFootstepSettings.randomPitchMax = randomPitchMax;
}

void CharacterFootstepSoundComponent::EntityUpdate()
{
    Engine::Ref<BaseGameEntity> entity = Entity();
    if (!entity)
        return;
    // Refreshed every update, even while standing still, so switching sound effects off also
    // silences a step that is still playing.
    if (audioSource)
        audioSource->mute = !CharacterAudio::IsSfxOn();

    const Korvane::MovementState state = entity->MovementState();
    // Being under water wins over the extra state, so a sprinting swimmer uses the swim set.
    if (MovementStateExtensions::Has(state, MovementState::IsUnderWater)) {
        currentFootstepSettings = swimFootstepSettings;
    } else {
        switch (entity->ExtraMovementState()) {
            case ExtraMovementState::IsSprinting:
                currentFootstepSettings = sprintFootstepSettings;
                break;
            case ExtraMovementState::IsWalking:
                currentFootstepSettings = walkFootstepSettings;
                break;
            case ExtraMovementState::IsCrouching:
                currentFootstepSettings = crouchFootstepSettings;
                break;
            case ExtraMovementState::IsCrawling:
                currentFootstepSettings = crawlFootstepSettings;
                break;
            default:
                // States without a case of their own use the normal set, which is also the one the
                // migration fills. The set is copied on each update, so changes made to
                // `currentFootstepSettings` itself do not last.
                currentFootstepSettings = moveFootstepSettings;
                break;
        }
    }

    const bool isMoving = MovementStateExtensions::Has(state, MovementState::Forward) ||
                          MovementStateExtensions::Has(state, MovementState::Backward) ||
                          MovementStateExtensions::Has(state, MovementState::Left) ||
                          MovementStateExtensions::Has(state, MovementState::Right);
    if (!isMoving) {
        // Stopping clears the time gathered so far, so the first step after a stop comes a full
        // delay after moving again.
        delayCounter = 0;
        return;
    }
    delayCounter += Engine::Time::DeltaTime();
    // The delay shrinks as the animation speeds up: 0.35 s at multiplier 1 becomes 0.175 s at
    // multiplier 2.
    if (delayCounter < currentFootstepSettings.stepDelay / entity->MoveAnimationSpeedMultiplier())
        return;
    if (MovementStateExtensions::Has(state, MovementState::IsUnderWater) ||
        MovementStateExtensions::Has(state, MovementState::IsGrounded))
        PlaySound();
    // Also cleared when the entity was in the air and no step was played, so landing starts from a
    // running count and not with a burst of missed steps.
    delayCounter = 0;
}

void CharacterFootstepSoundComponent::PlaySound()
{
    Engine::Ref<BaseGameEntity> entity = Entity();
    if (!entity || !audioSource || !CharacterAudio::CanPlay())
        return;
    // A passenger may share the vehicle's movement but takes no steps of its own.
    if (entity->MuteFootstepSound() || entity->PassengingVehicleEntity())
        return;
    const FootstepSettings& settings = currentFootstepSettings;
    audioSource->pitch = Engine::Random::Range(settings.randomPitchMin, settings.randomPitchMax);
    const Engine::Ref<Engine::AudioClip> clip = CharacterAudio::PickRandom(settings.soundData.randomAudioClips);
    // The random draw is scaled by the setting's level: a draw between 0.75 and 1 at level 0.5
    // gives 0.375 to 0.5.
    const float volume = Engine::Random::Range(settings.randomVolumeMin, settings.randomVolumeMax) *
                         CharacterAudio::VolumeLevel(SettingId());
    audioSource->PlayOneShot(clip, volume);
}

}  // namespace Korvane

DESCRIBE_RECORD(Korvane::FootstepSoundData, FIELDS(randomAudioClips));
DESCRIBE_RECORD(Korvane::FootstepSettings,
                FIELDS(soundData, stepDelay, randomVolumeMin, randomVolumeMax, randomPitchMin, randomPitchMax));
DESCRIBE(Korvane::CharacterFootstepSoundComponent, Engine::Component,
         FIELDS(audioSource, settingType, otherSettingId, walkFootstepSettings, moveFootstepSettings,
                sprintFootstepSettings, crouchFootstepSettings, crawlFootstepSettings, swimFootstepSettings, soundData,
                stepDelay, randomVolumeMin, randomVolumeMax, randomPitchMin, randomPitchMax));
