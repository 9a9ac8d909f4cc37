#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/net/enet_transport.h"
#include "engine/net/net_client.h"
#include "engine/net/net_server.h"
#include "engine/net/peer/peer_objects.h"
#include "engine/scene/frame_loop.h"
#include "support/net/test_ports.h"
#include "support/net/udp_relay.h"

#include <enet/enet.h>
#include <fmt/core.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <thread>

namespace lossy_link_test {

using Engine::ConnectionId;
using Engine::DeliveryMethod;

constexpr std::uint16_t SetCell = 100;   // server -> client: key, value (reliable ordered)
constexpr std::uint16_t Call = 101;      // either way: channel-local serial (reliable ordered)
constexpr std::uint16_t Noise = 102;     // server -> client: stale-able position updates
constexpr std::uint16_t Snapshot = 103;  // server -> late client: every cell

// The server keeps a table of cells, writes them while clients come and go, and counts the calls it
// gets per client and channel; a client mirrors the table and counts the server's calls the same way.
class StateServer : public Engine::NetServer {
public:
    explicit StateServer(std::shared_ptr<Engine::Transport> transport) : NetServer(std::move(transport))
    {
        RegisterMessageHandler(Call, [this](Engine::MessageContext& context) {
            std::uint8_t channel = context.reader.GetByte();
            calls[{context.connectionId, channel}].push_back(context.reader.GetPackedInt());
        });
    }

    void Set(int key, int value)
    {
        cells[key] = value;
        SendMessageToAll(SetCell, 0, DeliveryMethod::ReliableOrdered, [&](Engine::BinaryWriter& w) {
            w.PutPackedInt(key);
            w.PutPackedInt(value);
        });
    }

    std::map<int, int> cells;
    std::map<std::pair<ConnectionId, std::uint8_t>, std::vector<int>> calls;
    std::vector<ConnectionId> ready;

protected:
    void OnClientReady(ConnectionId id) override
    {
        ready.push_back(id);
        SendMessage(id, Snapshot, 0, DeliveryMethod::ReliableOrdered, [&](Engine::BinaryWriter& w) {
            w.PutMap(
                cells, [](auto& writer, int key) { writer.PutPackedInt(key); },
                [](auto& writer, int value) { writer.PutPackedInt(value); });
        });
    }
};

class StateClient : public Engine::NetClient {
public:
    explicit StateClient(std::shared_ptr<Engine::Transport> transport) : NetClient(std::move(transport))
    {
        RegisterMessageHandler(SetCell, [this](Engine::MessageContext& context) {
            int key = context.reader.GetPackedInt();
            cells[key] = context.reader.GetPackedInt();
        });
        RegisterMessageHandler(Snapshot, [this](Engine::MessageContext& context) {
            cells.clear();
            context.reader.GetMap([](auto& r) { return r.GetPackedInt(); }, [](auto& r) { return r.GetPackedInt(); },
                                  [this](int key, int value) { cells[key] = value; });
        });
        RegisterMessageHandler(Call, [this](Engine::MessageContext& context) {
            std::uint8_t channel = context.reader.GetByte();
            calls[channel].push_back(context.reader.GetPackedInt());
        });
        RegisterMessageHandler(Noise, [this](Engine::MessageContext& context) { ++noise; });
    }

    std::map<int, int> cells;
    std::map<std::uint8_t, std::vector<int>> calls;
    int noise = 0;
    int sent = 0;  // calls made on each channel
    std::string ended;

protected:
    void OnDisconnected(Engine::DisconnectReason reason, int, std::span<const std::uint8_t>) override
    {
        ended = std::string(Engine::ToString(reason));
    }
};

void SendCall(Engine::NetServer& server, ConnectionId to, std::uint8_t channel, int serial)
{
    server.SendMessage(to, Call, channel, DeliveryMethod::ReliableOrdered, [&](Engine::BinaryWriter& w) {
        w.PutByte(channel);
        w.PutPackedInt(serial);
    });
}

void SendCall(Engine::NetClient& client, std::uint8_t channel, int serial)
{
    client.SendMessage(Call, channel, DeliveryMethod::ReliableOrdered, [&](Engine::BinaryWriter& w) {
        w.PutByte(channel);
        w.PutPackedInt(serial);
    });
}

// A handshake is several round trips, each of which the link may spoil: the joins get this long.
constexpr int HandshakeSeconds = 40;

// The server's bounds on a join (say hello within 5 s, ask to enter within 10 s) and the client's on being let in
// guard against peers that never speak, and the join bounds tests measure them. Over a link that loses a fifth of
// its datagrams each resend waits longer than the last, and on a loaded machine the relay's delays grow too, so a
// hello may well come later than 5 s of wall time: here the joins get the handshake's own budget, and what is
// measured is what the link delivers.
void AllowTheHandshakeBudget(Engine::NetSettings& settings)
{
    settings.helloTimeoutMs = settings.enterTimeoutMs = settings.connectTimeoutMs = HandshakeSeconds * 1000;
}

std::vector<int> Serials(int count)
{
    std::vector<int> serials(count);
    for (int i = 0; i < count; ++i)
        serials[i] = i;
    return serials;
}

TEST(LossyLink, EveryClientEndsWithTheServerStateAndEveryReliableCallRunsOnceInOrder)
{
    auto serverTransport = std::make_shared<Engine::EnetTransport>();
    StateServer server(serverTransport);
    Engine::ServerOptions options;
    options.bindAddress = "127.0.0.1";
    const std::uint16_t port = Engine::Testing::StartOnFreeTestPort([&](std::uint16_t free) {
        options.port = free;
        return server.Start(options);
    });
    ASSERT_NE(port, 0);
    AllowTheHandshakeBudget(server.Settings());
    server.ChangeScene("field");

    Engine::Testing::RelayConditions conditions;
    conditions.delayMs = 150;
    conditions.jitterMs = 60;
    conditions.lossRate = 0.2;
    conditions.duplicateRate = 0.1;
    Engine::Testing::UdpRelay relay(port, conditions);
    ASSERT_NE(relay.Port(), 0);

    std::vector<std::unique_ptr<StateClient>> clients;
    auto join = [&] {
        clients.push_back(std::make_unique<StateClient>(std::make_shared<Engine::EnetTransport>()));
        AllowTheHandshakeBudget(clients.back()->Settings());
        EXPECT_TRUE(clients.back()->Start("127.0.0.1", relay.Port()));
    };
    auto step = [&] {
        server.Update();
        for (auto& client : clients)
            client->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    // Bounded by wall time: a lossy link may take a while, but never forever.
    auto stepUntil = [&](const std::function<bool()>& done, int seconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until) {
            step();
            if (done())
                return true;
        }
        return false;
    };

    join();
    join();
    ASSERT_TRUE(stepUntil([&] { return server.ready.size() == 2; }, HandshakeSeconds));
    for (int key = 0; key < 7; ++key)
        server.Set(key, -key);

    constexpr int Rounds = 90;
    constexpr std::uint8_t Channels[] = {0, 3};
    for (int round = 0; round < Rounds; ++round) {
        if (round == 0)
            join();  // a late client: it learns the table from the snapshot and what follows
        server.Set(round % 7, round);
        for (ConnectionId id : server.ConnectionIds())
            for (std::uint8_t channel : Channels)
                SendCall(server, id, channel, round);
        server.SendMessageToAll(Noise, 5, DeliveryMethod::Sequenced, [&](auto& w) { w.PutPackedInt(round); });
        for (auto& client : clients) {
            if (!client->HasEntered())
                continue;
            for (std::uint8_t channel : Channels)
                SendCall(*client, channel, client->sent);
            ++client->sent;
        }
        for (int i = 0; i < 6; ++i)  // about 30 rounds a second, as the logic ticks
            step();
    }
    bool settled = stepUntil(
        [&] {
            if (server.ready.size() != 3)
                return false;
            for (auto& client : clients)
                if (client->cells != server.cells)
                    return false;
            std::size_t received = 0, sent = 0;
            for (auto& [key, serials] : server.calls)
                received += serials.size();
            for (auto& client : clients)
                sent += 2 * client->sent;
            return received == sent && clients[0]->calls[3].size() == Rounds && clients[1]->calls[3].size() == Rounds;
        },
        30);
    if (!settled) {
        std::string why = fmt::format("ready {} connections {}", server.ready.size(), server.ConnectionIds().size());
        for (auto& client : clients)
            why += fmt::format("; client started {} ended '{}' entered {} cells {} calls {} sent {}",
                               client->IsStarted(), client->ended, client->HasEntered(), client->cells.size(),
                               client->calls[3].size(), client->sent);
        for (auto& [key, serials] : server.calls)
            why += fmt::format("; server got {} from {}", serials.size(), key.first);
        FAIL() << why;
    }

    EXPECT_GT(relay.Dropped(), 0u);
    EXPECT_GT(relay.Duplicated(), 0u);
    for (auto& client : clients)
        EXPECT_EQ(client->cells, server.cells);
    // The first two were there for every round; each serial came once, in the order sent.
    for (int i = 0; i < 2; ++i)
        for (std::uint8_t channel : Channels)
            EXPECT_EQ(clients[i]->calls[channel], Serials(Rounds)) << "client " << i << " channel " << int(channel);
    // The late one got a tail of the rounds, gap-free.
    for (std::uint8_t channel : Channels) {
        auto& late = clients[2]->calls[channel];
        for (std::size_t i = 1; i < late.size(); ++i)
            EXPECT_EQ(late[i], late[i - 1] + 1);
    }
    // What each client sent reached the server once and in order, per channel.
    for (std::uint8_t channel : Channels) {
        std::multiset<std::vector<int>> got, made;
        for (auto& [key, serials] : server.calls)
            if (key.second == channel)
                got.insert(serials);
        for (auto& client : clients)
            if (client->sent > 0)
                made.insert(Serials(client->sent));
        EXPECT_EQ(got, made) << "channel " << int(channel);
    }
}

// A reliable packet lost again and again is resent at a steady pace, not at ever longer waits: once the
// link comes back it goes through within a few of its first waits, however long the link was down. The
// library's clock is stepped by hand, so the outage costs no wall time and the machine's speed does not
// matter; the relay only needs a moment of real time to pass or drop each datagram.
TEST(LossyLink, AReliablePacketLostOverAndOverIsStillResentAtASteadyPace)
{
    Engine::EnetTransport server;
    Engine::EnetTransport client;
    // The outage below is long; neither end may give the other up during it.
    server.SetPeerTimeoutMs(3600000);
    client.SetPeerTimeoutMs(3600000);
    Engine::ServerOptions options;
    options.bindAddress = "127.0.0.1";
    const std::uint16_t port = Engine::Testing::StartOnFreeTestPort([&](std::uint16_t free) {
        options.port = free;
        return server.StartServer(options);
    });
    ASSERT_NE(port, 0);
    Engine::Testing::UdpRelay relay(port, {});
    ASSERT_NE(relay.Port(), 0);
    ASSERT_TRUE(client.StartClient("127.0.0.1", relay.Port()));

    std::vector<std::vector<std::uint8_t>> received;
    bool connected = false;
    auto poll = [&] {
        client.Poll();
        server.Poll();
        Engine::TransportEvent event;
        while (client.ClientReceive(event))
            connected = connected || event.kind == Engine::TransportEvent::Kind::Connected;
        while (server.ServerReceive(event))
            if (event.kind == Engine::TransportEvent::Kind::Data)
                received.push_back(event.data);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (received.size() < 5 && std::chrono::steady_clock::now() < until) {
        poll();
        if (connected && received.size() < 5)
            client.ClientSend(0, DeliveryMethod::ReliableOrdered, std::vector<std::uint8_t>{0});
    }
    ASSERT_GE(received.size(), 5u) << "the link did not come up";

    relay.Cut(true);
    const std::vector<std::uint8_t> lost{1, 2, 3};
    ASSERT_TRUE(client.ClientSend(0, DeliveryMethod::ReliableOrdered, lost));
    constexpr enet_uint32 StepMs = 100;
    constexpr int OutageSteps = 600;  // a minute of the library's time
    std::uint64_t halfway = 0;
    for (int step = 0; step < OutageSteps; ++step) {
        if (step == OutageSteps / 2)
            halfway = relay.CutFromPeers();
        enet_time_set(enet_time_get() + StepMs);
        poll();
    }
    // With waits that double, a packet first resent before the middle of the outage is resent at most once
    // more before its end.
    EXPECT_GE(relay.CutFromPeers() - halfway, 3u) << "sent into the outage: " << relay.CutFromPeers();

    relay.Cut(false);
    int steps = 0;
    while (std::find(received.begin(), received.end(), lost) == received.end() && steps < 200) {
        enet_time_set(enet_time_get() + StepMs);
        poll();
        ++steps;
    }
    EXPECT_LT(steps, 200) << "the packet did not arrive within 20 s of the library's time after the outage";
    EXPECT_TRUE(client.IsClientStarted());
}

}  // namespace lossy_link_test

namespace lossy_link_test {

using NetTestPeer::PeerCrate;

class RelayManager : public NetTestPeer::PeerManager {
public:
    std::uint16_t relayPort = 0;

protected:
    std::shared_ptr<Engine::Transport> MakeTransport(bool) override
    {
        return std::make_shared<Engine::EnetTransport>();
    }
};

struct LossyObjects : testing::Test {
    void SetUp() override { Engine::ProcessReset::ResetAll(); }
    void TearDown() override { Engine::ProcessReset::ResetAll(); }
};

TEST_F(LossyObjects, ObserversEndWithTheServersObjectsAndEveryReliableCallRunsOnceInOrder)
{
    Engine::SceneObject& crateTemplate = NetTestPeer::MakeCrateTemplate();
    auto& server = Engine::CreateObject("server").AddComponent<RelayManager>();
    server.RegisterSpawnable(crateTemplate);
    const std::uint16_t port = Engine::Testing::StartOnFreeTestPort([&](std::uint16_t free) {
        server.networkPort = free;
        return server.StartServer();
    });
    ASSERT_NE(port, 0);
    AllowTheHandshakeBudget(server.Server()->Settings());

    Engine::Testing::RelayConditions conditions;
    conditions.delayMs = 150;
    conditions.jitterMs = 60;
    conditions.lossRate = 0.2;
    conditions.duplicateRate = 0.1;
    Engine::Testing::UdpRelay relay(port, conditions);
    ASSERT_NE(relay.Port(), 0);

    std::vector<RelayManager*> clients;
    for (int i = 0; i < 2; ++i) {
        auto& client = Engine::CreateObject("client").AddComponent<RelayManager>();
        client.RegisterSpawnable(crateTemplate);
        ASSERT_TRUE(client.StartClient("127.0.0.1", relay.Port()));
        AllowTheHandshakeBudget(client.Client()->Settings());
        clients.push_back(&client);
    }
    auto stepUntil = [&](const std::function<bool()>& done, int seconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until) {
            Engine::FrameLoop::Step();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    };
    auto readyCount = [&] {
        int ready = 0;
        for (auto id : server.ConnectionIds())
            ready += server.IsReady(id) ? 1 : 0;
        return ready;
    };
    ASSERT_TRUE(stepUntil([&] { return readyCount() == 2; }, HandshakeSeconds));

    // Crates of the server's, and one owned by each client, which sends commands on it.
    std::vector<Engine::Ref<PeerCrate>> crates;
    for (int i = 0; i < 4; ++i) {
        auto identity = server.InstantiateSpawnable(NetTestPeer::CrateAsset, {float(i), 0, 0}, glm::quat(1, 0, 0, 0));
        auto crate = identity->GetComponent<PeerCrate>();
        crate->name = "crate" + std::to_string(i);
        ASSERT_TRUE(server.Spawn(*identity, 0, i < 2 ? server.ConnectionIds()[i] : Engine::ServerConnectionId));
        crates.push_back(crate);
    }
    constexpr int Rounds = 60;
    int commands[2] = {0, 0};
    auto mirrorOf = [&](RelayManager& client, const Engine::Ref<PeerCrate>& crate) {
        auto identity = client.FindSpawned(crate->GetObjectId());
        return identity ? identity->GetComponent<PeerCrate>() : Engine::Ref<PeerCrate>();
    };
    // Every client sees every crate before the rounds, so that every call of a round is for it.
    ASSERT_TRUE(stepUntil(
        [&] {
            for (auto* client : clients)
                for (auto& crate : crates)
                    if (!mirrorOf(*client, crate))
                        return false;
            return true;
        },
        40));
    for (int round = 0; round < Rounds; ++round) {
        for (auto& crate : crates) {
            crate->hp = round;
            if (round % 3 == 0)
                crate->contents.Add(round);
            else if (round % 3 == 1 && crate->contents.Count() > 0)
                crate->contents.Set(0, round);
            else if (crate->contents.Count() > 2)
                crate->contents.RemoveAt(1);
            crate->Call(&PeerCrate::Flash, round);
        }
        for (int i = 0; i < 2; ++i)
            if (auto mine = mirrorOf(*clients[i], crates[i]))
                if (mine->Call(&PeerCrate::Push, commands[i]))
                    ++commands[i];
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(33);
        while (std::chrono::steady_clock::now() < until) {
            Engine::FrameLoop::Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    bool settled = stepUntil(
        [&] {
            for (auto* client : clients)
                for (auto& crate : crates) {
                    auto mirror = mirrorOf(*client, crate);
                    if (!mirror || mirror->hp.Value() != crate->hp.Value() ||
                        mirror->contents.Items() != crate->contents.Items() ||
                        mirror->flashes.size() < crate->flashes.size())
                        return false;
                }
            return crates[0]->pushes.size() == std::size_t(commands[0]) &&
                   crates[1]->pushes.size() == std::size_t(commands[1]);
        },
        30);
    if (!settled) {
        std::string why;
        for (auto* client : clients)
            for (auto& crate : crates) {
                auto mirror = mirrorOf(*client, crate);
                why += mirror ? fmt::format("; {} hp {}/{} items {}/{} flashes {}/{}", crate->name.Value(),
                                            mirror->hp.Value(), crate->hp.Value(), mirror->contents.Count(),
                                            crate->contents.Count(), mirror->flashes.size(), crate->flashes.size())
                              : "; missing";
            }
        for (auto id : server.ConnectionIds())
            why += fmt::format("; pending for {}: {}", id, server.Server()->GetTransport().PendingBytes(id));
        FAIL() << fmt::format("pushes {}/{} {}/{}", crates[0]->pushes.size(), commands[0], crates[1]->pushes.size(),
                              commands[1])
               << why;
    }
    EXPECT_GT(relay.Dropped(), 0u);
    EXPECT_GT(commands[0], 0);
    for (auto* client : clients)
        for (auto& crate : crates) {
            auto mirror = mirrorOf(*client, crate);
            EXPECT_EQ(mirror->name.Value(), crate->name.Value());
            // Every broadcast came once, in order.
            EXPECT_EQ(mirror->flashes, Serials(Rounds));
        }
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < commands[i]; ++k)
            EXPECT_EQ(crates[i]->pushes[k], k);
}

}  // namespace lossy_link_test

DESCRIBE(lossy_link_test::RelayManager, NetTestPeer::PeerManager);
