#pragma once

#include "engine/base/ref.h"
#include "game/data/character_stats.h"
#include "game/data/game_data_helpers.h"

#include <cstdint>
#include <functional>

namespace Korvane {

class ISocketEnhancerItem;
class EquipmentSet;
class PlayerTitle;
class Faction;
class BaseSkill;
class GuildSkill;
class IVehicleEntity;
class PetEntity;
struct CharacterItem;
struct CharacterBuff;
struct CharacterSummon;

/// The receivers of one source's increases, called in declaration order, each at most once per bonus. A map handed
/// over may belong to a shared calculated buff: read it during the call and keep no reference to it.
struct BuffIncreaseCallbacks {
    std::function<void(const CharacterStats&)> onIncreasingStats;
    std::function<void(const CharacterStats&)> onIncreasingStatsRate;
    std::function<void(const AttributeMap&)> onIncreasingAttributes;
    std::function<void(const AttributeMap&)> onIncreasingAttributesRate;
    std::function<void(const DamageElementMap&)> onIncreasingResistances;
    std::function<void(const DamageElementMap&)> onIncreasingArmors;
    std::function<void(const DamageElementMap&)> onIncreasingArmorsRate;
    std::function<void(const DamageMap&)> onIncreasingDamages;
    std::function<void(const DamageMap&)> onIncreasingDamagesRate;
    /// Only socket enhancers, equipped items and equipment sets carry skill levels.
    std::function<void(const SkillLevelMap&)> onIncreasingSkills;
    std::function<void(const StatusEffectMap&)> onIncreasingStatusEffectResistances;
};

/// Hands each source's increases to the present callbacks. An absent or empty source calls nothing.
namespace CharacterDataExtensions {

void GetBuffs(const ISocketEnhancerItem* socketEnhancerItem, const BuffIncreaseCallbacks& callbacks);
/// The entry's calculated item buff, then each socketed enhancer once (one level deep). Empty slots and items that
/// are not equipment call nothing.
void GetBuffs(const CharacterItem& item, const BuffIncreaseCallbacks& callbacks);
/// The first `setAmount` effects of the set, each as one round of calls.
void GetBuffs(const EquipmentSet* equipmentSet, std::int32_t setAmount, const BuffIncreaseCallbacks& callbacks);
void GetBuffs(const CharacterBuff& buff, const BuffIncreaseCallbacks& callbacks);
/// The summoner buff of the summoned monster at the summon's level, from the summon record cache; nothing for the
/// empty summon record.
void GetBuffs(const CharacterSummon& summon, const BuffIncreaseCallbacks& callbacks);
/// The vehicle's own calculated buff at its level; nothing for no vehicle or a destroyed one. Not const: the vehicle
/// rebuilds its buff when its level changed.
void GetBuffs(const Engine::Ref<IVehicleEntity>& vehicleEntity, const BuffIncreaseCallbacks& callbacks);
/// A player's pet's calculated buff; nothing for no pet or a destroyed one.
void GetBuffs(const Engine::Ref<PetEntity>& petEntity, const BuffIncreaseCallbacks& callbacks);
void GetBuffs(const PlayerTitle* title, const BuffIncreaseCallbacks& callbacks);
void GetBuffs(const Faction* faction, const BuffIncreaseCallbacks& callbacks);
/// A passive skill's buff at `level`; nothing below level 1 or for an active skill.
void GetBuffs(const BaseSkill* skill, std::int32_t level, const BuffIncreaseCallbacks& callbacks);
void GetBuffs(const GuildSkill* skill, std::int32_t level, const BuffIncreaseCallbacks& callbacks);

}  // namespace CharacterDataExtensions

}  // namespace Korvane
