#include "game/data/items/weapon_item.h"

#include "engine/render/render_assets.h"
#include "engine/scene/scene_object.h"
#include "game/assets/asset_reference_utils.h"
#include "game/assets/remote_assets_manager.h"

#include "engine/base/describe.h"
#include "engine/base/random.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/weapon_ability.h"
#include "game/instance/game_instance.h"

namespace Korvane {

namespace WeaponItemClips {

const AudioClipWithVolumeSettings* Draw(const std::vector<AudioClipWithVolumeSettings>& clips)
{
    if (clips.empty())
        return nullptr;
    const std::int32_t index = Engine::Random::Range(0, static_cast<std::int32_t>(clips.size()) - 1);
    return &clips[static_cast<std::size_t>(index)];
}

}  // namespace WeaponItemClips

std::string WeaponItem::TypeTitle() const
{
    return weaponType ? weaponType->Title() : std::string();
}

const Engine::Ref<Korvane::WeaponType>& WeaponItem::WeaponType()
{
    if (!weaponType) {
        if (const Engine::Ref<GameInstance> instance = GameInstance::Singleton())
            weaponType = instance->DefaultWeaponType();
    }
    return weaponType;
}

const ItemIdSet& WeaponItem::AmmoItemIds()
{
    if (!_cacheAmmoItemIds) {
        ItemIdSet ids;
        for (const Engine::Ref<BaseItem>& item : ammoItems) {
            if (item)
                ids.Add(item->DataId());
        }
        _cacheAmmoItemIds = std::move(ids);
    }
    return *_cacheAmmoItemIds;
}

const AudioClipWithVolumeSettings* WeaponItem::LaunchClip() const
{
    return WeaponItemClips::Draw(launchClipSettings);
}

const AudioClipWithVolumeSettings* WeaponItem::ReloadClip() const
{
    return WeaponItemClips::Draw(reloadClipSettings);
}

const AudioClipWithVolumeSettings* WeaponItem::ReloadedClip() const
{
    return WeaponItemClips::Draw(reloadedClipSettings);
}

const AudioClipWithVolumeSettings* WeaponItem::EmptyClip() const
{
    return WeaponItemClips::Draw(emptyClipSettings);
}

bool WeaponItem::Validate()
{
    if (weaponAbility && weaponAbilities.empty()) {
        weaponAbilities = {weaponAbility};
        return true;
    }
    return BaseEquipmentItem::Validate();
}

void WeaponItem::PrepareRelatesData()
{
    BaseEquipmentItem::PrepareRelatesData();
    const DamageIncremental damages[] = {damageAmount};
    GameInstance::AddDamageElements(damages);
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
