/*
 * Encodes and decodes the warp message and the identity strings a client sends when it connects.
 * The enter-game form is the client-ready form with a password at the end, so one writer builds on
 * the other and both readers share Read. Read turns malformed data into an empty result, while
 * MMOWarpMessage::Deserialize lets ReadError through to its caller.
 */
#include "services/mmo/map/map_connection_data.h"

namespace Korvane::MMO {

void MMOWarpMessage::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutString(networkAddress);
    writer.PutInt(networkPort);
}

void MMOWarpMessage::Deserialize(Engine::BinaryReader& reader)
{
    networkAddress = reader.GetString();
    // The port is taken as it comes; SwitchServer checks its range before use.
    networkPort = reader.GetInt();
}

void MapConnectionData::WriteClientReady(Engine::BinaryWriter& writer) const
{
    writer.PutString(userId);
    writer.PutString(accessToken);
    writer.PutString(selectCharacterId);
}

void MapConnectionData::WriteEnterGame(Engine::BinaryWriter& writer) const
{
    WriteClientReady(writer);
    writer.PutString(channelPassword);
}

namespace map_connection_data_cpp {

std::optional<MapConnectionData> Read(std::span<const std::uint8_t> data, bool withPassword)
{
    try {
        Engine::BinaryReader reader(data);
        MapConnectionData read;
        read.userId = reader.GetString();
        read.accessToken = reader.GetString();
        read.selectCharacterId = reader.GetString();
        if (withPassword)
            read.channelPassword = reader.GetString();
        // This also keeps the two forms apart: even an empty password leaves its 2-byte length
        // behind when read as client-ready data.
        if (reader.Remaining() != 0)
            return std::nullopt;
        return read;
    } catch (const Engine::ReadError&) {
        return std::nullopt;
    }
}

}  // namespace map_connection_data_cpp

std::optional<MapConnectionData> MapConnectionData::ReadClientReady(std::span<const std::uint8_t> data)
{
    return map_connection_data_cpp::Read(data, false);
}

std::optional<MapConnectionData> MapConnectionData::ReadEnterGame(std::span<const std::uint8_t> data)
{
    return map_connection_data_cpp::Read(data, true);
}

}  // namespace Korvane::MMO
