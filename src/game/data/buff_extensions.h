/*
 * Declares free functions that read a Buff at a given level, plus four that apply its status
 * effect lists to an entity. The buff is taken by const reference throughout, so one Buff can
 * serve many characters and levels. Simple values are returned directly, while keyed values use a
 * map that the caller owns and passes as the last argument.
 */
#pragma once

#include "game/data/game_data_helpers.h"

#include <cstdint>

namespace Korvane {

struct Buff;
// A forward declaration is enough to declare functions returning CharacterStats by value, but code
// that calls them needs its full definition.
struct CharacterStats;
struct EntityInfo;
class BaseCharacterEntity;

/// A buff's values at a level.
namespace BuffExtensions {

float GetDuration(const Buff& buff, std::int32_t level);
std::int32_t GetRecoveryHp(const Buff& buff, std::int32_t level);
std::int32_t GetRecoveryMp(const Buff& buff, std::int32_t level);
std::int32_t GetRecoveryStamina(const Buff& buff, std::int32_t level);
std::int32_t GetRecoveryFood(const Buff& buff, std::int32_t level);
std::int32_t GetRecoveryWater(const Buff& buff, std::int32_t level);
CharacterStats GetIncreaseStats(const Buff& buff, std::int32_t level);
CharacterStats GetIncreaseStatsRate(const Buff& buff, std::int32_t level);
// The result parameter is a non-const reference, so it must be an existing map object; a temporary
// will not compile. The returned reference allows the call to be used directly in an expression.
AttributeMap& GetIncreaseAttributes(const Buff& buff, std::int32_t level, AttributeMap& result);
AttributeMap& GetIncreaseAttributesRate(const Buff& buff, std::int32_t level, AttributeMap& result);
DamageElementMap& GetIncreaseResistances(const Buff& buff, std::int32_t level, DamageElementMap& result);
DamageElementMap& GetIncreaseArmors(const Buff& buff, std::int32_t level, DamageElementMap& result);
DamageElementMap& GetIncreaseArmorsRate(const Buff& buff, std::int32_t level, DamageElementMap& result);
DamageMap& GetIncreaseDamages(const Buff& buff, std::int32_t level, DamageMap& result);
DamageMap& GetIncreaseDamagesRate(const Buff& buff, std::int32_t level, DamageMap& result);
StatusEffectMap& GetIncreaseStatusEffectResistances(const Buff& buff, std::int32_t level, StatusEffectMap& result);
DamageMap& GetDamageOverTimes(const Buff& buff, std::int32_t level, DamageMap& result);
// Chances in this map are meant to be summed per removal source; BuffRemoval then caps the total
// and divides it by the level of the buff to remove.
BuffRemovalMap& GetBuffRemovals(const Buff& buff, std::int32_t level, BuffRemovalMap& result);
float GetRemoveBuffWhenAttackChance(const Buff& buff, std::int32_t level);
float GetRemoveBuffWhenAttackedChance(const Buff& buff, std::int32_t level);
float GetRemoveBuffWhenUseSkillChance(const Buff& buff, std::int32_t level);
float GetRemoveBuffWhenUseItemChance(const Buff& buff, std::int32_t level);
float GetRemoveBuffWhenPickupItemChance(const Buff& buff, std::int32_t level);
std::int32_t GetMaxStack(const Buff& buff, std::int32_t level);

/// Hand the matching status effect list to the target's status effect application; nothing at a level below 1
/// or without a target.
void ApplySelfStatusEffectsWhenAttacking(const Buff& buff, std::int32_t level, const EntityInfo& applier,
                                         BaseCharacterEntity* target);
// The applier is passed as an EntityInfo and the target as a raw pointer, which may be null.
void ApplyEnemyStatusEffectsWhenAttacking(const Buff& buff, std::int32_t level, const EntityInfo& applier,
                                          BaseCharacterEntity* target);
void ApplySelfStatusEffectsWhenAttacked(const Buff& buff, std::int32_t level, const EntityInfo& applier,
                                        BaseCharacterEntity* target);
void ApplyEnemyStatusEffectsWhenAttacked(const Buff& buff, std::int32_t level, const EntityInfo& applier,
                                         BaseCharacterEntity* target);

}  // namespace BuffExtensions

}  // namespace Korvane
