#pragma once

#include "game/data/items/item_type.h"

#include <cstdint>

namespace Korvane {

struct CharacterItem;

/// The order of a sorted bag, ascending: empty slots first, then by item kind weight, by the armour, weapon or ammo
/// type, by the item's string id (in the language-neutral order for people), then lower level first. Sort with
/// std::stable_sort so that equal entries keep their places; reverse the result for a descending sort.
class CharacterItemSort {
public:
    /// Negative, 0 or positive.
    int Compare(const CharacterItem& x, const CharacterItem& y) const;
    bool operator()(const CharacterItem& x, const CharacterItem& y) const { return Compare(x, y) < 0; }

    /// Ammo 1, potion 2, building 3, mount 4, pet 5, socket enhancer 6, skill 7, shield 8, weapon 9, armour 10;
    /// junk and anything else 0.
    static int GetItemTypeWeight(ItemType type);
};

}  // namespace Korvane
