/*
 * Shares the server's identity, current map and time of day with clients. Each of the three has a
 * writer and a reader that must mirror each other, and they are used both in the enter-game
 * response and in separate update messages. The server sends all three again once a client has
 * entered, and a host ignores incoming copies because it already owns the state. The map section
 * is the delicate one: its length depends on the map and the extensions, so a reader that cannot
 * apply it must stop there.
 */
#include "game/network/base_game_network_manager.h"

#include "engine/assets/data_asset.h"
#include "engine/base/log.h"
#include "engine/base/type.h"
#include "game/core/dev_ext_utils.h"
#include "game/data/world/map_info.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager_component.h"
#include "game/network/day_night_time_updater.h"
#include "game/network/game_networking_consts.h"
#include "game/network/records/server_info_records.h"

namespace Korvane {

namespace base_game_network_manager_server_info_cpp {

// May return an empty reference when there is no game instance or no updater; both callers check
// for that.
Engine::Ref<BaseDayNightTimeUpdater> Clock()
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance ? instance->DayNightTimeUpdater() : Engine::Ref<BaseDayNightTimeUpdater>();
}

}  // namespace base_game_network_manager_server_info_cpp

void BaseGameNetworkManager::SetMapInfo(const std::string& mapName)
{
    auto& maps = GameInstance::MapInfos();
    // An unknown name, or an entry holding null, clears the current map and sends nothing.
    // ReadMapInfo relies on this to notice that the map was not found.
    if (auto found = maps.find(mapName); found != maps.end() && found->second)
        SetMapInfo(found->second);
    else
        SetCurrentMapInfo({});
}

void BaseGameNetworkManager::SetMapInfo(const Engine::Ref<BaseMapInfo>& mapInfo)
{
    // A null map is ignored here and leaves the current one in place, unlike an unknown name in
    // the overload above.
    if (!mapInfo)
        return;
    SetCurrentMapInfo(mapInfo);
    // On a client this ends at the server check in SendMapInfo, so reading a map from the network
    // does not send it on.
    SendMapInfo();
}

void BaseGameNetworkManager::SendMapInfo()
{
    if (!IsServer())
        return;
    for (Engine::ConnectionId connectionId : ConnectionIds())
        SendMapInfo(connectionId);
}

void BaseGameNetworkManager::SendMapInfo(Engine::ConnectionId connectionId)
{
    // Without a map there is nothing to describe, so the message is skipped before WriteMapInfo
    // could log an error.
    if (!IsServer() || !CurrentMapInfo())
        return;
    ServerSendMessage(connectionId, GameNetworkingConsts::UpdateMapInfo, 0, Engine::DeliveryMethod::ReliableOrdered,
                      [this](Engine::BinaryWriter& writer) { WriteMapInfo(writer); });
}

void BaseGameNetworkManager::SendServerInfo()
{
    if (!IsServer())
        return;
    ServerSendMessageToAll(GameNetworkingConsts::UpdateServerInfo, 0, Engine::DeliveryMethod::ReliableOrdered,
                           [this](Engine::BinaryWriter& writer) { WriteServerInfo(writer); });
}

void BaseGameNetworkManager::SendServerInfo(Engine::ConnectionId connectionId)
{
    if (!IsServer())
        return;
    ServerSendMessage(connectionId, GameNetworkingConsts::UpdateServerInfo, 0, Engine::DeliveryMethod::ReliableOrdered,
                      [this](Engine::BinaryWriter& writer) { WriteServerInfo(writer); });
}

void BaseGameNetworkManager::SendTimeOfDay()
{
    if (!IsServer())
        return;
    // Sent unreliably: each message carries the complete time, so a lost one is made good by the
    // next.
    ServerSendMessageToAll(GameNetworkingConsts::UpdateTimeOfDay, 0, Engine::DeliveryMethod::Unreliable,
                           [this](Engine::BinaryWriter& writer) { WriteTimeOfDay(writer); });
}

void BaseGameNetworkManager::SendTimeOfDay(Engine::ConnectionId connectionId)
{
    if (!IsServer())
        return;
    ServerSendMessage(connectionId, GameNetworkingConsts::UpdateTimeOfDay, 0, Engine::DeliveryMethod::Unreliable,
                      [this](Engine::BinaryWriter& writer) { WriteTimeOfDay(writer); });
}

void BaseGameNetworkManager::WriteServerInfo(Engine::BinaryWriter& writer)
{
    UpdateServerInfoMessage message;
    message.serverType = ServerType();
    message.channelId = ChannelId;
    message.channelTitle = ChannelTitle;
    message.channelDescription = ChannelDescription;
    message.Serialize(writer);
}

bool BaseGameNetworkManager::WriteMapInfo(Engine::BinaryWriter& writer)
{
    // A lobby writes no map section at all, and ReadMapInfo skips it on the same test. Both ends
    // must agree on being a lobby, or the fields that follow shift.
    if (IsLobby())
        return true;
    const Engine::Ref<BaseMapInfo>& map = CurrentMapInfo();
    if (!map) {
        Engine::Log::Error(LogTag, "No map info is set on this game server, a client cannot enter it.");
        return false;
    }
    UpdateMapInfoMessage message;
    message.mapName = map->Id();
    // The class name lets the client check that its own map object is of the same type before it
    // reads that type's data.
    message.className = std::string(Engine::TypeOf(*map).FullName());
    message.Serialize(writer);
    // The order is header, map data, extension hooks, components. ReadMapInfo goes through the
    // same steps, and anything a hook or component writes must be read by its counterpart.
    map->Serialize(writer);
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "WriteMapInfoExtra", writer);
    ForEachComponent([&](BaseGameNetworkManagerComponent& component) { component.WriteMapInfoExtra(*this, writer); });
    return true;
}

void BaseGameNetworkManager::WriteTimeOfDay(Engine::BinaryWriter& writer)
{
    UpdateTimeOfDayMessage message;
    // Without a clock the message is still written with its default time, so the reader finds the
    // section it expects.
    if (Engine::Ref<BaseDayNightTimeUpdater> clock = base_game_network_manager_server_info_cpp::Clock())
        message.timeOfDay = clock->TimeOfDay();
    message.Serialize(writer);
}

void BaseGameNetworkManager::ReadServerInfo(Engine::BinaryReader& reader)
{
    UpdateServerInfoMessage message;
    message.Deserialize(reader);
    SetServerType(message.serverType);
    ChannelId = message.channelId;
    ChannelTitle = message.channelTitle;
    ChannelDescription = message.channelDescription;
}

bool BaseGameNetworkManager::ReadMapInfo(Engine::BinaryReader& reader)
{
    // Reports true because the section is absent, not broken, so the caller may go on reading.
    if (IsLobby())
        return true;
    UpdateMapInfoMessage message;
    message.Deserialize(reader);
    // Looks the map up by name among the local maps; afterwards the current map is either that
    // entry or empty.
    SetMapInfo(message.mapName);
    const Engine::Ref<BaseMapInfo>& map = CurrentMapInfo();
    if (!map) {
        Engine::Log::Error(LogTag,
                           "Cannot find map info: {}, it will create new map info to use, it can affect players' "
                           "experience.",
                           message.mapName);
        Engine::Ref<MapInfo> fresh = Engine::DataAsset::Create<MapInfo>(message.mapName);
        fresh->SetId(message.mapName);
        SetCurrentMapInfo(fresh);
        return false;
    }
    const std::string_view localClassName = Engine::TypeOf(*map).FullName();
    // The local map remains current, but the received data is not applied to it: another class
    // could read a different number of bytes.
    if (localClassName != message.className) {
        Engine::Log::Error(LogTag, "Invalid map info expect: {}, found {}, it can affect players' experience.",
                           message.className, localClassName);
        return false;
    }
    map->Deserialize(reader);
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "ReadMapInfoExtra", reader);
    ForEachComponent([&](BaseGameNetworkManagerComponent& component) { component.ReadMapInfoExtra(*this, reader); });
    return true;
}

void BaseGameNetworkManager::ReadTimeOfDay(Engine::BinaryReader& reader)
{
    UpdateTimeOfDayMessage message;
    // The message is read even when there is no clock, so the reader moves past it.
    message.Deserialize(reader);
    if (Engine::Ref<BaseDayNightTimeUpdater> clock = base_game_network_manager_server_info_cpp::Clock())
        clock->SetTimeOfDay(message.timeOfDay);
}

void BaseGameNetworkManager::HandleUpdateServerInfoAtClient(Engine::MessageContext& context)
{
    // A host is server and client at once; applying its own message would overwrite the state it
    // was made from.
    if (!IsServer())
        ReadServerInfo(context.reader);
}

void BaseGameNetworkManager::HandleUpdateMapInfoAtClient(Engine::MessageContext& context)
{
    if (!IsServer())
        ReadMapInfo(context.reader);
}

void BaseGameNetworkManager::HandleUpdateTimeOfDayAtClient(Engine::MessageContext& context)
{
    if (!IsServer())
        ReadTimeOfDay(context.reader);
}

Engine::Task<bool> BaseGameNetworkManager::DeserializeEnterGameData(Engine::ConnectionId connectionId,
                                                                    std::vector<std::uint8_t> data)
{
    // The answer carries the map: a game server that has none cannot tell the client where it is.
    if (IsGame() && !CurrentMapInfo()) {
        Engine::Log::Error(LogTag, "Refused connection {} entering the game: no map info is set on this server.",
                           connectionId);
        co_return false;
    }
    co_return co_await Engine::NetworkManager::DeserializeEnterGameData(connectionId, std::move(data));
}

void BaseGameNetworkManager::SerializeEnterGameResponse(Engine::ConnectionId connectionId, Engine::BinaryWriter& writer)
{
    // The base part must stay first and the three sections must keep this order, since
    // DeserializeEnterGameResponse reads them in sequence.
    Engine::NetworkManager::SerializeEnterGameResponse(connectionId, writer);
    WriteServerInfo(writer);
    WriteMapInfo(writer);
    WriteTimeOfDay(writer);
}

void BaseGameNetworkManager::OnServerClientEntered(Engine::ConnectionId connectionId)
{
    Engine::NetworkManager::OnServerClientEntered(connectionId);
    // These repeat the sections of the enter-game response as ordinary messages, after the base
    // class has handled the entry. A client that had to stop reading the response early still gets
    // the time of day this way.
    SendServerInfo(connectionId);
    SendMapInfo(connectionId);
    SendTimeOfDay(connectionId);
}

void BaseGameNetworkManager::DeserializeEnterGameResponse(Engine::BinaryReader& reader)
{
    // Runs for a host as well, so the base class always sees its part of the response before the
    // early return.
    Engine::NetworkManager::DeserializeEnterGameResponse(reader);
    if (IsServer())
        return;  // a host keeps its own state
    ReadServerInfo(reader);
    // A map section that could not be applied leaves its bytes unread; the time of day behind them would be read
    // from the wrong place, and message 112 brings it right after.
    if (ReadMapInfo(reader))
        ReadTimeOfDay(reader);
}

}  // namespace Korvane
