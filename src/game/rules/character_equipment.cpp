/*
 * Moves items between the inventory list and a weapon set or the equipped armour list, in two
 * stages: a query that changes nothing, then the move. CanEquipWeapon and CanEquipItem decide
 * whether an item fits and what it displaces. EquipWeapon and EquipArmor ask them first, take the
 * displaced pieces off through UnEquipWeapon and UnEquipArmor, store the new item and hand its old
 * inventory index to a displaced one. Inventory indexes collected on the way are used before
 * FillEmptySlots runs, so that call stays last.
 */
#include "game/rules/character_equipment.h"

#include "game/character/character_data.h"
#include "game/character/character_data_queries.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/character/item_extensions.h"
#include "game/data/items/base_item.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/weapon_settings.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/rules/character_item_stacking.h"

#include <algorithm>

namespace Korvane {

namespace character_equipment_cpp {

// A missing item or weapon type counts as main-hand only. An empty hand therefore also reports
// MainHandOnly, so callers must test that the weapon exists before they trust the type.
WeaponItemEquipType EquipTypeOf(const Engine::Ref<IWeaponItem>& weaponItem)
{
    if (!weaponItem || !weaponItem->WeaponType())
        return WeaponItemEquipType::MainHandOnly;
    return weaponItem->WeaponType()->EquipType();
}

// CanEquipWeapon asks this only for a DualWieldable weapon, and EquipTypeOf reports that only when
// a weapon type exists, so the None fallback is not reached from there.
DualWieldRestriction RestrictionOf(const Engine::Ref<IWeaponItem>& weaponItem)
{
    if (!weaponItem || !weaponItem->WeaponType())
        return DualWieldRestriction::None;
    return weaponItem->WeaponType()->DualWieldRestriction();
}

// An empty index list means no limit. With the list {0, 2}, sets 0 and 2 are accepted and set 1 is
// refused.
bool AllowedInSet(const Engine::Ref<IWeaponItem>& weaponItem, std::uint8_t equipWeaponSet)
{
    if (!weaponItem || !weaponItem->WeaponType())
        return true;
    const std::vector<std::uint8_t>& sets = weaponItem->WeaponType()->EquippableSetIndexes();
    return sets.empty() || std::find(sets.begin(), sets.end(), equipWeaponSet) != sets.end();
}

// An exclusive bound: with a maximum of 2, set indexes 0 and 1 can be equipped.
std::uint8_t MaxEquipWeaponSet()
{
    return GameInstance::Singleton()->maxEquipWeaponSet;
}

/// The set at that index, or an empty one when it does not exist yet.
EquipWeapons ReadSet(const ICharacterData& character, std::uint8_t equipWeaponSet)
{
    const IRecordList<EquipWeapons>& sets = character.SelectableWeaponSets();
    return equipWeaponSet < sets.Count() ? sets.Get(equipWeaponSet) : EquipWeapons::Empty;
}

// Sets the message and returns false together, so a refusal can be written as one return
// statement.
bool Fail(UITextKeys& gameMessage, UITextKeys key)
{
    gameMessage = key;
    return false;
}

}  // namespace character_equipment_cpp

namespace CharacterInventoryExtensions {

// Works on a copy of the set and reports through the two flags; EquipWeapon does the emptying. The
// flags are cleared first and set only on paths that return true, so after a refusal both are
// false.
bool CanEquipWeapon(const ICharacterData& character, const CharacterItem& equippingItem, std::uint8_t equipWeaponSet,
                    bool isLeftHand, UITextKeys& gameMessage, bool& shouldUnequipRightHand, bool& shouldUnequipLeftHand)
{
    namespace detail = character_equipment_cpp;
    namespace relates = CharacterRelatesDataExtensions;
    shouldUnequipRightHand = false;
    shouldUnequipLeftHand = false;
    gameMessage = UITextKeys::NONE;
    const Engine::Ref<IWeaponItem> weaponItem = equippingItem.GetWeaponItem();
    const Engine::Ref<IShieldItem> shieldItem = equippingItem.GetShieldItem();
    if (!weaponItem && !shieldItem)
        return detail::Fail(gameMessage, UITextKeys::UI_ERROR_CANNOT_EQUIP);
    // Tested before ReadSet, which would otherwise treat an impossible set as an empty one and let
    // the item through.
    if (equipWeaponSet >= detail::MaxEquipWeaponSet())
        return detail::Fail(gameMessage, UITextKeys::UI_ERROR_CANNOT_EQUIP);
    if (!ItemExtensions::CanEquip(equippingItem.GetEquipmentItem().Get(), &character, equippingItem.level, gameMessage))
        return false;

    const EquipWeapons set = detail::ReadSet(character, equipWeaponSet);
    const Engine::Ref<IWeaponItem> rightWeapon = relates::GetRightHandWeaponItem(set);
    const Engine::Ref<IWeaponItem> leftWeapon = relates::GetLeftHandWeaponItem(set);
    const bool hasRightWeapon = static_cast<bool>(rightWeapon);
    // Covers a weapon or a shield, while `leftWeapon` alone covers only a weapon. The branches
    // below choose between the two to decide whether a shield may stay.
    const bool leftOccupied = leftWeapon || relates::GetLeftHandShieldItem(set);
    const WeaponItemEquipType rightType = detail::EquipTypeOf(rightWeapon);
    const WeaponItemEquipType leftType = detail::EquipTypeOf(leftWeapon);

    if (shieldItem && !weaponItem) {
        if (!isLeftHand)
            return detail::Fail(gameMessage, UITextKeys::UI_ERROR_INVALID_EQUIP_POSITION_LEFT_HAND);
        // A shield leaves a one-handed weapon in place and displaces only a two-handed one, plus
        // whatever the left hand holds.
        shouldUnequipRightHand = hasRightWeapon && rightType == WeaponItemEquipType::TwoHand;
        shouldUnequipLeftHand = leftOccupied;
        return true;
    }
    if (!detail::AllowedInSet(weaponItem, equipWeaponSet))
        return detail::Fail(gameMessage, UITextKeys::UI_ERROR_CANNOT_EQUIP);
    switch (detail::EquipTypeOf(weaponItem)) {
        case WeaponItemEquipType::MainHandOnly:
            if (isLeftHand)
                return detail::Fail(gameMessage, UITextKeys::UI_ERROR_INVALID_EQUIP_POSITION_RIGHT_HAND);
            // Any left weapon has to go, but a shield stays, because the test is on `leftWeapon`
            // and not on `leftOccupied`.
            shouldUnequipRightHand = hasRightWeapon;
            shouldUnequipLeftHand = static_cast<bool>(leftWeapon);
            return true;
        case WeaponItemEquipType::DualWieldable: {
            // The restriction narrows a dual-wieldable weapon to one hand. The message names the
            // hand that would be accepted, not the one that was asked for.
            const DualWieldRestriction restriction = detail::RestrictionOf(weaponItem);
            if (restriction == DualWieldRestriction::MainHandRestricted && !isLeftHand)
                return detail::Fail(gameMessage, UITextKeys::UI_ERROR_INVALID_EQUIP_POSITION_LEFT_HAND);
            if (restriction == DualWieldRestriction::OffHandRestricted && isLeftHand)
                return detail::Fail(gameMessage, UITextKeys::UI_ERROR_INVALID_EQUIP_POSITION_RIGHT_HAND);
            if (!isLeftHand) {
                // In the right hand the weapon pairs with a dual-wieldable weapon or a shield on
                // the left. Only an off-hand-only weapon there is displaced.
                shouldUnequipRightHand = hasRightWeapon;
                shouldUnequipLeftHand = leftWeapon && leftType == WeaponItemEquipType::OffHandOnly;
            } else {
                // In the left hand it pairs only with a right weapon that is neither main-hand
                // only nor two-handed. A right weapon without a weapon type counts as main-hand
                // only and is displaced as well.
                shouldUnequipLeftHand = leftOccupied;
                shouldUnequipRightHand = hasRightWeapon && (rightType == WeaponItemEquipType::MainHandOnly ||
                                                            rightType == WeaponItemEquipType::TwoHand);
            }
            return true;
        }
        case WeaponItemEquipType::TwoHand:
            if (isLeftHand)
                return detail::Fail(gameMessage, UITextKeys::UI_ERROR_INVALID_EQUIP_POSITION_RIGHT_HAND);
            // A two-handed weapon is stored in the right hand, yet it needs the left one empty
            // too, shield included.
            shouldUnequipRightHand = hasRightWeapon;
            shouldUnequipLeftHand = leftOccupied;
            return true;
        case WeaponItemEquipType::OffHandOnly:
            if (!isLeftHand)
                return detail::Fail(gameMessage, UITextKeys::UI_ERROR_INVALID_EQUIP_POSITION_LEFT_HAND);
            // An off-hand-only weapon shares the set with no right weapon. This matches the cases
            // above, where a weapon put into the right hand displaces it.
            shouldUnequipRightHand = hasRightWeapon;
            shouldUnequipLeftHand = leftOccupied;
            return true;
    }
    // Reached only by an equip type that matches no case; both flags are then still false.
    return true;
}

// Every refusal comes before the first change: the index, the CanEquipWeapon rules and the room
// for displaced items are settled while the character is untouched. Keep new checks above the
// first UnEquipWeapon call, or a refusal could leave a hand already emptied.
bool EquipWeapon(ICharacterData& character, std::int32_t nonEquipIndex, std::uint8_t equipWeaponSet, bool isLeftHand,
                 UITextKeys& gameMessage)
{
    namespace detail = character_equipment_cpp;
    namespace stacking = CharacterDataExtensions;
    IRecordList<CharacterItem>& items = character.NonEquipItems();
    if (nonEquipIndex < 0 || nonEquipIndex >= items.Count())
        return detail::Fail(gameMessage, UITextKeys::UI_ERROR_INVALID_ITEM_INDEX);
    // A copy, because the inventory entry is overwritten or removed later while this value goes
    // into the hand.
    CharacterItem equippingItem = items.Get(nonEquipIndex);
    bool unequipRight = false;
    bool unequipLeft = false;
    if (!CanEquipWeapon(character, equippingItem, equipWeaponSet, isLeftHand, gameMessage, unequipRight, unequipLeft))
        return false;
    // The equipped item frees its own slot.
    const std::int32_t unEquipCount = (unequipRight ? 1 : 0) + (unequipLeft ? 1 : 0) - 1;
    // The count runs from -1 to 1. A two-handed weapon replacing a sword and a shield gives 1 + 1
    // - 1 = 1 extra slot; replacing a single weapon gives 0.
    if (stacking::UnEquipItemWillOverwhelming(character, unEquipCount))
        return detail::Fail(gameMessage, UITextKeys::UI_ERROR_WILL_OVERWHELMING);

    // -1 means that nothing came off that hand; the swap below relies on it.
    std::int32_t rightIndex = -1;
    std::int32_t leftIndex = -1;
    // Validation is off because the room for both hands was tested together above; testing each
    // hand alone would ignore the slot the new item frees. Filling empty slots is off as well, so
    // that `nonEquipIndex` and the returned indexes still name the same entries in the swap.
    if (unequipRight && !UnEquipWeapon(character, equipWeaponSet, false, true, gameMessage, rightIndex, -1, false))
        return false;
    if (unequipLeft && !UnEquipWeapon(character, equipWeaponSet, true, true, gameMessage, leftIndex, -1, false))
        return false;

    // CanEquipWeapon accepts a set that does not exist yet, and with no hand to empty nothing has
    // created it so far. Get and Set below need it to exist.
    CharacterDataExtensions::FillWeaponSetsIfNeeded(character, equipWeaponSet);
    // Read only after the unequipping, which writes the set itself. A copy taken earlier would put
    // the displaced items back into the hands.
    EquipWeapons set = character.SelectableWeaponSets().Get(equipWeaponSet);
    // For a weapon or shield this field holds the weapon set number; EquipArmor stores the slot
    // within the position in it.
    equippingItem.equipSlotIndex = equipWeaponSet;
    (isLeftHand ? set.leftHand : set.rightHand) = equippingItem;
    character.SelectableWeaponSets().Set(equipWeaponSet, set);

    // The right-hand item is preferred for the freed index; the left one takes it only when
    // nothing came off the right.
    const std::int32_t firstIndex = rightIndex >= 0 ? rightIndex : leftIndex;
    if (firstIndex < 0) {
        stacking::RemoveOrPlaceEmptySlot(items, nonEquipIndex);
    } else {
        // Copy first, then clear the source. If the new weapon was at index 2 and the old one
        // landed at 5, entry 5 is copied over entry 2 and then cleared, so the old weapon ends up
        // at 2 and is not held twice.
        items.Set(nonEquipIndex, items.Get(firstIndex));
        stacking::RemoveOrPlaceEmptySlot(items, firstIndex);
        if (rightIndex >= 0 && leftIndex >= 0 && GameInstance::Singleton()->IsLimitInventorySlot())
            stacking::MoveItemToEmptySlot(items, leftIndex);
    }
    stacking::FillEmptySlots(character, true);
    gameMessage = UITextKeys::NONE;
    return true;
}

// Clears the hand and passes a copy of its item to the inventory. `unEquippedIndex` stays -1
// unless an item really moved, which is how EquipWeapon tells a displaced item from an empty hand.
bool UnEquipWeapon(ICharacterData& character, std::uint8_t equipWeaponSet, bool isLeftHand, bool doNotValidate,
                   UITextKeys& gameMessage, std::int32_t& unEquippedIndex, std::int32_t expectedUnequippedIndex,
                   bool fillEmptySlots)
{
    namespace stacking = CharacterDataExtensions;
    unEquippedIndex = -1;
    gameMessage = UITextKeys::NONE;
    // A client may name any set; one that cannot exist is an empty hand, and nothing is created for it.
    if (equipWeaponSet >= character_equipment_cpp::MaxEquipWeaponSet() &&
        equipWeaponSet >= character.SelectableWeaponSets().Count())
        return true;
    // Get and Set below address the set by index, so it must exist by now.
    CharacterDataExtensions::FillWeaponSetsIfNeeded(character, equipWeaponSet);
    EquipWeapons set = character.SelectableWeaponSets().Get(equipWeaponSet);
    const CharacterItem taken = isLeftHand ? set.leftHand : set.rightHand;
    const bool holdsItem = !CharacterRelatesDataExtensions::IsEmptySlot(taken);
    // Room for one entry is needed only when there is an item to take off, so an empty hand is not
    // refused.
    if (!doNotValidate && holdsItem && stacking::UnEquipItemWillOverwhelming(character, 1)) {
        gameMessage = UITextKeys::UI_ERROR_WILL_OVERWHELMING;
        return false;
    }
    (isLeftHand ? set.leftHand : set.rightHand) = CharacterItem::Empty;
    character.SelectableWeaponSets().Set(equipWeaponSet, set);
    if (holdsItem) {
        stacking::AddOrSetNonEquipItems(character, taken, unEquippedIndex, expectedUnequippedIndex);
        if (fillEmptySlots)
            stacking::FillEmptySlots(character, true);
    }
    return true;
}

// Finds the piece to be replaced but removes nothing. `unEquippingIndex` points into the equipped
// list, not the inventory, and is meant for UnEquipArmor.
bool CanEquipItem(const ICharacterData& character, const CharacterItem& equippingItem, std::uint8_t equipSlotIndex,
                  UITextKeys& gameMessage, std::int32_t& unEquippingIndex)
{
    namespace detail = character_equipment_cpp;
    unEquippingIndex = -1;
    gameMessage = UITextKeys::NONE;
    const Engine::Ref<IArmorItem> armorItem = equippingItem.GetArmorItem();
    if (!armorItem)
        return detail::Fail(gameMessage, UITextKeys::UI_ERROR_CANNOT_EQUIP);
    const Engine::Ref<ArmorType>& armorType = armorItem->ArmorType();
    // Each slot of a position holds one piece; a client-chosen slot beyond them would stack bonuses.
    const std::uint8_t slots = std::max<std::uint8_t>(1, armorType ? armorType->EquippableSlots() : 1);
    // Without an armour type, or with a type that reports 0 slots, there is one slot and only
    // index 0 passes. With 2 slots, 0 and 1 pass.
    if (equipSlotIndex >= slots)
        return detail::Fail(gameMessage, UITextKeys::UI_ERROR_CANNOT_EQUIP);
    if (!ItemExtensions::CanEquip(equippingItem.GetEquipmentItem().Get(), &character, equippingItem.level, gameMessage))
        return false;
    // Without a position there is nothing to look up, so the index stays -1 and no piece is
    // replaced.
    const std::string equipPosition = armorType ? armorType->EquipPosition() : std::string();
    if (!equipPosition.empty())
        unEquippingIndex =
            CharacterDataExtensions::IndexOfEquipItemByEquipPosition(character, equipPosition, equipSlotIndex);
    return true;
}

// Needs no test for room: at most one piece comes off, and it takes the inventory place the new
// one leaves.
bool EquipArmor(ICharacterData& character, std::int32_t nonEquipIndex, std::uint8_t equipSlotIndex,
                UITextKeys& gameMessage)
{
    namespace stacking = CharacterDataExtensions;
    IRecordList<CharacterItem>& items = character.NonEquipItems();
    if (nonEquipIndex < 0 || nonEquipIndex >= items.Count())
        return character_equipment_cpp::Fail(gameMessage, UITextKeys::UI_ERROR_INVALID_ITEM_INDEX);
    CharacterItem equippingItem = items.Get(nonEquipIndex);
    std::int32_t unEquippingIndex = -1;
    if (!CanEquipItem(character, equippingItem, equipSlotIndex, gameMessage, unEquippingIndex))
        return false;
    std::int32_t unEquippedIndex = -1;
    // As in EquipWeapon, empty slots are not filled yet, so both inventory indexes stay usable for
    // the swap below.
    if (unEquippingIndex >= 0 &&
        !UnEquipArmor(character, unEquippingIndex, true, gameMessage, unEquippedIndex, -1, false))
        return false;
    equippingItem.equipSlotIndex = equipSlotIndex;
    // The old piece is removed before this, while `unEquippingIndex` still names it.
    character.EquipItems().Add(equippingItem);
    if (unEquippedIndex >= 0) {
        // If the new armour was at index 3 and the old piece landed at 7, entry 7 is copied over 3
        // and then cleared.
        items.Set(nonEquipIndex, items.Get(unEquippedIndex));
        stacking::RemoveOrPlaceEmptySlot(items, unEquippedIndex);
    } else {
        stacking::RemoveOrPlaceEmptySlot(items, nonEquipIndex);
    }
    stacking::FillEmptySlots(character, true);
    gameMessage = UITextKeys::NONE;
    return true;
}

// `index` counts in the equipped list, while `unEquippedIndex` and `expectedUnequippedIndex` count
// in the inventory.
bool UnEquipArmor(ICharacterData& character, std::int32_t index, bool doNotValidate, UITextKeys& gameMessage,
                  std::int32_t& unEquippedIndex, std::int32_t expectedUnequippedIndex, bool fillEmptySlots)
{
    namespace stacking = CharacterDataExtensions;
    unEquippedIndex = -1;
    gameMessage = UITextKeys::NONE;
    IRecordList<CharacterItem>& equipItems = character.EquipItems();
    if (index < 0 || index >= equipItems.Count())
        return character_equipment_cpp::Fail(gameMessage, UITextKeys::UI_ERROR_INVALID_ITEM_INDEX);
    // Copied because RemoveAt below takes the entry out of the list before the inventory receives
    // it.
    const CharacterItem taken = equipItems.Get(index);
    const bool holdsItem = !CharacterRelatesDataExtensions::IsEmptySlot(taken);
    if (!doNotValidate && holdsItem && stacking::UnEquipItemWillOverwhelming(character, 1))
        return character_equipment_cpp::Fail(gameMessage, UITextKeys::UI_ERROR_WILL_OVERWHELMING);
    // The entry is removed outright, unlike a weapon hand, which is set to Empty. Equipped indexes
    // after this one move down, so look them up again after the call.
    equipItems.RemoveAt(index);
    if (holdsItem) {
        stacking::AddOrSetNonEquipItems(character, taken, unEquippedIndex, expectedUnequippedIndex);
        if (fillEmptySlots)
            stacking::FillEmptySlots(character, true);
    }
    return true;
}

}  // namespace CharacterInventoryExtensions

}  // namespace Korvane
