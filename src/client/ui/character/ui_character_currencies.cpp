/*
 * Turns a list of currency records into entries and keeps the selected entry and the detail dialog
 * in step. Both UpdateData overloads end in the one taking records, which notes the selected
 * currency, clears the selection manager, generates the entries and selects the matching one
 * again. Selecting an entry shows the dialog and deselecting hides it, while a dialog that is
 * hidden clears the selection in turn. OnEnable connects these events, and the list and the
 * manager are created on first use and then kept.
 */
#include "client/ui/character/ui_character_currencies.h"

#include "client/ui/character/ui_list_detail_dialog.h"
#include "client/ui/framework/ui_list.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/data/amounts.h"
#include "game/data/currency.h"

DESCRIBE_UI_SELECTION_MANAGER(Korvane::UICharacterCurrencySelectionManager);
DESCRIBE(Korvane::UICharacterCurrencies, Korvane::UIBase, FIELDS(uiDialog, uiPrefab, uiContainer),
         PROPERTIES((notForOwningCharacter, NotForOwningCharacter, SetNotForOwningCharacter)));

namespace Korvane {

// A manager already on the panel's object is preferred over adding one. The mode is set on every
// call, so even a manager authored for multiple selection allows one entry at a time here.
Engine::Ref<UICharacterCurrencySelectionManager> UICharacterCurrencies::CacheSelectionManager()
{
    if (!_cacheSelectionManager) {
        _cacheSelectionManager = Owner().GetComponent<UICharacterCurrencySelectionManager>();
        if (!_cacheSelectionManager)
            _cacheSelectionManager = Engine::Ref<UICharacterCurrencySelectionManager>(
                Owner().AddComponent<UICharacterCurrencySelectionManager>());
    }
    _cacheSelectionManager->selectionMode = UISelectionMode::SelectSingle;
    return _cacheSelectionManager;
}

// Creates the list once. uiPrefab and uiContainer are copied at that moment, so changing them
// later has no effect on a list that already exists.
Engine::Ref<UIList> UICharacterCurrencies::CacheList()
{
    if (!_cacheList) {
        UIList& list = Owner().AddComponent<UIList>();
        list.uiPrefab = uiPrefab ? Engine::Ref<Engine::SceneObject>(uiPrefab->Owner()) : nullptr;
        list.uiContainer = uiContainer;
        _cacheList = Engine::Ref<UIList>(list);
    }
    return _cacheList;
}

// Converts amounts to records one for one and in the same order. An amount without a currency
// becomes a record with id 0, so it still takes its place in the list.
void UICharacterCurrencies::UpdateData(CharacterDataHandle character, const std::vector<CurrencyAmount>& amounts)
{
    std::vector<CharacterCurrency> records;
    records.reserve(amounts.size());
    for (const CurrencyAmount& amount : amounts)
        records.push_back(amount.currency ? CharacterCurrency::Create(*amount.currency, amount.amount)
                                          : CharacterCurrency::Create(0, amount.amount));
    UpdateData(std::move(character), records);
}

void UICharacterCurrencies::UpdateData(CharacterDataHandle character, const std::vector<CharacterCurrency>& records)
{
    _character = std::move(character);
    const Engine::Ref<UICharacterCurrencySelectionManager> manager = CacheSelectionManager();
    const Engine::Ref<UICharacterCurrency> selected = manager->SelectedUI();
    // The id is read before Clear and before the entries are refilled, since a reused entry may
    // then hold another currency. Zero stands for "nothing selected", so a selected record with id
    // 0 is not restored.
    const std::int32_t selectedDataId = selected ? selected->Data().characterCurrency.dataId : 0;
    manager->Clear();

    // The old entry is deselected directly, because the manager has already been cleared and no
    // longer knows it.
    if (!_character || records.empty()) {
        if (selected)
            selected->DeselectByManager();
        if (uiDialog)
            uiDialog->Hide();
        CacheList()->HideAll();
        return;
    }
    Engine::Ref<UICharacterCurrency> reselect;
    CacheList()->Generate(
        records, [&](int index, const CharacterCurrency& record, const Engine::Ref<Engine::SceneObject>& entryObject) {
            const Engine::Ref<UICharacterCurrency> entry =
                entryObject ? entryObject->GetComponent<UICharacterCurrency>() : nullptr;
            if (!entry)
                return;
            // The entry gets its data, character and index before it is shown and added, so the
            // manager lists only entries that are filled in.
            entry->Setup(UICharacterCurrencyData(record), _character, index);
            entry->Show();
            manager->Add(entry);
            // With currency 7 selected and new records 3 and 7, the entry at index 1 is
            // remembered. If several records share the id, the last one wins.
            if (selectedDataId != 0 && record.dataId == selectedDataId)
                reselect = entry;
        });
    // Selection waits until the whole list is generated, so its listeners find every entry already
    // in the manager.
    if (reselect) {
        reselect->SelectByManager();
        return;
    }
    if (selected)
        selected->DeselectByManager();
    // The manager no longer lists the old entry, so the deselection above may not reach the dialog.
    if (uiDialog)
        uiDialog->Hide();
}

void UICharacterCurrencies::OnEnable()
{
    UIBase::OnEnable();
    const Engine::Ref<UICharacterCurrencySelectionManager> manager = CacheSelectionManager();
    UIListDetailDialog::Listen(*this, manager->eventOnSelected, &UICharacterCurrencies::OnSelect,
                               manager->eventOnDeselected, &UICharacterCurrencies::OnDeselect, uiDialog,
                               &UICharacterCurrencies::OnDialogHide);
}

// The dialog's listener goes first: if the deselection below hides the dialog, OnDialogHide is not
// called back into a panel that is being disabled.
void UICharacterCurrencies::OnDisable()
{
    UIBase::OnDisable();
    if (uiDialog)
        uiDialog->onHide.RemoveListener(*this, &UICharacterCurrencies::OnDialogHide);
    CacheSelectionManager()->DeselectSelectedUI();
}

void UICharacterCurrencies::OnDialogHide()
{
    CacheSelectionManager()->DeselectSelectedUI();
}

// Passes the character of the last update, so the dialog shows the entry for the same character as
// the list does.
void UICharacterCurrencies::OnSelect(Engine::Ref<UICharacterCurrency> ui)
{
    UIListDetailDialog::ShowSelected(uiDialog, ui, CacheSelectionManager(), _character);
}

void UICharacterCurrencies::OnDeselect(Engine::Ref<UICharacterCurrency>)
{
    UIListDetailDialog::HideDeselected(*this, uiDialog, &UICharacterCurrencies::OnDialogHide);
}

void UICharacterCurrencies::OnDestroy()
{
    UIBase::OnDestroy();
    uiDialog = nullptr;
    uiPrefab = nullptr;
    uiContainer = nullptr;
    _cacheList = nullptr;
    _cacheSelectionManager = nullptr;
    _character = nullptr;
}

}  // namespace Korvane
