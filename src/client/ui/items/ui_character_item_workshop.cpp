#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_refine_item.h"

namespace Korvane {

void UICharacterItem::FillWorkshopPanels()
{
    // Setting the data before showing: Show refreshes the costs, and must read this entry, not the previous one.
    if (uiRefineItem) {
        if (EquipmentItem()) {
            uiRefineItem->SetData(UIOwningCharacterItemData(InventoryType(), IndexOfData()));
            uiRefineItem->Show();
        } else {
            uiRefineItem->Hide();
        }
    }
    // TODO(client/ui/items): the embedded dismantle panel (dismantle filter) and repair panel (equipment), in the
    // same order, once those panels exist.
}

}  // namespace Korvane
