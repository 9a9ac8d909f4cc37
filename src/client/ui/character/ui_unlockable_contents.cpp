/*
 * Lists unlockable contents, filtered by type, and shows the selected one in uiDialog. Both
 * UpdateData overloads store their input in _loadedList and call GenerateList, which filters it,
 * refills the entries and restores the earlier selection by id. Selecting and deselecting entries
 * opens and hides the dialog through the manager's events, while hiding the dialog itself
 * deselects the entry. HideDialogQuietly breaks that circle by taking the onHide listener off
 * while it hides.
 */
#include "client/ui/character/ui_unlockable_contents.h"

#include "client/ui/framework/ui_list.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/instance/game_instance.h"

#include <algorithm>

DESCRIBE_UI_SELECTION_MANAGER(Korvane::UIUnlockableContentSelectionManager);
DESCRIBE(Korvane::UIUnlockableContents, Korvane::UIBase,
         FIELDS(filterUnlockableContentTypes, listEmptyObject, uiDialog, uiPrefab, uiContainer), METHODS(GenerateList));

namespace Korvane {

std::vector<UIUnlockableContentData> UIUnlockableContentsUtils::GetFilteredList(
    const std::vector<UIUnlockableContentData>& list, const std::vector<UnlockableContentType>& filter)
{
    // An empty filter keeps everything. Otherwise matching items are copied in their original
    // order: types A, B, A with filter {A} give the first and third.
    std::vector<UIUnlockableContentData> result;
    for (const UIUnlockableContentData& data : list)
        if (filter.empty() || std::find(filter.begin(), filter.end(), data.unlockableContent.type) != filter.end())
            result.push_back(data);
    return result;
}

Engine::Ref<UIUnlockableContentSelectionManager> UIUnlockableContents::CacheSelectionManager()
{
    // Leaves selectionMode alone, so a mode set after OnEnable lasts and Update can notice the
    // change.
    if (!_cacheSelectionManager) {
        _cacheSelectionManager = Owner().GetComponent<UIUnlockableContentSelectionManager>();
        if (!_cacheSelectionManager)
            _cacheSelectionManager = Engine::Ref<UIUnlockableContentSelectionManager>(
                Owner().AddComponent<UIUnlockableContentSelectionManager>());
    }
    return _cacheSelectionManager;
}

Engine::Ref<UIList> UIUnlockableContents::CacheList()
{
    if (!_cacheList) {
        UIList& list = Owner().AddComponent<UIList>();
        // GenerateList calls this without checking uiPrefab, so a missing prefab is passed on as
        // null instead of being dereferenced.
        list.uiPrefab = uiPrefab ? Engine::Ref<Engine::SceneObject>(uiPrefab->Owner()) : nullptr;
        list.uiContainer = uiContainer;
        _cacheList = Engine::Ref<UIList>(list);
    }
    return _cacheList;
}

void UIUnlockableContents::UpdateData(const std::vector<UnlockableContent>& unlockables)
{
    _loadedList.clear();
    // Requirements are looked up now and stored with the content; GenerateList does not ask for
    // them again.
    for (const UnlockableContent& content : unlockables)
        _loadedList.push_back({content, GameInstance::GetUnlockableContentRequirement(content.type, content.dataId)});
    GenerateList();
}

void UIUnlockableContents::UpdateData(const std::vector<UIUnlockableContentData>& unlockables)
{
    _loadedList = unlockables;
    GenerateList();
}

void UIUnlockableContents::GenerateList()
{
    const Engine::Ref<UIUnlockableContentSelectionManager> manager = CacheSelectionManager();
    const Engine::Ref<UIUnlockableContent> selected = manager->SelectedUI();
    // The id is copied out before the entries are cleared and refilled, since the entry may hold
    // another content afterwards.
    const std::string selectedId = selected ? selected->Data().GetId() : std::string();
    manager->DeselectSelectedUI();
    manager->Clear();

    const std::vector<UIUnlockableContentData> list =
        overrideGetFilteredListFunction
            ? overrideGetFilteredListFunction(_loadedList, filterUnlockableContentTypes)
            : UIUnlockableContentsUtils::GetFilteredList(_loadedList, filterUnlockableContentTypes);
    if (list.empty()) {
        if (uiDialog)
            uiDialog->Hide();
        CacheList()->HideAll();
        if (listEmptyObject)
            listEmptyObject->SetActive(true);
        return;
    }
    if (listEmptyObject)
        listEmptyObject->SetActive(false);
    Engine::Ref<UIUnlockableContent> reselect;
    CacheList()->Generate(
        list, [&](int, const UIUnlockableContentData& data, const Engine::Ref<Engine::SceneObject>& entryObject) {
            // Called for each item Generate hands over, even where the entry object turns out to
            // lack the component.
            if (onGenerateEntry)
                onGenerateEntry(data);
            const Engine::Ref<UIUnlockableContent> entry =
                entryObject ? entryObject->GetComponent<UIUnlockableContent>() : nullptr;
            if (!entry)
                return;
            entry->SetData(data);
            entry->Show();
            manager->Add(entry);
            // An empty id never matches, so contents without an id are not reselected. If several
            // items share the id, the last one wins.
            if (!selectedId.empty() && data.GetId() == selectedId)
                reselect = entry;
        });
    // Waits until Generate has finished, so that the entries are registered before one is
    // selected.
    if (reselect) {
        reselect->SelectByManager();
        return;
    }
    // Nothing is reselected: the dialog must not stay open on a content that is no longer listed.
    HideDialogQuietly();
}

bool UIUnlockableContents::OpensDialog()
{
    const UISelectionMode mode = CacheSelectionManager()->selectionMode;
    // In other modes selecting an entry does not open the dialog.
    return uiDialog && (mode == UISelectionMode::SelectSingle || mode == UISelectionMode::Toggle);
}

void UIUnlockableContents::HideDialogQuietly()
{
    if (!uiDialog)
        return;
    // With the listener in place, Hide would run OnDialogHide and deselect the entry, which in
    // turn would ask to hide the dialog again.
    uiDialog->onHide.RemoveListener(*this, &UIUnlockableContents::OnDialogHide);
    uiDialog->Hide();
    // Checked again because code run by Hide could have cleared uiDialog, as OnDestroy does.
    if (uiDialog)
        uiDialog->onHide.AddListener(*this, &UIUnlockableContents::OnDialogHide);
}

void UIUnlockableContents::OnEnable()
{
    UIBase::OnEnable();
    const Engine::Ref<UIUnlockableContentSelectionManager> manager = CacheSelectionManager();
    manager->selectionMode = UISelectionMode::SelectSingle;
    // Removing first keeps a single registration when OnEnable runs again, as OnDisable leaves
    // these two listeners in place.
    manager->eventOnSelect.RemoveListener(*this, &UIUnlockableContents::OnSelect);
    manager->eventOnSelect.AddListener(*this, &UIUnlockableContents::OnSelect);
    manager->eventOnDeselect.RemoveListener(*this, &UIUnlockableContents::OnDeselect);
    manager->eventOnDeselect.AddListener(*this, &UIUnlockableContents::OnDeselect);
    if (uiDialog) {
        uiDialog->onHide.RemoveListener(*this, &UIUnlockableContents::OnDialogHide);
        uiDialog->onHide.AddListener(*this, &UIUnlockableContents::OnDialogHide);
    }
}

void UIUnlockableContents::OnDisable()
{
    UIBase::OnDisable();
    if (uiDialog)
        uiDialog->onHide.RemoveListener(*this, &UIUnlockableContents::OnDialogHide);
    CacheSelectionManager()->DeselectSelectedUI();
}

void UIUnlockableContents::Update()
{
    const Engine::Ref<UIUnlockableContentSelectionManager> manager = CacheSelectionManager();
    if (manager->selectionMode == _dirtySelectionMode)
        return;
    manager->DeselectAll();
    _dirtySelectionMode = manager->selectionMode;
    // The explicit hide is needed because OnDeselect already sees the new mode: after a change to
    // one where OpensDialog() is false, it would leave the dialog open.
    HideDialogQuietly();
}

void UIUnlockableContents::OnDialogHide()
{
    CacheSelectionManager()->DeselectSelectedUI();
}

void UIUnlockableContents::OnSelect(Engine::Ref<UIUnlockableContent> ui)
{
    if (!OpensDialog() || !ui)
        return;
    uiDialog->selectionManager = Engine::Ref<UISelectionManager<>>(*CacheSelectionManager());
    uiDialog->SetData(ui->Data());
    uiDialog->Show();
}

void UIUnlockableContents::OnDeselect(Engine::Ref<UIUnlockableContent>)
{
    if (OpensDialog())
        HideDialogQuietly();
}

void UIUnlockableContents::OnDestroy()
{
    UIBase::OnDestroy();
    listEmptyObject = nullptr;
    uiDialog = nullptr;
    uiPrefab = nullptr;
    uiContainer = nullptr;
    // Releases the callbacks together with whatever they captured.
    onGenerateEntry = nullptr;
    overrideGetFilteredListFunction = nullptr;
    _loadedList.clear();
    _cacheList = nullptr;
    _cacheSelectionManager = nullptr;
}

}  // namespace Korvane
