#pragma once

#include "game/data/items/equipment_records.h"
#include "game/models/base_character_model.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

/// What a main model shares with the models that use its caches.
struct BaseCharacterModel::SharedCaches {
    tsl::ordered_map<int32_t, VehicleCharacterModel> vehicleModels;
    tsl::ordered_map<std::string, std::vector<Engine::Ref<GameEffect>>> effects;
    /// Buff keys whose effect set is loading, with the load's number; a load that no longer matches is ended.
    tsl::ordered_map<std::string, uint64_t> loadingEffects;
    uint64_t loadSerial = 0;
    Engine::Ref<BaseEquipmentEntity> rightHandEquipmentEntity;
    Engine::Ref<BaseEquipmentEntity> leftHandEquipmentEntity;
    Engine::Ref<IAttackRecoiler> attackRecoiler;
    tsl::ordered_map<std::string, EquipmentContainer> equipmentContainers;
    EquipmentModelMap equippedModels;
    tsl::ordered_map<std::string, Engine::Ref<Engine::SceneObject>> equippedModelObjects;
    EquipmentUpdateCancellationSource updateEquipmentModelsCancellation;
};

}  // namespace Korvane
