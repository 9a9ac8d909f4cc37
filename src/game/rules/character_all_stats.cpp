#include "game/rules/character_all_stats.h"

#include "game/character/character_data.h"
#include "game/data/attribute.h"
#include "game/data/base_character.h"
#include "game/data/buff.h"
#include "game/data/damage_element.h"
#include "game/data/faction.h"
#include "game/data/items/base_item.h"
#include "game/data/items/equipment_records.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/items/weapon_item.h"
#include "game/data/player_cosmetics.h"
#include "game/data/skills/base_skill.h"
#include "game/data/status_effect.h"
#include "game/data/world/monster_character.h"
#include "game/instance/game_instance.h"
#include "game/rules/caches/calculated_buff.h"
#include "game/rules/caches/calculated_item_buff.h"
#include "game/rules/caches/record_caches.h"

#include <vector>

namespace Korvane {

namespace character_all_stats {

/// The increase totals of one call, with the categories that were asked for.
struct Totals {
    bool stats = false;
    bool attributes = false;
    bool resistances = false;
    bool armors = false;
    bool damages = false;
    bool skills = false;
    bool statusEffectResistances = false;
    CharacterStats buffStats;
    CharacterStats buffStatsRate;
    AttributeMap buffAttributes;
    AttributeMap buffAttributesRate;
    DamageElementMap buffResistances;
    DamageElementMap buffArmors;
    DamageElementMap buffArmorsRate;
    DamageMap buffDamages;
    DamageMap buffDamagesRate;
    SkillLevelMap buffSkills;
    StatusEffectMap buffStatusEffectResistances;
};

template <class Source>
void AddCalculated(Totals& totals, const Source& source)
{
    if (totals.stats) {
        totals.buffStats = totals.buffStats + source.GetIncreaseStats();
        totals.buffStatsRate = totals.buffStatsRate + source.GetIncreaseStatsRate();
    }
    if (totals.attributes) {
        GameDataHelpers::CombineAttributes(totals.buffAttributes, &source.GetIncreaseAttributes());
        GameDataHelpers::CombineAttributes(totals.buffAttributesRate, &source.GetIncreaseAttributesRate());
    }
    if (totals.resistances)
        GameDataHelpers::CombineResistances(totals.buffResistances, &source.GetIncreaseResistances());
    if (totals.armors) {
        GameDataHelpers::CombineArmors(totals.buffArmors, &source.GetIncreaseArmors());
        GameDataHelpers::CombineArmors(totals.buffArmorsRate, &source.GetIncreaseArmorsRate());
    }
    if (totals.damages) {
        GameDataHelpers::CombineDamages(totals.buffDamages, &source.GetIncreaseDamages(), 1);
        GameDataHelpers::CombineDamages(totals.buffDamagesRate, &source.GetIncreaseDamagesRate(), 1);
    }
    if constexpr (std::is_same_v<Source, CalculatedItemBuff>)
        if (totals.skills)
            GameDataHelpers::CombineSkills(totals.buffSkills, &source.GetIncreaseSkills());
    if (totals.statusEffectResistances)
        GameDataHelpers::CombineStatusEffectResistances(totals.buffStatusEffectResistances,
                                                        &source.GetIncreaseStatusEffectResistances());
}

void AddBonus(Totals& totals, const EquipmentBonus& bonus)
{
    if (totals.stats) {
        totals.buffStats = totals.buffStats + bonus.stats;
        totals.buffStatsRate = totals.buffStatsRate + bonus.statsRate;
    }
    if (totals.attributes) {
        GameDataHelpers::CombineAttributes(bonus.attributes, totals.buffAttributes, 1);
        GameDataHelpers::CombineAttributes(bonus.attributesRate, totals.buffAttributesRate, 1);
    }
    if (totals.resistances)
        GameDataHelpers::CombineResistances(bonus.resistances, totals.buffResistances, 1);
    if (totals.armors) {
        GameDataHelpers::CombineArmors(bonus.armors, totals.buffArmors, 1);
        GameDataHelpers::CombineArmors(bonus.armorsRate, totals.buffArmorsRate, 1);
    }
    if (totals.damages) {
        GameDataHelpers::CombineDamages(bonus.damages, totals.buffDamages, 1);
        GameDataHelpers::CombineDamages(bonus.damagesRate, totals.buffDamagesRate, 1);
    }
    if (totals.skills)
        GameDataHelpers::CombineSkills(bonus.skills, totals.buffSkills, 1);
    if (totals.statusEffectResistances)
        GameDataHelpers::CombineStatusEffectResistances(bonus.statusEffectResistances,
                                                        totals.buffStatusEffectResistances, 1);
}

void AddBuffAtLevel(Totals& totals, const Buff& buff, std::int32_t level)
{
    CalculatedBuff calculated(&buff, level);
    AddCalculated(totals, calculated);
}

/// An equipped entry with its socketed enhancers, one level deep.
void AddItem(Totals& totals, const CharacterItem& item)
{
    if (const CalculatedItemBuff* buff = MemoryManager::CharacterItems().GetBuff(item))
        AddCalculated(totals, *buff);
    for (std::int32_t socket : item.sockets) {
        auto it = GameInstance::Items().find(socket);
        if (it == GameInstance::Items().end() || !it->second)
            continue;
        if (auto* enhancer = dynamic_cast<const ISocketEnhancerItem*>(it->second.Get()))
            AddBonus(totals, enhancer->SocketEnhanceEffect());
    }
}

Engine::Ref<BaseCharacter> ClassOf(const ICharacterData& data)
{
    auto it = GameInstance::Characters().find(data.DataId());
    return it == GameInstance::Characters().end() ? Engine::Ref<BaseCharacter>{} : it->second;
}

GameDataPair<DamageElement, float> ArmorOf(const IEquipmentItem& equipment, std::int32_t level)
{
    auto* defend = dynamic_cast<const IDefendEquipmentItem*>(&equipment);
    if (!defend)
        return {};
    return GameDataHelpers::ToKeyValuePair(defend->ArmorAmount(), level, 1);
}

struct Hand {
    bool hasWeapon = false;
    Engine::Ref<IWeaponItem> weaponItem;
    DamageAmount damage;
};

template <class Map>
void ApplyRate(Map& values, const Map& rates, Map& (*multiply)(Map&, const Map*), Map& (*combine)(Map&, const Map*))
{
    if (rates.empty())
        return;
    Map share = values;
    multiply(share, &rates);
    combine(values, &share);
}

DamageMap& CombineDamagesAtRateOne(DamageMap& result, const DamageMap* add)
{
    return GameDataHelpers::CombineDamages(result, add, 1);
}

}  // namespace character_all_stats

namespace CharacterDataExtensions {

CharacterStats GetCharacterStats(const ICharacterData& data)
{
    Engine::Ref<BaseCharacter> character = character_all_stats::ClassOf(data);
    return character ? character->GetCharacterStats(data.Level()) : CharacterStats{};
}

AttributeMap GetCharacterAttributes(const ICharacterData& data)
{
    Engine::Ref<BaseCharacter> character = character_all_stats::ClassOf(data);
    AttributeMap result = character ? character->GetCharacterAttributes(data.Level()) : AttributeMap{};
    for (const CharacterAttribute& entry : data.Attributes().ToVector()) {
        auto it = GameInstance::Attributes().find(entry.dataId);
        if (it != GameInstance::Attributes().end() && it->second)
            GameDataHelpers::CombineAttributes(result, {it->second, static_cast<float>(entry.amount)});
    }
    return result;
}

SkillLevelMap GetCharacterSkills(const ICharacterData& data)
{
    Engine::Ref<BaseCharacter> character = character_all_stats::ClassOf(data);
    SkillLevelMap result = character ? character->CacheSkillLevels() : SkillLevelMap{};
    for (const CharacterSkill& entry : data.Skills().ToVector()) {
        auto it = GameInstance::Skills().find(entry.dataId);
        if (it != GameInstance::Skills().end() && it->second)
            GameDataHelpers::CombineSkills(result, {it->second, entry.level});
    }
    return result;
}

DamageElementMap GetCharacterResistances(const ICharacterData& data)
{
    Engine::Ref<BaseCharacter> character = character_all_stats::ClassOf(data);
    return character ? character->GetCharacterResistances(data.Level()) : DamageElementMap{};
}

DamageElementMap GetCharacterArmors(const ICharacterData& data)
{
    Engine::Ref<BaseCharacter> character = character_all_stats::ClassOf(data);
    return character ? character->GetCharacterArmors(data.Level()) : DamageElementMap{};
}

StatusEffectMap GetCharacterStatusEffectResistances(const ICharacterData& data)
{
    Engine::Ref<BaseCharacter> character = character_all_stats::ClassOf(data);
    return character ? character->GetCharacterStatusEffectResistances(data.Level()) : StatusEffectMap{};
}

void GetAllStats(const ICharacterData& data, bool sumWithEquipments, bool sumWithBuffs, bool sumWithSkills,
                 const AllStatsCallbacks& c)
{
    using namespace character_all_stats;
    Totals totals;
    totals.stats = c.onGetStats || c.onGetIncreasingStats || c.onGetIncreasingStatsRate;
    totals.resistances = c.onGetResistances || c.onGetIncreasingResistances;
    totals.armors = c.onGetArmors || c.onGetIncreasingArmors || c.onGetIncreasingArmorsRate;
    const bool rightHand = c.onGetRightHandDamages || c.onGetRightHandWeaponDamage;
    const bool leftHand = c.onGetLeftHandDamages || c.onGetLeftHandWeaponDamage;
    totals.damages = rightHand || leftHand || c.onGetIncreasingDamages || c.onGetIncreasingDamagesRate;
    totals.statusEffectResistances = c.onGetStatusEffectResistances || c.onGetIncreasingStatusEffectResistances;
    totals.attributes = c.onGetAttributes || c.onGetIncreasingAttributes || c.onGetIncreasingAttributesRate ||
                        totals.stats || totals.resistances || totals.armors || totals.damages ||
                        totals.statusEffectResistances;
    totals.skills = totals.attributes || c.onGetSkills || c.onGetIncreasingSkills;

    CharacterStats stats = totals.stats ? GetCharacterStats(data) : CharacterStats{};
    AttributeMap attributes = totals.attributes ? GetCharacterAttributes(data) : AttributeMap{};
    DamageElementMap resistances = totals.resistances ? GetCharacterResistances(data) : DamageElementMap{};
    DamageElementMap armors = totals.armors ? GetCharacterArmors(data) : DamageElementMap{};
    StatusEffectMap statusEffectResistances =
        totals.statusEffectResistances ? GetCharacterStatusEffectResistances(data) : StatusEffectMap{};
    SkillLevelMap skills = totals.skills ? GetCharacterSkills(data) : SkillLevelMap{};
    EquipmentSetMap equipmentSets;
    Hand right;
    Hand left;

    auto countSet = [&](const IEquipmentItem& equipment) {
        const Engine::Ref<EquipmentSet>& set = equipment.EquipmentSet();
        if (!set)
            return;
        auto it = equipmentSets.find(set);
        if (it == equipmentSets.end())
            equipmentSets.emplace(set, 0);
        else
            it.value() += 1;
    };
    auto wear = [&](const CharacterItem& item, Hand* hand) {
        Engine::Ref<IEquipmentItem> equipment = item.GetEquipmentItem();
        if (!equipment || item.amount < 1)
            return;
        if (hand) {
            if (Engine::Ref<IWeaponItem> weapon = item.GetWeaponItem()) {
                hand->hasWeapon = true;
                hand->weaponItem = weapon;
                auto pair = GameDataHelpers::ToKeyValuePair(weapon->DamageAmount(), item.level, 1);
                hand->damage = {pair.first, pair.second};
            }
        }
        auto armor = ArmorOf(*equipment, item.level);
        if (armor.first)
            GameDataHelpers::CombineArmors(armors, armor);
        AddItem(totals, item);
        countSet(*equipment);
    };

    if (sumWithEquipments) {
        for (const CharacterItem& item : data.EquipItems().ToVector())
            wear(item, nullptr);
        const EquipWeapons weapons = data.EquipWeapons();
        wear(weapons.rightHand, &right);
        wear(weapons.leftHand, &left);
        for (const auto& [set, count] : equipmentSets) {
            const std::vector<EquipmentBonus>& effects = set->Effects();
            for (std::int32_t i = 0; i < count && i < static_cast<std::int32_t>(effects.size()); ++i)
                AddBonus(totals, effects[static_cast<std::size_t>(i)]);
        }
        auto title = GameInstance::PlayerTitles().find(data.TitleDataId());
        if (title != GameInstance::PlayerTitles().end() && title->second)
            AddBuffAtLevel(totals, title->second->buff, 1);
        auto faction = GameInstance::Factions().find(data.FactionId());
        if (faction != GameInstance::Factions().end() && faction->second)
            AddBuffAtLevel(totals, faction->second->buff, 1);
    }

    if (!right.hasWeapon && !left.hasWeapon) {
        Engine::Ref<BaseCharacter> character = ClassOf(data);
        if (auto monster = character.As<MonsterCharacter>()) {
            auto pair = GameDataHelpers::ToKeyValuePair(monster->DamageAmount(), data.Level(), 1);
            right.damage = {pair.first, pair.second};
        } else if (GameInstance::Singleton()) {
            if (Engine::Ref<WeaponItem> defaultWeapon = GameInstance::Singleton()->DefaultWeaponItem()) {
                CharacterItem item;
                item.id = CharacterItem::DEFAULT_WEAPON_ID;
                item.dataId = defaultWeapon->DataId();
                item.level = 1;
                item.amount = 1;
                wear(item, &right);
            }
        }
        right.hasWeapon = true;
    }

    if (totals.skills)
        GameDataHelpers::CombineSkills(skills, &totals.buffSkills);

    if (sumWithBuffs) {
        for (const CharacterBuff& buff : data.Buffs().ToVector()) {
            if (buff == CharacterBuff::Empty)
                continue;
            if (const CalculatedBuff* calculated = MemoryManager::CharacterBuffs().GetBuff(buff))
                AddCalculated(totals, *calculated);
        }
        // TODO(game/entities): summons, the ridden vehicle, the pet, guild skills and user benefits of a player
        // character entity.
    }

    if (sumWithSkills) {
        const SkillLevelMap passive = skills;
        for (const auto& [skill, level] : passive) {
            if (!skill || level < 1 || !skill->IsPassive())
                continue;
            if (const Buff* buff = skill->TryGetBuff())
                AddBuffAtLevel(totals, *buff, level);
        }
    }

    if (totals.attributes) {
        GameDataHelpers::CombineAttributes(attributes, &totals.buffAttributes);
        ApplyRate<AttributeMap>(attributes, totals.buffAttributesRate, &GameDataHelpers::MultiplyAttributes,
                                &GameDataHelpers::CombineAttributes);
        for (auto it = attributes.begin(); it != attributes.end(); ++it)
            if (it->first && it->first->maxAmount > 0 && it->second > static_cast<float>(it->first->maxAmount))
                it.value() = static_cast<float>(it->first->maxAmount);
        if (c.onGetAttributes)
            c.onGetAttributes(attributes);
    }
    if (totals.resistances) {
        DamageElementMap fromAttributes = AttributeExtensions::GetIncreaseResistances(&attributes);
        GameDataHelpers::CombineResistances(resistances, &fromAttributes);
        GameDataHelpers::CombineResistances(resistances, &totals.buffResistances);
        for (auto it = resistances.begin(); it != resistances.end(); ++it)
            if (it->first && it->second > it->first->maxResistanceAmount)
                it.value() = it->first->maxResistanceAmount;
        if (c.onGetResistances)
            c.onGetResistances(resistances);
    }
    if (totals.armors) {
        DamageElementMap fromAttributes = AttributeExtensions::GetIncreaseArmors(&attributes);
        GameDataHelpers::CombineArmors(armors, &fromAttributes);
        GameDataHelpers::CombineArmors(armors, &totals.buffArmors);
        ApplyRate<DamageElementMap>(armors, totals.buffArmorsRate, &GameDataHelpers::MultiplyArmors,
                                    &GameDataHelpers::CombineArmors);
        if (c.onGetArmors)
            c.onGetArmors(armors);
    }
    auto composeHand = [&](Hand& hand, const std::function<void(DamageMap)>& onDamages,
                           const std::function<void(WeaponDamage)>& onWeaponDamage) {
        if (!hand.hasWeapon || !(onDamages || onWeaponDamage))
            return;
        WeaponDamage raised{hand.damage.damageElement, hand.damage.amount};
        if (hand.weaponItem) {
            if (const Engine::Ref<WeaponType>& weaponType = hand.weaponItem->WeaponType())
                raised = GameDataHelpers::GetDamageWithEffectiveness(&weaponType->CacheEffectivenessAttributes(),
                                                                     &attributes, hand.damage);
        }
        DamageMap damages;
        GameDataHelpers::CombineDamages(damages, raised, 1);
        DamageMap fromAttributes = AttributeExtensions::GetIncreaseDamages(&attributes);
        GameDataHelpers::CombineDamages(damages, &fromAttributes, 1);
        GameDataHelpers::CombineDamages(damages, &totals.buffDamages, 1);
        ApplyRate<DamageMap>(damages, totals.buffDamagesRate, &GameDataHelpers::MultiplyDamages,
                             &CombineDamagesAtRateOne);
        if (onDamages)
            onDamages(std::move(damages));
        if (onWeaponDamage)
            onWeaponDamage(raised);
    };
    composeHand(right, c.onGetRightHandDamages, c.onGetRightHandWeaponDamage);
    composeHand(left, c.onGetLeftHandDamages, c.onGetLeftHandWeaponDamage);
    if (totals.stats) {
        stats = stats + AttributeExtensions::GetStats(&attributes) + totals.buffStats;
        stats = stats + stats * totals.buffStatsRate;
        if (c.onGetStats)
            c.onGetStats(stats);
    }
    if (c.onGetSkills)
        c.onGetSkills(skills);
    if (totals.statusEffectResistances) {
        StatusEffectMap fromAttributes = AttributeExtensions::GetIncreaseStatusEffectResistances(&attributes);
        GameDataHelpers::CombineStatusEffectResistances(statusEffectResistances, &fromAttributes);
        GameDataHelpers::CombineStatusEffectResistances(statusEffectResistances, &totals.buffStatusEffectResistances);
        for (auto it = statusEffectResistances.begin(); it != statusEffectResistances.end(); ++it)
            if (it->first && it->second > it->first->maxResistanceAmount)
                it.value() = it->first->maxResistanceAmount;
        if (c.onGetStatusEffectResistances)
            c.onGetStatusEffectResistances(std::move(statusEffectResistances));
    }
    if (c.onGetEquipmentSets)
        c.onGetEquipmentSets(std::move(equipmentSets));
    if (c.onGetIncreasingStats)
        c.onGetIncreasingStats(totals.buffStats);
    if (c.onGetIncreasingStatsRate)
        c.onGetIncreasingStatsRate(totals.buffStatsRate);
    if (c.onGetIncreasingAttributes)
        c.onGetIncreasingAttributes(std::move(totals.buffAttributes));
    if (c.onGetIncreasingAttributesRate)
        c.onGetIncreasingAttributesRate(std::move(totals.buffAttributesRate));
    if (c.onGetIncreasingResistances)
        c.onGetIncreasingResistances(std::move(totals.buffResistances));
    if (c.onGetIncreasingArmors)
        c.onGetIncreasingArmors(std::move(totals.buffArmors));
    if (c.onGetIncreasingArmorsRate)
        c.onGetIncreasingArmorsRate(std::move(totals.buffArmorsRate));
    if (c.onGetIncreasingDamages)
        c.onGetIncreasingDamages(std::move(totals.buffDamages));
    if (c.onGetIncreasingDamagesRate)
        c.onGetIncreasingDamagesRate(std::move(totals.buffDamagesRate));
    if (c.onGetIncreasingSkills)
        c.onGetIncreasingSkills(std::move(totals.buffSkills));
    if (c.onGetIncreasingStatusEffectResistances)
        c.onGetIncreasingStatusEffectResistances(std::move(totals.buffStatusEffectResistances));
}

}  // namespace CharacterDataExtensions

}  // namespace Korvane
