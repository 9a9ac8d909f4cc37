/*
 * Passes a record's whole-state read and write to the extension functions and orders records by
 * their last update. Both directions of the wire form name CharacterWireGroups::All(), because the
 * format carries no group flags that a reader could check.
 */
#include "game/character/player_character_data.h"

#include "game/character/player_character_data_extensions.h"

namespace Korvane {

void PlayerCharacterData::Serialize(Engine::BinaryWriter& writer) const
{
    PlayerCharacterDataExtensions::SerializeCharacterData(*this, writer, CharacterWireGroups::All());
}

void PlayerCharacterData::Deserialize(Engine::BinaryReader& reader)
{
    PlayerCharacterDataExtensions::DeserializeCharacterData(*this, reader, CharacterWireGroups::All());
}

PlayerCharacterDataLastUpdateComparer& PlayerCharacterDataLastUpdateComparer::Asc()
{
    sortMultiplier = 1;
    return *this;
}

PlayerCharacterDataLastUpdateComparer& PlayerCharacterDataLastUpdateComparer::Desc()
{
    sortMultiplier = -1;
    return *this;
}

int PlayerCharacterDataLastUpdateComparer::Compare(const IPlayerCharacterData* x, const IPlayerCharacterData* y) const
{
    if (x == nullptr)
        return y == nullptr ? 0 : -1;
    if (y == nullptr)
        return 1;
    int64_t a = x->LastUpdate();
    int64_t b = y->LastUpdate();
    // Compares instead of subtracting, which could overflow: times 5 and 9 give -1, or 1 after
    // Desc().
    return (a < b ? -1 : (a > b ? 1 : 0)) * sortMultiplier;
}

}  // namespace Korvane
