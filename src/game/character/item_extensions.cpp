/*
 * Sorts items by their ItemType value and reads the bonuses of equipment at a given level. The
 * kind tests rest on IsType, which accepts null, and the bonus getters run such a test before they
 * touch the item, so a null or unsuitable item gives an empty answer or leaves the map as it was.
 * Most map bonuses have two forms: one works on a map that the caller owns, the other starts an
 * empty map and passes it to the first. A change to a rule therefore belongs in the first form.
 */
#include "game/character/item_extensions.h"

#include "game/data/items/equipment_types.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/items/weapon_settings.h"
#include "game/instance/game_instance.h"

namespace Korvane::ItemExtensions {

namespace item_extensions {

// Goes by the type the item reports, not by its C++ class, so a true answer does not prove which
// interfaces the object has.
bool IsType(const IItem* item, ItemType type)
{
    return item != nullptr && item->ItemType() == type;
}

// Null both for an item that is no weapon and for a weapon without a type, so the callers need one
// fallback for the two cases. The plain pointer does not keep the type alive.
const WeaponType* WeaponTypeOf(IWeaponItem* weaponItem)
{
    if (!IsWeapon(weaponItem))
        return nullptr;
    return weaponItem->WeaponType().Get();
}

}  // namespace item_extensions

bool IsJunk(const IItem* item)
{
    return item_extensions::IsType(item, ItemType::Junk);
}

bool IsArmor(const IItem* item)
{
    return item_extensions::IsType(item, ItemType::Armor);
}

bool IsWeapon(const IItem* item)
{
    return item_extensions::IsType(item, ItemType::Weapon);
}

bool IsShield(const IItem* item)
{
    return item_extensions::IsType(item, ItemType::Shield);
}

bool IsPotion(const IItem* item)
{
    return item_extensions::IsType(item, ItemType::Potion);
}

bool IsAmmo(const IItem* item)
{
    return item_extensions::IsType(item, ItemType::Ammo);
}

bool IsBuilding(const IItem* item)
{
    return item_extensions::IsType(item, ItemType::Building);
}

bool IsPet(const IItem* item)
{
    return item_extensions::IsType(item, ItemType::Pet);
}

bool IsSocketEnhancer(const IItem* item)
{
    return item_extensions::IsType(item, ItemType::SocketEnhancer);
}

bool IsMount(const IItem* item)
{
    return item_extensions::IsType(item, ItemType::Mount);
}

bool IsSkill(const IItem* item)
{
    return item_extensions::IsType(item, ItemType::Skill);
}

// Weapons are left out, which is why GetArmorAmount tests with this and not with IsEquipment.
bool IsDefendEquipment(const IItem* item)
{
    return IsArmor(item) || IsShield(item);
}

// The gate for the bonus getters that take an IEquipmentItem. Only armor, shields and weapons
// pass; ammo does not and has its own GetIncreaseDamages.
bool IsEquipment(const IItem* item)
{
    return IsDefendEquipment(item) || IsWeapon(item);
}

// Junk, ammo, socket enhancers and all equipment answer false.
bool IsUsable(const IItem* item)
{
    return IsPotion(item) || IsBuilding(item) || IsPet(item) || IsMount(item) || IsSkill(item);
}

bool IsReloadable(const IWeaponItem* weaponItem)
{
    // The kind test has to stand first: it stops a null pointer before AmmoCapacity is called.
    return IsWeapon(weaponItem) && weaponItem->AmmoCapacity() > 0;
}

// MainHandOnly is also the answer for a null item, another kind of item or a weapon without a
// type. Use TryGetWeaponItemEquipType to tell whether the item is a weapon at all.
WeaponItemEquipType GetEquipType(IWeaponItem* weaponItem)
{
    const WeaponType* weaponType = item_extensions::WeaponTypeOf(weaponItem);
    return weaponType != nullptr ? weaponType->EquipType() : WeaponItemEquipType::MainHandOnly;
}

DualWieldRestriction GetDualWieldRestriction(IWeaponItem* weaponItem)
{
    const WeaponType* weaponType = item_extensions::WeaponTypeOf(weaponItem);
    return weaponType != nullptr ? weaponType->DualWieldRestriction() : DualWieldRestriction::None;
}

// Null means that no weapon type was found, which differs from a pointer to an empty list. The
// list belongs to the weapon type, so the pointer must not outlive it.
const std::vector<std::uint8_t>* GetEquippableSetIndexes(IWeaponItem* weaponItem)
{
    const WeaponType* weaponType = item_extensions::WeaponTypeOf(weaponItem);
    return weaponType != nullptr ? &weaponType->EquippableSetIndexes() : nullptr;
}

// True says only that the item is a weapon: one without a weapon type also gives true, with
// MainHandOnly. equipType is set on both paths, so no earlier value survives a false.
bool TryGetWeaponItemEquipType(IWeaponItem* weaponItem, WeaponItemEquipType& equipType)
{
    equipType = WeaponItemEquipType::MainHandOnly;
    if (!IsWeapon(weaponItem))
        return false;
    equipType = GetEquipType(weaponItem);
    return true;
}

bool TryGetWeaponItemDualWieldRestriction(IWeaponItem* weaponItem, DualWieldRestriction& dualWieldRestriction)
{
    dualWieldRestriction = DualWieldRestriction::None;
    if (!IsWeapon(weaponItem))
        return false;
    dualWieldRestriction = GetDualWieldRestriction(weaponItem);
    return true;
}

// The default type stands in for a null item or one that is no weapon. A weapon returns its own
// type as it is, even an empty one, and without a game instance the result is empty too, so
// callers have to test it.
Engine::Ref<WeaponType> GetWeaponTypeOrDefault(IWeaponItem* weaponItem)
{
    if (IsWeapon(weaponItem))
        return weaponItem->WeaponType();
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance ? instance->DefaultWeaponType() : Engine::Ref<WeaponType>();
}

// Tests only for null and a missing armor type; unlike the bonus getters it does not look at
// ItemType.
std::string GetEquipPosition(const IArmorItem* armorItem)
{
    if (armorItem == nullptr || !armorItem->ArmorType())
        return {};
    return armorItem->ArmorType()->EquipPosition();
}

// The first match wins when a type occurs more than once: if slots 1 and 2 both have the wanted
// type, the answer is 1.
std::int32_t IndexOfSocket(const IEquipmentItem& equipmentItem, SocketEnhancerType type)
{
    const std::vector<SocketEnhancerType>& slots = equipmentItem.AvailableSocketEnhancerTypes();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i] == type)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

// Returned by value, unlike the map bonuses, so adding up several items is left to the caller.
CharacterStats GetIncreaseStats(const IEquipmentItem* equipmentItem, std::int32_t level)
{
    if (!IsEquipment(equipmentItem))
        return {};
    return equipmentItem->IncreaseStats().GetCharacterStats(level);
}

CharacterStats GetIncreaseStatsRate(const IEquipmentItem* equipmentItem, std::int32_t level)
{
    if (!IsEquipment(equipmentItem))
        return {};
    return equipmentItem->IncreaseStatsRate().GetCharacterStats(level);
}

// Works on the caller's map, so one map can be passed through several items in turn. An item that
// is no equipment leaves it unchanged.
AttributeMap& GetIncreaseAttributes(const IEquipmentItem* equipmentItem, std::int32_t level, AttributeMap& result)
{
    if (!IsEquipment(equipmentItem))
        return result;
    return GameDataHelpers::CombineAttributes(equipmentItem->IncreaseAttributes(), result, level, 1);
}

// Has the same map type as the plain amounts, so the compiler does not notice if the two are
// mixed; give rates a map of their own.
AttributeMap& GetIncreaseAttributesRate(const IEquipmentItem* equipmentItem, std::int32_t level, AttributeMap& result)
{
    if (!IsEquipment(equipmentItem))
        return result;
    return GameDataHelpers::CombineAttributes(equipmentItem->IncreaseAttributesRate(), result, level, 1);
}

// Resistances, armors and armor rates all use DamageElementMap, so here too the caller has to keep
// a separate map for each.
DamageElementMap& GetIncreaseResistances(const IEquipmentItem* equipmentItem, std::int32_t level,
                                         DamageElementMap& result)
{
    if (!IsEquipment(equipmentItem))
        return result;
    return GameDataHelpers::CombineResistances(equipmentItem->IncreaseResistances(), result, level, 1);
}

DamageElementMap& GetIncreaseArmors(const IEquipmentItem* equipmentItem, std::int32_t level, DamageElementMap& result)
{
    if (!IsEquipment(equipmentItem))
        return result;
    return GameDataHelpers::CombineArmors(equipmentItem->IncreaseArmors(), result, level, 1);
}

DamageElementMap& GetIncreaseArmorsRate(const IEquipmentItem* equipmentItem, std::int32_t level,
                                        DamageElementMap& result)
{
    if (!IsEquipment(equipmentItem))
        return result;
    return GameDataHelpers::CombineArmors(equipmentItem->IncreaseArmorsRate(), result, level, 1);
}

DamageMap& GetIncreaseDamages(const IEquipmentItem* equipmentItem, std::int32_t level, DamageMap& result)
{
    if (!IsEquipment(equipmentItem))
        return result;
    return GameDataHelpers::CombineDamages(equipmentItem->IncreaseDamages(), result, level, 1);
}

DamageMap& GetIncreaseDamagesRate(const IEquipmentItem* equipmentItem, std::int32_t level, DamageMap& result)
{
    if (!IsEquipment(equipmentItem))
        return result;
    return GameDataHelpers::CombineDamages(equipmentItem->IncreaseDamagesRate(), result, level, 1);
}

SkillLevelMap& GetIncreaseSkills(const IEquipmentItem* equipmentItem, std::int32_t level, SkillLevelMap& result)
{
    if (!IsEquipment(equipmentItem))
        return result;
    return GameDataHelpers::CombineSkills(equipmentItem->IncreaseSkills(), result, level, 1);
}

StatusEffectMap& GetIncreaseStatusEffectResistances(const IEquipmentItem* equipmentItem, std::int32_t level,
                                                    StatusEffectMap& result)
{
    if (!IsEquipment(equipmentItem))
        return result;
    return GameDataHelpers::CombineStatusEffectResistances(equipmentItem->IncreaseStatusEffectResistances(), result,
                                                           level, 1);
}

// The null and kind tests happen in the overload it calls, so an unsuitable item simply gives an
// empty map. The same holds for the other forms below that take no map.
AttributeMap GetIncreaseAttributes(const IEquipmentItem* equipmentItem, std::int32_t level)
{
    AttributeMap result;
    GetIncreaseAttributes(equipmentItem, level, result);
    return result;
}

AttributeMap GetIncreaseAttributesRate(const IEquipmentItem* equipmentItem, std::int32_t level)
{
    AttributeMap result;
    GetIncreaseAttributesRate(equipmentItem, level, result);
    return result;
}

DamageElementMap GetIncreaseResistances(const IEquipmentItem* equipmentItem, std::int32_t level)
{
    DamageElementMap result;
    GetIncreaseResistances(equipmentItem, level, result);
    return result;
}

DamageElementMap GetIncreaseArmors(const IEquipmentItem* equipmentItem, std::int32_t level)
{
    DamageElementMap result;
    GetIncreaseArmors(equipmentItem, level, result);
    return result;
}

DamageElementMap GetIncreaseArmorsRate(const IEquipmentItem* equipmentItem, std::int32_t level)
{
    DamageElementMap result;
    GetIncreaseArmorsRate(equipmentItem, level, result);
    return result;
}

DamageMap GetIncreaseDamages(const IEquipmentItem* equipmentItem, std::int32_t level)
{
    DamageMap result;
    GetIncreaseDamages(equipmentItem, level, result);
    return result;
}

DamageMap GetIncreaseDamages(const IAmmoItem* ammoItem)
{
    DamageMap result;
    if (ammoItem == nullptr || !IsAmmo(ammoItem))
        return result;
    // Ammo has no level of its own here: its damages are always taken at level 1.
    return GameDataHelpers::CombineDamages(ammoItem->IncreaseDamages(), result, 1, 1);
}

DamageMap GetIncreaseDamagesRate(const IEquipmentItem* equipmentItem, std::int32_t level)
{
    DamageMap result;
    GetIncreaseDamagesRate(equipmentItem, level, result);
    return result;
}

SkillLevelMap GetIncreaseSkills(const IEquipmentItem* equipmentItem, std::int32_t level)
{
    SkillLevelMap result;
    GetIncreaseSkills(equipmentItem, level, result);
    return result;
}

StatusEffectMap GetIncreaseStatusEffectResistances(const IEquipmentItem* equipmentItem, std::int32_t level)
{
    StatusEffectMap result;
    GetIncreaseStatusEffectResistances(equipmentItem, level, result);
    return result;
}

GameDataPair<DamageElement, float> GetArmorAmount(const IDefendEquipmentItem* defendItem, std::int32_t level,
                                                  float rate)
{
    // A weapon is refused here although it is equipment. The pair then has an empty element, so
    // test the element before using it.
    if (!IsDefendEquipment(defendItem))
        return {Engine::Ref<DamageElement>(), 0.0f};
    return GameDataHelpers::ToKeyValuePair(defendItem->ArmorAmount(), level, rate);
}

GameDataPair<DamageElement, MinMaxFloat> GetDamageAmount(const IWeaponItem* weaponItem, std::int32_t itemLevel,
                                                         float statsRate)
{
    // The counterpart for weapons: anything else gives an empty element and a default range.
    if (!IsWeapon(weaponItem))
        return {Engine::Ref<DamageElement>(), MinMaxFloat{}};
    return GameDataHelpers::ToKeyValuePair(weaponItem->DamageAmount(), itemLevel, statsRate);
}

}  // namespace Korvane::ItemExtensions
