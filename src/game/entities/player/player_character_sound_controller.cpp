/*
 * Times and plays a player character's body sounds. A physics step first finds the material under
 * the feet, then advances the footstep and swimming loops; when a loop reports a due step, a clip
 * is picked, loaded and played. Callers start a loop through its Perform method, and it runs until
 * the matching Stop method or until the component is disabled. Loading is asynchronous, so the
 * playing helpers are detached coroutines that own copies of what they need. The probe, the
 * trigger zones and the footstep player share the current ground material.
 */
#include "game/entities/player/player_character_sound_controller.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/device/platform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/character/character_data_queries.h"
#include "game/core/movement_state.h"
#include "game/data/base_character.h"
#include "game/data/sound_picking.h"
#include "game/entities/movement/entity_movement.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/models/effects/impact_effects.h"
#include "game/models/game_entity_model.h"

#include <cctype>
#include <glm/geometric.hpp>

DESCRIBE(Korvane::PlayerCharacterSoundController, Engine::Component, FIELDS(RAY_WATER_DISTANCE, RAY_DISTANCE));

namespace Korvane {
namespace player_character_sound_controller {

constexpr float SwimStroke = 0.12f;
// The size of the pan only; PlayFootstep gives it a sign, negative for a left step.
constexpr float StepPan = 0.5f;
constexpr float StrokePan = 1.0f;
constexpr float CrouchVolume = 0.5f;
// TryParseMaterial tries the enum values 0 to 16, so a material added beyond that range is not
// recognised until this count grows with it.
constexpr int MaterialCount = 17;

// The two step times are fractions of the cycle, not seconds; PerformFootstepLoop multiplies them
// by the cycle length.
struct StepTimes {
    MovementState direction;
    ExtraMovementState pace;
    float first;
    float second;
};

// Within a row the first fraction must be below the second and both below 1, because Loop::Step
// takes the times in order and starts over at the end of the cycle. Sprinting has a row for
// Forward only, so asking for a sprint in another direction leaves the loop as it was.
constexpr StepTimes Table[] = {
    {MovementState::Forward, ExtraMovementState::None, 0.26f, 0.73f},
    {MovementState::Left, ExtraMovementState::None, 0.35f, 0.75f},
    {MovementState::Right, ExtraMovementState::None, 0.25f, 0.65f},
    {MovementState::Backward, ExtraMovementState::None, 0.45f, 0.92f},
    {MovementState::Up, ExtraMovementState::None, 0.25f, 0.72f},
    {MovementState::Down, ExtraMovementState::None, 0.25f, 0.72f},
    {MovementState::Forward, ExtraMovementState::IsCrouching, 0.32f, 0.81f},
    {MovementState::Left, ExtraMovementState::IsCrouching, 0.28f, 0.74f},
    {MovementState::Right, ExtraMovementState::IsCrouching, 0.27f, 0.75f},
    {MovementState::Backward, ExtraMovementState::IsCrouching, 0.09f, 0.60f},
    {MovementState::Up, ExtraMovementState::IsCrouching, 0.25f, 0.72f},
    {MovementState::Down, ExtraMovementState::IsCrouching, 0.25f, 0.72f},
    {MovementState::Forward, ExtraMovementState::IsSprinting, 0.16f, 0.69f},
};

/// A server hears nothing: it neither loads nor plays, but still draws, so that the draws after it come out as where
/// the sound is heard.
bool PickedUnheard(const AudioReferences& references)
{
    if (!Engine::Platform::IsServer())
        return false;
    std::int32_t index = -1;
    RemoteAssetExt::GetRandAssetRefClip(references, index);
    return true;
}

// The references and the source are taken by value because the coroutine can outlive the call that
// started it; references to the caller's locals would dangle after the wait.
Engine::Task<void> PlayOnSource(AudioReferences references, Engine::Ref<Engine::AudioSource> source, float volumeScale,
                                bool waitIsPlaying)
{
    const Engine::Ref<Engine::AudioClip> clip = co_await RemoteAssetExt::GetRandomSound(std::move(references));
    // The source is tested after the load rather than before it, so a sound that began while the
    // clip was loading still holds this one back.
    if (!clip || (waitIsPlaying && source && source->IsPlaying()))
        co_return;
    Engine::AudioManager::PlaySfxClipAtAudioSource(clip, source, volumeScale);
}

Engine::Task<void> PlayAtPoint(AudioReferences references, Engine::Vec3 position)
{
    const Engine::Ref<Engine::AudioClip> clip = co_await RemoteAssetExt::GetRandomSound(std::move(references));
    if (clip)
        Engine::AudioManager::PlaySfxClipAtPoint(clip, position, 1.0f);
}

// Takes any player character, not just the owner, because a death scream uses the dead character's
// own data.
Engine::Ref<PlayerCharacterSoundData> SoundDataOf(BasePlayerCharacterEntity& entity)
{
    const Engine::Ref<BaseCharacter> definition = CharacterDataExtensions::GetDatabase(&entity);
    if (!definition || !definition->CharacterSoundData())
        return {};
    return definition->CharacterSoundData().As<PlayerCharacterSoundData>();
}

// Empty while the entity has no model, so callers must be ready for a missing source.
Engine::Ref<Engine::AudioSource> ModelSource(BasePlayerCharacterEntity& entity, bool footstep)
{
    const Engine::Ref<GameEntityModel> model = entity.CharacterModel();
    if (!model)
        return {};
    return footstep ? model->FootstepAudioSource() : model->GenericAudioSource();
}

}  // namespace player_character_sound_controller

// Reports at most one due step per call, so two times that fall within the same fixed step come
// out on successive calls. The test uses the time before this step is added: with steps of 0.02 s
// and a time of 0.194 s, the step is due on the eleventh call, when elapsed is 0.20.
bool PlayerCharacterSoundController::Loop::Step(float deltaTime)
{
    // The overshoot is dropped, not carried over, so a cycle lasts a whole number of fixed steps.
    // A cycle of 0.7475 s with steps of 0.02 s starts over at 0.76 s.
    if (elapsed >= cycle) {
        elapsed = 0.0f;
        index = 0;
    }
    // The index check keeps the loop quiet after its last time until the cycle starts over, and
    // also covers a loop without times.
    const bool due = index < times.size() && elapsed >= times[index];
    if (due)
        ++index;
    elapsed += deltaTime;
    return due;
}

// Compares the name with each material's name, lengths first. On failure the output is left
// untouched, which lets ProbeGround keep the previous material.
bool PlayerCharacterSoundController::TryParseMaterial(std::string_view name, TerrainMaterialType& type)
{
    for (int value = 0; value < player_character_sound_controller::MaterialCount; ++value) {
        const std::string_view candidate = TerrainMaterialTypeName(static_cast<TerrainMaterialType>(value));
        if (candidate.size() != name.size())
            continue;
        bool same = true;
        // The cast to unsigned char is required: std::tolower has undefined behaviour for a
        // negative char, which a non-ASCII byte can be.
        for (std::size_t i = 0; same && i < name.size(); ++i)
            same = std::tolower(static_cast<unsigned char>(name[i])) ==
                   std::tolower(static_cast<unsigned char>(candidate[i]));
        if (same) {
            type = static_cast<TerrainMaterialType>(value);
            return true;
        }
    }
    return false;
}

// Any pace other than crouching or sprinting gets the last pair of values. Walking forward gives
// 0.65, climbing up at the same pace 0.8.
float PlayerCharacterSoundController::BaseCycle(MovementState directionState, ExtraMovementState moveTypeState)
{
    const bool vertical = directionState == MovementState::Up || directionState == MovementState::Down;
    if (moveTypeState == ExtraMovementState::IsCrouching)
        return vertical ? 1.0f : 0.95f;
    if (moveTypeState == ExtraMovementState::IsSprinting)
        return vertical ? 0.8f : 0.6f;
    return vertical ? 0.8f : 0.65f;
}

// The lookup is cached once it succeeds and repeated on each call while it finds nothing.
Engine::Ref<BasePlayerCharacterEntity> PlayerCharacterSoundController::PlayerEntity()
{
    if (!_playerEntity)
        _playerEntity = GetComponent<BasePlayerCharacterEntity>();
    return _playerEntity;
}

Engine::Ref<PlayerCharacterSoundData> PlayerCharacterSoundController::SoundData()
{
    const Engine::Ref<BasePlayerCharacterEntity> entity = PlayerEntity();
    return entity ? player_character_sound_controller::SoundDataOf(*entity) : nullptr;
}

// Both sets of fractions are filled here, so a loop can only get its step times once the component
// has been enabled.
void PlayerCharacterSoundController::OnEnable()
{
    _footstepTimeIntervals.clear();
    for (const auto& row : player_character_sound_controller::Table)
        _footstepTimeIntervals[{row.direction, row.pace}] = {row.first, row.second};
    _swimTimeIntervals = {player_character_sound_controller::SwimStroke};
}

// With the table emptied, PerformFootstepLoop finds no row and starts nothing while disabled. The
// cleared flags mean that callers must start the loops again after the component is enabled.
void PlayerCharacterSoundController::OnDisable()
{
    _footstepTimeIntervals.clear();
    _isPlayFootstep = false;
    _isPlaySwimming = false;
}

void PlayerCharacterSoundController::FixedUpdate()
{
    // The probe comes first so that a footstep due in this same step sounds on the ground just
    // found.
    ProbeGround();
    const float deltaTime = Engine::Time::FixedDeltaTime();
    if (_isPlayFootstep && _footstep.Step(deltaTime))
        PlayFootstep();
    if (_isPlaySwimming && _swimming.Step(deltaTime))
        PlayStroke();
}

void PlayerCharacterSoundController::ProbeGround()
{
    // While an override holds, the material set by OverrideFootstepSound must not be overwritten
    // by the rays.
    if (_isOverridedFootstepSound)
        return;
    const Engine::Ref<GameInstance> game = GameInstance::Singleton();
    if (!game)
        return;
    const Engine::Vec3 position = GetTransform().Position();
    const Engine::Vec3 down(0.0f, -1.0f, 0.0f);
    // The ray starts 1 above the character's position and is 0.98 long by default, so it ends 0.02
    // above that position: water has to reach over the feet to count. Triggers are included here,
    // so a water volume may be one. Water wins over any floor below it, as the ground ray is then
    // skipped.
    if (Engine::Physics::Raycast(position + Engine::Vec3(0.0f, 1.0f, 0.0f), down, RAY_WATER_DISTANCE,
                                 game->waterLayer.Mask(), Engine::Physics::Triggers::Collide)) {
        _currentGroundType = TerrainMaterialType::Water;
        return;
    }
    // Characters are not ground. The default layer is: every floor of ours lies on it. Trigger volumes (safe areas,
    // spawn areas) are not floors either.
    const Engine::Physics::Mask mask = ~(game->playerLayer.Mask() | game->npcLayer.Mask() | game->monsterLayer.Mask());
    Engine::RaycastHit hit;
    // This ray starts at the position itself and reaches 0.3 down by default. Without a hit, as in
    // a high jump, the last material stays.
    if (!Engine::Physics::Raycast(position, down, hit, RAY_DISTANCE, mask, Engine::Physics::Triggers::Ignore) ||
        !hit.collider)
        return;
    const std::string& material = hit.collider->MaterialName();
    TerrainMaterialType type{};
    // A floor without a material name counts as Normal, while a name that matches no material
    // leaves the last one in place.
    if (material.empty())
        _currentGroundType = TerrainMaterialType::Normal;
    else if (TryParseMaterial(material, type))
        _currentGroundType = type;
}

bool PlayerCharacterSoundController::ZoneMaterial(const Engine::Collider& zone, TerrainMaterialType& type) const
{
    const Engine::Ref<GameInstance> game = GameInstance::Singleton();
    // The owner's layer is compared by index, unlike the rays, which take bit masks. The type is
    // written only when all the other conditions hold.
    return game && zone.IsTrigger() && !zone.MaterialName().empty() &&
           zone.Owner().Layer() == game->groundLayer.LayerIndex() && TryParseMaterial(zone.MaterialName(), type);
}

void PlayerCharacterSoundController::OnTriggerEnter(Engine::Collider& other)
{
    TerrainMaterialType type{};
    if (ZoneMaterial(other, type))
        OverrideFootstepSound(true, type);
}

void PlayerCharacterSoundController::OnTriggerExit(Engine::Collider& other)
{
    TerrainMaterialType type{};
    if (ZoneMaterial(other, type))
        OverrideFootstepSound(false, type);
}

// When the override is lifted the type is ignored, and the old material stays until a later probe
// finds another.
void PlayerCharacterSoundController::OverrideFootstepSound(bool isOverride, TerrainMaterialType type)
{
    _isOverridedFootstepSound = isOverride;
    if (isOverride)
        _currentGroundType = type;
}

// Asking again for the running pair changes nothing, so repeated calls do not restart the cycle. A
// different pair starts a new cycle from zero; if pairs change faster than their first step time,
// no step sounds.
void PlayerCharacterSoundController::PerformFootstepLoop(MovementState directionState, ExtraMovementState moveTypeState)
{
    const std::pair<MovementState, ExtraMovementState> pair{directionState, moveTypeState};
    if (_isPlayFootstep && _currentMovestate == pair)
        return;
    const auto found = _footstepTimeIntervals.find(pair);
    if (found == _footstepTimeIntervals.end() || found->second.empty() || !PlayerEntity())
        return;
    _isPlayFootstep = true;
    _currentMovestate = pair;
    _footstep = {};
    // Walking forward gives 0.65 * 1.15 = 0.7475 s, and its fractions 0.26 and 0.73 become steps
    // at about 0.194 s and 0.546 s.
    _footstep.cycle = BaseCycle(directionState, moveTypeState) * TIMESCALE_MULTIPLIER;
    for (const float fraction : found->second)
        _footstep.times.push_back(fraction * _footstep.cycle);
    // The loop's first pass runs at once, as a routine's would up to its first wait.
    if (_footstep.Step(Engine::Time::FixedDeltaTime()))
        PlayFootstep();
}

void PlayerCharacterSoundController::PerformSwimmingLoop()
{
    // A running loop is left alone; restarting the stroke cycle needs StopSwimming first.
    if (_isPlaySwimming)
        return;
    _isPlaySwimming = true;
    _swimming = {};
    _swimming.cycle = 1.0f * SWIM_TIMESCALE_MULTIPLIER;
    for (const float fraction : _swimTimeIntervals)
        _swimming.times.push_back(fraction * _swimming.cycle);
    if (_swimming.Step(Engine::Time::FixedDeltaTime()))
        PlayStroke();
}

void PlayerCharacterSoundController::PlayFootstep()
{
    const Engine::Ref<BasePlayerCharacterEntity> entity = PlayerEntity();
    if (!entity)
        return;
    const Engine::Ref<Engine::AudioSource> source = player_character_sound_controller::ModelSource(*entity, true);
    if (source)
        source->panStereo =
            _isLeftStep ? -player_character_sound_controller::StepPan : player_character_sound_controller::StepPan;
    // The side changes before the sound data is looked at, so left and right keep alternating even
    // through steps that have no clip.
    _isLeftStep = !_isLeftStep;
    const Engine::Ref<PlayerCharacterSoundData> data = SoundData();
    if (!data)
        return;
    AudioReferences references = data->GetFootstepSoundsFromType(_currentGroundType);
    if (references.empty() || player_character_sound_controller::PickedUnheard(references))
        return;
    const float volumeScale = _currentMovestate.second == ExtraMovementState::IsCrouching
                                  ? player_character_sound_controller::CrouchVolume
                                  : 1.0f;
    // Passing false lets a step start while the previous one is still sounding.
    player_character_sound_controller::PlayOnSource(std::move(references), source, volumeScale, false).Forget();
}

void PlayerCharacterSoundController::PlayStroke()
{
    const Engine::Ref<BasePlayerCharacterEntity> entity = PlayerEntity();
    if (!entity)
        return;
    if (const Engine::Ref<Engine::AudioSource> source = player_character_sound_controller::ModelSource(*entity, true))
        source->panStereo = player_character_sound_controller::StrokePan;
    PlayRandomSound(PlayerCharacterSoundData::BehaviourType::Swimming, false);
    _isLeftStep = !_isLeftStep;
}

void PlayerCharacterSoundController::PlayRandomSound(PlayerCharacterSoundData::BehaviourType type, bool waitIsPlaying)
{
    const Engine::Ref<BasePlayerCharacterEntity> entity = PlayerEntity();
    const Engine::Ref<PlayerCharacterSoundData> data = SoundData();
    if (!entity || !data)
        return;
    std::optional<AudioReferences> references = data->GetSoundsFromType(type);
    // A behaviour without a list and one with an empty list are both silent, and neither makes a
    // draw.
    if (!references || references->empty() || player_character_sound_controller::PickedUnheard(*references))
        return;
    player_character_sound_controller::PlayOnSource(
        std::move(*references), player_character_sound_controller::ModelSource(*entity, false), 1.0f, waitIsPlaying)
        .Forget();
}

// The clip is played at a fixed point instead of on a model's source, so it does not depend on the
// dead character's model.
void PlayerCharacterSoundController::PlayCharacterDeadSound(BasePlayerCharacterEntity& deadCharacter)
{
    const Engine::Ref<BasePlayerCharacterEntity> entity = PlayerEntity();
    if (!entity)
        return;
    const Engine::Ref<PlayerCharacterSoundData> data = player_character_sound_controller::SoundDataOf(deadCharacter);
    if (!data || data->deathSounds.empty())
        return;
    const Engine::Vec3 position = deadCharacter.GetTransform().Position();
    const bool itself = entity.Get() == &deadCharacter;
    // A character's own death skips the distance test. For others, exactly 10 units away is still
    // heard.
    if (!itself && glm::distance(position, entity->GetTransform().Position()) > DEATH_SCREAM_RANGE)
        return;
    // The range test comes before this draw on the server too, so a scream out of range uses up no
    // draw on either side.
    if (player_character_sound_controller::PickedUnheard(data->deathSounds))
        return;
    player_character_sound_controller::PlayAtPoint(data->deathSounds, position).Forget();
}

}  // namespace Korvane
