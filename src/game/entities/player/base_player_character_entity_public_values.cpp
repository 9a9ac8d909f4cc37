/*
 * Replaces the public int and float lists as a whole: each setter clears first, then adds in
 * order, so empty input empties the list.
 */
#include "game/entities/player/base_player_character_entity.h"

namespace Korvane {

void BasePlayerCharacterEntity::SetPublicInts(std::vector<CharacterDataInt32> values)
{
    publicInts.Clear();
    for (const CharacterDataInt32& value : values)
        publicInts.Add(value);
}

void BasePlayerCharacterEntity::SetPublicFloats(std::vector<CharacterDataFloat32> values)
{
    publicFloats.Clear();
    for (const CharacterDataFloat32& value : values)
        publicFloats.Add(value);
}

}  // namespace Korvane
