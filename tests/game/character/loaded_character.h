#pragma once

#include "game/character/player_character_data.h"

#include <string>

namespace Korvane::Testing {

/// A character with every field set and at least two entries in every list, each entry different.
void LoadCharacter(PlayerCharacterData& character);

/// Every difference between two characters' wire-carried fields and lists, as text; empty when they agree.
/// `withUnsentFields` also compares what the wire format leaves out (guild skills, user benefits).
std::string Differences(const IPlayerCharacterData& a, const IPlayerCharacterData& b, bool withUnsentFields);

}  // namespace Korvane::Testing
