// What a client sends a map server with its connection: the enter-game data (user id, access token, character id,
// channel password), the client-ready data (the first three) and a warp message's body. Each reader ends in a
// record or in nothing, and what it read writes a form that reads back to the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/binary.h"
#include "services/mmo/map/map_connection_data.h"

namespace fuzz_map_enter_game {

using Korvane::MMO::MapConnectionData;

std::vector<std::uint8_t> Written(const MapConnectionData& data, bool enterGame)
{
    Engine::BinaryWriter writer;
    if (enterGame)
        data.WriteEnterGame(writer);
    else
        data.WriteClientReady(writer);
    return writer.TakeData();
}

std::optional<MapConnectionData> Read(std::span<const std::uint8_t> bytes, bool enterGame)
{
    return enterGame ? MapConnectionData::ReadEnterGame(bytes) : MapConnectionData::ReadClientReady(bytes);
}

void Check(std::span<const std::uint8_t> bytes, bool enterGame)
{
    const std::optional<MapConnectionData> read = Read(bytes, enterGame);
    if (!read)
        return;
    // What was read writes a form that reads back to the same values.
    const std::vector<std::uint8_t> written = Written(*read, enterGame);
    const std::optional<MapConnectionData> again = Read(written, enterGame);
    if (!again || again->userId != read->userId || again->accessToken != read->accessToken ||
        again->selectCharacterId != read->selectCharacterId || again->channelPassword != read->channelPassword)
        std::abort();
}

void CheckWarp(std::span<const std::uint8_t> bytes)
{
    Korvane::MMO::MMOWarpMessage message;
    try {
        Engine::BinaryReader reader(bytes);
        message.Deserialize(reader);
    } catch (const Engine::ReadError&) {
        return;
    }
    Engine::BinaryWriter writer;
    message.Serialize(writer);
    Korvane::MMO::MMOWarpMessage again;
    const std::vector<std::uint8_t> written = writer.TakeData();
    Engine::BinaryReader reader(written);
    again.Deserialize(reader);
    if (again.networkAddress != message.networkAddress || again.networkPort != message.networkPort)
        std::abort();
}

}  // namespace fuzz_map_enter_game

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    fuzz_map_enter_game::Check(bytes, true);
    fuzz_map_enter_game::Check(bytes, false);
    fuzz_map_enter_game::CheckWarp(bytes);
    return 0;
}
