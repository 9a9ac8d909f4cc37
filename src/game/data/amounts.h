#pragma once

#include "engine/base/ref.h"
#include "game/core/incremental_values.h"

#include <cstdint>

namespace Engine {
class SeededRandom;
}

namespace Korvane {

class Attribute;
class Currency;
class DamageElement;
class StatusEffect;
class BaseItem;
class AmmoType;
class BaseSkill;
class MonsterCharacter;

// Authored pairs of one data object and a value. Plain values; the data object may be empty, and an empty one is
// skipped by the helpers (damage, armour and resistance records use the default damage element instead).

struct AttributeAmount {
    Engine::Ref<Attribute> attribute;
    float amount = 0;
};

struct AttributeIncremental {
    Engine::Ref<Attribute> attribute;
    IncrementalFloat amount;
};

/// A rolled attribute bonus: `Apply` first, then `GetRandomedAmount`, from one generator in that order.
struct AttributeRandomAmount {
    Engine::Ref<Attribute> attribute;
    float minAmount = 0;
    float maxAmount = 0;
    float applyRate = 0;

    bool Apply(Engine::SeededRandom& random) const;
    AttributeAmount GetRandomedAmount(Engine::SeededRandom& random) const;
};

struct CurrencyAmount {
    Engine::Ref<Currency> currency;
    std::int32_t amount = 0;
};

/// A random reward of a custom currency. The range is normalised so that it never fails (see GetMinMaxAmount).
struct CurrencyRandomAmount {
    Engine::Ref<Currency> currency;
    std::int32_t minAmount = 0;
    std::int32_t maxAmount = 0;

    /// max is at least 1 and at least min; a min of 0 or less becomes max.
    void GetMinMaxAmount(std::int32_t& min, std::int32_t& max) const;
    /// In [min, max) from the global random source; max only when min equals max.
    std::int32_t GetRandomedAmount() const;
};

// Armour and resistance records have one form and one rule: an amount per damage element. The tag keeps the two
// kinds distinct types, so that what takes armour does not take resistance.
struct ArmorTag {};
struct ResistanceTag {};

template <class Tag>
struct DamageElementAmount {
    Engine::Ref<DamageElement> damageElement;
    float amount = 0;
};

template <class Tag>
struct DamageElementIncremental {
    Engine::Ref<DamageElement> damageElement;
    IncrementalFloat amount;
};

template <class Tag>
struct DamageElementRandomAmount {
    Engine::Ref<DamageElement> damageElement;
    float minAmount = 0;
    float maxAmount = 0;
    float applyRate = 0;

    bool Apply(Engine::SeededRandom& random) const;
    DamageElementAmount<Tag> GetRandomedAmount(Engine::SeededRandom& random) const;
};

using ArmorAmount = DamageElementAmount<ArmorTag>;
using ArmorIncremental = DamageElementIncremental<ArmorTag>;
using ArmorRandomAmount = DamageElementRandomAmount<ArmorTag>;
using ResistanceAmount = DamageElementAmount<ResistanceTag>;
using ResistanceIncremental = DamageElementIncremental<ResistanceTag>;
using ResistanceRandomAmount = DamageElementRandomAmount<ResistanceTag>;

struct DamageAmount {
    Engine::Ref<DamageElement> damageElement;
    MinMaxFloat amount;
};

struct DamageIncremental {
    Engine::Ref<DamageElement> damageElement;
    IncrementalMinMaxFloat amount;
};

/// Rolls the minimum from `minAmount` and the maximum from `maxAmount`.
struct DamageRandomAmount {
    Engine::Ref<DamageElement> damageElement;
    MinMaxFloat minAmount;
    MinMaxFloat maxAmount;
    float applyRate = 0;

    bool Apply(Engine::SeededRandom& random) const;
    DamageAmount GetRandomedAmount(Engine::SeededRandom& random) const;
};

struct DamageInflictionAmount {
    Engine::Ref<DamageElement> damageElement;
    float rate = 0;
};

struct DamageInflictionIncremental {
    Engine::Ref<DamageElement> damageElement;
    IncrementalFloat rate;
};

struct DamageEffectivenessAttribute {
    Engine::Ref<Attribute> attribute;
    float effectiveness = 0;
};

struct StatusEffectApplying {
    Engine::Ref<StatusEffect> statusEffect;
    IncrementalInt buffLevel;
};

struct StatusEffectResistanceAmount {
    Engine::Ref<StatusEffect> statusEffect;
    float amount = 0;
};

struct StatusEffectResistanceIncremental {
    Engine::Ref<StatusEffect> statusEffect;
    IncrementalFloat amount;
};

struct ItemAmount {
    Engine::Ref<BaseItem> item;
    std::int32_t level = 0;
    std::int32_t amount = 0;
};

struct AmmoTypeAmount {
    Engine::Ref<AmmoType> ammoType;
    std::int32_t amount = 0;
};

struct SkillLevel {
    Engine::Ref<BaseSkill> skill;
    std::int32_t level = 0;
};

struct SkillIncremental {
    Engine::Ref<BaseSkill> skill;
    IncrementalInt level;
};

/// A rolled skill level: minLevel inclusive, maxLevel exclusive; throws std::out_of_range when min > max.
struct SkillRandomLevel {
    Engine::Ref<BaseSkill> skill;
    std::int32_t minLevel = 0;
    std::int32_t maxLevel = 0;
    float applyRate = 0;

    bool Apply(Engine::SeededRandom& random) const;
    SkillLevel GetRandomedAmount(Engine::SeededRandom& random) const;
};

struct MonsterCharacterAmount {
    Engine::Ref<MonsterCharacter> monster;
    std::int32_t amount = 0;
};

}  // namespace Korvane
