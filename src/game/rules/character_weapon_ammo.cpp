/*
 * Loads rounds into a weapon entry, takes them out again and reads how many it holds. The
 * functions that take an InventoryType pick a list or a hand, and the accepted paths meet in the
 * callback overloads of PutAmmoToItem and RemoveAmmoFromItem, which need not know where the weapon
 * sits. Those two check everything on a clone of the weapon, hand the changed clone to the
 * write-back callback, and change the ammo stacks last. The order matters because weapon and ammo
 * can share the inventory list, where the weapon is found by an index taken before any change.
 */
#include "game/rules/character_weapon_ammo.h"

#include "game/character/character_data.h"
#include "game/character/character_data_queries.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/character/item_write_back.h"
#include "game/data/items/base_item.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/rules/character_item_stacking.h"

namespace Korvane {

namespace character_weapon_ammo_cpp {

// Sets the reason and returns false in one expression, so a check can refuse in a single return
// statement without forgetting the message.
bool Refuse(UITextKeys& gameMessage, UITextKeys key)
{
    gameMessage = key;
    return false;
}

// The bounds test runs before Get, so a stale index reads as unloaded: in a list of 3, both -1 and
// 3 give 0.
std::int32_t AmmoAt(const IRecordList<CharacterItem>& list, std::int32_t index)
{
    return index >= 0 && index < list.Count() ? list.Get(index).ammo : 0;
}

}  // namespace character_weapon_ammo_cpp

namespace CharacterInventoryExtensions {

// `index` matters for the two list types; the hand types ignore it.
std::int32_t GetAmmo(const ICharacterData& character, InventoryType inventoryType, std::int32_t index)
{
    switch (inventoryType) {
        case InventoryType::NonEquipItems:
            return GetAmmoNonEquipItem(character, index);
        case InventoryType::EquipItems:
            return GetAmmoEquipItem(character, index);
        case InventoryType::EquipWeaponRight:
            return GetAmmoRightHandItem(character);
        case InventoryType::EquipWeaponLeft:
            return GetAmmoLeftHandItem(character);
        default:
            return 0;
    }
}

std::int32_t GetAmmoNonEquipItem(const ICharacterData& character, std::int32_t index)
{
    return character_weapon_ammo_cpp::AmmoAt(character.NonEquipItems(), index);
}

std::int32_t GetAmmoEquipItem(const ICharacterData& character, std::int32_t index)
{
    return character_weapon_ammo_cpp::AmmoAt(character.EquipItems(), index);
}

// Reads the field without testing for an empty hand, so the result is whatever count that entry
// stores.
std::int32_t GetAmmoRightHandItem(const ICharacterData& character)
{
    return character.EquipWeapons().rightHand.ammo;
}

std::int32_t GetAmmoLeftHandItem(const ICharacterData& character)
{
    return character.EquipWeapons().leftHand.ammo;
}

// Chooses the place by type and leaves the checks to the function it calls. An unlisted type is
// refused here, so `gameMessage` is set on that path too.
bool PutAmmoToItem(ICharacterData& character, InventoryType inventoryType, std::int32_t index,
                   const std::string& ammoItemId, UITextKeys& gameMessage)
{
    switch (inventoryType) {
        case InventoryType::NonEquipItems:
            return PutAmmoToNonEquipItem(character, index, ammoItemId, gameMessage);
        case InventoryType::EquipItems:
            return PutAmmoToEquipItem(character, index, ammoItemId, gameMessage);
        case InventoryType::EquipWeaponRight:
            return PutAmmoToRightHandItem(character, ammoItemId, gameMessage);
        case InventoryType::EquipWeaponLeft:
            return PutAmmoToLeftHandItem(character, ammoItemId, gameMessage);
        default:
            return character_weapon_ammo_cpp::Refuse(gameMessage, UITextKeys::UI_ERROR_INVALID_ITEM_DATA);
    }
}

bool PutAmmoToNonEquipItem(ICharacterData& character, std::int32_t index, const std::string& ammoItemId,
                           UITextKeys& gameMessage)
{
    return PutAmmoToItemByList(character, character.NonEquipItems(), index, ammoItemId, gameMessage);
}

bool PutAmmoToEquipItem(ICharacterData& character, std::int32_t index, const std::string& ammoItemId,
                        UITextKeys& gameMessage)
{
    return PutAmmoToItemByList(character, character.EquipItems(), index, ammoItemId, gameMessage);
}

// The index is checked before Get and then captured by value for the write-back. The list is
// captured by reference, which holds because the callback runs before this call returns.
bool PutAmmoToItemByList(ICharacterData& character, IRecordList<CharacterItem>& list, std::int32_t index,
                         const std::string& ammoItemId, UITextKeys& gameMessage)
{
    if (index < 0 || index >= list.Count())
        return character_weapon_ammo_cpp::Refuse(gameMessage, UITextKeys::UI_ERROR_INVALID_ITEM_INDEX);
    return PutAmmoToItem(
        character, list.Get(index), ammoItemId,
        [&list, index](const CharacterItem& item) { ItemWriteBack::AtIndex(list, index, item); }, gameMessage);
}

// Needs no index check, since a hand has one entry; an empty hand is refused later by the
// IsEmptySlot test.
bool PutAmmoToRightHandItem(ICharacterData& character, const std::string& ammoItemId, UITextKeys& gameMessage)
{
    return PutAmmoToItem(
        character, character.EquipWeapons().rightHand, ammoItemId,
        [&character](const CharacterItem& item) { ItemWriteBack::RightHand(character, item); }, gameMessage);
}

bool PutAmmoToLeftHandItem(ICharacterData& character, const std::string& ammoItemId, UITextKeys& gameMessage)
{
    return PutAmmoToItem(
        character, character.EquipWeapons().leftHand, ammoItemId,
        [&character](const CharacterItem& item) { ItemWriteBack::LeftHand(character, item); }, gameMessage);
}

// Everything up to the capacity calculation can refuse and changes nothing in the character. From
// the write-back on there is no refusal, so a new check belongs above that point.
bool PutAmmoToItem(ICharacterData& character, const CharacterItem& weaponItem, const std::string& ammoItemId,
                   const ItemWriteBackAction& onPutAmmo, UITextKeys& gameMessage)
{
    namespace detail = character_weapon_ammo_cpp;
    gameMessage = UITextKeys::NONE;
    // The stored entry must stay as it is until the checks have passed, so the new values go into
    // a clone and reach the character through `onPutAmmo`.
    CharacterItem weapon = weaponItem.Clone();
    if (CharacterRelatesDataExtensions::IsEmptySlot(weapon))
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_ITEM_NOT_FOUND);
    // A partly loaded weapon is refused as well: with 3 of 30 rounds left it must be unloaded
    // first. This keeps rounds of two ammo kinds from mixing under the one `ammoDataId`.
    if (weapon.ammo >= 1)
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_NOT_ALLOWED);
    const Engine::Ref<IWeaponItem> weaponData = weapon.GetWeaponItem();
    if (!weaponData)
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_INVALID_ITEM_DATA);
    const std::int32_t ammoIndex = CharacterDataExtensions::IndexOfNonEquipItem(character, ammoItemId);
    if (ammoIndex < 0)
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_INVALID_ITEM_INDEX);
    // Held by value, so the amount and data id used below do not depend on the list entry, which
    // shrinks at the end.
    const CharacterItem ammoEntry = character.NonEquipItems().Get(ammoIndex);
    const Engine::Ref<BaseItem> ammoData = ammoEntry.GetItem();
    // The entry must have item data, be ammo, and be on this weapon's own list of accepted ammo;
    // being ammo is not enough.
    if (!ammoData || !ammoEntry.GetAmmoItem() || !weaponData->AmmoItemIds().Contains(ammoEntry.dataId))
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_INVALID_ITEM_DATA);
    std::int32_t capacity = weaponData->AmmoCapacity();
    // The ammo's capacity replaces the weapon's when it is above 0 and the weapon permits it. With
    // a weapon capacity of 30, ammo that overrides with 10 gives 10, and an override of 0 keeps
    // 30.
    if (!weaponData->NoAmmoCapacityOverriding() && ammoData->OverrideAmmoCapacity() > 0)
        capacity = ammoData->OverrideAmmoCapacity();
    // Loads the smaller of stack and capacity, held at 0 or more. With capacity 30, a stack of 50
    // loads 30 and keeps 20, while a stack of 12 loads 12; a second stack is not used to fill the
    // gap.
    const std::int32_t loaded = std::max(0, std::min(ammoEntry.amount, capacity));
    // The stored id is what unloading later uses to create the returned ammo entry.
    weapon.ammoDataId = weaponData->NoAmmoDataIdChange() ? 0 : ammoEntry.dataId;
    weapon.ammo = loaded;
    // Must come before the inventory changes below: for a weapon in the inventory list, the
    // callback writes to an index taken earlier.
    onPutAmmo(weapon);
    CharacterDataExtensions::DecreaseItemsByIndex(character, ammoIndex, loaded, false);
    CharacterDataExtensions::FillEmptySlots(character);
    return true;
}

// Passes true for `returnAmmo` in each case, so dropping the rounds is possible only through the
// more specific functions.
bool RemoveAmmoFromItem(ICharacterData& character, InventoryType inventoryType, std::int32_t index,
                        UITextKeys& gameMessage)
{
    switch (inventoryType) {
        case InventoryType::NonEquipItems:
            return RemoveAmmoFromNonEquipItem(character, index, true, gameMessage);
        case InventoryType::EquipItems:
            return RemoveAmmoFromEquipItem(character, index, true, gameMessage);
        case InventoryType::EquipWeaponRight:
            return RemoveAmmoFromRightHandItem(character, true, gameMessage);
        case InventoryType::EquipWeaponLeft:
            return RemoveAmmoFromLeftHandItem(character, true, gameMessage);
        default:
            return character_weapon_ammo_cpp::Refuse(gameMessage, UITextKeys::UI_ERROR_INVALID_ITEM_DATA);
    }
}

bool RemoveAmmoFromNonEquipItem(ICharacterData& character, std::int32_t index, bool returnAmmo, UITextKeys& gameMessage)
{
    return RemoveAmmoFromItemByList(character, character.NonEquipItems(), index, returnAmmo, gameMessage);
}

bool RemoveAmmoFromEquipItem(ICharacterData& character, std::int32_t index, bool returnAmmo, UITextKeys& gameMessage)
{
    return RemoveAmmoFromItemByList(character, character.EquipItems(), index, returnAmmo, gameMessage);
}

bool RemoveAmmoFromItemByList(ICharacterData& character, IRecordList<CharacterItem>& list, std::int32_t index,
                              bool returnAmmo, UITextKeys& gameMessage)
{
    if (index < 0 || index >= list.Count())
        return character_weapon_ammo_cpp::Refuse(gameMessage, UITextKeys::UI_ERROR_INVALID_ITEM_INDEX);
    return RemoveAmmoFromItem(
        character, list.Get(index), returnAmmo,
        [&list, index](const CharacterItem& item) { ItemWriteBack::AtIndex(list, index, item); }, gameMessage);
}

bool RemoveAmmoFromRightHandItem(ICharacterData& character, bool returnAmmo, UITextKeys& gameMessage)
{
    return RemoveAmmoFromItem(
        character, character.EquipWeapons().rightHand, returnAmmo,
        [&character](const CharacterItem& item) { ItemWriteBack::RightHand(character, item); }, gameMessage);
}

bool RemoveAmmoFromLeftHandItem(ICharacterData& character, bool returnAmmo, UITextKeys& gameMessage)
{
    return RemoveAmmoFromItem(
        character, character.EquipWeapons().leftHand, returnAmmo,
        [&character](const CharacterItem& item) { ItemWriteBack::LeftHand(character, item); }, gameMessage);
}

bool RemoveAmmoFromItem(ICharacterData& character, const CharacterItem& weaponItem, bool returnAmmo,
                        const ItemWriteBackAction& onRemoveAmmo, UITextKeys& gameMessage)
{
    namespace detail = character_weapon_ammo_cpp;
    gameMessage = UITextKeys::NONE;
    CharacterItem weapon = weaponItem.Clone();
    if (CharacterRelatesDataExtensions::IsEmptySlot(weapon))
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_ITEM_NOT_FOUND);
    // Refuses an unloaded weapon even when the rounds would be dropped, so success means that
    // rounds did leave the weapon.
    if (weapon.ammo < 1)
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_NOT_ALLOWED);
    // Id and count are saved here because both fields are cleared before the rounds are added to
    // the inventory.
    const std::int32_t ammoDataId = weapon.ammoDataId;
    const std::int32_t rounds = weapon.ammo;
    // Tested before the weapon is touched, so a full inventory leaves the rounds loaded. Without
    // `returnAmmo` the test is skipped and a full inventory does not matter.
    if (returnAmmo && CharacterDataExtensions::IncreasingItemsWillOverwhelming(character, ammoDataId, rounds))
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_WILL_OVERWHELMING);
    weapon.ammoDataId = 0;
    weapon.ammo = 0;
    // The emptied weapon is stored first, while its index still holds; adding ammo and filling
    // empty slots both work on the inventory afterwards.
    onRemoveAmmo(weapon);
    if (returnAmmo) {
        CharacterDataExtensions::IncreaseItems(character, CharacterItem::Create(ammoDataId, 1, rounds));
        CharacterDataExtensions::FillEmptySlots(character);
    }
    return true;
}

}  // namespace CharacterInventoryExtensions

}  // namespace Korvane
