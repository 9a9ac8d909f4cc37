/*
 * Binds one body part component of a character preview to a list of models and a list of colours,
 * and applies what is selected in them. SetCharacterModel finds the component and calls
 * SetupModelList, which selects the first model and goes on to SetupColorList, which selects the
 * first colour. The selection handlers start routines that set the choice on the component, wait
 * until the equipment is rebuilt and then report through the callbacks. A model choice also
 * refills the colour list, because the colours belong to the chosen model.
 */
#include "client/ui/scenes/ui_body_part_manager.h"

#include "client/ui/framework/ui_list.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/character/player_value_records.h"
#include "game/models/base_character_model.h"

namespace Korvane {

namespace ui_body_part_manager_cpp {

// Adds a UIList to the owner on first use and keeps it in the caller's cache. The model and colour
// lists are of one type on one object, so a lookup by type could not tell them apart; hence no
// GetComponent here. Prefab and container are read only at creation.
template <class View>
UIList& ListOf(Engine::Component& owner, Engine::Ref<UIList>& cache, const Engine::Ref<View>& prefab,
               const Engine::Ref<Engine::Transform>& container)
{
    if (!cache) {
        UIList& list = owner.Owner().AddComponent<UIList>();
        if (prefab && container) {
            list.uiPrefab = Engine::Ref<Engine::SceneObject>(prefab->Owner());
            list.uiContainer = container;
        }
        cache = Engine::RefTo(list);
    }
    return *cache;
}

// Takes a manager already on the object before adding one. The lookup by type works here because
// models and colours have manager classes of their own.
template <class Manager>
Manager& SingleManagerOf(Engine::Component& owner, Engine::Ref<Manager>& cache)
{
    if (!cache)
        cache = owner.Owner().GetComponent<Manager>();
    if (!cache)
        cache = Engine::RefTo(owner.Owner().AddComponent<Manager>());
    cache->selectionMode = UISelectionMode::SelectSingle;
    return *cache;
}

void SetShown(const Engine::Ref<Engine::SceneObject>& object, bool shown)
{
    if (object)
        object->SetActive(shown);
}

}  // namespace ui_body_part_manager_cpp

UIList& UIBodyPartManager::ModelList()
{
    return ui_body_part_manager_cpp::ListOf(*this, _modelList, uiModelPrefab, uiModelContainer);
}

UIList& UIBodyPartManager::ColorList()
{
    return ui_body_part_manager_cpp::ListOf(*this, _colorList, uiColorPrefab, uiColorContainer);
}

UIBodyPartModelListSelectionManager& UIBodyPartManager::ModelSelectionManager()
{
    return ui_body_part_manager_cpp::SingleManagerOf(*this, _modelSelectionManager);
}

UIBodyPartColorListSelectionManager& UIBodyPartManager::ColorSelectionManager()
{
    return ui_body_part_manager_cpp::SingleManagerOf(*this, _colorSelectionManager);
}

void UIBodyPartManager::OnEnable()
{
    _modelDetail.Enable(Engine::RefTo(ModelSelectionManager()), uiSelectedModel);
    _colorDetail.Enable(Engine::RefTo(ColorSelectionManager()), uiSelectedColor);
    // Removing first keeps a single registration if the listener is already there.
    ModelSelectionManager().eventOnSelect.RemoveListener(*this, &UIBodyPartManager::OnSelectModelUI);
    ModelSelectionManager().eventOnSelect.AddListener(*this, &UIBodyPartManager::OnSelectModelUI);
    ColorSelectionManager().eventOnSelect.RemoveListener(*this, &UIBodyPartManager::OnSelectColorUI);
    ColorSelectionManager().eventOnSelect.AddListener(*this, &UIBodyPartManager::OnSelectColorUI);
}

void UIBodyPartManager::OnDisable()
{
    // Only listeners are taken off: a routine already started runs on and still reports.
    _modelDetail.Disable();
    _colorDetail.Disable();
    ModelSelectionManager().eventOnSelect.RemoveListener(*this, &UIBodyPartManager::OnSelectModelUI);
    ColorSelectionManager().eventOnSelect.RemoveListener(*this, &UIBodyPartManager::OnSelectColorUI);
}

void UIBodyPartManager::SetCharacterModel(const Engine::Ref<BaseCharacterModel>& model)
{
    _model = model;
    // Cleared before the search, so that when no part matches, the lists are hidden instead of
    // staying bound to the previous preview's part.
    _component = nullptr;
    if (model) {
        // Hidden previews of other characters are inactive, so only the shown one's parts are found.
        for (const Engine::Ref<PlayerCharacterBodyPartComponent>& part :
             model->Owner().GetTransform().Root().Owner().GetComponentsInChildren<PlayerCharacterBodyPartComponent>()) {
            if (part && part->modelSettingId == modelSettingId) {
                part->SetupCharacterModelEvents(*model);
                _component = part;
                // The first match wins; a later part with the same id is ignored.
                break;
            }
        }
    }
    SetupModelList();
}

void UIBodyPartManager::SetupModelList()
{
    using ui_body_part_manager_cpp::SetShown;
    // Without models the colours are hidden as well, and an earlier preview's entries do not
    // remain on show.
    if (!_component || _component->ModelOptions().empty()) {
        SetShown(uiModelRoot, false);
        SetShown(uiColorRoot, false);
        return;
    }
    SetShown(uiModelRoot, true);
    UIBodyPartModelListSelectionManager& selection = ModelSelectionManager();
    selection.DeselectSelectedUI();
    selection.Clear();
    ModelList().HideAll();
    const Engine::Ref<UIBodyPartManager> self = Engine::RefTo(*this);
    // One key serves the whole list; Index tells the options apart.
    const std::int32_t hashedId = _component->GetHashedModelSettingId();
    ModelList().Generate(
        _component->ModelOptions(), [&](int index, const auto& option, const Engine::Ref<Engine::SceneObject>& entry) {
            const Engine::Ref<UIBodyPartModelOption> view =
                entry ? entry->GetComponent<UIBodyPartModelOption>() : Engine::Ref<UIBodyPartModelOption>();
            if (!view)
                return;
            // The entry is filled before it joins the selection, because the select routine reads
            // HashedSettingId and Index from it.
            view->Manager = self;
            view->Component = _component;
            view->HashedSettingId = hashedId;
            view->Index = index;
            view->SetData(option);
            selection.Add(view);
        });
    if (const Engine::Ref<UIBodyPartModelOption> first = selection.Get(0))
        first->SelectByManager();
    // Runs whether or not the select listener is on. While this manager is disabled, the selection
    // above sets no model, so the colours are those of the model the component already has.
    SetupColorList();
}

void UIBodyPartManager::SetupColorList()
{
    using ui_body_part_manager_cpp::SetShown;
    // The model list is left as it is: a model may have no colours to offer.
    if (!_component || _component->ColorOptions().empty()) {
        SetShown(uiColorRoot, false);
        return;
    }
    SetShown(uiColorRoot, true);
    UIBodyPartColorListSelectionManager& selection = ColorSelectionManager();
    selection.DeselectSelectedUI();
    selection.Clear();
    ColorList().HideAll();
    const Engine::Ref<UIBodyPartManager> self = Engine::RefTo(*this);
    const std::int32_t hashedId = _component->GetHashedColorSettingId();
    // The component's list is copied: applying a colour may rebuild what it belongs to.
    const std::vector<PlayerCharacterBodyPartComponent::ColorOption> colors = _component->ColorOptions();
    ColorList().Generate(colors, [&](int index, const auto& option, const Engine::Ref<Engine::SceneObject>& entry) {
        const Engine::Ref<UIBodyPartColorOption> view =
            entry ? entry->GetComponent<UIBodyPartColorOption>() : Engine::Ref<UIBodyPartColorOption>();
        if (!view)
            return;
        view->Manager = self;
        view->Component = _component;
        view->HashedSettingId = hashedId;
        view->Index = index;
        view->SetData(option);
        selection.Add(view);
    });
    // Null when no generated entry carried a colour view; then no colour is applied.
    if (const Engine::Ref<UIBodyPartColorOption> first = selection.Get(0)) {
        first->SelectByManager();
        // Applied even while this manager is disabled and its select listener is off.
        OnSelectColorUI(first);
    }
}

void UIBodyPartManager::OnSelectModelUI(Engine::Ref<UIBodyPartModelOption> ui)
{
    // Not a routine of this component: the choice is applied and reported while the manager is disabled or its
    // object hidden too.
    if (_component && ui)
        SelectModelRoutine(ui).Forget();
}

void UIBodyPartManager::OnSelectColorUI(Engine::Ref<UIBodyPartColorOption> ui)
{
    // The routine uses both without checking them, so this test must stay ahead of it.
    if (_component && ui)
        SelectColorRoutine(ui).Forget();
}

// Hands the model its own current equipment state again, so the same items are rebuilt on the
// changed body. Without a model it ends at once, and the calling routine goes on to its report.
Engine::Task<> UIBodyPartManager::RebuildEquipment()
{
    if (!_model)
        co_return;
    co_await _model->UpdateEquipmentModels(_model->EquipItems(), _model->SelectableWeaponSets(),
                                           _model->EquipWeaponSet(), _model->IsWeaponsSheathed());
}

Engine::Task<> UIBodyPartManager::SelectModelRoutine(Engine::Ref<UIBodyPartModelOption> ui)
{
    // Copied before the wait, since the entry may be refilled or destroyed meanwhile. If Index was
    // 2, SetModel gets 2 and the callback still gets 2, even if the entry now shows another
    // option.
    const std::int32_t hashedId = ui->HashedSettingId;
    const std::int32_t index = ui->Index;
    const Engine::Ref<UIBodyPartManager> self = Engine::RefTo(*this);
    _component->SetModel(index);
    co_await RebuildEquipment();
    // The manager may be destroyed during the wait; self then tests false, and no member may be
    // touched after that.
    if (!self)
        co_return;
    // The refill applies the new model's first colour through a routine of its own, with another
    // rebuild. The model's report below does not wait for that routine.
    SetupColorList();
    if (onSetModelValue)
        onSetModelValue(hashedId, index);
}

Engine::Task<> UIBodyPartManager::SelectColorRoutine(Engine::Ref<UIBodyPartColorOption> ui)
{
    const std::int32_t hashedId = ui->HashedSettingId;
    const std::int32_t index = ui->Index;
    const Engine::Ref<UIBodyPartManager> self = Engine::RefTo(*this);
    // Same order as for a model, but nothing is refilled, so the colour list and its selection
    // stay in place.
    _component->SetColor(index);
    co_await RebuildEquipment();
    if (!self)
        co_return;
    // The callback is optional: without it the colour is still applied to the preview.
    if (onSetColorValue)
        onSetColorValue(hashedId, index);
}

// The two callbacks are not among these fields; they are set in code, before SetCharacterModel if
// the first selection is to be reported.
DESCRIBE(UIBodyPartManager, Engine::Component,
         FIELDS(modelSettingId, uiModelRoot, uiColorRoot, uiModelPrefab, uiModelContainer, uiColorPrefab,
                uiColorContainer, uiSelectedModel, uiSelectedColor),
         METHODS(SetupModelList, SetupColorList));

}  // namespace Korvane
