#pragma once

#include "game/entities/character/base_character_entity.h"
#include "game/entities/combat/character_action_component_manager.h"
#include "game/entities/combat/character_action_components.h"
#include "game/entities/game_entity_component.h"

namespace Korvane {

class BasePlayerCharacterEntity;

/// Holds the charge of a fire-on-release weapon while the attack input is held. Every side plays it: the owning
/// client at its own request, the server behind the action gate, observers from the relay. It never ends a charge
/// by itself; the character stops it and attacks only when the charge was complete.
class DefaultCharacterChargeComponent : public BaseNetworkedGameEntityComponent<BaseCharacterEntity>,
                                        public virtual ICharacterChargeComponent {
public:
    DefaultCharacterChargeComponent();

    bool IsCharging() const override { return _isCharging; }
    bool WillDoActionWhenStopCharging() const override;
    bool IsSkipMovementValidationWhileCharging() const override { return skipMovementValidation; }
    bool IsUseRootMotionWhileCharging() const override { return shouldUseRootMotion; }
    float MoveSpeedRateWhileCharging() const override { return _moveSpeedRateWhileCharging; }
    MovementRestriction MovementRestrictionWhileCharging() const override { return _movementRestriction; }
    Engine::Event<>& OnChargeStart() override { return _onChargeStart; }
    Engine::Event<>& OnChargeEnd() override { return _onChargeEnd; }
    float ChargeDuration() const { return _chargeDuration; }

    void ClearChargeStates() override;
    void StartCharge(bool isLeftHand) override;
    void StopCharge() override;

    void EntityStart() override;
    void EntityOnDestroy() override;

    /// Written by the model when the charge clip plays.
    bool skipMovementValidation = false;
    bool shouldUseRootMotion = false;

protected:
    virtual void PlayChargeAnimation(bool isLeftHand);
    virtual void StopChargeAnimation();
    void CmdStartCharge(bool isLeftHand);
    void RpcStartCharge(bool isLeftHand);
    void CmdStopCharge();
    void RpcStopCharge();
    void ProceedCmdStartCharge(bool isLeftHand);
    void ProceedCmdStopCharge();

private:
    bool _isCharging = false;
    float _moveSpeedRateWhileCharging = 1;
    MovementRestriction _movementRestriction;
    Engine::Event<> _onChargeStart;
    Engine::Event<> _onChargeEnd;
    Engine::Ref<CharacterActionComponentManager> _manager;
    float _chargeStartTime = 0;
    float _chargeDuration = 0;
    bool _entityIsPlayer = false;
    Engine::Ref<BasePlayerCharacterEntity> _playerCharacterEntity;
    Engine::Ref<BaseCharacterEntity> _entity;
};

}  // namespace Korvane
