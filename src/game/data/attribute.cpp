/*
 * Turns attribute points into the bonuses they grant, for one attribute or for a whole map of
 * them. The map forms call the single-attribute form for each entry and merge the partial results,
 * so a null attribute or a null map adds nothing. Results are built in fresh values and returned,
 * which leaves the attribute data untouched.
 */
#include "game/data/attribute.h"

#include "engine/base/describe.h"
#include "game/data/damage_element.h"
#include "game/data/status_effect.h"

#include <cmath>

namespace Korvane {

namespace AttributeExtensions {

namespace AttributeExtensionsDetail {

// Rounds up so that a level that has only been started counts in full: 2.0 gives 2, 2.1 gives 3
// and 0.4 gives 1, while -0.4 gives 0.
std::int32_t LevelOfAmount(float amount)
{
    return static_cast<std::int32_t>(std::ceil(amount));
}

// Callers name Map explicitly, which fixes the type of `combine`; a lambda passed there must
// capture nothing, or it cannot convert to the function pointer. Attributes are handed on without
// a null check, so `perAttribute` has to accept null.
template <class Map, class PerAttribute>
Map SumOverAttributes(const AttributeMap* amounts, PerAttribute perAttribute, Map& (*combine)(Map&, const Map*))
{
    Map result;
    if (amounts == nullptr)
        return result;
    for (const auto& [attribute, amount] : *amounts) {
        const Map single = perAttribute(attribute.Get(), amount);
        // `single` dies at the end of this iteration, so its address is good only during the call.
        combine(result, &single);
    }
    return result;
}

}  // namespace AttributeExtensionsDetail

namespace Detail = AttributeExtensionsDetail;

CharacterStats GetStats(const Attribute* attribute, float amount)
{
    if (attribute == nullptr)
        return CharacterStats();
    // The amount is not rounded here: 2.5 points give two and a half times the per-level stats,
    // while the resistances of the same attribute are read at level 3.
    return attribute->statsIncreaseEachLevel * amount;
}

CharacterStats GetStats(const AttributeAmount& attributeAmount)
{
    return GetStats(attributeAmount.attribute.Get(), attributeAmount.amount);
}

CharacterStats GetStats(const AttributeIncremental& attributeIncremental, std::int32_t level)
{
    // The level only selects the amount; it is that amount which then scales the stats.
    return GetStats(attributeIncremental.attribute.Get(), attributeIncremental.amount.GetAmount(level));
}

CharacterStats GetStats(const AttributeMap* amounts)
{
    CharacterStats result;
    if (amounts == nullptr)
        return result;
    for (const auto& [attribute, amount] : *amounts)
        result = result + GetStats(attribute.Get(), amount);
    return result;
}

DamageElementMap GetIncreaseResistances(const Attribute* attribute, float amount)
{
    DamageElementMap result;
    if (attribute != nullptr)
        GameDataHelpers::CombineResistances(attribute->increaseResistances, result, Detail::LevelOfAmount(amount), 1);
    return result;
}

DamageElementMap GetIncreaseArmors(const Attribute* attribute, float amount)
{
    DamageElementMap result;
    if (attribute != nullptr)
        GameDataHelpers::CombineArmors(attribute->increaseArmors, result, Detail::LevelOfAmount(amount), 1);
    return result;
}

DamageMap GetIncreaseDamages(const Attribute* attribute, float amount)
{
    DamageMap result;
    if (attribute != nullptr)
        GameDataHelpers::CombineDamages(attribute->increaseDamages, result, Detail::LevelOfAmount(amount), 1);
    return result;
}

StatusEffectMap GetIncreaseStatusEffectResistances(const Attribute* attribute, float amount)
{
    StatusEffectMap result;
    if (attribute != nullptr)
        GameDataHelpers::CombineStatusEffectResistances(attribute->increaseStatusEffectResistances, result,
                                                        Detail::LevelOfAmount(amount), 1);
    return result;
}

// Each attribute is rounded before the merge: two attributes with 1.2 and 1.5 points are both read
// at level 2, and their total of 2.7 is never used as a level.
DamageElementMap GetIncreaseResistances(const AttributeMap* amounts)
{
    return Detail::SumOverAttributes<DamageElementMap>(
        amounts, [](const Attribute* attribute, float amount) { return GetIncreaseResistances(attribute, amount); },
        &GameDataHelpers::CombineResistances);
}

DamageElementMap GetIncreaseArmors(const AttributeMap* amounts)
{
    return Detail::SumOverAttributes<DamageElementMap>(
        amounts, [](const Attribute* attribute, float amount) { return GetIncreaseArmors(attribute, amount); },
        &GameDataHelpers::CombineArmors);
}

DamageMap GetIncreaseDamages(const AttributeMap* amounts)
{
    // The damage merge takes a third argument and so does not fit the two-parameter pointer; this
    // lambda supplies it.
    return Detail::SumOverAttributes<DamageMap>(
        amounts, [](const Attribute* attribute, float amount) { return GetIncreaseDamages(attribute, amount); },
        [](DamageMap& result, const DamageMap* combine) -> DamageMap& {
            return GameDataHelpers::CombineDamages(result, combine, 1);
        });
}

StatusEffectMap GetIncreaseStatusEffectResistances(const AttributeMap* amounts)
{
    return Detail::SumOverAttributes<StatusEffectMap>(
        amounts,
        [](const Attribute* attribute, float amount) { return GetIncreaseStatusEffectResistances(attribute, amount); },
        &GameDataHelpers::CombineStatusEffectResistances);
}

}  // namespace AttributeExtensions

DESCRIBE(Attribute, BaseGameData,
         FIELDS(battlePointScore, statsIncreaseEachLevel, increaseResistances, increaseArmors, increaseDamages,
                increaseStatusEffectResistances, maxAmount, cannotReset));

}  // namespace Korvane
