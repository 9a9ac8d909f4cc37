/*
 * Runs the model's per-frame work ahead of the IK pass: it turns movement state into sounds,
 * smoothed weights and animator parameters. Update reads the movement and action state first and
 * derives _targetMovement and _isSwimming, which the later steps share. UpdateWeights has to come
 * before UpdateParameters, because the latter writes the freshly smoothed pose weights to the
 * animator's layers. The level-of-detail updater goes last, so it works with parameters that are
 * already current.
 */
#include "game/models/equipment/base_equipment_entity.h"
#include "game/models/tps/tps_character_model.h"
#include "game/models/weapon/recoil.h"
#include "game/models/weapon/sway_n_bob.h"

#include "game/core/movement_state.h"
#include "game/entities/base_game_entity.h"
#include "game/entities/movement/entity_movement.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/player_character_sound_controller.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/time.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Korvane {

namespace tps_character_model_frame_cpp {
// Walking, sprinting and flying share the standing pose; crouching and crawling have flags of
// their own.
bool IsStanding(ExtraMovementState state)
{
    return state == ExtraMovementState::None || state == ExtraMovementState::IsSprinting ||
           state == ExtraMovementState::IsWalking || state == ExtraMovementState::IsFlying;
}

// Moves current towards target by the fraction deltaTime * damp. With damp 10 and a 0.02 s frame
// the fraction is 0.2, so a weight going from 0 to 1 reads 0.2, then 0.36. The clamp matters on
// long frames: at 0.2 s the product is 2, and without it the value would overshoot the target. A
// damp of zero or less jumps straight to the target.
void Smooth(float& current, float target, float deltaTime, float damp)
{
    if (damp > 0)
        current += std::clamp(deltaTime * damp, 0.0f, 1.0f) * (target - current);
    else
        current = target;
}

/// The movement flag that names a footstep direction.
MovementState MovementOf(FootstepDirection direction)
{
    switch (direction) {
        case FootstepDirection::Forward:
            return MovementState::Forward;
        case FootstepDirection::Backward:
            return MovementState::Backward;
        case FootstepDirection::Left:
            return MovementState::Left;
        case FootstepDirection::Right:
            return MovementState::Right;
        case FootstepDirection::Up:
            return MovementState::Up;
        case FootstepDirection::Down:
            return MovementState::Down;
        default:
            return MovementState::None;
    }
}
}  // namespace tps_character_model_frame_cpp

// Builds a unit direction first and scales only its forward part afterwards. Forward with Right
// gives (0.71, 0.71), which becomes (0.71, 1.41) in a sprint and (0.71, 0.35) in a walk. Forward
// wins over Backward, Left and Right cancel out, and a sprint ignores Backward.
glm::vec2 TpsCharacterModel::TargetMovementOf(Korvane::MovementState movementState,
                                              Korvane::ExtraMovementState extraMovementState, bool& isWalk)
{
    const bool sprinting = extraMovementState == Korvane::ExtraMovementState::IsSprinting;
    glm::vec2 movement(0.0f);
    if (HasFlag(movementState, MovementState::Forward))
        movement.y = 1;
    else if (HasFlag(movementState, MovementState::Backward) && !sprinting)
        movement.y = -1;
    const bool right = HasFlag(movementState, MovementState::Right);
    const bool left = HasFlag(movementState, MovementState::Left);
    if (right && !left)
        movement.x = 1;
    else if (left && !right)
        movement.x = -1;
    const float length = glm::length(movement);
    // With no direction held the length is 0, and dividing by it would send NaN to the animator.
    movement = length > 0.00001f ? movement / length : glm::vec2(0.0f);
    isWalk = false;
    if (sprinting) {
        movement.y *= 2;
    } else if (extraMovementState == Korvane::ExtraMovementState::IsWalking) {
        movement.y *= 0.5f;
        isWalk = true;
    }
    return movement;
}

// Classifies by the normalized direction. An even diagonal has a sideways part of 0.707, just
// above the 0.7 limit, and so reads Up or Down. A sprinting diagonal of (0.71, 1.41) normalizes to
// a sideways part of about 0.45 and therefore reads Forward.
FootstepDirection TpsCharacterModel::FootstepDirectionOf(glm::vec2 targetMovement)
{
    if (glm::dot(targetMovement, targetMovement) < 1e-10f)
        return FootstepDirection::None;
    const glm::vec2 direction = glm::normalize(targetMovement);
    if (direction.y > 0)
        return std::fabs(direction.x) > 0.7f ? FootstepDirection::Up : FootstepDirection::Forward;
    if (direction.y < 0)
        return std::fabs(direction.x) > 0.7f ? FootstepDirection::Down : FootstepDirection::Backward;
    // Reached only when y is exactly 0, so Left and Right stand for purely sideways movement.
    if (direction.x > 0)
        return FootstepDirection::Right;
    if (direction.x < 0)
        return FootstepDirection::Left;
    return FootstepDirection::None;
}

void TpsCharacterModel::Update()
{
    if (!animator)
        return;
    const float deltaTime = Engine::Time::DeltaTime();
    Korvane::MovementState movementState = MovementState();
    Korvane::ExtraMovementState extraMovementState = ExtraMovementState();
    // A dead character is treated as standing still on the ground, whatever its last input was.
    // The local copies carry this into the move input, sounds, weights and parameters below.
    if (IsDead()) {
        isAimming = false;
        movementState = MovementState::IsGrounded;
        extraMovementState = ExtraMovementState::None;
    }
    // Both flags mirror animator parameters that the action code raises and the controller's
    // behaviours clear. They have to be read before UpdateWeights and UpdateParameters, which
    // depend on isReloading.
    isAttacking = animator->GetInteger(PARAM_ATTACK_STATE) > 0;
    isReloading = animator->GetInteger(PARAM_RELOAD_STATE) > 0;
    if (swayNBob) {
        swayNBob->movementState = movementState;
        swayNBob->extraMovementState = extraMovementState;
        swayNBob->isAimming = isAimming;
    }
    if (recoil)
        recoil->isAimming = isAimming;

    bool isWalk = false;
    _targetMovement = TargetMovementOf(movementState, extraMovementState, isWalk);
    // Asks the entity itself rather than the local copy, so the substitution made for a dead
    // character does not change it. A model without an entity never swims.
    _isSwimming = Entity() && HasFlag(Entity()->MovementState(), MovementState::IsUnderWater);
    UpdateFootstepSounds(movementState, extraMovementState);
    const Engine::Ref<BaseEquipmentEntity> rightHand = GetRightHandEquipmentEntity();
    UpdateWeights(deltaTime, movementState, extraMovementState, static_cast<bool>(rightHand));
    UpdateParameters(deltaTime, movementState, extraMovementState, isWalk);

    // An inactive weapon object is not told about stance changes.
    if (rightHand && rightHand->Owner().ActiveInHierarchy()) {
        rightHand->SetIsProne(extraMovementState == ExtraMovementState::IsCrawling);
        rightHand->SetIsCrouch(extraMovementState == ExtraMovementState::IsCrouching);
        rightHand->SetIsSprint(extraMovementState == ExtraMovementState::IsSprinting);
        rightHand->SetIsReload(isReloading);
    }
    UpdateLod(deltaTime);
}

// Chooses a target for each weight and then moves the current weight towards it. The targets pass
// through a series of overrides in which a later one wins, so the order of the blocks is part of
// the behaviour: state or reload, missing weapon, sprint or stance change, crawling, death,
// missing character, weapon change.
void TpsCharacterModel::UpdateWeights(float deltaTime, Korvane::MovementState movementState,
                                      Korvane::ExtraMovementState extraMovementState, bool hasRightHand)
{
    using tps_character_model_frame_cpp::Smooth;
    const bool sprinting = extraMovementState == ExtraMovementState::IsSprinting;
    const bool crawling = extraMovementState == ExtraMovementState::IsCrawling;
    const bool crouching = extraMovementState == ExtraMovementState::IsCrouching;
    // Kept as a lambda because it runs twice: once for the starting values and once more to
    // restore them after the sprint and stance override has cleared them.
    const auto baseIkTargets = [&] {
        if (isReloading && settings) {
            _targetMainHandWeight = settings->targetMainHandWeightWhileReloading;
            _targetSupportHandWeight = 0;
            _targetAimWeight = settings->targetAimWeightWhileReloading;
            _targetLookAtWeight = settings->targetLookAtWeightWhileReloading;
        } else if (isReloading) {
            _targetMainHandWeight = _targetSupportHandWeight = _targetAimWeight = _targetLookAtWeight = 0;
        } else {
            _targetMainHandWeight = _currentState.EnableMainHandIk() ? 1.0f : 0.0f;
            _targetSupportHandWeight = _currentState.EnableSupportHandIk() ? 1.0f : 0.0f;
            _targetAimWeight = _currentState.EnableAimIk() ? 1.0f : 0.0f;
            _targetLookAtWeight = _currentState.EnableLookAtIk() ? 1.0f : 0.0f;
        }
    };
    baseIkTargets();
    _targetSwayNBobWeight = !isReloading && _currentState.EnableSwayNBob() ? 1.0f : 0.0f;
    // With nothing in the right hand there is no weapon to support or to aim.
    if (!hasRightHand)
        _targetSupportHandWeight = _targetAimWeight = 0;

    const bool stanceChanging = IsMovementStateChanging();
    // At most one pose layer gets a target of 1, so the upper-body layers of two stances are never
    // both aimed at full weight. Swimming leaves all three at 0, and so does a stance change; a
    // standing sprint clears the stand layer.
    _targetStandPoseLayer = _targetCrouchPoseLayer = _targetPronePoseLayer = 0;
    if (_isSwimming) {
    } else if (crawling) {
        _targetPronePoseLayer = stanceChanging ? 0.0f : 1.0f;
    } else if (crouching) {
        _targetCrouchPoseLayer = stanceChanging ? 0.0f : 1.0f;
    } else {
        _targetStandPoseLayer = stanceChanging || sprinting ? 0.0f : 1.0f;
    }
    if (sprinting || stanceChanging)
        _targetMainHandWeight = _targetSupportHandWeight = _targetAimWeight = _targetLookAtWeight = 0;
    // Undoes the zeroing just above, so the right-hand check has to be repeated. The pose layers
    // are not restored and stay at 0 during a stance change.
    if (IsMovementStateChangingButPoseAim()) {
        baseIkTargets();
        if (!hasRightHand)
            _targetSupportHandWeight = _targetAimWeight = 0;
    }
    const auto zeroAll = [&] {
        _targetMainHandWeight = _targetSupportHandWeight = _targetAimWeight = _targetLookAtWeight = 0;
        _targetSwayNBobWeight = 0;
        _targetStandPoseLayer = _targetCrouchPoseLayer = _targetPronePoseLayer = 0;
    };
    // A still crawler only gives up the look-at. Once any direction is held, the IK, sway and pose
    // layers all fade out and leave the body to the crawl animation.
    if (crawling) {
        _targetLookAtWeight = 0;
        if ((movementState & (MovementState::Forward | MovementState::Backward | MovementState::Left |
                              MovementState::Right)) != MovementState::None)
            zeroAll();
    }
    if (IsDead() || DisableIKs())
        zeroAll();
    // A model shown without a character in the world (a preview on the lobby's pages, copied from the character's
    // template) has nothing to look or aim at: its look position would be the world's origin, and the head would turn
    // to it.
    if (!Entity() || Entity()->Owner().IsTemplate())
        _targetLookAtWeight = _targetAimWeight = 0;
    // Unlike zeroAll, this leaves the pose layer targets as they are, so the upper body keeps its
    // stance while weapons change.
    if (isWeaponChanging) {
        _targetMainHandWeight = _targetSupportHandWeight = _targetAimWeight = _targetLookAtWeight = 0;
        _targetSwayNBobWeight = 0;
    }

    // Made only without settings: a settings asset allocates as it is made, and this runs for every model each frame.
    std::optional<TpsCharacterModelSettings> defaults;
    // The reference may point into the optional above, which therefore has to live until the end
    // of the method.
    const TpsCharacterModelSettings& damps = settings ? *settings : defaults.emplace();
    Smooth(_currentMainHandWeight, _targetMainHandWeight, deltaTime, damps.mainHandWeightDamp);
    // Set to 0 at once rather than faded, so the left hand does not trail after a support point
    // that is gone or that a dual-hand weapon does not use.
    if (!hasRightHand || _isUseDualHandWeapon)
        _currentSupportHandWeight = 0;
    else
        Smooth(_currentSupportHandWeight, _targetSupportHandWeight, deltaTime, damps.supportHandWeightDamp);
    Smooth(_currentAimWeight, _targetAimWeight, deltaTime, damps.aimWeightDamp);
    Smooth(_currentLookAtWeight, _targetLookAtWeight, deltaTime, damps.lookAtWeightDamp);
    Smooth(_currentSwayNBobWeight, _targetSwayNBobWeight, deltaTime, damps.swayNBobWeightDamp);
    Smooth(_currentStandPoseLayer, _targetStandPoseLayer, deltaTime, damps.poseLayerDamp);
    Smooth(_currentCrouchPoseLayer, _targetCrouchPoseLayer, deltaTime, damps.poseLayerDamp);
    Smooth(_currentPronePoseLayer, _targetPronePoseLayer, deltaTime, damps.poseLayerDamp);
}

// Writes the frame's results to the animator. It relies on _targetMovement and _isSwimming from
// Update and on the pose weights from UpdateWeights, so it must run after both.
void TpsCharacterModel::UpdateParameters(float deltaTime, Korvane::MovementState movementState,
                                         Korvane::ExtraMovementState extraMovementState, bool isWalk)
{
    // Made only without settings: a settings asset allocates as it is made, and this runs for every model each frame.
    std::optional<TpsCharacterModelSettings> defaults;
    const TpsCharacterModelSettings& damps = settings ? *settings : defaults.emplace();
    const bool crawling = extraMovementState == ExtraMovementState::IsCrawling;
    const bool crouching = extraMovementState == ExtraMovementState::IsCrouching;
    float movementDamp = damps.standDamp;
    // Water takes precedence over the stance, so a crouching character under water uses the
    // swimming damp.
    if (HasFlag(movementState, MovementState::IsUnderWater))
        movementDamp = damps.swimDamp;
    else if (crouching)
        movementDamp = damps.crouchDamp;
    else if (crawling)
        movementDamp = damps.crawlDamp;

    bool isGrounded = HasFlag(movementState, MovementState::IsGrounded);
    // The ray counts ground a short way below the model as grounded, by default 1.25 units, so the
    // pose can change before contact. It is skipped on the first frame off the ground, because
    // _previouslyGrounded still holds the last frame's flag; that frame is reported as airborne.
    if (!isGrounded && groundedAnimDistance > 0 && !_previouslyGrounded)
        isGrounded = Engine::Physics::Raycast(GetTransform().Position(), Engine::Vec3(0, -1, 0), groundedAnimDistance);
    // Uses the movement flag and not the ray's result, so the landing sound waits for real
    // contact. It has to be computed before _previouslyGrounded is overwritten on the next line.
    const bool landed = !_previouslyGrounded && HasFlag(movementState, MovementState::IsGrounded);
    _previouslyGrounded = HasFlag(movementState, MovementState::IsGrounded);
    if (landed)
        if (const Engine::Ref<PlayerCharacterSoundController> sounds = SoundController())
            sounds->PlayRandomSound(PlayerCharacterSoundData::BehaviourType::Fall, false);

    animator->SetInteger(PARAM_DEAD_STATE, IsDead() ? 1 : 0);
    animator->SetInteger(PARAM_HIT_STATE, 0);
    // The damp is a rate, while the animator takes a time, hence the inverse: a damp of 10 becomes
    // 0.1 s. A rate of zero or less would divide by zero or give a negative time, so the value is
    // set directly instead.
    if (movementDamp > 0) {
        animator->SetFloat(PARAM_HORIZONTAL_MOVE, _targetMovement.x, 1.0f / movementDamp, deltaTime);
        animator->SetFloat(PARAM_VERTICAL_MOVE, _targetMovement.y, 1.0f / movementDamp, deltaTime);
    } else {
        animator->SetFloat(PARAM_HORIZONTAL_MOVE, _targetMovement.x);
        animator->SetFloat(PARAM_VERTICAL_MOVE, _targetMovement.y);
    }
    animator->SetBool(PARAM_IS_JUMPING, HasFlag(movementState, MovementState::IsJump));
    animator->SetBool(PARAM_IS_GROUND, isGrounded);
    animator->SetBool(PARAM_IS_SWIM, _isSwimming);
    // Swimming clears the stand, crouch, prone and walk flags together, so no ground stance
    // competes with the swimming one.
    animator->SetBool(PARAM_IS_STAND, !_isSwimming && tps_character_model_frame_cpp::IsStanding(extraMovementState));
    animator->SetBool(PARAM_IS_CROUCH, !_isSwimming && crouching);
    animator->SetBool(PARAM_IS_PRONE, !_isSwimming && crawling);
    animator->SetBool(PARAM_IS_WALK, !_isSwimming && isWalk);
    // The shortest nonzero input is a straight walk at 0.5, so the 0.1 limit lets every real input
    // through.
    animator->SetBool(PARAM_IS_MOVING, glm::length(_targetMovement) > 0.1f);

    // The index is negative when the controller lacks the layer or Start has not looked it up.
    if (_standUpperActionsLayerIndex >= 0)
        animator->SetLayerWeight(_standUpperActionsLayerIndex, _currentStandPoseLayer);
    if (_crouchUpperActionsLayerIndex >= 0)
        animator->SetLayerWeight(_crouchUpperActionsLayerIndex, _currentCrouchPoseLayer);
    if (_proneUpperActionsLayerIndex >= 0)
        animator->SetLayerWeight(_proneUpperActionsLayerIndex, _currentPronePoseLayer);
    // Switched without smoothing: the right hand's pose layer lets go as soon as a reload begins,
    // leaving the fingers to the reload clip.
    if (_poseHandRLayerIndex >= 0)
        animator->SetLayerWeight(_poseHandRLayerIndex, isReloading ? 0.0f : 1.0f);
}

// Grounded movement is handled first and returns early. Everything else, whether standing,
// airborne or swimming, stops the footsteps and then looks after the swimming sounds.
void TpsCharacterModel::UpdateFootstepSounds(Korvane::MovementState movementState,
                                             Korvane::ExtraMovementState extraMovementState)
{
    const bool moving = glm::dot(_targetMovement, _targetMovement) >= 1e-10f;
    if (moving && HasFlag(movementState, MovementState::IsGrounded)) {
        const FootstepDirection direction = FootstepDirectionOf(_targetMovement);
        if (direction == FootstepDirection::None)
            return;
        // A sprint asks for footsteps only when its direction reads as straight ahead or back; a
        // purely sideways one starts none. Walking, crawling and flying start none here either.
        if (extraMovementState == ExtraMovementState::None || extraMovementState == ExtraMovementState::IsCrouching)
            PlayFootstepSound(direction, extraMovementState);
        else if (extraMovementState == ExtraMovementState::IsSprinting &&
                 (direction == FootstepDirection::Forward || direction == FootstepDirection::Backward))
            PlayFootstepSound(direction, extraMovementState);
        return;
    }
    const Engine::Ref<PlayerCharacterSoundController> sounds = SoundController();
    if (!sounds)
        return;
    sounds->StopFootstep();
    if (!_isSwimming)
        return;
    // Treading water ends the stroke loop. A new idle sound is requested only while
    // genericAudioSource is silent, which keeps it from restarting every frame.
    if (!moving) {
        sounds->StopSwimming();
        if (!genericAudioSource || !genericAudioSource->IsPlaying())
            sounds->PlayRandomSound(PlayerCharacterSoundData::BehaviourType::SwimmingIdle, true);
    } else {
        sounds->PerformSwimmingLoop();
    }
}

Engine::Ref<PlayerCharacterSoundController> TpsCharacterModel::SoundController() const
{
    // The survivor's body is an object below its character: the entity is the model's, not the object's.
    const Engine::Ref<BaseGameEntity> entity = Entity();
    const Engine::Ref<BasePlayerCharacterEntity> player = entity ? entity.As<BasePlayerCharacterEntity>() : nullptr;
    return player ? player->SoundController : nullptr;
}

// Keeps the two loops exclusive by stopping one before running the other. A character can be
// grounded and under water at the same time, and then swimming wins.
void TpsCharacterModel::PlayFootstepSound(FootstepDirection directionState, Korvane::ExtraMovementState moveTypeState)
{
    const Engine::Ref<PlayerCharacterSoundController> sounds = SoundController();
    if (!sounds)
        return;
    if (_isSwimming) {
        sounds->StopFootstep();
        sounds->PerformSwimmingLoop();
        return;
    }
    sounds->StopSwimming();
    sounds->PerformFootstepLoop(tps_character_model_frame_cpp::MovementOf(directionState), moveTypeState);
}

// Keeps the updater's animator, subject and watcher handles current. The subject is the entity's
// transform if there is one, otherwise the model's own.
void TpsCharacterModel::UpdateLod(float deltaTime)
{
    // Each handle is set again only when it differs: making or copying one counts its holders, and this runs for
    // every model each frame.
    if (animationLodUpdater.Animator != animator)
        animationLodUpdater.Animator = animator;
    const Engine::Ref<BaseGameEntity> entity = Entity();
    Engine::Transform& transform = entity ? entity->EntityTransform() : GetTransform();
    if (animationLodUpdater.Transform.Get() != &transform)
        animationLodUpdater.Transform = Engine::Ref<Engine::Transform>(transform);
    Engine::Transform* watcher = nullptr;
    const Engine::Ref<BaseGameNetworkManager> network = BaseGameNetworkManager::Singleton();
    // An active network in the lobby gets no watcher, and neither does a game without a playing
    // character. With no network manager the playing character is still looked up.
    const bool lobbyServer = network && network->IsNetworkActive() && network->IsLobby();
    if (!lobbyServer)
        if (const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity())
            watcher = &playing->EntityTransform();
    // An old watcher has to be cleared when there is none now, or the updater would go on using
    // the previous character's transform.
    if (watcher == nullptr) {
        if (!animationLodUpdater.WatcherTransform.IsEmpty())
            animationLodUpdater.WatcherTransform = {};
    } else if (animationLodUpdater.WatcherTransform.Get() != watcher) {
        animationLodUpdater.WatcherTransform = Engine::Ref<Engine::Transform>(*watcher);
    }
    // The updater runs only while the animator component is disabled; an enabled animator is left
    // alone.
    if (!animator->Enabled())
        animationLodUpdater.Update(deltaTime);
}

}  // namespace Korvane
