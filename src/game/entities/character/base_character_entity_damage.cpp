/*
 * Takes a character through a hit, its death, its respawn and the rewards it is given.
 * ApplyReceiveDamage turns a damage map into a result type and a total and lowers the hit points;
 * ReceivedDamage then reacts to that outcome and, when no hit points are left, leads through
 * ValidateRecovery to Killed. Formulas for hits, damage and rewards belong to the gameplay rule,
 * and without a rule a hit stays a miss and rewards are dropped. Attackers and summons are held as
 * object ids and looked up when needed, so each lookup may come back empty.
 */
#include "game/entities/character/base_character_entity.h"
#include "game/entities/character/character_buff_data.h"
#include "game/entities/character/character_skill_and_buff_component.h"
#include "game/entities/combat/character_action_components.h"

#include "game/data/amounts.h"
#include "game/data/buff.h"
#include "game/data/skills/base_skill.h"
#include "game/instance/game_instance.h"
#include "game/rules/base_gameplay_rule.h"
#include "game/rules/caches/character_data_cache.h"

#include "engine/base/log.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/scene/scene_object.h"

#include <algorithm>

namespace Korvane {

namespace base_character_entity_damage {

// An id of 0 stands for no object. The result is also empty when there is no network manager, when
// the object is no longer spawned, or when it has no character component.
Engine::Ref<BaseCharacterEntity> FindSpawnedCharacter(const BaseCharacterEntity& self, Engine::ObjectId objectId)
{
    Engine::Ref<Engine::NetworkManager> manager = self.Manager();
    if (objectId == 0 || !manager)
        return {};
    Engine::Ref<Engine::NetworkIdentity> identity = manager->FindSpawned(objectId);
    if (!identity)
        return {};
    return identity->Owner().GetComponent<BaseCharacterEntity>();
}

/// The instigator is looked up among the objects spawned by the character's own network manager.
Engine::Ref<BaseCharacterEntity> ResolveCharacter(const BaseCharacterEntity& self, const EntityInfo& info)
{
    return FindSpawnedCharacter(self, info.ObjectId);
}

// The setter runs only when the value is out of range, so a value already within bounds causes no
// write.
template <class SetValue>
void Clamp(int32_t current, int32_t maximum, SetValue set)
{
    if (current < 0)
        set(0);
    else if (current > maximum)
        set(maximum);
}

}  // namespace base_character_entity_damage

// Immunity has two independent sources: the base class's state and the countdown that OnRespawn
// starts.
bool BaseCharacterEntity::IsImmune() const
{
    return DamageableEntity::IsImmune() || RespawnInvincibleCountDown > 0;
}

// Passing false does not end the invincibility after a respawn; IsImmune stays true until that
// countdown has run out.
void BaseCharacterEntity::SetIsImmune(bool value)
{
    DamageableEntity::SetIsImmune(value);
}

void BaseCharacterEntity::ApplyReceiveDamage(HitBoxPosition position, Engine::Vec3 fromPosition,
                                             const EntityInfo& instigator, DamageMap& damageAmounts,
                                             const CharacterItem& weapon, Engine::Ref<BaseSkill> skill,
                                             int32_t skillLevel, int32_t randomSeed, CombatAmountType& combatAmountType,
                                             int32_t& totalDamage)
{
    // Both outputs are set before anything else because the early returns below leave them as they
    // are: no damage map entries, no rule or a failed hit roll all report a miss with a total of
    // 0.
    combatAmountType = CombatAmountType::Miss;
    totalDamage = 0;
    if (damageAmounts.empty()) {
        Engine::Log::Warning(Owner().Name(),
                             "(BaseCharacterEntity) damage amounts dictionary is null, this should not occurring.");
        return;
    }

    Engine::Ref<BaseCharacterEntity> attacker = base_character_entity_damage::ResolveCharacter(*this, instigator);
    // Both sides are alerted before the hit is rolled, so an attack that misses still reveals each
    // to the other.
    if (attacker) {
        NotifyEnemySpotted(attacker);
        // The reference is tested again because the notification in between runs listeners.
        if (attacker)
            attacker->NotifyEnemySpotted(Engine::Ref<BaseCharacterEntity>(*this));
    }

    // Absorption changes the hit's map in place, so the rule's steps and the reactions after this step all read the
    // reduced amounts.
    float absorbRate = 0;
    if (CachedData) {
        if (position == HitBoxPosition::Body)
            absorbRate = CachedData->BodyDamageAbsorbs();
        else if (position == HitBoxPosition::Head)
            absorbRate = CachedData->HeadDamageAbsorbs();
    }
    // The rate is a fraction: at 0.25 a range of 20 to 40 becomes 15 to 30. Hits elsewhere than
    // body or head keep the rate at 0 and leave the map untouched.
    if (absorbRate > 0) {
        for (auto it = damageAmounts.begin(); it != damageAmounts.end(); ++it) {
            MinMaxFloat& range = it.value();
            range.min -= range.min * absorbRate;
            range.max -= range.max * absorbRate;
        }
    }

    Engine::Ref<BaseGameplayRule> rule = CurrentGameplayRule();
    if (!rule)
        return;
    // Null when the instigator is not a spawned character, so the rule has to accept a hit without
    // an attacker.
    BaseCharacterEntity* attackerPointer = attacker.Get();
    bool isCritical = false;
    bool isBlocked = false;
    if (!rule->RandomAttackHitOccurs(fromPosition, attackerPointer, *this, damageAmounts, weapon, skill.Get(),
                                     skillLevel, randomSeed, isCritical, isBlocked))
        return;

    combatAmountType = CombatAmountType::NormalDamage;
    float damage = 0;
    // Each element is rolled separately and the results are summed. The hit roll and every element
    // receive the same seed.
    for (const auto& [element, range] : damageAmounts)
        damage += rule->RandomAttackDamage(fromPosition, attackerPointer, *this, element.Get(), range, weapon,
                                           skill.Get(), skillLevel, randomSeed);

    // Critical and block formulas need a live attacker. When both flags are set, the block works
    // on the damage already raised by the critical, and the hit is reported as BlockedDamage
    // because that assignment comes last.
    if (attacker) {
        if (isCritical) {
            damage = rule->GetCriticalDamage(*attacker, *this, damage);
            combatAmountType = CombatAmountType::CriticalDamage;
        }
        if (isBlocked) {
            damage = rule->GetBlockDamage(*attacker, *this, damage);
            combatAmountType = CombatAmountType::BlockedDamage;
        }
    }

    // The floor of 0 keeps a negative result from healing the character. With 30 hit points and a
    // total of 50, the total stays 50 while the hit points go to 0.
    totalDamage =
        std::max(rule->GetTotalDamage(fromPosition, instigator, *this, damage, weapon, skill.Get(), skillLevel), 0);
    // The total stays what the hit dealt; the hit points stop at 0, so that no listener of the hit or of the hit
    // points sees a negative value before the recovery step settles the death.
    SetCurrentHp(std::max(CurrentHp() - totalDamage, 0));
}

// A miss still reaches the base class and the rule but causes no further reaction. Skill hit
// effects run only for damage that carries no buff, so damage dealt by a buff does not trigger
// them again.
void BaseCharacterEntity::ReceivedDamage(HitBoxPosition position, Engine::Vec3 fromPosition,
                                         const EntityInfo& instigator, const DamageMap& damageAmounts,
                                         CombatAmountType combatAmountType, int32_t totalDamage,
                                         const CharacterItem& weapon, Engine::Ref<BaseSkill> skill, int32_t skillLevel,
                                         const CharacterBuff& buff, bool isDamageOverTime)
{
    DamageableEntity::ReceivedDamage(position, fromPosition, instigator, damageAmounts, combatAmountType, totalDamage,
                                     weapon, skill, skillLevel, buff, isDamageOverTime);
    Engine::Ref<BaseCharacterEntity> attacker = base_character_entity_damage::ResolveCharacter(*this, instigator);
    if (Engine::Ref<BaseGameplayRule> rule = CurrentGameplayRule())
        rule->OnCharacterReceivedDamage(attacker.Get(), *this, combatAmountType, totalDamage, weapon, skill.Get(),
                                        skillLevel, buff, isDamageOverTime);
    if (combatAmountType == CombatAmountType::Miss)
        return;

    InterruptCastingSkill();
    // The return keeps a dead character from reacting to the attack or receiving the skill's hit
    // effects. On the server, ValidateRecovery calls Killed from here.
    if (CurrentHp() < 1) {
        ClearActionStates();
        ValidateRecovery(instigator);
        return;
    }

    if (SkillAndBuffComponent)
        SkillAndBuffComponent->OnAttacked();

    // The skill's effects name their applier through a live character: an attacker that has left applies none.
    if (skill && buff == CharacterBuff::Empty && attacker)
        skill->OnSkillAttackHit(skillLevel, *attacker, weapon, *this);
}

// Tells the character's summons first, then its own listeners. Summons whose object can no longer
// be found are skipped.
void BaseCharacterEntity::NotifyEnemySpotted(const Engine::Ref<BaseCharacterEntity>& enemy)
{
    Engine::Ref<BaseCharacterEntity> self(*this);
    for (const CharacterSummon& summon : summons.ToVector()) {
        Engine::Ref<BaseCharacterEntity> summonEntity =
            base_character_entity_damage::FindSpawnedCharacter(*this, summon.objectId);
        if (summonEntity)
            summonEntity->NotifyEnemySpottedByAlly(self, enemy);
    }
    onNotifyEnemySpotted.Invoke(enemy);
}

// Only raises the event and does not pass the sighting on to this character's own summons, so an
// alert travels one step and cannot circle.
void BaseCharacterEntity::NotifyEnemySpottedByAlly(const Engine::Ref<BaseCharacterEntity>& ally,
                                                   const Engine::Ref<BaseCharacterEntity>& enemy)
{
    onNotifyEnemySpottedByAlly.Invoke(ally, enemy);
}

// Brings all five values back between 0 and their maximum, then settles death. It does nothing
// outside the server.
void BaseCharacterEntity::ValidateRecovery(const EntityInfo& instigator)
{
    if (!IsServer())
        return;
    using base_character_entity_damage::Clamp;
    Clamp(CurrentHp(), MaxHp(), [this](int32_t v) { SetCurrentHp(v); });
    Clamp(CurrentMp(), MaxMp(), [this](int32_t v) { SetCurrentMp(v); });
    Clamp(CurrentStamina(), MaxStamina(), [this](int32_t v) { SetCurrentStamina(v); });
    Clamp(CurrentFood(), MaxFood(), [this](int32_t v) { SetCurrentFood(v); });
    Clamp(CurrentWater(), MaxWater(), [this](int32_t v) { SetCurrentWater(v); });
    if (CurrentHp() < 1)
        Killed(instigator);
}

void BaseCharacterEntity::Killed(const EntityInfo& lastAttacker)
{
    (void)lastAttacker;
    // Running routines and actions are stopped before buffs and summons are cleared, so none of
    // them carries on during the cleanup.
    StopAllRoutines();
    if (AttackComponent)
        AttackComponent->CancelAttack();
    if (UseSkillComponent)
        UseSkillComponent->CancelSkill();
    if (ReloadComponent)
        ReloadComponent->CancelReload();

    // OnRemoveBuff runs listeners that may shorten the list, so the index is checked against the
    // current count on each pass.
    for (int32_t i = buffs.Count() - 1; i >= 0; --i) {
        if (i >= buffs.Count())
            continue;
        const CharacterBuff buff = buffs.Get(i);
        const Buff* data = CharacterBuffData::Find(buff.type, buff.dataId);
        // A buff stays after death only if its definition says so; one whose definition cannot be
        // found is removed.
        if (data != nullptr && data->doNotRemoveOnDead)
            continue;
        OnRemoveBuff(buff, BuffRemoveReasons::CharacterDead);
        // A listener may already have removed this entry. Comparing it again prevents a different
        // buff that moved into the same index from being deleted without notice.
        if (i < buffs.Count() && buffs.Get(i) == buff)
            buffs.RemoveAt(i);
    }

    for (int32_t i = summons.Count() - 1; i >= 0; --i) {
        if (i >= summons.Count())
            continue;
        // The entry is copied and taken off the list before UnSummon, so the list no longer holds
        // it when that call runs.
        const CharacterSummon summon = summons.Get(i);
        summons.RemoveAt(i);
        summon.UnSummon(*this);
    }

    Engine::Ref<GameInstance> instance = CurrentGameInstance();
    if (instance && instance->clearSkillCooldownOnDead)
        skillUsages.Clear();

    // Sent last, once buffs, summons and cooldowns have been dealt with.
    CallRpcOnDead();
}

// The character must already stand at its respawn point when this is called, because its current
// position is stored as the last grounded one.
void BaseCharacterEntity::OnRespawn()
{
    if (!IsServer())
        return;
    _lastGrounded = true;
    _lastGroundedPosition = GetTransform().Position();
    RespawnGroundedCheckCountDown = RESPAWN_GROUNDED_CHECK_DURATION;
    // While this countdown is above 0, IsImmune returns true.
    RespawnInvincibleCountDown = RESPAWN_INVINCIBLE_DURATION;
    CallRpcOnRespawn();
}

// The constant true says only that the call was issued, not that a receiver has handled it.
bool BaseCharacterEntity::CallRpcOnDead()
{
    Call(&BaseCharacterEntity::RpcOnDead);
    return true;
}

bool BaseCharacterEntity::CallRpcOnRespawn()
{
    Call(&BaseCharacterEntity::RpcOnRespawn);
    return true;
}

bool BaseCharacterEntity::CallRpcOnLevelUp()
{
    Call(&BaseCharacterEntity::RpcOnLevelUp);
    return true;
}

// The rule applies the reward and reports the amount given, which is what the hook receives in
// place of the requested exp. The level-up call follows the hook.
void BaseCharacterEntity::RewardExp(int32_t exp, float multiplier, RewardGivenType rewardGivenType, int32_t giverLevel,
                                    int32_t sourceLevel)
{
    if (!IsServer() || exp <= 0)
        return;
    Engine::Ref<BaseGameplayRule> rule = CurrentGameplayRule();
    if (!rule)
        return;
    int32_t rewardedExp = 0;
    const bool isLevelUp =
        rule->RewardExp(*this, exp, multiplier, rewardGivenType, giverLevel, sourceLevel, rewardedExp);
    OnRewardExp(rewardGivenType, rewardedExp, isLevelUp);
    if (isLevelUp)
        CallRpcOnLevelUp();
}

void BaseCharacterEntity::RewardSoftCurrency(int32_t softCurrency, float multiplier, RewardGivenType rewardGivenType,
                                             int32_t giverLevel, int32_t sourceLevel)
{
    if (!IsServer() || softCurrency <= 0)
        return;
    Engine::Ref<BaseGameplayRule> rule = CurrentGameplayRule();
    if (!rule)
        return;
    // The result is wider than the input so that a multiplied reward fits: 2,000,000,000 doubled
    // is beyond the 32-bit limit of 2,147,483,647.
    int64_t rewarded = 0;
    rule->RewardSoftCurrency(*this, softCurrency, multiplier, rewardGivenType, giverLevel, sourceLevel, rewarded);
    OnRewardSoftCurrency(rewardGivenType, rewarded);
}

void BaseCharacterEntity::RewardCurrencies(const std::vector<CurrencyAmount>& currencies, float multiplier,
                                           RewardGivenType rewardGivenType, int32_t giverLevel, int32_t sourceLevel)
{
    if (!IsServer())
        return;
    Engine::Ref<BaseGameplayRule> rule = CurrentGameplayRule();
    if (!rule)
        return;
    rule->RewardCurrencies(*this, currencies, multiplier, rewardGivenType, giverLevel, sourceLevel);
    // The hook gets the amounts as listed, before the multiplier: an entry of 10 with a multiplier
    // of 2 is announced as 10. Entries without a currency or with an amount of 0 or less are not
    // announced.
    for (const CurrencyAmount& entry : currencies)
        if (entry.currency && entry.amount > 0)
            OnRewardCurrency(rewardGivenType, entry.currency, entry.amount);
}

// These reward hooks are empty, so the reward methods above can call them unconditionally.
void BaseCharacterEntity::OnRewardItem(RewardGivenType, const Engine::Ref<BaseItem>&, int32_t) {}
void BaseCharacterEntity::OnRewardItem(RewardGivenType, const CharacterItem&) {}
void BaseCharacterEntity::OnRewardSoftCurrency(RewardGivenType, int64_t) {}
void BaseCharacterEntity::OnRewardExp(RewardGivenType, int64_t, bool) {}
void BaseCharacterEntity::OnRewardCurrency(RewardGivenType, const Engine::Ref<Currency>&, int32_t) {}
void BaseCharacterEntity::OnRewardCurrency(RewardGivenType, const CharacterCurrency&) {}

}  // namespace Korvane
