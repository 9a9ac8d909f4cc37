/*
 * Keeps a model index and a colour index for one body part and turns them into what the character
 * models show. The setters change the indexes, store both in the character's public ints and mark
 * its appearances for update; a change in that list travels the other way and marks an update only
 * if the choice differs. When a character model is about to update its equipment, a listener hands
 * it the chosen option's models, and a callback then puts the colour's materials on each shown
 * object. The colour index has meaning only within the current model option, so the model is
 * settled first throughout.
 */
#include "game/entities/player/appearance/player_character_body_part_component.h"

#include "game/character/player_character_operations.h"
#include "game/character/player_value_records.h"
#include "game/core/generic_utils.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/models/base_character_model.h"
#include "game/models/equipment/equipment_container.h"

#include "engine/base/describe.h"
#include "engine/net/sync_list.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"
#include "engine/scene/scene_object.h"

namespace Korvane {

namespace player_character_body_part_component {

// ColorOptions returns a reference, so the empty result needs an object that outlives the call.
const std::vector<PlayerCharacterBodyPartComponent::ColorOption> NoColors;

void GiveMaterials(Engine::SceneObject& object, const std::vector<Engine::Ref<Engine::MaterialAsset>>& materials)
{
    // The renderer's material list is replaced as a whole, not merged slot by slot, and only the
    // one renderer this search returns receives it.
    if (Engine::Ref<Engine::BaseMeshRenderer> renderer = object.GetComponentInChildren<Engine::BaseMeshRenderer>(true))
        renderer->materials = materials;
}

}  // namespace player_character_body_part_component

std::string PlayerCharacterBodyPartComponent::ColorOption::Title() const
{
    return Language::GetText(languageSpecificTitles, defaultTitle);
}

std::string PlayerCharacterBodyPartComponent::ModelOption::Title() const
{
    return Language::GetText(languageSpecificTitles, defaultTitle);
}

const std::vector<PlayerCharacterBodyPartComponent::ColorOption>& PlayerCharacterBodyPartComponent::ColorOptions() const
{
    // The index starts at 0, so with no model options the test 0 >= 0 leads to the empty list
    // instead of a read past the end. Otherwise the reference points into the options and lasts
    // only while they are left unchanged.
    if (_currentModelIndex < 0 || _currentModelIndex >= MaxModelOptions())
        return player_character_body_part_component::NoColors;
    return options[static_cast<std::size_t>(_currentModelIndex)].colors;
}

int32_t PlayerCharacterBodyPartComponent::GetHashedModelSettingId() const
{
    return GenericUtils::GenerateHashId(modelSettingId);
}

int32_t PlayerCharacterBodyPartComponent::GetHashedColorSettingId() const
{
    return GenericUtils::GenerateHashId(colorSettingId);
}

void PlayerCharacterBodyPartComponent::StoreAndMark(bool storeModel)
{
    // Without an entity the new indexes stay in this component only: nothing is stored and no
    // update is marked.
    Engine::Ref<BasePlayerCharacterEntity> entity = Entity();
    if (!entity)
        return;
    // Between the two writes the list holds half of the new choice, which must not be read back.
    _storing = true;
    // Say model 1 with colour 3 is saved and SetModel(2) runs. After this write the list reads
    // model 2, colour 3. If that were restored and model 2 had four colours, the current colour
    // would turn from 0 back to 3, and the next write would store 3.
    if (storeModel)
        PlayerCharacterDataExtensions::SetPublicInt32(*entity, GetHashedModelSettingId(), _currentModelIndex);
    PlayerCharacterDataExtensions::SetPublicInt32(*entity, GetHashedColorSettingId(), _currentColorIndex);
    // The flag covers only notifications raised during the two writes. Later ones pass through
    // RestoreSavedChoice, which drops a choice equal to the current one.
    _storing = false;
    entity->MarkToUpdateAppearances();
}

void PlayerCharacterBodyPartComponent::SetModel(int32_t index)
{
    if (index < 0 || index >= MaxModelOptions())
        return;
    _currentModelIndex = index;
    // Each model option has its own colours, so the old index might not exist in the new list or
    // might mean another colour.
    _currentColorIndex = 0;
    StoreAndMark(true);
}

void PlayerCharacterBodyPartComponent::SetColor(int32_t index)
{
    // The limit is that of the current model option. To change both, call SetModel first; a colour
    // set before it is reset to 0.
    if (index < 0 || index >= MaxColorOptions())
        return;
    _currentColorIndex = index;
    // The model is stored along with the colour, so the saved pair is complete even if no model
    // was ever picked.
    StoreAndMark(true);
}

void PlayerCharacterBodyPartComponent::SavedIndexes(const std::vector<CharacterDataInt32>& publicInts,
                                                    int32_t& modelIndex, int32_t& colorIndex) const
{
    modelIndex = 0;
    colorIndex = 0;
    // The two setting ids must differ. With equal keys the colour branch below would never be
    // reached, and the colour would overwrite the model when stored.
    const int32_t modelKey = GetHashedModelSettingId();
    const int32_t colorKey = GetHashedColorSettingId();
    int matches = 0;
    for (const CharacterDataInt32& entry : publicInts) {
        if (entry.hashedKey == modelKey) {
            modelIndex = entry.value;
            ++matches;
        } else if (entry.hashedKey == colorKey) {
            colorIndex = entry.value;
            ++matches;
        }
        // Both values are found after two matches, which relies on each key occurring once in the
        // list.
        if (matches >= 2)
            break;
    }
}

void PlayerCharacterBodyPartComponent::ApplyModelAndColorBySavedData(const std::vector<CharacterDataInt32>& publicInts)
{
    int32_t modelIndex = 0;
    int32_t colorIndex = 0;
    SavedIndexes(publicInts, modelIndex, colorIndex);
    // Marks an update even when the indexes stay the same, unlike RestoreSavedChoice.
    ApplyModelAndColorBySavedData(modelIndex, colorIndex);
}

void PlayerCharacterBodyPartComponent::RestoreSavedChoice(const std::vector<CharacterDataInt32>& publicInts)
{
    int32_t modelIndex = 0;
    int32_t colorIndex = 0;
    SavedIndexes(publicInts, modelIndex, colorIndex);
    // Corrected before the comparison below: a saved model 9 out of 3 options counts as 0, so it
    // causes no rebuild if 0 is already current.
    if (modelIndex < 0 || modelIndex >= MaxModelOptions())
        modelIndex = 0;
    // The limit comes from the saved model, not from ColorOptions, which still follows the current
    // one. If model 0 has 2 colours and model 1 has 5, a saved pair of 1 and 4 stays valid while
    // model 0 is shown.
    const int32_t colors = modelIndex < MaxModelOptions()
                               ? static_cast<int32_t>(options[static_cast<std::size_t>(modelIndex)].colors.size())
                               : 0;
    if (colorIndex < 0 || colorIndex >= colors)
        colorIndex = 0;
    // The entity's own choice comes back through its list too: only a change rebuilds the models.
    if (modelIndex == _currentModelIndex && colorIndex == _currentColorIndex)
        return;
    ApplyModelAndColorBySavedData(modelIndex, colorIndex);
}

void PlayerCharacterBodyPartComponent::OnSavedIntsOperation(Engine::ListOperation, int)
{
    if (_storing)
        return;
    if (Engine::Ref<BasePlayerCharacterEntity> entity = Entity())
        RestoreSavedChoice(entity->PublicInts().ToVector());
}

void PlayerCharacterBodyPartComponent::ApplyModelAndColorBySavedData(int32_t modelIndex, int32_t colorIndex)
{
    _currentModelIndex = modelIndex < 0 || modelIndex >= MaxModelOptions() ? 0 : modelIndex;
    // MaxColorOptions reads the model index assigned just above, so these two lines cannot be
    // swapped. Corrected indexes are not written back to the public ints.
    _currentColorIndex = colorIndex < 0 || colorIndex >= MaxColorOptions() ? 0 : colorIndex;
    if (Engine::Ref<BasePlayerCharacterEntity> entity = Entity())
        entity->MarkToUpdateAppearances();
}

void PlayerCharacterBodyPartComponent::SetupCharacterModelEvents(BaseCharacterModel& model)
{
    // Clearing first leaves one subscription however often this is called for the same model.
    ClearCharacterModelEvents(model);
    model.onBeforeUpdateEquipmentModels.AddListener(*this,
                                                    &PlayerCharacterBodyPartComponent::OnBeforeUpdateEquipmentModels);
}

void PlayerCharacterBodyPartComponent::ClearCharacterModelEvents(BaseCharacterModel& model)
{
    // Repeats until nothing is left to remove, so the listener is gone even if it was added more
    // than once.
    while (model.onBeforeUpdateEquipmentModels.RemoveListener(
        *this, &PlayerCharacterBodyPartComponent::OnBeforeUpdateEquipmentModels)) {}
}

void PlayerCharacterBodyPartComponent::OnBeforeUpdateEquipmentModels(EquipmentUpdateCancellationSource source,
                                                                     Engine::Ref<BaseCharacterModel> model,
                                                                     std::shared_ptr<EquipmentModelsUpdate> update)
{
    if (!model || options.empty() || _currentModelIndex < 0 || _currentModelIndex >= MaxModelOptions())
        return;
    // The work is not awaited, so the callback may run later; it holds this reference and tests it
    // instead of relying on a bare pointer to the component.
    Engine::Ref<PlayerCharacterBodyPartComponent> self(*this);
    model
        ->SetupEquippingModels(
            std::move(source), std::move(update), options[static_cast<std::size_t>(_currentModelIndex)].models,
            CreateFakeEquipPosition(), CreateFakeCharacterItem(), false, 0,
            [self](const EquipmentModel& shown, Engine::Ref<Engine::SceneObject> object,
                   Engine::Ref<BaseEquipmentEntity> entity, Engine::Ref<EquipmentInstantiatedObjectGroup> group,
                   const EquipmentContainer& container) {
                if (self)
                    self->OnShowEquipmentModel(shown, std::move(object), std::move(entity), std::move(group),
                                               container);
            })
        .Forget();
}

void PlayerCharacterBodyPartComponent::OnShowEquipmentModel(const EquipmentModel& model,
                                                            Engine::Ref<Engine::SceneObject> modelObject,
                                                            Engine::Ref<BaseEquipmentEntity> equipmentEntity,
                                                            Engine::Ref<EquipmentInstantiatedObjectGroup> group,
                                                            const EquipmentContainer& equipmentContainer)
{
    if (model.indexOfModel < 0)
        return;
    // The colour is read when the object is shown, not when the update began, so a colour chosen
    // in between is the one used.
    const std::vector<ColorOption>& colors = ColorOptions();
    if (colors.empty() || _currentColorIndex < 0 || static_cast<std::size_t>(_currentColorIndex) >= colors.size())
        return;
    const ColorOption& color = colors[static_cast<std::size_t>(_currentColorIndex)];
    // A colour may cover fewer models than the option has: with one setting, a model of index 1
    // keeps its own materials.
    if (static_cast<std::size_t>(model.indexOfModel) >= color.ModelColorSettings.size())
        return;
    const ModelColorSetting& setting = color.ModelColorSettings[static_cast<std::size_t>(model.indexOfModel)];
    if (modelObject && !setting.materials.empty())
        player_character_body_part_component::GiveMaterials(*modelObject, setting.materials);
    if (group && !setting.materialGroups.empty()) {
        const std::vector<Engine::Ref<Engine::SceneObject>>& objects = group->instantiatedObjects;
        // Objects and material groups are paired by position up to the shorter list: with 3
        // objects and 2 groups the third object is left as it is. A null object still uses up its
        // position.
        for (std::size_t i = 0; i < objects.size() && i < setting.materialGroups.size(); ++i)
            if (objects[i])
                player_character_body_part_component::GiveMaterials(*objects[i], setting.materialGroups[i].materials);
    }
}

std::string PlayerCharacterBodyPartComponent::CreateFakeEquipPosition() const
{
    // With modelSettingId "hair" the position is "_BODY_PART_hair". Components on one character
    // need different ids, or they would claim the same position.
    return "_BODY_PART_" + modelSettingId;
}

int32_t PlayerCharacterBodyPartComponent::CreateFakeItemDataId() const
{
    // For "hair", model 2 and colour 0 the hashed text is "_BODY_PART_hair_2_0". The separator
    // between the numbers matters: model 1 with colour 12 and model 11 with colour 2 would
    // otherwise both end in 112.
    return GenericUtils::GenerateHashId("_BODY_PART_" + modelSettingId + "_" + std::to_string(_currentModelIndex) +
                                        "_" + std::to_string(_currentColorIndex));
}

CharacterItem PlayerCharacterBodyPartComponent::CreateFakeCharacterItem() const
{
    CharacterItem item;
    item.id.clear();
    // Taken from the current indexes at the time of the call, so an item made earlier does not
    // follow a later choice.
    item.dataId = CreateFakeItemDataId();
    item.level = 1;
    return item;
}

void PlayerCharacterBodyPartComponent::EntityStart()
{
    _models.clear();
    Engine::Ref<BasePlayerCharacterEntity> entity = Entity();
    // The models are gathered once, here. One added to the character later takes part only after
    // SetupCharacterModelEvents is called for it.
    if (entity)
        _models = entity->GetComponentsInChildren<BaseCharacterModel>(true);
    for (const Engine::Ref<BaseCharacterModel>& model : _models)
        if (model)
            SetupCharacterModelEvents(*model);
    if (!entity)
        return;
    // The saved choice is shown when the character enters, and again whenever the server's copy of it changes.
    if (auto* list = dynamic_cast<Engine::SyncList<CharacterDataInt32>*>(&entity->PublicInts())) {
        list->onOperation.RemoveListener(*this, &PlayerCharacterBodyPartComponent::OnSavedIntsOperation);
        list->onOperation.AddListener(*this, &PlayerCharacterBodyPartComponent::OnSavedIntsOperation);
    }
    // Runs after the model listeners are attached, so they are in place when a restored choice
    // marks an update. If nothing was saved, both indexes come out as 0, which equals the initial
    // state, and nothing is marked.
    RestoreSavedChoice(entity->PublicInts().ToVector());
}

void PlayerCharacterBodyPartComponent::EntityOnDestroy()
{
    // Uses the list gathered at start, so the listeners must be removed before it is cleared.
    for (const Engine::Ref<BaseCharacterModel>& model : _models)
        if (model)
            ClearCharacterModelEvents(*model);
    _models.clear();
    if (Engine::Ref<BasePlayerCharacterEntity> entity = Entity())
        if (auto* list = dynamic_cast<Engine::SyncList<CharacterDataInt32>*>(&entity->PublicInts()))
            list->onOperation.RemoveListener(*this, &PlayerCharacterBodyPartComponent::OnSavedIntsOperation);
}

DESCRIBE_RECORD(PlayerCharacterBodyPartComponent::MaterialGroup, FIELDS(materials));
DESCRIBE_RECORD(PlayerCharacterBodyPartComponent::ModelColorSetting, FIELDS(materials, materialGroups));
DESCRIBE_RECORD(PlayerCharacterBodyPartComponent::ColorOption,
                FIELDS(defaultTitle, languageSpecificTitles, icon, iconColor, ModelColorSettings));
DESCRIBE_RECORD(PlayerCharacterBodyPartComponent::ModelOption,
                FIELDS(defaultTitle, languageSpecificTitles, icon, models, colors));
// The current indexes are not listed; they come back from the public ints when the entity starts.
DESCRIBE(PlayerCharacterBodyPartComponent, Engine::Component, FIELDS(modelSettingId, colorSettingId, options));

}  // namespace Korvane
