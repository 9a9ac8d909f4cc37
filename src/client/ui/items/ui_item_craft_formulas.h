#pragma once

#include "client/ui/framework/ui_base.h"
#include "client/ui/items/ui_item_craft_formula.h"
#include "engine/base/ref.h"

#include <string>
#include <vector>

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class UICraftingQueueItems;
class UIList;

namespace UIItemCraftFormulasUtils {
/// Trims and lower-cases `filterCategories` in place, then keeps, in order, the formulas that have a crafting item
/// and (when any category is given) whose own or crafted item's category is one of them.
std::vector<Engine::Ref<ItemCraftFormula>> GetFilteredList(const std::vector<Engine::Ref<ItemCraftFormula>>& list,
                                                           std::vector<std::string>& filterCategories);
}  // namespace UIItemCraftFormulasUtils

/// The formulas offered where a crafting queue panel crafts (its source's id; 0 for the player's own queue),
/// reloaded from the registry whenever the panel is enabled or the queue panel changes source.
class UIItemCraftFormulas : public UIBase {
public:
    std::vector<std::string> filterCategories;
    Engine::Ref<Engine::SceneObject> listEmptyObject;
    Engine::Ref<UIItemCraftFormula> uiDialog;
    Engine::Ref<UIItemCraftFormula> uiPrefab;
    Engine::Ref<Engine::Transform> uiContainer;
    bool selectFirstEntryByDefault = false;

    const Engine::Ref<UICraftingQueueItems>& CraftingQueueManager() const { return _craftingQueueManager; }
    void SetCraftingQueueManager(Engine::Ref<UICraftingQueueItems> value) { _craftingQueueManager = std::move(value); }
    const std::vector<Engine::Ref<ItemCraftFormula>>& LoadedList() const { return _loadedList; }
    UIList& CacheList();
    UIItemCraftFormulaSelectionManager& CacheSelectionManager();

    virtual void UpdateData();
    virtual void GenerateList();

protected:
    void OnEnable() override;
    /// The selection listeners, held once.
    void SubscribeSelection();
    void OnDisable() override;
    void OnDestroy() override;
    virtual void OnDialogHide();
    virtual void OnSelect(Engine::Ref<UIItemCraftFormula> ui);
    virtual void OnDeselect(Engine::Ref<UIItemCraftFormula> ui);

private:
    Engine::Ref<UIList> _cacheList;
    Engine::Ref<UIItemCraftFormulaSelectionManager> _cacheSelectionManager;
    Engine::Ref<UICraftingQueueItems> _craftingQueueManager;
    std::vector<Engine::Ref<ItemCraftFormula>> _loadedList;
};

}  // namespace Korvane
