#pragma once

#include "game/data/audio_clip_with_volume_settings.h"
#include "game/data/items/base_equipment_item.h"
#include "game/data/items/item_id_set.h"
#include "game/data/items/weapon_item_fields.h"
#include "game/data/items/weapon_settings.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace Korvane {

class BaseWeaponAbility;

/// A weapon: its type, damage by level, magazine and reload, fire mode and pace, spread and recoil, the movement
/// it allows while attacking, reloading or charging, its abilities and its sounds.
class WeaponItem : public BaseEquipmentItem, public WeaponItemFieldGetters<WeaponItem> {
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

    void SetWeaponType(Engine::Ref<Korvane::WeaponType> value) { weaponType = std::move(value); }
    void SetOffHandEquipmentModels(std::vector<EquipmentModel> value) { offHandEquipmentModels = std::move(value); }
    void SetSheathModels(std::vector<EquipmentModel> value) { sheathModels = std::move(value); }
    void SetOffHandSheathModels(std::vector<EquipmentModel> value) { offHandSheathModels = std::move(value); }
    void SetDoRecoilingAsAttackAnimation(bool value) { doRecoilingAsAttackAnimation = value; }
    const AssetReferenceSprite& RemoteWeaponIcon() const override { return remoteWeaponIcon; }
    void SetRemoteWeaponIcon(AssetReferenceSprite value) { remoteWeaponIcon = std::move(value); }
    /// The kill notice icon through the remote asset cache; null when not set or not loadable.
    Engine::Task<Engine::Ref<Engine::TextureAsset>> GetWeaponIcon() const;

    /// A superseded single ability becomes the one-entry list and reports a change; the equipment validation
    /// then waits for the next call.
    bool Validate() override;
    void PrepareRelatesData() override;
};

}  // namespace Korvane
