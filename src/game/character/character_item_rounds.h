#pragma once

#include "game/character/character_item.h"

namespace Korvane {

/// Equal in every field but the count of rounds loaded and the wear, which change with every shot and hit; two slots
/// holding nothing (no data id: no item is looked up for them) are equal whatever else they carry, as the copies made
/// for a shot give an empty hand an id.
bool SameButRoundsAndWear(const CharacterItem& a, const CharacterItem& b);

}  // namespace Korvane
