/*
 * Derives the voice room's state from the network manager on each query and stores only the relay
 * given to SetRelay.
 */
#include "services/mmo/map/map_voice_room_source.h"

#include "game/instance/game_instance.h"
#include "services/mmo/map/map_network_manager.h"

namespace Korvane::MMO {

MapVoiceChatRoomSource::MapVoiceChatRoomSource(Engine::Ref<MapNetworkManager> manager) : _manager(std::move(manager)) {}

void MapVoiceChatRoomSource::SetRelay(std::string address, std::uint16_t port)
{
    _relayAddress = std::move(address);
    _relayPort = port;
}

bool MapVoiceChatRoomSource::IsInMap() const
{
    return _manager && _manager->IsClientConnected() && _manager->IsGame() && !_relayAddress.empty() && _relayPort != 0;
}

std::optional<std::string> MapVoiceChatRoomSource::ChannelId() const
{
    // Without a client role there is no channel; otherwise an empty channel on the manager gives
    // way to the one selected in GameInstance.
    if (!_manager || !_manager->IsClient())
        return std::nullopt;
    return _manager->ChannelId.empty() ? GameInstance::SelectedChannelId() : _manager->ChannelId;
}

}  // namespace Korvane::MMO
