/*
 * Sorts server types into lobby and game, and lists the wire fields of the server, map and
 * time-of-day messages.
 */
#include "game/network/records/server_info_records.h"

#include "game/network/records/wire_define.h"

namespace Korvane {

bool GameServerTypeExtension::IsLobby(GameServerType type)
{
    return type == GameServerType::Lobby;
}

// A value added to the enum belongs to neither group until one of these tests names it.
bool GameServerTypeExtension::IsGame(GameServerType type)
{
    return type == GameServerType::Game || type == GameServerType::OfflineGame;
}

WIRE(UpdateServerInfoMessage, (serverType, Byte), (channelId, String), (channelTitle, String),
     (channelDescription, String));
WIRE(UpdateMapInfoMessage, (mapName, String), (className, String));
WIRE(UpdateTimeOfDayMessage, (timeOfDay, Float));

}  // namespace Korvane
