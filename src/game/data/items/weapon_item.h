#pragma once

#include "game/data/audio_clip_with_volume_settings.h"
#include "game/data/items/base_equipment_item.h"
#include "game/data/items/item_id_set.h"
#include "game/data/items/weapon_settings.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace Korvane {

class BaseWeaponAbility;

/// A weapon: its type, damage by level, magazine and reload, fire mode and pace, spread and recoil, the movement
/// it allows while attacking, reloading or charging, its abilities and its sounds.
class WeaponItem : public BaseEquipmentItem, public virtual IWeaponItem {
public:
    std::vector<EquipmentModel> offHandEquipmentModels;
    std::vector<EquipmentModel> sheathModels;
    std::vector<EquipmentModel> offHandSheathModels;
    AssetReferenceSprite remoteWeaponIcon;  ///< The icon of the weapon in kill notices.
    Engine::Ref<Korvane::WeaponType> weaponType;
    bool doRecoilingAsAttackAnimation = false;
    DamageIncremental damageAmount;
    IncrementalMinMaxFloat harvestDamageAmount;
    float moveSpeedRateWhileEquipped = 1;
    float moveSpeedRateWhileReloading = 1;
    float moveSpeedRateWhileCharging = 1;
    float moveSpeedRateWhileAttacking = 0;
    MovementRestriction movementRestrictionWhileReloading;
    MovementRestriction movementRestrictionWhileCharging;
    MovementRestriction movementRestrictionWhileAttacking;
    ActionRestriction attackRestriction{.restrictedWhileCrawlMoving = true};
    ActionRestriction reloadRestriction{.restrictedWhileCrawlMoving = true};
    std::vector<Engine::Ref<BaseItem>> ammoItems;  ///< A new unit starts loaded with the first.
    std::int32_t ammoCapacity = 0;                 ///< 0: no magazine, not reloadable.
    bool noAmmoCapacityOverriding = false;
    bool noAmmoDataIdChange = false;
    Engine::Ref<BaseWeaponAbility> weaponAbility;  ///< Superseded; validation moves it into weaponAbilities.
    std::vector<Engine::Ref<BaseWeaponAbility>> weaponAbilities;
    Korvane::CrosshairSetting crosshairSetting;
    std::vector<AudioClipWithVolumeSettings> launchClipSettings;
    std::vector<AudioClipWithVolumeSettings> reloadClipSettings;
    std::vector<AudioClipWithVolumeSettings> reloadedClipSettings;
    std::vector<AudioClipWithVolumeSettings> emptyClipSettings;
    Korvane::FireType fireType = Korvane::FireType::SingleFire;
    float rateOfFire = 0;  ///< Rounds per minute; 0 or less: the attack animation sets the pace.
    float reloadDuration = 0;
    std::int32_t maxAmmoEachReload = 0;  ///< 0 or less: a reload fills the magazine at once.
    glm::vec2 fireSpreadRange{0, 0};
    std::uint8_t fireSpreadAmount = 0;  ///< Extra shots (pellets) per attack.
    float recoil = 1;
    float chargeDuration = 0;
    bool destroyImmediatelyAfterFired = false;

    Korvane::ItemType ItemType() const override { return Korvane::ItemType::Weapon; }
    /// The weapon type's title.
    std::string TypeTitle() const override;

    /// The weapon type; one that has none takes the game instance's default weapon type on first read.
    const Engine::Ref<Korvane::WeaponType>& WeaponType() override;
    void SetWeaponType(Engine::Ref<Korvane::WeaponType> value) { weaponType = std::move(value); }
    const std::vector<EquipmentModel>& OffHandEquipmentModels() const override { return offHandEquipmentModels; }
    void SetOffHandEquipmentModels(std::vector<EquipmentModel> value) { offHandEquipmentModels = std::move(value); }
    const std::vector<EquipmentModel>& SheathModels() const override { return sheathModels; }
    void SetSheathModels(std::vector<EquipmentModel> value) { sheathModels = std::move(value); }
    const std::vector<EquipmentModel>& OffHandSheathModels() const override { return offHandSheathModels; }
    void SetOffHandSheathModels(std::vector<EquipmentModel> value) { offHandSheathModels = std::move(value); }
    bool DoRecoilingAsAttackAnimation() const override { return doRecoilingAsAttackAnimation; }
    void SetDoRecoilingAsAttackAnimation(bool value) { doRecoilingAsAttackAnimation = value; }
    const DamageIncremental& DamageAmount() const override { return damageAmount; }
    const IncrementalMinMaxFloat& HarvestDamageAmount() const override { return harvestDamageAmount; }
    float MoveSpeedRateWhileEquipped() const override { return moveSpeedRateWhileEquipped; }
    float MoveSpeedRateWhileReloading() const override { return moveSpeedRateWhileReloading; }
    float MoveSpeedRateWhileCharging() const override { return moveSpeedRateWhileCharging; }
    float MoveSpeedRateWhileAttacking() const override { return moveSpeedRateWhileAttacking; }
    const MovementRestriction& MovementRestrictionWhileReloading() const override
    {
        return movementRestrictionWhileReloading;
    }
    const MovementRestriction& MovementRestrictionWhileCharging() const override
    {
        return movementRestrictionWhileCharging;
    }
    const MovementRestriction& MovementRestrictionWhileAttacking() const override
    {
        return movementRestrictionWhileAttacking;
    }
    const ActionRestriction& AttackRestriction() const override { return attackRestriction; }
    const ActionRestriction& ReloadRestriction() const override { return reloadRestriction; }
    /// The data ids of the set ammo items in authored order, collected once and kept.
    const ItemIdSet& AmmoItemIds() override;
    std::int32_t AmmoCapacity() const override { return ammoCapacity; }
    bool NoAmmoCapacityOverriding() const override { return noAmmoCapacityOverriding; }
    bool NoAmmoDataIdChange() const override { return noAmmoDataIdChange; }
    const std::vector<Engine::Ref<BaseWeaponAbility>>& WeaponAbilities() const override { return weaponAbilities; }
    const Korvane::CrosshairSetting& CrosshairSetting() const override { return crosshairSetting; }
    const AssetReferenceSprite& RemoteWeaponIcon() const override { return remoteWeaponIcon; }
    void SetRemoteWeaponIcon(AssetReferenceSprite value) { remoteWeaponIcon = std::move(value); }
    /// The kill notice icon through the remote asset cache; null when not set or not loadable.
    Engine::Task<Engine::Ref<Engine::TextureAsset>> GetWeaponIcon() const;
    /// A clip drawn from the list, none for an empty list. The draw runs from 0 to count - 1 with the upper end
    /// excluded, so the last of several clips is never played: kept, as authored sound sets expect it.
    const AudioClipWithVolumeSettings* LaunchClip() const override;
    const AudioClipWithVolumeSettings* ReloadClip() const override;
    const AudioClipWithVolumeSettings* ReloadedClip() const override;
    const AudioClipWithVolumeSettings* EmptyClip() const override;
    Korvane::FireType FireType() const override { return fireType; }
    float RateOfFire() const override { return rateOfFire; }
    float ReloadDuration() const override { return reloadDuration; }
    std::int32_t MaxAmmoEachReload() const override { return maxAmmoEachReload; }
    glm::vec2 FireSpreadRange() const override { return fireSpreadRange; }
    std::uint8_t FireSpreadAmount() const override { return fireSpreadAmount; }
    float Recoil() const override { return recoil; }
    float ChargeDuration() const override { return chargeDuration; }
    bool DestroyImmediatelyAfterFired() const override { return destroyImmediatelyAfterFired; }

    /// A superseded single ability becomes the one-entry list and reports a change; the equipment validation
    /// then waits for the next call.
    bool Validate() override;
    void PrepareRelatesData() override;

private:
    std::optional<ItemIdSet> _cacheAmmoItemIds;
};

}  // namespace Korvane
