/*
 * Keeps the state of one character's reload and offers it through two interfaces. The reload
 * interface lets movement, animation and listeners read the running reload and its events, while
 * the preparation interface takes in the timing of the action. Reload is the public entry, the
 * Cmd, Rpc and Proceed methods are the protected network steps, and the work itself sits in
 * private tasks tracked by one ActionRoutines member.
 */
#pragma once

#include "game/entities/character/base_character_entity.h"
#include "game/entities/combat/action_routines.h"
#include "game/entities/combat/character_action_component_manager.h"
#include "game/entities/combat/character_action_components.h"
#include "game/entities/game_entity_component.h"

#include "engine/base/task.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Korvane {

// A forward declaration is enough here because the class only names CharacterItem in method
// signatures, even where it is passed by value. A source file that defines or calls those methods
// needs the full type.
struct CharacterItem;

/// Reloads the weapon of one hand. The owning client only asks (unreliably); the server decides the ammunition
/// kind and amount, runs the reload and broadcasts it, and every client plays it. Only the server moves rounds, at
/// the first trigger, and only while that hand still holds the same weapon entry.
class DefaultCharacterReloadComponent : public BaseNetworkedGameEntityComponent<BaseCharacterEntity>,
                                        public virtual ICharacterReloadComponent,
                                        public virtual ICharacterActionComponentPreparation {
public:
    DefaultCharacterReloadComponent();

    int32_t ReloadingAmmoDataId() const { return _reloadingAmmoDataId; }
    int32_t ReloadingAmmoAmount() const override { return _reloadingAmmoAmount; }
    bool IsReloading() const override { return _isReloading; }
    float LastReloadEndTime() const override { return _lastReloadEndTime; }
    bool IsSkipMovementValidationWhileReloading() const override { return _skipMovementValidation; }
    bool IsUseRootMotionWhileReloading() const override { return _shouldUseRootMotion; }
    float MoveSpeedRateWhileReloading() const override { return _moveSpeedRateWhileReloading; }
    MovementRestriction MovementRestrictionWhileReloading() const override { return _movementRestriction; }
    float ReloadTotalDuration() const override { return _totalDuration; }
    void SetReloadTotalDuration(float value) override { _totalDuration = value; }
    // Returns a copy, so changing the returned vector does not change the reload; new durations go
    // in through the setter.
    std::vector<float> ReloadTriggerDurations() const override { return _triggerDurations; }
    void SetReloadTriggerDurations(std::vector<float> value) override { _triggerDurations = std::move(value); }
    Engine::Event<>& OnReloadStart() override { return _onReloadStart; }
    Engine::Event<int32_t>& OnReloadTrigger() override { return _onReloadTrigger; }
    Engine::Event<>& OnReloadEnd() override { return _onReloadEnd; }
    // The spelling has to match the interface, since override fails to compile on a name the base
    // does not declare.
    Engine::Event<>& OnReloadInterupted() override { return _onReloadInterupted; }
    AnimActionType CurrentAnimActionType() const { return _animActionType; }

    void OnPrepareActionDurations(std::vector<float> triggerDurations, float totalDuration,
                                  float remainsDurationWithoutSpeedRate, float endTime) override;
    void SetReloadActionStates(AnimActionType animActionType, int32_t reloadingAmmoDataId, int32_t reloadingAmmoAmount);
    void ClearReloadStates() override;
    void CancelReload() override;
    void Reload(bool isLeftHand) override;
    /// Server: moves the rounds of the first trigger (see the class comment).
    void ActionTrigger(int32_t reloadingAmmoDataId, int32_t reloadingAmmoAmount, uint8_t triggerIndex, bool isLeftHand,
                       const CharacterItem& weapon);

    void EntityStart() override;
    void EntityOnDestroy() override;

protected:
    // The request carries only the hand. Ammunition kind and amount travel the other way, as
    // arguments of RpcReload.
    void CmdReload(bool isLeftHand);
    void RpcReload(bool isLeftHand, int32_t ammoDataId, int32_t amount);
    void ProceedCmdReload(bool isLeftHand);

private:
    void StartRoutine(bool isLeftHand, int32_t ammoDataId, int32_t amount);
    // Arguments are taken by value because a suspended task can outlive the call that started it,
    // and references to the caller's locals would then dangle.
    Engine::Task<> ReloadRoutine(bool isLeftHand, int32_t reloadingAmmoDataId, int32_t reloadingAmmoAmount,
                                 ActionRoutines::Handle routine);
    // The weapon is a copy taken for this run, so it still describes the entry the reload began
    // with even if the hand holds something else by the first trigger.
    Engine::Task<> RunTriggers(Engine::Ref<BaseCharacterEntity> entity, bool isLeftHand, int32_t reloadingAmmoDataId,
                               int32_t reloadingAmmoAmount, CharacterItem weapon, float animSpeedRate,
                               int32_t animActionDataId);

    ActionRoutines _routines;
    int32_t _reloadingAmmoDataId = 0;
    int32_t _reloadingAmmoAmount = 0;
    bool _isReloading = false;
    float _lastReloadEndTime = 0;
    bool _skipMovementValidation = false;
    bool _shouldUseRootMotion = false;
    // Starts at 1, the neutral factor, so reading it before a first reload does not slow the
    // character.
    float _moveSpeedRateWhileReloading = 1;
    MovementRestriction _movementRestriction;
    float _totalDuration = 0;
    std::vector<float> _triggerDurations;
    Engine::Event<> _onReloadStart;
    Engine::Event<int32_t> _onReloadTrigger;
    Engine::Event<> _onReloadEnd;
    Engine::Event<> _onReloadInterupted;
    AnimActionType _animActionType = AnimActionType::None;
    Engine::Ref<CharacterActionComponentManager> _manager;
    // Counted in animation time, before the speed rate: 0.9 left at a rate of 1.5 is 0.6 seconds
    // of waiting.
    float _remainsDurationWithoutSpeedRate = 0;
    Engine::Ref<BaseCharacterEntity> _entity;
};

}  // namespace Korvane
