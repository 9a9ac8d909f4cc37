#pragma once

#include <cstdint>

// What the peer program and the tests that start it agree on.
namespace NetTestPeer {

inline constexpr std::uint16_t CommandMessage = 150;  ///< server -> client: string command
inline constexpr std::uint16_t BigMessage = 151;      ///< either way: bytes with length
inline constexpr std::uint16_t AskRequest = 200;      ///< client -> server: packed int, answered by its value
inline constexpr std::uint16_t UnservedRequest = 201;
inline constexpr std::uint16_t EchoRequest = 300;  ///< server -> client: packed int, answered with it plus one
inline constexpr int BigSize = 200 * 1024;

/// AskRequest values and how the test server answers them.
inline constexpr int AskSuccess = 1;
inline constexpr int AskError = 2;
inline constexpr int AskThrow = 4;
inline constexpr int AskNever = 5;

/// Floods the host on 127.0.0.1:`port` with connection requests that never complete and links that only acknowledge
/// for `seconds`, printing what it has done so far as a JSON line every second and at the end.
int RunJoinFlood(std::uint16_t port, int seconds);

}  // namespace NetTestPeer
