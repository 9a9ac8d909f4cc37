#pragma once

#include "game/data/character_stats.h"
#include "game/data/game_data_helpers.h"
#include "game/rules/caches/character_data_cache.h"

#include <functional>
#include <optional>

namespace Korvane {

class ICharacterData;

/// What GetAllStats should hand out: each present callback is called at most once, and a category that no present
/// callback needs is neither gathered nor composed. The maps handed out are made by the call; a callback may keep them.
struct AllStatsCallbacks {
    std::function<void(CharacterStats)> onGetStats;
    std::function<void(AttributeMap)> onGetAttributes;
    std::function<void(DamageElementMap)> onGetResistances;
    std::function<void(DamageElementMap)> onGetArmors;
    std::function<void(DamageMap)> onGetRightHandDamages;
    std::function<void(WeaponDamage)> onGetRightHandWeaponDamage;
    std::function<void(DamageMap)> onGetLeftHandDamages;
    std::function<void(WeaponDamage)> onGetLeftHandWeaponDamage;
    std::function<void(SkillLevelMap)> onGetSkills;
    std::function<void(StatusEffectMap)> onGetStatusEffectResistances;
    std::function<void(EquipmentSetMap)> onGetEquipmentSets;
    std::function<void(CharacterStats)> onGetIncreasingStats;
    std::function<void(CharacterStats)> onGetIncreasingStatsRate;
    std::function<void(AttributeMap)> onGetIncreasingAttributes;
    std::function<void(AttributeMap)> onGetIncreasingAttributesRate;
    std::function<void(DamageElementMap)> onGetIncreasingResistances;
    std::function<void(DamageElementMap)> onGetIncreasingArmors;
    std::function<void(DamageElementMap)> onGetIncreasingArmorsRate;
    std::function<void(DamageMap)> onGetIncreasingDamages;
    std::function<void(DamageMap)> onGetIncreasingDamagesRate;
    std::function<void(SkillLevelMap)> onGetIncreasingSkills;
    std::function<void(StatusEffectMap)> onGetIncreasingStatusEffectResistances;
};

namespace CharacterDataExtensions {

/// Everything the class, level, own points, equipment, title, faction, buffs and passive skills of a character add up
/// to. Reads the record and the record caches; changes nothing in the record. Walks copies of the record's lists, so
/// a source that changes the record while it is read cannot break the walk.
void GetAllStats(const ICharacterData& data, bool sumWithEquipments, bool sumWithBuffs, bool sumWithSkills,
                 const AllStatsCallbacks& callbacks);

/// Base values of the record at its level; the class part is empty when the class data is missing.
CharacterStats GetCharacterStats(const ICharacterData& data);
AttributeMap GetCharacterAttributes(const ICharacterData& data);
SkillLevelMap GetCharacterSkills(const ICharacterData& data);
DamageElementMap GetCharacterResistances(const ICharacterData& data);
DamageElementMap GetCharacterArmors(const ICharacterData& data);
StatusEffectMap GetCharacterStatusEffectResistances(const ICharacterData& data);

}  // namespace CharacterDataExtensions

}  // namespace Korvane
