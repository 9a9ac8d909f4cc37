#pragma once

#include "game/rules/base_inventory_manager.h"

namespace Korvane {

/// The stock stacking rule: top up stacks of the same data id and level in index order, then use empty slots in
/// index order, then append. Reads the slot system and the item registry of the game instance at each call.
class DefaultInventoryManager : public BaseInventoryManager {
public:
    void FillEmptySlots(IRecordList<CharacterItem>& itemList, bool isLimitSlot, std::int32_t slotLimit) override;
    bool UnEquipItemWillOverwhelming(const ICharacterData& character, std::int32_t unEquipCount) override;
    bool IncreasingItemsWillOverwhelming(const IRecordList<CharacterItem>& itemList, std::int32_t dataId,
                                         std::int32_t amount, bool isLimitWeight, float weightLimit,
                                         float totalItemWeight, bool isLimitSlot, std::int32_t slotLimit) override;
    bool IncreaseItems(IRecordList<CharacterItem>& itemList, const CharacterItem& increasingItem) override;
    bool DecreaseItems(IRecordList<CharacterItem>& itemList, std::int32_t dataId, std::int32_t amount,
                       bool isLimitInventorySlot, tsl::ordered_map<std::int32_t, std::int32_t>& decreaseItems) override;
    bool DecreaseItemsByIndex(IRecordList<CharacterItem>& itemList, std::int32_t index, std::int32_t amount,
                              bool isLimitInventorySlot, bool adjustMaxAmount) override;
    void RemoveOrPlaceEmptySlot(IRecordList<CharacterItem>& itemList, std::int32_t index) override;
    void MoveItemToEmptySlot(IRecordList<CharacterItem>& itemList, std::int32_t movingIndex) override;
    void AddOrSetItems(IRecordList<CharacterItem>& itemList, const CharacterItem& characterItem, std::int32_t& index,
                       std::int32_t expectedIndex) override;
};

}  // namespace Korvane
