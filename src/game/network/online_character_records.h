#pragma once

#include "game/character/player_character_data.h"
#include "game/network/records/wire_record.h"

#include <string>

namespace Korvane {

/// Asks for one online character's record (request getOnlineCharacterDataRequestType).
struct RequestGetOnlineCharacterDataMessage {
    std::string characterId;
    WIRE_OPERATIONS;
};

/// Gated: the character travels unless the key is an error one. It holds the base fields, weapon sets and equipped
/// items, and empty currencies.
struct ResponseGetOnlineCharacterDataMessage {
    UITextKeys message{};
    PlayerCharacterData character;
    WIRE_OPERATIONS;
};

}  // namespace Korvane
