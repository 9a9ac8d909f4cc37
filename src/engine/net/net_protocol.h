#pragma once

#include <cstdint>

namespace Engine::NetProtocol {

/// Every datagram of the message layer starts with this byte, then holds frames:
/// kind (byte), body length (packed uint), body.
inline constexpr std::uint8_t DatagramMark = 0xD7;
/// Raised whenever the frame layout changes; peers that differ are refused.
inline constexpr std::uint32_t Version = 1;

enum class FrameKind : std::uint8_t {
    Hello = 1,  ///< client: packed uint layer version, string application version
    HelloAccepted = 2,
    Ping = 3,         ///< packed long sender time
    Pong = 4,         ///< packed long the time from the ping
    Message = 5,      ///< ushort id, payload
    Request = 6,      ///< byte space, ushort id, packed uint serial, payload
    Response = 7,     ///< byte space, ushort id, packed uint serial, byte code, payload
    SceneChange = 8,  ///< server: string scene name
    NotReady = 9,     ///< client
};

/// Request ids of the layer's own handshake live apart from the game's.
enum class RequestSpace : std::uint8_t { Game = 0, BuiltIn = 1 };
inline constexpr std::uint16_t EnterGameRequestId = 1;
inline constexpr std::uint16_t ClientReadyRequestId = 2;

/// First byte of the data sent with a server-side disconnect.
enum class DisconnectKind : std::uint8_t { Kicked = 0, Rejected = 1 };

}  // namespace Engine::NetProtocol
