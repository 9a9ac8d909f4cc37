/*
 * Describes VehicleType as game data without fields of its own.
 */
#include "game/data/settings/vehicle_type.h"

#include "engine/base/describe.h"

namespace Korvane {

DESCRIBE(VehicleType, BaseGameData);

}  // namespace Korvane
