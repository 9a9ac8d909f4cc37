/*
 * Resolves a Buff's authored values for one level and keeps no state of its own. Single amounts
 * and stat sets come straight back by value from the buff's incremental fields. Attribute,
 * resistance, armor, damage, status effect and removal lists go through the GameDataHelpers
 * combine functions, which work with a map supplied by the caller. The four functions that apply
 * status effects differ only in the list they pick and share one helper, which turns the raw
 * target pointer into a Ref.
 */
#include "game/data/buff_extensions.h"

#include "game/character/character_item.h"
#include "game/character/character_use_checks.h"
#include "game/data/buff.h"
#include "game/entities/character/base_character_entity.h"

namespace Korvane {

namespace BuffExtensions {

// The level goes to the incremental value unchanged; neither it nor the result is range-checked
// here.
float GetDuration(const Buff& buff, std::int32_t level)
{
    return buff.duration.GetAmount(level);
}

std::int32_t GetRecoveryHp(const Buff& buff, std::int32_t level)
{
    return buff.recoveryHp.GetAmount(level);
}

std::int32_t GetRecoveryMp(const Buff& buff, std::int32_t level)
{
    return buff.recoveryMp.GetAmount(level);
}

std::int32_t GetRecoveryStamina(const Buff& buff, std::int32_t level)
{
    return buff.recoveryStamina.GetAmount(level);
}

std::int32_t GetRecoveryFood(const Buff& buff, std::int32_t level)
{
    return buff.recoveryFood.GetAmount(level);
}

std::int32_t GetRecoveryWater(const Buff& buff, std::int32_t level)
{
    return buff.recoveryWater.GetAmount(level);
}

// Returned by value, unlike the map getters, so the caller needs no result object to combine into.
CharacterStats GetIncreaseStats(const Buff& buff, std::int32_t level)
{
    return buff.increaseStats.GetCharacterStats(level);
}

// Has the same type as the flat increase, so the compiler cannot catch a mix-up: a caller has to
// keep rates and flat stats apart itself.
CharacterStats GetIncreaseStatsRate(const Buff& buff, std::int32_t level)
{
    return buff.increaseStatsRate.GetCharacterStats(level);
}

// Returns the reference that the helper hands back, so nothing is allocated for the caller here.
// The final argument is 1 in all the combine calls of this group.
AttributeMap& GetIncreaseAttributes(const Buff& buff, std::int32_t level, AttributeMap& result)
{
    return GameDataHelpers::CombineAttributes(buff.increaseAttributes, result, level, 1);
}

AttributeMap& GetIncreaseAttributesRate(const Buff& buff, std::int32_t level, AttributeMap& result)
{
    return GameDataHelpers::CombineAttributes(buff.increaseAttributesRate, result, level, 1);
}

DamageElementMap& GetIncreaseResistances(const Buff& buff, std::int32_t level, DamageElementMap& result)
{
    return GameDataHelpers::CombineResistances(buff.increaseResistances, result, level, 1);
}

DamageElementMap& GetIncreaseArmors(const Buff& buff, std::int32_t level, DamageElementMap& result)
{
    return GameDataHelpers::CombineArmors(buff.increaseArmors, result, level, 1);
}

DamageElementMap& GetIncreaseArmorsRate(const Buff& buff, std::int32_t level, DamageElementMap& result)
{
    return GameDataHelpers::CombineArmors(buff.increaseArmorsRate, result, level, 1);
}

DamageMap& GetIncreaseDamages(const Buff& buff, std::int32_t level, DamageMap& result)
{
    return GameDataHelpers::CombineDamages(buff.increaseDamages, result, level, 1);
}

DamageMap& GetIncreaseDamagesRate(const Buff& buff, std::int32_t level, DamageMap& result)
{
    return GameDataHelpers::CombineDamages(buff.increaseDamagesRate, result, level, 1);
}

StatusEffectMap& GetIncreaseStatusEffectResistances(const Buff& buff, std::int32_t level, StatusEffectMap& result)
{
    return GameDataHelpers::CombineStatusEffectResistances(buff.increaseStatusEffectResistances, result, level, 1);
}

// Shares DamageMap with the flat and rate damage getters. Passing one map to several of them would
// put values of different meaning under the same type, so use a separate map for each.
DamageMap& GetDamageOverTimes(const Buff& buff, std::int32_t level, DamageMap& result)
{
    return GameDataHelpers::CombineDamages(buff.damageOverTimes, result, level, 1);
}

BuffRemovalMap& GetBuffRemovals(const Buff& buff, std::int32_t level, BuffRemovalMap& result)
{
    return GameDataHelpers::CombineBuffRemovals(buff.buffRemovals, result, level, 1);
}

// Gives the chance only. The roll, and any limit to the range 0 to 1, is left to the caller, as
// with the four chance getters below.
float GetRemoveBuffWhenAttackChance(const Buff& buff, std::int32_t level)
{
    return buff.removeBuffWhenAttackChance.GetAmount(level);
}

float GetRemoveBuffWhenAttackedChance(const Buff& buff, std::int32_t level)
{
    return buff.removeBuffWhenAttackedChance.GetAmount(level);
}

float GetRemoveBuffWhenUseSkillChance(const Buff& buff, std::int32_t level)
{
    return buff.removeBuffWhenUseSkillChance.GetAmount(level);
}

float GetRemoveBuffWhenUseItemChance(const Buff& buff, std::int32_t level)
{
    return buff.removeBuffWhenUseItemChance.GetAmount(level);
}

float GetRemoveBuffWhenPickupItemChance(const Buff& buff, std::int32_t level)
{
    return buff.removeBuffWhenPickupItemChance.GetAmount(level);
}

std::int32_t GetMaxStack(const Buff& buff, std::int32_t level)
{
    return buff.maxStack.GetAmount(level);
}

namespace BuffExtensionsDetail {

// Common path of the four public functions, so that the null handling of the target stands in one
// place.
void ApplyStatusEffects(const std::vector<StatusEffectApplying>& list, std::int32_t level, const EntityInfo& applier,
                        BaseCharacterEntity* target)
{
    // The list is passed by address, not copied here, so the buff must stay alive during the call.
    // Both branches of the conditional build a Ref: the pointer is dereferenced only when it is
    // set, and a null target becomes an empty Ref.
    CharacterDataExtensions::ApplyStatusEffect(
        &list, level, applier, CharacterItem::Empty,
        target ? Engine::Ref<BaseCharacterEntity>(*target) : Engine::Ref<BaseCharacterEntity>());
}

}  // namespace BuffExtensionsDetail

// Self and Enemy in these names select the list and nothing else. The target is used as given, so
// the caller must pass the entity that fits the list.
void ApplySelfStatusEffectsWhenAttacking(const Buff& buff, std::int32_t level, const EntityInfo& applier,
                                         BaseCharacterEntity* target)
{
    BuffExtensionsDetail::ApplyStatusEffects(buff.selfStatusEffectsWhenAttacking, level, applier, target);
}

void ApplyEnemyStatusEffectsWhenAttacking(const Buff& buff, std::int32_t level, const EntityInfo& applier,
                                          BaseCharacterEntity* target)
{
    BuffExtensionsDetail::ApplyStatusEffects(buff.enemyStatusEffectsWhenAttacking, level, applier, target);
}

void ApplySelfStatusEffectsWhenAttacked(const Buff& buff, std::int32_t level, const EntityInfo& applier,
                                        BaseCharacterEntity* target)
{
    BuffExtensionsDetail::ApplyStatusEffects(buff.selfStatusEffectsWhenAttacked, level, applier, target);
}

void ApplyEnemyStatusEffectsWhenAttacked(const Buff& buff, std::int32_t level, const EntityInfo& applier,
                                         BaseCharacterEntity* target)
{
    BuffExtensionsDetail::ApplyStatusEffects(buff.enemyStatusEffectsWhenAttacked, level, applier, target);
}

}  // namespace BuffExtensions

}  // namespace Korvane
