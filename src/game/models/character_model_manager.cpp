/*
 * Keeps the models of one character in step with its vehicle seat, its view and its hide flags.
 * Models register through InitTpsModel and InitFpsModel, which link them to the main model of
 * their view and activate that one; UpdatePassengingVehicle later swaps in a seat model or goes
 * back to the main one. SetIsFps and SetIsHide lead to UpdateVisibleState, which touches the two
 * main models only. The early returns for an unchanged answer come before _stateSerial is raised,
 * so a caller comparing serials sees that nothing happened.
 */
#include "game/models/character_model_manager.h"

#include "game/assets/remote_assets_manager.h"
#include "game/character/character_item.h"
#include "game/character/player_value_records.h"
#include "game/core/generic_utils_scene.h"
#include "game/data/settings/vehicle_type.h"
#include "game/data/world/player_character.h"
#include "game/entities/base_game_entity.h"
#include "game/entities/player/base_player_character_entity.h"

#include "engine/base/describe.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace Korvane {

bool CharacterModelManager::TryGetMetaData(Engine::Ref<PlayerCharacterEntityMetaData>& metaData)
{
    // Cleared first, so the caller is left with an empty reference when there is no entity or it
    // is not a player character.
    metaData = nullptr;
    Engine::Ref<BaseGameEntity> entity = Entity();
    Engine::Ref<BasePlayerCharacterEntity> player = entity ? entity.As<BasePlayerCharacterEntity>() : nullptr;
    return player && player->TryGetMetaData(metaData);
}

const AssetReferenceBaseCharacterModel& CharacterModelManager::RemoteFpsModelPrefab()
{
    Engine::Ref<PlayerCharacterEntityMetaData> metaData;
    if (TryGetMetaData(metaData) && metaData->overrideFpsModel)
        return metaData->remoteFpsModelPrefab;
    return remoteFpsModelPrefab;
}

glm::vec3 CharacterModelManager::FpsModelPositionOffsets()
{
    Engine::Ref<PlayerCharacterEntityMetaData> metaData;
    if (TryGetMetaData(metaData) && metaData->overrideFpsModel)
        return metaData->fpsModelPositionOffsets;
    return fpsModelPositionOffsets;
}

glm::vec3 CharacterModelManager::FpsModelRotationOffsets()
{
    Engine::Ref<PlayerCharacterEntityMetaData> metaData;
    if (TryGetMetaData(metaData) && metaData->overrideFpsModel)
        return metaData->fpsModelRotationOffsets;
    return fpsModelRotationOffsets;
}

void CharacterModelManager::SetIsFps(bool isFps)
{
    if (_isFps == isFps)
        return;
    _isFps = isFps;
    ++_stateSerial;
    UpdateVisibleState();
}

bool CharacterModelManager::IsHide() const
{
    // One hiding setter is enough: with setter 0 at false and setter 1 at true the character
    // counts as hidden until setter 1 takes its answer back.
    for (const auto& [setter, hidden] : _hideStates)
        if (hidden)
            return true;
    return false;
}

void CharacterModelManager::EntityAwake()
{
    // The main model has to be found first, because MigrateVehicleModels moves the seat models
    // into it and does nothing while there is none.
    ValidateMainTpsModel();
    MigrateVehicleModels();
}

void CharacterModelManager::EntityOnDestroy()
{
    ++_stateSerial;
    mainTpsModel = nullptr;
    remoteFpsModelPrefab = AssetReferenceBaseCharacterModel();
    _activeFpsModel = nullptr;
    _mainFpsModel = nullptr;
    _activeTpsModel = nullptr;
}

bool CharacterModelManager::ValidateMainTpsModel()
{
    if (mainTpsModel)
        return false;
    mainTpsModel = GetComponent<BaseCharacterModel>();
    ++_stateSerial;
    // True says that the look-up ran, even if it found no model, which is why InitTpsModel tests
    // mainTpsModel again afterwards.
    return true;
}

bool CharacterModelManager::MigrateVehicleModels()
{
    if (!mainTpsModel || vehicleModels.empty())
        return false;
    ++_stateSerial;
    // This replaces the list the main model had. The list here is then reset, so a second call
    // finds it empty and answers false.
    mainTpsModel->vehicleModels = std::move(vehicleModels);
    vehicleModels = {};
    return true;
}

uint8_t CharacterModelManager::InitTpsModel(BaseCharacterModel& model)
{
    ++_stateSerial;
    if (!mainTpsModel)
        ValidateMainTpsModel();
    // With no model authored as the main one (nor one on the manager's object), the first to register is the main
    // model; otherwise it would share no caches and never become active.
    if (!mainTpsModel)
        mainTpsModel = model;
    model.SetEntity(Entity());
    model.SetIsTpsModel(true);
    model.SetIsFpsModel(false);
    model.SetMainModel(mainTpsModel);
    // Only the main model builds its caches and becomes active here; another model is just linked
    // to it and waits for a switch that names it.
    if (mainTpsModel.Get() == &model) {
        model.InitCacheData();
        SwitchTpsModel(model);
    }
    return _modelIdCounter++;
}

void CharacterModelManager::InitFpsModel(BaseCharacterModel& model)
{
    ++_stateSerial;
    model.SetEntity(Entity());
    model.SetIsTpsModel(false);
    model.SetIsFpsModel(true);
    model.SetMainModel(_mainFpsModel);
    if (_mainFpsModel.Get() == &model) {
        model.InitCacheData();
        SwitchFpsModel(model);
    }
}

void CharacterModelManager::Switch(Engine::Ref<BaseCharacterModel>& active, Engine::Ref<BaseCharacterModel> next)
{
    if (active && next == active)
        return;
    Engine::Ref<BaseCharacterModel> previous = active;
    // Set before SwitchModel runs, so that code reached from there already sees the new active
    // model. An empty next clears the active model and calls nothing.
    active = next;
    if (next)
        next->SwitchModel(previous);
}

void CharacterModelManager::SwitchTpsModel(Engine::Ref<BaseCharacterModel> nextModel)
{
    ++_stateSerial;
    Switch(_activeTpsModel, std::move(nextModel));
}

void CharacterModelManager::SwitchFpsModel(Engine::Ref<BaseCharacterModel> nextModel)
{
    ++_stateSerial;
    Switch(_activeFpsModel, std::move(nextModel));
}

Engine::Task<Engine::Ref<BaseCharacterModel>> CharacterModelManager::InstantiateFpsModel(
    Engine::Ref<Engine::Transform> container)
{
    Engine::Ref<CharacterModelManager> self(*this);
    // Copied, not held by reference: the accessor may return a field of the metadata or of this
    // manager, and either could be gone before the load ends.
    AssetReferenceBaseCharacterModel reference = RemoteFpsModelPrefab();
    Engine::Ref<BaseCharacterModel> prefab =
        co_await RemoteAssetsManager::GetOrLoadAssetAsync<BaseCharacterModel>(reference);
    // The manager or the container may have gone away during the wait, so members are used only
    // after this test.
    if (!self || !prefab || !container)
        co_return Engine::Ref<BaseCharacterModel>();
    BaseCharacterModel& made = Engine::Instantiate(*prefab, *container);
    // The whole model takes the layer of its template's root, which a camera of its own draws over the world, so
    // that a wall right in front never cuts the hands or what they hold.
    GenericUtils::SetLayerRecursively(&made.Owner(), made.Owner().Layer(), true);
    // Must come before InitFpsModel, which builds the caches and activates the model only if it is
    // already the main first-person one.
    _mainFpsModel = made;
    ++_stateSerial;
    made.GetTransform().SetLocalPosition(FpsModelPositionOffsets());
    made.GetTransform().SetLocalEulerAngles(FpsModelRotationOffsets());
    InitFpsModel(made);
    // The view was chosen before the hands came: they show only in first person, however they were authored.
    UpdateVisibleState();
    // The hands arrive only after loading, so they are given the equipment the third-person model
    // holds by now. The task is not awaited, and the model is returned without waiting for the
    // items.
    if (mainTpsModel)
        made.SetEquipItems(mainTpsModel->EquipItems(), mainTpsModel->SelectableWeaponSets(),
                           mainTpsModel->EquipWeaponSet(), mainTpsModel->IsWeaponsSheathed())
            .Forget();
    co_return Engine::Ref<BaseCharacterModel>(_mainFpsModel);
}

void CharacterModelManager::UpdatePassengingVehicle(Engine::Ref<VehicleType> vehicleType, uint8_t seatIndex)
{
    if (!vehicleType) {
        // A stored id of 0 stands for being on foot, so a walking character returns here every
        // frame with its serial unchanged.
        if (_dirtyVehicleDataId == 0)
            return;
        ++_stateSerial;
        _dirtyVehicleDataId = 0;
        _dirtySeatIndex = 0;
        if (mainTpsModel)
            SwitchTpsModel(mainTpsModel);
        if (_mainFpsModel)
            SwitchFpsModel(_mainFpsModel);
        return;
    }
    const int32_t dataId = vehicleType->DataId();
    // Both values count: moving from seat 0 to seat 1 of the same vehicle still switches the
    // models.
    if (dataId == _dirtyVehicleDataId && seatIndex == _dirtySeatIndex)
        return;
    ++_stateSerial;
    _dirtyVehicleDataId = dataId;
    _dirtySeatIndex = seatIndex;
    auto seatModel = [&](const BaseCharacterModel& main) -> Engine::Ref<BaseCharacterModel> {
        const auto& lookup = main.CacheVehicleModels();
        auto found = lookup.find(dataId);
        // An unknown vehicle or a seat beyond the list gives an empty reference, and the main
        // model is used instead. With two seat models, seat 1 gets the second and seat 2 falls
        // back.
        if (found == lookup.end() || seatIndex >= found->second.modelsForEachSeats.size())
            return {};
        return found->second.modelsForEachSeats[seatIndex];
    };
    if (mainTpsModel) {
        Engine::Ref<BaseCharacterModel> seat = seatModel(*mainTpsModel);
        SwitchTpsModel(seat ? seat : mainTpsModel);
    }
    if (_mainFpsModel) {
        Engine::Ref<BaseCharacterModel> seat = seatModel(*_mainFpsModel);
        SwitchFpsModel(seat ? seat : _mainFpsModel);
    }
}

void CharacterModelManager::SetIsHide(uint8_t setter, bool isHide)
{
    // The entity asks every frame: the same answer for the models that were last shown it changes nothing. The last
    // answer is kept beside the models, as the map's look-up costs more than the rest.
    const std::pair<uint8_t, bool> answer{setter, isHide};
    if (_lastHideAnswer == answer && _shownTpsModel == mainTpsModel && _shownFpsModel == _mainFpsModel)
        return;
    ++_stateSerial;
    _lastHideAnswer = answer;
    _hideStates.insert_or_assign(setter, isHide);
    UpdateVisibleState();
}

void CharacterModelManager::UpdateVisibleState()
{
    using State = GameEntityModel::EVisibleState;
    ++_stateSerial;
    const bool hide = IsHide();
    _shownTpsModel = mainTpsModel;
    _shownFpsModel = _mainFpsModel;
    // Hiding outranks the view for this model, while the first-person model below follows the view
    // alone. Hidden in first person therefore gives Invisible here and Visible there.
    if (mainTpsModel)
        mainTpsModel->SetVisibleState(hide ? State::Invisible : _isFps ? State::Fps : State::Visible);
    if (_mainFpsModel)
        _mainFpsModel->SetVisibleState(_isFps ? State::Visible : State::Invisible);
}

}  // namespace Korvane

// Only the authored fields are listed; the active models, hide answers and serial are state that
// builds up while the character runs.
DESCRIBE(Korvane::CharacterModelManager, Engine::Component,
         FIELDS(mainTpsModel, remoteFpsModelPrefab, fpsModelPositionOffsets, fpsModelRotationOffsets, vehicleModels));
