/*
 * Reports the bonuses of one source, such as an item, equipment set, buff, summon, vehicle, pet,
 * title, faction or passive skill, to the receivers a caller has set. Each GetBuffs overload
 * rejects an empty or unusable source, finds its data and hands it to one of three helpers:
 * FromCalculated for results already worked out, FromBonus for plain equipment bonuses, and
 * FromBuffAtLevel for a buff definition that must be evaluated at a level. Nothing is summed here.
 * A receiver can be called several times for one source, so adding up is left to the caller.
 */
#include "game/rules/character_buffs.h"

#include "game/character/character_buff.h"
#include "game/character/character_item.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/character/character_summon.h"
#include "game/character/item_extensions.h"
#include "game/data/buff.h"
#include "game/data/buff_extensions.h"
#include "game/data/faction.h"
#include "game/data/items/base_item.h"
#include "game/data/items/equipment_records.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/player_cosmetics.h"
#include "game/data/skills/base_skill.h"
#include "game/data/skills/guild_skill.h"
#include "game/entities/player/player_pet_hooks.h"
#include "game/entities/player/vehicle_entity_interface.h"
#include "game/instance/game_instance.h"
#include "game/rules/caches/calculated_buff.h"
#include "game/rules/caches/calculated_item_buff.h"
#include "game/rules/caches/record_caches.h"

#include <type_traits>

namespace Korvane {

namespace character_buffs {

// Passes on values the source already holds, for both calculated buffs and calculated item buffs.
// A category without a receiver is skipped and its getter is not called.
template <class Source>
void FromCalculated(const Source& source, const BuffIncreaseCallbacks& c)
{
    if (c.onIncreasingStats)
        c.onIncreasingStats(source.GetIncreaseStats());
    if (c.onIncreasingStatsRate)
        c.onIncreasingStatsRate(source.GetIncreaseStatsRate());
    if (c.onIncreasingAttributes)
        c.onIncreasingAttributes(source.GetIncreaseAttributes());
    if (c.onIncreasingAttributesRate)
        c.onIncreasingAttributesRate(source.GetIncreaseAttributesRate());
    if (c.onIncreasingResistances)
        c.onIncreasingResistances(source.GetIncreaseResistances());
    if (c.onIncreasingArmors)
        c.onIncreasingArmors(source.GetIncreaseArmors());
    if (c.onIncreasingArmorsRate)
        c.onIncreasingArmorsRate(source.GetIncreaseArmorsRate());
    if (c.onIncreasingDamages)
        c.onIncreasingDamages(source.GetIncreaseDamages());
    if (c.onIncreasingDamagesRate)
        c.onIncreasingDamagesRate(source.GetIncreaseDamagesRate());
    // Decided at compile time, so the skills getter is only required of CalculatedItemBuff. A
    // plain test at run time would not compile for a source type that lacks it.
    if constexpr (std::is_same_v<Source, CalculatedItemBuff>)
        if (c.onIncreasingSkills)
            c.onIncreasingSkills(source.GetIncreaseSkills());
    if (c.onIncreasingStatusEffectResistances)
        c.onIncreasingStatusEffectResistances(source.GetIncreaseStatusEffectResistances());
}

// Reports an equipment bonus, which has no level of its own. Stats are handed over as stored,
// while the other categories are lists that are first combined into a map. This is also a path on
// which skill levels are reported.
void FromBonus(const EquipmentBonus& bonus, const BuffIncreaseCallbacks& c)
{
    if (c.onIncreasingStats)
        c.onIncreasingStats(bonus.stats);
    if (c.onIncreasingStatsRate)
        c.onIncreasingStatsRate(bonus.statsRate);
    if (c.onIncreasingAttributes) {
        // Each category starts from its own empty map, so the receiver gets this bonus alone and
        // not a running total. The same pattern repeats below.
        AttributeMap map;
        c.onIncreasingAttributes(GameDataHelpers::CombineAttributes(bonus.attributes, map, 1));
    }
    if (c.onIncreasingAttributesRate) {
        AttributeMap map;
        c.onIncreasingAttributesRate(GameDataHelpers::CombineAttributes(bonus.attributesRate, map, 1));
    }
    if (c.onIncreasingResistances) {
        DamageElementMap map;
        c.onIncreasingResistances(GameDataHelpers::CombineResistances(bonus.resistances, map, 1));
    }
    if (c.onIncreasingArmors) {
        DamageElementMap map;
        c.onIncreasingArmors(GameDataHelpers::CombineArmors(bonus.armors, map, 1));
    }
    if (c.onIncreasingArmorsRate) {
        DamageElementMap map;
        c.onIncreasingArmorsRate(GameDataHelpers::CombineArmors(bonus.armorsRate, map, 1));
    }
    if (c.onIncreasingDamages) {
        DamageMap map;
        c.onIncreasingDamages(GameDataHelpers::CombineDamages(bonus.damages, map, 1));
    }
    if (c.onIncreasingDamagesRate) {
        DamageMap map;
        c.onIncreasingDamagesRate(GameDataHelpers::CombineDamages(bonus.damagesRate, map, 1));
    }
    // Socket enhancers and set effects reach this branch with the caller's receivers unchanged, so
    // they can raise skill levels.
    if (c.onIncreasingSkills) {
        SkillLevelMap map;
        c.onIncreasingSkills(GameDataHelpers::CombineSkills(bonus.skills, map, 1));
    }
    if (c.onIncreasingStatusEffectResistances) {
        StatusEffectMap map;
        c.onIncreasingStatusEffectResistances(
            GameDataHelpers::CombineStatusEffectResistances(bonus.statusEffectResistances, map, 1));
    }
}

/// A buff definition at a level, every category evaluated into a new map.
void FromBuffAtLevel(const Buff& buff, std::int32_t level, const BuffIncreaseCallbacks& c)
{
    // Stats come back directly, while the categories below fill a map that is passed in. There is
    // no skills branch, so a skills receiver would be ignored here even if it were set.
    if (c.onIncreasingStats)
        c.onIncreasingStats(BuffExtensions::GetIncreaseStats(buff, level));
    if (c.onIncreasingStatsRate)
        c.onIncreasingStatsRate(BuffExtensions::GetIncreaseStatsRate(buff, level));
    if (c.onIncreasingAttributes) {
        // A new map per category keeps values from one evaluation out of the next.
        AttributeMap map;
        c.onIncreasingAttributes(BuffExtensions::GetIncreaseAttributes(buff, level, map));
    }
    if (c.onIncreasingAttributesRate) {
        AttributeMap map;
        c.onIncreasingAttributesRate(BuffExtensions::GetIncreaseAttributesRate(buff, level, map));
    }
    if (c.onIncreasingResistances) {
        DamageElementMap map;
        c.onIncreasingResistances(BuffExtensions::GetIncreaseResistances(buff, level, map));
    }
    if (c.onIncreasingArmors) {
        DamageElementMap map;
        c.onIncreasingArmors(BuffExtensions::GetIncreaseArmors(buff, level, map));
    }
    if (c.onIncreasingArmorsRate) {
        DamageElementMap map;
        c.onIncreasingArmorsRate(BuffExtensions::GetIncreaseArmorsRate(buff, level, map));
    }
    if (c.onIncreasingDamages) {
        DamageMap map;
        c.onIncreasingDamages(BuffExtensions::GetIncreaseDamages(buff, level, map));
    }
    if (c.onIncreasingDamagesRate) {
        DamageMap map;
        c.onIncreasingDamagesRate(BuffExtensions::GetIncreaseDamagesRate(buff, level, map));
    }
    if (c.onIncreasingStatusEffectResistances) {
        StatusEffectMap map;
        c.onIncreasingStatusEffectResistances(BuffExtensions::GetIncreaseStatusEffectResistances(buff, level, map));
    }
}

/// Sources that carry no skill levels never see the skills receiver.
BuffIncreaseCallbacks WithoutSkills(const BuffIncreaseCallbacks& callbacks)
{
    // Changes a copy, so the caller can go on using its own callbacks, skills receiver included,
    // for the next source.
    BuffIncreaseCallbacks result = callbacks;
    result.onIncreasingSkills = nullptr;
    return result;
}

}  // namespace character_buffs

namespace CharacterDataExtensions {

// Accepts null, which lets the item overload pass the result of its cast without checking it.
void GetBuffs(const ISocketEnhancerItem* socketEnhancerItem, const BuffIncreaseCallbacks& callbacks)
{
    if (!socketEnhancerItem)
        return;
    character_buffs::FromBonus(socketEnhancerItem->SocketEnhanceEffect(), callbacks);
}

// Reports the item's own calculated buff first and then each socketed enhancer. An item with a
// buff and two enhancers can therefore call the same receiver three times, and a receiver that
// assigns instead of adding would keep only the last one.
void GetBuffs(const CharacterItem& item, const BuffIncreaseCallbacks& callbacks)
{
    // An empty slot or an item that is not equipment gives nothing, and its sockets are not looked
    // at either.
    if (CharacterRelatesDataExtensions::IsEmptySlot(item) || !item.GetEquipmentItem())
        return;
    // A missing calculated buff skips only this part; the sockets below are still read.
    if (const CalculatedItemBuff* buff = MemoryManager::CharacterItems().GetBuff(item))
        character_buffs::FromCalculated(*buff, callbacks);
    // A copy, so a receiver that changes the item's sockets cannot invalidate the loop.
    const std::vector<std::int32_t> sockets = item.sockets;
    for (std::int32_t socket : sockets) {
        auto it = GameInstance::Items().find(socket);
        // An id that is not registered, has an empty entry or names something other than a socket
        // enhancer is passed over, and the remaining sockets still count.
        if (it == GameInstance::Items().end() || !it->second || !ItemExtensions::IsSocketEnhancer(it->second.Get()))
            continue;
        GetBuffs(dynamic_cast<const ISocketEnhancerItem*>(it->second.Get()), callbacks);
    }
}

// Set effects build up with the number of pieces: with 3 pieces, effects 0, 1 and 2 are all
// reported, not just the third.
void GetBuffs(const EquipmentSet* equipmentSet, std::int32_t setAmount, const BuffIncreaseCallbacks& callbacks)
{
    // Amounts below 1 must be stopped here, because a negative amount cast to an unsigned size
    // below would become huge and let every effect through.
    if (!equipmentSet || setAmount < 1)
        return;
    const std::vector<EquipmentBonus>& effects = equipmentSet->Effects();
    // Bounded by both the list and the amount, so 6 pieces of a set with 4 effects report 4.
    for (std::size_t i = 0; i < effects.size() && i < static_cast<std::size_t>(setAmount); ++i)
        character_buffs::FromBonus(effects[i], callbacks);
}

// Reads the calculated result from the buff cache instead of evaluating the buff again. The empty
// marker is rejected before the cache is asked, and a null answer from the cache reports nothing.
void GetBuffs(const CharacterBuff& buff, const BuffIncreaseCallbacks& callbacks)
{
    if (buff == CharacterBuff::Empty)
        return;
    if (const CalculatedBuff* calculated = MemoryManager::CharacterBuffs().GetBuff(buff))
        character_buffs::FromCalculated(*calculated, character_buffs::WithoutSkills(callbacks));
}

// Works like the overload for buffs, but uses the separate cache for summons.
void GetBuffs(const CharacterSummon& summon, const BuffIncreaseCallbacks& callbacks)
{
    if (summon == CharacterSummon::Empty)
        return;
    if (const CalculatedBuff* calculated = MemoryManager::CharacterSummons().GetBuff(summon))
        character_buffs::FromCalculated(*calculated, character_buffs::WithoutSkills(callbacks));
}

// The vehicle supplies its own calculated buff, so no record cache is involved. Without a vehicle
// nothing is reported.
void GetBuffs(const Engine::Ref<IVehicleEntity>& vehicleEntity, const BuffIncreaseCallbacks& callbacks)
{
    if (!vehicleEntity)
        return;
    character_buffs::FromCalculated(vehicleEntity->GetBuff(), character_buffs::WithoutSkills(callbacks));
}

void GetBuffs(const Engine::Ref<PetEntity>& petEntity, const BuffIncreaseCallbacks& callbacks)
{
    // Pet buffs come through hooks that may not be installed. In that case, or when the hooks
    // return no buff for this pet, the pet simply adds nothing.
    const std::shared_ptr<IPlayerPetHooks>& hooks = IPlayerPetHooks::Installed();
    if (!hooks || !petEntity)
        return;
    if (const CalculatedBuff* buff = hooks->PetBuff(petEntity))
        character_buffs::FromCalculated(*buff, character_buffs::WithoutSkills(callbacks));
}

// The title holds its own calculated buff, which does not depend on a level. A character without a
// title passes null.
void GetBuffs(const PlayerTitle* title, const BuffIncreaseCallbacks& callbacks)
{
    if (!title)
        return;
    character_buffs::FromCalculated(title->CacheBuff(), character_buffs::WithoutSkills(callbacks));
}

// Handled like a title: null for no faction, otherwise the buff that the faction keeps.
void GetBuffs(const Faction* faction, const BuffIncreaseCallbacks& callbacks)
{
    if (!faction)
        return;
    character_buffs::FromCalculated(faction->CacheBuff(), character_buffs::WithoutSkills(callbacks));
}

// Only passive skills count here, and only from level 1. The buff is evaluated at the given level
// on every call, with no cache in between, so repeated calls repeat that work.
void GetBuffs(const BaseSkill* skill, std::int32_t level, const BuffIncreaseCallbacks& callbacks)
{
    if (!skill || level < 1 || !skill->IsPassive())
        return;
    // A passive skill may have no buff, and then nothing is reported.
    if (const Buff* buff = skill->TryGetBuff())
        character_buffs::FromBuffAtLevel(*buff, level, character_buffs::WithoutSkills(callbacks));
}

// Follows the same rules as the overload for character skills, except that a guild skill holds its
// buff as a direct member, so there is no missing buff to check for.
void GetBuffs(const GuildSkill* skill, std::int32_t level, const BuffIncreaseCallbacks& callbacks)
{
    if (!skill || level < 1 || !skill->IsPassive())
        return;
    character_buffs::FromBuffAtLevel(skill->buff, level, character_buffs::WithoutSkills(callbacks));
}

}  // namespace CharacterDataExtensions

}  // namespace Korvane
