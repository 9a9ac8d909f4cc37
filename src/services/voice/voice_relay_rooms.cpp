/*
 * Keeps the server's voice rooms, defines the byte layout of member records and lists, and parses
 * the relay configuration. joinedClients holds one record per connection and clientsByRoomName
 * holds the ids in each room; joining and removing update both, and WriteSync depends on their
 * agreement. WriteSync on the server produces what ReadSync takes apart on the client.
 */
#include "services/voice/voice_relay_rooms.h"

#include "engine/net/net_value.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace Korvane {
namespace voice_relay_rooms_cpp {

void PutRotation(Engine::BinaryWriter& writer, glm::quat value)
{
    Engine::NetValue<glm::quat>::Write(writer, value);
}

glm::quat GetRotation(Engine::BinaryReader& reader)
{
    glm::quat value;
    Engine::NetValue<glm::quat>::Read(reader, value);
    return value;
}

/// A text of at most maxTextBytes, else a read error.
std::string GetShortText(Engine::BinaryReader& reader)
{
    std::string text = reader.GetString();
    // The limit counts bytes, so a UTF-8 text with accented letters reaches it with fewer
    // characters.
    if (text.size() > VoiceRelayRooms::maxTextBytes)
        throw Engine::ReadError("text too long");
    return text;
}

// Entry size at the least: id, two empty texts, vector and rotation.
constexpr std::size_t minEntryBytes = 1 + 2 + 12 + 16 + 2;

std::optional<std::int32_t> OptionalInt(const nlohmann::json& json, const char* key)
{
    // A missing key and an explicit null both mean "not configured". A value of the wrong type,
    // such as a text, throws and is handled in Parse.
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return std::nullopt;
    return it->get<std::int32_t>();
}

}  // namespace voice_relay_rooms_cpp

void WriteTransform(Engine::BinaryWriter& writer, glm::vec3 position, glm::quat rotation)
{
    writer.PutVec3(position);
    voice_relay_rooms_cpp::PutRotation(writer, rotation);
}

void ClientData::Serialize(Engine::BinaryWriter& writer) const
{
    // The layout has no field tags, so Deserialize must read the same fields in the same order.
    writer.PutPackedLong(connectionId);
    writer.PutString(roomName);
    writer.PutVec3(position);
    voice_relay_rooms_cpp::PutRotation(writer, rotation);
    writer.PutString(payload);
}

void ClientData::Deserialize(Engine::BinaryReader& reader)
{
    connectionId = reader.GetPackedLong();
    roomName = reader.GetString();
    position = reader.GetVec3();
    rotation = voice_relay_rooms_cpp::GetRotation(reader);
    payload = reader.GetString();
}

bool VoiceRelayRooms::OnJoin(Engine::ConnectionId id, Engine::BinaryReader& reader)
{
    // Leaving the old room first keeps a connection in one room at most; otherwise a second join
    // could list it twice.
    RemoveClient(id);
    ClientData data;
    data.connectionId = id;
    try {
        data.roomName = voice_relay_rooms_cpp::GetShortText(reader);
        data.position = reader.GetVec3();
        data.rotation = voice_relay_rooms_cpp::GetRotation(reader);
        data.payload = voice_relay_rooms_cpp::GetShortText(reader);
    } catch (const Engine::ReadError&) {
        return false;
    }
    // The first join creates the room. This must come before the next line, which moves the name
    // away with the record.
    clientsByRoomName[data.roomName].push_back(id);
    joinedClients.insert_or_assign(id, std::move(data));
    return true;
}

bool VoiceRelayRooms::OnSetTransform(Engine::ConnectionId id, Engine::BinaryReader& reader)
{
    auto it = joinedClients.find(id);
    if (it == joinedClients.end())
        return false;
    try {
        // Both values are read before either is stored, so a message that ends after the position
        // changes neither.
        const glm::vec3 position = reader.GetVec3();
        const glm::quat rotation = voice_relay_rooms_cpp::GetRotation(reader);
        it.value().position = position;
        it.value().rotation = rotation;
    } catch (const Engine::ReadError&) {
        return false;
    }
    return true;
}

bool VoiceRelayRooms::OnSetPayload(Engine::ConnectionId id, Engine::BinaryReader& reader)
{
    auto it = joinedClients.find(id);
    if (it == joinedClients.end())
        return false;
    try {
        // A short or overlong text throws before the assignment, so the old payload stays.
        it.value().payload = voice_relay_rooms_cpp::GetShortText(reader);
    } catch (const Engine::ReadError&) {
        return false;
    }
    return true;
}

void VoiceRelayRooms::RemoveClient(Engine::ConnectionId id)
{
    auto it = joinedClients.find(id);
    if (it == joinedClients.end())
        return;
    // Copied because the next line erases the record that holds the name.
    const std::string roomName = it->second.roomName;
    joinedClients.erase(it);
    auto room = clientsByRoomName.find(roomName);
    if (room == clientsByRoomName.end())
        return;
    std::erase(room.value(), id);
    // Empty rooms are dropped, so the server update sends no lists for them and unused names do
    // not pile up.
    if (room->second.empty())
        clientsByRoomName.erase(room);
}

void VoiceRelayRooms::Clear()
{
    joinedClients.clear();
    clientsByRoomName.clear();
}

std::vector<std::uint8_t> VoiceRelayRooms::WriteSync(const std::vector<Engine::ConnectionId>& members) const
{
    Engine::BinaryWriter writer;
    writer.PutInt(static_cast<std::int32_t>(members.size()));
    // at() throws if a listed id has no record, so both maps must agree. Three members give the
    // count 3 and then three records, in the room's order.
    for (const Engine::ConnectionId id : members)
        joinedClients.at(id).Serialize(writer);
    return writer.TakeData();
}

std::optional<std::vector<ClientData>> VoiceRelayRooms::ReadSync(Engine::BinaryReader& reader)
{
    try {
        auto list = reader.GetRecords<ClientData>(voice_relay_rooms_cpp::minEntryBytes);
        // Leftover bytes reject the whole list, so the client takes a list complete or not at all.
        if (!reader.AtEnd())
            return std::nullopt;
        return list;
    } catch (const Engine::ReadError&) {
        return std::nullopt;
    }
}

VoiceRelayConfig VoiceRelayConfig::Parse(const std::string& text)
{
    try {
        const nlohmann::json json = nlohmann::json::parse(text);
        // Valid JSON such as [1] is refused here. This error is not a JSON library exception, so
        // it passes the catch below unchanged.
        if (!json.is_object())
            throw std::runtime_error("the configuration is not a JSON object");
        VoiceRelayConfig config;
        config.networkPort = voice_relay_rooms_cpp::OptionalInt(json, "networkPort");
        config.maxConnections = voice_relay_rooms_cpp::OptionalInt(json, "maxConnections");
        if (const auto it = json.find("bindAddress"); it != json.end() && !it->is_null())
            config.bindAddress = it->get<std::string>();
        return config;
    } catch (const nlohmann::json::exception& error) {
        // Rethrown as a standard error, so callers need not know the JSON library.
        throw std::runtime_error(error.what());
    }
}

}  // namespace Korvane
