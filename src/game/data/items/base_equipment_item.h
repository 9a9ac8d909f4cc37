#pragma once

#include "game/data/items/base_item.h"
#include "game/data/items/equipment_records.h"

#include <optional>
#include <vector>

namespace Korvane {

/// What every wearable or wieldable item shares: who may equip it, its bonuses by item level, durability,
/// sockets, set membership, random bonus, the status effects it applies in a fight and the models it shows.
/// Validation at registration moves superseded fields into their current form.
class BaseEquipmentItem : public BaseItem, public virtual IEquipmentItem {
public:
    std::vector<EquipmentModel> equipmentModels;  ///< The main-hand models for a weapon.
    ItemRequirement requirement;
    Engine::Ref<Korvane::EquipmentSet> equipmentSet;
    float maxDurability = 0;  ///< 0 or less: never wears and cannot be repaired.
    bool destroyIfBroken = false;
    std::vector<SocketEnhancerType> availableSocketEnhancerTypes;  ///< One entry per socket.
    std::uint8_t maxSocket = 0;  ///< Superseded socket count; validation turns it into Type1 sockets.
    CharacterStatsIncremental increaseStats;
    CharacterStatsIncremental increaseStatsRate;
    std::vector<AttributeIncremental> increaseAttributes;
    std::vector<AttributeIncremental> increaseAttributesRate;
    std::vector<ResistanceIncremental> increaseResistances;
    std::vector<ArmorIncremental> increaseArmors;
    std::vector<ArmorIncremental> increaseArmorsRate;
    std::vector<DamageIncremental> increaseDamages;
    std::vector<DamageIncremental> increaseDamagesRate;
    std::vector<SkillLevel> increaseSkillLevels;  ///< Superseded; validation turns it into increaseSkills.
    std::vector<SkillIncremental> increaseSkills;
    std::vector<StatusEffectResistanceIncremental> increaseStatusEffectResistances;
    std::vector<StatusEffectApplying> selfStatusEffectsWhenAttacking;
    std::vector<StatusEffectApplying> enemyStatusEffectsWhenAttacking;
    std::vector<StatusEffectApplying> selfStatusEffectsWhenAttacked;
    std::vector<StatusEffectApplying> enemyStatusEffectsWhenAttacked;
    ItemRandomBonus randomBonus;

    Korvane::ItemType ItemType() const override = 0;

    const ItemRequirement& Requirement() const override { return requirement; }
    /// The requirement's attribute amounts combined once and kept.
    const AttributeMap& RequireAttributeAmounts() override;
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

    const Engine::Ref<Korvane::EquipmentSet>& EquipmentSet() const override { return equipmentSet; }
    float MaxDurability() const override { return maxDurability; }
    bool DestroyIfBroken() const override { return destroyIfBroken; }
    const std::vector<SocketEnhancerType>& AvailableSocketEnhancerTypes() const override
    {
        return availableSocketEnhancerTypes;
    }
    const std::vector<EquipmentModel>& EquipmentModels() const override { return equipmentModels; }
    void SetEquipmentModels(std::vector<EquipmentModel> value) override { equipmentModels = std::move(value); }
    const CharacterStatsIncremental& IncreaseStats() const override { return increaseStats; }
    const CharacterStatsIncremental& IncreaseStatsRate() const override { return increaseStatsRate; }
    const std::vector<AttributeIncremental>& IncreaseAttributes() const override { return increaseAttributes; }
    const std::vector<AttributeIncremental>& IncreaseAttributesRate() const override { return increaseAttributesRate; }
    const std::vector<ResistanceIncremental>& IncreaseResistances() const override { return increaseResistances; }
    const std::vector<ArmorIncremental>& IncreaseArmors() const override { return increaseArmors; }
    const std::vector<ArmorIncremental>& IncreaseArmorsRate() const override { return increaseArmorsRate; }
    const std::vector<DamageIncremental>& IncreaseDamages() const override { return increaseDamages; }
    const std::vector<DamageIncremental>& IncreaseDamagesRate() const override { return increaseDamagesRate; }
    const std::vector<SkillIncremental>& IncreaseSkills() const override { return increaseSkills; }
    const std::vector<StatusEffectResistanceIncremental>& IncreaseStatusEffectResistances() const override
    {
        return increaseStatusEffectResistances;
    }
    const ItemRandomBonus& RandomBonus() const override { return randomBonus; }

    /// Moves superseded skill levels and socket counts into their current fields and reports the change; only
    /// when neither was there does the item-base rule run.
    bool Validate() override;
    void PrepareRelatesData() override;

private:
    std::optional<AttributeMap> _cacheRequireAttributeAmounts;
};

/// Armour and shields: a piece's own armour against one damage element, by level.
class BaseDefendEquipmentItem : public BaseEquipmentItem, public virtual IDefendEquipmentItem {
public:
    ArmorIncremental armorAmount;

    const ArmorIncremental& ArmorAmount() const override { return armorAmount; }
};

class ArmorItem : public BaseDefendEquipmentItem, public virtual IArmorItem {
public:
    Engine::Ref<Korvane::ArmorType> armorType;

    Korvane::ItemType ItemType() const override { return Korvane::ItemType::Armor; }
    /// The armour type's title.
    std::string TypeTitle() const override;
    const Engine::Ref<Korvane::ArmorType>& ArmorType() const override { return armorType; }
    void SetArmorType(Engine::Ref<Korvane::ArmorType> value) { armorType = std::move(value); }
    void PrepareRelatesData() override;
};

class ShieldItem : public BaseDefendEquipmentItem, public virtual IShieldItem {
public:
    std::vector<EquipmentModel> sheathModels;  ///< Shown while the shield is put away.

    Korvane::ItemType ItemType() const override { return Korvane::ItemType::Shield; }
    std::string TypeTitle() const override;
    const std::vector<EquipmentModel>& SheathModels() const override { return sheathModels; }
    void SetSheathModels(std::vector<EquipmentModel> value) { sheathModels = std::move(value); }
};

}  // namespace Korvane
