/*
 * One thread moves datagrams between peers and a target on loopback: poll finds the readable
 * sockets, Drain empties them, Schedule settles loss, delay and copies and queues the deliveries
 * by time, and SendDue sends those that are due. Peers talk to the front socket, while a socket
 * per peer faces the target, so the socket an answer arrives on tells which peer it is for. While
 * that thread runs, the maps, queue, random generator and link times are its own; the conditions
 * are shared under a mutex, and the flags and counters are atomic.
 */
#include "support/net/udp_relay.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <queue>
#include <random>
#include <thread>
#include <vector>

namespace Engine::Testing {

namespace udp_relay {

using Clock = std::chrono::steady_clock;

// Port 0 lets the kernel pick a free port, which PortOf reads back. The socket must be
// non-blocking: Drain reads until recvfrom fails and would otherwise hang the relay thread.
int OpenSocket(std::uint16_t port)
{
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}

std::uint16_t PortOf(int fd)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    return ntohs(address.sin_port);
}

// Both fields stay in network byte order, as the key only has to be distinct: the 32-bit address
// sits above the 16-bit port, so two different peers can't share one.
std::uint64_t KeyOf(const sockaddr_in& address)
{
    return (static_cast<std::uint64_t>(address.sin_addr.s_addr) << 16) | address.sin_port;
}

struct Delivery {
    Clock::time_point at;
    std::uint64_t order = 0;  // keeps equal times in arrival order
    int fromFd = -1;
    sockaddr_in to{};
    std::vector<std::uint8_t> bytes;

    // std::greater uses this to bring the earliest delivery to the top of the queue.
    bool operator>(const Delivery& other) const { return at != other.at ? at > other.at : order > other.order; }
};

}  // namespace udp_relay

struct UdpRelay::State {
    std::mutex conditionsLock;  // Change writes them from the caller's thread
    RelayConditions conditions;
    // When each direction's link is next free to take a datagram: towards the target, towards the peers.
    udp_relay::Clock::time_point linkFree[2];
    std::uint16_t targetPort = 0;
    int frontFd = -1;
    std::map<std::uint64_t, int> upstreamByPeer;  // peer address -> our socket towards the target
    // The reverse of upstreamByPeer, filled together with it. Run polls these sockets and the
    // destructor closes them; none is removed before that, so a peer keeps its socket for the
    // relay's life.
    std::map<int, sockaddr_in> peerByUpstream;
    std::priority_queue<udp_relay::Delivery, std::vector<udp_relay::Delivery>, std::greater<>> queue;
    std::mt19937 random;
    std::uint64_t order = 0;
    std::atomic<bool> running{true};
    std::atomic<bool> cut{false};
    std::atomic<std::uint64_t> forwarded{0}, dropped{0}, duplicated{0}, cutFromPeers{0}, bytesFromTarget{0};
    std::thread thread;

    void Schedule(int fromFd, const sockaddr_in& to, const std::uint8_t* data, std::size_t size)
    {
        // The sending socket gives the direction: answers leave through the front socket.
        const bool towardsPeers = fromFd == frontFd;
        if (towardsPeers)
            bytesFromTarget += size;
        // Comes before the random draws, so datagrams lost to a cut don't move the generator on.
        if (cut) {
            ++dropped;
            if (!towardsPeers)
                ++cutFromPeers;
            return;
        }
        RelayConditions now;
        {
            // One copy under the lock, so that a Change in the middle can't mix old and new
            // conditions for this datagram.
            std::lock_guard lock(conditionsLock);
            now = conditions;
        }
        std::uniform_real_distribution<double> chance(0.0, 1.0);
        // The draw is at least 0 and below 1: a rate of 0 drops nothing, a rate of 1 everything.
        if (chance(random) < now.lossRate) {
            ++dropped;
            return;
        }
        auto departs = udp_relay::Clock::now();
        if (now.bytesPerSecond > 0) {
            auto& free = linkFree[towardsPeers ? 1 : 0];
            auto start = std::max(departs, free);
            // A dropped datagram leaves the link time as it was, so it takes no bandwidth from
            // later ones.
            if (start - departs > std::chrono::milliseconds(now.maxQueueMs)) {
                ++dropped;
                return;
            }
            // At 100000 bytes a second, 1200 bytes take 12 ms, so three such datagrams arriving
            // together on an idle link depart after 12, 24 and 36 ms. The 64-bit product matters:
            // 65000 * 1000000 would overflow an int.
            free = start + std::chrono::microseconds(static_cast<std::int64_t>(size) * 1000000 / now.bytesPerSecond);
            departs = free;
        }
        // Drawn after the link time is booked, so a second copy uses no bandwidth. Each copy draws
        // its own jitter below and may arrive apart from the other.
        int copies = chance(random) < now.duplicateRate ? 2 : 1;
        duplicated += copies - 1;
        // The distribution needs its upper bound to be no less than 0, hence the max for a
        // negative jitter.
        std::uniform_int_distribution<int> jitter(0, std::max(0, now.jitterMs));
        for (int i = 0; i < copies; ++i) {
            udp_relay::Delivery delivery;
            delivery.at = departs + std::chrono::milliseconds(now.delayMs + jitter(random));
            delivery.order = order++;
            delivery.fromFd = fromFd;
            delivery.to = to;
            delivery.bytes.assign(data, data + size);
            queue.push(std::move(delivery));
        }
    }

    int UpstreamFor(const sockaddr_in& peer)
    {
        auto found = upstreamByPeer.find(udp_relay::KeyOf(peer));
        if (found != upstreamByPeer.end())
            return found->second;
        int fd = udp_relay::OpenSocket(0);
        if (fd < 0)
            return -1;
        // Only an opened socket is recorded, so after a failure the peer's next datagram tries
        // again.
        upstreamByPeer.emplace(udp_relay::KeyOf(peer), fd);
        peerByUpstream.emplace(fd, peer);
        return fd;
    }

    void Drain(int fd)
    {
        std::uint8_t buffer[65536];
        // The budget returns control to Run after 1000 datagrams, so a flood on one socket can't
        // hold up due deliveries or the other sockets.
        for (int budget = 1000; budget > 0; --budget) {
            sockaddr_in from{};
            socklen_t length = sizeof from;
            ssize_t got = ::recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
            // An empty datagram gives 0, not an error, and is passed on like the others.
            if (got < 0)
                return;
            if (fd == frontFd) {
                int upstream = UpstreamFor(from);
                if (upstream < 0)
                    continue;
                sockaddr_in target{};
                target.sin_family = AF_INET;
                target.sin_port = htons(targetPort);
                target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                Schedule(upstream, target, buffer, static_cast<std::size_t>(got));
            } else {
                Schedule(frontFd, peerByUpstream.at(fd), buffer, static_cast<std::size_t>(got));
            }
        }
    }

    void SendDue()
    {
        auto now = udp_relay::Clock::now();
        while (!queue.empty() && queue.top().at <= now) {
            const auto& delivery = queue.top();
            ::sendto(delivery.fromFd, delivery.bytes.data(), delivery.bytes.size(), 0,
                     reinterpret_cast<const sockaddr*>(&delivery.to), sizeof delivery.to);
            ++forwarded;
            // Pop comes last because `delivery` refers to the queue's own top element.
            queue.pop();
        }
    }

    void Run()
    {
        while (running) {
            // Built anew each pass, as Drain may add upstream sockets. The loop below walks this
            // list and not the map, which Drain can change meanwhile.
            std::vector<pollfd> fds;
            fds.push_back({frontFd, POLLIN, 0});
            for (auto& [fd, peer] : peerByUpstream)
                fds.push_back({fd, POLLIN, 0});
            int waitMs = 5;
            if (!queue.empty()) {
                auto until =
                    std::chrono::duration_cast<std::chrono::milliseconds>(queue.top().at - udp_relay::Clock::now());
                // Sleeps until the next delivery but at most 5 ms, so that a stop is noticed soon:
                // due in 2 ms waits 2, overdue waits 0.
                waitMs = static_cast<int>(std::clamp<std::int64_t>(until.count(), 0, 5));
            }
            if (::poll(fds.data(), fds.size(), waitMs) > 0)
                for (auto& entry : fds)
                    if (entry.revents & POLLIN)
                        Drain(entry.fd);
            SendDue();
        }
    }
};

UdpRelay::UdpRelay(std::uint16_t targetPort, RelayConditions conditions) : _state(std::make_unique<State>())
{
    _state->conditions = conditions;
    _state->targetPort = targetPort;
    _state->random.seed(conditions.seed);
    _state->frontFd = udp_relay::OpenSocket(0);
    // Started last, so that the thread finds the seed, port and socket already set without a lock.
    if (_state->frontFd >= 0)
        _state->thread = std::thread([state = _state.get()] { state->Run(); });
}

UdpRelay::~UdpRelay()
{
    // The thread must be joined before the sockets are closed, since it polls and sends on them
    // until Run returns.
    _state->running = false;
    if (_state->thread.joinable())
        _state->thread.join();
    for (auto& [fd, peer] : _state->peerByUpstream)
        ::close(fd);
    if (_state->frontFd >= 0)
        ::close(_state->frontFd);
}

std::uint16_t UdpRelay::Port() const
{
    return _state->frontFd >= 0 ? udp_relay::PortOf(_state->frontFd) : 0;
}

void UdpRelay::Change(RelayConditions conditions)
{
    std::lock_guard lock(_state->conditionsLock);
    // The generator is not seeded again here; `seed` counts only in the constructor.
    _state->conditions = conditions;
}

void UdpRelay::Cut(bool cut)
{
    // Schedule reads this as datagrams arrive, so deliveries already queued still go out.
    _state->cut = cut;
}

std::uint64_t UdpRelay::CutFromPeers() const
{
    return _state->cutFromPeers;
}

std::uint64_t UdpRelay::Forwarded() const
{
    return _state->forwarded;
}
std::uint64_t UdpRelay::Dropped() const
{
    return _state->dropped;
}
std::uint64_t UdpRelay::Duplicated() const
{
    return _state->duplicated;
}
std::uint64_t UdpRelay::BytesFromTarget() const
{
    return _state->bytesFromTarget;
}

}  // namespace Engine::Testing
