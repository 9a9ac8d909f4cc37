/*
 * Moves items between a character and a storage list, and swaps or merges entries within one list.
 * Each storage operation has an inner function that checks the request, changes the lists and sets
 * gameMessage, and a public wrapper that runs it and then passes the outcome, refusals included,
 * to the server log if there is one. Equipping from storage goes through
 * SwapStorageItemWithEquipmentItem, as does storing worn equipment onto an occupied storage entry.
 * That function neither logs nor refills empty slots, so the inner move functions refill after it
 * and their wrappers log.
 */
#include "game/rules/character_storage.h"

#include "game/character/character_data_queries.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/character/player_character_data.h"
#include "game/character/storage_ids.h"
#include "game/data/items/base_item.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/server_log_handlers.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/caches/character_data_cache_manager.h"
#include "game/rules/character_equipment.h"
#include "game/rules/character_item_stacking.h"

#include <algorithm>

namespace Korvane {

namespace character_storage_cpp {

using CharacterRelatesDataExtensions::IsEmptySlot;

// Sets the message and yields false in one expression, so a failed check can leave its function
// with a single return.
bool Refuse(UITextKeys& gameMessage, UITextKeys key)
{
    gameMessage = key;
    return false;
}

// The move functions treat a type that gives false here as the plain inventory.
bool IsEquipmentPlace(InventoryType type)
{
    return type == InventoryType::EquipItems || type == InventoryType::EquipWeaponRight ||
           type == InventoryType::EquipWeaponLeft;
}

/// A set index not below the game's maximum means the active set.
std::uint8_t ResolveWeaponSet(const ICharacterData& character, std::uint8_t equipSlotIndexOrWeaponSet)
{
    // With a maximum of 2, index 1 stays 1, while 2 or 255 gives the character's active set.
    return equipSlotIndexOrWeaponSet < GameInstance::Singleton()->maxEquipWeaponSet ? equipSlotIndexOrWeaponSet
                                                                                    : character.EquipWeaponSet();
}

// A set the list does not hold yet reads as two empty hands. The result is a copy, so a change to
// it reaches the character only through WriteWeaponSet.
EquipWeapons ReadWeaponSet(const ICharacterData& character, std::uint8_t equipWeaponSet)
{
    const IRecordList<EquipWeapons>& sets = character.SelectableWeaponSets();
    return equipWeaponSet < sets.Count() ? sets.Get(equipWeaponSet) : EquipWeapons::Empty;
}

void WriteWeaponSet(ICharacterData& character, std::uint8_t equipWeaponSet, const EquipWeapons& set)
{
    // ReadWeaponSet accepts an index past the end of the list, so the list has to be extended
    // before Set can address that entry.
    CharacterDataExtensions::FillWeaponSetsIfNeeded(character, equipWeaponSet);
    character.SelectableWeaponSets().Set(equipWeaponSet, set);
}

/// Only the user's own storage takes items that may not be dealt.
bool DealingRestricted(const StorageId& storageId, const CharacterItem& item)
{
    if (storageId.storageType == StorageType::Player)
        return false;
    const Engine::Ref<BaseItem> data = item.GetItem();
    // An item whose data cannot be found counts as unrestricted.
    return data && data->RestrictDealing();
}

// Asks whether adding the item would break the storage's weight or slot limit. The present weight
// is totalled from the list on each call, so this has to run before the item is added, or it would
// be counted twice.
bool StorageWillOverwhelm(const IRecordList<CharacterItem>& storageItems, const CharacterItem& item,
                          bool storageIsLimitWeight, float storageWeightLimit, bool storageIsLimitSlot,
                          std::int32_t storageSlotLimit)
{
    return CharacterDataExtensions::IncreasingItemsWillOverwhelming(
        storageItems, item.dataId, item.amount, storageIsLimitWeight, storageWeightLimit,
        CharacterDataExtensions::GetTotalItemWeight(storageItems), storageIsLimitSlot, storageSlotLimit);
}

std::int64_t MaxStackOf(const CharacterItem& item)
{
    // The floor of 1 keeps a merge from cutting the target stack to zero or less when the item
    // reports no usable maximum. The result is 64 bits wide to match the sums it is compared with.
    return std::max<std::int64_t>(1, item.GetMaxStack());
}

// Stacks merge only if item and level match, neither is empty and neither is full. Otherwise the
// callers exchange the two entries: with a maximum of 10, dropping a stack of 10 on one of 4 swaps
// them.
bool ShouldMerge(const CharacterItem& from, const CharacterItem& to)
{
    return from.dataId == to.dataId && from.level == to.level && !from.IsFull() && !to.IsFull() && !IsEmptySlot(from) &&
           !IsEmptySlot(to);
}

// Has to come last in a move, when no index from the request is needed to reach an entry any more,
// because refilling may change the lists.
void FinishStorageMove(ICharacterData& character, IRecordList<CharacterItem>& storageItems, bool storageIsLimitSlot,
                       std::int32_t storageSlotLimit)
{
    CharacterDataExtensions::FillEmptySlots(storageItems, storageIsLimitSlot, storageSlotLimit);
    CharacterDataExtensions::FillEmptySlots(character);
}

// Picks the kind of move from the target. An equipment place is left to the swap function. An
// inventory index outside the list, or one holding the same item, stacks the amount in; an empty
// slot receives it directly; a different item trades places with the storage entry.
bool MoveFromStorage(IPlayerCharacterData& character, const StorageId& storageId, bool storageIsLimitSlot,
                     std::int32_t storageSlotLimit, IRecordList<CharacterItem>& storageItems,
                     std::int32_t storageItemIndex, std::int32_t storageItemAmount, InventoryType inventoryType,
                     std::int32_t inventoryItemIndex, std::uint8_t equipSlotIndexOrWeaponSet, UITextKeys& gameMessage)
{
    namespace detail = character_storage_cpp;
    namespace stacking = CharacterDataExtensions;
    gameMessage = UITextKeys::NONE;
    // Equipment targets leave before the checks below, as the swap function checks the storage
    // index itself. storageItemAmount has no effect here: the whole entry is equipped.
    if (detail::IsEquipmentPlace(inventoryType)) {
        if (!CharacterInventoryExtensions::SwapStorageItemWithEquipmentItem(
                character, storageId, storageIsLimitSlot, storageSlotLimit, storageItems, storageItemIndex,
                inventoryType, equipSlotIndexOrWeaponSet, gameMessage))
            return false;
        detail::FinishStorageMove(character, storageItems, storageIsLimitSlot, storageSlotLimit);
        return true;
    }
    if (storageItemIndex < 0 || storageItemIndex >= storageItems.Count() ||
        detail::IsEmptySlot(storageItems.Get(storageItemIndex)))
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_INVALID_ITEM_INDEX);
    const CharacterItem storageEntry = storageItems.Get(storageItemIndex);
    // From an entry of 5, amounts 1 to 5 can be moved; 0 and 6 are refused.
    if (storageItemAmount < 1 || storageEntry.amount < storageItemAmount)
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS);
    // The clone carries just the moved part, and the storage entry is reduced separately. Moving 3
    // of 8 gives a clone with 3 and later leaves 5 in the storage.
    CharacterItem movingItem = storageEntry.Clone(true);
    movingItem.amount = storageItemAmount;

    IRecordList<CharacterItem>& inventory = character.NonEquipItems();
    // An index outside the list, such as -1, is no error here: it means that no particular slot
    // was chosen.
    const bool insideInventory = inventoryItemIndex >= 0 && inventoryItemIndex < inventory.Count();
    const CharacterItem inventoryEntry = insideInventory ? inventory.Get(inventoryItemIndex) : CharacterItem::Empty;
    if (!insideInventory || inventoryEntry.dataId == movingItem.dataId) {
        // The limit check runs first, so IncreaseItems touches the inventory only if the item
        // fits. IncreaseItems is given no slot, so the chosen index does not decide where the
        // amount lands. The storage is reduced only after both succeed, which leaves it untouched
        // on a refusal.
        if (stacking::IncreasingItemsWillOverwhelming(character, movingItem.dataId, movingItem.amount) ||
            !stacking::IncreaseItems(inventory, movingItem))
            return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_WILL_OVERWHELMING);
        stacking::DecreaseItemsByIndex(storageItems, storageItemIndex, storageItemAmount, storageIsLimitSlot, false);
    } else if (detail::IsEmptySlot(inventoryEntry)) {
        inventory.Set(inventoryItemIndex, movingItem);
        stacking::DecreaseItemsByIndex(storageItems, storageItemIndex, storageItemAmount, storageIsLimitSlot, false);
    } else {
        // In an exchange the inventory item travels into the storage, so it is the one that must
        // pass the dealing rule.
        if (detail::DealingRestricted(storageId, inventoryEntry))
            return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_ITEM_DEALING_RESTRICTED);
        // Complete entries change places and storageItemAmount is ignored: asking for 2 of 8 onto
        // a different item still moves all 8. Both sides were copied beforehand, so the first
        // write does not lose the second item.
        storageItems.Set(storageItemIndex, inventoryEntry.Clone(true));
        inventory.Set(inventoryItemIndex, storageEntry.Clone(true));
    }
    detail::FinishStorageMove(character, storageItems, storageIsLimitSlot, storageSlotLimit);
    return true;
}

// Works in two phases. The first finds the source entry and builds movingItem without changing
// anything; the second picks stacking, placing or exchanging from what lies at the storage index.
// Worn equipment has its own branches there, because taking it off differs from reducing an
// inventory stack.
bool MoveToStorage(IPlayerCharacterData& character, const StorageId& storageId, bool storageIsLimitWeight,
                   float storageWeightLimit, bool storageIsLimitSlot, std::int32_t storageSlotLimit,
                   IRecordList<CharacterItem>& storageItems, std::int32_t storageItemIndex, InventoryType inventoryType,
                   std::int32_t inventoryItemIndex, std::int32_t inventoryItemAmount,
                   std::uint8_t equipSlotIndexOrWeaponSet, UITextKeys& gameMessage)
{
    namespace detail = character_storage_cpp;
    namespace stacking = CharacterDataExtensions;
    gameMessage = UITextKeys::NONE;
    const std::uint8_t weaponSet = detail::ResolveWeaponSet(character, equipSlotIndexOrWeaponSet);
    // This is a local copy: emptying a hand in it takes effect only when the set is written back
    // further down.
    EquipWeapons set = detail::ReadWeaponSet(character, weaponSet);
    const bool isLeftHand = inventoryType == InventoryType::EquipWeaponLeft;

    CharacterItem movingItem;
    // Worn items and hands move as a whole; inventoryItemAmount is checked and applied only for
    // the plain inventory.
    if (inventoryType == InventoryType::EquipItems) {
        if (inventoryItemIndex < 0 || inventoryItemIndex >= character.EquipItems().Count() ||
            detail::IsEmptySlot(character.EquipItems().Get(inventoryItemIndex)))
            return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_INVALID_ITEM_INDEX);
        movingItem = character.EquipItems().Get(inventoryItemIndex).Clone(true);
    } else if (inventoryType == InventoryType::EquipWeaponRight || isLeftHand) {
        const CharacterItem& hand = isLeftHand ? set.leftHand : set.rightHand;
        if (detail::IsEmptySlot(hand))
            return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_INVALID_ITEM_INDEX);
        movingItem = hand.Clone(true);
    } else {
        const IRecordList<CharacterItem>& inventory = character.NonEquipItems();
        if (inventoryItemIndex < 0 || inventoryItemIndex >= inventory.Count() ||
            detail::IsEmptySlot(inventory.Get(inventoryItemIndex)))
            return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_INVALID_ITEM_INDEX);
        const CharacterItem entry = inventory.Get(inventoryItemIndex);
        if (inventoryItemAmount < 1 || entry.amount < inventoryItemAmount)
            return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS);
        movingItem = entry.Clone(true);
        movingItem.amount = inventoryItemAmount;
    }
    // One check covers all three sources, and it comes before any list is changed.
    if (detail::DealingRestricted(storageId, movingItem))
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_ITEM_DEALING_RESTRICTED);

    const bool insideStorage = storageItemIndex >= 0 && storageItemIndex < storageItems.Count();
    const CharacterItem storageEntry = insideStorage ? storageItems.Get(storageItemIndex) : CharacterItem::Empty;
    if (!detail::IsEquipmentPlace(inventoryType)) {
        if (!insideStorage || storageEntry.dataId == movingItem.dataId) {
            // The amount is added to the storage before it is taken from the character, so a full
            // storage refuses the move with the inventory still intact.
            if (detail::StorageWillOverwhelm(storageItems, movingItem, storageIsLimitWeight, storageWeightLimit,
                                             storageIsLimitSlot, storageSlotLimit) ||
                !stacking::IncreaseItems(storageItems, movingItem))
                return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_WILL_OVERWHELMING);
            stacking::DecreaseItemsByIndex(character, inventoryItemIndex, inventoryItemAmount, false);
        } else if (detail::IsEmptySlot(storageEntry)) {
            storageItems.Set(storageItemIndex, movingItem);
            stacking::DecreaseItemsByIndex(character, inventoryItemIndex, inventoryItemAmount, false);
        } else {
            // Exchanging ignores the requested amount, so the complete inventory entry is read
            // again instead of using movingItem. The storage entry was copied earlier and survives
            // the overwrite.
            IRecordList<CharacterItem>& inventory = character.NonEquipItems();
            const CharacterItem inventoryEntry = inventory.Get(inventoryItemIndex);
            storageItems.Set(storageItemIndex, inventoryEntry.Clone(true));
            inventory.Set(inventoryItemIndex, storageEntry.Clone(true));
        }
    } else if (!insideStorage || detail::IsEmptySlot(storageEntry)) {
        // The worn item stays on the character until the storage has accepted it, so a refusal
        // here does not cost the player the item.
        if (detail::StorageWillOverwhelm(storageItems, movingItem, storageIsLimitWeight, storageWeightLimit,
                                         storageIsLimitSlot, storageSlotLimit) ||
            !stacking::IncreaseItems(storageItems, movingItem))
            return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_WILL_OVERWHELMING);
        // Worn items form a list, so the entry is removed; a hand is a fixed place, so it is set
        // to empty and the whole set is written back.
        if (inventoryType == InventoryType::EquipItems) {
            character.EquipItems().RemoveAt(inventoryItemIndex);
        } else {
            (isLeftHand ? set.leftHand : set.rightHand) = CharacterItem::Empty;
            detail::WriteWeaponSet(character, weaponSet, set);
        }
    } else if (!CharacterInventoryExtensions::SwapStorageItemWithEquipmentItem(
                   character, storageId, storageIsLimitSlot, storageSlotLimit, storageItems, storageItemIndex,
                   inventoryType, equipSlotIndexOrWeaponSet, gameMessage)) {
        return false;
    }
    detail::FinishStorageMove(character, storageItems, storageIsLimitSlot, storageSlotLimit);
    // The equip checks receive gameMessage by reference, so it is cleared again to make sure that
    // success reports NONE.
    gameMessage = UITextKeys::NONE;
    return true;
}

// Merges the source stack into the target if ShouldMerge allows it, and otherwise exchanges the
// two entries. An exchange also covers dragging an item to an empty slot.
bool SwapOrMerge(IPlayerCharacterData& character, const StorageId& storageId, bool storageIsLimitSlot,
                 std::int32_t storageSlotLimit, IRecordList<CharacterItem>& storageItems, std::int32_t fromIndex,
                 std::int32_t toIndex, UITextKeys& gameMessage)
{
    namespace detail = character_storage_cpp;
    // Equal indexes must be refused. A stack of 4 merged with itself would be written as 8 and
    // then overwritten with the empty entry, losing the item.
    if (fromIndex < 0 || fromIndex >= storageItems.Count() || toIndex < 0 || toIndex >= storageItems.Count() ||
        fromIndex == toIndex)
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_INVALID_ITEM_INDEX);
    CharacterItem from = storageItems.Get(fromIndex);
    CharacterItem to = storageItems.Get(toIndex);
    if (detail::ShouldMerge(from, to)) {
        // Widening before the addition keeps two large 32-bit amounts from overflowing.
        const std::int64_t sum = static_cast<std::int64_t>(from.amount) + to.amount;
        const std::int64_t maxStack = detail::MaxStackOf(to);
        // With a maximum of 10, moving 7 onto 6 gives 13: the target becomes 10 and 3 stay behind.
        // Moving 3 onto 6 gives 9 and empties the source.
        if (sum > maxStack) {
            to.amount = static_cast<std::int32_t>(maxStack);
            from.amount = static_cast<std::int32_t>(sum - maxStack);
        } else {
            to.amount = static_cast<std::int32_t>(sum);
            from = CharacterItem::Empty;
        }
        storageItems.Set(toIndex, to);
        storageItems.Set(fromIndex, from);
    } else {
        storageItems.Set(toIndex, from);
        storageItems.Set(fromIndex, to);
    }
    // A complete merge leaves an empty entry at the source index, so the slots are put in order
    // after the last indexed write.
    CharacterDataExtensions::FillEmptySlots(storageItems, storageIsLimitSlot, storageSlotLimit);
    gameMessage = UITextKeys::NONE;
    return true;
}
}  // namespace character_storage_cpp

namespace CharacterInventoryExtensions {

// Runs the move and then reports it. The log therefore receives the storage contents as they are
// after the attempt, along with the result and message.
bool MoveItemFromStorage(IPlayerCharacterData& character, const StorageId& storageId, bool storageIsLimitSlot,
                         std::int32_t storageSlotLimit, IRecordList<CharacterItem>& storageItems,
                         std::int32_t storageItemIndex, std::int32_t storageItemAmount, InventoryType inventoryType,
                         std::int32_t inventoryItemIndex, std::uint8_t equipSlotIndexOrWeaponSet,
                         UITextKeys& gameMessage)
{
    const bool success = character_storage_cpp::MoveFromStorage(
        character, storageId, storageIsLimitSlot, storageSlotLimit, storageItems, storageItemIndex, storageItemAmount,
        inventoryType, inventoryItemIndex, equipSlotIndexOrWeaponSet, gameMessage);
    // Without a log handler the move still counts and its result is returned unchanged.
    if (const Engine::Ref<IServerLogHandlers>& log = GameInstance::ServerLogHandlers())
        log->LogMoveItemFromStorage(character, storageId, storageIsLimitSlot, storageSlotLimit, storageItems.ToVector(),
                                    storageItemIndex, storageItemAmount, inventoryType, inventoryItemIndex,
                                    equipSlotIndexOrWeaponSet, success, gameMessage);
    return success;
}

// Runs the move and then reports it. A refused request is logged with the set index as it was
// passed: with a maximum of 2 and active set 0, a request for 255 appears as 0 after success and
// as 255 after a refusal.
bool MoveItemToStorage(IPlayerCharacterData& character, const StorageId& storageId, bool storageIsLimitWeight,
                       float storageWeightLimit, bool storageIsLimitSlot, std::int32_t storageSlotLimit,
                       IRecordList<CharacterItem>& storageItems, std::int32_t storageItemIndex,
                       InventoryType inventoryType, std::int32_t inventoryItemIndex, std::int32_t inventoryItemAmount,
                       std::uint8_t equipSlotIndexOrWeaponSet, UITextKeys& gameMessage)
{
    namespace detail = character_storage_cpp;
    const bool success =
        detail::MoveToStorage(character, storageId, storageIsLimitWeight, storageWeightLimit, storageIsLimitSlot,
                              storageSlotLimit, storageItems, storageItemIndex, inventoryType, inventoryItemIndex,
                              inventoryItemAmount, equipSlotIndexOrWeaponSet, gameMessage);
    // A successful move is logged with the weapon set it really used.
    const std::uint8_t loggedSet =
        success ? detail::ResolveWeaponSet(character, equipSlotIndexOrWeaponSet) : equipSlotIndexOrWeaponSet;
    if (const Engine::Ref<IServerLogHandlers>& log = GameInstance::ServerLogHandlers())
        log->LogMoveItemToStorage(character, storageId, storageIsLimitWeight, storageWeightLimit, storageIsLimitSlot,
                                  storageSlotLimit, storageItems.ToVector(), storageItemIndex, inventoryType,
                                  inventoryItemIndex, inventoryItemAmount, loggedSet, success, gameMessage);
    return success;
}

// Equips a whole storage entry and puts the piece it replaces, if there is one, at the same
// storage index. The equip rules are asked first and the dealing rule is applied to the piece
// going into storage. The caller has to refill empty slots afterwards.
bool SwapStorageItemWithEquipmentItem(IPlayerCharacterData& character, const StorageId& storageId,
                                      bool storageIsLimitSlot, std::int32_t storageSlotLimit,
                                      IRecordList<CharacterItem>& storageItems, std::int32_t storageItemIndex,
                                      InventoryType inventoryType, std::uint8_t equipSlotIndexOrWeaponSet,
                                      UITextKeys& gameMessage)
{
    namespace detail = character_storage_cpp;
    namespace stacking = CharacterDataExtensions;
    gameMessage = UITextKeys::NONE;
    if (storageItemIndex < 0 || storageItemIndex >= storageItems.Count())
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_INVALID_ITEM_INDEX);
    CharacterItem storageItem = storageItems.Get(storageItemIndex).Clone(true);
    if (detail::IsEmptySlot(storageItem))
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_INVALID_ITEM_INDEX);
    const std::uint8_t weaponSet = detail::ResolveWeaponSet(character, equipSlotIndexOrWeaponSet);

    if (inventoryType == InventoryType::EquipWeaponRight || inventoryType == InventoryType::EquipWeaponLeft) {
        const bool isLeftHand = inventoryType == InventoryType::EquipWeaponLeft;
        bool unequipRight = false;
        bool unequipLeft = false;
        if (!CanEquipWeapon(character, storageItem, weaponSet, isLeftHand, gameMessage, unequipRight, unequipLeft))
            return false;
        // The hand's own item goes into the storage: refuse before the other hand is touched.
        const EquipWeapons before = detail::ReadWeaponSet(character, weaponSet);
        const CharacterItem& targetBefore = isLeftHand ? before.leftHand : before.rightHand;
        if (!detail::IsEmptySlot(targetBefore) && detail::DealingRestricted(storageId, targetBefore))
            return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_ITEM_DEALING_RESTRICTED);
        // Only the opposite hand needs a separate unequip, for example when the new weapon cannot
        // be held alongside what is there. The target hand's own item goes to the storage instead.
        const bool unequipOther = isLeftHand ? unequipRight : unequipLeft;
        std::int32_t unEquippedIndex = -1;
        if (unequipOther &&
            !UnEquipWeapon(character, weaponSet, !isLeftHand, false, gameMessage, unEquippedIndex, -1, true))
            return false;
        // The set is read again because unequipping the other hand may have changed it. Writing
        // back the earlier copy would return the removed weapon to that hand and so duplicate it.
        EquipWeapons set = detail::ReadWeaponSet(character, weaponSet);
        CharacterItem& target = isLeftHand ? set.leftHand : set.rightHand;
        if (detail::IsEmptySlot(target)) {
            target = storageItem;
            detail::WriteWeaponSet(character, weaponSet, set);
            // Nothing comes back from an empty hand, so the storage entry is used up by its full
            // amount.
            stacking::DecreaseItemsByIndex(storageItems, storageItemIndex, storageItem.amount, storageIsLimitSlot,
                                           true);
        } else {
            // The old weapon must be copied into the storage first, because target refers to the
            // hand that the next line overwrites.
            storageItems.Set(storageItemIndex, target.Clone(true));
            target = storageItem;
            detail::WriteWeaponSet(character, weaponSet, set);
        }
        gameMessage = UITextKeys::NONE;
        return true;
    }
    if (inventoryType == InventoryType::EquipItems) {
        std::int32_t unEquippingIndex = -1;
        // On success unEquippingIndex names the worn piece that has to make room; a negative value
        // means that nothing is replaced.
        if (!CanEquipItem(character, storageItem, weaponSet, gameMessage, unEquippingIndex))
            return false;
        storageItem.equipSlotIndex = weaponSet;
        if (unEquippingIndex < 0) {
            character.EquipItems().Add(storageItem);
            stacking::DecreaseItemsByIndex(storageItems, storageItemIndex, storageItem.amount, storageIsLimitSlot,
                                           true);
            return true;
        }
        const CharacterItem armor = character.EquipItems().Get(unEquippingIndex);
        // Checked before either list is written, so a restricted piece stays worn and the storage
        // entry stays where it is.
        if (detail::DealingRestricted(storageId, armor))
            return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_ITEM_DEALING_RESTRICTED);
        CharacterItem stored = armor.Clone(true);
        // The slot index belongs to a worn item, so the stored copy is reset to 0.
        stored.equipSlotIndex = 0;
        storageItems.Set(storageItemIndex, stored);
        character.EquipItems().Set(unEquippingIndex, storageItem);
        return true;
    }
    // Reached only with a type that is not an equipment place.
    return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_INVALID_ITEM_DATA);
}

// Logs refused requests as well as successful ones, with the storage list as it stands after the
// attempt.
bool SwapOrMergeStorageItem(IPlayerCharacterData& character, const StorageId& storageId, bool storageIsLimitSlot,
                            std::int32_t storageSlotLimit, IRecordList<CharacterItem>& storageItems,
                            std::int32_t fromIndex, std::int32_t toIndex, UITextKeys& gameMessage)
{
    const bool success = character_storage_cpp::SwapOrMerge(character, storageId, storageIsLimitSlot, storageSlotLimit,
                                                            storageItems, fromIndex, toIndex, gameMessage);
    if (const Engine::Ref<IServerLogHandlers>& log = GameInstance::ServerLogHandlers())
        log->LogSwapOrMergeStorageItem(character, storageId, storageIsLimitSlot, storageSlotLimit,
                                       storageItems.ToVector(), fromIndex, toIndex, success, gameMessage);
    return success;
}

// Applies the same merge rule as the storage version to the character's own inventory, but writes
// no log. Only a complete merge empties an entry, so only that path tidies the slots; exchanges
// and partial merges keep both entries in place.
bool SwapOrMergeItem(ICharacterData& character, std::int32_t fromIndex, std::int32_t toIndex, UITextKeys& gameMessage)
{
    namespace detail = character_storage_cpp;
    IRecordList<CharacterItem>& items = character.NonEquipItems();
    if (fromIndex < 0 || fromIndex >= items.Count() || toIndex < 0 || toIndex >= items.Count() || fromIndex == toIndex)
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_INVALID_ITEM_INDEX);
    CharacterItem from = items.Get(fromIndex);
    CharacterItem to = items.Get(toIndex);
    gameMessage = UITextKeys::NONE;
    // An empty or full stack on either side, or a different item or level, ends in a plain
    // exchange.
    if (!detail::ShouldMerge(from, to)) {
        items.Set(toIndex, from);
        items.Set(fromIndex, to);
        return true;
    }
    const std::int64_t sum = static_cast<std::int64_t>(from.amount) + to.amount;
    const std::int64_t maxStack = detail::MaxStackOf(to);
    // With a maximum of 20, 5 onto 15 gives exactly 20 and still counts as a complete merge.
    if (sum <= maxStack) {
        to.amount = static_cast<std::int32_t>(sum);
        // The target is written before the source slot is cleared, since removing an entry could
        // shift the target. If entry 1 goes, the stack at index 3 moves to 2.
        items.Set(toIndex, to);
        CharacterDataExtensions::RemoveOrPlaceEmptySlot(items, fromIndex);
        CharacterDataExtensions::FillEmptySlots(character);
        return true;
    }
    // The sum is above the maximum here, so at least 1 remains in the source: with a maximum of
    // 20, 12 onto 15 leaves 20 and 7.
    to.amount = static_cast<std::int32_t>(maxStack);
    from.amount = static_cast<std::int32_t>(sum - maxStack);
    items.Set(toIndex, to);
    items.Set(fromIndex, from);
    return true;
}

}  // namespace CharacterInventoryExtensions

}  // namespace Korvane
