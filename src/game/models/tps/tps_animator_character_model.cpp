/*
 * Connects the character model interface to the shared animator functions, supplying the model's
 * own animator and the attack list of `_currentState`. Play requests end as parameter writes,
 * while timing queries all get the same fixed answer whatever the data id. Recoil is a separate
 * call that does not touch the animator.
 */
#include "game/models/tps/tps_animator_character_model.h"

#include "game/models/tps/tps_animator_actions.h"
#include "game/models/weapon/recoil.h"
#include "game/models/weapon/sway_n_bob.h"

#include "engine/animation/animator.h"
#include "engine/base/describe.h"

namespace Korvane {

// Constructor and destructor are defined here because the header only forward-declares Recoil and
// SwayNBob, whose full types the includes above provide to the Ref members.
TpsAnimatorCharacterModel::TpsAnimatorCharacterModel() = default;
TpsAnimatorCharacterModel::~TpsAnimatorCharacterModel() = default;

void TpsAnimatorCharacterModel::PlayRecoiling()
{
    // Either part may be unset, and each is tested alone, so a model with only one of them still
    // reacts. PlayActionAnimation does not call this, so a caller that wants the kick must ask for
    // it.
    if (recoil)
        recoil->Fire();
    if (swayNBob)
        swayNBob->Reset();
}

void TpsAnimatorCharacterModel::PlayActionAnimation(AnimActionType animActionType, int32_t, int32_t index,
                                                    bool& skipMovementValidation, bool& shouldUseRootMove,
                                                    float playSpeedMultiplier)
{
    // Both flags are written for every action type, even one that plays nothing, so the caller
    // never reads an unset value.
    skipMovementValidation = true;
    shouldUseRootMove = false;
    // The index is looked up in the list as it is now, not as it was when the index was drawn. An
    // index of 2 drawn from three entries plays nothing if the list has since shrunk to one.
    TpsAnimatorActions::PlayActionAnimation(animator.Get(), animActionType, index, GetAttackStates(),
                                            playSpeedMultiplier);
}

void TpsAnimatorCharacterModel::PlaySkillCastClip(int32_t, float, bool& skipMovementValidation, bool& shouldUseRootMove)
{
    // No cast motion is started, yet the two reference outputs still need their values.
    skipMovementValidation = true;
    shouldUseRootMove = false;
}

void TpsAnimatorCharacterModel::PlayWeaponChargeClip(int32_t, bool, bool& skipMovementValidation,
                                                     bool& shouldUseRootMove)
{
    // Charging starts nothing on the animator either; only the flags are answered.
    skipMovementValidation = true;
    shouldUseRootMove = false;
}

int32_t TpsAnimatorCharacterModel::GetRightHandAttackRandomMax(int32_t)
{
    // The count is an exclusive bound: three attack numbers give 3, and indexes 0 to 2 fit. An
    // empty list gives 0, which a caller drawing a random index has to allow for.
    return static_cast<int32_t>(GetAttackStates().size());
}

bool TpsAnimatorCharacterModel::GetRandomRightHandAttackAnimation(int32_t, int32_t, int32_t& animationIndex,
                                                                  float& animSpeedRate,
                                                                  std::vector<float>& triggerDurations,
                                                                  float& totalDuration)
{
    // The seed is ignored and the first entry is always named, so this query adds no variety of
    // its own.
    animationIndex = 0;
    // The result is true although the length is 0, so callers cannot use it to detect that timing
    // is absent.
    return TpsAnimatorActions::NoAnimationData(animSpeedRate, triggerDurations, totalDuration);
}

bool TpsAnimatorCharacterModel::GetRandomLeftHandAttackAnimation(int32_t, int32_t, int32_t& animationIndex,
                                                                 float& animSpeedRate,
                                                                 std::vector<float>& triggerDurations,
                                                                 float& totalDuration)
{
    animationIndex = 0;
    return TpsAnimatorActions::NoAnimationData(animSpeedRate, triggerDurations, totalDuration);
}

bool TpsAnimatorCharacterModel::GetRightHandAttackAnimation(int32_t, int32_t, float& animSpeedRate,
                                                            std::vector<float>& triggerDurations, float& totalDuration)
{
    return TpsAnimatorActions::NoAnimationData(animSpeedRate, triggerDurations, totalDuration);
}

bool TpsAnimatorCharacterModel::GetLeftHandAttackAnimation(int32_t, int32_t, float& animSpeedRate,
                                                           std::vector<float>& triggerDurations, float& totalDuration)
{
    return TpsAnimatorActions::NoAnimationData(animSpeedRate, triggerDurations, totalDuration);
}

bool TpsAnimatorCharacterModel::GetSkillActivateAnimation(int32_t, float& animSpeedRate,
                                                          std::vector<float>& triggerDurations, float& totalDuration)
{
    return TpsAnimatorActions::NoAnimationData(animSpeedRate, triggerDurations, totalDuration);
}

bool TpsAnimatorCharacterModel::GetRightHandReloadAnimation(int32_t, float& animSpeedRate,
                                                            std::vector<float>& triggerDurations, float& totalDuration)
{
    return TpsAnimatorActions::NoAnimationData(animSpeedRate, triggerDurations, totalDuration);
}

bool TpsAnimatorCharacterModel::GetLeftHandReloadAnimation(int32_t, float& animSpeedRate,
                                                           std::vector<float>& triggerDurations, float& totalDuration)
{
    return TpsAnimatorActions::NoAnimationData(animSpeedRate, triggerDurations, totalDuration);
}

SkillActivateAnimationType TpsAnimatorCharacterModel::GetSkillActivateAnimationType(int32_t)
{
    // The answer is the same for every skill, since PlayActionAnimation moves the animator only
    // for attack and reload actions.
    return SkillActivateAnimationType::UseAttackAnimation;
}

void TpsAnimatorCharacterModel::PlayAttacking(int attackState)
{
    // The number goes through as given, without a check that it belongs to the current attack
    // list.
    TpsAnimatorActions::PlayAttacking(animator.Get(), attackState);
}

void TpsAnimatorCharacterModel::PlayReloading()
{
    TpsAnimatorActions::PlayReloading(animator.Get());
}

const std::vector<int>& TpsAnimatorCharacterModel::GetAttackStates() const
{
    // Hands back a reference rather than a copy, so don't keep it across a change of
    // `_currentState`.
    return TpsAnimatorActions::GetAttackStates(_currentState, ExtraMovementState());
}

}  // namespace Korvane

// `_currentState` is not among the described fields; a new member has to be added to this list to
// be described.
DESCRIBE(Korvane::TpsAnimatorCharacterModel, Korvane::BaseCharacterModel, FIELDS(animator, recoil, swayNBob));
