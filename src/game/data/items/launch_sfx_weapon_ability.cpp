/*
 * Describes launchClip as the field this ability adds to BaseWeaponAbility.
 */
#include "game/data/items/launch_sfx_weapon_ability.h"

#include "engine/base/describe.h"

namespace Korvane {

DESCRIBE(LaunchSfxWeaponAbility, BaseWeaponAbility, FIELDS(launchClip));

}  // namespace Korvane
