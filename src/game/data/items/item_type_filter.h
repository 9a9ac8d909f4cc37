#pragma once

#include <vector>

namespace Korvane {

struct CharacterItem;

/// Which item kinds an operation accepts (dismantling, item screens). No flag set passes nothing.
struct ItemTypeFilter {
    bool includeJunk = false;
    bool includeArmor = false;
    bool includeWeapon = false;
    bool includeShield = false;
    bool includePotion = false;
    bool includeAmmo = false;
    bool includeBuilding = false;
    bool includePet = false;
    bool includeSocketEnhancer = false;
    bool includeMount = false;
    bool includeSkill = false;

    /// An empty slot never passes.
    bool Filter(const CharacterItem& item) const;
    /// A new list of the items that pass, in their order.
    std::vector<CharacterItem> Filters(const std::vector<CharacterItem>& items) const;
};

}  // namespace Korvane
