#pragma once

#include "client/ui/framework/ui_base.h"
#include "client/ui/items/ui_item_craft.h"
#include "engine/base/ref.h"

#include <vector>

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class UIList;

/// The recipes of a workbench, or of the playing character's crafting skills, with the selected one in the detail
/// view. Keeps the crafter type and target of the last Show, as do its entries until regenerated.
class UIItemCrafts : public UIBase {
public:
    Engine::Ref<UIItemCraft> uiPrefab;
    Engine::Ref<Engine::Transform> uiContainer;
    Engine::Ref<UIItemCraft> uiDialog;
    Engine::Ref<Engine::SceneObject> listEmptyObject;
    bool selectFirstEntryByDefault = false;

    Korvane::CrafterType CrafterType() const { return _crafterType; }
    const Engine::Ref<BaseGameEntity>& TargetEntity() const { return _targetEntity; }
    UIList& CacheList();
    UIItemCraftSelectionManager& CacheSelectionManager();

    /// A live workbench lists its recipes, the character its skills' recipes; an NPC keeps the list as it is.
    void Show(Korvane::CrafterType crafterType, const Engine::Ref<BaseGameEntity>& targetEntity);
    using UIBase::Show;
    virtual void UpdateData(const std::vector<ItemCraft>& itemCrafts);

protected:
    void OnEnable() override;
    /// The selection listeners, held once.
    void SubscribeSelection();
    void OnDisable() override;
    void OnDestroy() override;
    virtual void OnDialogHide();
    virtual void OnSelect(Engine::Ref<UIItemCraft> ui);
    virtual void OnDeselect(Engine::Ref<UIItemCraft> ui);

private:
    Engine::Ref<UIList> _cacheList;
    Engine::Ref<UIItemCraftSelectionManager> _cacheSelectionManager;
    Korvane::CrafterType _crafterType = Korvane::CrafterType::Character;
    Engine::Ref<BaseGameEntity> _targetEntity;
};

}  // namespace Korvane
