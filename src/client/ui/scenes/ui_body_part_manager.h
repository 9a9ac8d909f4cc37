#pragma once

#include "client/ui/framework/ui_selection_manager_show_on_select.h"
#include "client/ui/scenes/ui_body_part_options.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class BaseCharacterModel;
class UIList;

using SetModelValueDelegate = std::function<void(std::int32_t hashedKey, std::int32_t value)>;
using SetColorValueDelegate = std::function<void(std::int32_t hashedKey, std::int32_t value)>;

/// Offers the model options of one body part of a preview (the first active body-part component of the preview's
/// hierarchy whose modelSettingId matches) and the colours of the chosen model; every choice is applied to the
/// preview, and reported to the page's writers once the preview's equipment has been rebuilt. The page installs
/// the writers, then calls SetCharacterModel for each preview it shows. While disabled, choices apply nothing except
/// the first colour, which SetupColorList applies itself.
class UIBodyPartManager : public Engine::Component {
public:
    std::string modelSettingId;
    Engine::Ref<Engine::SceneObject> uiModelRoot;  ///< Optional.
    Engine::Ref<Engine::SceneObject> uiColorRoot;  ///< Optional.
    Engine::Ref<UIBodyPartModelOption> uiModelPrefab;
    Engine::Ref<Engine::Transform> uiModelContainer;
    Engine::Ref<UIBodyPartColorOption> uiColorPrefab;
    Engine::Ref<Engine::Transform> uiColorContainer;
    Engine::Ref<UIBodyPartModelOption> uiSelectedModel;  ///< Optional detail entry.
    Engine::Ref<UIBodyPartColorOption> uiSelectedColor;  ///< Optional detail entry.
    SetModelValueDelegate onSetModelValue;
    SetColorValueDelegate onSetColorValue;

    UIList& ModelList();
    UIList& ColorList();
    UIBodyPartModelListSelectionManager& ModelSelectionManager();
    UIBodyPartColorListSelectionManager& ColorSelectionManager();
    const Engine::Ref<PlayerCharacterBodyPartComponent>& BoundComponent() const { return _component; }

    void SetCharacterModel(const Engine::Ref<BaseCharacterModel>& model);
    void SetupModelList();
    void SetupColorList();
    void OnSelectModelUI(Engine::Ref<UIBodyPartModelOption> ui);
    void OnSelectColorUI(Engine::Ref<UIBodyPartColorOption> ui);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Task<> SelectModelRoutine(Engine::Ref<UIBodyPartModelOption> ui);
    Engine::Task<> SelectColorRoutine(Engine::Ref<UIBodyPartColorOption> ui);
    Engine::Task<> RebuildEquipment();

    Engine::Ref<UIList> _modelList;
    Engine::Ref<UIList> _colorList;
    Engine::Ref<UIBodyPartModelListSelectionManager> _modelSelectionManager;
    Engine::Ref<UIBodyPartColorListSelectionManager> _colorSelectionManager;
    UISelectionManagerShowOnSelectEventManager<PlayerCharacterBodyPartComponent::ModelOption, UIBodyPartModelOption>
        _modelDetail;
    UISelectionManagerShowOnSelectEventManager<PlayerCharacterBodyPartComponent::ColorOption, UIBodyPartColorOption>
        _colorDetail;
    Engine::Ref<BaseCharacterModel> _model;
    Engine::Ref<PlayerCharacterBodyPartComponent> _component;
};

}  // namespace Korvane
