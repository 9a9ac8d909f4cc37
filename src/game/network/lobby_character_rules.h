#pragma once

#include <cstdint>

namespace Korvane {

class IPlayerCharacterData;
struct RequestCreateCharacterMessage;
enum class UITextKeys : std::uint16_t;

/// What every lobby, LAN or online, holds a character to: which stored characters can be played with the game data
/// loaded now, what a new one may be made of, and which of the creation page's choices it keeps.
namespace LobbyCharacterRules {

/// Its entity is a player character kind of the game and its class one of the game's classes.
bool IsPlayable(const IPlayerCharacterData& character);
/// NONE when a character of the class, entity kind and faction can be made: the kind is known
/// (UI_ERROR_INVALID_CHARACTER_ENTITY), the class is known and, for a kind that lists its classes, among them
/// (UI_ERROR_INVALID_CHARACTER_DATA), and a faction other than 0 is known and open (UI_ERROR_INVALID_FACTION_DATA).
UITextKeys NewCharacterKey(std::int32_t dataId, std::int32_t entityId, std::int32_t factionId);
/// The look and the body-part and blend-shape choices of the creation page; a key sent twice keeps its later value.
void ApplyCreationChoices(IPlayerCharacterData& character, const RequestCreateCharacterMessage& request);

}  // namespace LobbyCharacterRules

}  // namespace Korvane
