#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_dismantle_item.h"
#include "client/ui/items/ui_refine_item.h"
#include "client/ui/items/ui_repair_item.h"

namespace Korvane {

namespace ui_character_item_workshop_cpp {

/// Setting the data before showing: Show refreshes the costs, and must read this entry, not the previous one.
void Open(UIBaseOwningCharacterItem& panel, bool shown, InventoryType inventoryType, int32_t indexOfData)
{
    if (!shown) {
        panel.Hide();
        return;
    }
    panel.SetData(UIOwningCharacterItemData(inventoryType, indexOfData));
    panel.Show();
}

}  // namespace ui_character_item_workshop_cpp

void UICharacterItem::FillWorkshopPanels()
{
    using ui_character_item_workshop_cpp::Open;
    const bool equipment = static_cast<bool>(EquipmentItem());
    if (uiRefineItem)
        Open(*uiRefineItem, equipment, InventoryType(), IndexOfData());
    if (uiDismantleItem)
        Open(*uiDismantleItem, IsDismantlable(), InventoryType(), IndexOfData());
    if (uiRepairItem)
        Open(*uiRepairItem, equipment, InventoryType(), IndexOfData());
}

}  // namespace Korvane
