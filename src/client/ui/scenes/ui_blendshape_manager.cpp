/*
 * Fills a list with one entry per blend shape option of the component found in a character
 * preview, then selects the first entry. SetCharacterModel finds the component and hands over to
 * SetupBlendshapeList, which drops the old selection, generates the entries and gives each the
 * references its slider needs to report a value and shape the preview. The list and the selection
 * manager are created on first use, so enabling and binding a model may come in either order.
 */
#include "client/ui/scenes/ui_blendshape_manager.h"

#include "client/ui/framework/ui_list.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/models/base_character_model.h"

namespace Korvane {

UIList& UIBlendshapeManager::CacheList()
{
    if (!_cacheList) {
        UIList& list = Owner().AddComponent<UIList>();
        // Read only when the list is created: a prefab or container assigned after the first call
        // does not reach the cached list.
        if (uiPrefab && uiContainer) {
            list.uiPrefab = Engine::Ref<Engine::SceneObject>(uiPrefab->Owner());
            list.uiContainer = uiContainer;
        }
        _cacheList = Engine::RefTo(list);
    }
    return *_cacheList;
}

UIBlendshapeListSelectionManager& UIBlendshapeManager::CacheSelectionManager()
{
    if (!_selectionManager)
        _selectionManager = Owner().GetComponent<UIBlendshapeListSelectionManager>();
    if (!_selectionManager)
        _selectionManager = Engine::RefTo(Owner().AddComponent<UIBlendshapeListSelectionManager>());
    // Set on every call, so a manager already present on the object is switched to single
    // selection too.
    _selectionManager->selectionMode = UISelectionMode::SelectSingle;
    return *_selectionManager;
}

void UIBlendshapeManager::OnEnable()
{
    _detail.Enable(Engine::RefTo(CacheSelectionManager()), uiDialog);
}

void UIBlendshapeManager::OnDisable()
{
    _detail.Disable();
}

void UIBlendshapeManager::SetCharacterModel(const Engine::Ref<BaseCharacterModel>& model)
{
    _model = model;
    // The search starts at the root of the model's hierarchy, so a component outside the model's
    // own branch is found. A null model unbinds the component, which hides uiRoot below.
    _component =
        model
            ? model->Owner().GetTransform().Root().Owner().GetComponentInChildren<PlayerCharacterBlendshapeComponent>()
            : Engine::Ref<PlayerCharacterBlendshapeComponent>();
    SetupBlendshapeList();
}

void UIBlendshapeManager::SetupBlendshapeList()
{
    if (!_component || _component->options.empty()) {
        if (uiRoot)
            uiRoot->SetActive(false);
        return;
    }
    if (uiRoot)
        uiRoot->SetActive(true);
    UIBlendshapeListSelectionManager& selection = CacheSelectionManager();
    selection.DeselectSelectedUI();
    selection.Clear();
    CacheList().HideAll();
    const Engine::Ref<UIBlendshapeManager> self = Engine::RefTo(*this);
    const std::vector<PlayerCharacterBlendshapeComponent::BlendshapeOption> options = _component->options;
    CacheList().Generate(options, [&](int index, const auto& option, const Engine::Ref<Engine::SceneObject>& entry) {
        const Engine::Ref<UIBlendshapeOption> view =
            entry ? entry->GetComponent<UIBlendshapeOption>() : Engine::Ref<UIBlendshapeOption>();
        if (!view)
            return;
        // These four come before SetData, which moves the slider: its handler returns early
        // without Manager and Component, and passes on HashedSettingId and Index.
        view->Manager = self;
        view->Component = _component;
        view->HashedSettingId = _component->GetHashedSettingId(option);
        view->Index = index;
        view->SetData(option);
        selection.Add(view);
    });
    if (const Engine::Ref<UIBlendshapeOption> first = selection.Get(0))
        first->SelectByManager();
}

DESCRIBE(UIBlendshapeManager, Engine::Component, FIELDS(uiRoot, uiPrefab, uiContainer, uiDialog),
         METHODS(SetupBlendshapeList));

}  // namespace Korvane
