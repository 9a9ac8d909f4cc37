/*
 * Fills a panel with the craft formulas a crafting source offers and keeps a detail dialog in step
 * with the selected entry. UpdateData reloads the unfiltered list from the registry by source id,
 * then GenerateList filters it and rebuilds the entries, so a changed filter needs only
 * GenerateList but a changed source needs UpdateData. Selection and dialog drive each other:
 * selecting fills and shows the dialog, hiding the dialog deselects, and deselecting hides the
 * dialog.
 */
#include "client/ui/items/ui_item_craft_formulas.h"

#include "client/ui/framework/ui_list.h"
#include "client/ui/items/ui_craft_list.h"
#include "client/ui/items/ui_crafting_queue_items.h"
#include "engine/scene/scene_object.h"
#include "game/data/items/base_item.h"
#include "game/entities/player/crafting/crafting_queue_item.h"
#include "game/instance/game_instance.h"

#include <algorithm>
#include <cctype>

DESCRIBE(Korvane::UIItemCraftFormulas, Korvane::UIBase,
         FIELDS(filterCategories, listEmptyObject, uiDialog, uiPrefab, uiContainer, selectFirstEntryByDefault),
         METHODS(UpdateData, GenerateList));

namespace Korvane {

namespace ui_item_craft_formulas_cpp {

// Only the ends are trimmed, so " Heavy Armor " becomes "heavy armor" with its inner space kept.
// Text made of spaces alone gives an empty string.
std::string Normalised(std::string_view text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    // The cast matters: std::isspace has undefined behaviour for a negative char, which bytes
    // outside ASCII can be. std::tolower below takes an unsigned char for the same reason.
    while (first < last && std::isspace(static_cast<unsigned char>(text[first])))
        ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1])))
        --last;
    std::string result(text.substr(first, last - first));
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

}  // namespace ui_item_craft_formulas_cpp

std::vector<Engine::Ref<ItemCraftFormula>> UIItemCraftFormulasUtils::GetFilteredList(
    const std::vector<Engine::Ref<ItemCraftFormula>>& list, std::vector<std::string>& filterCategories)
{
    namespace self = ui_item_craft_formulas_cpp;
    // This rewrites the caller's own vector, which for the panel is its filterCategories field.
    // Repeated calls change nothing more, since normalised text normalises to itself.
    for (std::string& category : filterCategories)
        category = self::Normalised(category);
    std::vector<Engine::Ref<ItemCraftFormula>> result;
    for (const Engine::Ref<ItemCraftFormula>& formula : list) {
        // This check has to come first, because the category test below reads through
        // craftingItem.
        if (!formula || !formula->itemCraft.craftingItem)
            continue;
        if (!filterCategories.empty()) {
            const std::string own = self::Normalised(formula->category);
            const std::string crafted = self::Normalised(formula->itemCraft.craftingItem->category);
            // Either category is enough. With the filter "potion", a formula of category "Alchemy"
            // whose crafted item has category " Potion" is kept.
            const bool listed =
                std::find(filterCategories.begin(), filterCategories.end(), own) != filterCategories.end() ||
                std::find(filterCategories.begin(), filterCategories.end(), crafted) != filterCategories.end();
            if (!listed)
                continue;
        }
        result.push_back(formula);
    }
    return result;
}

UIList& UIItemCraftFormulas::CacheList()
{
    return UICraftList::Cache(_cacheList, Owner(), uiPrefab, uiContainer);
}

UIItemCraftFormulaSelectionManager& UIItemCraftFormulas::CacheSelectionManager()
{
    return UICraftList::Cache(_cacheSelectionManager, Owner());
}

void UIItemCraftFormulas::SubscribeSelection()
{
    UIItemCraftFormulaSelectionManager& manager = CacheSelectionManager();
    // Removing before adding keeps one registration, although OnEnable and every GenerateList call
    // both come through here.
    manager.eventOnSelect.RemoveListener(*this, &UIItemCraftFormulas::OnSelect);
    manager.eventOnSelect.AddListener(*this, &UIItemCraftFormulas::OnSelect);
    manager.eventOnDeselect.RemoveListener(*this, &UIItemCraftFormulas::OnDeselect);
    manager.eventOnDeselect.AddListener(*this, &UIItemCraftFormulas::OnDeselect);
}

void UIItemCraftFormulas::OnEnable()
{
    SubscribeSelection();
    if (uiDialog) {
        uiDialog->onHide.RemoveListener(*this, &UIItemCraftFormulas::OnDialogHide);
        uiDialog->onHide.AddListener(*this, &UIItemCraftFormulas::OnDialogHide);
        // The dialog is not one of the generated entries, so it gets its link to this panel here;
        // the entries get theirs in GenerateList.
        uiDialog->SetCraftFormulaManager(Engine::RefTo(*this));
    }
    // The reload comes after the listeners are in place, so a selection made while the list is
    // built already reaches OnSelect.
    UpdateData();
}

void UIItemCraftFormulas::OnDisable()
{
    if (uiDialog)
        uiDialog->onHide.RemoveListener(*this, &UIItemCraftFormulas::OnDialogHide);
    CacheSelectionManager().DeselectSelectedUI();
}

void UIItemCraftFormulas::OnDestroy()
{
    UIBase::OnDestroy();
    listEmptyObject = nullptr;
    uiDialog = nullptr;
    uiPrefab = nullptr;
    uiContainer = nullptr;
    _craftingQueueManager = nullptr;
    _loadedList.clear();
}

void UIItemCraftFormulas::OnDialogHide()
{
    // The deselection leads on to OnDeselect, which calls Hide once more with this listener taken
    // off, so the chain ends there.
    CacheSelectionManager().DeselectSelectedUI();
}

void UIItemCraftFormulas::OnSelect(Engine::Ref<UIItemCraftFormula> ui)
{
    if (!uiDialog || !ui)
        return;
    // The dialog receives the list's selection manager and the formula before Show, so it does not
    // appear with the previous formula's data.
    uiDialog->selectionManager = Engine::Ref<UISelectionManager<>>(CacheSelectionManager());
    uiDialog->SetData(ui->Data());
    uiDialog->Show();
}

void UIItemCraftFormulas::OnDeselect(Engine::Ref<UIItemCraftFormula>)
{
    if (!uiDialog)
        return;
    // Hide would otherwise raise OnDialogHide and start a second deselection while the first is
    // still running. The listener is back as soon as Hide returns.
    uiDialog->onHide.RemoveListener(*this, &UIItemCraftFormulas::OnDialogHide);
    uiDialog->Hide();
    uiDialog->onHide.AddListener(*this, &UIItemCraftFormulas::OnDialogHide);
}

void UIItemCraftFormulas::UpdateData()
{
    // Without a queue panel or a source the id stays 0, and the formulas whose SourceIds contain 0
    // are loaded.
    int32_t sourceId = 0;
    if (_craftingQueueManager && _craftingQueueManager->Source())
        sourceId = _craftingQueueManager->Source()->SourceId();
    _loadedList.clear();
    for (const auto& [dataId, formula] : GameInstance::ItemCraftFormulas())
        if (formula && formula->SourceIds().contains(sourceId))
            _loadedList.push_back(formula);
    GenerateList();
}

void UIItemCraftFormulas::GenerateList()
{
    // A panel hidden at creation may be filled before its first enabling.
    SubscribeSelection();
    const std::vector<Engine::Ref<ItemCraftFormula>> shown =
        UIItemCraftFormulasUtils::GetFilteredList(_loadedList, filterCategories);
    UIItemCraftFormulaSelectionManager& manager = CacheSelectionManager();
    // With nothing to show, the selection is dropped before the manager is cleared. The dialog is
    // also hidden directly, which covers a dialog that is open while no entry is selected.
    if (shown.empty()) {
        manager.DeselectSelectedUI();
        manager.Clear();
        if (uiDialog)
            uiDialog->Hide();
        CacheList().HideAll();
        if (listEmptyObject)
            listEmptyObject->SetActive(true);
        return;
    }
    if (listEmptyObject)
        listEmptyObject->SetActive(false);
    // The callback below captures this local by reference, so it must not be kept beyond this
    // call.
    const Engine::Ref<UIItemCraftFormulas> self = Engine::RefTo(*this);
    UICraftList::Regenerate<UIItemCraftFormula>(
        CacheList(), manager, shown, selectFirstEntryByDefault, uiDialog,
        [](const Engine::Ref<ItemCraftFormula>& formula) { return formula ? formula->DataId() : 0; },
        [&self](int, const Engine::Ref<ItemCraftFormula>& formula, UIItemCraftFormula& ui) {
            // The panel link is set before the data, so an entry can already reach its panel when
            // SetData refreshes it.
            ui.SetCraftFormulaManager(self);
            ui.SetData(formula);
        });
}

}  // namespace Korvane
