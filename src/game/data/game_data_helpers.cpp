/*
 * Turns authored amount records into key-value pairs and folds them into maps that the caller
 * owns. A record is resolved at its level, scaled by its rate and given its key by
 * `ToKeyValuePair`; the pair overloads then add it to the map, and the span and map overloads are
 * loops over those. Multiplication works the other way round: a key missing from either side
 * disappears. The shared templates sit in a detail namespace, and apart from reading the default
 * damage element from GameInstance, the functions work only on their arguments.
 */
#include "game/data/game_data_helpers.h"
#include "game/data/pet_skill.h"

#include "game/data/attribute.h"
#include "game/data/currency.h"
#include "game/data/damage_element.h"
#include "game/data/items/ammo_type.h"
#include "game/data/items/base_item.h"
#include "game/data/skills/base_skill.h"
#include "game/data/status_effect.h"
#include "game/data/world/monster_character.h"
#include "game/instance/game_instance.h"

#include <cmath>
#include <vector>

namespace Korvane {

namespace GameDataHelpersDetail {

// Base of nearly all the additions. Adding 5 to a map that holds 3 for the key gives 8; a new key
// is appended with the entry's own value, so an entry of 0 still creates its key.
template <class Map, class Pair>
Map& AddPair(Map& result, const Pair& entry)
{
    // An empty key ends here, which lets the record loops pass on the empty pairs that
    // `ToKeyValuePair` returns without testing them.
    if (!entry.first)
        return result;
    // Iterators of tsl::ordered_map expose the pair as const, so the stored value is changed
    // through `value()`. Overwriting it in place keeps the key's position in the insertion order.
    if (auto found = result.find(entry.first); found != result.end())
        found.value() = found->second + entry.second;
    else
        result.insert({entry.first, entry.second});
    return result;
}

// Takes the pair by value because it may replace the key before adding; the caller's entry stays
// as it was.
template <class Map, class Pair>
Map& AddPairWithDefaultElement(Map& result, Pair entry)
{
    if (!entry.first)
        entry.first = GameInstance::DefaultDamageElement();
    // If the game instance has no default element either, the key is still empty and `AddPair`
    // drops the entry.
    return AddPair(result, entry);
}

// Scales a value that is already there. A missing key counts as nothing to scale, so the map never
// grows here.
template <class Map, class Pair>
Map& MultiplyEntry(Map& result, const Pair& entry)
{
    if (!entry.first)
        return result;
    if (auto found = result.find(entry.first); found != result.end())
        found.value() = found->second * entry.second;
    return result;
}

// Multiplies end by end: {2, 4} by {3, 5} gives {6, 20}. The ends are not reordered, so a negative
// factor can leave min above max.
MinMaxFloat MultiplyRange(const MinMaxFloat& a, const MinMaxFloat& b)
{
    MinMaxFloat result;
    result.min = a.min * b.min;
    result.max = a.max * b.max;
    return result;
}

// Feeds each entry of `combine` to `add`, which decides how an empty key and a rate are treated. A
// null or empty map leaves the result unchanged, so callers may pass an optional source directly.
template <class Map, class Add>
Map& Merge(Map& result, const Map* combine, Add add)
{
    if (combine == nullptr || combine->empty())
        return result;
    for (const auto& entry : *combine)
        add(result, std::pair(entry.first, entry.second));
    return result;
}

// Intersects the two maps and multiplies what is left: {A: 2, B: 3} by {B: 4, C: 5} becomes {B:
// 12}. A is erased in the first pass, and C is ignored in the second because `multiplyOne` adds no
// keys.
template <class Map, class MultiplyOne>
Map& MultiplyByMap(Map& result, const Map* multiply, MultiplyOne multiplyOne)
{
    // No multiplier means no common keys, so the result is emptied rather than left as it was.
    // This is the opposite of `Merge`, where a null map changes nothing.
    if (multiply == nullptr || multiply->empty()) {
        result.clear();
        return result;
    }
    // The keys are copied first because erasing from the map while iterating over it would
    // invalidate the iterators.
    std::vector<typename Map::key_type> keys;
    keys.reserve(result.size());
    for (const auto& entry : result)
        keys.push_back(entry.first);
    // Entries without a multiplier must go before the products are made, since the second loop
    // visits only the multiplier's keys and would leave them at their old values.
    for (const auto& key : keys) {
        if (!multiply->contains(key))
            result.erase(key);
    }
    for (const auto& entry : *multiply)
        multiplyOne(result, std::pair(entry.first, entry.second));
    return result;
}

// Gives a record without an element the game's default one, so that its amount is counted instead
// of being skipped as an empty key.
template <class Ref>
Ref OrDefaultElement(const Ref& element)
{
    return element ? element : GameInstance::DefaultDamageElement();
}

std::int32_t CeilToInt(float value)
{
    return static_cast<std::int32_t>(std::ceil(value));
}

}  // namespace GameDataHelpersDetail

namespace GameDataHelpers {

namespace Detail = GameDataHelpersDetail;

AttributeMap& CombineAttributes(AttributeMap& result, const GameDataPair<Attribute, float>& entry)
{
    return Detail::AddPair(result, entry);
}

CurrencyMap& CombineCurrencies(CurrencyMap& result, const GameDataPair<Currency, std::int32_t>& entry)
{
    return Detail::AddPair(result, entry);
}

// A pair with an empty element is skipped here. Records without an element still count, because
// their `ToKeyValuePair` has already put the default element in.
DamageElementMap& CombineResistances(DamageElementMap& result, const GameDataPair<DamageElement, float>& entry)
{
    return Detail::AddPair(result, entry);
}

DamageElementMap& CombineArmors(DamageElementMap& result, const GameDataPair<DamageElement, float>& entry)
{
    return Detail::AddPair(result, entry);
}

StatusEffectMap& CombineStatusEffectResistances(StatusEffectMap& result, const GameDataPair<StatusEffect, float>& entry)
{
    return Detail::AddPair(result, entry);
}

// The key is a BuffRemoval value, not a reference, so there is no empty key to test and `AddPair`
// is not used. The first record stored stays as the key; later equal ones add only their chance.
BuffRemovalMap& CombineBuffRemovals(BuffRemovalMap& result, const std::pair<BuffRemoval, float>& entry)
{
    if (auto found = result.find(entry.first); found != result.end())
        found.value() = found->second + entry.second;
    else
        result.insert(entry);
    return result;
}

SkillLevelMap& CombineSkills(SkillLevelMap& result, const GameDataPair<BaseSkill, std::int32_t>& entry)
{
    return Detail::AddPair(result, entry);
}

ItemAmountMap& CombineItems(ItemAmountMap& result, const GameDataPair<BaseItem, std::int32_t>& entry)
{
    return Detail::AddPair(result, entry);
}

AmmoTypeMap& CombineAmmoTypes(AmmoTypeMap& result, const GameDataPair<AmmoType, std::int32_t>& entry)
{
    return Detail::AddPair(result, entry);
}

// Unlike resistances and armours, a pair with an empty element is credited to the default element
// here, even when it did not come from a record.
DamageElementMap& CombineDamageInflictions(DamageElementMap& result, const GameDataPair<DamageElement, float>& entry)
{
    return Detail::AddPairWithDefaultElement(result, entry);
}

// The rate is applied before the addition, so it scales the new entry and not what the map already
// holds: adding {10, 20} at 0.5 to {1, 1} gives {6, 11}.
DamageMap& CombineDamages(DamageMap& result, const GameDataPair<DamageElement, MinMaxFloat>& entry, float rate)
{
    return Detail::AddPairWithDefaultElement(result, std::pair(entry.first, entry.second * rate));
}

AttributeMap& MultiplyAttributes(AttributeMap& result, const GameDataPair<Attribute, float>& entry)
{
    return Detail::MultiplyEntry(result, entry);
}

DamageElementMap& MultiplyArmors(DamageElementMap& result, const GameDataPair<DamageElement, float>& entry)
{
    return Detail::MultiplyEntry(result, entry);
}

// Follows `MultiplyEntry`, but the values are ranges, so each end is multiplied by its own factor
// through `MultiplyRange`.
DamageMap& MultiplyDamages(DamageMap& result, const GameDataPair<DamageElement, MinMaxFloat>& entry)
{
    if (!entry.first)
        return result;
    if (auto found = result.find(entry.first); found != result.end())
        found.value() = Detail::MultiplyRange(found->second, entry.second);
    return result;
}

// The lambda calls the pair overload above, so a merge follows the same rules as adding the
// entries one at a time. The other map merges work alike.
AttributeMap& CombineAttributes(AttributeMap& result, const AttributeMap* combine)
{
    return Detail::Merge(result, combine, [](AttributeMap& map, const auto& pair) { CombineAttributes(map, pair); });
}

DamageElementMap& CombineResistances(DamageElementMap& result, const DamageElementMap* combine)
{
    return Detail::Merge(result, combine,
                         [](DamageElementMap& map, const auto& pair) { CombineResistances(map, pair); });
}

DamageElementMap& CombineArmors(DamageElementMap& result, const DamageElementMap* combine)
{
    return Detail::Merge(result, combine, [](DamageElementMap& map, const auto& pair) { CombineArmors(map, pair); });
}

SkillLevelMap& CombineSkills(SkillLevelMap& result, const SkillLevelMap* combine)
{
    return Detail::Merge(result, combine, [](SkillLevelMap& map, const auto& pair) { CombineSkills(map, pair); });
}

StatusEffectMap& CombineStatusEffectResistances(StatusEffectMap& result, const StatusEffectMap* combine)
{
    return Detail::Merge(result, combine,
                         [](StatusEffectMap& map, const auto& pair) { CombineStatusEffectResistances(map, pair); });
}

ItemAmountMap& CombineItems(ItemAmountMap& result, const ItemAmountMap* combine)
{
    return Detail::Merge(result, combine, [](ItemAmountMap& map, const auto& pair) { CombineItems(map, pair); });
}

DamageElementMap& CombineDamageInflictions(DamageElementMap& result, const DamageElementMap* combine)
{
    return Detail::Merge(result, combine,
                         [](DamageElementMap& map, const auto& pair) { CombineDamageInflictions(map, pair); });
}

// `rate` scales every entry of `combine` as it is added; the amounts already in the result keep
// their size.
DamageMap& CombineDamages(DamageMap& result, const DamageMap* combine, float rate)
{
    return Detail::Merge(result, combine,
                         [rate](DamageMap& map, const auto& pair) { CombineDamages(map, pair, rate); });
}

// Narrows as well as scales: an attribute that `multiply` lacks is removed from the result, so a
// multiplier map has to list an attribute with 1 to keep it unchanged.
AttributeMap& MultiplyAttributes(AttributeMap& result, const AttributeMap* multiply)
{
    return Detail::MultiplyByMap(result, multiply,
                                 [](AttributeMap& map, const auto& pair) { MultiplyAttributes(map, pair); });
}

DamageElementMap& MultiplyArmors(DamageElementMap& result, const DamageElementMap* multiply)
{
    return Detail::MultiplyByMap(result, multiply,
                                 [](DamageElementMap& map, const auto& pair) { MultiplyArmors(map, pair); });
}

DamageMap& MultiplyDamages(DamageMap& result, const DamageMap* multiply)
{
    return Detail::MultiplyByMap(result, multiply,
                                 [](DamageMap& map, const auto& pair) { MultiplyDamages(map, pair); });
}

// The default element is filled in already here, so the pair can also be used without passing
// through a Combine call.
GameDataPair<DamageElement, MinMaxFloat> ToKeyValuePair(const DamageAmount& source, float rate)
{
    return {Detail::OrDefaultElement(source.damageElement), source.amount * rate};
}

// The level picks the amount first and the rate scales it afterwards: an amount of {4, 6} at the
// given level and a rate of 0.5 gives {2, 3}.
GameDataPair<DamageElement, MinMaxFloat> ToKeyValuePair(const DamageIncremental& source, std::int32_t level, float rate)
{
    return {Detail::OrDefaultElement(source.damageElement), source.amount.GetAmount(level) * rate};
}

// The record's own `rate` is the value of the pair; no outside scaling is applied to it.
GameDataPair<DamageElement, float> ToKeyValuePair(const DamageInflictionAmount& source)
{
    return {Detail::OrDefaultElement(source.damageElement), source.rate};
}

GameDataPair<DamageElement, float> ToKeyValuePair(const DamageInflictionIncremental& source, std::int32_t level)
{
    return {Detail::OrDefaultElement(source.damageElement), source.rate.GetAmount(level)};
}

GameDataPair<Attribute, float> ToKeyValuePair(const AttributeAmount& source, float rate)
{
    // The empty pair has a null key and a zero value, and `CombineAttributes` skips it. Code that
    // uses the pair directly has to test the key.
    if (!source.attribute)
        return {};
    return {source.attribute, source.amount * rate};
}

GameDataPair<Attribute, float> ToKeyValuePair(const AttributeIncremental& source, std::int32_t level, float rate)
{
    if (!source.attribute)
        return {};
    return {source.attribute, source.amount.GetAmount(level) * rate};
}

// A missing currency is passed on as an empty key, which `CombineCurrencies` drops. The amount is
// scaled as a float and rounded up: 5 at 0.5 becomes 3.
GameDataPair<Currency, std::int32_t> ToKeyValuePair(const CurrencyAmount& source, float rate)
{
    return {source.currency, Detail::CeilToInt(static_cast<float>(source.amount) * rate)};
}

// A resistance without an element counts for the default element, although the pair form of
// `CombineResistances` would skip an empty one.
GameDataPair<DamageElement, float> ToKeyValuePair(const ResistanceAmount& source, float rate)
{
    return {Detail::OrDefaultElement(source.damageElement), source.amount * rate};
}

GameDataPair<DamageElement, float> ToKeyValuePair(const ArmorAmount& source, float rate)
{
    return {Detail::OrDefaultElement(source.damageElement), source.amount * rate};
}

GameDataPair<DamageElement, float> ToKeyValuePair(const ResistanceIncremental& source, std::int32_t level, float rate)
{
    return {Detail::OrDefaultElement(source.damageElement), source.amount.GetAmount(level) * rate};
}

GameDataPair<DamageElement, float> ToKeyValuePair(const ArmorIncremental& source, std::int32_t level, float rate)
{
    return {Detail::OrDefaultElement(source.damageElement), source.amount.GetAmount(level) * rate};
}

GameDataPair<BaseSkill, std::int32_t> ToKeyValuePair(const SkillLevel& source, float rate)
{
    if (!source.skill)
        return {};
    return {source.skill, Detail::CeilToInt(static_cast<float>(source.level) * rate)};
}

// `level` is the level of the thing that grants the skill, while `source.level` yields the granted
// skill level for it. A granted level of 5 at rate 0.5 becomes 3.
GameDataPair<BaseSkill, std::int32_t> ToKeyValuePair(const SkillIncremental& source, std::int32_t level, float rate)
{
    if (!source.skill)
        return {};
    return {source.skill, Detail::CeilToInt(static_cast<float>(source.level.GetAmount(level)) * rate)};
}

GameDataPair<StatusEffect, float> ToKeyValuePair(const StatusEffectResistanceAmount& source, float rate)
{
    if (!source.statusEffect)
        return {};
    return {source.statusEffect, source.amount * rate};
}

GameDataPair<StatusEffect, float> ToKeyValuePair(const StatusEffectResistanceIncremental& source, std::int32_t level,
                                                 float rate)
{
    if (!source.statusEffect)
        return {};
    return {source.statusEffect, source.amount.GetAmount(level) * rate};
}

// The whole record becomes the key, and the pair's value is its removal chance at `level` times
// `rate`. There is no empty case, as the key is a value.
std::pair<BuffRemoval, float> ToKeyValuePair(const BuffRemoval& source, std::int32_t level, float rate)
{
    return {source, source.removalChance.GetAmount(level) * rate};
}

GameDataPair<BaseItem, std::int32_t> ToKeyValuePair(const ItemAmount& source)
{
    if (!source.item)
        return {};
    return {source.item, source.amount};
}

GameDataPair<AmmoType, std::int32_t> ToKeyValuePair(const AmmoTypeAmount& source)
{
    if (!source.ammoType)
        return {};
    return {source.ammoType, source.amount};
}

// The level is taken as authored, with neither a rate nor rounding.
GameDataPair<BaseSkill, std::int32_t> ToKeyValuePair(const MonsterSkill& source)
{
    if (!source.skill)
        return {};
    return {source.skill, source.level};
}

SkillLevelMap& CombineSkills(std::span<const MonsterSkill> sources, SkillLevelMap& result)
{
    for (const MonsterSkill& source : sources)
        CombineSkills(result, ToKeyValuePair(source));
    return result;
}

GameDataPair<BaseSkill, std::int32_t> ToKeyValuePair(const PetSkill& source)
{
    if (!source.skill)
        return {};
    return {source.skill, source.level};
}

SkillLevelMap& CombineSkills(std::span<const PetSkill> sources, SkillLevelMap& result)
{
    for (const PetSkill& source : sources)
        CombineSkills(result, ToKeyValuePair(source));
    return result;
}

// Scaling happens in `ToKeyValuePair`, so the rate passed on must be 1. Passing `rate` again would
// apply it twice: {10, 20} at 0.5 would end as {2.5, 5} instead of {5, 10}.
DamageMap& CombineDamages(std::span<const DamageAmount> sources, DamageMap& result, float rate)
{
    for (const DamageAmount& source : sources)
        CombineDamages(result, ToKeyValuePair(source, rate), 1);
    return result;
}

// As in the overload above, level and rate are both settled in the pair, hence the closing 1.
DamageMap& CombineDamages(std::span<const DamageIncremental> sources, DamageMap& result, std::int32_t level, float rate)
{
    for (const DamageIncremental& source : sources)
        CombineDamages(result, ToKeyValuePair(source, level, rate), 1);
    return result;
}

// An infliction without an element ends up under the default element and sums with records that
// name that element.
DamageElementMap& CombineDamageInflictions(std::span<const DamageInflictionIncremental> sources,
                                           DamageElementMap& result, std::int32_t level)
{
    for (const DamageInflictionIncremental& source : sources)
        CombineDamageInflictions(result, ToKeyValuePair(source, level));
    return result;
}

AttributeMap& CombineAttributes(std::span<const AttributeAmount> sources, AttributeMap& result, float rate)
{
    for (const AttributeAmount& source : sources)
        CombineAttributes(result, ToKeyValuePair(source, rate));
    return result;
}

AttributeMap& CombineAttributes(std::span<const AttributeIncremental> sources, AttributeMap& result, std::int32_t level,
                                float rate)
{
    for (const AttributeIncremental& source : sources)
        CombineAttributes(result, ToKeyValuePair(source, level, rate));
    return result;
}

// Each record is rounded up before it is added, so splitting an amount can raise the total: two
// records of 3 at rate 0.5 give 2 + 2 = 4, while one record of 6 gives 3.
CurrencyMap& CombineCurrencies(std::span<const CurrencyAmount> sources, CurrencyMap& result, float rate)
{
    for (const CurrencyAmount& source : sources)
        CombineCurrencies(result, ToKeyValuePair(source, rate));
    return result;
}

// `result` is added to, not cleared, so the caller starts with an empty map for a fresh total or
// passes a filled one to continue it.
DamageElementMap& CombineResistances(std::span<const ResistanceAmount> sources, DamageElementMap& result, float rate)
{
    for (const ResistanceAmount& source : sources)
        CombineResistances(result, ToKeyValuePair(source, rate));
    return result;
}

DamageElementMap& CombineResistances(std::span<const ResistanceIncremental> sources, DamageElementMap& result,
                                     std::int32_t level, float rate)
{
    for (const ResistanceIncremental& source : sources)
        CombineResistances(result, ToKeyValuePair(source, level, rate));
    return result;
}

DamageElementMap& CombineArmors(std::span<const ArmorAmount> sources, DamageElementMap& result, float rate)
{
    for (const ArmorAmount& source : sources)
        CombineArmors(result, ToKeyValuePair(source, rate));
    return result;
}

DamageElementMap& CombineArmors(std::span<const ArmorIncremental> sources, DamageElementMap& result, std::int32_t level,
                                float rate)
{
    for (const ArmorIncremental& source : sources)
        CombineArmors(result, ToKeyValuePair(source, level, rate));
    return result;
}

StatusEffectMap& CombineStatusEffectResistances(std::span<const StatusEffectResistanceAmount> sources,
                                                StatusEffectMap& result, float rate)
{
    for (const StatusEffectResistanceAmount& source : sources)
        CombineStatusEffectResistances(result, ToKeyValuePair(source, rate));
    return result;
}

StatusEffectMap& CombineStatusEffectResistances(std::span<const StatusEffectResistanceIncremental> sources,
                                                StatusEffectMap& result, std::int32_t level, float rate)
{
    for (const StatusEffectResistanceIncremental& source : sources)
        CombineStatusEffectResistances(result, ToKeyValuePair(source, level, rate));
    return result;
}

// Rounding is done per record here too: two records of level 1 for one skill at rate 0.5 add up to
// level 2.
SkillLevelMap& CombineSkills(std::span<const SkillLevel> sources, SkillLevelMap& result, float rate)
{
    for (const SkillLevel& source : sources)
        CombineSkills(result, ToKeyValuePair(source, rate));
    return result;
}

SkillLevelMap& CombineSkills(std::span<const SkillIncremental> sources, SkillLevelMap& result, std::int32_t level,
                             float rate)
{
    for (const SkillIncremental& source : sources)
        CombineSkills(result, ToKeyValuePair(source, level, rate));
    return result;
}

// Chances of equal removals are summed without a cap: 0.6 and 0.6 are stored as 1.2.
BuffRemovalMap& CombineBuffRemovals(std::span<const BuffRemoval> sources, BuffRemovalMap& result, std::int32_t level,
                                    float rate)
{
    for (const BuffRemoval& source : sources)
        CombineBuffRemovals(result, ToKeyValuePair(source, level, rate));
    return result;
}

// Records of one item share an entry even when their item levels differ, since the pair carries
// only the item and the amount.
ItemAmountMap& CombineItems(std::span<const ItemAmount> sources, ItemAmountMap& result)
{
    for (const ItemAmount& source : sources)
        CombineItems(result, ToKeyValuePair(source));
    return result;
}

AmmoTypeMap& CombineAmmoTypes(std::span<const AmmoTypeAmount> sources, AmmoTypeMap& result)
{
    for (const AmmoTypeAmount& source : sources)
        CombineAmmoTypes(result, ToKeyValuePair(source));
    return result;
}

// Builds the weights that `GetEffectivenessDamage` reads. Two records for one attribute add up, so
// 0.5 and 0.25 weigh as 0.75.
AttributeMap& CombineDamageEffectivenessAttributes(std::span<const DamageEffectivenessAttribute> sources,
                                                   AttributeMap& result)
{
    for (const DamageEffectivenessAttribute& source : sources) {
        if (source.attribute)
            CombineAttributes(result, std::pair(source.attribute, source.effectiveness));
    }
    return result;
}

// With effectiveness {A: 2} and a character holding {A: 10, B: 5}, the result is 20: B has no
// weight and adds nothing. A negative weight lowers the sum.
float GetEffectivenessDamage(const AttributeMap* effectivenessAttributes, const AttributeMap* characterAttributes)
{
    if (effectivenessAttributes == nullptr || characterAttributes == nullptr)
        return 0;
    float damage = 0;
    for (const auto& [attribute, amount] : *characterAttributes) {
        if (!attribute)
            continue;
        if (auto found = effectivenessAttributes->find(attribute); found != effectivenessAttributes->end())
            damage += found->second * amount;
    }
    return damage;
}

// Adds the same flat bonus to both ends, which shifts the range and keeps its width: {10, 15} with
// a bonus of 20 becomes {30, 35}. The work is done on a copy, so the authored damage is not
// changed. When either map is null the bonus is 0 and the pure damage is returned.
GameDataPair<DamageElement, MinMaxFloat> GetDamageWithEffectiveness(const AttributeMap* effectivenessAttributes,
                                                                    const AttributeMap* characterAttributes,
                                                                    const DamageAmount& pureDamage)
{
    const float effectivenessDamage = GetEffectivenessDamage(effectivenessAttributes, characterAttributes);
    MinMaxFloat amount = pureDamage.amount;
    amount.min += effectivenessDamage;
    amount.max += effectivenessDamage;
    return {Detail::OrDefaultElement(pureDamage.damageElement), amount};
}

// Adds up all elements, min with min and max with max: {1, 3} and {2, 5} give {3, 8}. A null or
// empty map returns the starting value.
MinMaxFloat GetSumDamages(const DamageMap* damages)
{
    MinMaxFloat sum{};
    if (damages == nullptr || damages->empty())
        return sum;
    for (const auto& entry : *damages) {
        sum.min += entry.second.min;
        sum.max += entry.second.max;
    }
    return sum;
}

}  // namespace GameDataHelpers

}  // namespace Korvane
