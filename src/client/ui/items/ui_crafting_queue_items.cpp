/*
 * Shows the orders of one crafting queue as a list with a detail view, and rebuilds the list on
 * each operation the queue reports. Show or OnEnable settles the source, RegisterSourceEvents
 * picks from it the holder whose list is read, and UpdateData copies that list into the entries.
 * Selecting an entry fills and opens the detail view, and hiding that view clears the selection,
 * so the two paths have to be kept from setting each other off. _queueHolder, not _source, decides
 * which list is read and which one loses its listener, so it must not change between registering
 * and unregistering.
 */
#include "client/ui/items/ui_crafting_queue_items.h"

#include "client/ui/framework/ui_list.h"
#include "client/ui/items/ui_craft_list.h"
#include "client/ui/items/ui_item_craft_formulas.h"
#include "engine/scene/scene_object.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/crafting/player_character_crafting_component.h"
#include "game/instance/game_instance.h"

#include <vector>

DESCRIBE(Korvane::UICraftingQueueItems, Korvane::UIBase,
         FIELDS(listEmptyObject, uiDialog, uiPrefab, uiContainer, uiFormulas, selectFirstEntryByDefault),
         METHODS(ShowPlayerCraftingQueue, UpdateData));

namespace Korvane {

UIList& UICraftingQueueItems::CacheList()
{
    return UICraftList::Cache(_cacheList, Owner(), uiPrefab, uiContainer);
}

UICraftingQueueItemSelectionManager& UICraftingQueueItems::CacheSelectionManager()
{
    return UICraftList::Cache(_cacheSelectionManager, Owner());
}

SyncListCraftingQueueItem* UICraftingQueueItems::CraftingQueueItems() const
{
    return _queueHolder ? &_queueHolder->QueueItems() : nullptr;
}

void UICraftingQueueItems::Show(const Engine::Ref<ICraftingQueueSource>& source)
{
    // Sampled before UIBase::Show, because a panel that is already visible has to switch queues
    // here, while a hidden one leaves registration and filling to OnEnable.
    const bool visible = IsVisible();
    if (visible)
        UnregisterSourceEvents();
    _source = source;
    if (visible) {
        if (uiFormulas) {
            uiFormulas->SetCraftingQueueManager(Engine::RefTo(*this));
            uiFormulas->UpdateData();
        }
        RegisterSourceEvents();
        UpdateData();
    }
    UIBase::Show();
}

void UICraftingQueueItems::ShowPlayerCraftingQueue()
{
    // The null source is replaced by the playing character's own queue in RegisterSourceEvents;
    // with no such queue it stays null and the list comes out empty.
    Show(Engine::Ref<ICraftingQueueSource>());
}

void UICraftingQueueItems::RegisterSourceEvents()
{
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    const Engine::Ref<ICraftingQueueSource> ownQueue = playing && playing->Crafting
                                                           ? Engine::Ref<ICraftingQueueSource>(playing->Crafting)
                                                           : Engine::Ref<ICraftingQueueSource>();
    // The fallback is stored, so Source() reports it and later registrations keep it until Show or
    // OnDisable replaces it.
    if (!_source)
        _source = ownQueue;
    if (!_source)
        return;
    // For a source without a public queue the holder differs from _source, and it may be null when
    // there is no playing character. The shown list is then empty although a source is set.
    _queueHolder = _source->PublicQueue() ? _source : ownQueue;
    if (SyncListCraftingQueueItem* queue = CraftingQueueItems()) {
        // Removing first keeps the listener single when registration runs twice on the same list;
        // a doubled listener would rebuild the entries twice per operation.
        queue->onOperation.RemoveListener(*this, &UICraftingQueueItems::OnCraftingQueueItemsOperation);
        queue->onOperation.AddListener(*this, &UICraftingQueueItems::OnCraftingQueueItemsOperation);
    }
}

void UICraftingQueueItems::UnregisterSourceEvents()
{
    if (SyncListCraftingQueueItem* queue = CraftingQueueItems())
        queue->onOperation.RemoveListener(*this, &UICraftingQueueItems::OnCraftingQueueItemsOperation);
    _queueHolder = nullptr;
}

void UICraftingQueueItems::OnCraftingQueueItemsOperation(Engine::ListOperation, int)
{
    // The kind of operation and its index are ignored: the whole list is rebuilt, so an insertion
    // or removal also renews the positions of the orders behind it.
    UpdateData();
}

void UICraftingQueueItems::UpdateData()
{
    // A panel hidden at creation may be filled before its first enabling.
    SubscribeSelection();
    std::vector<CraftingQueueItem> items;
    // Without a queue the vector stays empty, which clears the entries and turns on
    // listEmptyObject below.
    if (const SyncListCraftingQueueItem* queue = CraftingQueueItems())
        items.assign(queue->begin(), queue->end());
    const Engine::Ref<UICraftingQueueItems> self = Engine::RefTo(*this);
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    UICraftList::Regenerate<UICraftingQueueItem>(
        CacheList(), CacheSelectionManager(), items, selectFirstEntryByDefault, uiDialog,
        [](const CraftingQueueItem& item) { return item.dataId; },
        [&](int index, const CraftingQueueItem& item, UICraftingQueueItem& ui) {
            ui.SetCraftingQueueManager(self);
            ui.Setup(item, CharacterDataHandle(playing), index);
        });
    if (listEmptyObject)
        listEmptyObject->SetActive(items.empty());
}

void UICraftingQueueItems::SubscribeSelection()
{
    UICraftingQueueItemSelectionManager& manager = CacheSelectionManager();
    manager.eventOnSelect.RemoveListener(*this, &UICraftingQueueItems::OnSelect);
    manager.eventOnSelect.AddListener(*this, &UICraftingQueueItems::OnSelect);
    manager.eventOnDeselect.RemoveListener(*this, &UICraftingQueueItems::OnDeselect);
    manager.eventOnDeselect.AddListener(*this, &UICraftingQueueItems::OnDeselect);
}

void UICraftingQueueItems::OnEnable()
{
    SubscribeSelection();
    if (uiDialog) {
        // OnDeselect adds this listener as well, so it is removed before being added to keep it
        // single.
        uiDialog->onHide.RemoveListener(*this, &UICraftingQueueItems::OnDialogHide);
        uiDialog->onHide.AddListener(*this, &UICraftingQueueItems::OnDialogHide);
        uiDialog->SetCraftingQueueManager(Engine::RefTo(*this));
    }
    if (uiFormulas) {
        uiFormulas->SetCraftingQueueManager(Engine::RefTo(*this));
        uiFormulas->Show();
    }
    RegisterSourceEvents();
    UpdateData();
}

void UICraftingQueueItems::OnDisable()
{
    if (uiDialog)
        uiDialog->onHide.RemoveListener(*this, &UICraftingQueueItems::OnDialogHide);
    // The selection listeners are still attached here, so dropping a selected entry goes through
    // OnDeselect, which hides the detail view too.
    CacheSelectionManager().DeselectSelectedUI();
    UnregisterSourceEvents();
    // With the source forgotten, enabling the panel again without a new source falls back to the
    // player's own queue.
    _source = nullptr;
}

void UICraftingQueueItems::OnDestroy()
{
    UIBase::OnDestroy();
    // After OnDisable has run this does nothing, since _queueHolder is already null.
    UnregisterSourceEvents();
    listEmptyObject = nullptr;
    uiDialog = nullptr;
    uiPrefab = nullptr;
    uiContainer = nullptr;
    uiFormulas = nullptr;
    _source = nullptr;
}

void UICraftingQueueItems::OnDialogHide()
{
    CacheSelectionManager().DeselectSelectedUI();
}

void UICraftingQueueItems::OnSelect(Engine::Ref<UICraftingQueueItem> ui)
{
    if (!uiDialog || !ui)
        return;
    uiDialog->selectionManager = Engine::Ref<UISelectionManager<>>(CacheSelectionManager());
    // The detail view's buttons act on the selected order: give it that order's character and place.
    uiDialog->SetCraftingQueueManager(Engine::RefTo(*this));
    uiDialog->Setup(ui->Data(), CharacterDataHandle(GameInstance::PlayingCharacterEntity()), ui->IndexOfData());
    uiDialog->Show();
}

void UICraftingQueueItems::OnDeselect(Engine::Ref<UICraftingQueueItem>)
{
    if (!uiDialog)
        return;
    // OnDialogHide would deselect again from inside this deselection, so it is detached while the
    // view hides and attached again afterwards.
    uiDialog->onHide.RemoveListener(*this, &UICraftingQueueItems::OnDialogHide);
    uiDialog->Hide();
    uiDialog->onHide.AddListener(*this, &UICraftingQueueItems::OnDialogHide);
}

}  // namespace Korvane
