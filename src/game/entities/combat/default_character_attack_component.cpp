/*
 * Plays a character's default attack on every peer and decides when each of its triggers turns
 * into launched damage. Attack, the Cmd and Rpc methods and ProceedAttack all end in StartRoutine,
 * which runs AttackRoutine for the setup and ending and RunTriggers for the timed part. A seed
 * derived from the attack's timestamp ties the peers together: it picks the random animation and
 * keys the hit validation record and the applied triggers. The record must be prepared before the
 * first trigger, because the trigger calls take weapon, hand and damage from it. The entity can
 * vanish or die during any wait or callback, so it is checked again after them.
 */
#include "game/entities/combat/default_character_attack_component.h"
#include "game/models/base_character_model.h"

#include "game/character/character_data_queries.h"
#include "game/character/character_item.h"
#include "game/data/audio_clip_with_volume_settings.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/items/launch_sfx_weapon_ability.h"
#include "game/data/skills/base_skill.h"
#include "game/entities/character/character_skill_and_buff_component.h"
#include "game/entities/combat/character_action_models.h"
#include "game/entities/combat/damage_info.h"
#include "game/entities/combat/hit_registration_lookup.h"
#include "game/entities/combat/hit_registration_manager.h"
#include "game/entities/combat/hit_validate_data.h"
#include "game/entities/monster/monster_activity_component.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/server_log_handlers.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/character_item_stacking.h"
#include "game/rules/character_requirements.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/base/wait.h"
#include "engine/net/network_manager.h"
#include "engine/scene/scene_object.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Korvane {

namespace default_character_attack_component_cpp {

constexpr const char* Tag = "DefaultCharacterAttackComponent";
// Limit of the seeds whose applied triggers are remembered. Starting a 17th drops the oldest,
// after which a repeated trigger of that dropped action would count as new.
constexpr std::size_t MaxRememberedActions = 16;

float Now()
{
    // Unscaled time, so the combo reset delay does not stretch or shrink with the game's time
    // scale.
    return static_cast<float>(Engine::Time::UnscaledSeconds());
}

/// The unit-length trigger that an animation without a report falls back to.
bool IsDefaultTriggerDuration(float d)
{
    // The tolerance grows with d but is at least 0.000001, so 1.0 matches while 0.999 and 1.001 do
    // not.
    const float tolerance =
        std::max(0.000001f * std::max(std::fabs(d), 1.0f), 8 * std::numeric_limits<float>::denorm_min());
    return std::fabs(d - 1.0f) < tolerance;
}

/// d x 1000 ms truncated, as the routines wait.
double WaitSeconds(float d)
{
    // Truncation means a wait is never rounded up: 0.4567 gives 456.7 ms, then 456 ms, and returns
    // 0.456.
    const double milliseconds = std::trunc(static_cast<double>(d) * 1000.0);
    return milliseconds / 1000.0;
}

/// The player whose attack the server logs; none on a client, for a monster, or with no log installed.
Engine::Ref<BasePlayerCharacterEntity> LoggedPlayer(const Engine::Ref<BaseCharacterEntity>& entity)
{
    // Callers dereference ServerLogHandlers() without a check of their own; a non-null player from
    // here is what tells them that the handlers exist.
    if (!entity || !entity->IsServer() || !GameInstance::ServerLogHandlers())
        return {};
    return entity.As<BasePlayerCharacterEntity>();
}

/// A monster with a behaviour has its hits applied only while the behaviour marks it as attacking.
bool MonsterStoppedAttacking(BaseCharacterEntity& entity)
{
    Engine::Ref<BaseMonsterActivityComponent> activity = entity.GetComponent<BaseMonsterActivityComponent>();
    // A character without this component gives false, so players and monsters without a behaviour
    // are not stopped here.
    return activity && !activity->IsAttacking;
}

}  // namespace default_character_attack_component_cpp

DefaultCharacterAttackComponent::DefaultCharacterAttackComponent()
{
    // The methods this component passes to Call are registered here: the Cmd ones as commands, the
    // Rpc ones as broadcasts. A new networked method needs its own entry.
    RegisterCall(Engine::CallKind::Command, &DefaultCharacterAttackComponent::CmdAttack, 3);
    RegisterCall(Engine::CallKind::Broadcast, &DefaultCharacterAttackComponent::RpcAttack, 3);
    RegisterCall(Engine::CallKind::Command, &DefaultCharacterAttackComponent::CmdSimulateActionTrigger, 3);
    RegisterCall(Engine::CallKind::Broadcast, &DefaultCharacterAttackComponent::RpcSimulateActionTrigger, 3);
}

int32_t DefaultCharacterAttackComponent::GetSimulateSeed(int64_t timestamp)
{
    // Peers that get the same timestamp compute the same seed without sending it. 1000000 gives
    // 576. Values repeat every 16384 ms, about 16.4 seconds, so a seed identifies only a recent
    // attack, and ResetAppliedTriggers has to clear what an earlier attack left under it.
    return static_cast<int32_t>(timestamp % 16384);
}

void DefaultCharacterAttackComponent::EntityStart()
{
    _entity = Entity();
    _manager = GetComponent<CharacterActionComponentManager>();
}

void DefaultCharacterAttackComponent::EntityOnDestroy()
{
    // Routines are cancelled while _entity and _manager are still set; the references are dropped
    // last.
    CancelAttack();
    ClearAttackStates();
    _manager = nullptr;
    _entity = nullptr;
}

void DefaultCharacterAttackComponent::OnPrepareActionDurations(std::vector<float> triggerDurations, float totalDuration,
                                                               float remainsDurationWithoutSpeedRate, float endTime)
{
    // These values replace the ones RunTriggers worked out before its wait on the manager. The
    // trigger loop then reads the new list and counts _remainsDurationWithoutSpeedRate down, and
    // the end time becomes the start of the combo reset delay.
    _triggerDurations = std::move(triggerDurations);
    _totalDuration = totalDuration;
    _remainsDurationWithoutSpeedRate = remainsDurationWithoutSpeedRate;
    _lastAttackEndTime = endTime;
}

void DefaultCharacterAttackComponent::SetAttackActionStates(AnimActionType animActionType, int32_t animActionDataId,
                                                            AttackState simulateState)
{
    // Drops the state of the previous attack before the new one is stored, so the two never mix.
    ClearAttackStates();
    _animActionType = animActionType;
    _animActionDataId = animActionDataId;
    _simulateState = simulateState;
}

void DefaultCharacterAttackComponent::ClearAttackStates()
{
    // Only the simulate state is reset. The action type and data id keep their last values until
    // the next attack overwrites them.
    _simulateState.reset();
}

void DefaultCharacterAttackComponent::CancelAttack()
{
    _routines.CancelAll();
}

void DefaultCharacterAttackComponent::Attack(bool isLeftHand)
{
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    // One timestamp is taken here and passed on unchanged, so the owner, the server and the
    // observers reach the same seed. Without a network manager it is 0.
    const int64_t peerTimestamp = manager ? manager->ServerTimestamp() : 0;
    // A remote owner plays its attack at once and then tells the server, without waiting for an
    // answer. On a host or for a server-owned character there is nobody to ask, so the attack goes
    // straight to the server's gate. On any other peer the call does nothing.
    if (IsOwnerClient() && !IsServer()) {
        StartRoutine(peerTimestamp, AttackState{GetSimulateSeed(peerTimestamp), isLeftHand});
        Call(&DefaultCharacterAttackComponent::CmdAttack, peerTimestamp, isLeftHand);
    } else if (IsOwnerClient() || IsOwnedByServer()) {
        PreceedCmdAttack(peerTimestamp, isLeftHand);
    }
}

void DefaultCharacterAttackComponent::ProceedAttack(int64_t peerTimestamp, bool isLeftHand)
{
    // Starts the attack on this peer alone: the action gate is not asked and nothing is sent.
    StartRoutine(peerTimestamp, AttackState{GetSimulateSeed(peerTimestamp), isLeftHand});
}

void DefaultCharacterAttackComponent::CmdAttack(int64_t peerTimestamp, bool isLeftHand)
{
    PreceedCmdAttack(peerTimestamp, isLeftHand);
}

void DefaultCharacterAttackComponent::PreceedCmdAttack(int64_t peerTimestamp, bool isLeftHand)
{
    // The server's gate for both its own attacks and those requested by clients. A refused attack
    // is neither played nor broadcast from here, and ActionAccepted is told before the routine
    // starts.
    if (!_manager || !_manager->IsAcceptNewAction())
        return;
    _manager->ActionAccepted();
    StartRoutine(peerTimestamp, AttackState{GetSimulateSeed(peerTimestamp), isLeftHand});
    Call(&DefaultCharacterAttackComponent::RpcAttack, peerTimestamp, isLeftHand);
}

void DefaultCharacterAttackComponent::RpcAttack(int64_t peerTimestamp, bool isLeftHand)
{
    // The server started its routine in PreceedCmdAttack and a remote owner in Attack; playing the
    // broadcast there as well would run the attack twice.
    if (IsServer() || IsOwnerClient())
        return;
    StartRoutine(peerTimestamp, AttackState{GetSimulateSeed(peerTimestamp), isLeftHand});
}

void DefaultCharacterAttackComponent::StartRoutine(int64_t peerTimestamp, AttackState simulateState)
{
    // A peer's attack can arrive before this entity has started; it picks up its parts here, and without an
    // action gate there is nothing to play the attack through.
    if (!_entity)
        _entity = Entity();
    if (!_manager)
        _manager = GetComponent<CharacterActionComponentManager>();
    if (!_entity || !_manager)
        return;
    // The lambda captures this call's parameters by reference, so it must run before StartRoutine
    // returns. AttackRoutine itself takes them by value, which keeps copies in the coroutine for
    // its later resumptions.
    _routines.Start([&](ActionRoutines::Handle routine) {
        return AttackRoutine(peerTimestamp, simulateState, std::move(routine));
    });
}

bool DefaultCharacterAttackComponent::MarkTriggerApplied(int32_t simulateSeed, uint8_t triggerIndex)
{
    // Insert reports whether the index was new, so the first call for a seed and index returns
    // true and a repeat returns false. That is what keeps a trigger sent twice from being applied
    // twice.
    for (auto& [seed, triggers] : _appliedTriggers)
        if (seed == simulateSeed)
            return triggers.insert(triggerIndex).second;
    // A seed that is not remembered gets an entry at the back, possibly pushing out the oldest,
    // and its trigger counts as the first.
    ResetAppliedTriggers(simulateSeed);
    _appliedTriggers.back().second.insert(triggerIndex);
    return true;
}

void DefaultCharacterAttackComponent::ResetAppliedTriggers(int32_t simulateSeed)
{
    // Any entry under the same seed is removed first, so a seed occurs at most once and a
    // restarted one moves to the back as the newest. Trimming to below the limit before appending
    // keeps the list at 16 entries or fewer.
    std::erase_if(_appliedTriggers, [simulateSeed](const auto& entry) { return entry.first == simulateSeed; });
    while (_appliedTriggers.size() >= default_character_attack_component_cpp::MaxRememberedActions)
        _appliedTriggers.pop_front();
    _appliedTriggers.emplace_back(simulateSeed, std::set<uint8_t>{});
}

Engine::Task<> DefaultCharacterAttackComponent::AttackRoutine(int64_t peerTimestamp, AttackState simulateState,
                                                              ActionRoutines::Handle routine)
{
    namespace detail = default_character_attack_component_cpp;
    // A local reference for the whole coroutine, since EntityOnDestroy may clear _entity while the
    // routine is suspended.
    Engine::Ref<BaseCharacterEntity> entity = _entity;
    int32_t simulateSeed = GetSimulateSeed(peerTimestamp);
    bool isLeftHand = simulateState.IsLeftHand;
    // Zero stands for "no seed given" and is filled in from the timestamp. A timestamp that is a
    // multiple of 16384 also yields 0, which is harmless because the same calculation gives 0
    // again.
    if (simulateState.SimulateSeed != 0)
        simulateSeed = simulateState.SimulateSeed;
    else
        simulateState.SimulateSeed = simulateSeed;
    const float now = detail::Now();

    AnimActionType animActionType = AnimActionType::None;
    int32_t animActionDataId = 0;
    CharacterItem weapon;
    Engine::Ref<DamageInfo> damageInfo;
    entity->GetAttackingData(isLeftHand, animActionType, animActionDataId, weapon, damageInfo);
    // The state takes the hand as it stands after GetAttackingData, so both describe the same
    // attack.
    simulateState.IsLeftHand = isLeftHand;

    // One animation is assumed when there is no character model or the action is not a left- or
    // right-hand attack.
    int32_t animationCount = 1;
    if (Engine::Ref<BaseCharacterModel> model = entity->CharacterModel().As<BaseCharacterModel>()) {
        if (animActionType == AnimActionType::AttackRightHand)
            animationCount = model->GetRightHandAttackRandomMax(animActionDataId);
        else if (animActionType == AnimActionType::AttackLeftHand)
            animationCount = model->GetLeftHandAttackRandomMax(animActionDataId);
    }
    int32_t animationIndex = 0;
    // Attacks that follow within the delay and use the same animation data continue the sequence;
    // others restart it. With a delay of 2 and an end time of 10, an attack at 11.5 continues and
    // one at 12.5 starts from 0. The end time may still lie ahead, in which case the difference is
    // negative and the sequence continues.
    if (now - _lastAttackEndTime > animationResetDelay || animActionDataId != _lastAttackDataId) {
        animationIndex = 0;
        _lastAttackAnimationIndex = 0;
    } else {
        animationIndex = _lastAttackAnimationIndex;
    }
    // The next index is stored now and wrapped to 0 below once it reaches the count, so three
    // animations play as 0, 1, 2, 0.
    _lastAttackAnimationIndex = animationIndex + 1;
    // Random choice overrides the sequence, though the sequence still advances. Seeding with the
    // shared seed lets each peer pick the same animation for an attack without sending the index.
    if (!doNotRandomAnimation)
        animationIndex = Engine::SeededRandom(simulateSeed).Next(0, animationCount);
    if (_lastAttackAnimationIndex >= animationCount)
        _lastAttackAnimationIndex = 0;
    _lastAttackDataId = animActionDataId;

    float animSpeedRate = 1;
    entity->GetAnimationData(animActionType, animActionDataId, animationIndex, animSpeedRate, _triggerDurations,
                             _totalDuration);
    // Must come before the GetAnimSpeedRate call below, which reads the _animActionType stored
    // here.
    SetAttackActionStates(animActionType, animActionDataId, simulateState);

    Engine::Ref<IWeaponItem> weaponItem = weapon.GetWeaponItem();
    _moveSpeedRateWhileAttacking =
        CharacterDataExtensions::GetMoveSpeedRateWhileAttacking(entity.Get(), weaponItem.Get());
    _movementRestriction =
        CharacterDataExtensions::GetMovementRestrictionWhileAttacking(entity.Get(), weaponItem.Get());
    animSpeedRate *= entity->GetAnimSpeedRate(_animActionType);
    if (entity->IsServer() && entity->SkillAndBuffComponent)
        entity->SkillAndBuffComponent->OnAttack();

    // Paired with End below. Both cancellation and exceptions are caught in between, so a failed
    // attack still leaves _routines and still raises _onAttackEnd.
    _routines.Add(routine);
    bool cancelled = false;
    // Death and a behaviour that stopped attacking clear the state themselves, before the ending.
    bool stateCleared = false;
    try {
        stateCleared =
            co_await RunTriggers(entity, simulateSeed, isLeftHand, weapon, damageInfo, animSpeedRate, animationIndex);
    } catch (const Engine::Cancelled&) {
        cancelled = true;
    } catch (const std::exception& error) {
        Engine::Log::Error(detail::Tag, "Attack failed: {}", error.what());
    }
    if (cancelled) {
        // RunTriggers had stored a planned end time. An interrupted attack ends now, so the combo
        // reset delay is counted from the interruption.
        _lastAttackEndTime = detail::Now();
        _onAttackInterupted.Invoke();
        if (Engine::Ref<BasePlayerCharacterEntity> player = detail::LoggedPlayer(entity))
            GameInstance::ServerLogHandlers()->LogAttackInterrupt(*player, simulateSeed);
    }
    // The ending runs for finished, failed and cancelled attacks alike; a cancelled one is
    // therefore logged and announced as interrupted first and then as ended.
    _routines.End(routine);
    if (Engine::Ref<BasePlayerCharacterEntity> player = detail::LoggedPlayer(entity))
        GameInstance::ServerLogHandlers()->LogAttackEnd(*player, simulateSeed);
    _onAttackEnd.Invoke();
    // With the entity gone the state is cleared at once. Otherwise it lasts one more frame, unless
    // RunTriggers returned true to say it has already cleared it.
    if (!_entity)
        ClearAttackStates();
    else if (!stateCleared)
        ClearAttackStatesNextFrame().Forget();
}

Engine::Task<> DefaultCharacterAttackComponent::ClearAttackStatesNextFrame()
{
    co_await Engine::Wait::NextFrame();
    ClearAttackStates();
}

Engine::Task<bool> DefaultCharacterAttackComponent::RunTriggers(Engine::Ref<BaseCharacterEntity> entity,
                                                                int32_t simulateSeed, bool isLeftHand,
                                                                CharacterItem weapon,
                                                                Engine::Ref<DamageInfo> damageInfo, float animSpeedRate,
                                                                int32_t animationIndex)
{
    namespace detail = default_character_attack_component_cpp;
    Engine::Ref<IWeaponItem> weaponItem = weapon.GetWeaponItem();
    const bool isMonster = entity->IsMonsterCharacter();
    const CharacterActionModels models = CharacterActionModels::Of(*entity);
    // A provisional end time, so that an attack begun during the wait on the manager does not
    // compare against the previous attack's end.
    _lastAttackEndTime = CharacterActionComponentManager::PrepareActionDefaultEndTime(_totalDuration, animSpeedRate, 0);
    // Such a weapon has no attack animation to time it: it gets a single trigger at 0 and lasts as
    // long as the recoil, or 1 second without a recoiler on the third-person model.
    if (weaponItem && weaponItem->DoRecoilingAsAttackAnimation()) {
        Engine::Ref<IAttackRecoiler> recoiler =
            models.tpsModel ? models.tpsModel->CacheAttackRecoiler() : Engine::Ref<IAttackRecoiler>();
        _totalDuration = recoiler ? recoiler->DefaultRecoilDuration() : 1.0f;
        _triggerDurations.assign(1, 0.0f);
        for (const auto& model : {models.tpsModel, models.vehicleModel, models.fpsModel})
            if (model)
                if (Engine::Ref<IAttackRecoiler> modelRecoiler = model->CacheAttackRecoiler())
                    modelRecoiler->PlayRecoiling();
    } else {
        // The flags are passed through the third-person and vehicle models in turn, so the last
        // model present decides the stored values. The first-person model gets throwaway variables
        // below, which keeps it from affecting movement.
        bool skipMovementValidation = _skipMovementValidation;
        bool shouldUseRootMotion = _shouldUseRootMotion;
        for (const auto& model : {models.tpsModel, models.vehicleModel}) {
            if (!model)
                continue;
            model->PlayActionAnimation(_animActionType, _animActionDataId, animationIndex, skipMovementValidation,
                                       shouldUseRootMotion, animSpeedRate);
            _skipMovementValidation = skipMovementValidation;
            _shouldUseRootMotion = shouldUseRootMotion;
        }
        if (models.fpsModel) {
            bool discardedSkip = false;
            bool discardedRootMotion = false;
            models.fpsModel->PlayActionAnimation(_animActionType, _animActionDataId, animationIndex, discardedSkip,
                                                 discardedRootMotion, animSpeedRate);
        }
    }
    // A rate of fire overrides the timing of either branch above, leaving one immediate trigger.
    // The character's bonus is added to the weapon's rate; if the sum is not positive, as with 5
    // and -5, the weapon's own rate is used, so the division never meets zero.
    if (weaponItem && weaponItem->RateOfFire() > 0) {
        float rateOfFire = weaponItem->RateOfFire() + (entity->CachedData ? entity->CachedData->RateOfFire() : 0.0f);
        if (!(rateOfFire > 0))
            rateOfFire = weaponItem->RateOfFire();
        _totalDuration = RATE_OF_FIRE_BASE / rateOfFire;
        _triggerDurations.assign(1, 0.0f);
    }
    if (!_manager)
        throw std::runtime_error("the character has no action gate");
    // This component is handed over as the receiver of the final durations, which arrive through
    // OnPrepareActionDurations. The list is therefore checked only after the wait.
    co_await _manager->PrepareActionDurations(Engine::Ref<ICharacterActionComponentPreparation>(*this),
                                              _triggerDurations, _totalDuration, 0, animSpeedRate);
    if (!entity)
        co_return false;
    if (_triggerDurations.empty())
        throw std::runtime_error("the attack has no trigger durations");

    DamageMap baseDamages;
    if (entity->CachedData) {
        // A left-hand attack uses the right hand's damages when the left hand has none of its own.
        // Without cached data the base stays empty.
        baseDamages = isLeftHand && !entity->CachedData->LeftHandDamages().empty()
                          ? entity->CachedData->LeftHandDamages()
                          : entity->CachedData->RightHandDamages();
    }
    // Held by shared pointer, because the validation record and the launched damage refer to the
    // same amounts as this loop.
    auto damageAmounts = Engine::MakeShared<ActionDamageAmounts>(CharacterDataExtensions::PrepareDamageAmounts(
        *entity, weapon, isLeftHand, baseDamages, static_cast<int32_t>(_triggerDurations.size()), 1, true));
    const uint8_t fireSpread = weaponItem ? weaponItem->FireSpreadAmount() : 0;
    // Runs on observers too: RpcSimulateActionTrigger finds the hand, weapon and damage of a
    // trigger only through the record kept under this seed.
    if (Engine::Ref<IHitRegistrationManager> hitRegistration = FindHitRegistrationManager(*this))
        hitRegistration->PrepareHitRegValidation(*entity, simulateSeed, _triggerDurations, fireSpread, damageInfo,
                                                 damageAmounts, isLeftHand, weapon, {}, 0);
    // Seeds recur, so without this a new attack could find its triggers already marked by an older
    // one with the same seed.
    if (entity->IsServer())
        ResetAppliedTriggers(simulateSeed);
    if (Engine::Ref<BasePlayerCharacterEntity> player = detail::LoggedPlayer(entity))
        GameInstance::ServerLogHandlers()->LogAttackStart(*player, simulateSeed, _triggerDurations, fireSpread,
                                                          isLeftHand, weapon);
    _onAttackStart.Invoke();

    for (std::size_t triggerIndex = 0; triggerIndex < _triggerDurations.size(); ++triggerIndex) {
        if (!entity || (entity->CurrentHp() <= 0)) {
            ClearAttackStates();
            co_return true;
        }
        float d = _triggerDurations[triggerIndex];
        // The placeholder trigger becomes 0.4 scaled by speed, and the remainder is set afresh
        // instead of reduced. At rate 1 the hit comes after 0.4 seconds and 0.6 remain. Real
        // durations are subtracted: 1.0 left and a trigger of 0.3 leave 0.7.
        if (detail::IsDefaultTriggerDuration(d)) {
            d = 0.4f / animSpeedRate;
            _remainsDurationWithoutSpeedRate = 1.0f - d;
        } else {
            _remainsDurationWithoutSpeedRate -= d;
        }
        // For a real duration of 0.3, rate 0.5 gives a wait of 0.6 seconds. At rate 2 a monster
        // waits 0.15, while other characters wait the full 0.3.
        if (isMonster || animSpeedRate <= 1)
            d /= animSpeedRate;
        co_await Engine::Wait::SecondsUnscaledAtPhysicsStep(detail::WaitSeconds(d));
        if (!entity || (entity->CurrentHp() <= 0)) {
            ClearAttackStates();
            co_return true;
        }
        if (entity->IsClient()) {
            for (const Engine::Ref<BaseCharacterModel>& model : {models.tpsModel, models.fpsModel})
                if (model)
                    model->PlayEquippedWeaponLaunch(isLeftHand);
            // A launch-sound ability replaces the weapon's own clip; an ability with no clip keeps the shot silent.
            const Engine::Ref<BaseCharacterModel>& tps = models.tpsModel;
            Engine::Ref<BaseWeaponAbility> ability;
            Engine::Ref<LaunchSfxWeaponAbility> launchSfx;
            if (entity->CachedData &&
                entity->CachedData->TryGetWeaponAbility(isLeftHand, LaunchSfxWeaponAbility::KEY, ability))
                launchSfx = ability.As<LaunchSfxWeaponAbility>();
            const AudioClipWithVolumeSettings* clip =
                launchSfx ? &launchSfx->LaunchClip() : (weaponItem ? weaponItem->LaunchClip() : nullptr);
            if (clip && tps)
                clip->Play(tps->GenericAudioSource());
        }
        if (detail::MonsterStoppedAttacking(*entity)) {
            ClearAttackStates();
            co_return true;
        }
        co_await Engine::Wait::NextFrame();
        if (!entity || (entity->CurrentHp() <= 0)) {
            ClearAttackStates();
            co_return true;
        }
        // Read after both waits, so the shot uses the aim of this moment. Skills, the network call
        // and ApplyAttack all get this one value.
        const AimPosition aimPosition = entity->AimPosition();
        const auto index = static_cast<uint8_t>(triggerIndex);
        _onAttackTrigger.Invoke(static_cast<int32_t>(triggerIndex));
        if (!entity)
            co_return false;
        // Every learned skill hears of the trigger; any that takes it over replaces the default attack.
        bool replaced = false;
        if (entity->CachedData) {
            // A copy, because a skill's OnAttack may change the character and with it the cached
            // skill list being walked.
            const std::vector<std::pair<Engine::Ref<BaseSkill>, int32_t>> learned(entity->CachedData->Skills().begin(),
                                                                                  entity->CachedData->Skills().end());
            for (const auto& [skill, level] : learned) {
                if (skill && level >= 1 &&
                    skill->OnAttack(*entity, level, isLeftHand, weapon, simulateSeed, index, damageAmounts->amounts,
                                    AimPositionPoint(aimPosition)))
                    replaced = true;
                if (!entity)
                    co_return false;
            }
        }
        // A replaced trigger skips the entity's attack hook, the ammo and the launch. The next
        // trigger is tried only while some duration remains.
        if (replaced) {
            if (_remainsDurationWithoutSpeedRate <= 0)
                break;
            continue;
        }
        entity->OnAttackRoutine(isLeftHand, weapon, simulateSeed, index, damageInfo, damageAmounts->amounts,
                                aimPosition);
        if (!entity)
            co_return false;
        if (entity->IsServer()) {
            // Ammo is taken on the server alone, including for a remote owner's attack. When it
            // cannot be paid, the server does not launch this trigger itself and moves on to the
            // next.
            if (!DecreaseAmmo(*entity, isLeftHand, weapon))
                continue;
            if (entity->IsOwnerClient() || entity->IsOwnedByServer()) {
                // Marked before sending, so a trigger command for the same seed and index is
                // dropped as a repeat.
                MarkTriggerApplied(simulateSeed, index);
                Call(&DefaultCharacterAttackComponent::RpcSimulateActionTrigger,
                     SimulateActionTriggerData{simulateSeed, index, 0, aimPosition});
                ApplyAttack(isLeftHand, weapon, simulateSeed, index, damageInfo, damageAmounts, aimPosition);
            } else {
                // A remote owner's trigger is launched on the server by CmdSimulateActionTrigger,
                // which brings the owner's aim; launching here as well would hit twice.
                continue;
            }
        } else if (entity->IsOwnerClient()) {
            // The owner reports the trigger and launches its own copy without waiting. Observers
            // do neither and launch when the server's broadcast arrives.
            Call(&DefaultCharacterAttackComponent::CmdSimulateActionTrigger,
                 SimulateActionTriggerData{simulateSeed, index, 0, aimPosition});
            ApplyAttack(isLeftHand, weapon, simulateSeed, index, damageInfo, damageAmounts, aimPosition);
        }
        if (_remainsDurationWithoutSpeedRate <= 0)
            break;
    }

    if (!entity)
        co_return false;
    // Done after the loop so that every trigger still finds the weapon in hand. Attacks that end
    // early through death or an exception do not reach this.
    if (entity->IsServer() && weaponItem && weaponItem->DestroyImmediatelyAfterFired()) {
        Korvane::EquipWeapons weapons = entity->EquipWeapons();
        (isLeftHand ? weapons.leftHand : weapons.rightHand) = CharacterItem{};
        entity->SetEquipWeapons(weapons);
    }
    if ((entity->CurrentHp() <= 0)) {
        ClearAttackStates();
        co_return true;
    }
    if (_remainsDurationWithoutSpeedRate > 0) {
        co_await Engine::Wait::SecondsUnscaledAtPhysicsStep(detail::WaitSeconds(_remainsDurationWithoutSpeedRate));
        if (!entity || (entity->CurrentHp() <= 0)) {
            ClearAttackStates();
            co_return true;
        }
    }
    // False leaves clearing the state to AttackRoutine, which does it a frame later.
    co_return false;
}

bool DefaultCharacterAttackComponent::DecreaseAmmo(BaseCharacterEntity& entity, bool isLeftHand,
                                                   const CharacterItem& weapon)
{
    const Korvane::EquipWeapons weapons = entity.EquipWeapons();
    const CharacterItem& inHand = isLeftHand ? weapons.leftHand : weapons.rightHand;
    // The weapon passed in is the copy taken when the attack began, while the hand is read now.
    // Matching both ids shows that the hand still holds the same item, and the current entry is
    // then used because its ammo count is up to date.
    const bool sameEntry = inHand.id == weapon.id && inHand.dataId == weapon.dataId;
    if (!sameEntry) {
        // A magazine is read from the hand; once the weapon is gone there is nothing to take from.
        if (weapon.GetAmmoCapacity() >= 1)
            return false;
        // Filled by DecreaseAmmos and discarded; the attack's damage amounts were fixed when it
        // started.
        DamageMap increaseDamages;
        return CharacterDataExtensions::DecreaseAmmos(entity, weapon, isLeftHand, 1, increaseDamages, true, true);
    }
    DamageMap increaseDamages;
    return CharacterDataExtensions::DecreaseAmmos(entity, inHand, isLeftHand, 1, increaseDamages, true, true);
}

void DefaultCharacterAttackComponent::CmdSimulateActionTrigger(SimulateActionTriggerData data)
{
    if (!_entity)
        return;
    // The command carries only seed, index and aim. Hand, weapon and damage come from the record
    // the server prepared for its own run of the attack, and without one the trigger is logged as
    // failed and dropped.
    Engine::Ref<IHitRegistrationManager> hitRegistration = FindHitRegistrationManager(*this);
    Engine::Ref<HitValidateData> record =
        hitRegistration ? hitRegistration->GetHitValidateData(*_entity, data.simulateSeed) : nullptr;
    namespace detail = default_character_attack_component_cpp;
    if (!record) {
        if (Engine::Ref<BasePlayerCharacterEntity> player = detail::LoggedPlayer(_entity))
            GameInstance::ServerLogHandlers()->LogAttackTriggerFail(*player, data.simulateSeed, data.triggerIndex,
                                                                    ActionTriggerFailReasons::NoValidateData);
        return;
    }
    // Valid indices run from 0 to the count minus one; with two amounts, index 2 is refused.
    if (data.triggerIndex >= record->DamageAmountsCount()) {
        if (Engine::Ref<BasePlayerCharacterEntity> player = detail::LoggedPlayer(_entity))
            GameInstance::ServerLogHandlers()->LogAttackTriggerFail(*player, data.simulateSeed, data.triggerIndex,
                                                                    ActionTriggerFailReasons::NotEnoughResources);
        return;
    }
    // Marked only after the checks above, so a refused trigger leaves no entry. A repeat ends here
    // without a log line, broadcast or launch.
    if (!MarkTriggerApplied(data.simulateSeed, data.triggerIndex))
        return;
    Call(&DefaultCharacterAttackComponent::RpcSimulateActionTrigger, data);
    ApplyAttack(record->IsLeftHand, record->Weapon, data.simulateSeed, data.triggerIndex, record->DamageInfo,
                record->DamageAmounts, data.aimPosition);
    if (Engine::Ref<BasePlayerCharacterEntity> player = detail::LoggedPlayer(_entity))
        GameInstance::ServerLogHandlers()->LogAttackTrigger(*player, data.simulateSeed, data.triggerIndex);
}

void DefaultCharacterAttackComponent::RpcSimulateActionTrigger(SimulateActionTriggerData data)
{
    // The server and the owner have launched this trigger already; only observers go on.
    if (IsServer() || IsOwnerClient() || !_entity)
        return;
    Engine::Ref<IHitRegistrationManager> hitRegistration = FindHitRegistrationManager(*this);
    Engine::Ref<HitValidateData> record =
        hitRegistration ? hitRegistration->GetHitValidateData(*_entity, data.simulateSeed) : nullptr;
    if (!record)
        return;
    ApplyAttack(record->IsLeftHand, record->Weapon, data.simulateSeed, data.triggerIndex, record->DamageInfo,
                record->DamageAmounts, data.aimPosition);
}

void DefaultCharacterAttackComponent::ApplyAttack(bool isLeftHand, const CharacterItem& weapon, int32_t simulateSeed,
                                                  uint8_t triggerIndex, const Engine::Ref<DamageInfo>& damageInfo,
                                                  const Engine::Ref<ActionDamageAmounts>& damageAmounts,
                                                  const AimPosition& aimPosition)
{
    // Each trigger needs its own entry in the amounts, so an index past the end launches nothing.
    if (!_entity || !damageAmounts || triggerIndex >= damageAmounts->amounts.size())
        return;
    if (Engine::Ref<BaseMonsterActivityComponent> activity = _entity->GetComponent<BaseMonsterActivityComponent>()) {
        if (!activity->IsAttacking) {
            ClearAttackStates();
            return;
        }
        // The flag is used up by one trigger. A further trigger of the same attack launches only
        // if the behaviour sets it again in the meantime.
        activity->IsAttacking = false;
    }
    Engine::Ref<IWeaponItem> weaponItem = weapon.GetWeaponItem();
    const float bonus = _entity->CachedData ? _entity->CachedData->FireSpread() : 0.0f;
    // The bonus is rounded up before it is added: 3 with a bonus of 1.2 gives 5. The sum stays a
    // double until it is capped, so a huge bonus cannot overflow the integer, and a negative sum
    // becomes 0.
    const double sum = (weaponItem ? weaponItem->FireSpreadAmount() : 0) + std::ceil(static_cast<double>(bonus));
    const int32_t spreadAmount = sum > 0 ? static_cast<int32_t>(std::min(sum, 255.0)) : 0;
    Engine::Vec3 range(0.0f);
    if (weaponItem) {
        const glm::vec2 spreadRange = weaponItem->FireSpreadRange();
        const float rate = 1 + (_entity->CachedData ? _entity->CachedData->FireSpreadRateRange() : 0.0f);
        // The bonus widens both axes by the same factor: a range of 2 by 1 with a bonus of 0.5
        // becomes 3 by 1.5. Without a weapon the range stays zero.
        range = Engine::Vec3(spreadRange.x, spreadRange.y, 0.0f) * rate;
    }
    if (!damageInfo)
        return;
    // The bound is inclusive, so an amount of 0 launches once and 5 launches six times. The 255
    // cap keeps the index within uint8_t, and the int32_t counter lets the loop end there. The
    // launches are not awaited, so the attack's timing does not depend on them.
    for (int32_t spreadIndex = 0; spreadIndex <= spreadAmount; ++spreadIndex)
        damageInfo
            ->LaunchDamageEntity(_entity, isLeftHand, weapon, simulateSeed, triggerIndex,
                                 static_cast<uint8_t>(spreadIndex), range, damageAmounts, {}, 0, aimPosition)
            .Forget();
}

// Only these two settings are described; the other members used above are state built up while
// attacks run.
DESCRIBE(Korvane::DefaultCharacterAttackComponent, Engine::Component,
         FIELDS(doNotRandomAnimation, animationResetDelay));

}  // namespace Korvane
