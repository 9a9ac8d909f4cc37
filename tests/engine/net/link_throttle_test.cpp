#include "engine/net/enet_transport.h"
#include "support/net/test_ports.h"
#include "support/net/udp_relay.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

namespace link_throttle_test {

using Clock = std::chrono::steady_clock;
using Engine::DeliveryMethod;

// What a game's link carries: every tick the server's state (sequenced) and an event (unreliable), the client's
// movement (sequenced), a reliable message either way now and then, and for a full link bulk unreliable data. Each
// payload starts with its kind and serial.
enum Kind : std::uint8_t { State, Event, Movement, Bulk, Reliable, KindCount };

struct Tally {
    std::vector<Clock::time_point> sent[KindCount];
    std::vector<bool> arrived[KindCount];

    void Send(Kind kind)
    {
        sent[kind].push_back(Clock::now());
        arrived[kind].push_back(false);
    }

    void Arrive(const std::vector<std::uint8_t>& data)
    {
        if (data.size() < 5 || data[0] >= KindCount)
            return;
        std::uint32_t serial = 0;
        std::memcpy(&serial, data.data() + 1, sizeof serial);
        if (serial < arrived[data[0]].size())
            arrived[data[0]][serial] = true;
    }

    /// The share of the packets of a kind sent from `from` until `to` that arrived.
    double Share(Kind kind, Clock::time_point from, Clock::time_point to) const
    {
        int made = 0, got = 0;
        for (std::size_t i = 0; i < sent[kind].size(); ++i)
            if (sent[kind][i] >= from && sent[kind][i] < to) {
                ++made;
                got += arrived[kind][i] ? 1 : 0;
            }
        return made == 0 ? 0.0 : double(got) / made;
    }
};

std::vector<std::uint8_t> Payload(Kind kind, std::uint32_t serial, std::size_t size)
{
    std::vector<std::uint8_t> bytes(std::max<std::size_t>(size, 5), 0x5a);
    bytes[0] = kind;
    std::memcpy(bytes.data() + 1, &serial, sizeof serial);
    return bytes;
}

// A server and a client of the reliable UDP transport, joined through a relay on the loopback.
struct Link {
    Engine::EnetTransport server;
    Engine::EnetTransport client;
    std::unique_ptr<Engine::Testing::UdpRelay> relay;
    Engine::ConnectionId peer = -1;
    bool connected = false;
    Tally toClient, toServer;
    std::uint64_t bytesOffered = 0;  // by the server

    bool Open()
    {
        Engine::ServerOptions options;
        options.bindAddress = "127.0.0.1";
        const std::uint16_t port = Engine::Testing::StartOnFreeTestPort([&](std::uint16_t free) {
            options.port = free;
            return server.StartServer(options);
        });
        if (port == 0)
            return false;
        relay = std::make_unique<Engine::Testing::UdpRelay>(port, Engine::Testing::RelayConditions{});
        if (relay->Port() == 0 || !client.StartClient("127.0.0.1", relay->Port()))
            return false;
        auto until = Clock::now() + std::chrono::seconds(10);
        while ((!connected || peer < 0) && Clock::now() < until) {
            Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return connected && peer >= 0;
    }

    void Poll()
    {
        server.Poll();
        Engine::TransportEvent event;
        while (server.ServerReceive(event)) {
            if (event.kind == Engine::TransportEvent::Kind::Connected)
                peer = event.connectionId;
            else if (event.kind == Engine::TransportEvent::Kind::Data)
                toServer.Arrive(event.data);
        }
        PollClient();
    }

    void PollClient()
    {
        client.Poll();
        Engine::TransportEvent event;
        while (client.ClientReceive(event)) {
            if (event.kind == Engine::TransportEvent::Kind::Connected)
                connected = true;
            else if (event.kind == Engine::TransportEvent::Kind::Data)
                toClient.Arrive(event.data);
        }
    }

    void ServerSends(Kind kind, DeliveryMethod method, std::size_t size)
    {
        server.ServerSend(peer, kind == Reliable ? 0 : 1, method,
                          Payload(kind, static_cast<std::uint32_t>(toClient.sent[kind].size()), size));
        toClient.Send(kind);
        bytesOffered += size;
    }

    void ClientSends(Kind kind, DeliveryMethod method, std::size_t size)
    {
        client.ClientSend(kind == Reliable ? 0 : 1, method,
                          Payload(kind, static_cast<std::uint32_t>(toServer.sent[kind].size()), size));
        toServer.Send(kind);
    }

    /// Plays for `seconds`: the server ticks 30 times a second, the client draws frames of `frameMs`, every
    /// `hitchEvery`-th of them (when not 0) taking `hitchMs` instead, as a loaded machine's do. `bulk` packets of
    /// 1000 bytes go with every tick on top of the state.
    void Play(double seconds, int frameMs, int hitchEvery = 0, int hitchMs = 0, int bulk = 0, int reliableEvery = 15)
    {
        const auto end = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        auto nextTick = Clock::now();
        auto nextFrame = Clock::now();
        int ticks = 0, frames = 0;
        while (Clock::now() < end) {
            const auto now = Clock::now();
            if (now >= nextTick) {
                server.Poll();
                Engine::TransportEvent event;
                while (server.ServerReceive(event))
                    if (event.kind == Engine::TransportEvent::Kind::Data)
                        toServer.Arrive(event.data);
                ServerSends(State, DeliveryMethod::Sequenced, 160);
                ServerSends(Event, DeliveryMethod::Unreliable, 60);
                for (int i = 0; i < bulk; ++i)
                    ServerSends(Bulk, DeliveryMethod::Unreliable, 1000);
                if (ticks % reliableEvery == 0)
                    ServerSends(Reliable, DeliveryMethod::ReliableOrdered, 120);
                server.SendQueued();
                ++ticks;
                nextTick += std::chrono::milliseconds(33);
            }
            if (now >= nextFrame) {
                PollClient();
                ClientSends(Movement, DeliveryMethod::Sequenced, 48);
                if (frames % 30 == 0)
                    ClientSends(Reliable, DeliveryMethod::ReliableOrdered, 80);
                client.SendQueued();
                ++frames;
                const bool hitch = hitchEvery > 0 && frames % hitchEvery == 0;
                nextFrame = Clock::now() + std::chrono::milliseconds(hitch ? hitchMs : frameMs);
            }
            std::this_thread::sleep_until(std::min(nextTick, nextFrame));
        }
    }
};

struct Case {
    const char* name;
    Engine::Testing::RelayConditions link;
    int hitchEvery, hitchMs;
};

// Links with round trips of 100 to 300 ms and a little loss, and a client's slow frames.
const Case Ordinary[] = {
    {"a_100_ms_round_trip", {.delayMs = 45, .jitterMs = 10, .lossRate = 0.02}, 0, 0},
    {"a_300_ms_round_trip", {.delayMs = 130, .jitterMs = 10, .lossRate = 0.03}, 0, 0},
    {"slow_frames_on_a_short_link", {.delayMs = 10, .jitterMs = 5}, 20, 120},
    {"slow_frames_on_a_200_ms_round_trip", {.delayMs = 90, .jitterMs = 20, .lossRate = 0.02}, 12, 100},
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

struct OrdinaryLink : testing::TestWithParam<Case> {};

// The unreliable state keeps flowing both ways from the moment the round trip rose: at most what the link loses,
// and what arrives too late for a sequenced channel, goes missing, and every reliable message arrives.
TEST_P(OrdinaryLink, UnreliableStateKeepsFlowingWhenTheRoundTripRises)
{
    const Case& c = GetParam();
    Link link;
    ASSERT_TRUE(link.Open());
    link.Play(2, 16);  // settles on the loopback's round trip of next to nothing
    link.relay->Change(c.link);
    const auto rose = Clock::now();
    link.Play(6, 16, c.hitchEvery, c.hitchMs);
    const auto measured = Clock::now();
    const auto roundTrip = link.client.ClientRoundTripTime();
    link.relay->Change({});
    link.Play(1.5, 16);  // what is still under way arrives
    const double kept = 1 - c.link.lossRate;
    const double state = link.toClient.Share(State, rose, measured);
    const double event = link.toClient.Share(Event, rose, measured);
    const double movement = link.toServer.Share(Movement, rose, measured);
    fmt::print("{}: state {:.2f} events {:.2f} movement {:.2f}; round trip {} ms\n", c.name, state, event, movement,
               roundTrip);
    EXPECT_GT(event, kept - 0.1);
    // A sequenced packet overtaken by a later one is dropped on arrival: jitter costs a few.
    EXPECT_GT(state, kept - 0.15);
    EXPECT_GT(movement, kept - 0.15);
    EXPECT_EQ(link.toClient.Share(Reliable, rose, measured), 1.0);
    EXPECT_EQ(link.toServer.Share(Reliable, rose, measured), 1.0);
}

INSTANTIATE_TEST_SUITE_P(LinkThrottle, OrdinaryLink, testing::ValuesIn(Ordinary),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A link that is full, where a queue builds up in front of it, still sheds: the server puts much less of its
// unreliable traffic on the wire than it is asked to send, so that the queue and the round trip stay short, and the
// reliable messages, one a tick, all arrive.
TEST(LinkThrottle, ALinkThatIsFullStillSheds)
{
    Link link;
    ASSERT_TRUE(link.Open());
    link.Play(2, 16);
    Engine::Testing::RelayConditions full{.delayMs = 30, .jitterMs = 5};
    full.bytesPerSecond = 70000;  // about two thirds of what the server sends
    full.maxQueueMs = 3000;
    link.relay->Change(full);
    link.Play(4, 16, 0, 0, 3, 1);
    const std::uint64_t offeredBefore = link.bytesOffered;
    const std::uint64_t wireBefore = link.relay->BytesFromTarget();
    const auto measured = Clock::now();
    link.Play(8, 16, 0, 0, 3, 1);
    const auto ended = Clock::now();
    const double offered = double(link.bytesOffered - offeredBefore) / 1000;
    const double onTheWire = double(link.relay->BytesFromTarget() - wireBefore) / 1000;
    const auto roundTrip = link.client.ClientRoundTripTime();
    link.relay->Change({});
    link.Play(5, 16);
    const double toClient = link.toClient.Share(Reliable, measured, ended);
    const double toServer = link.toServer.Share(Reliable, measured, ended);
    fmt::print(
        "full link: {:.0f} of the {:.0f} kB offered went out; bulk arrived {:.2f}, state {:.2f}; "
        "round trip {} ms\n",
        onTheWire, offered, link.toClient.Share(Bulk, measured, ended), link.toClient.Share(State, measured, ended),
        roundTrip);
    EXPECT_LT(onTheWire, offered * 0.85);
    EXPECT_LT(roundTrip, 1200);
    EXPECT_EQ(toClient, 1.0);
    EXPECT_EQ(toServer, 1.0);
}

}  // namespace link_throttle_test
