#pragma once

#include "game/assets/typed_asset_references.h"
#include "game/entities/game_entity_component.h"
#include "game/models/base_character_model.h"

#include "engine/base/ref.h"
#include "engine/base/task.h"

#include <tsl/ordered_map.h>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace Engine {
class Transform;
}  // namespace Engine

namespace Korvane {

class BaseGameEntity;
class PlayerCharacterEntityMetaData;

/// The models of one character entity: its main third-person model, the first-person model of the owning client,
/// and the vehicle seat models of both. It keeps one active model per view, switches them as the character enters,
/// changes seats in or leaves a vehicle, and turns the hide flags and first-person mode into visible states of the
/// two main models. The models register themselves as they wake. The first-person model it makes is owned by the
/// scene under the given container; a second one does not destroy the first.
class CharacterModelManager : public BaseGameEntityComponent<BaseGameEntity> {
    // What the entity's every frame reads (the vehicle and hide answers, the active and shown models) sits together
    // ahead of the main model, so that a manager left cold by a frame over every character costs few lines; the
    // serial first, as a settled entity reads only it and the active model.
    std::uint64_t _stateSerial = 0;
    Engine::Ref<BaseCharacterModel> _activeTpsModel;
    Engine::Ref<BaseCharacterModel> _mainFpsModel;
    /// The models the visible state was last applied to; another model there must be shown it again.
    Engine::Ref<BaseCharacterModel> _shownTpsModel;
    Engine::Ref<BaseCharacterModel> _shownFpsModel;
    std::optional<std::pair<uint8_t, bool>> _lastHideAnswer;
    int32_t _dirtyVehicleDataId = 0;
    uint8_t _dirtySeatIndex = 0;
    bool _isFps = false;
    uint8_t _modelIdCounter = 0;

public:
    static constexpr uint8_t HIDE_SETTER_ENTITY = 0;
    static constexpr uint8_t HIDE_SETTER_CONTROLLER = 1;

    /// Written in place only as the object is made; afterwards through SetMainTpsModel, which counts the change.
    Engine::Ref<BaseCharacterModel> mainTpsModel;
    AssetReferenceBaseCharacterModel remoteFpsModelPrefab;
    glm::vec3 fpsModelPositionOffsets{0, 0, 0};
    glm::vec3 fpsModelRotationOffsets{0, 0, 0};
    /// Older place of the seat models; handed to the main model when the entity wakes.
    std::vector<VehicleCharacterModel> vehicleModels;

    Engine::Ref<BaseCharacterModel> MainTpsModel() const { return mainTpsModel; }
    void SetMainTpsModel(Engine::Ref<BaseCharacterModel> value)
    {
        mainTpsModel = std::move(value);
        ++_stateSerial;
    }
    /// A player character's kind may override the first-person model and its offsets.
    const AssetReferenceBaseCharacterModel& RemoteFpsModelPrefab();
    void SetRemoteFpsModelPrefab(AssetReferenceBaseCharacterModel value) { remoteFpsModelPrefab = std::move(value); }
    glm::vec3 FpsModelPositionOffsets();
    void SetFpsModelPositionOffsets(glm::vec3 value) { fpsModelPositionOffsets = value; }
    glm::vec3 FpsModelRotationOffsets();
    void SetFpsModelRotationOffsets(glm::vec3 value) { fpsModelRotationOffsets = value; }
    bool TryGetMetaData(Engine::Ref<PlayerCharacterEntityMetaData>& metaData);

    const Engine::Ref<BaseCharacterModel>& ActiveTpsModel() const { return _activeTpsModel; }
    void SetActiveTpsModel(Engine::Ref<BaseCharacterModel> value)
    {
        _activeTpsModel = std::move(value);
        ++_stateSerial;
    }
    Engine::Ref<BaseCharacterModel> ActiveFpsModel() const { return _activeFpsModel; }
    void SetActiveFpsModel(Engine::Ref<BaseCharacterModel> value)
    {
        _activeFpsModel = std::move(value);
        ++_stateSerial;
    }
    Engine::Ref<BaseCharacterModel> MainFpsModel() const { return _mainFpsModel; }
    void SetMainFpsModel(Engine::Ref<BaseCharacterModel> value)
    {
        _mainFpsModel = std::move(value);
        ++_stateSerial;
    }
    bool IsFps() const { return _isFps; }
    void SetIsFps(bool isFps);
    bool IsHide() const;
    /// Grows with every change the manager makes to its models, its vehicle and hide answers or its view: a call that
    /// changed nothing (the serial stood across it) changes nothing when made again while the serial stands.
    std::uint64_t StateSerial() const { return _stateSerial; }

    /// Registers a third-person model; the main one is made active. Answers a per-manager number (wrapping at 256).
    uint8_t InitTpsModel(BaseCharacterModel& model);
    void InitFpsModel(BaseCharacterModel& model);
    void SwitchTpsModel(Engine::Ref<BaseCharacterModel> nextModel);
    void SwitchFpsModel(Engine::Ref<BaseCharacterModel> nextModel);
    /// Loads the first-person template and makes the first-person model under `container`; empty when none loads.
    Engine::Task<Engine::Ref<BaseCharacterModel>> InstantiateFpsModel(Engine::Ref<Engine::Transform> container);
    /// Every frame, with the ridden vehicle type (empty on foot) and seat; switches only on a change.
    void UpdatePassengingVehicle(Engine::Ref<VehicleType> vehicleType, uint8_t seatIndex);
    void SetIsHide(uint8_t setter, bool isHide);
    void UpdateVisibleState();
    bool ValidateMainTpsModel();
    bool MigrateVehicleModels();

    void EntityAwake() override;
    void EntityOnDestroy() override;

private:
    static void Switch(Engine::Ref<BaseCharacterModel>& active, Engine::Ref<BaseCharacterModel> next);

    Engine::Ref<BaseCharacterModel> _activeFpsModel;
    tsl::ordered_map<uint8_t, bool> _hideStates;
};

}  // namespace Korvane
