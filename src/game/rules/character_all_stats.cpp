/*
 * Works out a character's final figures from its class or monster data, equipment, buffs and
 * skills, and hands each one to the callback that asked for it. GetAllStats first decides which
 * categories are needed, then takes the base values from the small getters, and lets every source
 * add its increases to one Totals object through the adders. Only after all sources are read does
 * it compose results, attributes first because the other categories draw on them. Flat increases
 * are added before rates are applied, and limits come last.
 */
#include "game/rules/character_all_stats.h"

#include "game/character/character_data.h"
#include "game/character/character_data_queries.h"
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
#include "game/data/skills/guild_skill.h"
#include "game/data/status_effect.h"
#include "game/data/world/monster_character.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/vehicle_entity_interface.h"
#include "game/instance/game_instance.h"
#include "game/rules/caches/calculated_buff.h"
#include "game/rules/caches/calculated_item_buff.h"
#include "game/rules/caches/record_caches.h"
#include "game/rules/character_buffs.h"

#include <vector>

namespace Korvane {

namespace character_all_stats {

/// The increase totals of one call, with the categories that were asked for.
struct Totals {
    // These flags must be final before MakeAdders runs, since it creates adders only for the ones
    // that are set.
    bool stats = false;
    bool attributes = false;
    bool resistances = false;
    bool armors = false;
    bool damages = false;
    bool skills = false;
    bool statusEffectResistances = false;
    // Holds increases alone, never the character's base values, which GetAllStats keeps in its own
    // locals. That split lets the increases be reported separately at the end.
    CharacterStats buffStats;
    // Rates from all sources are summed and applied once: two sources of 0.1 make 0.2, so 100
    // becomes 120 and not 121.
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

/// The adders of one call: each adds what a source hands over into the matching total; categories that were not
/// asked for get no adder, so their sources are not read.
BuffIncreaseCallbacks MakeAdders(Totals& totals)
{
    // The lambdas hold a reference to the totals, so the returned callbacks must not be used after
    // that object is gone.
    BuffIncreaseCallbacks adders;
    if (totals.stats) {
        adders.onIncreasingStats = [&totals](const CharacterStats& v) { totals.buffStats = totals.buffStats + v; };
        adders.onIncreasingStatsRate = [&totals](const CharacterStats& v) {
            totals.buffStatsRate = totals.buffStatsRate + v;
        };
    }
    if (totals.attributes) {
        adders.onIncreasingAttributes = [&totals](const AttributeMap& v) {
            GameDataHelpers::CombineAttributes(totals.buffAttributes, &v);
        };
        adders.onIncreasingAttributesRate = [&totals](const AttributeMap& v) {
            GameDataHelpers::CombineAttributes(totals.buffAttributesRate, &v);
        };
    }
    if (totals.resistances)
        adders.onIncreasingResistances = [&totals](const DamageElementMap& v) {
            GameDataHelpers::CombineResistances(totals.buffResistances, &v);
        };
    if (totals.armors) {
        adders.onIncreasingArmors = [&totals](const DamageElementMap& v) {
            GameDataHelpers::CombineArmors(totals.buffArmors, &v);
        };
        adders.onIncreasingArmorsRate = [&totals](const DamageElementMap& v) {
            GameDataHelpers::CombineArmors(totals.buffArmorsRate, &v);
        };
    }
    if (totals.damages) {
        adders.onIncreasingDamages = [&totals](const DamageMap& v) {
            // The last argument is the rate at which the damage is added; 1 takes it in full.
            GameDataHelpers::CombineDamages(totals.buffDamages, &v, 1);
        };
        adders.onIncreasingDamagesRate = [&totals](const DamageMap& v) {
            GameDataHelpers::CombineDamages(totals.buffDamagesRate, &v, 1);
        };
    }
    if (totals.skills)
        adders.onIncreasingSkills = [&totals](const SkillLevelMap& v) {
            GameDataHelpers::CombineSkills(totals.buffSkills, &v);
        };
    if (totals.statusEffectResistances)
        adders.onIncreasingStatusEffectResistances = [&totals](const StatusEffectMap& v) {
            GameDataHelpers::CombineStatusEffectResistances(totals.buffStatusEffectResistances, &v);
        };
    return adders;
}

// What one hand strikes with. hasWeapon is separate from weaponItem because a monster's natural
// damage fills the hand without any item.
struct Hand {
    bool hasWeapon = false;
    Engine::Ref<IWeaponItem> weaponItem;
    DamageAmount damage;
};

// Raises values by a share of themselves. With a value of 100 and a rate of 0.2, the copy becomes
// 20 and is added back, giving 120. The copy is needed because multiplying in place would lose the
// original 100.
template <class Map>
void ApplyRate(Map& values, const Map& rates, Map& (*multiply)(Map&, const Map*), Map& (*combine)(Map&, const Map*))
{
    if (rates.empty())
        return;
    Map share = values;
    multiply(share, &rates);
    combine(values, &share);
}

/// What only a player character entity carries: the ridden vehicle, the pet, the guild's skills (with the skills
/// switch) and the user's benefits, which always count as flat stats.
void GatherPlayerEntity(const BasePlayerCharacterEntity& player, bool sumWithSkills,
                        const BuffIncreaseCallbacks& adders, Totals& totals)
{
    // Vehicle and pet are read whatever the skills switch says; this whole function runs only when
    // buffs are summed.
    CharacterDataExtensions::GetBuffs(player.PassengingVehicleEntity(), adders);
    CharacterDataExtensions::GetBuffs(player.PetEntity, adders);
    if (sumWithSkills) {
        for (const CharacterSkill& entry : player.GuildSkills().ToVector()) {
            auto it = GameInstance::GuildSkills().find(entry.dataId);
            if (it != GameInstance::GuildSkills().end() && it->second)
                CharacterDataExtensions::GetBuffs(it->second.Get(), entry.level, adders);
        }
    }
    // Written straight to the total without an adder, so it happens even when stats were not asked
    // for; the sum is then simply not read.
    if (Engine::Ref<UserBenefits> benefits = player.UserBenefits())
        totals.buffStats = totals.buffStats + benefits->increaseCharacterStats;
}

// Gives CombineDamages, which takes a third argument, the two-argument shape that ApplyRate
// expects.
DamageMap& CombineDamagesAtRateOne(DamageMap& result, const DamageMap* add)
{
    return GameDataHelpers::CombineDamages(result, add, 1);
}

}  // namespace character_all_stats

namespace CharacterDataExtensions {

// Class or monster values at the character's level. Like the getters below, it falls back to an
// empty result when the record has no character data.
CharacterStats GetCharacterStats(const ICharacterData& data)
{
    Engine::Ref<BaseCharacter> character = GetDatabase(&data);
    return character ? character->GetCharacterStats(data.Level()) : CharacterStats{};
}

// Class values at the current level, plus the points stored on the record. An entry whose data id
// is unknown or has no attribute behind it is skipped.
AttributeMap GetCharacterAttributes(const ICharacterData& data)
{
    Engine::Ref<BaseCharacter> character = GetDatabase(&data);
    AttributeMap result = character ? character->GetCharacterAttributes(data.Level()) : AttributeMap{};
    for (const CharacterAttribute& entry : data.Attributes().ToVector()) {
        auto it = GameInstance::Attributes().find(entry.dataId);
        if (it != GameInstance::Attributes().end() && it->second)
            GameDataHelpers::CombineAttributes(result, {it->second, static_cast<float>(entry.amount)});
    }
    return result;
}

// Joins the levels that come with the class and those the character has learned; learned entries
// with an unknown data id are ignored. Equipment increases are not included here but are merged
// later by GetAllStats.
SkillLevelMap GetCharacterSkills(const ICharacterData& data)
{
    Engine::Ref<BaseCharacter> character = GetDatabase(&data);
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
    Engine::Ref<BaseCharacter> character = GetDatabase(&data);
    return character ? character->GetCharacterResistances(data.Level()) : DamageElementMap{};
}

DamageElementMap GetCharacterArmors(const ICharacterData& data)
{
    Engine::Ref<BaseCharacter> character = GetDatabase(&data);
    return character ? character->GetCharacterArmors(data.Level()) : DamageElementMap{};
}

StatusEffectMap GetCharacterStatusEffectResistances(const ICharacterData& data)
{
    Engine::Ref<BaseCharacter> character = GetDatabase(&data);
    return character ? character->GetCharacterStatusEffectResistances(data.Level()) : StatusEffectMap{};
}

// The three switches choose the sources and the callbacks choose the results. Callbacks run
// synchronously, near the end of the call, and one that is not set costs little because its
// category is skipped unless another depends on it.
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
    // Stats, resistances, armors and damages all gain from attributes, so asking for any of them
    // turns attributes on too. Asking for armors alone, for example, sets armors, attributes and
    // then skills.
    totals.attributes = c.onGetAttributes || c.onGetIncreasingAttributes || c.onGetIncreasingAttributesRate ||
                        totals.stats || totals.resistances || totals.armors || totals.damages ||
                        totals.statusEffectResistances;
    // Passive skills can raise attributes, so their levels are needed whenever attributes are.
    // This line must come last, as it reads the flag set just above.
    totals.skills = totals.attributes || c.onGetSkills || c.onGetIncreasingSkills;

    // Base values before any increase. A category that is not needed starts empty and stays out of
    // the results.
    CharacterStats stats = totals.stats ? GetCharacterStats(data) : CharacterStats{};
    AttributeMap attributes = totals.attributes ? GetCharacterAttributes(data) : AttributeMap{};
    DamageElementMap resistances = totals.resistances ? GetCharacterResistances(data) : DamageElementMap{};
    DamageElementMap armors = totals.armors ? GetCharacterArmors(data) : DamageElementMap{};
    StatusEffectMap statusEffectResistances =
        totals.statusEffectResistances ? GetCharacterStatusEffectResistances(data) : StatusEffectMap{};
    SkillLevelMap skills = totals.skills ? GetCharacterSkills(data) : SkillLevelMap{};
    const BuffIncreaseCallbacks adders = MakeAdders(totals);
    EquipmentSetMap equipmentSets;
    Hand right;
    Hand left;

    // Counts from zero: the first piece of a set stores 0 and each further one adds 1, so three
    // pieces give 2. This is the number passed on with the set and reported to onGetEquipmentSets.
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
    // Takes in one worn item: its damage if it is a weapon in a hand, its armor, its buffs and its
    // set. Empty slots and items with an amount below 1 contribute nothing.
    auto wear = [&](const CharacterItem& item, Hand* hand) {
        Engine::Ref<IEquipmentItem> equipment = item.GetEquipmentItem();
        if (!equipment || item.amount < 1)
            return;
        if (hand) {
            // Something held that is not a weapon, such as a shield, leaves the hand without
            // damage but still counts for armor, buffs and sets.
            if (Engine::Ref<IWeaponItem> weapon = item.GetWeaponItem()) {
                hand->hasWeapon = true;
                hand->weaponItem = weapon;
                auto pair = item.GetDamageAmount();
                hand->damage = {pair.first, pair.second};
            }
        }
        // The item's own armor goes into the base armors and not into the increases, so
        // onGetIncreasingArmors does not show it while armor rates still scale it.
        auto armor = item.GetArmorAmount();
        if (armor.first)
            GameDataHelpers::CombineArmors(armors, armor);
        GetBuffs(item, adders);
        countSet(*equipment);
    };

    if (sumWithEquipments) {
        for (const CharacterItem& item : data.EquipItems().ToVector())
            wear(item, nullptr);
        const EquipWeapons weapons = data.EquipWeapons();
        wear(weapons.rightHand, &right);
        wear(weapons.leftHand, &left);
        // Set bonuses depend on the final count, so they wait until both hands and all other
        // pieces have been worn.
        for (const auto& [set, count] : equipmentSets)
            GetBuffs(set.Get(), count, adders);
        // Title and faction bonuses follow the equipment switch, not the buff switch. Ids without
        // an entry are passed over.
        auto title = GameInstance::PlayerTitles().find(data.TitleDataId());
        if (title != GameInstance::PlayerTitles().end() && title->second)
            GetBuffs(title->second.Get(), adders);
        auto faction = GameInstance::Factions().find(data.FactionId());
        if (faction != GameInstance::Factions().end() && faction->second)
            GetBuffs(faction->second.Get(), adders);
    }

    // Ensures there is damage to report for an unarmed character: a monster uses its own damage at
    // its level, anyone else the default weapon. With equipment switched off no worn weapon has
    // been read, so this applies then as well. A weapon in just the left hand leaves the right one
    // empty.
    if (!right.hasWeapon && !left.hasWeapon) {
        Engine::Ref<BaseCharacter> character = GetDatabase(&data);
        if (auto monster = character.As<MonsterCharacter>()) {
            auto pair = GameDataHelpers::ToKeyValuePair(monster->DamageAmount(), data.Level(), 1);
            right.damage = {pair.first, pair.second};
        } else {
            wear(CharacterItem::CreateDefaultWeapon(), &right);
        }
        // Set even if the default weapon supplied nothing, so the right hand is still composed and
        // its callbacks are called.
        right.hasWeapon = true;
    }

    // Merges skill levels granted by equipment before passive skills are read below, so a ring
    // that gives +1 to a passive makes it count one level higher. Levels granted by later sources
    // still reach buffSkills, and so onGetIncreasingSkills, but no longer change the skills used
    // here.
    if (totals.skills)
        GameDataHelpers::CombineSkills(skills, &totals.buffSkills);

    if (sumWithBuffs) {
        for (const CharacterBuff& buff : data.Buffs().ToVector())
            GetBuffs(buff, adders);
        for (const CharacterSummon& summon : data.Summons().ToVector())
            GetBuffs(summon, adders);
        // Only a live player entity has a vehicle, pet and guild; a plain data record fails the
        // cast and is done.
        if (auto* player = dynamic_cast<const BasePlayerCharacterEntity*>(&data))
            GatherPlayerEntity(*player, sumWithSkills, adders, totals);
    }

    // Each skill contributes at its merged level. This is the last source, so the totals are
    // complete afterwards.
    if (sumWithSkills) {
        const SkillLevelMap passive = skills;
        for (const auto& [skill, level] : passive)
            GetBuffs(skill.Get(), level, adders);
    }

    // Flat increases, then rate, then limit: 10 of its own plus 5 from buffs at a rate of 0.2
    // gives 18, and a maximum of 15 cuts that to 15. Every category below uses these limited
    // values, so this block has to stay first.
    if (totals.attributes) {
        GameDataHelpers::CombineAttributes(attributes, &totals.buffAttributes);
        ApplyRate<AttributeMap>(attributes, totals.buffAttributesRate, &GameDataHelpers::MultiplyAttributes,
                                &GameDataHelpers::CombineAttributes);
        // A maximum of zero or less means the attribute has no limit.
        for (auto it = attributes.begin(); it != attributes.end(); ++it)
            if (it->first && it->first->maxAmount > 0 && it->second > static_cast<float>(it->first->maxAmount))
                it.value() = static_cast<float>(it->first->maxAmount);
        if (c.onGetAttributes)
            c.onGetAttributes(attributes);
    }
    // Resistances have no rate step. Their limit applies whatever its value, unlike that of
    // attributes, so a maximum of 0 holds the resistance at 0 or below.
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
    // The rate covers the whole sum, worn armor included: 20 base, 30 worn and 10 from attributes
    // at a rate of 0.5 give 90.
    if (totals.armors) {
        DamageElementMap fromAttributes = AttributeExtensions::GetIncreaseArmors(&attributes);
        GameDataHelpers::CombineArmors(armors, &fromAttributes);
        GameDataHelpers::CombineArmors(armors, &totals.buffArmors);
        ApplyRate<DamageElementMap>(armors, totals.buffArmorsRate, &GameDataHelpers::MultiplyArmors,
                                    &GameDataHelpers::CombineArmors);
        if (c.onGetArmors)
            c.onGetArmors(armors);
    }
    // Composes one hand's damage. A hand without a weapon gets no callback at all, not even an
    // empty result, so callers must be ready for silence, above all from the left hand.
    auto composeHand = [&](Hand& hand, const std::function<void(DamageMap)>& onDamages,
                           const std::function<void(WeaponDamage)>& onWeaponDamage) {
        if (!hand.hasWeapon || !(onDamages || onWeaponDamage))
            return;
        // Starts as the plain damage and is replaced only when a weapon type can raise it through
        // the character's attributes; monster damage therefore stays as it is.
        WeaponDamage raised{hand.damage.damageElement, hand.damage.amount};
        if (hand.weaponItem) {
            if (const Engine::Ref<WeaponType>& weaponType = hand.weaponItem->WeaponType())
                raised = GameDataHelpers::GetDamageWithEffectiveness(&weaponType->CacheEffectivenessAttributes(),
                                                                     &attributes, hand.damage);
        }
        // The full damage adds attribute and buff damage to the raised weapon damage and then
        // applies the rate. With 50 raised, 10 from attributes, 20 from buffs and a rate of 0.25,
        // onDamages sees 100 while onWeaponDamage still sees 50.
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
        // Everything flat is summed before the rate: 100 base, 20 from attributes and 30 from
        // buffs make 150, and a rate of 0.1 brings it to 165. User benefits are already inside
        // buffStats.
        stats = stats + AttributeExtensions::GetStats(&attributes) + totals.buffStats;
        stats = stats + stats * totals.buffStatsRate;
        if (c.onGetStats)
            c.onGetStats(stats);
    }
    if (c.onGetSkills)
        c.onGetSkills(skills);
    // Same steps as for resistances: no rate, and a limit that always applies.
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
    // Reported whenever asked for, even if no category flag is set, because wearing items counts
    // sets regardless of the flags.
    if (c.onGetEquipmentSets)
        c.onGetEquipmentSets(std::move(equipmentSets));
    // The increases go out last, as raw sums without limits and without the gains from attributes.
    // Most are moved out of the totals, which is allowed only here: moving buffDamages earlier,
    // for instance, would leave composeHand with nothing to add.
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
