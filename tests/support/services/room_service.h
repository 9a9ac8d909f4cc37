#pragma once

#include "engine/net/room_value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine::Testing {

/// A message that the service received from a member.
struct RoomServiceReceived {
    std::string roomName;
    std::string roomId;
    std::string sessionId;
    RoomMessageType type = RoomMessageType(0);
    RoomValue value;
};

/// The refusal codes of the stand-in.
namespace RoomServiceCode {
inline constexpr int UnknownRoomName = 4210;
inline constexpr int NoSuchRoom = 4212;
inline constexpr int TokenRefused = 4215;
inline constexpr int Kicked = 4001;
}  // namespace RoomServiceCode

/// The realtime room service, stood in for on 127.0.0.1 at a free port, in memory, on a thread of its own. It hosts
/// the rooms that the system joins: "gate-room" (members present the application secret; a broadcast, message 4,
/// goes to every other member), "party-match-making-room" (members, leader and settings in its state; kick, leader,
/// settings and start from the leader, chat and ready from anyone) and "user-notification". Every member message is
/// recorded. It starts with Start and stops when destroyed.
class RoomService {
public:
    struct Settings {
        std::string appSecret = "plomby";
        /// The user id of an access token; none refuses the token. By default every non-empty token is its own user.
        std::function<std::optional<std::string>(const std::string& token)> userOfToken;
    };

    RoomService();
    explicit RoomService(Settings settings);
    ~RoomService();
    RoomService(const RoomService&) = delete;
    RoomService& operator=(const RoomService&) = delete;

    void Start();
    int Port() const;
    /// "127.0.0.1:<port>", as a manager's address.
    std::string Address() const;

    /// Drops the members' links of the rooms of that name (only that session's, when given) without a close, as a
    /// lost network would.
    void CutLinks(const std::string& roomName, const std::string& sessionId = {});
    /// Sends a message to the members of the rooms of that name; with a user id only to that user's members.
    void SendToMembers(const std::string& roomName, RoomMessageType type, RoomValue value,
                       const std::string& userId = {});
    /// Sends a frame as it stands to the members of the rooms of that name.
    void SendRawToMembers(const std::string& roomName, std::vector<std::uint8_t> frame);

    std::vector<RoomServiceReceived> Received() const;
    std::size_t MemberCount(const std::string& roomName) const;
    std::vector<std::string> RoomIds(const std::string& roomName) const;
    /// Members that joined since the start, counting rejoins.
    int JoinCount(const std::string& roomName) const;

    struct State;

private:
    std::shared_ptr<State> _state;
};

}  // namespace Engine::Testing
