/*
 * Chooses and plays a monster's voice and footsteps. A request finds the sound data through the
 * monster entity, takes the list for the behaviour or ground, and hands a copy to a coroutine that
 * loads one random clip and plays it on arrival. Footsteps pass a one-at-a-time latch: CheckMoving
 * sets it and schedules PlayPendingFootstep, which clears it. The player and the cast sound data
 * are cached between calls.
 */
#include "title/gameplay/zombie_sound_manager.h"

#include "title/gameplay/dravel_monster_activity_component.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/base/describe.h"
#include "engine/base/task.h"
#include "engine/device/platform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/core/movement_state.h"
#include "game/data/sound_picking.h"
#include "game/data/world/monster_character.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/models/effects/impact_effects.h"
#include "game/models/game_entity_model.h"

#include <glm/geometric.hpp>

DESCRIBE(Dravel::ZombieSoundManager, Engine::Component,
         FIELDS(maxDistanceToPlayer, footstepDelayIdle, footstepDelayRun, monsterEntity));

namespace Dravel {
namespace zombie_sound_manager {

constexpr float PointMinDistance = 40;
constexpr float PointMaxDistance = 50;

/// A server hears nothing: it neither loads nor plays the clip. The pick still draws from the engine's global random,
/// which the monsters' choices share, so the draws after it come out as where the sound is heard.
bool PickedUnheard(const Korvane::AudioReferences& references)
{
    if (!Engine::Platform::IsServer())
        return false;
    // The picked clip and its index are dropped; the call is made for its draw from the random
    // sequence.
    std::int32_t index = -1;
    Korvane::RemoteAssetExt::GetRandAssetRefClip(references, index);
    return true;
}

// Takes the refs and the list by value because the coroutine outlives the call that started it:
// the sound data may be edited or replaced while the clip loads.
Engine::Task<void> PlayLoaded(Engine::Ref<ZombieSoundManager> manager, Engine::Ref<Engine::AudioSource> source,
                              Korvane::AudioReferences references, bool waitIsPlaying, bool isPlayAtPoint)
{
    const Engine::Ref<Engine::AudioClip> clip = co_await Korvane::RemoteAssetExt::GetRandomSound(std::move(references));
    // The load can span frames, so the manager is tested after it: its position is read below.
    if (!clip || !manager)
        co_return;
    if (waitIsPlaying && source && source->IsPlaying())
        co_return;
    if (isPlayAtPoint)
        Engine::AudioManager::PlaySfxClipAtPoint(clip, manager->GetTransform().Position(), PointMinDistance,
                                                 PointMaxDistance, 1.0f);
    else
        Engine::AudioManager::PlaySfxClipAtAudioSource(clip, source, 1.0f);
}

}  // namespace zombie_sound_manager

void ZombieSoundManager::Awake()
{
    if (!monsterEntity)
        monsterEntity = GetComponent<Korvane::BaseMonsterCharacterEntity>();
    _monsterActivity = GetComponent<BaseDravelMonsterActivityComponent>();
}

Engine::Ref<Korvane::BasePlayerCharacterEntity> ZombieSoundManager::PlayerEntity()
{
    if (!_playerEntity) {
        // A character of another type gives null here. Only a found player is kept, so while there
        // is none the next call looks again.
        auto* entity =
            dynamic_cast<Korvane::BasePlayerCharacterEntity*>(Korvane::GameInstance::PlayingCharacter().get());
        _playerEntity = entity != nullptr ? Engine::Ref<Korvane::BasePlayerCharacterEntity>(*entity)
                                          : Engine::Ref<Korvane::BasePlayerCharacterEntity>();
    }
    return _playerEntity;
}

Engine::Ref<Engine::AudioSource> ZombieSoundManager::GenericAudioSource() const
{
    if (!monsterEntity)
        return {};
    const Engine::Ref<Korvane::GameEntityModel> model = monsterEntity->CharacterModel();
    return model ? model->GenericAudioSource() : Engine::Ref<Engine::AudioSource>();
}

const Engine::Ref<ZombieSoundData>& ZombieSoundManager::SoundData()
{
    // The function returns a reference, so the empty answer needs an object that outlives the
    // call.
    static const Engine::Ref<ZombieSoundData> none;
    if (!monsterEntity || !monsterEntity->characterDatabase)
        return none;
    const Engine::Ref<Korvane::BaseCharacterSoundData>& data = monsterEntity->characterDatabase->CharacterSoundData();
    if (!data)
        return none;
    // The data is remembered even when the cast gives null, so sound data of another kind is not
    // cast again on the next call.
    if (!(data == _castSoundData)) {
        _castSoundData = data;
        _soundData = data.As<ZombieSoundData>();
    }
    return _soundData;
}

void ZombieSoundManager::PlayRandomSound(ZombieSoundData::BehaviourType type, bool waitIsPlaying, bool isPlayAtPoint)
{
    const Engine::Ref<ZombieSoundData>& data = SoundData();
    if (!data)
        return;
    const Korvane::AudioReferences* references = data->SoundsOfType(type);
    // The empty test comes before PickedUnheard, so an empty list draws nothing from the shared
    // random on a server.
    if (references == nullptr || references->empty() || zombie_sound_manager::PickedUnheard(*references))
        return;
    zombie_sound_manager::PlayLoaded(Engine::Ref<ZombieSoundManager>(*this), GenericAudioSource(), *references,
                                     waitIsPlaying, isPlayAtPoint)
        .Forget();
}

void ZombieSoundManager::PlayRandomSound(Korvane::TerrainMaterialType terrainType, bool waitIsPlaying)
{
    Engine::Ref<Engine::AudioSource> source = GenericAudioSource();
    const Engine::Ref<ZombieSoundData>& data = SoundData();
    if (!data)
        return;
    Korvane::AudioReferences references = data->GetFootstepSoundsFromType(terrainType);
    if (references.empty() || zombie_sound_manager::PickedUnheard(references))
        return;
    zombie_sound_manager::PlayLoaded(Engine::Ref<ZombieSoundManager>(*this), std::move(source), std::move(references),
                                     waitIsPlaying, false)
        .Forget();
}

void ZombieSoundManager::StopSound()
{
    if (const Engine::Ref<Engine::AudioSource> source = GenericAudioSource())
        source->Stop();
}

bool ZombieSoundManager::IsMovingForward() const
{
    // The state is a set of flags; masking accepts Forward combined with other bits.
    return monsterEntity &&
           (monsterEntity->MovementState() & Korvane::MovementState::Forward) == Korvane::MovementState::Forward;
}

void ZombieSoundManager::CheckMoving()
{
    if (_isPlayedMoveSound)
        return;
    const Engine::Ref<Korvane::BasePlayerCharacterEntity> player = PlayerEntity();
    if (!player)
        return;
    // Both tests only read; the distance goes first, as most monsters are far from the one local player and their
    // position is read by the brain anyway.
    const float distance = glm::distance(player->GetTransform().Position(), GetTransform().Position());
    // At the default of 60, a player exactly 60 units away is already too far.
    if (!(distance < maxDistanceToPlayer) || !IsMovingForward())
        return;
    _isPlayedMoveSound = true;
    const bool engaged = _monsterActivity && _monsterActivity->GetIsEnemyExist();
    Invoke(&ZombieSoundManager::PlayPendingFootstep, engaged ? footstepDelayRun : footstepDelayIdle);
}

void ZombieSoundManager::PlayPendingFootstep()
{
    // Tested again after the delay, as the monster may have died or stopped since the footstep was
    // scheduled.
    if (monsterEntity && !monsterEntity->IsDead() && IsMovingForward())
        PlayRandomSound(Korvane::TerrainMaterialType::Normal, false);
    // Cleared whether or not a sound played; otherwise CheckMoving would return early from then on
    // and no further footstep would come.
    _isPlayedMoveSound = false;
}

}  // namespace Dravel
