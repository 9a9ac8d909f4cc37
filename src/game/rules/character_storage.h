#pragma once

#include "game/character/record_list.h"
#include "game/rules/inventory_type.h"

#include <cstdint>
#include <vector>

namespace Korvane {

class ICharacterData;
class IPlayerCharacterData;
struct CharacterItem;
struct StorageId;
enum class UITextKeys : std::uint16_t;

/// Moves items between a player character and an open storage, rearranges a storage or the inventory, and sells
/// inventory items to a shop. The storage list and its limits belong to the caller, who writes the list back only
/// after a success. Checks come before changes: a refused operation leaves both sides as they were. Amounts below 1
/// are refused on moves to or from the inventory list; equipment moves take the whole entry.
namespace CharacterInventoryExtensions {

bool MoveItemFromStorage(IPlayerCharacterData& character, const StorageId& storageId, bool storageIsLimitSlot,
                         std::int32_t storageSlotLimit, IRecordList<CharacterItem>& storageItems,
                         std::int32_t storageItemIndex, std::int32_t storageItemAmount, InventoryType inventoryType,
                         std::int32_t inventoryItemIndex, std::uint8_t equipSlotIndexOrWeaponSet,
                         UITextKeys& gameMessage);
bool MoveItemToStorage(IPlayerCharacterData& character, const StorageId& storageId, bool storageIsLimitWeight,
                       float storageWeightLimit, bool storageIsLimitSlot, std::int32_t storageSlotLimit,
                       IRecordList<CharacterItem>& storageItems, std::int32_t storageItemIndex,
                       InventoryType inventoryType, std::int32_t inventoryItemIndex, std::int32_t inventoryItemAmount,
                       std::uint8_t equipSlotIndexOrWeaponSet, UITextKeys& gameMessage);
/// Puts a storage item into an equipment place; what was there goes into the storage. Neither fills empty slots
/// nor logs: its callers do.
bool SwapStorageItemWithEquipmentItem(IPlayerCharacterData& character, const StorageId& storageId,
                                      bool storageIsLimitSlot, std::int32_t storageSlotLimit,
                                      IRecordList<CharacterItem>& storageItems, std::int32_t storageItemIndex,
                                      InventoryType inventoryType, std::uint8_t equipSlotIndexOrWeaponSet,
                                      UITextKeys& gameMessage);
bool SwapOrMergeStorageItem(IPlayerCharacterData& character, const StorageId& storageId, bool storageIsLimitSlot,
                            std::int32_t storageSlotLimit, IRecordList<CharacterItem>& storageItems,
                            std::int32_t fromIndex, std::int32_t toIndex, UITextKeys& gameMessage);
bool SwapOrMergeItem(ICharacterData& character, std::int32_t fromIndex, std::int32_t toIndex, UITextKeys& gameMessage);
bool SellItem(IPlayerCharacterData& character, std::int32_t index, std::int32_t amount, UITextKeys& gameMessage);
/// Sells each listed stack whole, from the largest index down; bad and repeated indexes are skipped. Always true.
bool SellItems(IPlayerCharacterData& character, const std::vector<std::int32_t>& selectedIndexes,
               UITextKeys& gameMessage);

}  // namespace CharacterInventoryExtensions

}  // namespace Korvane
