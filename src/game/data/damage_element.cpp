#include "game/data/damage_element.h"

#include "engine/base/describe.h"

namespace Korvane {

DamageElement& DamageElement::GenerateDefaultDamageElement()
{
    SetName("<DEFAULT_DAMAGE>");
    defaultTitle = "Physical";
    maxResistanceAmount = 1;
    // TODO(game/assets): take the authored default hit effects as remoteDamageHitEffects.
    return *this;
}

DESCRIBE(DamageElement, BaseGameData,
         FIELDS(resistanceBattlePointScore, armorBattlePointScore, damageBattlePointScore, maxResistanceAmount));

}  // namespace Korvane
