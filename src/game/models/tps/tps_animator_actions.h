#pragma once

#include <cstdint>
#include <vector>

namespace Engine {
class Animator;
}

namespace Korvane {

class TpsState;
enum class AnimActionType : uint8_t;
enum class ExtraMovementState : uint8_t;

/// What the third-person model and the first-person hands do alike with their animator: they only raise the
/// "AttackState" and "ReloadState" parameters and leave clips and timing to the controller's state behaviours, so
/// they report no animation data of their own. A null animator makes every call do nothing.
namespace TpsAnimatorActions {

/// Raises attack state `attackState` unless one already runs.
void PlayAttacking(Engine::Animator* animator, int attackState);
/// Raises the reload unless one already runs.
void PlayReloading(Engine::Animator* animator);
/// A reload raises the reload; an attack sets "AttackSpeed" and raises `attackStates[index]`, nothing when the
/// index lies outside the list (it may have been drawn for another model's list). Other actions play nothing.
void PlayActionAnimation(Engine::Animator* animator, AnimActionType animActionType, int32_t index,
                         const std::vector<int>& attackStates, float playSpeedMultiplier);
/// The state's attack numbers for the stance; the stand list when that one is empty.
const std::vector<int>& GetAttackStates(const TpsState& state, ExtraMovementState extraMovementState);
/// Speed 1, no triggers, no length; true.
bool NoAnimationData(float& animSpeedRate, std::vector<float>& triggerDurations, float& totalDuration);

}  // namespace TpsAnimatorActions

}  // namespace Korvane
