#pragma once

#include "client/ui/framework/ui_base.h"
#include "client/ui/items/ui_crafting_queue_item.h"
#include "engine/base/ref.h"
#include "engine/net/sync_list.h"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class ICraftingQueueSource;
class UIItemCraftFormulas;
class UIList;

/// The queue of one crafting source (a queued workbench, or the playing character's own queue when none is given)
/// beside the formulas that can be appended to it. It listens to exactly one queue list while enabled; a private
/// workbench shows the player's own queue. Disabling forgets the source.
class UICraftingQueueItems : public UIBase {
public:
    Engine::Ref<Engine::SceneObject> listEmptyObject;
    Engine::Ref<UICraftingQueueItem> uiDialog;
    Engine::Ref<UICraftingQueueItem> uiPrefab;
    Engine::Ref<Engine::Transform> uiContainer;
    Engine::Ref<UIItemCraftFormulas> uiFormulas;
    bool selectFirstEntryByDefault = false;

    const Engine::Ref<ICraftingQueueSource>& Source() const { return _source; }
    void SetSource(Engine::Ref<ICraftingQueueSource> value) { _source = std::move(value); }
    /// The queue list shown, or null before registration (and once its holder is gone).
    SyncListCraftingQueueItem* CraftingQueueItems() const;
    UIList& CacheList();
    UICraftingQueueItemSelectionManager& CacheSelectionManager();

    void Show(const Engine::Ref<ICraftingQueueSource>& source);
    using UIBase::Show;
    void ShowPlayerCraftingQueue();
    void RegisterSourceEvents();
    void UnregisterSourceEvents();
    void OnCraftingQueueItemsOperation(Engine::ListOperation operation, int itemIndex);
    virtual void UpdateData();

protected:
    void OnEnable() override;
    /// The selection listeners, held once.
    void SubscribeSelection();
    void OnDisable() override;
    void OnDestroy() override;
    virtual void OnDialogHide();
    virtual void OnSelect(Engine::Ref<UICraftingQueueItem> ui);
    virtual void OnDeselect(Engine::Ref<UICraftingQueueItem> ui);

private:
    Engine::Ref<UIList> _cacheList;
    Engine::Ref<UICraftingQueueItemSelectionManager> _cacheSelectionManager;
    Engine::Ref<ICraftingQueueSource> _source;
    /// Whose queue list is shown: the source itself when public, else the player's own crafting queue.
    Engine::Ref<ICraftingQueueSource> _queueHolder;
};

}  // namespace Korvane
