/*
 * Fills the value that item views display, either from an existing record or from item data.
 */
#include "client/ui/items/ui_character_item_data.h"

#include <utility>

namespace Korvane {

// The level is read from the characterItem member, since the parameter has been moved from. This
// needs characterItem to stay declared before targetLevel.
UICharacterItemData::UICharacterItemData(CharacterItem item, InventoryType type)
    : characterItem(std::move(item)), targetLevel(characterItem.level), inventoryType(type)
{}

UICharacterItemData::UICharacterItemData(CharacterItem item, int32_t level, InventoryType type)
    : characterItem(std::move(item)), targetLevel(level), inventoryType(type)
{}

UICharacterItemData::UICharacterItemData(const BaseItem& item, int32_t level, InventoryType type)
    : characterItem(CharacterItem::Create(item, level, 1, 0)), targetLevel(level), inventoryType(type)
{}

}  // namespace Korvane
