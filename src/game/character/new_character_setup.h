#pragma once

#include "engine/base/ref.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

class IPlayerCharacterData;
class PlayerCharacter;
class Attribute;
struct ItemAmount;

/// Turning a fresh record into a playable character of a class, and repairing a stored one against the game data
/// loaded now. Both run the static extension hooks of the same name on PlayerCharacterDataExtensions::ClassType()
/// after their own work; a class id that names no class leaves the record untouched and runs no hook.
namespace PlayerCharacterDataExtensions {

/// With the game instance's classes, attributes, start gold and start items (those of its new-character setting
/// when it has one, else its own).
IPlayerCharacterData& SetNewPlayerCharacterData(IPlayerCharacterData& character, const std::string& characterName,
                                                int32_t dataId, int32_t entityId, int32_t factionId);
/// Level 1, every attribute at 0, every class skill at level 0, the class's weapons, armour and start items (a
/// stack at most maxStack, at least 1; a chunk that would overwhelm the inventory is dropped), vitals at their
/// maximum, the start gold, the faction and the start place. Lists are appended to: give a fresh record. Sets no
/// id or user id. Without any start map an error is logged and the location is left as it was.
IPlayerCharacterData& SetNewPlayerCharacterData(
    IPlayerCharacterData& character, const tsl::ordered_map<int32_t, Engine::Ref<PlayerCharacter>>& playerCharacters,
    const tsl::ordered_map<int32_t, Engine::Ref<Attribute>>& attributes, int32_t startSoftCurrency,
    const std::vector<ItemAmount>& startItems, const std::string& characterName, int32_t dataId, int32_t entityId,
    int32_t factionId);

/// Removes attributes and skills that are gone or repeated (or skills the class no longer offers) and refunds their
/// points, adds those added since at 0, and moves what is worn but is no equipment to the inventory (without the
/// inventory limits). Never rejects the record.
IPlayerCharacterData& ValidateCharacterData(IPlayerCharacterData& character);

}  // namespace PlayerCharacterDataExtensions

}  // namespace Korvane
