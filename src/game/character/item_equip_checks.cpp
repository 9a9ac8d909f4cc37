/*
 * Answers whether a character may put on an equipment item and whether it can attack with a
 * weapon. CanEquip stops at the first requirement that is not met and reports its key, while
 * CanAttack looks only at ammo and gives no reason. In both, the kind test comes first because it
 * also turns away a null item.
 */
#include "game/character/item_extensions.h"

#include "game/character/character_data.h"
#include "game/character/character_data_queries.h"
#include "game/character/player_character_data.h"
#include "game/data/items/equipment_records.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/item_interfaces.h"
#include "game/entities/character/base_character_entity.h"
#include "game/instance/ui_text_keys.h"
#include "game/rules/character_requirements.h"

namespace Korvane::ItemExtensions {

bool CanEquip(IEquipmentItem* item, const ICharacterData* character, std::int32_t /*level*/, UITextKeys& gameMessage)
{
    // Stays NONE when the item is no equipment or the character is null, so callers must go by the
    // return value.
    gameMessage = UITextKeys::NONE;
    if (!IsEquipment(item) || character == nullptr)
        return false;
    const ItemRequirement& requirement = item->Requirement();
    if (character->Level() < requirement.level) {
        gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_LEVEL;
        return false;
    }
    // Class and faction bind player characters only; others go straight on to the attributes.
    if (dynamic_cast<const IPlayerCharacterData*>(character) != nullptr) {
        if (!requirement.ClassIsAvailable(character->DataId())) {
            gameMessage = UITextKeys::UI_ERROR_NOT_MATCH_CHARACTER_CLASS;
            return false;
        }
        if (!requirement.FactionIsAvailable(character->FactionId())) {
            gameMessage = UITextKeys::UI_ERROR_NOT_MATCH_CHARACTER_FACTION;
            return false;
        }
    }
    AttributeMap currentAttributeAmounts;
    // The helper's own key reaches the caller here.
    return CharacterDataExtensions::HasEnoughAttributeAmounts(*character, item->RequireAttributeAmounts(), true,
                                                              gameMessage, currentAttributeAmounts, 1);
}

bool CanAttack(IWeaponItem* item, const Engine::Ref<BaseCharacterEntity>& character)
{
    if (!IsWeapon(item) || !character)
        return false;
    const Engine::Ref<WeaponType>& weaponType = item->WeaponType();
    // A weapon with no weapon type, or whose type names no ammo, can attack without any.
    if (!weaponType || !weaponType->AmmoType())
        return true;
    return CharacterDataExtensions::IndexOfAmmoItem(*character, *weaponType->AmmoType()) >= 0;
}

}  // namespace Korvane::ItemExtensions
