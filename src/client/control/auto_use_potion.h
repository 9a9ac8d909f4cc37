#pragma once

#include "engine/scene/component.h"

#include <cstdint>
#include <string>

namespace Korvane {

class BasePlayerCharacterEntity;

/// Uses a matching potion from the playing character's inventory by itself when one stat falls below a fraction of
/// its maximum, then waits the potion's own cool-down in real time (also while the game is paused) before it looks
/// again, whether or not the server accepted the use. Only potions whose automatic-use key equals `key` are used.
class AutoUsePotion : public Engine::Component {
public:
    enum class ConditionType : std::uint8_t { Hp = 0, Mp = 1, Stamina = 2, Food = 3, Water = 4 };

    ConditionType conditionType = ConditionType::Hp;
    float useWhenRateLessThan = 0.5f;
    std::string key = "HpPotion";
    float useCooldown = 0.0f;

    /// Current over maximum of the watched stat; a maximum of 0 gives a rate that never counts as low.
    float Rate(const BasePlayerCharacterEntity& character) const;

protected:
    void Update() override;

private:
    /// True when a use was sent.
    bool UseMatchingPotion(BasePlayerCharacterEntity& character);
};

}  // namespace Korvane
