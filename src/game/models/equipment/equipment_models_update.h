#pragma once

#include "game/data/items/equipment_records.h"

#include <tsl/ordered_map.h>

#include <string>
#include <vector>

namespace Korvane {

/// The working collections of one equipment rebuild, shared by its steps and with the listeners that add records:
/// the records to place now, the whole new equipped set, and the sockets to clear.
struct EquipmentModelsUpdate {
    EquipmentModelMap showingModels;
    EquipmentModelMap storingModels;
    std::vector<std::string> unequippingSockets;
};

}  // namespace Korvane
