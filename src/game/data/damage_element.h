#pragma once

#include "game/assets/typed_asset_references.h"
#include "game/data/base_game_data.h"
#include "game/data/game_data_helpers.h"

namespace Korvane {

/// A kind of damage that receivers resist and armour against separately. An empty element in damage, armour,
/// resistance and infliction records means the game instance's default element.
class DamageElement : public BaseGameData {
public:
    float resistanceBattlePointScore = 5;
    float armorBattlePointScore = 5;
    float damageBattlePointScore = 10;
    float maxResistanceAmount = 1;  ///< Cap on a receiver's resistance to this element (1 = 100 %).
    std::vector<AssetReferenceGameEffect> remoteDamageHitEffects;  ///< Played on a receiver hit by this element.

    float ResistanceBattlePointScore() const { return resistanceBattlePointScore; }
    float ArmorBattlePointScore() const { return armorBattlePointScore; }
    float DamageBattlePointScore() const { return damageBattlePointScore; }
    float MaxResistanceAmount() const { return maxResistanceAmount; }

    /// The damage left after the receiver's resistances and armours, as the current gameplay rule reckons it.
    float GetDamageReducedByResistance(const DamageElementMap& damageReceiverResistances,
                                       const DamageElementMap& damageReceiverArmors, float damageAmount) const;

    const std::vector<AssetReferenceGameEffect>& RemoteDamageHitEffects() const { return remoteDamageHitEffects; }
    /// Turns a new element into the stock one: "<DEFAULT_DAMAGE>", "Physical", resistance cap 1, `hitEffects`.
    DamageElement& GenerateDefaultDamageElement(std::vector<AssetReferenceGameEffect> hitEffects);
};

}  // namespace Korvane
