#pragma once

#include "engine/base/ref.h"
#include "services/voice/player_voice_link.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Korvane::MMO {

class MapNetworkManager;

/// The voice room of the map played online: the relay that the client configuration names and the channel of the
/// game map server that the client is connected to. Voice connects only in a game map, never in the lobby, and not
/// before the configuration has named a relay.
class MapVoiceChatRoomSource : public IVoiceChatRoomSource {
public:
    explicit MapVoiceChatRoomSource(Engine::Ref<MapNetworkManager> manager);

    void SetRelay(std::string address, std::uint16_t port);

    bool IsInMap() const override;
    std::string RelayAddress() const override { return _relayAddress; }
    std::uint16_t RelayPort() const override { return _relayPort; }
    std::optional<std::string> ChannelId() const override;

private:
    Engine::Ref<MapNetworkManager> _manager;
    std::string _relayAddress;
    std::uint16_t _relayPort = 0;
};

}  // namespace Korvane::MMO
