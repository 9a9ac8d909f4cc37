/*
 * Fills in the stock damage element and passes damage reduction on to the gameplay rule, so the
 * formula itself is not kept here.
 */
#include "game/data/damage_element.h"

#include "game/instance/game_instance.h"
#include "game/rules/base_gameplay_rule.h"

#include "engine/base/describe.h"

namespace Korvane {

DamageElement& DamageElement::GenerateDefaultDamageElement(std::vector<AssetReferenceGameEffect> hitEffects)
{
    SetName("<DEFAULT_DAMAGE>");
    defaultTitle = "Physical";
    maxResistanceAmount = 1;
    // Replaces the effects already held; the battle point scores keep their values.
    remoteDamageHitEffects = std::move(hitEffects);
    return *this;
}

// Passes itself along so the rule knows which element applies. The game instance and its gameplay
// rule must exist by then.
float DamageElement::GetDamageReducedByResistance(const DamageElementMap& damageReceiverResistances,
                                                  const DamageElementMap& damageReceiverArmors,
                                                  float damageAmount) const
{
    return GameInstance::Singleton()->GameplayRule()->GetDamageReducedByResistance(
        damageReceiverResistances, damageReceiverArmors, damageAmount, this);
}

DESCRIBE(DamageElement, BaseGameData,
         FIELDS(resistanceBattlePointScore, armorBattlePointScore, damageBattlePointScore, maxResistanceAmount,
                remoteDamageHitEffects));

}  // namespace Korvane
