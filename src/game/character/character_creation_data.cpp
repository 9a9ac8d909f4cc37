/*
 * Answers whether a character may be created and builds its record from a template. A request is
 * looked up by entity id and then data id; the template is copied into a new or an existing
 * record, and then the identity of the new character is written over the copy. CanCreateCharacter
 * and Template apply the same lookup, so a yes from the first means the second finds its template
 * while the catalogue is unchanged.
 */
#include "game/character/character_creation_data.h"

#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/player_value_records.h"

#include <algorithm>
#include <stdexcept>

namespace Korvane {

// Defined here because the maps own PlayerCharacterData through unique_ptr, whose deletion needs
// the complete type; the header only forward-declares it.
CharacterCreationData::CharacterCreationData() = default;
CharacterCreationData::~CharacterCreationData() = default;

// For data id 3, entity 7 and faction 2 it looks up 7, then 3 inside it, then searches the
// factions for 2. With no factions on offer the answer is false for every request.
bool CharacterCreationData::CanCreateCharacter(std::int32_t dataId, std::int32_t entityId, std::int32_t factionId,
                                               const std::vector<CharacterDataBoolean>&,
                                               const std::vector<CharacterDataInt32>&,
                                               const std::vector<CharacterDataFloat32>&) const
{
    const auto entity = _availableCharacters.find(entityId);
    if (entity == _availableCharacters.end())
        return false;
    const auto found = entity->second.find(dataId);
    // An entry with a null template counts as absent, as it does in Template.
    if (found == entity->second.end() || !found->second)
        return false;
    return std::find(_availableFactionIds.begin(), _availableFactionIds.end(), factionId) != _availableFactionIds.end();
}

// Takes the entity id first, while the public methods take the data id first. Both are the same
// integer type, so swapped arguments still compile. Factions are not looked at here.
const PlayerCharacterData& CharacterCreationData::Template(std::int32_t entityId, std::int32_t dataId) const
{
    const auto entity = _availableCharacters.find(entityId);
    if (entity == _availableCharacters.end())
        throw std::out_of_range("no creatable character of entity " + std::to_string(entityId));
    const auto found = entity->second.find(dataId);
    if (found == entity->second.end() || !found->second)
        throw std::out_of_range("no creatable character of data id " + std::to_string(dataId) + " for entity " +
                                std::to_string(entityId));
    return *found->second;
}

void CharacterCreationData::Fill(PlayerCharacterData& data, const PlayerCharacterData& from, bool generateNewIds,
                                 const std::string& id, const std::string& userId, const std::string& characterName,
                                 std::int32_t factionId) const
{
    CharacterCopyGroups groups;
    groups.generateNewIdForRelatesData = generateNewIds;
    PlayerCharacterDataExtensions::CloneTo(from, data, groups);
    // The identity is written after the copy; in the reverse order the template's own values could
    // replace it.
    data.SetUserId(userId);
    data.SetId(id);
    data.SetCharacterName(characterName);
    data.SetFactionId(factionId);
}

std::unique_ptr<PlayerCharacterData> CharacterCreationData::GetCreateCharacterData(
    const std::string& id, const std::string& userId, const std::string& characterName, std::int32_t dataId,
    std::int32_t entityId, std::int32_t factionId, const std::vector<CharacterDataBoolean>&,
    const std::vector<CharacterDataInt32>&, const std::vector<CharacterDataFloat32>&) const
{
    const PlayerCharacterData& from = Template(entityId, dataId);
    auto data = std::make_unique<PlayerCharacterData>();
    // False keeps the template's entry ids in the copy; SetCreateCharacterData passes true.
    Fill(*data, from, false, id, userId, characterName, factionId);
    return data;
}

void CharacterCreationData::SetCreateCharacterData(PlayerCharacterData& data, const std::string& id,
                                                   const std::string& userId, const std::string& characterName,
                                                   std::int32_t dataId, std::int32_t entityId, std::int32_t factionId,
                                                   const std::vector<CharacterDataBoolean>&,
                                                   const std::vector<CharacterDataInt32>&,
                                                   const std::vector<CharacterDataFloat32>&) const
{
    // Looked up before `data` is touched, so a throw for unknown ids leaves the caller's record as
    // it was.
    const PlayerCharacterData& from = Template(entityId, dataId);
    Fill(data, from, true, id, userId, characterName, factionId);
}

}  // namespace Korvane
