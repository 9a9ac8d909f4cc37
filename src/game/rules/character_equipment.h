#pragma once

#include <cstdint>

namespace Korvane {

class ICharacterData;
struct CharacterItem;
enum class UITextKeys : std::uint16_t;

/// Moves items between a character's inventory and its equipment: weapons and shields into the hands of a weapon
/// set, armour into the equipped list, and back. Server side; every operation sets `gameMessage` (NONE on success)
/// and a refusal changes nothing. Set and slot indexes come from clients and are tested here.
namespace CharacterInventoryExtensions {

/// Whether the item may go into that hand of set `equipWeaponSet`, and which hands must be emptied first. Reads the
/// set without creating it.
bool CanEquipWeapon(const ICharacterData& character, const CharacterItem& equippingItem, std::uint8_t equipWeaponSet,
                    bool isLeftHand, UITextKeys& gameMessage, bool& shouldUnequipRightHand,
                    bool& shouldUnequipLeftHand);
bool EquipWeapon(ICharacterData& character, std::int32_t nonEquipIndex, std::uint8_t equipWeaponSet, bool isLeftHand,
                 UITextKeys& gameMessage);
/// An empty hand, and a set index not below the game's maximum that names no existing set, succeed with
/// `unEquippedIndex` -1 and change nothing.
bool UnEquipWeapon(ICharacterData& character, std::uint8_t equipWeaponSet, bool isLeftHand, bool doNotValidate,
                   UITextKeys& gameMessage, std::int32_t& unEquippedIndex, std::int32_t expectedUnequippedIndex = -1,
                   bool fillEmptySlots = true);
/// `unEquippingIndex` is the equipped armour in that position and slot, or -1. A slot index not below the armour
/// type's number of slots cannot be equipped.
bool CanEquipItem(const ICharacterData& character, const CharacterItem& equippingItem, std::uint8_t equipSlotIndex,
                  UITextKeys& gameMessage, std::int32_t& unEquippingIndex);
/// Swaps with the armour in that position and slot, which takes the new one's inventory index.
bool EquipArmor(ICharacterData& character, std::int32_t nonEquipIndex, std::uint8_t equipSlotIndex,
                UITextKeys& gameMessage);
bool UnEquipArmor(ICharacterData& character, std::int32_t index, bool doNotValidate, UITextKeys& gameMessage,
                  std::int32_t& unEquippedIndex, std::int32_t expectedUnequippedIndex = -1, bool fillEmptySlots = true);

}  // namespace CharacterInventoryExtensions

}  // namespace Korvane
