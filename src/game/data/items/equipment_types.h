#pragma once

#include "game/data/amounts.h"
#include "game/data/base_game_data.h"
#include "game/data/game_data_helpers.h"
#include "game/data/items/equipment_records.h"
#include "game/data/items/weapon_settings.h"
#include "game/models/playable/playable_animation_data.h"

#include <optional>
#include <string>
#include <vector>

namespace Korvane {

class AmmoType;
class DamageInfo;

/// A kind of armour piece. Equipped armour is keyed by its equip position.
class ArmorType : public BaseGameData {
public:
    std::uint8_t equippableSlots = 1;  ///< Pieces of this type worn at once, each in its own slot.
    std::string equipPosition;

    std::uint8_t EquippableSlots() const { return equippableSlots; }
    /// `equipPosition` in upper case, or the `Id` in upper case when it is empty.
    std::string EquipPosition() const;
    /// Names this object as the stand-in for items without an armour type.
    ArmorType& GenerateDefaultArmorType();
};

/// A kind of weapon: which hands hold it, in which weapon sets, how it attacks and what ammunition it takes.
class WeaponType : public BaseGameData {
public:
    WeaponType();

    WeaponItemEquipType equipType = WeaponItemEquipType::MainHandOnly;
    Korvane::DualWieldRestriction dualWieldRestriction = Korvane::DualWieldRestriction::None;
    std::vector<std::uint8_t> equippableSetIndexes;  ///< Empty: every weapon set.
    Korvane::WeaponDeclaringType weaponDeclaringType = Korvane::WeaponDeclaringType::Unspecified;
    /// How an attack with this type launches its damage; a new melee description unless authored.
    Engine::Ref<Korvane::DamageInfo> damageInfo;
    std::vector<DamageEffectivenessAttribute> effectivenessAttributes;
    Engine::Ref<Korvane::AmmoType> ammoType;  ///< None: the weapon needs no ammunition.
    /// The animation sets the playable model takes for this type when its own lists have none.
    WeaponTypePlayableModelSettings playableCharacterModelSettings;

    WeaponItemEquipType EquipType() const { return equipType; }
    Korvane::DualWieldRestriction DualWieldRestriction() const { return dualWieldRestriction; }
    const std::vector<std::uint8_t>& EquippableSetIndexes() const { return equippableSetIndexes; }
    Korvane::WeaponDeclaringType WeaponDeclaringType() const { return weaponDeclaringType; }
    const std::vector<DamageEffectivenessAttribute>& EffectivenessAttributes() const { return effectivenessAttributes; }
    const Engine::Ref<Korvane::AmmoType>& AmmoType() const { return ammoType; }
    const Engine::Ref<Korvane::DamageInfo>& DamageInfo() const { return damageInfo; }
    /// Damage per attribute point, combined on first read and kept.
    const WeaponTypePlayableModelSettings& PlayableCharacterModelSettings() const
    {
        return playableCharacterModelSettings;
    }
    WeaponTypePlayableModelSettings& PlayableCharacterModelSettings() { return playableCharacterModelSettings; }
    const AttributeMap& CacheEffectivenessAttributes();

    void PrepareRelatesData() override;
    /// Names this object as the stand-in for weapons without a weapon type.
    WeaponType& GenerateDefaultWeaponType();

private:
    std::optional<AttributeMap> _cacheEffectivenessAttributes;
};

/// Pieces that give more together: with n pieces worn, the bonuses at indexes 0 to n - 1 all apply.
class EquipmentSet : public BaseGameData {
public:
    std::vector<EquipmentBonus> effects;

    const std::vector<EquipmentBonus>& Effects() const { return effects; }
    void PrepareRelatesData() override;
};

}  // namespace Korvane
