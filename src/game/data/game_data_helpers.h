#pragma once

#include "game/core/incremental_values.h"
#include "game/data/amounts.h"
#include "game/data/buff_removal.h"
#include "game/data/game_data.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <span>

namespace Korvane {

struct MonsterSkill;
struct PetSkill;

/// Maps keyed by data objects, in insertion order; keys compare by class and `Id`.
template <class K, class V>
using GameDataMap = tsl::ordered_map<Engine::Ref<K>, V, GameDataKeyHash, GameDataKeyEqual>;

using AttributeMap = GameDataMap<Attribute, float>;
using CurrencyMap = GameDataMap<Currency, std::int32_t>;
using DamageElementMap = GameDataMap<DamageElement, float>;  ///< Resistances, armours, damage inflictions.
using DamageMap = GameDataMap<DamageElement, MinMaxFloat>;
using StatusEffectMap = GameDataMap<StatusEffect, float>;
using SkillLevelMap = GameDataMap<BaseSkill, std::int32_t>;
using ItemAmountMap = GameDataMap<BaseItem, std::int32_t>;
using AmmoTypeMap = GameDataMap<AmmoType, std::int32_t>;
using BuffRemovalMap = tsl::ordered_map<BuffRemoval, float, BuffRemovalHash, BuffRemovalEqual>;

template <class K, class V>
using GameDataPair = std::pair<Engine::Ref<K>, V>;

/// Accumulates amount records into maps keyed by data object. Each helper changes the caller's map and returns it,
/// so that many sources (character, equipment, buffs, skills) add into one; an empty key is skipped, except that
/// damage and infliction entries fall back to the default damage element. Integer values scaled by a rate are
/// rounded up.
namespace GameDataHelpers {

// Add one pair.
AttributeMap& CombineAttributes(AttributeMap& result, const GameDataPair<Attribute, float>& entry);
CurrencyMap& CombineCurrencies(CurrencyMap& result, const GameDataPair<Currency, std::int32_t>& entry);
DamageElementMap& CombineResistances(DamageElementMap& result, const GameDataPair<DamageElement, float>& entry);
DamageElementMap& CombineArmors(DamageElementMap& result, const GameDataPair<DamageElement, float>& entry);
SkillLevelMap& CombineSkills(SkillLevelMap& result, const GameDataPair<BaseSkill, std::int32_t>& entry);
StatusEffectMap& CombineStatusEffectResistances(StatusEffectMap& result,
                                                const GameDataPair<StatusEffect, float>& entry);
BuffRemovalMap& CombineBuffRemovals(BuffRemovalMap& result, const std::pair<BuffRemoval, float>& entry);
ItemAmountMap& CombineItems(ItemAmountMap& result, const GameDataPair<BaseItem, std::int32_t>& entry);
AmmoTypeMap& CombineAmmoTypes(AmmoTypeMap& result, const GameDataPair<AmmoType, std::int32_t>& entry);
DamageElementMap& CombineDamageInflictions(DamageElementMap& result, const GameDataPair<DamageElement, float>& entry);
/// Adds value x rate (each end scaled) to the element's range.
DamageMap& CombineDamages(DamageMap& result, const GameDataPair<DamageElement, MinMaxFloat>& entry, float rate);

// Multiply one entry that is present; absent keys are not added.
AttributeMap& MultiplyAttributes(AttributeMap& result, const GameDataPair<Attribute, float>& entry);
DamageElementMap& MultiplyArmors(DamageElementMap& result, const GameDataPair<DamageElement, float>& entry);
DamageMap& MultiplyDamages(DamageMap& result, const GameDataPair<DamageElement, MinMaxFloat>& entry);

// Merge a map, entry by entry in its order.
AttributeMap& CombineAttributes(AttributeMap& result, const AttributeMap* combine);
DamageElementMap& CombineResistances(DamageElementMap& result, const DamageElementMap* combine);
DamageElementMap& CombineArmors(DamageElementMap& result, const DamageElementMap* combine);
SkillLevelMap& CombineSkills(SkillLevelMap& result, const SkillLevelMap* combine);
StatusEffectMap& CombineStatusEffectResistances(StatusEffectMap& result, const StatusEffectMap* combine);
ItemAmountMap& CombineItems(ItemAmountMap& result, const ItemAmountMap* combine);
DamageElementMap& CombineDamageInflictions(DamageElementMap& result, const DamageElementMap* combine);
DamageMap& CombineDamages(DamageMap& result, const DamageMap* combine, float rate);

// Multiply by a map: the result keeps only the keys present in both, each with the product; no map empties it.
AttributeMap& MultiplyAttributes(AttributeMap& result, const AttributeMap* multiply);
DamageElementMap& MultiplyArmors(DamageElementMap& result, const DamageElementMap* multiply);
DamageMap& MultiplyDamages(DamageMap& result, const DamageMap* multiply);

// Record to pair.
GameDataPair<DamageElement, MinMaxFloat> ToKeyValuePair(const DamageAmount& source, float rate);
GameDataPair<DamageElement, MinMaxFloat> ToKeyValuePair(const DamageIncremental& source, std::int32_t level,
                                                        float rate);
GameDataPair<DamageElement, float> ToKeyValuePair(const DamageInflictionAmount& source);
GameDataPair<DamageElement, float> ToKeyValuePair(const DamageInflictionIncremental& source, std::int32_t level);
GameDataPair<Attribute, float> ToKeyValuePair(const AttributeAmount& source, float rate);
GameDataPair<Attribute, float> ToKeyValuePair(const AttributeIncremental& source, std::int32_t level, float rate);
GameDataPair<Currency, std::int32_t> ToKeyValuePair(const CurrencyAmount& source, float rate);
GameDataPair<DamageElement, float> ToKeyValuePair(const ResistanceAmount& source, float rate);
GameDataPair<DamageElement, float> ToKeyValuePair(const ArmorAmount& source, float rate);
GameDataPair<DamageElement, float> ToKeyValuePair(const ResistanceIncremental& source, std::int32_t level, float rate);
GameDataPair<DamageElement, float> ToKeyValuePair(const ArmorIncremental& source, std::int32_t level, float rate);
GameDataPair<BaseSkill, std::int32_t> ToKeyValuePair(const SkillLevel& source, float rate);
GameDataPair<BaseSkill, std::int32_t> ToKeyValuePair(const SkillIncremental& source, std::int32_t level, float rate);
GameDataPair<BaseSkill, std::int32_t> ToKeyValuePair(const MonsterSkill& source);
GameDataPair<BaseSkill, std::int32_t> ToKeyValuePair(const PetSkill& source);
GameDataPair<StatusEffect, float> ToKeyValuePair(const StatusEffectResistanceAmount& source, float rate);
GameDataPair<StatusEffect, float> ToKeyValuePair(const StatusEffectResistanceIncremental& source, std::int32_t level,
                                                 float rate);
std::pair<BuffRemoval, float> ToKeyValuePair(const BuffRemoval& source, std::int32_t level, float rate);
/// The item level is not used.
GameDataPair<BaseItem, std::int32_t> ToKeyValuePair(const ItemAmount& source);
GameDataPair<AmmoType, std::int32_t> ToKeyValuePair(const AmmoTypeAmount& source);

// Records to map: each record in order is made a pair and added, so two records of one key sum up.
DamageMap& CombineDamages(std::span<const DamageAmount> sources, DamageMap& result, float rate);
DamageMap& CombineDamages(std::span<const DamageIncremental> sources, DamageMap& result, std::int32_t level,
                          float rate);
DamageElementMap& CombineDamageInflictions(std::span<const DamageInflictionIncremental> sources,
                                           DamageElementMap& result, std::int32_t level);
AttributeMap& CombineAttributes(std::span<const AttributeAmount> sources, AttributeMap& result, float rate);
AttributeMap& CombineAttributes(std::span<const AttributeIncremental> sources, AttributeMap& result, std::int32_t level,
                                float rate);
CurrencyMap& CombineCurrencies(std::span<const CurrencyAmount> sources, CurrencyMap& result, float rate);
DamageElementMap& CombineResistances(std::span<const ResistanceAmount> sources, DamageElementMap& result, float rate);
DamageElementMap& CombineResistances(std::span<const ResistanceIncremental> sources, DamageElementMap& result,
                                     std::int32_t level, float rate);
DamageElementMap& CombineArmors(std::span<const ArmorAmount> sources, DamageElementMap& result, float rate);
DamageElementMap& CombineArmors(std::span<const ArmorIncremental> sources, DamageElementMap& result, std::int32_t level,
                                float rate);
StatusEffectMap& CombineStatusEffectResistances(std::span<const StatusEffectResistanceAmount> sources,
                                                StatusEffectMap& result, float rate);
StatusEffectMap& CombineStatusEffectResistances(std::span<const StatusEffectResistanceIncremental> sources,
                                                StatusEffectMap& result, std::int32_t level, float rate);
SkillLevelMap& CombineSkills(std::span<const SkillLevel> sources, SkillLevelMap& result, float rate);
SkillLevelMap& CombineSkills(std::span<const SkillIncremental> sources, SkillLevelMap& result, std::int32_t level,
                             float rate);
SkillLevelMap& CombineSkills(std::span<const MonsterSkill> sources, SkillLevelMap& result);
SkillLevelMap& CombineSkills(std::span<const PetSkill> sources, SkillLevelMap& result);
BuffRemovalMap& CombineBuffRemovals(std::span<const BuffRemoval> sources, BuffRemovalMap& result, std::int32_t level,
                                    float rate);
ItemAmountMap& CombineItems(std::span<const ItemAmount> sources, ItemAmountMap& result);
AmmoTypeMap& CombineAmmoTypes(std::span<const AmmoTypeAmount> sources, AmmoTypeMap& result);

// Effectiveness and sums.
AttributeMap& CombineDamageEffectivenessAttributes(std::span<const DamageEffectivenessAttribute> sources,
                                                   AttributeMap& result);
/// The sum of effectiveness x the character's amount over the attributes present in both; 0 when either is absent.
float GetEffectivenessDamage(const AttributeMap* effectivenessAttributes, const AttributeMap* characterAttributes);
GameDataPair<DamageElement, MinMaxFloat> GetDamageWithEffectiveness(const AttributeMap* effectivenessAttributes,
                                                                    const AttributeMap* characterAttributes,
                                                                    const DamageAmount& pureDamage);
MinMaxFloat GetSumDamages(const DamageMap* damages);

}  // namespace GameDataHelpers

}  // namespace Korvane
