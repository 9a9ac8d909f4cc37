#pragma once

#include "engine/base/binary.h"
#include "engine/net/net_types.h"

#include <tsl/ordered_map.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Korvane {

/// One member of a voice room, also an entry of the member list that the relay sends.
struct ClientData {
    Engine::ConnectionId connectionId = 0;
    std::string roomName;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::string payload;  ///< Free text of the client; the game puts the party id there in decimal.

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
};

/// A position as three floats and a rotation as four (x, y, z, w), as every relay message writes them.
void WriteTransform(Engine::BinaryWriter& writer, glm::vec3 position, glm::quat rotation);

/// Message ids of the relay connection; they sit above the networking layer's own.
namespace VoiceRelayOpcodes {
inline constexpr std::uint16_t OPCODE_JOIN = 101;
inline constexpr std::uint16_t OPCODE_SET_TRANSFORM = 102;
inline constexpr std::uint16_t OPCODE_SET_PAYLOAD = 103;
inline constexpr std::uint16_t OPCODE_SYNC_CLIENTS = 104;
}  // namespace VoiceRelayOpcodes

/// The relay server's room bookkeeping, apart from its sockets so that it can be driven by bytes alone.
/// A connection is in at most one room, and in a room's set exactly while `joinedClients` holds it with that
/// room's name. A room exists while it has a member: a client naming room after room leaves nothing behind.
/// Readers take untrusted bytes: a message that is short, long or has over-long texts changes nothing.
class VoiceRelayRooms {
public:
    /// Longest room name and payload taken; a JOIN or SET_PAYLOAD with a longer one is dropped.
    static constexpr std::size_t maxTextBytes = 256;

    /// JOIN from a connection: leaves any earlier room, then joins the named one. False when the message was
    /// malformed (the connection is then in no room).
    bool OnJoin(Engine::ConnectionId id, Engine::BinaryReader& reader);
    /// SET_TRANSFORM and SET_PAYLOAD; false when malformed or the connection has not joined.
    bool OnSetTransform(Engine::ConnectionId id, Engine::BinaryReader& reader);
    bool OnSetPayload(Engine::ConnectionId id, Engine::BinaryReader& reader);
    void RemoveClient(Engine::ConnectionId id);
    void Clear();

    /// The SYNC_CLIENTS body of one room: its members in joining order, written once for all of them.
    std::vector<std::uint8_t> WriteSync(const std::vector<Engine::ConnectionId>& members) const;

    const tsl::ordered_map<Engine::ConnectionId, ClientData>& JoinedClients() const { return joinedClients; }
    const tsl::ordered_map<std::string, std::vector<Engine::ConnectionId>>& ClientsByRoomName() const
    {
        return clientsByRoomName;
    }

    /// A received SYNC_CLIENTS list; nothing when the bytes are not one.
    static std::optional<std::vector<ClientData>> ReadSync(Engine::BinaryReader& reader);

private:
    tsl::ordered_map<Engine::ConnectionId, ClientData> joinedClients;
    tsl::ordered_map<std::string, std::vector<Engine::ConnectionId>> clientsByRoomName;
};

/// Settings read from the relay's configuration file; an absent or null key keeps the authored value.
struct VoiceRelayConfig {
    std::optional<std::int32_t> networkPort;
    std::optional<std::int32_t> maxConnections;
    std::optional<std::string> bindAddress;  ///< The address the relay listens on; absent listens on every one.

    /// Throws std::runtime_error when the text is not such a JSON object.
    static VoiceRelayConfig Parse(const std::string& text);
};

}  // namespace Korvane
