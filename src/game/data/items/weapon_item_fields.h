#pragma once

#include "game/data/audio_clip_with_volume_settings.h"
#include "game/data/items/item_id_set.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/items/weapon_settings.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace Korvane {

class BaseItem;

/// The steps behind the weapon getters that are more than a field read.
namespace WeaponItemFields {

/// The weapon type; an empty one takes the game instance's default weapon type on first read.
const Engine::Ref<Korvane::WeaponType>& DefaultedWeaponType(Engine::Ref<Korvane::WeaponType>& weaponType);
/// The data ids of the set ammo items in authored order, collected once into `cache` and kept.
const ItemIdSet& AmmoItemIds(std::optional<ItemIdSet>& cache, const std::vector<Engine::Ref<BaseItem>>& ammoItems);
/// A clip drawn from the list, none for an empty list. The draw runs from 0 to count - 1 with the upper end
/// excluded, so the last of several clips is never played: kept, as authored sound sets expect it.
const AudioClipWithVolumeSettings* DrawClip(const std::vector<AudioClipWithVolumeSettings>& clips);

}  // namespace WeaponItemFields

/// Answers the weapon interface from the weapon fields that `Self` declares under the weapon item's names, so the
/// weapon item and the older all-in-one item share one set of getters while each keeps (and describes) its own
/// fields. Pitfall: `Self` must derive from this class directly, not virtually.
template <class Self>
class WeaponItemFieldGetters : public virtual IWeaponItem {
public:
    const Engine::Ref<Korvane::WeaponType>& WeaponType() override
    {
        return WeaponItemFields::DefaultedWeaponType(Fields().weaponType);
    }
    const std::vector<EquipmentModel>& OffHandEquipmentModels() const override
    {
        return Fields().offHandEquipmentModels;
    }
    const std::vector<EquipmentModel>& SheathModels() const override { return Fields().sheathModels; }
    const std::vector<EquipmentModel>& OffHandSheathModels() const override { return Fields().offHandSheathModels; }
    bool DoRecoilingAsAttackAnimation() const override { return Fields().doRecoilingAsAttackAnimation; }
    const DamageIncremental& DamageAmount() const override { return Fields().damageAmount; }
    const IncrementalMinMaxFloat& HarvestDamageAmount() const override { return Fields().harvestDamageAmount; }
    float MoveSpeedRateWhileEquipped() const override { return Fields().moveSpeedRateWhileEquipped; }
    float MoveSpeedRateWhileReloading() const override { return Fields().moveSpeedRateWhileReloading; }
    float MoveSpeedRateWhileCharging() const override { return Fields().moveSpeedRateWhileCharging; }
    float MoveSpeedRateWhileAttacking() const override { return Fields().moveSpeedRateWhileAttacking; }
    const MovementRestriction& MovementRestrictionWhileReloading() const override
    {
        return Fields().movementRestrictionWhileReloading;
    }
    const MovementRestriction& MovementRestrictionWhileCharging() const override
    {
        return Fields().movementRestrictionWhileCharging;
    }
    const MovementRestriction& MovementRestrictionWhileAttacking() const override
    {
        return Fields().movementRestrictionWhileAttacking;
    }
    const ActionRestriction& AttackRestriction() const override { return Fields().attackRestriction; }
    const ActionRestriction& ReloadRestriction() const override { return Fields().reloadRestriction; }
    const ItemIdSet& AmmoItemIds() override
    {
        return WeaponItemFields::AmmoItemIds(_cacheAmmoItemIds, Fields().ammoItems);
    }
    std::int32_t AmmoCapacity() const override { return Fields().ammoCapacity; }
    bool NoAmmoCapacityOverriding() const override { return Fields().noAmmoCapacityOverriding; }
    bool NoAmmoDataIdChange() const override { return Fields().noAmmoDataIdChange; }
    const std::vector<Engine::Ref<BaseWeaponAbility>>& WeaponAbilities() const override
    {
        return Fields().weaponAbilities;
    }
    const Korvane::CrosshairSetting& CrosshairSetting() const override { return Fields().crosshairSetting; }
    const AudioClipWithVolumeSettings* LaunchClip() const override
    {
        return WeaponItemFields::DrawClip(Fields().launchClipSettings);
    }
    const AudioClipWithVolumeSettings* ReloadClip() const override
    {
        return WeaponItemFields::DrawClip(Fields().reloadClipSettings);
    }
    const AudioClipWithVolumeSettings* ReloadedClip() const override
    {
        return WeaponItemFields::DrawClip(Fields().reloadedClipSettings);
    }
    const AudioClipWithVolumeSettings* EmptyClip() const override
    {
        return WeaponItemFields::DrawClip(Fields().emptyClipSettings);
    }
    Korvane::FireType FireType() const override { return Fields().fireType; }
    float RateOfFire() const override { return Fields().rateOfFire; }
    float ReloadDuration() const override { return Fields().reloadDuration; }
    std::int32_t MaxAmmoEachReload() const override { return Fields().maxAmmoEachReload; }
    glm::vec2 FireSpreadRange() const override { return Fields().fireSpreadRange; }
    std::uint8_t FireSpreadAmount() const override { return Fields().fireSpreadAmount; }
    float Recoil() const override { return Fields().recoil; }
    float ChargeDuration() const override { return Fields().chargeDuration; }
    bool DestroyImmediatelyAfterFired() const override { return Fields().destroyImmediatelyAfterFired; }

private:
    Self& Fields() { return static_cast<Self&>(*this); }
    const Self& Fields() const { return static_cast<const Self&>(*this); }

    std::optional<ItemIdSet> _cacheAmmoItemIds;
};

}  // namespace Korvane
