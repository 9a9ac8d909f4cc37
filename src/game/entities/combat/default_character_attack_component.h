#pragma once

#include "game/entities/character/base_character_entity.h"
#include "game/entities/combat/action_routines.h"
#include "game/entities/combat/character_action_component_manager.h"
#include "game/entities/combat/character_action_components.h"
#include "game/entities/combat/simulate_action_trigger_data.h"
#include "game/entities/game_entity_component.h"

#include "engine/base/task.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace Korvane {

class ActionDamageAmounts;
struct CharacterItem;

/// A character's weapon attack, for players and monsters. The owning client plays it at once and tells the server;
/// the server runs it behind the action gate, relays it, spends one round per trigger and applies the damage of
/// each trigger once (a repeated trigger report does nothing); every side launches the same seeded damage.
/// Pitfall: routines outlive the entity's death; each checks the entity after every wait.
class DefaultCharacterAttackComponent : public BaseNetworkedGameEntityComponent<BaseCharacterEntity>,
                                        public virtual ICharacterAttackComponent,
                                        public virtual ICharacterActionComponentPreparation {
public:
    static constexpr float RATE_OF_FIRE_BASE = 60;

    struct AttackState {
        int32_t SimulateSeed = 0;
        bool IsLeftHand = false;
    };

    // Authored.
    bool doNotRandomAnimation = false;
    float animationResetDelay = 2;

    DefaultCharacterAttackComponent();

    bool IsAttacking() const override { return _simulateState.has_value(); }
    float LastAttackEndTime() const override { return _lastAttackEndTime; }
    bool IsSkipMovementValidationWhileAttacking() const override { return _skipMovementValidation; }
    bool IsUseRootMotionWhileAttacking() const override { return _shouldUseRootMotion; }
    float MoveSpeedRateWhileAttacking() const override { return _moveSpeedRateWhileAttacking; }
    MovementRestriction MovementRestrictionWhileAttacking() const override { return _movementRestriction; }
    float AttackTotalDuration() const override { return _totalDuration; }
    void SetAttackTotalDuration(float value) override { _totalDuration = value; }
    std::vector<float> AttackTriggerDurations() const override { return _triggerDurations; }
    void SetAttackTriggerDurations(std::vector<float> value) override { _triggerDurations = std::move(value); }
    Engine::Event<>& OnAttackStart() override { return _onAttackStart; }
    Engine::Event<int32_t>& OnAttackTrigger() override { return _onAttackTrigger; }
    Engine::Event<>& OnAttackEnd() override { return _onAttackEnd; }
    Engine::Event<>& OnAttackInterupted() override { return _onAttackInterupted; }
    AnimActionType CurrentAnimActionType() const { return _animActionType; }
    int32_t AnimActionDataId() const { return _animActionDataId; }
    std::optional<AttackState> SimulateState() const { return _simulateState; }

    void OnPrepareActionDurations(std::vector<float> triggerDurations, float totalDuration,
                                  float remainsDurationWithoutSpeedRate, float endTime) override;
    void SetAttackActionStates(AnimActionType animActionType, int32_t animActionDataId, AttackState simulateState);
    void ClearAttackStates() override;
    void CancelAttack() override;
    void Attack(bool isLeftHand) override;
    /// Starts the routine here only: no message, no gate.
    void ProceedAttack(int64_t peerTimestamp, bool isLeftHand);

    static int32_t GetSimulateSeed(int64_t timestamp);

    void EntityStart() override;
    void EntityOnDestroy() override;

protected:
    void CmdAttack(int64_t peerTimestamp, bool isLeftHand);
    void RpcAttack(int64_t peerTimestamp, bool isLeftHand);
    void CmdSimulateActionTrigger(SimulateActionTriggerData data);
    void RpcSimulateActionTrigger(SimulateActionTriggerData data);
    void PreceedCmdAttack(int64_t peerTimestamp, bool isLeftHand);

private:
    void StartRoutine(int64_t peerTimestamp, AttackState simulateState);
    Engine::Task<> AttackRoutine(int64_t peerTimestamp, AttackState simulateState, ActionRoutines::Handle routine);
    /// True when it ended on death or a stopped behaviour, having cleared the state already.
    Engine::Task<bool> RunTriggers(Engine::Ref<BaseCharacterEntity> entity, int32_t simulateSeed, bool isLeftHand,
                                   CharacterItem weapon, Engine::Ref<DamageInfo> damageInfo, float animSpeedRate,
                                   int32_t animationIndex);
    Engine::Task<> ClearAttackStatesNextFrame();
    /// Takes one round for the trigger from the entry now in that hand; false when it cannot.
    bool DecreaseAmmo(BaseCharacterEntity& entity, bool isLeftHand, const CharacterItem& weapon);
    void ApplyAttack(bool isLeftHand, const CharacterItem& weapon, int32_t simulateSeed, uint8_t triggerIndex,
                     const Engine::Ref<DamageInfo>& damageInfo, const Engine::Ref<ActionDamageAmounts>& damageAmounts,
                     const AimPosition& aimPosition);
    /// Server: true the first time a trigger of the action is seen.
    bool MarkTriggerApplied(int32_t simulateSeed, uint8_t triggerIndex);
    void ResetAppliedTriggers(int32_t simulateSeed);

    ActionRoutines _routines;
    float _lastAttackEndTime = 0;
    bool _skipMovementValidation = false;
    bool _shouldUseRootMotion = false;
    float _moveSpeedRateWhileAttacking = 1;
    MovementRestriction _movementRestriction;
    float _totalDuration = 0;
    std::vector<float> _triggerDurations;
    Engine::Event<> _onAttackStart;
    Engine::Event<int32_t> _onAttackTrigger;
    Engine::Event<> _onAttackEnd;
    Engine::Event<> _onAttackInterupted;
    AnimActionType _animActionType = AnimActionType::None;
    int32_t _animActionDataId = 0;
    Engine::Ref<CharacterActionComponentManager> _manager;
    int32_t _lastAttackAnimationIndex = 0;
    int32_t _lastAttackDataId = 0;
    float _remainsDurationWithoutSpeedRate = 0;
    std::optional<AttackState> _simulateState;
    Engine::Ref<BaseCharacterEntity> _entity;
    /// Server: the triggers applied per action seed, oldest action first.
    std::deque<std::pair<int32_t, std::set<uint8_t>>> _appliedTriggers;
};

}  // namespace Korvane
