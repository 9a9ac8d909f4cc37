/*
 * Rebuilds a list of buff entries from a character and keeps the selected one open in a detail
 * dialog. UpdateData notes the selected id, clears the selection manager, generates entries for
 * the buffs with time left and reselects the matching one. While enabled, selection events reach
 * OnSelect and OnDeselect, which show and hide the dialog, and hiding the dialog in turn deselects
 * the entry. The stored character is shared by the entries and the dialog.
 */
#include "client/ui/character/ui_character_buffs.h"

#include "client/ui/character/ui_list_detail_dialog.h"
#include "client/ui/framework/ui_list.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/character/character_data.h"

DESCRIBE(Korvane::CharacterBuffEvent, Engine::AuthoredEvent<Korvane::CharacterBuff>);
DESCRIBE(Korvane::UICharacterBuffEvent, Engine::AuthoredEvent<Engine::Ref<Korvane::UICharacterBuff>>);
DESCRIBE_UI_SELECTION_MANAGER(Korvane::UICharacterBuffSelectionManager);
DESCRIBE(Korvane::UICharacterBuffs, Korvane::UIBase, FIELDS(uiDialog, uiPrefab, uiContainer));

namespace Korvane {

// Remaining times of 3, 0 and 5 give the first and third buff, so list indexes can differ from the
// character's own.
std::vector<CharacterBuff> UICharacterBuffsUtils::GetFilteredList(const IRecordList<CharacterBuff>& list)
{
    std::vector<CharacterBuff> result;
    for (int i = 0; i < list.Count(); ++i)
        if (list[i].buffRemainsDuration > 0.0f)
            result.push_back(list[i]);
    return result;
}

Engine::Ref<UICharacterBuffSelectionManager> UICharacterBuffs::CacheSelectionManager()
{
    if (!_cacheSelectionManager) {
        _cacheSelectionManager = Owner().GetComponent<UICharacterBuffSelectionManager>();
        if (!_cacheSelectionManager)
            _cacheSelectionManager =
                Engine::Ref<UICharacterBuffSelectionManager>(Owner().AddComponent<UICharacterBuffSelectionManager>());
    }
    // Set on every call, so a manager already present on the object with another mode is switched
    // to single selection too.
    _cacheSelectionManager->selectionMode = UISelectionMode::SelectSingle;
    return _cacheSelectionManager;
}

Engine::Ref<UIList> UICharacterBuffs::CacheList()
{
    // The prefab and container are read once, when the list is first needed; assigning other ones
    // later does not reach the existing list.
    if (!_cacheList) {
        UIList& list = Owner().AddComponent<UIList>();
        list.uiPrefab = uiPrefab ? Engine::Ref<Engine::SceneObject>(uiPrefab->Owner()) : nullptr;
        list.uiContainer = uiContainer;
        _cacheList = Engine::Ref<UIList>(list);
    }
    return _cacheList;
}

void UICharacterBuffs::HideDialogAndEntries()
{
    if (uiDialog)
        uiDialog->Hide();
    CacheList()->HideAll();
}

void UICharacterBuffs::UpdateData(std::shared_ptr<ICharacterData> character)
{
    // Stored before anything else because the entry setup and OnSelect below read this member.
    _character = std::move(character);
    const Engine::Ref<UICharacterBuffSelectionManager> manager = CacheSelectionManager();
    const Engine::Ref<UICharacterBuff> selected = manager->SelectedUI();
    // Copied as a string before the rebuild, because an entry object may be set up with a
    // different buff afterwards.
    const std::string selectedId = selected ? selected->Data().id : std::string();
    manager->Clear();

    // The manager has already been cleared and cannot deselect the entry any more, so the entry is
    // told directly.
    if (!_character || _character->CurrentHp() <= 0) {
        if (selected)
            selected->DeselectByManager();
        HideDialogAndEntries();
        return;
    }
    const std::vector<CharacterBuff> list = UICharacterBuffsUtils::GetFilteredList(_character->Buffs());
    if (list.empty()) {
        HideDialogAndEntries();
        return;
    }

    Engine::Ref<UICharacterBuff> reselect;
    CacheList()->Generate(list, [&](int index, const CharacterBuff& buff,
                                    const Engine::Ref<Engine::SceneObject>& entryObject) {
        const Engine::Ref<UICharacterBuff> entry = entryObject ? entryObject->GetComponent<UICharacterBuff>() : nullptr;
        // An entry object without the component is skipped and never reaches the manager.
        if (!entry)
            return;
        entry->Setup(buff, _character, index);
        entry->Show();
        manager->Add(entry);
        // An empty id means nothing was selected and must not match. With "b" selected and a, b, c
        // generated, the second entry is kept; if several buffs share the id, the last one wins.
        if (!selectedId.empty() && buff.id == selectedId)
            reselect = entry;
    });
    // Selecting waits until the whole list is generated, so every entry is registered with the
    // manager by then.
    if (reselect) {
        reselect->SelectByManager();
        return;
    }
    // The manager was cleared above, so it no longer knows which entry was selected: hide the detail view
    // here instead of leaving it open on a buff that is gone.
    if (uiDialog)
        uiDialog->Hide();
}

void UICharacterBuffs::OnEnable()
{
    UIBase::OnEnable();
    const Engine::Ref<UICharacterBuffSelectionManager> manager = CacheSelectionManager();
    UIListDetailDialog::Listen(*this, manager->eventOnSelect, &UICharacterBuffs::OnSelect, manager->eventOnDeselect,
                               &UICharacterBuffs::OnDeselect, uiDialog, &UICharacterBuffs::OnDialogHide);
}

void UICharacterBuffs::OnDisable()
{
    UIBase::OnDisable();
    // Detached before the deselection below, so a dialog hidden as a result does not call back
    // into OnDialogHide.
    if (uiDialog)
        uiDialog->onHide.RemoveListener(*this, &UICharacterBuffs::OnDialogHide);
    CacheSelectionManager()->DeselectSelectedUI();
}

void UICharacterBuffs::OnDialogHide()
{
    // Closing the dialog also clears the selection, so no entry stays selected without its details
    // showing.
    CacheSelectionManager()->DeselectSelectedUI();
}

void UICharacterBuffs::OnSelect(Engine::Ref<UICharacterBuff> ui)
{
    UIListDetailDialog::ShowSelected(uiDialog, ui, CacheSelectionManager(), _character);
}

void UICharacterBuffs::OnDeselect(Engine::Ref<UICharacterBuff>)
{
    UIListDetailDialog::HideDeselected(*this, uiDialog, &UICharacterBuffs::OnDialogHide);
}

void UICharacterBuffs::OnDestroy()
{
    UIBase::OnDestroy();
    _cacheSelectionManager = nullptr;
    uiDialog = nullptr;
    uiPrefab = nullptr;
    uiContainer = nullptr;
    _character = nullptr;
    _cacheList = nullptr;
}

}  // namespace Korvane
