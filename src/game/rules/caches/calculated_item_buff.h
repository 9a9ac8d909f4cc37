#pragma once

#include "engine/base/ref.h"
#include "game/data/character_stats.h"
#include "game/data/game_data_helpers.h"
#include "game/rules/caches/calculated_item_random_bonus.h"

#include <cstdint>

namespace Korvane {

class IEquipmentItem;
class CalculatedItemBuff;

/// What one equipment entry adds to its wearer: the item's bonuses at the entry's level plus the entry's random
/// bonus. Rebuilt only when the item data id, level, seed or version change. The getters hand out this object's own
/// tables, which the next real build empties and refills; read them, never keep them across a change of the entry.
class CalculatedItemBuff {
public:
    CalculatedItemBuff();
    CalculatedItemBuff(const Engine::Ref<IEquipmentItem>& item, std::int32_t level, std::int32_t randomSeed,
                       std::uint8_t version);

    void Build(const Engine::Ref<IEquipmentItem>& item, std::int32_t level, std::int32_t randomSeed,
               std::uint8_t version);
    /// Zero stats and empty tables; the random bonus is left as it is.
    void Clear();

    const Engine::Ref<IEquipmentItem>& GetItem() const { return _item; }
    std::int32_t GetLevel() const { return _level; }
    std::int32_t GetRandomSeed() const { return _randomSeed; }
    CharacterStats GetIncreaseStats() const { return _cacheIncreaseStats; }
    CharacterStats GetIncreaseStatsRate() const { return _cacheIncreaseStatsRate; }
    const AttributeMap& GetIncreaseAttributes() const { return _cacheIncreaseAttributes; }
    const AttributeMap& GetIncreaseAttributesRate() const { return _cacheIncreaseAttributesRate; }
    const DamageElementMap& GetIncreaseResistances() const { return _cacheIncreaseResistances; }
    const DamageElementMap& GetIncreaseArmors() const { return _cacheIncreaseArmors; }
    const DamageElementMap& GetIncreaseArmorsRate() const { return _cacheIncreaseArmorsRate; }
    const DamageMap& GetIncreaseDamages() const { return _cacheIncreaseDamages; }
    const DamageMap& GetIncreaseDamagesRate() const { return _cacheIncreaseDamagesRate; }
    const SkillLevelMap& GetIncreaseSkills() const { return _cacheIncreaseSkills; }
    const StatusEffectMap& GetIncreaseStatusEffectResistances() const { return _cacheIncreaseStatusEffectResistances; }

private:
    Engine::Ref<IEquipmentItem> _item;
    std::int32_t _itemDataId = 0;
    std::int32_t _level = 0;
    std::int32_t _randomSeed = 0;
    std::uint8_t _version = 0;
    CharacterStats _cacheIncreaseStats;
    CharacterStats _cacheIncreaseStatsRate;
    AttributeMap _cacheIncreaseAttributes;
    AttributeMap _cacheIncreaseAttributesRate;
    DamageElementMap _cacheIncreaseResistances;
    DamageElementMap _cacheIncreaseArmors;
    DamageElementMap _cacheIncreaseArmorsRate;
    DamageMap _cacheIncreaseDamages;
    DamageMap _cacheIncreaseDamagesRate;
    SkillLevelMap _cacheIncreaseSkills;
    StatusEffectMap _cacheIncreaseStatusEffectResistances;
    CalculatedItemRandomBonus _cacheRandomBonus;
};

/// Set by an extension to adjust every item buff after a real build. Cleared by the process reset.
namespace GameExtensionInstance {
using CalculatedItemBuffHook = void (*)(CalculatedItemBuff& buff);
extern CalculatedItemBuffHook onBuildCalculatedItemBuff;
}  // namespace GameExtensionInstance

}  // namespace Korvane
