#pragma once

namespace Korvane {

class BaseCharacterEntity;
struct CharacterItem;
struct EntityInfo;

/// A component on an attacker whose hits may inflict status effects (a title monster brain). The struck player's
/// damage handling looks it up on the attacker and calls it while the player is alive; each effect is drawn there.
class IHitStatusEffectSource {
public:
    virtual ~IHitStatusEffectSource() = default;

    virtual void InflictHitStatusEffects(BaseCharacterEntity& victim, const EntityInfo& attacker,
                                         const CharacterItem& weapon) = 0;
};

}  // namespace Korvane
