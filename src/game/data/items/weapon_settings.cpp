/*
 * Registers the weapon enums and setting records with the describe macros by the names of their
 * values and fields, and defines the shared unrestricted movement value.
 */
#include "game/data/items/weapon_settings.h"

#include "engine/base/describe.h"

namespace Korvane {

// Value-initialised, so all three locks are false. It is defined outside the struct because the
// type is still incomplete inside its own body.
const MovementRestriction MovementRestriction::None{};

DESCRIBE_ENUM(FireType, SingleFire, Automatic, FireOnRelease);
DESCRIBE_ENUM(WeaponItemEquipType, MainHandOnly, DualWieldable, TwoHand, OffHandOnly);
DESCRIBE_ENUM(DualWieldRestriction, None, MainHandRestricted, OffHandRestricted);
DESCRIBE_ENUM(WeaponDeclaringType, Unspecified, Type1, Type2, Type3, Type4);
DESCRIBE_RECORD(MovementRestriction, FIELDS(jumpRestricted, dashRestricted, turnRestricted));
DESCRIBE_RECORD(ActionRestriction,
                FIELDS(restrictedWhileAirborne, restrictedWhileCrouching, restrictedWhileCrouchMoving,
                       restrictedWhileCrawling, restrictedWhileCrawlMoving));
DESCRIBE_RECORD(CrosshairSetting, FIELDS(hidden, expandPerFrame, shrinkPerFrame, minSpread, maxSpread,
                                         addSpreadWhileAttackAndMoving, recoilPitch, recoilYaw, recoilRoll));

}  // namespace Korvane
