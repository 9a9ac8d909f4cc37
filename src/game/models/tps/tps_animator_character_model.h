#pragma once

#include "game/models/base_character_model.h"
#include "game/models/tps/tps_state.h"

#include "engine/base/ref.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Animator;
}  // namespace Engine

namespace Korvane {

class Recoil;
class SwayNBob;

/// What the third-person model and the first-person hands share: both play no clips themselves but raise the
/// authored controller's "AttackState" and "ReloadState" for the current TpsState's attack list, and answer every
/// timing question with no data (the controller's state behaviours time the actions). An attack recoils and resets
/// the sway-and-bob.
class TpsAnimatorCharacterModel : public BaseCharacterModel, public IModelWithAnimator, public IAttackRecoiler {
public:
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Korvane::Recoil> recoil;
    Engine::Ref<Korvane::SwayNBob> swayNBob;

    TpsAnimatorCharacterModel();
    ~TpsAnimatorCharacterModel() override;

    Engine::Ref<Engine::Animator> Animator() const override { return animator; }
    float DefaultRecoilDuration() const override { return 1; }
    void PlayRecoiling() override;

    void PlayMoveAnimation() override {}
    void PlayActionAnimation(AnimActionType animActionType, int32_t dataId, int32_t index, bool& skipMovementValidation,
                             bool& shouldUseRootMove, float playSpeedMultiplier = 1) override;
    void PlaySkillCastClip(int32_t dataId, float duration, bool& skipMovementValidation,
                           bool& shouldUseRootMove) override;
    void PlayWeaponChargeClip(int32_t dataId, bool isLeftHand, bool& skipMovementValidation,
                              bool& shouldUseRootMove) override;
    void StopActionAnimation() override {}
    void StopSkillCastAnimation() override {}
    void StopWeaponChargeAnimation() override {}
    int32_t GetRightHandAttackRandomMax(int32_t dataId) override;
    int32_t GetLeftHandAttackRandomMax(int32_t dataId) override { return 1; }
    bool GetRandomRightHandAttackAnimation(int32_t dataId, int32_t randomSeed, int32_t& animationIndex,
                                           float& animSpeedRate, std::vector<float>& triggerDurations,
                                           float& totalDuration) override;
    bool GetRandomLeftHandAttackAnimation(int32_t dataId, int32_t randomSeed, int32_t& animationIndex,
                                          float& animSpeedRate, std::vector<float>& triggerDurations,
                                          float& totalDuration) override;
    bool GetRightHandAttackAnimation(int32_t dataId, int32_t animationIndex, float& animSpeedRate,
                                     std::vector<float>& triggerDurations, float& totalDuration) override;
    bool GetLeftHandAttackAnimation(int32_t dataId, int32_t animationIndex, float& animSpeedRate,
                                    std::vector<float>& triggerDurations, float& totalDuration) override;
    bool GetSkillActivateAnimation(int32_t dataId, float& animSpeedRate, std::vector<float>& triggerDurations,
                                   float& totalDuration) override;
    bool GetRightHandReloadAnimation(int32_t dataId, float& animSpeedRate, std::vector<float>& triggerDurations,
                                     float& totalDuration) override;
    bool GetLeftHandReloadAnimation(int32_t dataId, float& animSpeedRate, std::vector<float>& triggerDurations,
                                    float& totalDuration) override;
    SkillActivateAnimationType GetSkillActivateAnimationType(int32_t dataId) override;
    using BaseCharacterModel::GetLeftHandReloadAnimation;
    using BaseCharacterModel::GetRandomLeftHandAttackAnimation;
    using BaseCharacterModel::GetRandomRightHandAttackAnimation;
    using BaseCharacterModel::GetRightHandReloadAnimation;
    using BaseCharacterModel::GetSkillActivateAnimation;

    /// Asks for attack state `attackState` unless one already runs.
    void PlayAttacking(int attackState);
    /// Asks for the reload unless one already runs.
    void PlayReloading();
    /// The current state's attack numbers for the stance; the stand list when that one is empty.
    const std::vector<int>& GetAttackStates() const;
    const TpsState& CurrentState() const { return _currentState; }

protected:
    TpsState _currentState;
};

}  // namespace Korvane
