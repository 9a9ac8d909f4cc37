#include "game/data/damage_element.h"

#include "engine/base/describe.h"

namespace Korvane {

DamageElement& DamageElement::GenerateDefaultDamageElement(std::vector<AssetReferenceGameEffect> hitEffects)
{
    SetName("<DEFAULT_DAMAGE>");
    defaultTitle = "Physical";
    maxResistanceAmount = 1;
    remoteDamageHitEffects = std::move(hitEffects);
    return *this;
}

DESCRIBE(DamageElement, BaseGameData,
         FIELDS(resistanceBattlePointScore, armorBattlePointScore, damageBattlePointScore, maxResistanceAmount,
                remoteDamageHitEffects));

}  // namespace Korvane
