#pragma once

#include "engine/base/ref.h"
#include "game/data/character_stats.h"
#include "game/data/game_data_helpers.h"

#include <cstdint>

namespace Engine {
class SeededRandom;
}

namespace Korvane {

class IEquipmentItem;
struct ItemRandomBonus;

/// The random bonus of one item entry, drawn again from its seed and record version whenever they change. The
/// draw is part of saved data: the same settings, seed and version give the same bonus bit for bit on every machine,
/// so the number, order and arithmetic of the draws must never change. The getters hand out this object's own
/// tables, which the next build empties and refills. Main thread only; a build must not start another build.
class CalculatedItemRandomBonus {
public:
    CalculatedItemRandomBonus();
    CalculatedItemRandomBonus(const Engine::Ref<IEquipmentItem>& item, std::int32_t level, std::int32_t randomSeed,
                              std::uint8_t version);

    /// Returns at once when the item data id, level, seed and version equal the last build's.
    void Build(const Engine::Ref<IEquipmentItem>& item, std::int32_t level, std::int32_t randomSeed,
               std::uint8_t version);
    void Clear();

    const Engine::Ref<IEquipmentItem>& GetItem() const { return _item; }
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

    /// A limit of 1 or more has been reached by the bonuses applied so far in this build.
    bool IsReachedMaxRandomStatsAmount() const;

private:
    enum class Drawer : std::uint8_t {
        AttributeAmounts,
        AttributeAmountRates,
        ResistanceAmounts,
        ArmorAmounts,
        DamageAmounts,
        SkillLevels,
        CharacterStats,
        CharacterStatsRate,
        ArmorAmountRates,
        DamageAmountRates,
    };

    void Run(Drawer drawer, Engine::SeededRandom& random, const ItemRandomBonus& settings);
    /// Visits the settings entries in draw order (shuffled from version 2); `drawOne` answers whether the entry
    /// counted as applied.
    template <class Entry, class DrawOne>
    void DrawEntries(const std::vector<Entry>& entries, Engine::SeededRandom& random, DrawOne drawOne);
    void RandomCharacterStats(Engine::SeededRandom& random, const ItemRandomBonus& settings, bool isRate);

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
    std::int32_t _maxRandomStatsAmount = 0;
    std::int32_t _appliedAmount = 0;
};

/// Set by an extension to adjust drawn stats; it receives the build's generator, the settings, whether the stats are
/// rates, and the drawn stats and applied count to change. Cleared by the process reset.
namespace GameExtensionInstance {
using RandomCharacterStatsHook = void (*)(Engine::SeededRandom& random, const ItemRandomBonus& randomBonus,
                                          bool isRateStats, CharacterStats& stats, std::int32_t& appliedAmount);
extern RandomCharacterStatsHook onRandomCharacterStats;
}  // namespace GameExtensionInstance

}  // namespace Korvane
