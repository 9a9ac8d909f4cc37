/*
 * Answers how far and how wide a character attacks and how its weapon slows or restricts its
 * movement. Reach comes from the damage info of the available weapon, movement from the weapon
 * item passed in. Monsters are sorted out first, since weapon movement values do not apply to
 * them.
 */
#include "game/character/character_data.h"
#include "game/character/character_data_queries.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/items/weapon_settings.h"
#include "game/data/world/monster_character.h"
#include "game/entities/combat/damage_info.h"
#include "game/entities/monster/base_monster_character_entity.h"

// The record queries that must tell a monster entity from other characters live beside the entities.
namespace Korvane::CharacterDataExtensions {

namespace character_weapon_move_rates {

// The dynamic cast is needed because character data need not be an entity at all; null data also
// ends here as null. The static cast after it relies on `IsMonsterCharacter` being true only for
// entities of the monster class.
const BaseMonsterCharacterEntity* AsMonster(const ICharacterData* data)
{
    const auto* character = dynamic_cast<const BaseCharacterEntity*>(data);
    if (character == nullptr || !character->IsMonsterCharacter())
        return nullptr;
    return static_cast<const BaseMonsterCharacterEntity*>(character);
}

bool IsMonster(const ICharacterData* data)
{
    return AsMonster(data) != nullptr;
}

}  // namespace character_weapon_move_rates

// Missing data and a weapon without damage info both give a distance of 0, so callers need no null
// check of their own.
float GetAttackDistance(const ICharacterData* data, bool isLeftHand)
{
    if (data == nullptr)
        return 0;
    Engine::Ref<DamageInfo> damageInfo = GetAvailableWeaponDamageInfo(*data, isLeftHand);
    return damageInfo ? damageInfo->GetDistance() : 0;
}

float GetAttackFov(const ICharacterData* data, bool isLeftHand)
{
    if (data == nullptr)
        return 0;
    Engine::Ref<DamageInfo> damageInfo = GetAvailableWeaponDamageInfo(*data, isLeftHand);
    return damageInfo ? damageInfo->GetFov() : 0;
}

// A rate of 1 means unchanged speed. With a weapon rate of 0.8, a player character gets 0.8 while
// a monster given the same weapon gets 1. Null data is not a monster, so the weapon still decides.
float GetMoveSpeedRateWhileEquipped(const ICharacterData* data, const IWeaponItem* weaponItem)
{
    if (character_weapon_move_rates::IsMonster(data) || weaponItem == nullptr)
        return 1;
    return weaponItem->MoveSpeedRateWhileEquipped();
}

float GetMoveSpeedRateWhileReloading(const ICharacterData* data, const IWeaponItem* weaponItem)
{
    if (character_weapon_move_rates::IsMonster(data) || weaponItem == nullptr)
        return 1;
    return weaponItem->MoveSpeedRateWhileReloading();
}

float GetMoveSpeedRateWhileCharging(const ICharacterData* data, const IWeaponItem* weaponItem)
{
    if (character_weapon_move_rates::IsMonster(data) || weaponItem == nullptr)
        return 1;
    return weaponItem->MoveSpeedRateWhileCharging();
}

float GetMoveSpeedRateWhileAttacking(const ICharacterData* data, const IWeaponItem* weaponItem)
{
    // Checked before the weapon, so a monster's rate never depends on the item passed in, even
    // when that is null.
    if (const BaseMonsterCharacterEntity* monster = character_weapon_move_rates::AsMonster(data)) {
        // The monster's definition gives the rate; a monster without one moves at its full speed.
        if (monster->characterDatabase)
            return monster->characterDatabase->MoveSpeedRateWhileAttacking();
        return 1;
    }
    if (weaponItem == nullptr)
        return 1;
    return weaponItem->MoveSpeedRateWhileAttacking();
}

MovementRestriction GetMovementRestrictionWhileReloading(const ICharacterData* data, const IWeaponItem* weaponItem)
{
    if (character_weapon_move_rates::IsMonster(data) || weaponItem == nullptr)
        return MovementRestriction::None;
    return weaponItem->MovementRestrictionWhileReloading();
}

MovementRestriction GetMovementRestrictionWhileCharging(const ICharacterData* data, const IWeaponItem* weaponItem)
{
    if (character_weapon_move_rates::IsMonster(data) || weaponItem == nullptr)
        return MovementRestriction::None;
    return weaponItem->MovementRestrictionWhileCharging();
}

// Unlike the attacking speed rate, this does not consult the monster's definition: a monster gets
// no restriction from here.
MovementRestriction GetMovementRestrictionWhileAttacking(const ICharacterData* data, const IWeaponItem* weaponItem)
{
    if (character_weapon_move_rates::IsMonster(data) || weaponItem == nullptr)
        return MovementRestriction::None;
    return weaponItem->MovementRestrictionWhileAttacking();
}

}  // namespace Korvane::CharacterDataExtensions
