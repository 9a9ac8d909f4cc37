#pragma once

#include "client/ui/framework/ui_selection_manager_show_on_select.h"
#include "client/ui/scenes/ui_body_part_options.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <functional>

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class BaseCharacterModel;
class UIList;

using SetBlendshapeValueDelegate = std::function<void(std::int32_t hashedKey, float value)>;

/// One slider per blend shape of the first active blend-shape component in the preview's hierarchy. Building the
/// list sets every slider to its default, which shapes the preview and reports each value that moved.
class UIBlendshapeManager : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> uiRoot;  ///< Optional.
    Engine::Ref<UIBlendshapeOption> uiPrefab;
    Engine::Ref<Engine::Transform> uiContainer;
    Engine::Ref<UIBlendshapeOption> uiDialog;  ///< Optional detail entry.
    SetBlendshapeValueDelegate onSetBlendshapeValue;

    UIList& CacheList();
    UIBlendshapeListSelectionManager& CacheSelectionManager();
    const Engine::Ref<PlayerCharacterBlendshapeComponent>& BoundComponent() const { return _component; }

    void SetCharacterModel(const Engine::Ref<BaseCharacterModel>& model);
    void SetupBlendshapeList();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<UIList> _cacheList;
    Engine::Ref<UIBlendshapeListSelectionManager> _selectionManager;
    UISelectionManagerShowOnSelectEventManager<PlayerCharacterBlendshapeComponent::BlendshapeOption, UIBlendshapeOption>
        _detail;
    Engine::Ref<BaseCharacterModel> _model;
    Engine::Ref<PlayerCharacterBlendshapeComponent> _component;
};

}  // namespace Korvane
