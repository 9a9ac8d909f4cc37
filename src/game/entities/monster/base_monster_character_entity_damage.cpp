/*
 * Turns hits on a monster into lost HP, damage credit per attacker and, at death, rewards and
 * quest progress. ReceivingDamage notes the HP, ApplyReceiveDamage works out the total and lowers
 * the HP, and ReceivedDamage credits the attacker in receivedDamageRecords, up to the HP noted
 * before the hit. HP drained by a buff takes its own route through OnBuffHpDecrease. Killed pays
 * out the records first, because the item draw needs the drop rate that the payout produces, and
 * ends with DestroyAndRespawn. Quest progress and combat statistics go out separately, in a task
 * started by a damage listener.
 */
#include "game/entities/monster/base_monster_character_entity.h"

#include "game/character/character_item.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/world/monster_character.h"
#include "game/entities/combat/damage_info.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/user_web_services.h"
#include "game/rules/base_gameplay_rule.h"

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/scene_object.h"

#include <algorithm>

namespace Korvane {

namespace base_monster_character_entity_damage {

// The result of TryGetEntity is dropped: the reference starts out null, and callers test the
// reference instead of a flag.
Engine::Ref<BaseCharacterEntity> ResolveCharacter(const EntityInfo& info)
{
    Engine::Ref<BaseCharacterEntity> character;
    info.TryGetEntity(character);
    return character;
}

/// The weapon's type has a damage info that kills at once on a head shot.
bool IsHeadshotInstantDeathBy(const CharacterItem& weapon)
{
    const Engine::Ref<IWeaponItem> weaponItem = weapon.GetWeaponItem();
    if (!weaponItem)
        return false;
    // Both the type and its damage info may be absent. Either gap means no instant death, so the
    // hit keeps its ordinary total.
    const Engine::Ref<WeaponType>& weaponType = weaponItem->WeaponType();
    return weaponType && weaponType->DamageInfo() && weaponType->DamageInfo()->IsHeadshotInstantDeath();
}

}  // namespace base_monster_character_entity_damage

void BaseMonsterCharacterEntity::ReceivingDamage(HitBoxPosition position, Engine::Vec3 fromPosition,
                                                 const EntityInfo& instigator, const DamageMap& damageAmounts,
                                                 const CharacterItem& weapon, Engine::Ref<BaseSkill> skill,
                                                 int32_t skillLevel)
{
    // RecordRecivingDamage caps the attacker's credit at this value. It has to be read before the
    // base call, after which CurrentHp may already be lowered by the hit.
    _beforeDamageReceivedHp = CurrentHp();
    BaseCharacterEntity::ReceivingDamage(position, fromPosition, instigator, damageAmounts, weapon, skill, skillLevel);
}

// Results leave through combatAmountType and totalDamage, which start as a miss with 0 damage, so
// each early return reports a miss. The order is fixed: hit roll, damage summed over the elements,
// critical, block, the rule's total, head shot override, HP write. A total of 45 against 30 HP is
// still reported as 45, while the HP ends at 0.
void BaseMonsterCharacterEntity::ApplyReceiveDamage(HitBoxPosition position, Engine::Vec3 fromPosition,
                                                    const EntityInfo& instigator, DamageMap& damageAmounts,
                                                    const CharacterItem& weapon, Engine::Ref<BaseSkill> skill,
                                                    int32_t skillLevel, int32_t randomSeed,
                                                    CombatAmountType& combatAmountType, int32_t& totalDamage)
{
    combatAmountType = CombatAmountType::Miss;
    totalDamage = 0;
    if (damageAmounts.empty()) {
        Engine::Log::Warning(Owner().Name(),
                             "{}(BaseCharacterEntity) damage amounts dictionary is null, this should not occurring.",
                             Owner().Name());
        return;
    }

    Engine::Ref<BaseCharacterEntity> attacker = base_monster_character_entity_damage::ResolveCharacter(instigator);
    // Spotting is announced before the hit roll, so an attack that misses still alerts both sides.
    if (attacker) {
        NotifyEnemySpotted(attacker);
        // The listeners just notified could have removed the attacker, so the reference is tested
        // a second time.
        if (attacker)
            attacker->NotifyEnemySpotted(Engine::Ref<BaseCharacterEntity>(*this));
    }

    Engine::Ref<BaseGameplayRule> rule = CurrentGameplayRule();
    if (!rule)
        return;
    // Null for damage with no character behind it. The hit and damage rolls take a pointer for
    // that reason, while the critical and block steps need a reference and are skipped.
    BaseCharacterEntity* attackerPointer = attacker.Get();
    bool isCritical = false;
    bool isBlocked = false;
    if (!rule->RandomAttackHitOccurs(fromPosition, attackerPointer, *this, damageAmounts, weapon, skill.Get(),
                                     skillLevel, randomSeed, isCritical, isBlocked))
        return;

    combatAmountType = CombatAmountType::NormalDamage;
    float damage = 0;
    // Each element is rolled on its own and added up, with the same seed that went into the hit
    // roll.
    for (const auto& [element, range] : damageAmounts)
        damage += rule->RandomAttackDamage(fromPosition, attackerPointer, *this, element.Get(), range, weapon,
                                           skill.Get(), skillLevel, randomSeed);
    if (attacker) {
        if (isCritical) {
            damage = rule->GetCriticalDamage(*attacker, *this, damage);
            combatAmountType = CombatAmountType::CriticalDamage;
        }
        // Block works on the value the critical step returned. When both apply, the hit is
        // reported as BlockedDamage.
        if (isBlocked) {
            damage = rule->GetBlockDamage(*attacker, *this, damage);
            combatAmountType = CombatAmountType::BlockedDamage;
        }
    }
    // The floor of 0 keeps a negative result of the rule from raising the HP in the write below.
    totalDamage =
        std::max(rule->GetTotalDamage(fromPosition, instigator, *this, damage, weapon, skill.Get(), skillLevel), 0);

    // Reached only after the hit roll succeeded, so a missed shot at the head does not kill. A
    // monster without a characterDatabase counts as unprotected.
    if (position == HitBoxPosition::Head && base_monster_character_entity_damage::IsHeadshotInstantDeathBy(weapon) &&
        !(characterDatabase && characterDatabase->IsHeadshotInstantDeathProtected())) {
        combatAmountType = CombatAmountType::CriticalDamage;
        // The larger value wins: with 80 HP left, a total of 30 becomes 80 and a total of 120
        // stays 120.
        totalDamage = std::max(totalDamage, CurrentHp());
    }

    // The total stays what the hit dealt; the hit points stop at 0, so that no listener of the hit or of the hit
    // points sees a negative value before the recovery step settles the death.
    SetCurrentHp(std::max(CurrentHp() - totalDamage, 0));
}

// The pre-hit HP is rebuilt for a tick: one of 20 that left 5 HP gives 25, so the full 20 can be
// credited. Other hits use the value noted by ReceivingDamage.
void BaseMonsterCharacterEntity::ReceivedDamage(HitBoxPosition position, Engine::Vec3 fromPosition,
                                                const EntityInfo& instigator, const DamageMap& damageAmounts,
                                                CombatAmountType combatAmountType, int32_t totalDamage,
                                                const CharacterItem& weapon, Engine::Ref<BaseSkill> skill,
                                                int32_t skillLevel, const CharacterBuff& buff, bool isDamageOverTime)
{
    // A damage-over-time tick has already taken its total off the HP and never passed through ReceivingDamage.
    if (isDamageOverTime)
        _beforeDamageReceivedHp = CurrentHp() + totalDamage;
    // Credit is booked before the base call, so the records already include this hit if anything
    // that call triggers leads to Killed.
    RecordRecivingDamage(instigator, totalDamage);
    BaseCharacterEntity::ReceivedDamage(position, fromPosition, instigator, damageAmounts, combatAmountType,
                                        totalDamage, weapon, skill, skillLevel, buff, isDamageOverTime);
}

void BaseMonsterCharacterEntity::OnBuffHpDecrease(const EntityInfo& causer, int32_t amount)
{
    // No ReceivingDamage precedes a buff's drain, so the HP is noted here, ahead of the base call.
    // A value left over from an earlier hit would set the wrong cap for this one.
    _beforeDamageReceivedHp = CurrentHp();
    BaseCharacterEntity::OnBuffHpDecrease(causer, amount);
    RecordRecivingDamage(causer, amount);
}

// Adds damage to the record of the character who answers for it. A summoned monster's damage goes
// to its summoner while that one exists, so both build up one record. The credit is capped at the
// HP held before the hit: with 12 HP left, a hit of 50 adds 12, so overkill does not inflate the
// attacker's share of the reward.
void BaseMonsterCharacterEntity::RecordRecivingDamage(const EntityInfo& instigator, int32_t damage)
{
    Engine::Ref<BaseCharacterEntity> attacker = base_monster_character_entity_damage::ResolveCharacter(instigator);
    if (auto monster = attacker.As<BaseMonsterCharacterEntity>()) {
        if (monster->IsSummonedAndSummonerExisted())
            attacker = monster->Summoner();
    }
    // Damage that cannot be traced to a character earns no credit and leaves no record.
    if (!attacker)
        return;
    const int32_t counted = std::max(std::min(damage, _beforeDamageReceivedHp), 0);
    ReceivedDamageRecord& record = receivedDamageRecords[attacker];
    record.totalReceivedDamage += counted;
    record.lastReceivedDamageTime = static_cast<float>(Engine::Time::UnscaledSeconds());
}

// Resolves the killer to a player and follows a monster to its summoner only when that summoner is
// a player. In that case lastAttacker is rewritten to name the summoner. The result is null when
// neither the killer nor its summoner is a player.
Engine::Ref<BasePlayerCharacterEntity> BaseMonsterCharacterEntity::FindLastAttackerPlayer(EntityInfo& lastAttacker)
{
    Engine::Ref<BaseCharacterEntity> attacker = base_monster_character_entity_damage::ResolveCharacter(lastAttacker);
    if (auto monster = attacker.As<BaseMonsterCharacterEntity>()) {
        Engine::Ref<BaseCharacterEntity> summoner = monster->Summoner();
        if (summoner && summoner.As<BasePlayerCharacterEntity>()) {
            lastAttacker = summoner->GetInfo();
            attacker = base_monster_character_entity_damage::ResolveCharacter(lastAttacker);
        }
    }
    return attacker.As<BasePlayerCharacterEntity>();
}

void BaseMonsterCharacterEntity::Killed(const EntityInfo& lastAttacker)
{
    BaseCharacterEntity::Killed(lastAttacker);
    // Summoned monsters give no reward and drop nothing, but they still go through
    // DestroyAndRespawn below.
    if (!IsSummoned()) {
        Engine::Ref<BaseGameplayRule> rule = CurrentGameplayRule();
        Reward reward;
        if (rule && characterDatabase)
            reward = rule->MakeMonsterReward(*characterDatabase, Level());
        // FindLastAttackerPlayer may rewrite its argument, so it gets a copy of the const
        // parameter.
        EntityInfo attackerInfo = lastAttacker;
        Engine::Ref<BasePlayerCharacterEntity> lastPlayer = FindLastAttackerPlayer(attackerInfo);
        float itemDropRate = 1;
        // Has to come before the item draw: it fills _looters and sets itemDropRate, which the
        // draw below takes as its last argument.
        GivingRewardToKillers(lastPlayer, reward, itemDropRate);
        // The records are paid out by now. Left in place, they would count again if this object
        // were killed another time.
        receivedDamageRecords.clear();
        _droppingItems.clear();
        if (characterDatabase)
            characterDatabase->RandomItemsWithNotDropChance(
                Level(),
                [this](const Engine::Ref<BaseItem>& item, int32_t level, int32_t amount) {
                    OnRandomDropItem(item, level, amount);
                },
                itemDropRate);
        // Both deliveries read _looters, so the clear at the end of the method must stay behind
        // them.
        DeliverDroppingItems();
        DropGroundRewards(reward);
    }
    DestroyAndRespawn();
    _looters.clear();
}

// Starts the kill report when a hit leaves the monster without HP. Only a player who struck
// directly counts here. A kill by a player's summoned monster reports nothing, although the reward
// path does credit the summoner.
void BaseMonsterCharacterEntity::OnReceivedDamage_KillMonster(HitBoxPosition position, Engine::Vec3 fromPosition,
                                                              Engine::Ref<IGameEntity> attacker,
                                                              CombatAmountType combatAmountType, int32_t totalDamage,
                                                              const CharacterItem& weapon, Engine::Ref<BaseSkill> skill,
                                                              int32_t skillLevel, const CharacterBuff& buff,
                                                              bool isDamageOverTime)
{
    (void)fromPosition, (void)combatAmountType, (void)totalDamage, (void)weapon, (void)skill, (void)skillLevel,
        (void)buff, (void)isDamageOverTime;
    if (!IsServer() || CurrentHp() > 0 || !attacker)
        return;
    Engine::Ref<BasePlayerCharacterEntity> player = attacker->Entity().As<BasePlayerCharacterEntity>();
    if (!player)
        return;
    // The task is left to run on its own, so the damage event does not wait for the web service.
    ReportKill(player, position == HitBoxPosition::Head).Forget();
}

Engine::Task<> BaseMonsterCharacterEntity::ReportKill(Engine::Ref<BasePlayerCharacterEntity> player, bool isHeadshot)
{
    std::string conditionType;
    std::string targetDataId;
    // Read before the first co_await, so that nothing after a suspension needs this monster's
    // members.
    GetQuestConditionType(conditionType, targetDataId);
    const std::shared_ptr<IUserWebServices> services = IUserWebServices::Installed();
    // Only a signed-in player's kill counts; the player may be gone by the time an answer comes.
    if (!services || !player || player->UserId().empty())
        co_return;
    // A copy of the id, from which both service calls work without touching the player again.
    const std::string userId = player->UserId();
    co_await services->ReportTaskProgress(userId, "Kill", conditionType, targetDataId);
    CombatStatIncrease stats{userId};
    stats.monsterKills = 1;
    stats.monsterHeadshots = isHeadshot ? 1 : 0;
    // Sent only once the progress report has finished. A kill by a head hit counts as one kill and
    // one headshot.
    co_await services->IncreaseCombatStats(std::move(stats));
}

}  // namespace Korvane
