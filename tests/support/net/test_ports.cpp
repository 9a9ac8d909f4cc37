#include "support/net/test_ports.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <mutex>
#include <stdexcept>

namespace Engine::Testing {

namespace test_ports {

// Ports below this are left to the fixed ports of tests, the game's own defaults among them.
constexpr int Lowest = 10000;
constexpr int Highest = 65535;
// Where each process starts: a block of this many ports per process, picked by its id.
constexpr int BlockSize = 64;

struct Range {
    int first = Lowest;
    int last = Highest;
};

// The widest stretch of [Lowest, Highest] outside the kernel's range for outgoing sockets.
Range OutsideOutgoingRange()
{
    int low = 32768, high = 60999;
    std::ifstream file("/proc/sys/net/ipv4/ip_local_port_range");
    if (!(file >> low >> high) || low > high) {
        low = 32768;
        high = 60999;
    }
    const Range below{Lowest, low - 1};
    const Range above{high + 1, Highest};
    const int belowSize = below.last - below.first + 1;
    const int aboveSize = above.last - above.first + 1;
    if (belowSize < BlockSize && aboveSize < BlockSize)
        return {};  // the whole range is shared: free ports are still looked for, only less safely
    return belowSize >= aboveSize ? below : above;
}

bool Bindable(int type, std::uint16_t port)
{
    const int socketId = ::socket(AF_INET, type, 0);
    if (socketId < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    const bool bound = ::bind(socketId, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socketId);
    return bound;
}

}  // namespace test_ports

std::uint16_t FreeTestPort()
{
    static std::mutex mutex;
    static const test_ports::Range range = test_ports::OutsideOutgoingRange();
    static const int size = range.last - range.first + 1;
    static int next = static_cast<int>(::getpid() % (size / test_ports::BlockSize)) * test_ports::BlockSize;
    std::lock_guard lock(mutex);
    for (int tried = 0; tried < size; ++tried) {
        const auto port = static_cast<std::uint16_t>(range.first + next);
        next = (next + 1) % size;
        if (test_ports::Bindable(SOCK_DGRAM, port) && test_ports::Bindable(SOCK_STREAM, port))
            return port;
    }
    throw std::runtime_error("no free port for a test");
}

std::uint16_t StartOnFreeTestPort(const std::function<bool(std::uint16_t port)>& start, int attempts)
{
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const std::uint16_t port = FreeTestPort();
        if (start(port))
            return port;
    }
    return 0;
}

}  // namespace Engine::Testing
