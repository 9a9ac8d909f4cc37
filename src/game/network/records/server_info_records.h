#pragma once

#include "game/network/records/wire_record.h"

#include <cstdint>
#include <string>

namespace Korvane {

/// The role of a network manager. A lobby is a map server of its own kind; offline games count as games.
enum class GameServerType : uint8_t { Lobby = 0, Game = 1, OfflineGame = 2 };

namespace GameServerTypeExtension {
bool IsLobby(GameServerType type);
bool IsGame(GameServerType type);
}  // namespace GameServerTypeExtension

/// Which server a client joined (message UpdateServerInfo).
struct UpdateServerInfoMessage {
    GameServerType serverType = GameServerType::Lobby;
    std::string channelId;
    std::string channelTitle;
    std::string channelDescription;
    WIRE_OPERATIONS;
};

/// The map of the server (message UpdateMapInfo): its data id string and the full type name of its map-info object.
struct UpdateMapInfoMessage {
    std::string mapName;
    std::string className;
    WIRE_OPERATIONS;
};

/// The time of day of the server's world (message UpdateTimeOfDay).
struct UpdateTimeOfDayMessage {
    float timeOfDay = 0;
    WIRE_OPERATIONS;
};

}  // namespace Korvane
