#pragma once

#include "engine/assets/data_asset.h"
#include "game/character/record_list.h"

#include <tsl/ordered_map.h>
#include <cstdint>

namespace Korvane {

class ICharacterData;
struct CharacterItem;

/// The replaceable stacking rule of item lists, held by the game instance. Every operation works on a list of the
/// caller's through its index setters, so list events fire. The checks change nothing and are asked first:
/// IncreaseItems itself never refuses for lack of room. A `maxStack` below 1 counts as 1, and stack sums are compared
/// in 64 bits, so a huge amount never "fits".
class BaseInventoryManager : public Engine::DataAsset {
public:
    /// Normalises empty slots: a slot-limited list is padded or trimmed to `slotLimit` placeholders, a simple list
    /// loses its empty entries.
    virtual void FillEmptySlots(IRecordList<CharacterItem>& itemList, bool isLimitSlot, std::int32_t slotLimit) = 0;
    /// True when moving `unEquipCount` items into the inventory would pass the slot limit.
    virtual bool UnEquipItemWillOverwhelming(const ICharacterData& character, std::int32_t unEquipCount) = 0;
    /// True when `amount` units of `dataId` do not fit by weight or by slots.
    virtual bool IncreasingItemsWillOverwhelming(const IRecordList<CharacterItem>& itemList, std::int32_t dataId,
                                                 std::int32_t amount, bool isLimitWeight, float weightLimit,
                                                 float totalItemWeight, bool isLimitSlot, std::int32_t slotLimit) = 0;
    /// Tops up stacks of equal data id and level, then fills empty slots or appends. False only for an empty slot.
    virtual bool IncreaseItems(IRecordList<CharacterItem>& itemList, const CharacterItem& increasingItem) = 0;
    /// Takes `amount` of `dataId` from the list; `decreaseItems` gets list index -> amount taken. False, with
    /// nothing changed, when the list holds less or the amount is negative; 0 changes nothing and succeeds.
    virtual bool DecreaseItems(IRecordList<CharacterItem>& itemList, std::int32_t dataId, std::int32_t amount,
                               bool isLimitInventorySlot,
                               tsl::ordered_map<std::int32_t, std::int32_t>& decreaseItems) = 0;
    /// Takes `amount` from the entry at `index`; with `adjustMaxAmount` an amount above the stack takes the stack.
    /// A negative amount is refused with nothing changed.
    virtual bool DecreaseItemsByIndex(IRecordList<CharacterItem>& itemList, std::int32_t index, std::int32_t amount,
                                      bool isLimitInventorySlot, bool adjustMaxAmount) = 0;
    /// Empties the entry at `index`: a placeholder in a slot-limited list, removed in a simple one.
    virtual void RemoveOrPlaceEmptySlot(IRecordList<CharacterItem>& itemList, std::int32_t index) = 0;
    /// Moves the entry at `movingIndex` into the first empty slot before it.
    virtual void MoveItemToEmptySlot(IRecordList<CharacterItem>& itemList, std::int32_t movingIndex) = 0;
    /// Puts `characterItem` at `expectedIndex` when that slot is free, else where it fits; `index` is where it went.
    virtual void AddOrSetItems(IRecordList<CharacterItem>& itemList, const CharacterItem& characterItem,
                               std::int32_t& index, std::int32_t expectedIndex) = 0;
};

}  // namespace Korvane
