#pragma once

#include "game/data/buff.h"
#include "game/data/items/aim_position.h"
#include "game/data/items/base_item.h"
#include "game/data/items/equipment_records.h"
#include "game/data/items/item_drop.h"
#include "game/data/settings/warp_portal_database.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Korvane {

class BaseSkill;
class BaseMapInfo;
class AmmoType;
class BaseWeaponAbility;

/// What the usable kinds share: the use requirement, the cool-down and no aiming. UseItem runs on the server after
/// the use check; it never reports a failure, it acts or returns without effect.
class BaseUsableItem : public BaseItem, public virtual IUsableItem {
public:
    ItemRequirement requirement;
    float useItemCooldown = 0;

    const ItemRequirement& Requirement() const override { return requirement; }
    /// The requirement's attribute amounts combined; built once.
    const AttributeMap& RequireAttributeAmounts() override;
    float UseItemCooldown() const override { return useItemCooldown; }
    bool HasCustomAimControls() const override { return false; }
    AimPosition UpdateAimControls(glm::vec2 aimAxes, std::span<const std::any> data) override;
    void FinishAimControls(bool isCancel) override;
    bool IsChanneledAbility() const override { return false; }

private:
    std::optional<AttributeMap> _cacheRequireAttributeAmounts;
};

/// A consumable that applies its buff to the user.
class PotionItem : public BaseUsableItem, public virtual IPotionItem {
public:
    Korvane::Buff buff;
    std::string autoUseSettingKey;  ///< The player's auto-use setting for this potion; item code does not read it.

    std::string TypeTitle() const override;
    Korvane::ItemType ItemType() const override { return Korvane::ItemType::Potion; }
    const Korvane::Buff& BuffData() const override { return buff; }
    const std::string& AutoUseKey() const override { return autoUseSettingKey; }
    void UseItem(BaseCharacterEntity& characterEntity, std::int32_t itemIndex,
                 const CharacterItem& characterItem) override;
    void PrepareRelatesData() override;
};

/// A potion that also gives experience, without a use effect.
class ExpPotionItem : public BaseUsableItem, public virtual IPotionItem {
public:
    Korvane::Buff buff;
    std::int32_t exp = 0;
    std::string autoUseSettingKey;

    std::string TypeTitle() const override;
    Korvane::ItemType ItemType() const override { return Korvane::ItemType::Potion; }
    const Korvane::Buff& BuffData() const override { return buff; }
    std::int32_t Exp() const { return exp; }
    const std::string& AutoUseKey() const override { return autoUseSettingKey; }
    void UseItem(BaseCharacterEntity& characterEntity, std::int32_t itemIndex,
                 const CharacterItem& characterItem) override;
};

/// Summons a pet, replacing the user's earlier pet summon.
class PetItem : public BaseUsableItem, public virtual IPetItem {
public:
    AssetReferenceBaseMonsterCharacterEntity remotePetEntity;  ///< The monster summoned.

    const AssetReferenceBaseMonsterCharacterEntity& RemoteMonsterCharacterEntity() const override
    {
        return remotePetEntity;
    }
    /// Registers the pet's template too.
    void PrepareRelatesData() override;
    std::string TypeTitle() const override;
    Korvane::ItemType ItemType() const override { return Korvane::ItemType::Pet; }
    void UseItem(BaseCharacterEntity& characterEntity, std::int32_t itemIndex,
                 const CharacterItem& characterItem) override;
};

/// Mounts a vehicle; never consumed.
class MountItem : public BaseUsableItem, public virtual IMountItem {
public:
    AssetReferenceVehicleEntity remoteMountEntity;  ///< The vehicle mounted.

    const AssetReferenceVehicleEntity& RemoteVehicleEntity() const override { return remoteMountEntity; }
    /// Registers the vehicle's template too.
    void PrepareRelatesData() override;
    std::string TypeTitle() const override;
    Korvane::ItemType ItemType() const override { return Korvane::ItemType::Mount; }
    void UseItem(BaseCharacterEntity& characterEntity, std::int32_t itemIndex,
                 const CharacterItem& characterItem) override;
};

/// A building kit: placed through the build aim controls and the construct command, not through UseItem.
class BuildingItem : public BaseUsableItem, public virtual IBuildingItem {
public:
    AssetReferenceBuildingEntity remoteBuildingEntity;  ///< The building placed.

    const AssetReferenceBuildingEntity& RemoteBuildingEntity() const override { return remoteBuildingEntity; }
    /// Registers the building's template too.
    void PrepareRelatesData() override;
    std::string TypeTitle() const override;
    Korvane::ItemType ItemType() const override { return Korvane::ItemType::Building; }
    bool HasCustomAimControls() const override { return true; }
    AimPosition UpdateAimControls(glm::vec2 aimAxes, std::span<const std::any> data) override;
    void FinishAimControls(bool isCancel) override;
    void UseItem(BaseCharacterEntity&, std::int32_t, const CharacterItem&) override {}
};

/// A scroll that casts a skill at a level through the character's skill-item use, not through UseItem.
class SkillItem : public BaseUsableItem, public virtual ISkillItem {
public:
    Engine::Ref<BaseSkill> usingSkill;
    std::int32_t usingSkillLevel = 0;

    std::string TypeTitle() const override;
    Korvane::ItemType ItemType() const override { return Korvane::ItemType::Skill; }
    const Engine::Ref<BaseSkill>& SkillData() const override { return usingSkill; }
    std::int32_t SkillLevel() const override { return usingSkillLevel; }
    bool HasCustomAimControls() const override;
    /// The skill's aiming with this item's skill level as the one extra argument; `data` is ignored.
    AimPosition UpdateAimControls(glm::vec2 aimAxes, std::span<const std::any> data) override;
    void FinishAimControls(bool isCancel) override;
    bool IsChanneledAbility() const override;
    void UseItem(BaseCharacterEntity&, std::int32_t, const CharacterItem&) override {}
    void PrepareRelatesData() override;
};

/// A box whose rewards are drawn from a weighted table, seeded by the box record's id: the same record always
/// gives the same rewards. No cool-down is started for it.
class RandomRewardingItem : public BaseUsableItem {
public:
    Engine::Ref<ItemRandomByWeightTable> rewardingItemsTable;
    std::int32_t maxDropAmount = 0;

    std::string TypeTitle() const override;
    Korvane::ItemType ItemType() const override { return Korvane::ItemType::Potion; }
    /// The rewards of the box record: one seeded draw per drop, each replaced by its bound variant when this box is
    /// bound and one is registered.
    std::vector<ItemAmount> GetRewards(const CharacterItem& characterItem);
    void UseItem(BaseCharacterEntity& characterEntity, std::int32_t itemIndex,
                 const CharacterItem& characterItem) override;
};

/// A box with fixed rewards.
class SpecificRewardingItem : public BaseUsableItem {
public:
    std::vector<ItemAmount> rewardingItems;

    std::string TypeTitle() const override;
    Korvane::ItemType ItemType() const override { return Korvane::ItemType::Potion; }
    void UseItem(BaseCharacterEntity& characterEntity, std::int32_t itemIndex,
                 const CharacterItem& characterItem) override;
};

/// Warps the user to a place (no map: in the current map).
class WarpToMapItem : public BaseUsableItem {
public:
    Korvane::WarpPortalType warpPortalType = Korvane::WarpPortalType::Default;
    Engine::Ref<BaseMapInfo> warpToMapInfo;
    glm::vec3 warpToPosition{0, 0, 0};
    bool warpOverrideRotation = false;
    glm::vec3 warpToRotation{0, 0, 0};

    std::string TypeTitle() const override;
    Korvane::ItemType ItemType() const override { return Korvane::ItemType::Potion; }
    void UseItem(BaseCharacterEntity& characterEntity, std::int32_t itemIndex,
                 const CharacterItem& characterItem) override;
};

/// Sends the user to its respawn point.
class WarpToRespawnPointItem : public BaseUsableItem {
public:
    std::string TypeTitle() const override;
    Korvane::ItemType ItemType() const override { return Korvane::ItemType::Potion; }
    void UseItem(BaseCharacterEntity& characterEntity, std::int32_t itemIndex,
                 const CharacterItem& characterItem) override;
};

/// Warps the user to walkable ground in a random safe area of the scene; consumed only when a place was found.
class WarpToSafeAreaItem : public BaseUsableItem {
public:
    float findGroundDistance = 5;

    std::string TypeTitle() const override;
    Korvane::ItemType ItemType() const override { return Korvane::ItemType::Potion; }
    void UseItem(BaseCharacterEntity& characterEntity, std::int32_t itemIndex,
                 const CharacterItem& characterItem) override;
};

/// Ammunition for the weapons whose type names its ammo type; its damages add to the shot.
class AmmoItem : public BaseItem, public virtual IAmmoItem {
public:
    Engine::Ref<Korvane::AmmoType> ammoType;
    AssetReferenceGameObject remoteEquipModel;  ///< The model shown on the weapon.
    std::vector<DamageIncremental> increaseDamages;

    std::string TypeTitle() const override;
    Korvane::ItemType ItemType() const override { return Korvane::ItemType::Ammo; }
    const Engine::Ref<Korvane::AmmoType>& AmmoType() const override { return ammoType; }
    Engine::Task<Engine::Ref<Engine::SceneObject>> GetAmmoAttachModel() const override;
    const std::vector<DamageIncremental>& IncreaseDamages() const override { return increaseDamages; }
    void PrepareRelatesData() override;
};

/// A stone put into a matching socket of equipment; while socketed its bonus, abilities and status effects count.
class SocketEnhancerItem : public BaseItem, public virtual ISocketEnhancerItem {
public:
    Korvane::SocketEnhancerType socketEnhancerType = Korvane::SocketEnhancerType::Type1;
    EquipmentBonus socketEnhanceEffect;
    AssetReferenceGameObject remoteEquipModel;  ///< The model shown on the equipment.

    Engine::Task<Engine::Ref<Engine::SceneObject>> GetSocketEnhancerAttachModel() const override;
    std::vector<Engine::Ref<BaseWeaponAbility>> weaponAbilities;
    std::vector<StatusEffectApplying> selfStatusEffectsWhenAttacking;
    std::vector<StatusEffectApplying> enemyStatusEffectsWhenAttacking;
    std::vector<StatusEffectApplying> selfStatusEffectsWhenAttacked;
    std::vector<StatusEffectApplying> enemyStatusEffectsWhenAttacked;

    std::string TypeTitle() const override;
    Korvane::ItemType ItemType() const override { return Korvane::ItemType::SocketEnhancer; }
    Korvane::SocketEnhancerType SocketEnhancerType() const override { return socketEnhancerType; }
    const EquipmentBonus& SocketEnhanceEffect() const override { return socketEnhanceEffect; }
    const std::vector<Engine::Ref<BaseWeaponAbility>>& WeaponAbilities() const override { return weaponAbilities; }
    const std::vector<StatusEffectApplying>& SelfStatusEffectsWhenAttacking() const override
    {
        return selfStatusEffectsWhenAttacking;
    }
    const std::vector<StatusEffectApplying>& EnemyStatusEffectsWhenAttacking() const override
    {
        return enemyStatusEffectsWhenAttacking;
    }
    const std::vector<StatusEffectApplying>& SelfStatusEffectsWhenAttacked() const override
    {
        return selfStatusEffectsWhenAttacked;
    }
    const std::vector<StatusEffectApplying>& EnemyStatusEffectsWhenAttacked() const override
    {
        return enemyStatusEffectsWhenAttacked;
    }
    void PrepareRelatesData() override;
};

/// An item that only sells and dismantles.
class JunkItem : public BaseItem {
public:
    std::string TypeTitle() const override;
    Korvane::ItemType ItemType() const override { return Korvane::ItemType::Junk; }
};

}  // namespace Korvane
