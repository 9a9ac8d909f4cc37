#pragma once

#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "game/assets/typed_asset_references.h"
#include "game/data/amounts.h"
#include "game/data/character_stats.h"
#include "game/data/game_data_helpers.h"
#include "game/data/items/item_id_set.h"
#include "game/data/items/item_type.h"

#include <glm/vec2.hpp>

#include <any>
#include <cstdint>
#include <span>
#include <vector>

// Everything outside the item classes reads items through these interfaces. A member that returns a record of a
// kind defined with the equipment or usable item classes returns it by reference, so the record may be incomplete
// here.

namespace Korvane {

class ItemRefine;
class ArmorType;
class WeaponType;
class EquipmentSet;
class BaseSkill;
class BaseCharacterEntity;
class BaseGameEntity;
struct Buff;
struct CharacterItem;
struct ItemRequirement;
struct ItemRandomBonus;
struct EquipmentModel;
struct EquipmentBonus;
struct AudioClipWithVolumeSettings;
struct MovementRestriction;
struct ActionRestriction;
struct CrosshairSetting;
struct AimPosition;
class BaseWeaponAbility;
enum class FireType : std::uint8_t;

class IItem {
public:
    virtual ~IItem() = default;
    virtual std::int32_t DataId() const = 0;
    virtual Korvane::ItemType ItemType() const = 0;
    virtual std::int32_t SellPrice() const = 0;
    virtual float Weight() const = 0;
    virtual bool NoSlotUsage() const = 0;
    virtual std::int32_t MaxStack() const = 0;
    virtual const Engine::Ref<Korvane::ItemRefine>& ItemRefine() const = 0;
    virtual std::int32_t MaxLevel() const = 0;
    virtual float LockDuration() const = 0;
    virtual ETimeUnits ExpireDurationUnit() const = 0;
    virtual std::int32_t ExpireDuration() const = 0;
    /// The template shown when the item lies on the ground, through the remote asset cache.
    virtual Engine::Task<Engine::Ref<Engine::SceneObject>> GetDropModel() const = 0;
    virtual std::int64_t DismantleReturnSoftCurrency() const = 0;
    virtual const std::vector<ItemAmount>& DismantleReturnItems() const = 0;
    virtual const std::vector<CurrencyAmount>& DismantleReturnCurrencies() const = 0;
};

class IItemWithRequirement {
public:
    virtual ~IItemWithRequirement() = default;
    virtual const ItemRequirement& Requirement() const = 0;
    virtual const AttributeMap& RequireAttributeAmounts() = 0;
};

class IItemWithStatusEffectApplyings {
public:
    virtual ~IItemWithStatusEffectApplyings() = default;
    virtual const std::vector<StatusEffectApplying>& SelfStatusEffectsWhenAttacking() const = 0;
    virtual const std::vector<StatusEffectApplying>& EnemyStatusEffectsWhenAttacking() const = 0;
    virtual const std::vector<StatusEffectApplying>& SelfStatusEffectsWhenAttacked() const = 0;
    virtual const std::vector<StatusEffectApplying>& EnemyStatusEffectsWhenAttacked() const = 0;
};

/// Items whose use is aimed by the player before it happens (thrown items, placed buildings).
class ICustomAimController {
public:
    virtual ~ICustomAimController() = default;
    virtual bool HasCustomAimControls() const = 0;
    /// Where the use is aimed, from the aim axes and the extra arguments that the caller passes.
    virtual AimPosition UpdateAimControls(glm::vec2 aimAxes, std::span<const std::any> data) = 0;
    virtual void FinishAimControls(bool isCancel) = 0;
    virtual bool IsChanneledAbility() const = 0;
};

class IEquipmentItem : public virtual IItem,
                       public virtual IItemWithRequirement,
                       public virtual IItemWithStatusEffectApplyings {
public:
    virtual const Engine::Ref<Korvane::EquipmentSet>& EquipmentSet() const = 0;
    /// 0 or less: never wears and cannot be repaired.
    virtual float MaxDurability() const = 0;
    virtual bool DestroyIfBroken() const = 0;
    virtual const std::vector<SocketEnhancerType>& AvailableSocketEnhancerTypes() const = 0;
    virtual const std::vector<EquipmentModel>& EquipmentModels() const = 0;
    virtual void SetEquipmentModels(std::vector<EquipmentModel> value) = 0;
    virtual const CharacterStatsIncremental& IncreaseStats() const = 0;
    virtual const CharacterStatsIncremental& IncreaseStatsRate() const = 0;
    virtual const std::vector<AttributeIncremental>& IncreaseAttributes() const = 0;
    virtual const std::vector<AttributeIncremental>& IncreaseAttributesRate() const = 0;
    virtual const std::vector<ResistanceIncremental>& IncreaseResistances() const = 0;
    virtual const std::vector<ArmorIncremental>& IncreaseArmors() const = 0;
    virtual const std::vector<ArmorIncremental>& IncreaseArmorsRate() const = 0;
    virtual const std::vector<DamageIncremental>& IncreaseDamages() const = 0;
    virtual const std::vector<DamageIncremental>& IncreaseDamagesRate() const = 0;
    virtual const std::vector<SkillIncremental>& IncreaseSkills() const = 0;
    virtual const std::vector<StatusEffectResistanceIncremental>& IncreaseStatusEffectResistances() const = 0;
    virtual const ItemRandomBonus& RandomBonus() const = 0;
};

class IDefendEquipmentItem : public virtual IEquipmentItem {
public:
    virtual const Korvane::ArmorIncremental& ArmorAmount() const = 0;
};

class IArmorItem : public virtual IDefendEquipmentItem {
public:
    virtual const Engine::Ref<Korvane::ArmorType>& ArmorType() const = 0;
};

class IShieldItem : public virtual IDefendEquipmentItem {
public:
    virtual const std::vector<EquipmentModel>& SheathModels() const = 0;
};

class IWeaponItem : public virtual IEquipmentItem {
public:
    /// A weapon without a type takes the registry's default weapon type on first read, hence not const.
    virtual const Engine::Ref<Korvane::WeaponType>& WeaponType() = 0;
    virtual const std::vector<EquipmentModel>& OffHandEquipmentModels() const = 0;
    virtual const std::vector<EquipmentModel>& SheathModels() const = 0;
    virtual const std::vector<EquipmentModel>& OffHandSheathModels() const = 0;
    virtual bool DoRecoilingAsAttackAnimation() const = 0;
    virtual const DamageIncremental& DamageAmount() const = 0;
    virtual const IncrementalMinMaxFloat& HarvestDamageAmount() const = 0;
    virtual float MoveSpeedRateWhileEquipped() const = 0;
    virtual float MoveSpeedRateWhileReloading() const = 0;
    virtual float MoveSpeedRateWhileCharging() const = 0;
    virtual float MoveSpeedRateWhileAttacking() const = 0;
    virtual const MovementRestriction& MovementRestrictionWhileReloading() const = 0;
    virtual const MovementRestriction& MovementRestrictionWhileCharging() const = 0;
    virtual const MovementRestriction& MovementRestrictionWhileAttacking() const = 0;
    virtual const ActionRestriction& AttackRestriction() const = 0;
    virtual const ActionRestriction& ReloadRestriction() const = 0;
    /// The data ids of the weapon's own ammo items in authored order, collected on first read.
    virtual const ItemIdSet& AmmoItemIds() = 0;
    virtual std::int32_t AmmoCapacity() const = 0;
    virtual bool NoAmmoCapacityOverriding() const = 0;
    virtual bool NoAmmoDataIdChange() const = 0;
    virtual const std::vector<Engine::Ref<BaseWeaponAbility>>& WeaponAbilities() const = 0;
    virtual const Korvane::CrosshairSetting& CrosshairSetting() const = 0;
    /// The icon of the weapon in kill notices.
    virtual const AssetReferenceSprite& RemoteWeaponIcon() const = 0;
    /// A clip drawn from the authored list; null for an empty list. Points into the item.
    virtual const AudioClipWithVolumeSettings* LaunchClip() const = 0;
    virtual const AudioClipWithVolumeSettings* ReloadClip() const = 0;
    virtual const AudioClipWithVolumeSettings* ReloadedClip() const = 0;
    virtual const AudioClipWithVolumeSettings* EmptyClip() const = 0;
    virtual Korvane::FireType FireType() const = 0;
    virtual float RateOfFire() const = 0;
    virtual float ReloadDuration() const = 0;
    virtual std::int32_t MaxAmmoEachReload() const = 0;
    virtual glm::vec2 FireSpreadRange() const = 0;
    /// Extra shots (pellets) per attack.
    virtual std::uint8_t FireSpreadAmount() const = 0;
    virtual float Recoil() const = 0;
    virtual float ChargeDuration() const = 0;
    virtual bool DestroyImmediatelyAfterFired() const = 0;
};

class IAmmoItem : public virtual IItem {
public:
    virtual const Engine::Ref<Korvane::AmmoType>& AmmoType() const = 0;
    virtual const std::vector<DamageIncremental>& IncreaseDamages() const = 0;
    /// The template shown on the weapon.
    virtual Engine::Task<Engine::Ref<Engine::SceneObject>> GetAmmoAttachModel() const = 0;
};

class ISocketEnhancerItem : public virtual IItem, public virtual IItemWithStatusEffectApplyings {
public:
    virtual Korvane::SocketEnhancerType SocketEnhancerType() const = 0;
    /// The bonus that the enhancer adds to the equipment it is socketed in.
    virtual const EquipmentBonus& SocketEnhanceEffect() const = 0;
    virtual const std::vector<Engine::Ref<BaseWeaponAbility>>& WeaponAbilities() const = 0;
    /// The template shown on the equipment it is socketed in.
    virtual Engine::Task<Engine::Ref<Engine::SceneObject>> GetSocketEnhancerAttachModel() const = 0;
};

class IUsableItem : public virtual IItem, public virtual ICustomAimController, public virtual IItemWithRequirement {
public:
    virtual float UseItemCooldown() const = 0;
    virtual void UseItem(BaseCharacterEntity& characterEntity, std::int32_t itemIndex,
                         const CharacterItem& characterItem) = 0;
};

class IItemWithBuffData {
public:
    virtual ~IItemWithBuffData() = default;
    virtual const Buff& BuffData() const = 0;
};

class IItemWithBuildingEntity {
public:
    virtual ~IItemWithBuildingEntity() = default;
    virtual const AssetReferenceBuildingEntity& RemoteBuildingEntity() const = 0;
};

class IItemWithMonsterCharacterEntity {
public:
    virtual ~IItemWithMonsterCharacterEntity() = default;
    virtual const AssetReferenceBaseMonsterCharacterEntity& RemoteMonsterCharacterEntity() const = 0;
};

class IItemWithVehicleEntity {
public:
    virtual ~IItemWithVehicleEntity() = default;
    virtual const AssetReferenceVehicleEntity& RemoteVehicleEntity() const = 0;
};

class IItemWithSkillData {
public:
    virtual ~IItemWithSkillData() = default;
    virtual const Engine::Ref<BaseSkill>& SkillData() const = 0;
    virtual std::int32_t SkillLevel() const = 0;
};

class IItemWithAttributeData {
public:
    virtual ~IItemWithAttributeData() = default;
    virtual const Engine::Ref<Attribute>& AttributeData() const = 0;
    virtual float AttributeAmount() const = 0;
};

class IPotionItem : public virtual IUsableItem, public virtual IItemWithBuffData {
public:
    /// Pairs the potion with the automatic potion users that carry the same key.
    virtual const std::string& AutoUseKey() const = 0;
};

class IBuildingItem : public virtual IUsableItem, public virtual IItemWithBuildingEntity {};
class IPetItem : public virtual IUsableItem, public virtual IItemWithMonsterCharacterEntity {};
class IMountItem : public virtual IUsableItem, public virtual IItemWithVehicleEntity {};
class ISkillItem : public virtual IUsableItem, public virtual IItemWithSkillData {};

}  // namespace Korvane
