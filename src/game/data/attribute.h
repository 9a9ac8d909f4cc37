#pragma once

#include "game/data/amounts.h"
#include "game/data/base_game_data.h"
#include "game/data/character_stats.h"
#include "game/data/game_data_helpers.h"

#include <cstdint>
#include <vector>

namespace Korvane {

/// A character attribute (strength, endurance ...): what each point of it gives.
class Attribute : public BaseGameData {
public:
    float battlePointScore = 10;
    CharacterStats statsIncreaseEachLevel;
    std::vector<ResistanceIncremental> increaseResistances;
    std::vector<ArmorIncremental> increaseArmors;
    std::vector<DamageIncremental> increaseDamages;
    std::vector<StatusEffectResistanceIncremental> increaseStatusEffectResistances;
    std::int32_t maxAmount = 0;  ///< 0 or less: no limit.
    bool cannotReset = false;    ///< Keeps its points when a character's attributes are reset.

    float BattlePointScore() const { return battlePointScore; }
    const CharacterStats& StatsIncreaseEachLevel() const { return statsIncreaseEachLevel; }
    const std::vector<ResistanceIncremental>& IncreaseResistances() const { return increaseResistances; }
    const std::vector<ArmorIncremental>& IncreaseArmors() const { return increaseArmors; }
    const std::vector<DamageIncremental>& IncreaseDamages() const { return increaseDamages; }
    const std::vector<StatusEffectResistanceIncremental>& IncreaseStatusEffectResistances() const
    {
        return increaseStatusEffectResistances;
    }
    std::int32_t MaxAmount() const { return maxAmount; }
    bool CannotReset() const { return cannotReset; }
};

/// What attribute points give. Stats scale with the (fractional) amount; resistances, armours, damages and status
/// effect resistances read the attribute's entries at the amount rounded up to a whole level.
namespace AttributeExtensions {

CharacterStats GetStats(const Attribute* attribute, float amount);
CharacterStats GetStats(const AttributeAmount& attributeAmount);
CharacterStats GetStats(const AttributeIncremental& attributeIncremental, std::int32_t level);
CharacterStats GetStats(const AttributeMap* amounts);

DamageElementMap GetIncreaseResistances(const Attribute* attribute, float amount);
DamageElementMap GetIncreaseArmors(const Attribute* attribute, float amount);
DamageMap GetIncreaseDamages(const Attribute* attribute, float amount);
StatusEffectMap GetIncreaseStatusEffectResistances(const Attribute* attribute, float amount);

DamageElementMap GetIncreaseResistances(const AttributeMap* amounts);
DamageElementMap GetIncreaseArmors(const AttributeMap* amounts);
DamageMap GetIncreaseDamages(const AttributeMap* amounts);
StatusEffectMap GetIncreaseStatusEffectResistances(const AttributeMap* amounts);

}  // namespace AttributeExtensions

}  // namespace Korvane
