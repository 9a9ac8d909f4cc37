/*
 * Carries one skill use at a time from request to clean-up and keeps its progress in fields that
 * other code reads through small getters. A request enters through UseSkill or UseSkillItem; the
 * Cmd methods carry it to the server and the Rpc methods carry it onward, each with the sender's
 * timestamp. Plain skills and skill items share ProceedUseSkill, whose optional item id tells them
 * apart. The timed part runs in tasks tracked by one ActionRoutines member, while an optional
 * UseSkillState records whether a use is in progress.
 */
#pragma once

#include "game/character/character_buff.h"
#include "game/character/character_item.h"
#include "game/data/items/aim_position.h"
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

// Forward declarations are enough here because both types appear only inside Engine::Ref; code
// that looks into them needs their own headers.
class ActionDamageAmounts;
class BasePlayerCharacterEntity;

/// The use of an active skill or of a skill item, for players and monsters: cast, action animation, triggers and
/// tail. The owning client plays it at once and tells the server; the server runs it behind the action gate, takes
/// the cool-down and costs at the start, the resources at each trigger and one unit of a skill item after the last,
/// and applies each trigger of a prepared use once (a repeated trigger report does nothing).
/// Pitfall: routines outlive the entity's death; each checks the entity after every wait.
class DefaultCharacterUseSkillComponent : public BaseNetworkedGameEntityComponent<BaseCharacterEntity>,
                                          public virtual ICharacterUseSkillComponent,
                                          public virtual ICharacterActionComponentPreparation {
public:
    // Everything one use needs to know, bundled so that it can be handed by value to a routine and
    // kept in _simulateState. The defaults describe a plain skill at level 0 with no item and no
    // target.
    struct UseSkillState {
        int32_t SimulateSeed = 0;
        bool IsInterrupted = false;
        bool UseItem = false;
        int32_t ItemIndex = 0;
        // Empty when no item data id has been given. It is kept apart from ItemIndex, whose
        // default of 0 cannot show by itself whether an item is involved; UseItem does that.
        std::optional<int32_t> ItemDataId;
        Engine::Ref<BaseSkill> Skill;
        int32_t SkillLevel = 0;
        bool IsLeftHand = false;
        uint32_t TargetObjectId = 0;
        // The type is written with its namespace because the member has the same name and would
        // otherwise hide it inside this struct.
        Korvane::AimPosition AimPosition;
    };

    DefaultCharacterUseSkillComponent();

    Engine::Ref<BaseSkill> UsingSkill() const override;
    // Falls back to 0 when no use is in progress, so a caller that must tell "idle" from "level 0"
    // has to ask IsUsingSkill.
    int32_t UsingSkillLevel() const override { return _simulateState ? _simulateState->SkillLevel : 0; }
    bool IsCastingSkillCanBeInterrupted() const override { return _isCastingSkillCanBeInterrupted; }
    bool IsCastingSkillInterrupted() const override { return _isCastingSkillInterrupted; }
    float CastingSkillDuration() const override { return _castingSkillDuration; }
    float CastingSkillCountDown() const override { return _castingSkillCountDown; }
    // Derived from _simulateState and not from a flag of its own, so setting or emptying that
    // optional is what changes the answer here and in UsingSkillLevel.
    bool IsUsingSkill() const override { return _simulateState.has_value(); }
    float LastUseSkillEndTime() const override { return _lastUseSkillEndTime; }
    bool IsSkipMovementValidationWhileUsingSkill() const override { return _skipMovementValidation; }
    bool IsUseRootMotionWhileUsingSkill() const override { return _shouldUseRootMotion; }
    float MoveSpeedRateWhileUsingSkill() const override { return _moveSpeedRateWhileUsingSkill; }
    MovementRestriction MovementRestrictionWhileUsingSkill() const override { return _movementRestriction; }
    float UseSkillTotalDuration() const override { return _totalDuration; }
    // Stores the value as given, with no range check, and leaves the trigger durations alone; a
    // caller that changes one and needs the other to match must set both.
    void SetUseSkillTotalDuration(float value) override { _totalDuration = value; }
    // Hands back a copy, so editing the result does not alter the running use; changes go through
    // SetUseSkillTriggerDurations.
    std::vector<float> UseSkillTriggerDurations() const override { return _triggerDurations; }
    void SetUseSkillTriggerDurations(std::vector<float> value) override { _triggerDurations = std::move(value); }
    // The events are returned by non-const reference so that listeners attach to the component's
    // own event. Through a copy, a subscription would not reach the event held here.
    Engine::Event<>& OnCastSkillStart() override { return _onCastSkillStart; }
    Engine::Event<>& OnCastSkillEnd() override { return _onCastSkillEnd; }
    Engine::Event<>& OnUseSkillStart() override { return _onUseSkillStart; }
    // The only event of the six with an argument, an int32_t, whereas ApplySkillUsing takes its
    // trigger index as a uint8_t.
    Engine::Event<int32_t>& OnUseSkillTrigger() override { return _onUseSkillTrigger; }
    Engine::Event<>& OnUseSkillEnd() override { return _onUseSkillEnd; }
    Engine::Event<>& OnSkillInterupted() override { return _onSkillInterupted; }
    AnimActionType CurrentAnimActionType() const { return _animActionType; }
    int32_t AnimActionDataId() const { return _animActionDataId; }

    void OnPrepareActionDurations(std::vector<float> triggerDurations, float totalDuration,
                                  float remainsDurationWithoutSpeedRate, float endTime) override;
    // Takes the state by value, so the caller's copy and the component's can change independently.
    // ClearUseSkillStates is the counterpart that ends what this begins.
    virtual void SetUseSkillActionStates(AnimActionType animActionType, int32_t animActionDataId,
                                         UseSkillState simulateState);
    void ClearUseSkillStates() override;
    virtual void AddOrUpdateSkillUsage(SkillUsageType type, int32_t dataId, int32_t skillLevel);
    // Names the skill by data id, while UseSkillItem names an item by its index; the two integers
    // are not interchangeable even though the signatures look alike.
    void UseSkill(int32_t dataId, bool isLeftHand, uint32_t targetObjectId,
                  const Korvane::AimPosition& aimPosition) override;
    void UseSkillItem(int32_t itemIndex, bool isLeftHand, uint32_t targetObjectId,
                      const Korvane::AimPosition& aimPosition) override;
    void InterruptCastingSkill() override;
    void CancelSkill() override;

    // Static and fed nothing but a timestamp. The Cmd and Rpc methods carry that timestamp and no
    // seed, so the seed has to be worked out from it on arrival.
    static int32_t GetSimulateSeed(int64_t timestamp);

    void EntityStart() override;
    void EntityUpdate() override;
    void EntityOnDestroy() override;

protected:
    /// Launches the skill's effect for one trigger; nothing for an index beyond the prepared damage maps.
    virtual void ApplySkillUsing(const Engine::Ref<BaseSkill>& skill, int32_t skillLevel, bool isLeftHand,
                                 const CharacterItem& weapon, int32_t simulateSeed, uint8_t triggerIndex,
                                 const Engine::Ref<ActionDamageAmounts>& damageAmounts, uint32_t targetObjectId,
                                 const Korvane::AimPosition& aimPosition);
    virtual void ProceedInterruptCastingSkill();

    // Carries no skill level: the request names just the skill, and the level first appears as a
    // parameter in RpcUseSkill. The aim position is passed by value here and by reference once
    // inside ProceedCmdUseSkill.
    void CmdUseSkill(int64_t peerTimestamp, int32_t dataId, bool isLeftHand, uint32_t targetObjectId,
                     Korvane::AimPosition aimPosition);
    void RpcUseSkill(int64_t peerTimestamp, int32_t dataId, int32_t skillLevel, bool isLeftHand,
                     uint32_t targetObjectId, Korvane::AimPosition aimPosition);
    void CmdUseSkillItem(int64_t peerTimestamp, int32_t itemIndex, bool isLeftHand, uint32_t targetObjectId,
                         Korvane::AimPosition aimPosition);
    // Carries the item's data id where CmdUseSkillItem carries an index, so a receiver can
    // identify the item without looking up a position in the user's item list.
    void RpcUseSkillItem(int64_t peerTimestamp, int32_t itemDataId, bool isLeftHand, uint32_t targetObjectId,
                         Korvane::AimPosition aimPosition);
    void CmdSimulateActionTrigger(SimulateActionTriggerData data);
    void RpcSimulateActionTrigger(SimulateActionTriggerData data);
    void CmdInterruptCastingSkill();
    void RpcInterruptCastingSkill();
    void ProceedCmdUseSkill(int64_t peerTimestamp, int32_t dataId, bool isLeftHand, uint32_t targetObjectId,
                            const Korvane::AimPosition& aimPosition);
    void ProceedCmdUseSkillItem(int64_t peerTimestamp, int32_t itemIndex, bool isLeftHand, uint32_t targetObjectId,
                                const Korvane::AimPosition& aimPosition);
    // Common path for both kinds of use. A call that leaves out itemDataId gets an empty optional
    // and is a plain skill; passing an id marks the use as coming from an item.
    void ProceedUseSkill(int64_t peerTimestamp, Engine::Ref<BaseSkill> skill, int32_t skillLevel, bool isLeftHand,
                         uint32_t targetObjectId, const Korvane::AimPosition& aimPosition,
                         std::optional<int32_t> itemDataId = std::nullopt);

private:
    void StartRoutine(int64_t peerTimestamp, UseSkillState state);
    // Parameters are taken by value because the task can still be running after its caller has
    // returned; references to the caller's locals would dangle by then. The handle ties this run
    // to its entry in _routines.
    Engine::Task<> UseSkillRoutine(int64_t peerTimestamp, UseSkillState state, ActionRoutines::Handle routine);
    // Receives the entity, weapon, damages and speed rate already worked out, each as its own copy
    // or Ref, so later changes to the caller's variables do not reach a use that is under way.
    Engine::Task<> RunUse(Engine::Ref<BaseCharacterEntity> entity, UseSkillState state, int32_t simulateSeed,
                          CharacterItem weapon, Engine::Ref<DamageInfo> damageInfo, DamageMap baseDamages,
                          float animSpeedRate, int32_t animationIndex);
    Engine::Task<> ClearUseSkillStatesNextFrame();
    // The bool result has to be looked at by the caller. Entity and skill come in as plain
    // references, so both must exist before the call.
    bool DecreaseResources(BaseCharacterEntity& entity, BaseSkill& skill, const CharacterItem& weapon, bool isLeftHand);
    Engine::Ref<BasePlayerCharacterEntity> LoggedPlayer() const;
    /// Server: true the first time a trigger of the prepared use is seen.
    bool MarkTriggerApplied(int32_t simulateSeed, uint8_t triggerIndex);
    // Works on the entry for one seed. Trigger 0 of seed 7 and trigger 0 of seed 8 sit in
    // different sets, so preparing one use need not disturb what is recorded for another.
    void ResetAppliedTriggers(int32_t simulateSeed);

    ActionRoutines _routines;
    float _lastUseSkillEndTime = 0;
    bool _skipMovementValidation = false;
    bool _shouldUseRootMotion = false;
    bool _isCastingSkillCanBeInterrupted = false;
    bool _isCastingSkillInterrupted = false;
    float _castingSkillDuration = 0;
    float _castingSkillCountDown = 0;
    // Starts at 1, the neutral value for a rate; a default of 0 would read as no movement at all.
    float _moveSpeedRateWhileUsingSkill = 1;
    MovementRestriction _movementRestriction;
    float _totalDuration = 0;
    std::vector<float> _triggerDurations;
    Engine::Event<> _onCastSkillStart;
    Engine::Event<> _onCastSkillEnd;
    Engine::Event<> _onUseSkillStart;
    Engine::Event<int32_t> _onUseSkillTrigger;
    Engine::Event<> _onUseSkillEnd;
    Engine::Event<> _onSkillInterupted;
    AnimActionType _animActionType = AnimActionType::None;
    int32_t _animActionDataId = 0;
    Engine::Ref<CharacterActionComponentManager> _manager;
    float _remainsDurationWithoutSpeedRate = 0;
    // Holds the current use, and empty means idle. IsUsingSkill and UsingSkillLevel both read it,
    // so one reset turns them to false and 0 together.
    std::optional<UseSkillState> _simulateState;
    bool _entityIsPlayer = false;
    Engine::Ref<BasePlayerCharacterEntity> _playerCharacterEntity;
    Engine::Ref<BaseCharacterEntity> _entity;
    /// Server: the triggers applied per prepared use, oldest first.
    std::deque<std::pair<int32_t, std::set<uint8_t>>> _appliedTriggers;
};

}  // namespace Korvane
