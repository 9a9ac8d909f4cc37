/*
 * Opens the refine, repair, dismantle and socket panels on an item and tells whether they are
 * visible. The Show*Dialog operations take an inventory type and index and leave the NPC stack
 * alone. The OnShowNpc* operations go through OpenForNpc, which opens the panel with no item and
 * puts it on that stack.
 */
#include "client/ui/items/ui_bulk_dismantle_items.h"
#include "client/ui/items/ui_dismantle_item.h"
#include "client/ui/items/ui_enhance_socket_item.h"
#include "client/ui/items/ui_refine_item.h"
#include "client/ui/items/ui_repair_item.h"
#include "client/ui/scenes/ui_scene_gameplay.h"

namespace Korvane {

bool UISceneGameplay::IsRefineItemDialogVisible() const
{
    return uiRefineItem && uiRefineItem->IsVisible();
}

void UISceneGameplay::ShowRefineItemDialog(InventoryType inventoryType, std::int32_t indexOfData)
{
    if (!uiRefineItem)
        return;
    // The data first: Show refreshes the costs from it.
    uiRefineItem->SetData(UIOwningCharacterItemData(inventoryType, indexOfData));
    uiRefineItem->Show();
}

bool UISceneGameplay::IsRepairItemDialogVisible() const
{
    return uiRepairItem && uiRepairItem->IsVisible();
}

void UISceneGameplay::ShowRepairItemDialog(InventoryType inventoryType, std::int32_t indexOfData)
{
    if (!uiRepairItem)
        return;
    // Data before Show, in the same order as for the refine panel.
    uiRepairItem->SetData(UIOwningCharacterItemData(inventoryType, indexOfData));
    uiRepairItem->Show();
}

bool UISceneGameplay::IsDismantleItemDialogVisible() const
{
    // Either panel counts, although ShowDismantleItemDialog opens only the single-item one.
    return (uiDismantleItem && uiDismantleItem->IsVisible()) ||
           (uiBulkDismantleItems && uiBulkDismantleItems->IsVisible());
}

void UISceneGameplay::ShowDismantleItemDialog(InventoryType inventoryType, std::int32_t indexOfData)
{
    if (!uiDismantleItem)
        return;
    uiDismantleItem->SetData(UIOwningCharacterItemData(inventoryType, indexOfData));
    uiDismantleItem->Show();
}

bool UISceneGameplay::IsEnhanceSocketItemDialogVisible() const
{
    return uiEnhanceSocketItem && uiEnhanceSocketItem->IsVisible();
}

void UISceneGameplay::ShowEnhanceSocketItemDialog(InventoryType inventoryType, std::int32_t indexOfData)
{
    if (!uiEnhanceSocketItem)
        return;
    uiEnhanceSocketItem->SetData(UIOwningCharacterItemData(inventoryType, indexOfData));
    uiEnhanceSocketItem->Show();
}

namespace ui_scene_gameplay_workshop_cpp {

// Works for a panel type that accepts UIOwningCharacterItemData and can be held as a UIBase, which
// PushNpcDialog needs.
template <class Panel>
void OpenForNpc(UISceneGameplay& scene, const Engine::Ref<Panel>& panel)
{
    if (!panel)
        return;
    // Index -1 names no item. Setting it also replaces the item left from an earlier opening, so
    // the panel does not start with that one.
    panel->SetData(UIOwningCharacterItemData(InventoryType::NonEquipItems, -1));
    panel->Show();
    scene.PushNpcDialog(panel);
}

}  // namespace ui_scene_gameplay_workshop_cpp

void UISceneGameplay::OnShowNpcRefineItem()
{
    ui_scene_gameplay_workshop_cpp::OpenForNpc(*this, uiRefineItem);
}

void UISceneGameplay::OnShowNpcDismantleItem()
{
    ui_scene_gameplay_workshop_cpp::OpenForNpc(*this, uiDismantleItem);
}

void UISceneGameplay::OnShowNpcRepairItem()
{
    ui_scene_gameplay_workshop_cpp::OpenForNpc(*this, uiRepairItem);
}

}  // namespace Korvane
