#pragma once

#include "game/character/player_value_records.h"
#include "game/character/unlockable_content.h"
#include "game/network/records/base_response_message.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvane {

class PlayerCharacterData;

// The records of the lobby requests: characters, presets, user handles, channels and entering the game. No
// response here is gated. Characters, UserHandle, AllCharactersAndPresets and MoveToSafeArea send the empty record.

/// One channel of a map. The two counts take four bytes each.
struct MapChannelEntry {
    std::string id;
    std::string title;
    std::string description;
    std::string tag;
    std::string mapId;
    int32_t connections = 0;
    int32_t maxConnections = 0;
    bool hasPassword = false;
    WIRE_OPERATIONS;
    bool operator==(const MapChannelEntry&) const = default;
};

/// The lobby's character list with the selected id and the user's contents. Written with packed-int counts; each
/// character travels in the lobby summary form. With no characters, the selected id is sent empty.
struct ResponseCharactersMessage {
    UITextKeys message{};
    std::vector<std::shared_ptr<PlayerCharacterData>> characters;
    std::string selectedCharacterId;
    std::vector<UnlockableContent> contents;
    WIRE_OPERATIONS;
};

struct RequestCreateCharacterMessage {
    std::string characterName;
    int32_t entityId = 0;
    int32_t dataId = 0;
    int32_t factionId = 0;
    std::vector<CharacterDataBoolean> publicBools;
    std::vector<CharacterDataInt32> publicInts;
    std::vector<CharacterDataFloat32> publicFloats;
    bool isUnlocking = false;
    CharacterAppearances appearances;
    WIRE_OPERATIONS;
};
/// The key, a presence byte, then the whole character when present: the byte, not the key, decides.
struct ResponseCreateCharacterMessage {
    UITextKeys message{};
    std::shared_ptr<PlayerCharacterData> characterData;
    WIRE_OPERATIONS;
};

struct RequestDeleteCharacterMessage {
    std::string characterId;
    std::string confirmation;
    WIRE_OPERATIONS;
};
struct ResponseDeleteCharacterMessage : BaseResponseMessage {};

struct RequestSelectCharacterMessage {
    std::string characterId;
    WIRE_OPERATIONS;
};
struct ResponseSelectCharacterMessage : BaseResponseMessage {};

struct RequestEnterGameMessage {
    std::string channelId;
    std::string characterId;
    bool enterSafeArea = false;
    WIRE_OPERATIONS;
};
/// Names the game map server that the client connects to next.
struct ResponseEnterGameMessage {
    UITextKeys message{};
    std::string channelId;
    std::string characterId;
    std::string mapId;
    std::string networkAddress;
    int32_t networkPort = 0;
    bool hasPassword = false;
    WIRE_OPERATIONS;
};

struct RequestMapChannelsMessage {
    std::string searchingTitle;
    std::string filterTag;
    WIRE_OPERATIONS;
};
struct ResponseMapChannelsMessage {
    UITextKeys message{};
    std::vector<MapChannelEntry> channels;
    WIRE_OPERATIONS;
};

struct RequestCustomizeCharacterMessage {
    std::string characterId;
    CharacterAppearances appearances;
    WIRE_OPERATIONS;
};
struct ResponseCustomizeCharacterMessage : BaseResponseMessage {};

struct RequestSetPetDataIdMessage {
    std::string characterId;
    int32_t dataId = 0;
    WIRE_OPERATIONS;
};
struct ResponseSetPetDataIdMessage : BaseResponseMessage {};

/// The answer of UserHandle and of CreateUserHandle.
struct ResponseUserHandleMessage {
    UITextKeys message{};
    UserHandleData userHandleData;
    WIRE_OPERATIONS;
};

struct RequestCreateUserHandleMessage {
    std::string handleName;
    WIRE_OPERATIONS;
};
struct ResponseCreateUserHandleMessage : ResponseUserHandleMessage {};

struct RequestSetCharacterPresetsMessage {
    std::vector<PresetLocation> presetLocations;
    WIRE_OPERATIONS;
};
struct ResponseSetCharacterPresetsMessage : BaseResponseMessage {};

/// All characters with the preset slots. Written with packed-int counts, characters in the lobby summary form.
struct ResponseCharactersFromPresetMessage {
    UITextKeys message{};
    std::vector<std::shared_ptr<PlayerCharacterData>> characters;
    std::vector<PresetLocation> presetLocations;
    std::vector<int32_t> unlockedPresetLocations;
    WIRE_OPERATIONS;
};

struct ResponseMoveToSafeAreaMessage : BaseResponseMessage {};

}  // namespace Korvane
