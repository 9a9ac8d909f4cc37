#pragma once

#include "game/character/character_item.h"
#include "game/rules/inventory_type.h"

#include <cstdint>

namespace Korvane {

class BaseItem;

/// What every item view shows: a copy of the record, the level it presents (the record's own, or one more for the
/// next-level preview) and where the record lies.
struct UICharacterItemData {
    CharacterItem characterItem;
    int32_t targetLevel = 0;
    InventoryType inventoryType = InventoryType::NonEquipItems;

    UICharacterItemData() = default;
    UICharacterItemData(CharacterItem item, InventoryType type);
    UICharacterItemData(CharacterItem item, int32_t level, InventoryType type);
    /// A new record of the item at `level`, amount 1, no random seed.
    UICharacterItemData(const BaseItem& item, int32_t level, InventoryType type);

    bool operator==(const UICharacterItemData&) const = default;
};

}  // namespace Korvane
