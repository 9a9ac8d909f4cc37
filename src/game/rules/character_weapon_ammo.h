#pragma once

#include "game/character/record_list.h"
#include "game/rules/inventory_type.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Korvane {

class ICharacterData;
struct CharacterItem;
enum class UITextKeys : std::uint16_t;

/// The magazine of a reloadable weapon entry, wherever the weapon sits: in the inventory, among the equipped items
/// or in a hand of the active set. Loading takes rounds from one inventory stack and never tops up; unloading puts
/// them back when they fit. A refusal leaves the weapon and the inventory unchanged.
namespace CharacterInventoryExtensions {

using ItemWriteBackAction = std::function<void(const CharacterItem&)>;

/// Loaded rounds; 0 for a bad index or another inventory type.
std::int32_t GetAmmo(const ICharacterData& character, InventoryType inventoryType, std::int32_t index);
std::int32_t GetAmmoNonEquipItem(const ICharacterData& character, std::int32_t index);
std::int32_t GetAmmoEquipItem(const ICharacterData& character, std::int32_t index);
std::int32_t GetAmmoRightHandItem(const ICharacterData& character);
std::int32_t GetAmmoLeftHandItem(const ICharacterData& character);

/// `ammoItemId` is the id of the inventory entry to load from.
bool PutAmmoToItem(ICharacterData& character, InventoryType inventoryType, std::int32_t index,
                   const std::string& ammoItemId, UITextKeys& gameMessage);
bool PutAmmoToNonEquipItem(ICharacterData& character, std::int32_t index, const std::string& ammoItemId,
                           UITextKeys& gameMessage);
bool PutAmmoToEquipItem(ICharacterData& character, std::int32_t index, const std::string& ammoItemId,
                        UITextKeys& gameMessage);
bool PutAmmoToItemByList(ICharacterData& character, IRecordList<CharacterItem>& list, std::int32_t index,
                         const std::string& ammoItemId, UITextKeys& gameMessage);
bool PutAmmoToRightHandItem(ICharacterData& character, const std::string& ammoItemId, UITextKeys& gameMessage);
bool PutAmmoToLeftHandItem(ICharacterData& character, const std::string& ammoItemId, UITextKeys& gameMessage);
bool PutAmmoToItem(ICharacterData& character, const CharacterItem& weaponItem, const std::string& ammoItemId,
                   const ItemWriteBackAction& onPutAmmo, UITextKeys& gameMessage);

bool RemoveAmmoFromItem(ICharacterData& character, InventoryType inventoryType, std::int32_t index,
                        UITextKeys& gameMessage);
bool RemoveAmmoFromNonEquipItem(ICharacterData& character, std::int32_t index, bool returnAmmo,
                                UITextKeys& gameMessage);
bool RemoveAmmoFromEquipItem(ICharacterData& character, std::int32_t index, bool returnAmmo, UITextKeys& gameMessage);
bool RemoveAmmoFromItemByList(ICharacterData& character, IRecordList<CharacterItem>& list, std::int32_t index,
                              bool returnAmmo, UITextKeys& gameMessage);
bool RemoveAmmoFromRightHandItem(ICharacterData& character, bool returnAmmo, UITextKeys& gameMessage);
bool RemoveAmmoFromLeftHandItem(ICharacterData& character, bool returnAmmo, UITextKeys& gameMessage);
/// Without `returnAmmo` the rounds are dropped.
bool RemoveAmmoFromItem(ICharacterData& character, const CharacterItem& weaponItem, bool returnAmmo,
                        const ItemWriteBackAction& onRemoveAmmo, UITextKeys& gameMessage);

}  // namespace CharacterInventoryExtensions

}  // namespace Korvane
