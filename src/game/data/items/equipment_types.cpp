/*
 * Gives armour types, weapon types and equipment sets their derived values and registers the data
 * they depend on. Preparation runs the base class step first and then passes on to damage info,
 * ammunition or set bonuses. The generators turn an object into a named placeholder and return it
 * for chaining.
 */
#include "game/data/items/equipment_types.h"

#include "engine/base/describe.h"
#include "engine/base/text.h"
#include "game/data/items/ammo_type.h"
#include "game/entities/combat/damage_info.h"
#include "game/instance/game_instance.h"

namespace Korvane {

std::string ArmorType::EquipPosition() const
{
    // Upper case makes positions that differ only in case the same key: "Head" and "HEAD" both
    // give "HEAD".
    return Engine::Strings::ToUpper(equipPosition.empty() ? Id() : equipPosition);
}

ArmorType& ArmorType::GenerateDefaultArmorType()
{
    SetName("<UNKNOW_ARMOR>");
    defaultTitle = "Unknow Armor";
    return *this;
}

WeaponType::WeaponType() : damageInfo(Engine::DataAsset::Create<Korvane::DamageInfo>()) {}

const AttributeMap& WeaponType::CacheEffectivenessAttributes()
{
    // Combined once; changes to effectivenessAttributes after the first read have no effect on the
    // kept map.
    if (!_cacheEffectivenessAttributes) {
        AttributeMap result;
        GameDataHelpers::CombineDamageEffectivenessAttributes(effectivenessAttributes, result);
        _cacheEffectivenessAttributes = std::move(result);
    }
    return *_cacheEffectivenessAttributes;
}

void WeaponType::PrepareRelatesData()
{
    BaseGameData::PrepareRelatesData();
    // The constructor sets a damage info, but the field is public and described, so it may have
    // been cleared since.
    if (damageInfo)
        damageInfo->PrepareRelatesData();
    const Engine::Ref<Korvane::AmmoType> ammoTypes[] = {ammoType};
    GameInstance::AddAmmoTypes(ammoTypes);
}

WeaponType& WeaponType::GenerateDefaultWeaponType()
{
    SetName("<UNKNOW_WEAPON>");
    defaultTitle = "Unknow Weapon";
    return *this;
}

void EquipmentSet::PrepareRelatesData()
{
    BaseGameData::PrepareRelatesData();
    for (const EquipmentBonus& effect : effects)
        effect.PrepareRelatesData();
}

DESCRIBE(ArmorType, BaseGameData, FIELDS(equippableSlots, equipPosition));
DESCRIBE(WeaponType, BaseGameData,
         FIELDS(equipType, dualWieldRestriction, equippableSetIndexes, weaponDeclaringType, damageInfo,
                effectivenessAttributes, ammoType, playableCharacterModelSettings));
DESCRIBE(EquipmentSet, BaseGameData, FIELDS(effects));

}  // namespace Korvane
