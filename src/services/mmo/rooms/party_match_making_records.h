#pragma once

#include "engine/net/room_value.h"

#include <tsl/ordered_map.h>

#include <memory>
#include <string>

namespace Engine {
class RoomStateNode;
}

namespace Korvane {
class IPlayerCharacterData;
class PlayerCharacterData;
}  // namespace Korvane

/// What the party match-making room carries: its requests, answers, settings and synchronised state.
namespace Korvane::MMO::PartyMatchMaking {

struct ReqKick {
    std::string id;
    Engine::RoomValue ToRoomValue() const;
};
struct ReqChangeLeader {
    std::string id;
    Engine::RoomValue ToRoomValue() const;
};
struct ReqChangeSetting {
    std::string settings;
    Engine::RoomValue ToRoomValue() const;
};
struct ReqChat {
    std::string message;
    Engine::RoomValue ToRoomValue() const;
};
struct RespChat {
    std::string sender;
    std::string message;
    /// Throws Engine::RoomValueError for a value that is not such a record.
    static RespChat FromRoomValue(const Engine::RoomValue& value);
};
struct RespStart {
    std::string id;
    std::string settings;
    static RespStart FromRoomValue(const Engine::RoomValue& value);
};

/// The room's settings, carried as the JSON text of an object with these four members.
struct Setting {
    bool shareExp = false;
    bool shareItem = false;
    std::string channelId;
    bool enterSafeArea = false;

    std::string ToJson() const;
    /// Takes the members present and leaves the others at their defaults; throws std::invalid_argument for a text
    /// that is not a JSON object.
    static Setting FromJson(const std::string& text);
    bool operator==(const Setting&) const = default;
};

/// One member of the room.
struct Player {
    std::string id;  ///< The member's character id.
    std::string userId;
    std::string data;  ///< The packed player text.
    bool isReady = false;

    static Player Read(const Engine::RoomStateNode& node);
    bool operator==(const Player&) const = default;
};

using PlayerMap = tsl::ordered_map<std::string, Player>;

struct RoomState {
    PlayerMap players;
    std::string leaderId;
    std::string settings;

    static RoomState Read(const Engine::RoomStateNode& node);
};

/// A member's look and equipment in one line of text: "id:name:entity:data:level:six appearance ids", then
/// "right|left" hands as "dataId:level", then the equipped items as "dataId:level" joined by "|".
namespace PlayerDataSerializer {

/// "UNKNOW_ID:UNKNOW" for a missing character.
std::string From(const IPlayerCharacterData* playerCharacter);
/// Never fails on malformed text: what does not read keeps the value of a new record.
std::shared_ptr<PlayerCharacterData> To(const std::string& text);

}  // namespace PlayerDataSerializer

}  // namespace Korvane::MMO::PartyMatchMaking
