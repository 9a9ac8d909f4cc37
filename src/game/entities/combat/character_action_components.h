#pragma once

#include "game/data/items/weapon_settings.h"

#include "engine/base/event.h"

#include <cstdint>
#include <vector>

namespace Korvane {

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

}  // namespace Korvane
