/*
 * Describes AmmoType, which adds no fields to those of BaseGameData.
 */
#include "game/data/items/ammo_type.h"

#include "engine/base/describe.h"

namespace Korvane {

DESCRIBE(AmmoType, BaseGameData);

}  // namespace Korvane
