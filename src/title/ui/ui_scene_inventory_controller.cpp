/*
 * Walks the panels' selection managers once per frame and leaves at most one selected entry among
 * them. The manager list is rebuilt on each Update and nothing is kept between frames, so the
 * order of the push_back calls is the whole ranking.
 */
#include "title/ui/ui_scene_inventory_controller.h"

#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_character_item_selection_manager.h"
#include "client/ui/items/ui_character_items.h"
#include "client/ui/items/ui_equip_items.h"
#include "client/ui/items/ui_npc_dialog.h"
#include "client/ui/items/ui_npc_sell_item.h"
#include "client/ui/items/ui_storage_items.h"
#include "client/ui/social/ui_dealing.h"
#include "engine/base/describe.h"

#include <vector>

DESCRIBE(Dravel::UISceneInventoryController, Engine::Component,
         FIELDS(UIEquipPanel, UINonEquipPanel, UIStoragePanel, UIDealing, UINpcDialog));

namespace Dravel {

void UISceneInventoryController::Update()
{
    // In rank order; a panel that is missing takes no part.
    std::vector<Korvane::UISelectionManager<>*> managers;
    if (UIEquipPanel)
        managers.push_back(&UIEquipPanel->CacheSelectionManager());
    if (UINonEquipPanel)
        managers.push_back(&UINonEquipPanel->CacheSelectionManager());
    if (UIStoragePanel)
        managers.push_back(&UIStoragePanel->CacheSelectionManager());
    if (UIDealing)
        managers.push_back(UIDealing->CacheItemSelectionManager().Get());
    if (UINpcDialog)
        managers.push_back(&UINpcDialog->CacheSellItemSelectionManager());
    bool kept = false;
    // With entries selected in both bag and storage, equipment is skipped, the bag sets `kept`,
    // and storage is then deselected. A manager without a selection leaves `kept` as it was.
    for (Korvane::UISelectionManager<>* manager : managers) {
        if (!manager->GetSelectedUI())
            continue;
        if (kept)
            manager->DeselectSelectedUI();
        kept = true;
    }
}

}  // namespace Dravel
