/*
 * Plays one-off animations on top of the movement: attacks, casts, weapon charges, hits, pickups,
 * jumps, custom clips and the enter and exit moves for vehicles and ladders. Attacks and casts run
 * as timed routines through StartActionRoutine, which stops the previous routine and gives the new
 * one a serial; after each wait a routine compares that serial and leaves if it is outdated. The
 * rest go straight to the behaviour and are not timed here. _isDoingAction ties the two together,
 * as it holds back pickups, custom clips and the hits of entities without a monster activity.
 */
#include "game/data/items/equipment_types.h"
#include "game/entities/base_game_entity.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/monster/monster_activity_component.h"
#include "game/models/playable/playable_character_model.h"
#include "game/world/ladder_entrance.h"

#include "engine/animation/animation_clip.h"
#include "engine/base/wait.h"

namespace Korvane {

// The start function is called before this returns and is not stored, so callers may capture their
// locals by reference. The stop callback is stored and must own what it uses.
void PlayableCharacterModel::StartActionRoutine(const std::function<Engine::Task<>(uint64_t)>& start,
                                                std::function<void()> onStopAction)
{
    // Must come before the new callback is stored, since stopping runs and clears whatever
    // callback is pending.
    StopActionRoutine();
    _isDoingAction = true;
    _onStopAction = std::move(onStopAction);
    // Stopping has already raised the serial once. If the old routine held 5, the stop makes it 6
    // and the new routine gets 7, so the old one fails its check when it wakes.
    const uint64_t serial = ++_routineSerial;
    Engine::Task<> routine = start(serial);
    // A routine that ended within its start has already cleared what it set.
    if (_routineSerial == serial)
        _actionRoutine = std::move(routine);
}

void PlayableCharacterModel::StopActionRoutine()
{
    // A pending callback runs whenever its routine is stopped, even after a stop operation cleared the flag: it holds
    // a weapon set that would otherwise be lost.
    std::function<void()> callback = std::move(_onStopAction);
    // A moved-from std::function has an unspecified state, so it is cleared by hand. Doing this
    // before the call also means that a nested stop finds no callback to run twice.
    _onStopAction = nullptr;
    // Raised before the callback and the cancel, so the old routine already counts as outdated
    // while they run.
    ++_routineSerial;
    if (callback)
        callback();
    _actionRoutine.Cancel();
    _actionRoutine = {};
    _isDoingAction = false;
}

// Static, with a handle to the model, because the model can be destroyed during a wait; each
// resume tests the handle before touching a member. The animation is taken by value so that it
// lives in the coroutine itself.
Engine::Task<> PlayableCharacterModel::PlayActionAnimationRoutine(Engine::Ref<PlayableCharacterModel> self,
                                                                  ActionAnimation animation, float playSpeedMultiplier,
                                                                  uint64_t routineId)
{
    self->_isDoingAction = true;
    animation.PlayAudioClipAtAudioSource(self->GenericAudioSource()).Forget();
    // Stays 0 without a behaviour, in which case the first wait is skipped and just the extension,
    // if there is one, is waited for.
    float playTime = 0;
    if (AnimationPlayableBehaviour* behaviour = self->Behaviour())
        playTime = behaviour->PlayAction(0, animation.state, playSpeedMultiplier);
    if (playTime > 0)
        co_await Engine::Wait::SecondsUnscaled(playTime);
    if (!self || self->_routineSerial != routineId)
        co_return;
    // The extension shrinks with the play speed: 0.5 seconds at a multiplier of 2 lasts 0.25. A
    // multiplier of zero or less gives no extension, which also avoids dividing by zero.
    const float extend = playSpeedMultiplier > 0 ? animation.extendDuration / playSpeedMultiplier : 0.0f;
    if (extend > 0)
        co_await Engine::Wait::SecondsUnscaled(extend);
    if (!self || self->_routineSerial != routineId)
        co_return;
    // Reached only while this routine is still the current one; otherwise the flag belongs to a
    // newer action.
    self->_isDoingAction = false;
    self->_actionRoutine = {};
}

void PlayableCharacterModel::PlayActionAnimation(AnimActionType animActionType, int32_t dataId, int32_t index,
                                                 bool& skipMovementValidation, bool& shouldUseRootMove,
                                                 float playSpeedMultiplier)
{
    const ActionAnimation* animation = GetActionAnimation(animActionType, dataId, index);
    // With no animation found, both flags are still written, and a running action is left alone
    // because no routine is started.
    if (animation == nullptr) {
        skipMovementValidation = false;
        shouldUseRootMove = false;
        return;
    }
    skipMovementValidation = animation->state.skipMovementValidation;
    shouldUseRootMove = animation->state.shouldUseRootMove;
    // Copied: the routine outlives this call and may outlive a change of the records.
    ActionAnimation copy = *animation;
    StartActionRoutine(
        [&](uint64_t serial) {
            return PlayActionAnimationRoutine(Engine::Ref<PlayableCharacterModel>(*this), std::move(copy),
                                              playSpeedMultiplier, serial);
        },
        {});
}

// Works like the attack routine but has no sound and no extension. The cast duration is passed to
// PlayAction, and the wait uses the time that returns.
Engine::Task<> PlayableCharacterModel::PlaySkillCastRoutine(Engine::Ref<PlayableCharacterModel> self, ActionState state,
                                                            float duration, uint64_t routineId)
{
    self->_isDoingAction = true;
    float playTime = 0;
    if (AnimationPlayableBehaviour* behaviour = self->Behaviour())
        playTime = behaviour->PlayAction(0, state, 1, duration);
    if (playTime > 0)
        co_await Engine::Wait::SecondsUnscaled(playTime);
    if (!self || self->_routineSerial != routineId)
        co_return;
    self->_isDoingAction = false;
    self->_actionRoutine = {};
}

void PlayableCharacterModel::PlaySkillCastClip(int32_t dataId, float duration, bool& skipMovementValidation,
                                               bool& shouldUseRootMove)
{
    // A copy, which the routine takes over below. The two flags have to be read before that move.
    ActionState state = GetSkillCastState(dataId);
    skipMovementValidation = state.skipMovementValidation;
    shouldUseRootMove = state.shouldUseRootMove;
    StartActionRoutine(
        [&](uint64_t serial) {
            return PlaySkillCastRoutine(Engine::Ref<PlayableCharacterModel>(*this), std::move(state), duration, serial);
        },
        {});
}

void PlayableCharacterModel::PlayWeaponChargeClip(int32_t dataId, bool isLeftHand, bool& skipMovementValidation,
                                                  bool& shouldUseRootMove)
{
    // No routine is started, so nothing here times the charge. The flag stays set until
    // StopWeaponChargeAnimation or the end or stop of a routine clears it.
    _isDoingAction = true;
    const ActionState* state = nullptr;
    if (WeaponAnimations* anims = TryGetWeaponAnimations(dataId)) {
        const ActionState& own = isLeftHand ? anims->leftHandChargeState : anims->rightHandChargeState;
        if (own.HasClip())
            state = &own;
    }
    // A weapon type without a clip for this hand uses the default charge state, which supplies the
    // two flags even if it has no clip either.
    if (state == nullptr)
        state = isLeftHand ? &defaultAnimations.leftHandChargeState : &defaultAnimations.rightHandChargeState;
    skipMovementValidation = state->skipMovementValidation;
    shouldUseRootMove = state->shouldUseRootMove;
    // The fifth argument is the loop flag, as in PlayCustomAnimation, so the charge is held until
    // something stops it.
    if (AnimationPlayableBehaviour* behaviour = Behaviour())
        behaviour->PlayAction(0, *state, 1, 0, true);
}

// Ends the animation and clears the flag but leaves the routine and its serial alone. A weapon
// change that is still waiting therefore applies its set later.
void PlayableCharacterModel::StopActionAnimation()
{
    if (AnimationPlayableBehaviour* behaviour = Behaviour())
        behaviour->StopAction();
    _isDoingAction = false;
}

void PlayableCharacterModel::StopSkillCastAnimation()
{
    StopActionAnimation();
}

void PlayableCharacterModel::StopWeaponChargeAnimation()
{
    StopActionAnimation();
}

// The fallback is decided per state: a weapon type with a hurt clip but no pickup clip uses its
// own hurt state and the default pickup state. Null means that neither place has a clip, and the
// callers then play nothing.
const ActionState* PlayableCharacterModel::ChooseHandState(bool pickup)
{
    if (_equippedWeaponType)
        if (WeaponAnimations* anims = TryGetWeaponAnimations(_equippedWeaponType->DataId())) {
            const ActionState& own = pickup ? anims->pickupState : anims->hurtState;
            if (own.HasClip())
                return &own;
        }
    const ActionState& fallback = pickup ? defaultAnimations.pickupState : defaultAnimations.hurtState;
    return fallback.HasClip() ? &fallback : nullptr;
}

void PlayableCharacterModel::PlayHitAnimation()
{
    Engine::Ref<BaseGameEntity> entity = Entity();
    Engine::Ref<BaseMonsterActivityComponent> activity =
        entity ? entity->GetComponent<BaseMonsterActivityComponent>() : Engine::Ref<BaseMonsterActivityComponent>();
    // For an entity with a monster activity the stun check decides, so a hit can interrupt its
    // action. The stun is applied even if no hurt clip is found. For others, a running action
    // suppresses the hit animation.
    if (activity) {
        if (!activity->CanBeStunned())
            return;
        activity->ApplyStun();
    } else if (_isDoingAction) {
        return;
    }
    if (const ActionState* state = ChooseHandState(false))
        if (AnimationPlayableBehaviour* behaviour = Behaviour())
            behaviour->PlayAction(0, *state, 1);
}

void PlayableCharacterModel::PlayPickupAnimation()
{
    if (_isDoingAction)
        return;
    if (const ActionState* state = ChooseHandState(true))
        if (AnimationPlayableBehaviour* behaviour = Behaviour())
            behaviour->PlayAction(0, *state, 1);
}

void PlayableCharacterModel::PlayJumpAnimation()
{
    if (AnimationPlayableBehaviour* behaviour = Behaviour())
        behaviour->PlayJump();
}

void PlayableCharacterModel::PlayCustomAnimation(int id, bool loop)
{
    // The sign is tested before the cast to an unsigned index. A running action also blocks custom
    // clips.
    if (id < 0 || static_cast<std::size_t>(id) >= customAnimations.size() || _isDoingAction)
        return;
    const ActionState& state = customAnimations[static_cast<std::size_t>(id)];
    if (!state.HasClip())
        return;
    // The offset keeps custom ids apart from low action ids: clip 3 is tagged 1003. The tag is
    // stored after the checks, so a refused request does not replace the one StopCustomAnimation
    // needs.
    _latestCustomAnimationActionId = id + OFFSET_FOR_CUSTOM_ANIMATION_ACTION_ID;
    if (AnimationPlayableBehaviour* behaviour = Behaviour())
        behaviour->PlayAction(0, state, 1, 0, loop, _latestCustomAnimationActionId);
}

void PlayableCharacterModel::StopCustomAnimation()
{
    // Matching the id keeps this from cutting off an attack or hit that has since replaced the
    // custom clip.
    if (AnimationPlayableBehaviour* behaviour = Behaviour())
        behaviour->StopActionIfActionIdIs(_latestCustomAnimationActionId);
}

Engine::Ref<Engine::AnimationClip> PlayableCharacterModel::GetCustomAnimationClip(int id)
{
    if (id < 0 || static_cast<std::size_t>(id) >= customAnimations.size())
        return {};
    return customAnimations[static_cast<std::size_t>(id)].Clip();
}

float PlayableCharacterModel::StateDuration(const ActionState* state) const
{
    // Uses the same clip test as PlayStateOnce, so a duration of 0 for a missing state goes with
    // nothing being played.
    return state != nullptr && state->HasClip() ? state->GetClipLength(1) : 0.0f;
}

void PlayableCharacterModel::PlayStateOnce(const ActionState* state)
{
    // Does not look at _isDoingAction, so enter and exit moves play even during an action, and
    // they do not set the flag themselves.
    if (state == nullptr || !state->HasClip())
        return;
    if (AnimationPlayableBehaviour* behaviour = Behaviour())
        behaviour->PlayAction(0, *state, 1);
}

// The vehicle is ignored here and in the next three methods: the model's default enter and exit
// states serve for all vehicles.
float PlayableCharacterModel::GetEnterVehicleAnimationDuration(Engine::Ref<IVehicleEntity>)
{
    return StateDuration(&defaultAnimations.vehicleEnterExitStates.enterState);
}
void PlayableCharacterModel::PlayEnterVehicleAnimation(Engine::Ref<IVehicleEntity>)
{
    PlayStateOnce(&defaultAnimations.vehicleEnterExitStates.enterState);
}
float PlayableCharacterModel::GetExitVehicleAnimationDuration(Engine::Ref<IVehicleEntity>)
{
    return StateDuration(&defaultAnimations.vehicleEnterExitStates.exitState);
}
void PlayableCharacterModel::PlayExitVehicleAnimation(Engine::Ref<IVehicleEntity>)
{
    PlayStateOnce(&defaultAnimations.vehicleEnterExitStates.exitState);
}

// Null for an entrance that is neither bottom nor top; the four ladder methods below then report 0
// seconds or play nothing.
const EnterExitStates* PlayableCharacterModel::LadderStates(LadderEntranceType entranceType) const
{
    switch (entranceType) {
        case LadderEntranceType::Bottom:
            return &defaultAnimations.climbBottomEnterExitStates;
        case LadderEntranceType::Top:
            return &defaultAnimations.climbTopEnterExitStates;
        default:
            return nullptr;
    }
}

float PlayableCharacterModel::GetEnterLadderAnimationDuration(LadderEntranceType entranceType)
{
    const EnterExitStates* states = LadderStates(entranceType);
    return states != nullptr ? StateDuration(&states->enterState) : 0.0f;
}
void PlayableCharacterModel::PlayEnterLadderAnimation(LadderEntranceType entranceType)
{
    if (const EnterExitStates* states = LadderStates(entranceType))
        PlayStateOnce(&states->enterState);
}
float PlayableCharacterModel::GetExitLadderAnimationDuration(LadderEntranceType entranceType)
{
    const EnterExitStates* states = LadderStates(entranceType);
    return states != nullptr ? StateDuration(&states->exitState) : 0.0f;
}
void PlayableCharacterModel::PlayExitLadderAnimation(LadderEntranceType entranceType)
{
    if (const EnterExitStates* states = LadderStates(entranceType))
        PlayStateOnce(&states->exitState);
}

}  // namespace Korvane
