#pragma once

#include <cstdint>
#include <functional>

namespace Engine::Testing {

/// A port for a test's server or listener that no socket on the machine holds right now (a UDP and a TCP socket
/// are bound to it on every address and let go to see). Ports come from below the range the kernel hands outgoing
/// sockets, so no client of any process takes one later; each process starts at its own place in that range and
/// moves on from there, so that test programs run side by side rarely try the same ones. Throws when none is free.
std::uint16_t FreeTestPort();

/// Calls `start` with free ports until it returns true, at most `attempts` times, and returns the port it started
/// on, or 0. For a server that can tell that its start failed: another process may still take the port between the
/// look and the start.
std::uint16_t StartOnFreeTestPort(const std::function<bool(std::uint16_t port)>& start, int attempts = 20);

}  // namespace Engine::Testing
