/*
 * Checks character ids against the loaded game data and writes a creation request's choices into a
 * character. Stored and new characters share the same entity test, but a new one must also fit its
 * kind's class list and its faction. ApplyCreationChoices tests none of this itself.
 */
#include "game/network/lobby_character_rules.h"

#include "game/character/player_character_data.h"
#include "game/character/player_character_operations.h"
#include "game/data/faction.h"
#include "game/data/world/player_character.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/records/lobby_records.h"

#include <algorithm>

namespace Korvane::LobbyCharacterRules {

namespace lobby_character_rules_cpp {

bool IsKnownEntity(std::int32_t entityId)
{
    // Being in either table is enough. An entity found only in the first has no metadata, so
    // creation puts no class list on it.
    return GameInstance::RemotePlayerCharacterEntities().contains(entityId) ||
           GameInstance::PlayerCharacterEntityMetaDataList().contains(entityId);
}

}  // namespace lobby_character_rules_cpp

bool IsPlayable(const IPlayerCharacterData& character)
{
    return lobby_character_rules_cpp::IsKnownEntity(character.EntityId()) &&
           GameInstance::PlayerCharacters().contains(character.DataId());
}

UITextKeys NewCharacterKey(std::int32_t dataId, std::int32_t entityId, std::int32_t factionId)
{
    if (!lobby_character_rules_cpp::IsKnownEntity(entityId))
        return UITextKeys::UI_ERROR_INVALID_CHARACTER_ENTITY;
    const auto playerClass = GameInstance::PlayerCharacters().find(dataId);
    // The stored class must not be null, as it is compared with the kind's list below.
    if (playerClass == GameInstance::PlayerCharacters().end() || !playerClass->second)
        return UITextKeys::UI_ERROR_INVALID_CHARACTER_DATA;
    const auto kind = GameInstance::PlayerCharacterEntityMetaDataList().find(entityId);
    // Without metadata or with an empty list, the kind takes any known class.
    if (kind != GameInstance::PlayerCharacterEntityMetaDataList().end() && kind->second &&
        !kind->second->characterDatabases.empty()) {
        const auto& classes = kind->second->characterDatabases;
        if (std::find(classes.begin(), classes.end(), playerClass->second) == classes.end())
            return UITextKeys::UI_ERROR_INVALID_CHARACTER_DATA;
    }
    // Faction 0 skips the lookup. A locked faction gives the same key as an unknown one.
    if (factionId != 0) {
        const auto faction = GameInstance::Factions().find(factionId);
        if (faction == GameInstance::Factions().end() || !faction->second || faction->second->isLocked)
            return UITextKeys::UI_ERROR_INVALID_FACTION_DATA;
    }
    return UITextKeys::NONE;
}

void ApplyCreationChoices(IPlayerCharacterData& character, const RequestCreateCharacterMessage& request)
{
    character.SetAppearances(request.appearances);
    // Entries are set in the order sent, so a key sent with 1 and then 3 has 3 set last.
    for (const CharacterDataInt32& entry : request.publicInts)
        PlayerCharacterDataExtensions::SetPublicInt32(character, entry.hashedKey, entry.value);
    for (const CharacterDataFloat32& entry : request.publicFloats)
        PlayerCharacterDataExtensions::SetPublicFloat32(character, entry.hashedKey, entry.value);
}

}  // namespace Korvane::LobbyCharacterRules
