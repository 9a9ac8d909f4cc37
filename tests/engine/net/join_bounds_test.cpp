#include "engine/base/log.h"
#include "engine/net/enet_library.h"
#include "engine/net/enet_transport.h"
#include "engine/net/local_transport.h"
#include "engine/net/net_client.h"
#include "engine/net/net_server.h"

#include "support/net/test_ports.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace join_bounds_test {

using Bytes = std::vector<std::uint8_t>;
using Engine::NetProtocol::FrameKind;

// Counts the warnings whose text holds `part`.
class WarningCount {
public:
    explicit WarningCount(std::string part) : _part(std::move(part))
    {
        _listener = Engine::Log::AddListener([this](Engine::LogLevel level, std::string_view, std::string_view text) {
            if (level == Engine::LogLevel::Warning && text.find(_part) != std::string_view::npos)
                ++_count;
        });
    }
    ~WarningCount() { Engine::Log::RemoveListener(_listener); }
    int Count() const { return _count; }

private:
    std::string _part;
    int _count = 0;
    Engine::Log::ListenerId _listener{};
};

// Hosts that ask to connect once and never answer again: each leaves the server a handshake that never ends.
class HalfOpenPeers {
public:
    ~HalfOpenPeers()
    {
        for (ENetHost* host : _hosts)
            enet_host_destroy(host);
    }
    void Add(const char* from, std::uint16_t port, int count)
    {
        ENetAddress bind{};
        enet_address_set_host_ip(&bind, from);
        ENetAddress server{};
        enet_address_set_host_ip(&server, "127.0.0.1");
        server.port = port;
        for (int i = 0; i < count; ++i) {
            ENetHost* host = enet_host_create(&bind, 1, Engine::ChannelCount + 1, 0, 0);
            ASSERT_NE(host, nullptr);
            _hosts.push_back(host);
            ASSERT_NE(enet_host_connect(host, &server, Engine::ChannelCount + 1, 0), nullptr);
            enet_host_flush(host);
        }
    }

private:
    std::vector<ENetHost*> _hosts;
};

struct HalfOpenCase {
    const char* name;
    std::vector<std::pair<const char*, int>> flood;  ///< From which address, how many.
    std::int64_t handshakeTimeoutMs;
    const char* logged;  ///< Said once, however many took part.
};

class HalfOpen : public testing::TestWithParam<HalfOpenCase> {};

// A few dozen bytes of connection requests once kept every slot of the table for half a minute.
TEST_P(HalfOpen, RequestsThatNeverCompleteLeaveRoomForAGuestAndAreLoggedOnce)
{
    ASSERT_TRUE(Engine::EnsureEnetLibrary());
    WarningCount logged(GetParam().logged);
    Engine::EnetTransport server;
    Engine::ServerOptions options;
    options.bindAddress = "127.0.0.1";
    options.maxConnections = 2;
    options.handshakeTimeoutMs = GetParam().handshakeTimeoutMs;
    std::uint16_t port = Engine::Testing::StartOnFreeTestPort([&](std::uint16_t free) {
        options.port = free;
        return server.StartServer(options);
    });
    ASSERT_NE(port, 0);
    HalfOpenPeers flood;
    for (auto& [from, count] : GetParam().flood)
        flood.Add(from, port, count);
    // The flood lands first, then the guest comes.
    for (int i = 0; i < 20; ++i) {
        server.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(22));
    }
    Engine::EnetTransport guest;
    ASSERT_TRUE(guest.StartClient("127.0.0.1", port));
    bool joined = false;
    for (int i = 0; i < 600 && !joined; ++i) {
        server.Poll();
        guest.Poll();
        Engine::TransportEvent event;
        while (server.ServerReceive(event)) {}
        while (guest.ClientReceive(event))
            joined = joined || event.kind == Engine::TransportEvent::Kind::Connected;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(joined) << GetParam().name;
    EXPECT_EQ(logged.Count(), 1) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Each, HalfOpen,
    testing::Values(HalfOpenCase{"one address", {{"127.0.0.1", 20}}, 60000, "from 127.0.0.1 are over its share"},
                    HalfOpenCase{"many addresses",
                                 {{"127.0.0.2", 3}, {"127.0.0.3", 3}, {"127.0.0.4", 3}, {"127.0.0.5", 3}},
                                 60000,
                                 "over their bound"},
                    HalfOpenCase{"too slow", {{"127.0.0.2", 3}, {"127.0.0.3", 3}}, 200, "did not finish"}),
    [](const testing::TestParamInfo<HalfOpenCase>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

Bytes Datagram(FrameKind kind, const Bytes& body)
{
    Engine::BinaryWriter w;
    w.PutByte(Engine::NetProtocol::DatagramMark);
    w.PutByte(static_cast<std::uint8_t>(kind));
    w.PutPackedULong(body.size());
    w.PutRaw(body);
    return w.TakeData();
}

Bytes Hello()
{
    Engine::BinaryWriter w;
    w.PutPackedUInt(Engine::NetProtocol::Version);
    w.PutString("");
    return w.TakeData();
}

Bytes EnterRequest()
{
    Engine::BinaryWriter w;
    w.PutByte(static_cast<std::uint8_t>(Engine::NetProtocol::RequestSpace::BuiltIn));
    w.PutUShort(Engine::NetProtocol::EnterGameRequestId);
    w.PutPackedUInt(1);
    return w.TakeData();
}

// Peers that open a link and then stop at a step of joining, each answering the server's pings so that only the
// step's deadline can end them, beside a client that joins and plays. One that has entered may wait as long as it
// likes before it reports ready (a condition of its own may hold it), as long as it answers.
TEST(JoinSteps, APeerStuckAtAStepIsDroppedOnceItsTimeIsUpAndAPlayingClientStays)
{
    std::int64_t now = 1000;
    Engine::NetServer server(std::make_shared<Engine::LocalTransport>());
    server.SetClock([&] { return now; });
    Engine::ServerOptions options;
    options.port = 4747;
    ASSERT_TRUE(server.Start(options));
    server.ChangeScene("field");

    struct Stuck {
        const char* step;  ///< Where it stops; empty for one that has entered and waits.
        std::vector<Bytes> sends;
        Engine::LocalTransport link;
        Engine::ConnectionId id = -1;
    };
    Stuck stuck[] = {{"say hello", {}},
                     {"ask to enter", {Datagram(FrameKind::Hello, Hello())}},
                     {"", {Datagram(FrameKind::Hello, Hello()), Datagram(FrameKind::Request, EnterRequest())}}};
    Engine::NetClient player(std::make_shared<Engine::LocalTransport>());
    player.SetClock([&] { return now; });
    ASSERT_TRUE(player.Start("", 4747));

    auto step = [&] {
        for (Stuck& peer : stuck) {
            peer.link.Poll();
            Engine::TransportEvent event;
            while (peer.link.ClientReceive(event)) {
                // Every ping is answered, so that only the step's own time can end the peer.
                if (event.kind != Engine::TransportEvent::Kind::Data || event.data.size() < 3 ||
                    event.data[1] != static_cast<std::uint8_t>(FrameKind::Ping))
                    continue;
                Bytes pong = event.data;
                pong[1] = static_cast<std::uint8_t>(FrameKind::Pong);
                peer.link.ClientSend(0, Engine::DeliveryMethod::ReliableOrdered, pong);
            }
        }
        server.Update();
        player.Update();
    };
    for (Stuck& peer : stuck) {
        auto before = server.ConnectionIds();
        ASSERT_TRUE(peer.link.StartClient("", 4747));
        step();
        for (Engine::ConnectionId id : server.ConnectionIds())
            if (std::find(before.begin(), before.end(), id) == before.end())
                peer.id = id;
        for (const Bytes& bytes : peer.sends)
            peer.link.ClientSend(0, Engine::DeliveryMethod::ReliableOrdered, bytes);
        step();
        ASSERT_TRUE(server.HasConnection(peer.id)) << peer.step;
    }
    for (int i = 0; i < 10 && !player.IsReady(); ++i)
        step();
    ASSERT_TRUE(player.IsReady());

    std::vector<std::unique_ptr<WarningCount>> logged;
    for (Stuck& peer : stuck)
        logged.push_back(std::make_unique<WarningCount>(std::string("did not ") + peer.step));
    // Two minutes, a step a quarter second.
    for (int i = 0; i < 480; ++i) {
        now += 250;
        step();
    }
    for (std::size_t i = 0; i + 1 < std::size(stuck); ++i) {
        EXPECT_FALSE(server.HasConnection(stuck[i].id)) << stuck[i].step;
        EXPECT_EQ(logged[i]->Count(), 1) << stuck[i].step;
    }
    EXPECT_TRUE(server.HasConnection(stuck[2].id)) << "an entered peer that answers stays";
    EXPECT_TRUE(player.IsReady());
    EXPECT_EQ(server.ConnectionIds().size(), 2u);
}

// Links that never ask to enter once held every player slot; now a newcomer to a full table takes the slot of the one
// that has waited longest, while players keep theirs and a newcomer to a table of players is refused.
TEST(JoinSteps, ANewcomerToAFullTableTakesTheSlotOfOneStillJoiningButNotThatOfAPlayer)
{
    std::int64_t now = 1000;
    Engine::NetServer server(std::make_shared<Engine::LocalTransport>());
    server.SetClock([&] { return now; });
    Engine::ServerOptions options;
    options.port = 4748;
    options.maxConnections = 2;
    ASSERT_TRUE(server.Start(options));
    server.ChangeScene("field");
    std::vector<std::unique_ptr<Engine::NetClient>> players;
    auto join = [&] {
        players.push_back(std::make_unique<Engine::NetClient>(std::make_shared<Engine::LocalTransport>()));
        players.back()->SetClock([&] { return now; });
        EXPECT_TRUE(players.back()->Start("", 4748));
    };
    auto step = [&] {
        for (int i = 0; i < 10; ++i) {
            now += 50;
            server.Update();
            for (auto& player : players)
                player->Update();
        }
    };
    Engine::LocalTransport idle[2];
    for (auto& link : idle)
        ASSERT_TRUE(link.StartClient("", 4748));
    step();
    ASSERT_EQ(server.ConnectionIds().size(), 2u);

    WarningCount gave("gives its slot");
    WarningCount refused("player slots are taken");
    now += 1000;
    join();
    step();
    join();
    step();
    ASSERT_TRUE(players[0]->IsReady());
    ASSERT_TRUE(players[1]->IsReady());
    EXPECT_EQ(gave.Count(), 1);

    join();
    step();
    EXPECT_FALSE(players[2]->IsStarted());
    EXPECT_TRUE(players[0]->IsReady());
    EXPECT_TRUE(players[1]->IsReady());
    EXPECT_EQ(refused.Count(), 1);
}

// A link that the transport takes as the last of its room and a guest that completes its handshake in the same pass
// of the socket: the guest was once refused by the transport itself, before the server could weigh it against the
// links still joining, so a peer that kept reopening links could keep every guest out.
TEST(JoinSteps, AGuestWhoseHandshakeEndsBesideALinksInOnePassIsWeighedAndJoins)
{
    ASSERT_TRUE(Engine::EnsureEnetLibrary());
    Engine::NetServer server(std::make_shared<Engine::EnetTransport>());
    Engine::ServerOptions options;
    options.bindAddress = "127.0.0.1";
    options.maxConnections = 1;
    std::uint16_t port = Engine::Testing::StartOnFreeTestPort([&](std::uint16_t free) {
        options.port = free;
        return server.Start(options);
    });
    ASSERT_NE(port, 0);
    server.ChangeScene("field");
    ENetAddress target{};
    enet_address_set_host_ip(&target, "127.0.0.1");
    target.port = port;
    auto link = [&] {
        ENetAddress bind{};
        enet_address_set_host_ip(&bind, "127.0.0.3");
        ENetHost* host = enet_host_create(&bind, 1, Engine::ChannelCount + 1, 0, 0);
        EXPECT_NE(host, nullptr);
        if (host)
            enet_host_connect(host, &target, Engine::ChannelCount + 1, 0);
        return std::unique_ptr<ENetHost, void (*)(ENetHost*)>(host, enet_host_destroy);
    };
    auto service = [](ENetHost* host) {
        ENetEvent event;
        while (host && enet_host_service(host, &event, 0) > 0)
            if (event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
        if (host)
            enet_host_flush(host);
    };
    auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };
    auto holder = link();
    for (int i = 0; i < 50 && server.ConnectionIds().empty(); ++i) {
        service(holder.get());
        pause();
        server.Update();
    }
    ASSERT_EQ(server.ConnectionIds().size(), 1u) << "the first link holds the one player slot";

    WarningCount gave("gives its slot");
    auto second = link();
    Engine::NetClient guest(std::make_shared<Engine::EnetTransport>());
    ASSERT_TRUE(guest.Start("127.0.0.1", port));
    service(second.get());
    guest.Update();
    pause();
    // The server answers both requests; the link acknowledges first, then the guest, and the server reads both
    // acknowledgements in one pass.
    server.Update();
    pause();
    service(holder.get());
    service(second.get());
    pause();
    guest.Update();
    pause();
    for (int i = 0; i < 100 && !guest.IsReady() && guest.IsStarted(); ++i) {
        server.Update();
        service(holder.get());
        service(second.get());
        guest.Update();
        pause();
    }
    EXPECT_TRUE(guest.IsReady());
    EXPECT_EQ(gave.Count(), 1);
}

}  // namespace join_bounds_test
