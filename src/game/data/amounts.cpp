/*
 * Rolls the random records into plain amounts and describes the records' fields to the engine. For
 * the records with a rate, a caller asks Apply whether the record counts and then
 * GetRandomedAmount for the value, both drawing from the generator passed in, so the order of
 * calls decides the result for a given seed. Currency rewards have no rate and draw from the
 * global source instead.
 */
#include "game/data/amounts.h"

#include "engine/base/describe.h"
#include "engine/base/random.h"
#include "game/core/generic_utils.h"
#include "game/data/attribute.h"
#include "game/data/currency.h"
#include "game/data/damage_element.h"
#include "game/data/items/ammo_type.h"
#include "game/data/items/base_item.h"
#include "game/data/status_effect.h"

namespace Korvane {

namespace amounts_cpp {

/// Every rolled record is kept when a draw in [0, 1) does not exceed its rate.
bool RollApply(Engine::SeededRandom& random, float applyRate)
{
    // A rate of 1 keeps every draw, and a rate of 0 keeps only a draw of exactly 0.
    return random.NextDouble() <= applyRate;
}

/// The float-range records (attribute, armour, resistance) roll one amount between their bounds.
template <class Rolled, class Key>
Rolled RollAmount(const Key& key, float minAmount, float maxAmount, Engine::SeededRandom& random)
{
    // Filled by position: Rolled must have the key as its first member and the float amount as its
    // second.
    return {key, GenericUtils::RandomFloat(random, minAmount, maxAmount)};
}

}  // namespace amounts_cpp

// Each call uses up a draw, so calling it again for the same record may answer differently and
// shifts the rolls that follow.
bool AttributeRandomAmount::Apply(Engine::SeededRandom& random) const
{
    return amounts_cpp::RollApply(random, applyRate);
}

AttributeAmount AttributeRandomAmount::GetRandomedAmount(Engine::SeededRandom& random) const
{
    return amounts_cpp::RollAmount<AttributeAmount>(attribute, minAmount, maxAmount, random);
}

template <class Tag>
bool DamageElementRandomAmount<Tag>::Apply(Engine::SeededRandom& random) const
{
    return amounts_cpp::RollApply(random, applyRate);
}

template <class Tag>
DamageElementAmount<Tag> DamageElementRandomAmount<Tag>::GetRandomedAmount(Engine::SeededRandom& random) const
{
    return amounts_cpp::RollAmount<DamageElementAmount<Tag>>(damageElement, minAmount, maxAmount, random);
}

// The member templates are defined in this source, so other sources can link only against the tags
// instantiated here; a new tag needs its own line.
template struct DamageElementRandomAmount<ArmorTag>;
template struct DamageElementRandomAmount<ResistanceTag>;

bool DamageRandomAmount::Apply(Engine::SeededRandom& random) const
{
    return amounts_cpp::RollApply(random, applyRate);
}

DamageAmount DamageRandomAmount::GetRandomedAmount(Engine::SeededRandom& random) const
{
    MinMaxFloat amount;
    // Two separate draws, the minimum first; swapping them would change the results for a given
    // seed.
    amount.min = GenericUtils::RandomFloat(random, minAmount.min, minAmount.max);
    amount.max = GenericUtils::RandomFloat(random, maxAmount.min, maxAmount.max);
    return {damageElement, amount};
}

bool SkillRandomLevel::Apply(Engine::SeededRandom& random) const
{
    return amounts_cpp::RollApply(random, applyRate);
}

SkillLevel SkillRandomLevel::GetRandomedAmount(Engine::SeededRandom& random) const
{
    return {skill, GenericUtils::RandomInt(random, minLevel, maxLevel)};
}

// The steps build on each other. Authored 5 and 3 become 5 and 5; 0 and 10 become 10 and 10, a
// fixed reward; 0 and 0 become 1 and 1.
void CurrencyRandomAmount::GetMinMaxAmount(std::int32_t& min, std::int32_t& max) const
{
    min = minAmount;
    max = maxAmount < 1 ? 1 : maxAmount;
    if (max < min)
        max = min;
    // Must come last, as it copies the max that the steps above have settled.
    if (min <= 0)
        min = max;
}

std::int32_t CurrencyRandomAmount::GetRandomedAmount() const
{
    std::int32_t min = 0;
    std::int32_t max = 0;
    GetMinMaxAmount(min, max);
    // For 2 and 5 this gives 2, 3 or 4. No seeded generator is involved, so a seed does not
    // reproduce the reward.
    return Engine::Random::Range(min, max);
}

// A member left out of its FIELDS list is not seen by the field walks in ReflectionUtils, and the
// order listed is the order in which they visit.
DESCRIBE_RECORD(AttributeAmount, FIELDS(attribute, amount));
DESCRIBE_RECORD(AttributeIncremental, FIELDS(attribute, amount));
DESCRIBE_RECORD(AttributeRandomAmount, FIELDS(attribute, minAmount, maxAmount, applyRate));
DESCRIBE_RECORD(CurrencyAmount, FIELDS(currency, amount));
DESCRIBE_RECORD(CurrencyRandomAmount, FIELDS(currency, minAmount, maxAmount));
// The armour and resistance names are aliases of one template with different tags, hence distinct
// types that each need a description.
DESCRIBE_RECORD(ArmorAmount, FIELDS(damageElement, amount));
DESCRIBE_RECORD(ArmorIncremental, FIELDS(damageElement, amount));
DESCRIBE_RECORD(ArmorRandomAmount, FIELDS(damageElement, minAmount, maxAmount, applyRate));
DESCRIBE_RECORD(ResistanceAmount, FIELDS(damageElement, amount));
DESCRIBE_RECORD(ResistanceIncremental, FIELDS(damageElement, amount));
DESCRIBE_RECORD(ResistanceRandomAmount, FIELDS(damageElement, minAmount, maxAmount, applyRate));
DESCRIBE_RECORD(DamageAmount, FIELDS(damageElement, amount));
DESCRIBE_RECORD(DamageIncremental, FIELDS(damageElement, amount));
DESCRIBE_RECORD(DamageRandomAmount, FIELDS(damageElement, minAmount, maxAmount, applyRate));
DESCRIBE_RECORD(DamageInflictionAmount, FIELDS(damageElement, rate));
DESCRIBE_RECORD(DamageInflictionIncremental, FIELDS(damageElement, rate));
DESCRIBE_RECORD(DamageEffectivenessAttribute, FIELDS(attribute, effectiveness));
DESCRIBE_RECORD(StatusEffectApplying, FIELDS(statusEffect, buffLevel));
DESCRIBE_RECORD(StatusEffectResistanceAmount, FIELDS(statusEffect, amount));
DESCRIBE_RECORD(StatusEffectResistanceIncremental, FIELDS(statusEffect, amount));
DESCRIBE_RECORD(ItemAmount, FIELDS(item, level, amount));
DESCRIBE_RECORD(AmmoTypeAmount, FIELDS(ammoType, amount));
// The skill records are described with the skills.

}  // namespace Korvane
