/*
 * Describes GunMuzzleSetter as an engine component with its three authored fields; it adds no
 * behaviour.
 */
#include "game/data/settings/gun_muzzle_setter.h"

#include "game/models/effects/game_effect.h"
#include "game/models/equipment/base_equipment_entity.h"

#include "engine/base/describe.h"

namespace Korvane {

DESCRIBE(GunMuzzleSetter, Engine::Component, FIELDS(effect, equipmentEntities, effectAngles));

}  // namespace Korvane
