/*
 * Gives a weapon its title, moves a superseded single ability into the list, registers the damage
 * and weapon type it refers to, and loads its icon on request. The description at the end names
 * the class's data fields.
 */
#include "game/data/items/weapon_item.h"

#include "engine/render/render_assets.h"
#include "engine/scene/scene_object.h"
#include "game/assets/asset_reference_utils.h"
#include "game/assets/remote_assets_manager.h"

#include "engine/base/describe.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/weapon_ability.h"
#include "game/instance/game_instance.h"

namespace Korvane {

// Empty while no weapon type is set.
std::string WeaponItem::TypeTitle() const
{
    return weaponType ? weaponType->Title() : std::string();
}

bool WeaponItem::Validate()
{
    // Only an empty list is filled: with weaponAbility A and weaponAbilities {B}, the list stays
    // {B}. weaponAbility keeps its value; the filled list is what stops this branch from running
    // again.
    if (weaponAbility && weaponAbilities.empty()) {
        weaponAbilities = {weaponAbility};
        return true;
    }
    return BaseEquipmentItem::Validate();
}

void WeaponItem::PrepareRelatesData()
{
    BaseEquipmentItem::PrepareRelatesData();
    // The single amount is wrapped in a one-entry array to pass it as a range.
    const DamageIncremental damages[] = {damageAmount};
    GameInstance::AddDamageElements(damages);
    // The type is qualified because plain WeaponType names the getter inside this class.
    const Engine::Ref<Korvane::WeaponType> types[] = {WeaponType()};
    GameInstance::AddWeaponTypes(types);
}

Engine::Task<Engine::Ref<Engine::TextureAsset>> WeaponItem::GetWeaponIcon() const
{
    return RemoteAssetsManager::GetOrLoadObjectAsync<Engine::TextureAsset>(remoteWeaponIcon);
}

DESCRIBE(WeaponItem, BaseEquipmentItem,
         FIELDS(offHandEquipmentModels, sheathModels, offHandSheathModels, remoteWeaponIcon, weaponType,
                doRecoilingAsAttackAnimation, damageAmount, harvestDamageAmount, moveSpeedRateWhileEquipped,
                moveSpeedRateWhileReloading, moveSpeedRateWhileCharging, moveSpeedRateWhileAttacking,
                movementRestrictionWhileReloading, movementRestrictionWhileCharging, movementRestrictionWhileAttacking,
                attackRestriction, reloadRestriction, ammoItems, ammoCapacity, noAmmoCapacityOverriding,
                noAmmoDataIdChange, weaponAbility, weaponAbilities, crosshairSetting, launchClipSettings,
                reloadClipSettings, reloadedClipSettings, emptyClipSettings, fireType, rateOfFire, reloadDuration,
                maxAmmoEachReload, fireSpreadRange, fireSpreadAmount, recoil, chargeDuration,
                destroyImmediatelyAfterFired));

}  // namespace Korvane
