#pragma once

#include "engine/base/binary.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Korvane::MMO {

/// Message 101: the map server that a client is to connect to next.
struct MMOWarpMessage {
    std::string networkAddress;
    std::int32_t networkPort = 0;

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
};

/// What a client sends with its connection: user id, access token and selected character id; the enter-game data
/// adds the channel password. Strings with a 16-bit length, as every string of the game protocol.
struct MapConnectionData {
    std::string userId;
    std::string accessToken;
    std::string selectCharacterId;
    std::string channelPassword;

    void WriteClientReady(Engine::BinaryWriter& writer) const;
    void WriteEnterGame(Engine::BinaryWriter& writer) const;
    /// Nothing for data that is cut short, too long or has bytes left over.
    static std::optional<MapConnectionData> ReadClientReady(std::span<const std::uint8_t> data);
    static std::optional<MapConnectionData> ReadEnterGame(std::span<const std::uint8_t> data);
};

}  // namespace Korvane::MMO
