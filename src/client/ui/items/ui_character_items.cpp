/*
 * Keeps a list of item records on screen as slot views and ties the selected slot to a detail
 * view. Every UpdateData overload stores the character, rebuilds _loadedList and ends in
 * GenerateList, which filters the records, has FillEntry set up one view per remaining record and
 * selects the earlier record again if it is still listed. Selecting shows uiDialog, deselecting
 * hides it, and a hide of uiDialog from elsewhere deselects. _showingDialog and HideDialogQuietly
 * keep those reactions from setting each other off.
 */
#include "client/ui/items/ui_character_items.h"

#include "client/ui/framework/ui_list.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_character_item_drag_handler.h"
#include "client/ui/items/ui_character_item_selection_manager.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/data/amounts.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_drop.h"
#include "game/instance/game_instance.h"

DESCRIBE(Korvane::UICharacterItems, Korvane::UIBase,
         FIELDS(filterCategories, filterItemTypes, filterSocketEnhancerTypes, doNotShowEmptySlots, canSelectEmptySlots,
                listEmptyObject, uiDialog, uiPrefab, uiContainer, inventoryType),
         METHODS(GenerateList));

namespace Korvane {

// Defined here because the header only forward-declares the types its references point to; in this
// file they are complete.
UICharacterItems::UICharacterItems() = default;
UICharacterItems::~UICharacterItems() = default;

UIList& UICharacterItems::CacheList()
{
    // The prefab and container are copied on the first call only, so both must be set before it; a
    // later change to uiPrefab or uiContainer does not reach the list.
    if (!_cacheList) {
        UIList& list = Owner().AddComponent<UIList>();
        list.uiPrefab = uiPrefab ? Engine::Ref<Engine::SceneObject>(uiPrefab->Owner()) : nullptr;
        list.uiContainer = uiContainer;
        _cacheList = Engine::Ref<UIList>(list);
    }
    return *_cacheList;
}

UICharacterItemSelectionManager& UICharacterItems::CacheSelectionManager()
{
    if (!_cacheSelectionManager) {
        // A manager already placed on the object is used before a new one is added.
        _cacheSelectionManager = GetComponent<UICharacterItemSelectionManager>();
        if (!_cacheSelectionManager)
            _cacheSelectionManager =
                Engine::Ref<UICharacterItemSelectionManager>(Owner().AddComponent<UICharacterItemSelectionManager>());
    }
    return *_cacheSelectionManager;
}

void UICharacterItems::UpdateData(CharacterDataHandle character, const std::vector<CharacterItem>& characterItems)
{
    SetCharacter(std::move(character));
    // A caller may pass LoadedList() back to refresh it. Assigning a vector from its own range is
    // undefined behaviour, so that case skips the copy and only regenerates.
    if (&characterItems != &_loadedList)
        _loadedList.assign(characterItems.begin(), characterItems.end());
    GenerateList();
}

void UICharacterItems::UpdateData(CharacterDataHandle character,
                                  const tsl::ordered_map<Engine::Ref<BaseItem>, int32_t>& items)
{
    SetCharacter(std::move(character));
    _loadedList.clear();
    // Null items are left out, so an index into _loadedList can be lower than the position in the
    // map: with a null first and a sword second, the sword gets index 0.
    for (const auto& [item, amount] : items)
        if (item)
            _loadedList.push_back(CharacterItem::Create(*item, 1, amount));
    GenerateList();
}

void UICharacterItems::UpdateData(CharacterDataHandle character, const tsl::ordered_map<int32_t, int32_t>& items)
{
    SetCharacter(std::move(character));
    _loadedList.clear();
    auto& registered = GameInstance::Items();
    for (const auto& [dataId, amount] : items) {
        const auto found = registered.find(dataId);
        if (found != registered.end() && found->second)
            _loadedList.push_back(CharacterItem::Create(*found->second, 1, amount));
    }
    GenerateList();
}

void UICharacterItems::UpdateData(CharacterDataHandle character, const std::vector<ItemAmount>& items)
{
    SetCharacter(std::move(character));
    _loadedList.clear();
    for (const ItemAmount& entry : items)
        if (entry.item)
            _loadedList.push_back(CharacterItem::Create(*entry.item, 1, entry.amount));
    GenerateList();
}

void UICharacterItems::UpdateData(CharacterDataHandle character, const std::vector<RewardedItem>& items)
{
    SetCharacter(std::move(character));
    _loadedList.clear();
    // Unlike the overloads above, which make level 1 records, this one carries over the level and
    // random seed of each reward.
    for (const RewardedItem& entry : items)
        if (entry.item)
            _loadedList.push_back(CharacterItem::Create(*entry.item, entry.level, entry.amount, entry.randomSeed));
    GenerateList();
}

// Sets up one view. indexOfUi counts the shown views, while pair.first is the index in
// _loadedList: for sword, empty slot, potion with empty slots hidden, the potion has indexOfUi 1
// and index 2. The view whose record id equals selectedId is handed back through reselect.
void UICharacterItems::FillEntry(int indexOfUi, const std::pair<int, CharacterItem>& pair, Engine::SceneObject& entry,
                                 const std::string& selectedId, Engine::Ref<UICharacterItem>& reselect)
{
    const Engine::Ref<UICharacterItem> view = entry.GetComponent<UICharacterItem>();
    if (!view)
        return;
    const auto& [indexOfData, item] = pair;
    view->Setup(UICharacterItemData(item, item.level, inventoryType), _character, indexOfData);
    view->Show();
    // Listeners get the view after Setup and Show, so what they change on it is not overwritten by
    // this fill.
    onGenerateEntry.Invoke(indexOfData, item, indexOfUi, view);
    if (const Engine::Ref<UICharacterItemDragHandler> dragHandler =
            entry.GetComponentInChildren<UICharacterItemDragHandler>(true))
        dragHandler->SetupFor(inventoryType, view);
    CacheSelectionManager().Add(view);
    // An empty selectedId means nothing was selected before; without the first test it would match
    // records that have an empty id.
    if (!selectedId.empty() && selectedId == item.id)
        reselect = view;
}

void UICharacterItems::GenerateList()
{
    UICharacterItemSelectionManager& manager = CacheSelectionManager();
    // The id is copied before the views are filled again, because the selected view may be given
    // another record below. It comes from the view and not from _loadedList, which already holds
    // the new records.
    const Engine::Ref<UICharacterItem> selected = manager.SelectedUI();
    const std::string selectedId = selected ? selected->CharacterItem().id : std::string();
    manager.Clear();

    const UICharacterItemsUtils::FilteredList filtered =
        overrideGetFilteredListFunction
            ? overrideGetFilteredListFunction(_loadedList, filterCategories, filterItemTypes, filterSocketEnhancerTypes,
                                              doNotShowEmptySlots)
            : UICharacterItemsUtils::GetFilteredList(_loadedList, filterCategories, filterItemTypes,
                                                     filterSocketEnhancerTypes, doNotShowEmptySlots);

    // Character() is virtual, so a subclass can supply the character from elsewhere. Without one
    // nothing is listed, even when records pass the filters.
    if (!Character() || filtered.empty()) {
        manager.DeselectSelectedUI();
        if (uiDialog)
            uiDialog->Hide();
        CacheList().HideAll();
        if (listEmptyObject)
            listEmptyObject->SetActive(true);
        return;
    }
    if (listEmptyObject)
        listEmptyObject->SetActive(false);
    Engine::Ref<UICharacterItem> reselect;
    // The lambda only notes which view to select; selecting waits until the whole list is
    // generated and every view has been added to the manager.
    CacheList().Generate(filtered, [&](int index, const std::pair<int, CharacterItem>& pair,
                                       const Engine::Ref<Engine::SceneObject>& entry) {
        if (entry)
            FillEntry(index, pair, *entry, selectedId, reselect);
    });
    if (!reselect) {
        // The manager was cleared, so deselecting through it reaches nothing: close the detail view here.
        if (uiDialog)
            uiDialog->Hide();
        return;
    }
    if (uiDialog) {
        // A mere refresh selects the slot again with the comparing of equipment switched off. The
        // previous setting is put back afterwards, so a later selection by the player follows it.
        const bool dontShowComparing = uiDialog->dontShowComparingEquipments;
        uiDialog->dontShowComparingEquipments = true;
        reselect->SelectByManager();
        uiDialog->dontShowComparingEquipments = dontShowComparing;
    } else {
        reselect->SelectByManager();
    }
}

void UICharacterItems::OnSelect(Engine::Ref<UICharacterItem> ui)
{
    if (!ui)
        return;
    UICharacterItemSelectionManager& manager = CacheSelectionManager();
    const bool isEmptySlot = CharacterRelatesDataExtensions::IsEmptySlot(ui->CharacterItem());
    // The slot is already selected when this runs, so refusing an empty one means deselecting it
    // again. With canSelectEmptySlots it stays selected, but the condition below opens no detail
    // view for it.
    if (!canSelectEmptySlots && isEmptySlot) {
        manager.DeselectSelectedUI();
        return;
    }
    if (uiDialog && !isEmptySlot && manager.selectionMode != UISelectionMode::SelectMultiple) {
        uiDialog->selectionManager = Engine::Ref<UISelectionManager<>>(manager);
        // A detail view hidden on creation wakes on its first show and hides itself once on the way: that is
        // not the player closing it.
        _showingDialog = true;
        uiDialog->Setup(ui->Data(), _character, ui->IndexOfData());
        uiDialog->Show();
        _showingDialog = false;
    }
}

void UICharacterItems::OnDeselect(Engine::Ref<UICharacterItem>)
{
    // With multiple selection OnSelect does not open the detail view, so dropping one of several
    // entries leaves it alone too.
    if (CacheSelectionManager().selectionMode != UISelectionMode::SelectMultiple)
        HideDialogQuietly();
}

void UICharacterItems::HideDialogQuietly()
{
    if (!uiDialog)
        return;
    // OnDialogHide answers a hide by deselecting. Left attached, it would do so again in the
    // middle of a deselection.
    uiDialog->onHide.RemoveListener(*this, &UICharacterItems::OnDialogHide);
    uiDialog->Hide();
    uiDialog->onHide.AddListener(*this, &UICharacterItems::OnDialogHide);
}

void UICharacterItems::OnDialogHide()
{
    // While OnSelect is showing the view, a hide must not undo the selection that is just being
    // made.
    if (_showingDialog)
        return;
    CacheSelectionManager().DeselectSelectedUI();
}

void UICharacterItems::OnEnable()
{
    UICharacterItemSelectionManager& manager = CacheSelectionManager();
    // Each enable returns to single selection. _dirtySelectionMode is set along with it, so Update
    // does not take this for a change of mode.
    manager.selectionMode = UISelectionMode::SelectSingle;
    _dirtySelectionMode = manager.selectionMode;
    // OnDisable leaves the manager's listeners attached, so they are removed before being added to
    // keep a second enable from doubling them.
    manager.eventOnSelected.RemoveListener(*this, &UICharacterItems::OnSelect);
    manager.eventOnSelected.AddListener(*this, &UICharacterItems::OnSelect);
    manager.eventOnDeselected.RemoveListener(*this, &UICharacterItems::OnDeselect);
    manager.eventOnDeselected.AddListener(*this, &UICharacterItems::OnDeselect);
    if (uiDialog) {
        uiDialog->onHide.RemoveListener(*this, &UICharacterItems::OnDialogHide);
        uiDialog->onHide.AddListener(*this, &UICharacterItems::OnDialogHide);
    }
}

void UICharacterItems::OnDisable()
{
    if (uiDialog)
        uiDialog->onHide.RemoveListener(*this, &UICharacterItems::OnDialogHide);
    CacheSelectionManager().DeselectSelectedUI();
}

void UICharacterItems::Update()
{
    UICharacterItemSelectionManager& manager = CacheSelectionManager();
    // selectionMode is a plain field that other code can set, so a change is noticed by comparing
    // it each update with the last mode seen.
    if (manager.selectionMode == _dirtySelectionMode)
        return;
    manager.DeselectAll();
    _dirtySelectionMode = manager.selectionMode;
    // Needed besides DeselectAll: after a switch from single to multiple, OnDeselect already sees
    // the new mode and leaves the detail view open.
    HideDialogQuietly();
}

void UICharacterItems::OnDestroy()
{
    UIBase::OnDestroy();
    // The member is tested directly because CacheSelectionManager() would add a component to an
    // object that is being destroyed. Listeners are removed while the references are still set.
    if (_cacheSelectionManager) {
        _cacheSelectionManager->eventOnSelected.RemoveListeners(*this);
        _cacheSelectionManager->eventOnDeselected.RemoveListeners(*this);
    }
    if (uiDialog)
        uiDialog->onHide.RemoveListeners(*this);
    onGenerateEntry.RemoveAllListeners();
    _cacheList = nullptr;
    _cacheSelectionManager = nullptr;
    listEmptyObject = nullptr;
    uiDialog = nullptr;
    uiPrefab = nullptr;
    uiContainer = nullptr;
    _character = nullptr;
    _loadedList.clear();
}

}  // namespace Korvane
