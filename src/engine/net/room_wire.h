#pragma once

#include "engine/net/room_state.h"
#include "engine/net/room_value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

/// The frames that a room client and the room service exchange, one to a binary WebSocket message. The first byte
/// names the frame; integers are packed, texts and byte arrays carry their length. Readers are bounded and throw
/// ReadError (short data) or RoomValueError (data that does not fit) and never allocate ahead of the bytes.
namespace Engine::RoomWire {

enum class JoinMode : std::uint8_t { Create, JoinOrCreate, JoinById };

/// The first frame on a connection: which room, with which options and token.
struct JoinRequest {
    JoinMode mode = JoinMode::JoinOrCreate;
    std::string target;  ///< The room name, or its id for JoinById.
    std::optional<std::string> token;
    RoomValue options = RoomValue::MakeRecord();
};
struct SendMessage {
    RoomMessageType type = RoomMessageType(0);
    RoomValue value;
};
struct LeaveRequest {
    bool consented = true;
};
using ClientFrame = std::variant<JoinRequest, SendMessage, LeaveRequest>;

/// The join's answer: the room and its state's schema and present state.
struct Joined {
    std::string roomId;
    std::string roomName;
    std::string sessionId;
    std::shared_ptr<RoomStateNode> state;
};
/// A refused join, with the service's numeric code.
struct Refused {
    std::int32_t code = 0;
    std::string text;
};
using ServiceMessage = SendMessage;
struct Patch {
    std::vector<RoomStateChange> changes;
};
using ServiceFrame = std::variant<Joined, Refused, ServiceMessage, Patch>;

std::vector<std::uint8_t> Write(const ClientFrame& frame);
/// Joined, Refused and ServiceMessage frames; a Patch goes through WritePatch.
std::vector<std::uint8_t> Write(const ServiceFrame& frame);
/// Writes the changes, each addressed in `state` as the earlier ones left it, and applies them to `state`.
std::vector<std::uint8_t> WritePatch(RoomStateNode& state, const Patch& patch);

ClientFrame ReadClientFrame(std::span<const std::uint8_t> data);
/// A patch is read against `schema` (the joined room's); without one only a Joined or Refused frame reads.
ServiceFrame ReadServiceFrame(std::span<const std::uint8_t> data, const std::shared_ptr<const RoomSchema>& schema);

}  // namespace Engine::RoomWire
