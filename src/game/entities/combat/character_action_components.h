#pragma once

#include "game/data/items/weapon_settings.h"

#include "engine/base/event.h"
#include "engine/base/ref.h"

#include <cstdint>
#include <vector>

namespace Korvane {

class BaseSkill;
struct AimPosition;

/// What a character and its controllers read of its weapon attack, and how they start or stop one.
class ICharacterAttackComponent {
public:
    virtual ~ICharacterAttackComponent() = default;

    virtual bool IsAttacking() const = 0;
    /// Unscaled seconds: when the current or last attack ends.
    virtual float LastAttackEndTime() const = 0;
    virtual bool IsSkipMovementValidationWhileAttacking() const = 0;
    virtual bool IsUseRootMotionWhileAttacking() const = 0;
    virtual float MoveSpeedRateWhileAttacking() const = 0;
    virtual MovementRestriction MovementRestrictionWhileAttacking() const = 0;
    virtual float AttackTotalDuration() const = 0;
    virtual void SetAttackTotalDuration(float value) = 0;
    virtual std::vector<float> AttackTriggerDurations() const = 0;
    virtual void SetAttackTriggerDurations(std::vector<float> value) = 0;
    virtual Engine::Event<>& OnAttackStart() = 0;
    virtual Engine::Event<int32_t>& OnAttackTrigger() = 0;
    virtual Engine::Event<>& OnAttackEnd() = 0;
    virtual Engine::Event<>& OnAttackInterupted() = 0;

    virtual void ClearAttackStates() = 0;
    virtual void CancelAttack() = 0;
    virtual void Attack(bool isLeftHand) = 0;
};

/// What a character and its controllers read of its reload, and how they start or stop one.
class ICharacterReloadComponent {
public:
    virtual ~ICharacterReloadComponent() = default;

    virtual int32_t ReloadingAmmoAmount() const = 0;
    virtual bool IsReloading() const = 0;
    /// Unscaled seconds: the expected end of the current or last reload.
    virtual float LastReloadEndTime() const = 0;
    virtual bool IsSkipMovementValidationWhileReloading() const = 0;
    virtual bool IsUseRootMotionWhileReloading() const = 0;
    virtual float MoveSpeedRateWhileReloading() const = 0;
    virtual MovementRestriction MovementRestrictionWhileReloading() const = 0;
    virtual float ReloadTotalDuration() const = 0;
    virtual void SetReloadTotalDuration(float value) = 0;
    virtual std::vector<float> ReloadTriggerDurations() const = 0;
    virtual void SetReloadTriggerDurations(std::vector<float> value) = 0;
    virtual Engine::Event<>& OnReloadStart() = 0;
    virtual Engine::Event<int32_t>& OnReloadTrigger() = 0;
    virtual Engine::Event<>& OnReloadEnd() = 0;
    virtual Engine::Event<>& OnReloadInterupted() = 0;

    virtual void CancelReload() = 0;
    virtual void ClearReloadStates() = 0;
    virtual void Reload(bool isLeftHand) = 0;
};

/// What a character and its controllers read of its skill use and cast, and how they start, interrupt or cancel one.
class ICharacterUseSkillComponent {
public:
    virtual ~ICharacterUseSkillComponent() = default;

    virtual Engine::Ref<BaseSkill> UsingSkill() const = 0;
    virtual int32_t UsingSkillLevel() const = 0;
    virtual bool IsCastingSkillCanBeInterrupted() const = 0;
    virtual bool IsCastingSkillInterrupted() const = 0;
    virtual float CastingSkillDuration() const = 0;
    virtual float CastingSkillCountDown() const = 0;
    virtual bool IsUsingSkill() const = 0;
    /// Unscaled seconds: the expected end of the current or last use.
    virtual float LastUseSkillEndTime() const = 0;
    virtual bool IsSkipMovementValidationWhileUsingSkill() const = 0;
    virtual bool IsUseRootMotionWhileUsingSkill() const = 0;
    virtual float MoveSpeedRateWhileUsingSkill() const = 0;
    virtual MovementRestriction MovementRestrictionWhileUsingSkill() const = 0;
    virtual float UseSkillTotalDuration() const = 0;
    virtual void SetUseSkillTotalDuration(float value) = 0;
    virtual std::vector<float> UseSkillTriggerDurations() const = 0;
    virtual void SetUseSkillTriggerDurations(std::vector<float> value) = 0;
    virtual Engine::Event<>& OnCastSkillStart() = 0;
    virtual Engine::Event<>& OnCastSkillEnd() = 0;
    virtual Engine::Event<>& OnUseSkillStart() = 0;
    virtual Engine::Event<int32_t>& OnUseSkillTrigger() = 0;
    virtual Engine::Event<>& OnUseSkillEnd() = 0;
    virtual Engine::Event<>& OnSkillInterupted() = 0;

    virtual void InterruptCastingSkill() = 0;
    virtual void CancelSkill() = 0;
    virtual void ClearUseSkillStates() = 0;
    virtual void UseSkill(int32_t dataId, bool isLeftHand, uint32_t targetObjectId,
                          const Korvane::AimPosition& aimPosition) = 0;
    virtual void UseSkillItem(int32_t itemIndex, bool isLeftHand, uint32_t targetObjectId,
                              const Korvane::AimPosition& aimPosition) = 0;
};

/// What a character reads of the charge of a fire-on-release weapon, and how it starts or stops one.
class ICharacterChargeComponent {
public:
    virtual ~ICharacterChargeComponent() = default;

    virtual bool IsCharging() const = 0;
    /// Charging, not dead, and the weapon's charge duration has passed on the unscaled clock.
    virtual bool WillDoActionWhenStopCharging() const = 0;
    virtual bool IsSkipMovementValidationWhileCharging() const = 0;
    virtual bool IsUseRootMotionWhileCharging() const = 0;
    virtual float MoveSpeedRateWhileCharging() const = 0;
    virtual MovementRestriction MovementRestrictionWhileCharging() const = 0;
    virtual Engine::Event<>& OnChargeStart() = 0;
    virtual Engine::Event<>& OnChargeEnd() = 0;

    virtual void ClearChargeStates() = 0;
    virtual void StartCharge(bool isLeftHand) = 0;
    virtual void StopCharge() = 0;
};

}  // namespace Korvane
