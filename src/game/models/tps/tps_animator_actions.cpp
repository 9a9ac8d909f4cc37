/*
 * Starts attacks and reloads on an animator by writing integer parameters and a playback speed.
 * Each start is guarded by reading the parameter first, so a request made while its value is 1 or
 * more is dropped rather than queued. Nothing here sets the parameters back to 0, so the next
 * start depends on that happening elsewhere.
 */
#include "game/models/tps/tps_animator_actions.h"

#include "game/entities/character/base_character_entity.h"
#include "game/entities/movement/entity_movement.h"
#include "game/models/tps/tps_state.h"

#include "engine/animation/animator.h"

namespace Korvane::TpsAnimatorActions {

namespace tps_animator_actions_cpp {

// Hashed once at start-up and reused by each call; the strings must match the controller's
// parameter names exactly.
const int ParamReloadState = Engine::Animator::HashOf("ReloadState");
const int ParamAttackState = Engine::Animator::HashOf("AttackState");
const int ParamAttackSpeed = Engine::Animator::HashOf("AttackSpeed");

}  // namespace tps_animator_actions_cpp

void PlayAttacking(Engine::Animator* animator, int attackState)
{
    namespace detail = tps_animator_actions_cpp;
    // An `attackState` of 0 or less would leave this guard open, so running states are numbered
    // from 1.
    if (animator != nullptr && animator->GetInteger(detail::ParamAttackState) < 1)
        animator->SetInteger(detail::ParamAttackState, attackState);
}

void PlayReloading(Engine::Animator* animator)
{
    namespace detail = tps_animator_actions_cpp;
    if (animator != nullptr && animator->GetInteger(detail::ParamReloadState) < 1)
        animator->SetInteger(detail::ParamReloadState, 1);
}

void PlayActionAnimation(Engine::Animator* animator, AnimActionType animActionType, int32_t index,
                         const std::vector<int>& attackStates, float playSpeedMultiplier)
{
    switch (animActionType) {
        case AnimActionType::ReloadRightHand:
        case AnimActionType::ReloadLeftHand:
            PlayReloading(animator);
            break;
        case AnimActionType::AttackRightHand:
        case AnimActionType::AttackLeftHand:
            // The speed is written before the index and running-state checks, so it changes even
            // when no new attack starts.
            if (animator != nullptr)
                animator->SetFloat(tps_animator_actions_cpp::ParamAttackSpeed, playSpeedMultiplier);
            // With the list {2, 5}, index 1 raises state 5, while -1 and 2 raise nothing.
            if (index >= 0 && static_cast<std::size_t>(index) < attackStates.size())
                PlayAttacking(animator, attackStates[static_cast<std::size_t>(index)]);
            break;
        default:
            break;
    }
}

const std::vector<int>& GetAttackStates(const TpsState& state, ExtraMovementState extraMovementState)
{
    const std::vector<int>* list = &state.StandAttackStates();
    if (extraMovementState == ExtraMovementState::IsCrawling)
        list = &state.ProneAttackStates();
    else if (extraMovementState == ExtraMovementState::IsCrouching)
        list = &state.CrouchAttackStates();
    // The stand list can itself be empty, and then no index passes the check in
    // PlayActionAnimation.
    return list->empty() ? state.StandAttackStates() : *list;
}

bool NoAnimationData(float& animSpeedRate, std::vector<float>& triggerDurations, float& totalDuration)
{
    // Every output is overwritten, so times left in a reused vector cannot pass for this action's
    // triggers.
    animSpeedRate = 1;
    triggerDurations.clear();
    totalDuration = 0;
    return true;
}

}  // namespace Korvane::TpsAnimatorActions
