/*
 * Merges two sources of equipment bonuses into one set of tables: the item's own bonuses at a
 * level, and the random bonus drawn from a seed. Build first compares its key of data id, level,
 * seed and version, and on a change empties the tables, brings the nested random bonus up to the
 * same key, then adds both sources table by table. Flat amounts and rates stay in separate tables
 * throughout. An extension hook gets the finished object last and may alter it.
 */
#include "game/rules/caches/calculated_item_buff.h"

#include "engine/base/process_reset.h"
#include "game/data/items/item_interfaces.h"

namespace Korvane {

namespace GameExtensionInstance {
CalculatedItemBuffHook onBuildCalculatedItemBuff = nullptr;
}  // namespace GameExtensionInstance

namespace calculated_item_buff {

void ResetHook()
{
    GameExtensionInstance::onBuildCalculatedItemBuff = nullptr;
}

// Being a namespace-scope object, it registers the reset function when it is constructed, with no
// call needed from other code.
const Engine::ProcessReset::Registration registration{"CalculatedItemBuff hook", &ResetHook};

}  // namespace calculated_item_buff

CalculatedItemBuff::CalculatedItemBuff() = default;

CalculatedItemBuff::CalculatedItemBuff(const Engine::Ref<IEquipmentItem>& item, std::int32_t level,
                                       std::int32_t randomSeed, std::uint8_t version)
{
    Build(item, level, randomSeed, version);
}

// Leaves item, level, seed and version alone; Build stores those itself just before it calls here.
void CalculatedItemBuff::Clear()
{
    _cacheIncreaseStats = CharacterStats{};
    _cacheIncreaseStatsRate = CharacterStats{};
    _cacheIncreaseAttributes.clear();
    _cacheIncreaseAttributesRate.clear();
    _cacheIncreaseResistances.clear();
    _cacheIncreaseArmors.clear();
    _cacheIncreaseArmorsRate.clear();
    _cacheIncreaseDamages.clear();
    _cacheIncreaseDamagesRate.clear();
    _cacheIncreaseSkills.clear();
    _cacheIncreaseStatusEffectResistances.clear();
}

void CalculatedItemBuff::Build(const Engine::Ref<IEquipmentItem>& item, std::int32_t level, std::int32_t randomSeed,
                               std::uint8_t version)
{
    // A null item never matches, so building with null goes on to empty the tables. On a match
    // nothing is touched and the hook does not run again.
    if (_item && item && _itemDataId == item->DataId() && _level == level && _randomSeed == randomSeed &&
        _version == version)
        return;
    _item = item;
    _itemDataId = item ? item->DataId() : 0;
    _level = level;
    _randomSeed = randomSeed;
    _version = version;
    Clear();
    if (!item)
        return;

    // Must come before the sums below, which read its tables. It checks its own key: after item A,
    // then null, then A again with equal values, this object refills while the random bonus
    // returns at once with its earlier draw.
    _cacheRandomBonus.Build(item, level, randomSeed, version);
    const IEquipmentItem& equipment = *item;
    _cacheIncreaseStats = equipment.IncreaseStats().GetCharacterStats(level) + _cacheRandomBonus.GetIncreaseStats();
    _cacheIncreaseStatsRate =
        equipment.IncreaseStatsRate().GetCharacterStats(level) + _cacheRandomBonus.GetIncreaseStatsRate();

    // The item's part goes into the emptied table first, then the random part joins it; the same
    // pair of steps repeats for the tables below.
    GameDataHelpers::CombineAttributes(equipment.IncreaseAttributes(), _cacheIncreaseAttributes, level, 1);
    GameDataHelpers::CombineAttributes(_cacheIncreaseAttributes, &_cacheRandomBonus.GetIncreaseAttributes());
    GameDataHelpers::CombineAttributes(equipment.IncreaseAttributesRate(), _cacheIncreaseAttributesRate, level, 1);
    GameDataHelpers::CombineAttributes(_cacheIncreaseAttributesRate, &_cacheRandomBonus.GetIncreaseAttributesRate());
    GameDataHelpers::CombineResistances(equipment.IncreaseResistances(), _cacheIncreaseResistances, level, 1);
    GameDataHelpers::CombineResistances(_cacheIncreaseResistances, &_cacheRandomBonus.GetIncreaseResistances());
    GameDataHelpers::CombineArmors(equipment.IncreaseArmors(), _cacheIncreaseArmors, level, 1);
    GameDataHelpers::CombineArmors(_cacheIncreaseArmors, &_cacheRandomBonus.GetIncreaseArmors());
    GameDataHelpers::CombineArmors(equipment.IncreaseArmorsRate(), _cacheIncreaseArmorsRate, level, 1);
    GameDataHelpers::CombineArmors(_cacheIncreaseArmorsRate, &_cacheRandomBonus.GetIncreaseArmorsRate());
    GameDataHelpers::CombineDamages(equipment.IncreaseDamages(), _cacheIncreaseDamages, level, 1);
    GameDataHelpers::CombineDamages(_cacheIncreaseDamages, &_cacheRandomBonus.GetIncreaseDamages(), 1);
    GameDataHelpers::CombineDamages(equipment.IncreaseDamagesRate(), _cacheIncreaseDamagesRate, level, 1);
    GameDataHelpers::CombineDamages(_cacheIncreaseDamagesRate, &_cacheRandomBonus.GetIncreaseDamagesRate(), 1);
    GameDataHelpers::CombineSkills(equipment.IncreaseSkills(), _cacheIncreaseSkills, level, 1);
    GameDataHelpers::CombineSkills(_cacheIncreaseSkills, &_cacheRandomBonus.GetIncreaseSkills());
    // This table has no random part, so the item is its single source.
    GameDataHelpers::CombineStatusEffectResistances(equipment.IncreaseStatusEffectResistances(),
                                                    _cacheIncreaseStatusEffectResistances, level, 1);
    // Runs after the last table is filled, so the hook sees complete totals.
    if (GameExtensionInstance::onBuildCalculatedItemBuff)
        GameExtensionInstance::onBuildCalculatedItemBuff(*this);
}

}  // namespace Korvane
