#pragma once

#include "game/character/character_item.h"

#include <vector>

namespace Korvane {

/// The items one side of a trade offers, in the order offered. The list is a plain value: the dealing component
/// owns one and replaces its entries, never the list.
struct DealingCharacterItems : std::vector<CharacterItem> {
    using std::vector<CharacterItem>::vector;
};

}  // namespace Korvane
