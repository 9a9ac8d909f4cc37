#pragma once

#include <cstdint>
#include <string_view>

namespace Engine {

/// A peer's id on one server. Ids of remote peers are >= 0; the server itself is ServerConnectionId.
using ConnectionId = std::int64_t;
inline constexpr ConnectionId ServerConnectionId = -1;
/// Names no peer at all; sends to it fail.
inline constexpr ConnectionId NoConnection = -2;

/// How a message travels. Sequenced traffic drops packets older than one already delivered on the
/// same channel; Unreliable may arrive in any order or not at all.
enum class DeliveryMethod : std::uint8_t {
    ReliableUnordered = 0,
    Sequenced = 1,
    ReliableOrdered = 2,
    ReliableSequenced = 3,
    Unreliable = 4,
};

inline constexpr std::uint8_t ChannelCount = 8;

enum class DisconnectReason : std::uint8_t {
    ConnectionFailed = 0,
    Timeout = 1,
    HostUnreachable = 2,
    NetworkUnreachable = 3,
    RemoteConnectionClose = 4,
    DisconnectPeerCalled = 5,
    ConnectionRejected = 6,
    InvalidProtocol = 7,
    UnknownHost = 8,
    Reconnect = 9,
    PeerToPeerConnection = 10,
    PeerNotFound = 11,
};

std::string_view ToString(DisconnectReason reason);
bool IsReliable(DeliveryMethod method);

}  // namespace Engine
