#include "game/data/settings/gun_muzzle_setter.h"

#include "engine/base/describe.h"

namespace Korvane {

DESCRIBE(GunMuzzleSetter, Engine::Component, FIELDS(effectAngles));

}  // namespace Korvane
