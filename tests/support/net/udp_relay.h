#pragma once

#include <cstdint>
#include <memory>

namespace Engine::Testing {

/// How the relay spoils traffic; each datagram, in either direction, is judged on its own.
struct RelayConditions {
    int delayMs = 0;           ///< Every datagram waits this long...
    int jitterMs = 0;          ///< ...plus up to this much more, so datagrams overtake each other.
    double lossRate = 0;       ///< Share of datagrams dropped.
    double duplicateRate = 0;  ///< Share of the delivered ones that arrive twice.
    /// When not 0, each direction carries at most this many bytes a second: a datagram waits its turn behind those
    /// sent before it, and one that would wait longer than maxQueueMs is dropped, as by a full router queue.
    int bytesPerSecond = 0;
    int maxQueueMs = 1000;
    std::uint32_t seed = 0x5EED;  ///< The same seed spoils the same way.
};

/// A datagram proxy on 127.0.0.1: peers send to Port() and the relay forwards to the target port from a
/// socket of its own per peer, and the answers back, under the conditions. Runs on its own thread from
/// construction until destruction; Port() is 0 when no socket could be opened.
class UdpRelay {
public:
    UdpRelay(std::uint16_t targetPort, RelayConditions conditions);
    ~UdpRelay();
    UdpRelay(const UdpRelay&) = delete;
    UdpRelay& operator=(const UdpRelay&) = delete;

    std::uint16_t Port() const;
    /// Conditions for the datagrams that arrive from now on; those already under way keep theirs.
    void Change(RelayConditions conditions);
    /// While cut, every datagram either way is dropped, as by a link that went down.
    void Cut(bool cut);
    /// Datagrams from the peers that a cut dropped.
    std::uint64_t CutFromPeers() const;
    std::uint64_t Forwarded() const;
    std::uint64_t Dropped() const;
    std::uint64_t Duplicated() const;
    /// Bytes of the datagrams that arrived from the target, those dropped too.
    std::uint64_t BytesFromTarget() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace Engine::Testing
