/*
 * Runs a character's skill uses, started from a skill or from an item that carries one, on the
 * owning client, the server and observing clients. UseSkill and UseSkillItem lead through
 * ProceedUseSkill and StartRoutine into UseSkillRoutine, which charges the use and awaits RunUse
 * for casting, animation and triggers. The simulate seed, derived from the timestamp sent with the
 * request, ties the peers together: it is the key of the prepared hit record and of the triggers
 * already applied. An interrupt cancels the routines, and UseSkillRoutine then does the closing
 * work.
 */
#include "game/entities/combat/default_character_use_skill_component.h"

#include "game/character/character_data_queries.h"
#include "game/character/character_use_checks.h"
#include "game/data/audio_clip_with_volume_settings.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/skills/base_skill.h"
#include "game/data/skills/skill_user.h"
#include "game/entities/character/character_skill_and_buff_component.h"
#include "game/entities/combat/character_action_models.h"
#include "game/entities/combat/damage_info.h"
#include "game/entities/combat/hit_registration_lookup.h"
#include "game/entities/combat/hit_registration_manager.h"
#include "game/entities/combat/hit_validate_data.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/models/base_character_model.h"
#include "game/network/client_generic_actions.h"
#include "game/network/server_log_handlers.h"
#include "game/rules/character_item_stacking.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/base/wait.h"
#include "engine/net/network_manager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Korvane {

namespace default_character_use_skill_component_cpp {

constexpr const char* Tag = "DefaultCharacterUseSkillComponent";
// Upper bound for _appliedTriggers. With 16 uses remembered, the oldest is dropped before another
// is added.
constexpr std::size_t MaxRememberedUses = 16;

// Uses the unscaled clock, like the waits and the cast countdown in this component, so changing
// the game's time scale does not shift skill timing.
float Now()
{
    return static_cast<float>(Engine::Time::UnscaledSeconds());
}

// Cuts a duration down to whole milliseconds, never rounding up: 1.2345 becomes 1234 and then
// 1.234 seconds.
double WaitSeconds(float d)
{
    return std::trunc(static_cast<double>(d) * 1000.0) / 1000.0;
}

// A destroyed character counts as dead, so callers can use this one test before they dereference
// the entity.
bool IsDead(const Engine::Ref<BaseCharacterEntity>& entity)
{
    return !entity || entity->CurrentHp() <= 0;
}

}  // namespace default_character_use_skill_component_cpp

// Every method this class passes to Call is registered here: commands go to the server, broadcasts
// go out from it. A new remote method needs its own entry.
DefaultCharacterUseSkillComponent::DefaultCharacterUseSkillComponent()
{
    RegisterCall(Engine::CallKind::Command, &DefaultCharacterUseSkillComponent::CmdUseSkill, 3);
    RegisterCall(Engine::CallKind::Broadcast, &DefaultCharacterUseSkillComponent::RpcUseSkill, 3);
    RegisterCall(Engine::CallKind::Command, &DefaultCharacterUseSkillComponent::CmdUseSkillItem, 3);
    RegisterCall(Engine::CallKind::Broadcast, &DefaultCharacterUseSkillComponent::RpcUseSkillItem, 3);
    RegisterCall(Engine::CallKind::Command, &DefaultCharacterUseSkillComponent::CmdSimulateActionTrigger, 3);
    RegisterCall(Engine::CallKind::Broadcast, &DefaultCharacterUseSkillComponent::RpcSimulateActionTrigger, 3);
    RegisterCall(Engine::CallKind::Command, &DefaultCharacterUseSkillComponent::CmdInterruptCastingSkill, 3);
    RegisterCall(Engine::CallKind::Broadcast, &DefaultCharacterUseSkillComponent::RpcInterruptCastingSkill, 3);
}

// Reduces the timestamp to 0..16383 so it fits the seed; 20000 gives 3616. Seeds therefore repeat,
// which is why ResetAppliedTriggers forgets what an earlier use with the same seed has done.
int32_t DefaultCharacterUseSkillComponent::GetSimulateSeed(int64_t timestamp)
{
    return static_cast<int32_t>(timestamp % 16384);
}

// Empty when no use is stored. The state outlives a normal end by one frame, so a listener of the
// end event can still read the skill here.
Engine::Ref<BaseSkill> DefaultCharacterUseSkillComponent::UsingSkill() const
{
    return _simulateState ? _simulateState->Skill : Engine::Ref<BaseSkill>();
}

void DefaultCharacterUseSkillComponent::EntityStart()
{
    _entity = Entity();
    _manager = GetComponent<CharacterActionComponentManager>();
    _playerCharacterEntity = GetComponent<BasePlayerCharacterEntity>();
    _entityIsPlayer = static_cast<bool>(_playerCharacterEntity);
}

// The countdown only informs readers about the cast; RunUse does its own waiting. The last step
// may take the value slightly below zero, after which it stays there until the next use or an
// interrupt sets it.
void DefaultCharacterUseSkillComponent::EntityUpdate()
{
    if (_castingSkillCountDown > 0)
        _castingSkillCountDown -= static_cast<float>(Engine::Time::UnscaledDeltaTime());
}

// Routines are cancelled before the references are dropped. A routine that finishes its closing
// work after _entity is empty clears the state at once instead of scheduling a task for the next
// frame.
void DefaultCharacterUseSkillComponent::EntityOnDestroy()
{
    CancelSkill();
    ClearUseSkillStates();
    _manager = nullptr;
    _entityIsPlayer = false;
    _playerCharacterEntity = nullptr;
    _entity = nullptr;
}

// Receives the timing settled by the action gate that RunUse awaits. The trigger loop reads these
// members afterwards, so all four belong to the same use.
void DefaultCharacterUseSkillComponent::OnPrepareActionDurations(std::vector<float> triggerDurations,
                                                                 float totalDuration,
                                                                 float remainsDurationWithoutSpeedRate, float endTime)
{
    _triggerDurations = std::move(triggerDurations);
    _totalDuration = totalDuration;
    _remainsDurationWithoutSpeedRate = remainsDurationWithoutSpeedRate;
    _lastUseSkillEndTime = endTime;
}

// Drops the previous use before storing the new one. The animation type and id are kept in members
// because RunUse and the speed lookup read them from there.
void DefaultCharacterUseSkillComponent::SetUseSkillActionStates(AnimActionType animActionType, int32_t animActionDataId,
                                                                UseSkillState simulateState)
{
    ClearUseSkillStates();
    _animActionType = animActionType;
    _animActionDataId = animActionDataId;
    _simulateState = std::move(simulateState);
}

// Only the stored use is reset. Animation type, durations and movement settings keep their last
// values until another use overwrites them.
void DefaultCharacterUseSkillComponent::ClearUseSkillStates()
{
    _simulateState.reset();
}

// Charges a use through CharacterSkillUsage::Use, creating the entry on first use. Type and data
// id together identify it, so a skill used directly and an item that grants a skill have separate
// entries.
void DefaultCharacterUseSkillComponent::AddOrUpdateSkillUsage(SkillUsageType type, int32_t dataId, int32_t skillLevel)
{
    if (!_entity)
        return;
    const int32_t index = CharacterDataExtensions::IndexOfSkillUsage(*_entity, type, dataId);
    if (index < 0) {
        CharacterSkillUsage usage = CharacterSkillUsage::Create(type, dataId);
        usage.Use(*_entity, skillLevel);
        _entity->SkillUsages().Add(usage);
    } else {
        // The entry is changed in a local variable and written back with Set, so the list receives
        // the change through its own interface.
        CharacterSkillUsage usage = _entity->SkillUsages().Get(index);
        usage.Use(*_entity, skillLevel);
        _entity->SkillUsages().Set(index, usage);
    }
}

// Gives the player whose actions should be logged, or nothing for a non-player, a client or a game
// without log handlers. A non-empty result thus also means that ServerLogHandlers can be
// dereferenced.
Engine::Ref<BasePlayerCharacterEntity> DefaultCharacterUseSkillComponent::LoggedPlayer() const
{
    // Asked also as a use ends after its character was destroyed: the side is read from the live entity only.
    if (!_entityIsPlayer || !_playerCharacterEntity || !GameInstance::ServerLogHandlers())
        return {};
    return _playerCharacterEntity->IsServer() ? _playerCharacterEntity : Engine::Ref<BasePlayerCharacterEntity>();
}

// Picks the path by role. A remote owner checks the use, starts it at once and then asks the
// server; a host, or a server-owned character, goes straight to the server's path. On any other
// peer the call does nothing.
void DefaultCharacterUseSkillComponent::UseSkill(int32_t dataId, bool isLeftHand, uint32_t targetObjectId,
                                                 const AimPosition& aimPosition)
{
    if (!_entity)
        _entity = Entity();
    if (!_entity)
        return;
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    const int64_t peerTimestamp = manager ? manager->ServerTimestamp() : 0;
    if (IsOwnerClient() && !IsServer()) {
        Engine::Ref<BaseSkill> skill;
        int32_t skillLevel = 0;
        UITextKeys message = UITextKeys::NONE;
        if (!CharacterDataExtensions::ValidateSkillToUse(*_entity, dataId, isLeftHand, targetObjectId, skill,
                                                         skillLevel, message)) {
            ClientGenericActions::ClientReceiveGameMessage(message);
            return;
        }
        // Starting before the answer hides the network delay from the player. The same timestamp
        // goes to the server, so both sides derive the same seed.
        ProceedUseSkill(peerTimestamp, skill, skillLevel, isLeftHand, targetObjectId, aimPosition);
        Call(&DefaultCharacterUseSkillComponent::CmdUseSkill, peerTimestamp, dataId, isLeftHand, targetObjectId,
             aimPosition);
    } else if (IsOwnerClient() || IsOwnedByServer()) {
        ProceedCmdUseSkill(peerTimestamp, dataId, isLeftHand, targetObjectId, aimPosition);
    }
}

void DefaultCharacterUseSkillComponent::CmdUseSkill(int64_t peerTimestamp, int32_t dataId, bool isLeftHand,
                                                    uint32_t targetObjectId, AimPosition aimPosition)
{
    ProceedCmdUseSkill(peerTimestamp, dataId, isLeftHand, targetObjectId, aimPosition);
}

// Server side of a use. The action gate and the validation are applied to the server's own data
// whatever the client has already checked, and a refusal ends here without a message.
void DefaultCharacterUseSkillComponent::ProceedCmdUseSkill(int64_t peerTimestamp, int32_t dataId, bool isLeftHand,
                                                           uint32_t targetObjectId, const AimPosition& aimPosition)
{
    if (!_entity || !_manager || !_manager->IsAcceptNewAction())
        return;
    Engine::Ref<BaseSkill> skill;
    int32_t skillLevel = 0;
    UITextKeys message = UITextKeys::NONE;
    if (!CharacterDataExtensions::ValidateSkillToUse(*_entity, dataId, isLeftHand, targetObjectId, skill, skillLevel,
                                                     message))
        return;
    // Reported to the gate only after validation, so a refused request does not count as an
    // accepted action.
    _manager->ActionAccepted();
    ProceedUseSkill(peerTimestamp, skill, skillLevel, isLeftHand, targetObjectId, aimPosition);
    Call(&DefaultCharacterUseSkillComponent::RpcUseSkill, peerTimestamp, dataId, skillLevel, isLeftHand, targetObjectId,
         aimPosition);
}

// Plays the use on observing clients. The owner and the server leave early because they already
// started it themselves and would otherwise run it twice. The skill level arrives with the call
// because observers do not validate and so have no other source for it here.
void DefaultCharacterUseSkillComponent::RpcUseSkill(int64_t peerTimestamp, int32_t dataId, int32_t skillLevel,
                                                    bool isLeftHand, uint32_t targetObjectId, AimPosition aimPosition)
{
    if (IsServer() || IsOwnerClient())
        return;
    auto found = GameInstance::Skills().find(dataId);
    if (found == GameInstance::Skills().end() || !found->second)
        return;
    ProceedUseSkill(peerTimestamp, found->second, skillLevel, isLeftHand, targetObjectId, aimPosition);
}

// Item counterpart of UseSkill with the same split by role. The request names an inventory index,
// which the server resolves against its own copy of the inventory.
void DefaultCharacterUseSkillComponent::UseSkillItem(int32_t itemIndex, bool isLeftHand, uint32_t targetObjectId,
                                                     const AimPosition& aimPosition)
{
    if (!_entity)
        _entity = Entity();
    if (!_entity)
        return;
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    const int64_t peerTimestamp = manager ? manager->ServerTimestamp() : 0;
    if (IsOwnerClient() && !IsServer()) {
        Engine::Ref<ISkillItem> skillItem;
        Engine::Ref<BaseSkill> skill;
        int32_t skillLevel = 0;
        UITextKeys message = UITextKeys::NONE;
        if (!CharacterDataExtensions::ValidateSkillItemToUse(*_entity, itemIndex, isLeftHand, targetObjectId, skillItem,
                                                             skill, skillLevel, message)) {
            ClientGenericActions::ClientReceiveGameMessage(message);
            return;
        }
        // Noted only after validation, so a refused attempt leaves the last use time alone.
        _entity->LastUseItemTime = default_character_use_skill_component_cpp::Now();
        ProceedUseSkill(peerTimestamp, skill, skillLevel, isLeftHand, targetObjectId, aimPosition, skillItem->DataId());
        Call(&DefaultCharacterUseSkillComponent::CmdUseSkillItem, peerTimestamp, itemIndex, isLeftHand, targetObjectId,
             aimPosition);
    } else if (IsOwnerClient() || IsOwnedByServer()) {
        ProceedCmdUseSkillItem(peerTimestamp, itemIndex, isLeftHand, targetObjectId, aimPosition);
    }
}

void DefaultCharacterUseSkillComponent::CmdUseSkillItem(int64_t peerTimestamp, int32_t itemIndex, bool isLeftHand,
                                                        uint32_t targetObjectId, AimPosition aimPosition)
{
    ProceedCmdUseSkillItem(peerTimestamp, itemIndex, isLeftHand, targetObjectId, aimPosition);
}

void DefaultCharacterUseSkillComponent::ProceedCmdUseSkillItem(int64_t peerTimestamp, int32_t itemIndex,
                                                               bool isLeftHand, uint32_t targetObjectId,
                                                               const AimPosition& aimPosition)
{
    if (!_entity || !_manager || !_manager->IsAcceptNewAction())
        return;
    Engine::Ref<ISkillItem> skillItem;
    Engine::Ref<BaseSkill> skill;
    int32_t skillLevel = 0;
    UITextKeys message = UITextKeys::NONE;
    if (!CharacterDataExtensions::ValidateSkillItemToUse(*_entity, itemIndex, isLeftHand, targetObjectId, skillItem,
                                                         skill, skillLevel, message))
        return;
    _manager->ActionAccepted();
    // Observers are sent the item's data id instead of the index, because they look the item up in
    // the shared item table and not in this character's inventory.
    const int32_t itemDataId = skillItem->DataId();
    ProceedUseSkill(peerTimestamp, skill, skillLevel, isLeftHand, targetObjectId, aimPosition, itemDataId);
    Call(&DefaultCharacterUseSkillComponent::RpcUseSkillItem, peerTimestamp, itemDataId, isLeftHand, targetObjectId,
         aimPosition);
}

// Rebuilds skill and level from the item's data, so neither has to be sent. An unknown item, or
// one that carries no skill, is ignored.
void DefaultCharacterUseSkillComponent::RpcUseSkillItem(int64_t peerTimestamp, int32_t itemDataId, bool isLeftHand,
                                                        uint32_t targetObjectId, AimPosition aimPosition)
{
    if (IsServer() || IsOwnerClient())
        return;
    auto found = GameInstance::Items().find(itemDataId);
    if (found == GameInstance::Items().end() || !found->second)
        return;
    Engine::Ref<ISkillItem> skillItem = found->second.As<ISkillItem>();
    if (!skillItem || !skillItem->SkillData())
        return;
    ProceedUseSkill(peerTimestamp, skillItem->SkillData(), skillItem->SkillLevel(), isLeftHand, targetObjectId,
                    aimPosition, itemDataId);
}

// Common end of the direct, item, server and observer paths. A set itemDataId marks an item use;
// it decides which usage entry is charged and whether an item is taken at the end.
void DefaultCharacterUseSkillComponent::ProceedUseSkill(int64_t peerTimestamp, Engine::Ref<BaseSkill> skill,
                                                        int32_t skillLevel, bool isLeftHand, uint32_t targetObjectId,
                                                        const AimPosition& aimPosition,
                                                        std::optional<int32_t> itemDataId)
{
    UseSkillState state;
    state.SimulateSeed = GetSimulateSeed(peerTimestamp);
    state.ItemDataId = itemDataId;
    state.Skill = std::move(skill);
    state.SkillLevel = skillLevel;
    state.IsLeftHand = isLeftHand;
    state.TargetObjectId = targetObjectId;
    state.AimPosition = aimPosition;
    StartRoutine(peerTimestamp, std::move(state));
}

void DefaultCharacterUseSkillComponent::StartRoutine(int64_t peerTimestamp, UseSkillState state)
{
    if (!_entity)
        _entity = Entity();
    if (!_entity || !state.Skill)
        return;
    // The state is moved into the routine, which takes it by value and so does not depend on this
    // stack frame after StartRoutine returns.
    _routines.Start([&](ActionRoutines::Handle routine) {
        return UseSkillRoutine(peerTimestamp, std::move(state), std::move(routine));
    });
}

// Returns true the first time a seed and trigger index are seen together and false for a repeat.
// For seed 3616, index 0 gives true, index 1 gives true, and index 0 again gives false. An unknown
// seed gets a fresh entry first.
bool DefaultCharacterUseSkillComponent::MarkTriggerApplied(int32_t simulateSeed, uint8_t triggerIndex)
{
    for (auto& [seed, triggers] : _appliedTriggers)
        if (seed == simulateSeed)
            return triggers.insert(triggerIndex).second;
    ResetAppliedTriggers(simulateSeed);
    _appliedTriggers.back().second.insert(triggerIndex);
    return true;
}

void DefaultCharacterUseSkillComponent::ResetAppliedTriggers(int32_t simulateSeed)
{
    // The seed's old entry goes first, so reusing a seed does not push out another use: of 16
    // entries 15 remain, none is popped, and the new one makes 16 again. Adding at the back keeps
    // the list in order of preparation, so the front is the oldest.
    std::erase_if(_appliedTriggers, [simulateSeed](const auto& entry) { return entry.first == simulateSeed; });
    while (_appliedTriggers.size() >= default_character_use_skill_component_cpp::MaxRememberedUses)
        _appliedTriggers.pop_front();
    _appliedTriggers.emplace_back(simulateSeed, std::set<uint8_t>{});
}

// Wraps a whole use: fixes seed, hand and animation, charges it on the server, awaits RunUse, and
// then closes it the same way whether it finished, failed or was cancelled. The end event fires on
// the early exit for a dead character as well.
Engine::Task<> DefaultCharacterUseSkillComponent::UseSkillRoutine(int64_t peerTimestamp, UseSkillState state,
                                                                  ActionRoutines::Handle routine)
{
    namespace detail = default_character_use_skill_component_cpp;
    // A local reference, because EntityOnDestroy empties _entity while this routine may still have
    // closing work to do.
    Engine::Ref<BaseCharacterEntity> entity = _entity;
    int32_t simulateSeed = GetSimulateSeed(peerTimestamp);
    // Zero stands for no seed given. If the timestamp itself gives zero, as 16384 does,
    // recomputing it yields zero again, so both branches agree.
    if (state.SimulateSeed != 0)
        simulateSeed = state.SimulateSeed;
    else
        state.SimulateSeed = simulateSeed;
    Engine::Ref<BaseSkill> skill = state.Skill;
    const int32_t skillLevel = state.SkillLevel;

    bool isLeftHand = state.IsLeftHand;
    AnimActionType animActionType = AnimActionType::None;
    int32_t animActionDataId = 0;
    CharacterItem weapon;
    Engine::Ref<DamageInfo> damageInfo;
    // The entity may change the hand here and fills in animation, weapon and damage. The hand is
    // therefore written back to the state before the state is stored and passed on.
    entity->GetUsingSkillData(skill, isLeftHand, animActionType, animActionDataId, weapon, damageInfo);
    state.IsLeftHand = isLeftHand;
    int32_t animationIndex = 0;
    float animSpeedRate = 1;
    // Takes the shared seed instead of a local random number, so peers can arrive at the same
    // animation. It also fills the trigger and total durations that the rest of the use starts
    // from.
    entity->GetRandomAnimationData(animActionType, animActionDataId, simulateSeed, animationIndex, animSpeedRate,
                                   _triggerDurations, _totalDuration);
    const std::optional<int32_t> itemDataId = state.ItemDataId;
    SetUseSkillActionStates(animActionType, animActionDataId, state);

    // Only the server charges the use, and it does so before casting, so an interrupted cast has
    // already been charged.
    if (entity->IsServer()) {
        if (itemDataId)
            AddOrUpdateSkillUsage(SkillUsageType::UsableItem, *itemDataId, skillLevel);
        else
            AddOrUpdateSkillUsage(SkillUsageType::Skill, skill->DataId(), skillLevel);
        if (entity && entity->SkillAndBuffComponent)
            entity->SkillAndBuffComponent->OnUseSkill();
    }
    if (detail::IsDead(entity)) {
        // Paying the costs may have killed the character.
        ClearUseSkillStates();
        _onUseSkillEnd.Invoke();
        co_return;
    }

    // Computed after the death check, because it dereferences the entity, and before the cast, so
    // the damage reflects the character as it was when the use began.
    const DamageMap baseDamages = skill->GetAttackDamages(*entity, skillLevel, isLeftHand);
    _moveSpeedRateWhileUsingSkill = skill->moveSpeedRateWhileUsingSkill;
    _movementRestriction = skill->movementRestrictionWhileUsingSkill;
    // The two rates multiply: an animation rate of 1.2 with a character rate of 1.5 plays at 1.8,
    // and the waits shrink by the same factor.
    animSpeedRate *= entity->GetAnimSpeedRate(_animActionType);
    // Cleared for each use, since InterruptCastingSkill refuses to act while it is still set from
    // an earlier interrupt.
    _isCastingSkillInterrupted = false;
    _isCastingSkillCanBeInterrupted = skill->canBeInterruptedWhileCasting;
    _castingSkillDuration = _castingSkillCountDown = skill->GetCastDuration(skillLevel);

    // Added only after the early exit above, which returns without calling End. From here on, a
    // finished, failed or cancelled run reaches End below.
    _routines.Add(routine);
    bool cancelled = false;
    bool normalEnd = false;
    try {
        normalEnd = false;
        co_await RunUse(entity, state, simulateSeed, weapon, damageInfo, baseDamages, animSpeedRate, animationIndex);
        // A run stopped by a death check has already cleared the state, so it is not counted as a
        // normal end and no later clearing is scheduled for it.
        normalEnd = !detail::IsDead(entity);
    } catch (const Engine::Cancelled&) {
        cancelled = true;
    } catch (const std::exception& error) {
        Engine::Log::Error(detail::Tag, "Use skill failed: {}", error.what());
        // A failure is logged and then treated like a normal end, so the stored use does not stay
        // behind.
        normalEnd = true;
    }
    // Replaces the planned end time with the present, as the action stops now. Listeners and the
    // log get the interrupt first and then the ordinary end as well, so code that waits for the
    // end needs no separate case.
    if (cancelled) {
        _lastUseSkillEndTime = detail::Now();
        _onSkillInterupted.Invoke();
        if (Engine::Ref<BasePlayerCharacterEntity> player = LoggedPlayer())
            GameInstance::ServerLogHandlers()->LogUseSkillInterrupt(*player, simulateSeed);
    }
    _routines.End(routine);
    if (Engine::Ref<BasePlayerCharacterEntity> player = LoggedPlayer())
        GameInstance::ServerLogHandlers()->LogUseSkillEnd(*player, simulateSeed);
    _onUseSkillEnd.Invoke();
    if (cancelled || normalEnd) {
        // Waiting a frame lets everything that runs in this one still see which skill ended.
        // Without an entity there is nothing to wait for.
        if (_entity)
            ClearUseSkillStatesNextFrame().Forget();
        else
            ClearUseSkillStates();
    }
}

Engine::Task<> DefaultCharacterUseSkillComponent::ClearUseSkillStatesNextFrame()
{
    co_await Engine::Wait::NextFrame();
    ClearUseSkillStates();
}

// Casts, plays the action and fires its triggers. Arguments are passed by value so they live in
// the task across its awaits. Cancellation leaves as an exception and is dealt with in
// UseSkillRoutine.
Engine::Task<> DefaultCharacterUseSkillComponent::RunUse(Engine::Ref<BaseCharacterEntity> entity, UseSkillState state,
                                                         int32_t simulateSeed, CharacterItem weapon,
                                                         Engine::Ref<DamageInfo> damageInfo, DamageMap baseDamages,
                                                         float animSpeedRate, int32_t animationIndex)
{
    namespace detail = default_character_use_skill_component_cpp;
    Engine::Ref<BaseSkill> skill = state.Skill;
    const int32_t skillLevel = state.SkillLevel;
    const bool isLeftHand = state.IsLeftHand;
    const CharacterActionModels models = CharacterActionModels::Of(*entity);
    const auto playEffects = [&models,
                              client = entity->IsClient()](const std::vector<AssetReferenceGameEffect>& effects) {
        if (!client || effects.empty())
            return;
        for (const auto& model : {models.tpsModel, models.fpsModel})
            if (model)
                model->InstantiateEffect(effects).Forget();
    };
    // A provisional end time that includes the cast, so readers have a value while casting.
    // OnPrepareActionDurations overwrites it with the settled one.
    _lastUseSkillEndTime = CharacterActionComponentManager::PrepareActionDefaultEndTime(_totalDuration, animSpeedRate,
                                                                                        _castingSkillDuration);
    // This check returns after each step that may run foreign code or let time pass, because the
    // character can die or vanish in between. Clearing here is needed, since UseSkillRoutine
    // leaves the state alone after a death.
    if (detail::IsDead(entity)) {
        ClearUseSkillStates();
        co_return;
    }
    playEffects(skill->RemoteSkillCastEffects());
    if (detail::IsDead(entity)) {
        ClearUseSkillStates();
        co_return;
    }
    if (_castingSkillDuration > 0) {
        _onCastSkillStart.Invoke();
        for (const auto& model : {models.tpsModel, models.vehicleModel})
            if (model)
                model->PlaySkillCastClip(skill->DataId(), _castingSkillDuration, _skipMovementValidation,
                                         _shouldUseRootMotion);
        if (models.fpsModel) {
            // The first-person model gets throwaway flags, so its clip cannot overwrite the
            // movement settings taken from the third-person and vehicle models.
            bool discardedSkip = false;
            bool discardedRootMotion = false;
            models.fpsModel->PlaySkillCastClip(skill->DataId(), _castingSkillDuration, discardedSkip,
                                               discardedRootMotion);
        }
        co_await Engine::Wait::SecondsUnscaledAtPhysicsStep(detail::WaitSeconds(_castingSkillDuration));
        _onCastSkillEnd.Invoke();
    }
    if (detail::IsDead(entity)) {
        ClearUseSkillStates();
        co_return;
    }
    playEffects(skill->RemoteSkillActivateEffects());
    if (detail::IsDead(entity)) {
        ClearUseSkillStates();
        co_return;
    }
    for (const auto& model : {models.tpsModel, models.vehicleModel})
        if (model)
            model->PlayActionAnimation(_animActionType, _animActionDataId, animationIndex, _skipMovementValidation,
                                       _shouldUseRootMotion, animSpeedRate);
    if (models.fpsModel) {
        bool discardedSkip = false;
        bool discardedRootMotion = false;
        models.fpsModel->PlayActionAnimation(_animActionType, _animActionDataId, animationIndex, discardedSkip,
                                             discardedRootMotion, animSpeedRate);
    }
    if (!_manager)
        throw std::runtime_error("the character has no action gate");
    // Hands this component to the gate so that OnPrepareActionDurations can store the settled
    // timing. Trigger durations must be read from the member after this await, not kept from
    // before it.
    co_await _manager->PrepareActionDurations(Engine::Ref<ICharacterActionComponentPreparation>(*this),
                                              _triggerDurations, _totalDuration, 0, animSpeedRate);
    if (detail::IsDead(entity)) {
        ClearUseSkillStates();
        co_return;
    }
    if (_triggerDurations.empty())
        throw std::runtime_error("the skill use has no trigger durations");

    const auto triggerCount = static_cast<int32_t>(_triggerDurations.size());
    // One shared object goes to the hit registration and to each trigger, so the record found
    // later by seed and the local run use the same amounts.
    auto damageAmounts = Engine::MakeShared<ActionDamageAmounts>(
        skill->PrepareDamageAmounts(*entity, isLeftHand, baseDamages, triggerCount));
    // Stores the use under its seed. It has to happen before the first trigger, because both
    // trigger handlers look the record up and do nothing without it.
    if (Engine::Ref<IHitRegistrationManager> hitRegistration = FindHitRegistrationManager(*this))
        hitRegistration->PrepareHitRegValidation(*entity, simulateSeed, _triggerDurations, 0, damageInfo, damageAmounts,
                                                 isLeftHand, weapon, skill, skillLevel);
    // A seed can come round again, so triggers remembered from an earlier use must not block those
    // of this one.
    if (entity->IsServer())
        ResetAppliedTriggers(simulateSeed);
    if (Engine::Ref<BasePlayerCharacterEntity> player = LoggedPlayer()) {
        Engine::Ref<IWeaponItem> weaponItem = weapon.GetWeaponItem();
        GameInstance::ServerLogHandlers()->LogUseSkillStart(*player, simulateSeed, _triggerDurations,
                                                            weaponItem ? weaponItem->FireSpreadAmount() : 0, isLeftHand,
                                                            weapon, skill.Get(), skillLevel);
    }
    _onUseSkillStart.Invoke();

    // The index travels as a uint8_t, so the loop stops after 255; index 256 would wrap round to 0
    // and look like the first trigger.
    for (std::size_t i = 0; i < _triggerDurations.size() && i <= 255; ++i) {
        if (detail::IsDead(entity)) {
            ClearUseSkillStates();
            co_return;
        }
        const float d = _triggerDurations[i];
        // The remainder is kept in animation time and only the waits are divided by the rate. With
        // 1.0 left, a trigger at 0.6 and a rate of 1.5, the wait is 0.4 seconds and 0.4 remains;
        // the closing wait is then about 0.266 seconds.
        _remainsDurationWithoutSpeedRate -= d;
        co_await Engine::Wait::SecondsUnscaledAtPhysicsStep(detail::WaitSeconds(d / animSpeedRate));
        if (detail::IsDead(entity)) {
            ClearUseSkillStates();
            co_return;
        }
        if (entity->IsClient() &&
            (_animActionType == AnimActionType::AttackRightHand || _animActionType == AnimActionType::AttackLeftHand)) {
            for (const auto& model : {models.tpsModel, models.fpsModel})
                if (model)
                    model->PlayEquippedWeaponLaunch(isLeftHand);
            Engine::Ref<IWeaponItem> weaponItem = weapon.GetWeaponItem();
            if (const AudioClipWithVolumeSettings* clip = weaponItem ? weaponItem->LaunchClip() : nullptr;
                clip && models.tpsModel)
                clip->Play(models.tpsModel->GenericAudioSource());
        }
        co_await Engine::Wait::NextFrame();
        if (detail::IsDead(entity)) {
            ClearUseSkillStates();
            co_return;
        }
        // A skill with its own aim controls keeps the position chosen when the use was requested.
        // Otherwise the aim is read now, so it follows the character's aim from trigger to
        // trigger.
        const AimPosition aimPosition =
            skill->HasCustomAimControls() && state.AimPosition.type == AimPositionType::Position
                ? state.AimPosition
                : entity->AimPosition();
        const auto index = static_cast<uint8_t>(i);
        _onUseSkillTrigger.Invoke(static_cast<int32_t>(i));
        // Event listeners and OnUseSkillRoutine can destroy the character, so the reference is
        // tested after each of them before it is used again.
        if (!entity)
            co_return;
        entity->OnUseSkillRoutine(skill, skillLevel, isLeftHand, weapon, simulateSeed, index, damageAmounts->amounts,
                                  state.TargetObjectId, aimPosition);
        if (!entity)
            co_return;
        const SimulateActionTriggerData data{simulateSeed, index, state.TargetObjectId, aimPosition};
        if (entity->IsServer()) {
            if (!DecreaseResources(*entity, *skill, weapon, isLeftHand))
                continue;
            if (entity->IsOwnerClient() || entity->IsOwnedByServer()) {
                // Marked before it takes effect, so a report of the same seed and index through
                // CmdSimulateActionTrigger is turned away. For a character owned by a remote
                // client the server applies nothing here; that client's report does it.
                MarkTriggerApplied(simulateSeed, index);
                Call(&DefaultCharacterUseSkillComponent::RpcSimulateActionTrigger, data);
                ApplySkillUsing(skill, skillLevel, isLeftHand, weapon, simulateSeed, index, damageAmounts,
                                state.TargetObjectId, aimPosition);
            } else {
                continue;
            }
        } else if (entity->IsOwnerClient()) {
            // The owner reports the trigger and applies it locally without waiting for the answer.
            // An observing client does neither and waits for RpcSimulateActionTrigger.
            Call(&DefaultCharacterUseSkillComponent::CmdSimulateActionTrigger, data);
            ApplySkillUsing(skill, skillLevel, isLeftHand, weapon, simulateSeed, index, damageAmounts,
                            state.TargetObjectId, aimPosition);
        }
        if (!entity)
            co_return;
        if (_remainsDurationWithoutSpeedRate <= 0)
            break;
    }

    if (detail::IsDead(entity)) {
        ClearUseSkillStates();
        co_return;
    }
    // The item is taken after the triggers, so a use interrupted during the cast keeps it, while
    // one interrupted in the closing wait has already spent it. Slots are refilled only when an
    // item was really removed.
    if (entity->IsServer() && state.ItemDataId) {
        if (CharacterDataExtensions::DecreaseItems(*entity, *state.ItemDataId, 1))
            CharacterDataExtensions::FillEmptySlots(*entity);
    }
    if (_remainsDurationWithoutSpeedRate > 0)
        co_await Engine::Wait::SecondsUnscaledAtPhysicsStep(
            detail::WaitSeconds(_remainsDurationWithoutSpeedRate / animSpeedRate));
    if (detail::IsDead(entity))
        ClearUseSkillStates();
}

// Passes on only whether the costs were paid; the damage map the skill may fill in stays local to
// this call.
bool DefaultCharacterUseSkillComponent::DecreaseResources(BaseCharacterEntity& entity, BaseSkill& skill,
                                                          const CharacterItem& weapon, bool isLeftHand)
{
    std::optional<DamageMap> increaseDamageAmounts;
    return skill.DecreaseResources(entity, weapon, isLeftHand, increaseDamageAmounts);
}

void DefaultCharacterUseSkillComponent::ApplySkillUsing(const Engine::Ref<BaseSkill>& skill, int32_t skillLevel,
                                                        bool isLeftHand, const CharacterItem& weapon,
                                                        int32_t simulateSeed, uint8_t triggerIndex,
                                                        const Engine::Ref<ActionDamageAmounts>& damageAmounts,
                                                        uint32_t targetObjectId, const AimPosition& aimPosition)
{
    // The range test protects the lookup by trigger: with three amounts, indices 0 to 2 pass and 3
    // is dropped. RpcSimulateActionTrigger relies on it, as it has no range test of its own.
    if (!_entity || !skill || !damageAmounts || triggerIndex >= damageAmounts->amounts.size())
        return;
    skill->ApplySkill(*_entity, skillLevel, isLeftHand, weapon, simulateSeed, triggerIndex, damageAmounts,
                      targetObjectId, aimPosition);
}

// Applies a trigger reported by the owner. The message supplies only seed, index, target and aim;
// skill, level, hand, weapon and damage come from the record the server prepared under that seed
// in RunUse.
void DefaultCharacterUseSkillComponent::CmdSimulateActionTrigger(SimulateActionTriggerData data)
{
    if (!_entity)
        return;
    Engine::Ref<IHitRegistrationManager> hitRegistration = FindHitRegistrationManager(*this);
    Engine::Ref<HitValidateData> record =
        hitRegistration ? hitRegistration->GetHitValidateData(*_entity, data.simulateSeed) : nullptr;
    // Without a record that holds a skill there is nothing to apply, which is the case when this
    // seed was never prepared here.
    if (!record || !record->Skill) {
        if (Engine::Ref<BasePlayerCharacterEntity> player = LoggedPlayer())
            GameInstance::ServerLogHandlers()->LogUseSkillTriggerFail(*player, data.simulateSeed, data.triggerIndex,
                                                                      ActionTriggerFailReasons::NoValidateData);
        return;
    }
    if (data.triggerIndex >= record->DamageAmountsCount()) {
        if (Engine::Ref<BasePlayerCharacterEntity> player = LoggedPlayer())
            GameInstance::ServerLogHandlers()->LogUseSkillTriggerFail(*player, data.simulateSeed, data.triggerIndex,
                                                                      ActionTriggerFailReasons::NotEnoughResources);
        return;
    }
    // A trigger of a prepared use takes effect once; a repeated report would apply it again at no cost.
    if (!MarkTriggerApplied(data.simulateSeed, data.triggerIndex))
        return;
    Call(&DefaultCharacterUseSkillComponent::RpcSimulateActionTrigger, data);
    ApplySkillUsing(record->Skill, record->SkillLevel, record->IsLeftHand, record->Weapon, data.simulateSeed,
                    data.triggerIndex, record->DamageAmounts, data.targetObjectId, data.aimPosition);
    if (Engine::Ref<BasePlayerCharacterEntity> player = LoggedPlayer())
        GameInstance::ServerLogHandlers()->LogUseSkillTrigger(*player, data.simulateSeed, data.triggerIndex);
}

// Shows the trigger on observers, using the record their own RunUse prepared. The server and the
// owner have already applied it and are left out.
void DefaultCharacterUseSkillComponent::RpcSimulateActionTrigger(SimulateActionTriggerData data)
{
    if (IsServer() || IsOwnerClient() || !_entity)
        return;
    Engine::Ref<IHitRegistrationManager> hitRegistration = FindHitRegistrationManager(*this);
    Engine::Ref<HitValidateData> record =
        hitRegistration ? hitRegistration->GetHitValidateData(*_entity, data.simulateSeed) : nullptr;
    if (!record || !record->Skill || !record->DamageAmounts)
        return;
    ApplySkillUsing(record->Skill, record->SkillLevel, record->IsLeftHand, record->Weapon, data.simulateSeed,
                    data.triggerIndex, record->DamageAmounts, data.targetObjectId, data.aimPosition);
}

// On the server an interrupt takes effect only if the skill allows it and none has been made
// during this use. A client changes nothing locally: it sends the request and stops when the
// broadcast comes back.
void DefaultCharacterUseSkillComponent::InterruptCastingSkill()
{
    if (IsServer()) {
        if (!_isCastingSkillCanBeInterrupted || _isCastingSkillInterrupted)
            return;
        _isCastingSkillInterrupted = true;
        ProceedInterruptCastingSkill();
        Call(&DefaultCharacterUseSkillComponent::RpcInterruptCastingSkill);
    } else {
        Call(&DefaultCharacterUseSkillComponent::CmdInterruptCastingSkill);
    }
}

void DefaultCharacterUseSkillComponent::CmdInterruptCastingSkill()
{
    InterruptCastingSkill();
}

// Unlike the other broadcasts this one is not skipped on the owner, since the owner has only asked
// and is still casting.
void DefaultCharacterUseSkillComponent::RpcInterruptCastingSkill()
{
    if (IsServer())
        return;
    ProceedInterruptCastingSkill();
}

// Shared by server and clients. The cast values are zeroed first, so readers see no cast in
// progress by the time cancelled routines notify their listeners.
void DefaultCharacterUseSkillComponent::ProceedInterruptCastingSkill()
{
    _castingSkillDuration = 0;
    _castingSkillCountDown = 0;
    _isCastingSkillInterrupted = true;
    CancelSkill();
    if (Engine::Ref<BaseCharacterEntity> entity = Entity()) {
        const CharacterActionModels models = CharacterActionModels::Of(*entity);
        // Cancelling the routines only ends the waits; clips already playing on the models have to
        // be stopped separately.
        for (const auto& model : {models.tpsModel, models.vehicleModel, models.fpsModel}) {
            if (!model)
                continue;
            model->StopActionAnimation();
            model->StopSkillCastAnimation();
            model->StopWeaponChargeAnimation();
        }
    }
}

// Cancels every routine registered here. Events, logging and state clearing are not done in this
// method but in the closing part of UseSkillRoutine.
void DefaultCharacterUseSkillComponent::CancelSkill()
{
    _routines.CancelAll();
}

DESCRIBE(Korvane::DefaultCharacterUseSkillComponent, Engine::Component);

}  // namespace Korvane
