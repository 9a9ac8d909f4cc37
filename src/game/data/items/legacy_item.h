#pragma once

#include "game/data/audio_clip_with_volume_settings.h"
#include "game/data/buff.h"
#include "game/data/items/base_equipment_item.h"
#include "game/data/items/item_id_set.h"
#include "game/data/items/weapon_item_fields.h"
#include "game/data/items/weapon_settings.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace Korvane {

class BaseWeaponAbility;

/// The kind an all-in-one item behaves as. 10, 11, 13 and 14 are potions that act differently when used.
enum class LegacyItemType : std::uint8_t {
    Junk = 0,
    Armor = 1,
    Weapon = 2,
    Shield = 3,
    Potion = 4,
    Ammo = 5,
    Building = 6,
    Pet = 7,
    SocketEnhancer = 8,
    Mount = 9,
    AttributeIncrease = 10,
    AttributeReset = 11,
    Skill = 12,
    SkillLearn = 13,
    SkillReset = 14,
};

/// An older authored item that holds the fields of every kind with a selector (`itemType`) naming which kind it
/// is; it answers every item-kind interface from its own fields, and the kind-specific members answer none unless
/// the selector is theirs. Everywhere else it is treated by its ItemType. Pitfall: the armour and weapon type
/// getters write the game instance's defaults into an empty field on first read.
class Item : public BaseEquipmentItem,
             public virtual IAmmoItem,
             public virtual IArmorItem,
             public virtual IShieldItem,
             public WeaponItemFieldGetters<Item>,
             public virtual IPotionItem,
             public virtual IBuildingItem,
             public virtual IPetItem,
             public virtual IMountItem,
             public virtual ISkillItem,
             public virtual ISocketEnhancerItem,
             public virtual IItemWithAttributeData {
public:
    LegacyItemType itemType = LegacyItemType::Junk;
    float useItemCooldown = 0;
    std::string autoUseKey;
    std::vector<EquipmentModel> offHandEquipmentModels;
    std::vector<EquipmentModel> sheathModels;
    std::vector<EquipmentModel> offHandSheathModels;
    mutable Engine::Ref<Korvane::ArmorType> armorType;
    ArmorIncremental armorAmount;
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
    ActionRestriction attackRestriction;
    ActionRestriction reloadRestriction;
    std::vector<Engine::Ref<BaseItem>> ammoItems;
    std::int32_t ammoCapacity = 0;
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
    float rateOfFire = 0;
    float reloadDuration = 0;
    std::int32_t maxAmmoEachReload = 0;
    glm::vec2 fireSpreadRange{0, 0};
    std::uint8_t fireSpreadAmount = 0;
    float recoil = 1;
    float chargeDuration = 0;
    bool destroyImmediatelyAfterFired = false;
    Korvane::Buff buff;
    Engine::Ref<Korvane::AmmoType> ammoType;
    AssetReferenceBuildingEntity remoteBuildingEntity;
    AssetReferenceBaseMonsterCharacterEntity remotePetEntity;
    AssetReferenceVehicleEntity remoteMountEntity;
    Korvane::SocketEnhancerType socketEnhancerType = Korvane::SocketEnhancerType::Type1;
    EquipmentBonus socketEnhanceEffect;
    Korvane::AttributeAmount attributeAmount;
    Korvane::SkillLevel skillLevel;
    AssetReferenceGameObject remoteAmmoModel;
    AssetReferenceGameObject remoteSocketEnhancerModel;

    /// 15 and above read as junk.
    Korvane::ItemType ItemType() const override;
    std::string TypeTitle() const override;

    // Usable.
    float UseItemCooldown() const override { return useItemCooldown; }
    /// True when an auto-use key is set.
    const std::string& AutoUseKey() const override { return autoUseKey; }
    void UseItem(BaseCharacterEntity& characterEntity, std::int32_t itemIndex,
                 const CharacterItem& characterItem) override;
    bool HasCustomAimControls() const override;
    AimPosition UpdateAimControls(glm::vec2 aimAxes, std::span<const std::any> data) override;
    void FinishAimControls(bool isCancel) override;
    bool IsChanneledAbility() const override;
    const Buff& BuffData() const override;
    const AssetReferenceBuildingEntity& RemoteBuildingEntity() const override;
    const AssetReferenceBaseMonsterCharacterEntity& RemoteMonsterCharacterEntity() const override;
    const AssetReferenceVehicleEntity& RemoteVehicleEntity() const override;
    const Engine::Ref<BaseSkill>& SkillData() const override;
    std::int32_t SkillLevel() const override;
    const Engine::Ref<Attribute>& AttributeData() const override;
    float AttributeAmount() const override;
    const AttributeMap& RequireAttributeAmounts() override { return BaseEquipmentItem::RequireAttributeAmounts(); }

    // Defence.
    const Korvane::ArmorIncremental& ArmorAmount() const override { return armorAmount; }
    const Engine::Ref<Korvane::ArmorType>& ArmorType() const override;
    const std::vector<EquipmentModel>& SheathModels() const override { return sheathModels; }
    void SetSheathModels(std::vector<EquipmentModel> value) { sheathModels = std::move(value); }

    // Weapon.
    void SetOffHandSheathModels(std::vector<EquipmentModel> value) { offHandSheathModels = std::move(value); }
    void SetDoRecoilingAsAttackAnimation(bool value) { doRecoilingAsAttackAnimation = value; }
    const std::vector<Engine::Ref<BaseWeaponAbility>>& WeaponAbilities() const override { return weaponAbilities; }
    /// Older items have no kill-notice icon: always the empty reference.
    const AssetReferenceSprite& RemoteWeaponIcon() const override;

    // Ammo and socket enhancer.
    const Engine::Ref<Korvane::AmmoType>& AmmoType() const override { return ammoType; }
    const std::vector<DamageIncremental>& IncreaseDamages() const override { return increaseDamages; }
    Engine::Task<Engine::Ref<Engine::SceneObject>> GetAmmoAttachModel() const override;
    Korvane::SocketEnhancerType SocketEnhancerType() const override { return socketEnhancerType; }
    const EquipmentBonus& SocketEnhanceEffect() const override { return socketEnhanceEffect; }
    Engine::Task<Engine::Ref<Engine::SceneObject>> GetSocketEnhancerAttachModel() const override;

    /// Moves the superseded fields (single ability, skill levels, socket count) into their current form and stops
    /// equipment, pets and mounts from stacking; true when it changed anything. The item-base rule does not run.
    bool Validate() override;
    void PrepareRelatesData() override;
    /// Turns this object into the default weapon of the given type: one point of damage of no element at every
    /// level, one point of harvest damage.
    Item& GenerateDefaultItem(Engine::Ref<Korvane::WeaponType> type);
};

}  // namespace Korvane
