// The server's cost of sending each of 200 connections the moves of the 30 objects it observes, through
// the message layer and through bare ENet sending the very same datagrams, measured side by side in one
// run. The layer may cost at most twice as much; the benchmark fails otherwise.
#include "engine/net/enet_transport.h"
#include "engine/net/net_client.h"
#include "engine/net/net_server.h"

#include "bare_enet_peers.h"

#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int Connections = 200;
constexpr int ObservedPerConnection = 30;
// A multiple of ObservedPerConnection, so that the stride 600 / 30 = 20 in World comes out whole
// and each object ends up with 10 observers.
constexpr int Objects = 600;
constexpr std::uint16_t MoveMessage = 110;
constexpr std::uint8_t MoveChannel = 5;

using Clock = std::chrono::steady_clock;

// The two lists grow together, one entry each per observing connection, so both sides send an
// object's move to equally many receivers.
struct Moving {
    std::uint32_t id = 0;
    glm::vec3 position{};
    std::vector<Engine::ConnectionId> observers;  // by the layer's connection ids
    std::vector<int> observerIndexes;             // by bare ENet peer index
};

// Runs outside the timing and before both sides, which therefore send the same positions. Object 9
// moves 0.02 in x on tick 0. Where the id is a multiple of 7, x stands still, but z still grows.
void Move(std::vector<Moving>& objects, int tick)
{
    for (auto& object : objects)
        object.position += glm::vec3(0.01f * static_cast<float>(object.id % 7), 0.0f, 0.02f + 0.0001f * tick);
}

// Used by both sides, so that their payloads cannot drift apart when the format changes.
void WriteMove(Engine::BinaryWriter& w, const Moving& object)
{
    w.PutPackedUInt(object.id);
    w.PutVec3(object.position);
}

// 200 layer clients and 200 bare ENet clients, all connected and serviced between the measured sends.
struct World {
    std::uint16_t layerPort = 0, barePort = 0;
    std::unique_ptr<Engine::NetServer> server;
    std::vector<std::unique_ptr<Engine::NetClient>> clients;
    BareEnetPeers bare;
    std::vector<Moving> objects;
    bool ok = false;

    World()
    {
        // Ports run from 43000 to 44996 in steps of 4, chosen by process id: process 1234 gets
        // 43936 for the layer and 43937 for bare ENet.
        auto base = static_cast<std::uint16_t>(43000 + (::getpid() % 500) * 4);
        layerPort = base;
        barePort = static_cast<std::uint16_t>(base + 1);
        // Returning here leaves `ok` false and the objects empty. The code below needs all
        // connections, as it reads ids[c] for each.
        if (!StartLayer() || !bare.Start(barePort, Connections))
            return;
        objects.resize(Objects);
        std::vector<Engine::ConnectionId> ids = server->ConnectionIds();
        for (int i = 0; i < Objects; ++i)
            objects[i].id = static_cast<std::uint32_t>(i + 1);
        for (int c = 0; c < Connections; ++c)
            for (int k = 0; k < ObservedPerConnection; ++k) {
                // Connection 0 sees objects at 0, 20, 40 up to 580, connection 1 those at 7, 27
                // and so on, wrapping past 599. The 30 picks of one connection are all different,
                // so no observer is listed twice.
                auto& object = objects[(c * 7 + k * (Objects / ObservedPerConnection)) % Objects];
                object.observers.push_back(ids[c]);
                object.observerIndexes.push_back(c);
            }
        ok = true;
    }

    // The clients are destroyed while the server still exists, then the server, then the bare
    // hosts.
    ~World()
    {
        clients.clear();
        server.reset();
        bare.Close();
    }

    bool StartLayer()
    {
        server = std::make_unique<Engine::NetServer>(std::make_shared<Engine::EnetTransport>());
        Engine::ServerOptions options;
        options.port = layerPort;
        options.bindAddress = "127.0.0.1";
        // Leaves 8 places beyond the 200 in use, as BareEnetPeers does for its own server.
        options.maxConnections = Connections + 8;
        if (!server->Start(options))
            return false;
        server->ChangeScene("bench");
        for (int i = 0; i < Connections; ++i) {
            clients.push_back(std::make_unique<Engine::NetClient>(std::make_shared<Engine::EnetTransport>()));
            if (!clients.back()->Start("127.0.0.1", layerPort))
                return false;
        }
        // Clients and server share this thread, so connecting goes on only while both are updated
        // in turn. After 3000 rounds, no less than 6 seconds, the start counts as failed.
        for (int round = 0; round < 3000; ++round) {
            ServiceClients();
            server->Update();
            int ready = 0;
            for (auto& client : clients)
                ready += client->IsReady() ? 1 : 0;
            if (ready == Connections)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // Called in the benchmark after both sides were timed, so that receiving does not count as the
    // server's cost.
    void ServiceClients()
    {
        for (auto& client : clients)
            client->Update();
    }

    // The layer: each object's move is written once and queued for its observers; Update packs and sends.
    double LayerTick()
    {
        auto start = Clock::now();
        for (const auto& object : objects)
            server->SendMessageToList(object.observers, MoveMessage, MoveChannel, Engine::DeliveryMethod::Sequenced,
                                      [&](Engine::BinaryWriter& w) { WriteMove(w, object); });
        // Inside the timing, because the queued moves leave the server here; without it the layer
        // would be charged for queueing alone.
        server->Update();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    // Bare ENet: the same datagram for each peer, built from the same moves, then one service.
    double BareTick(std::size_t& bytes)
    {
        auto start = Clock::now();
        // One writer for each connection, made anew on every tick, so this allocation is part of
        // the bare side's time.
        std::vector<Engine::BinaryWriter> datagrams(Connections);
        Engine::BinaryWriter frame;
        for (const auto& object : objects) {
            frame.Reset();
            frame.PutUShort(MoveMessage);
            WriteMove(frame, object);
            // Each of the object's observers gets a copy of the one encoded frame, with its kind
            // and length in front, as the layer's protocol frames it.
            for (int index : object.observerIndexes) {
                auto& datagram = datagrams[index];
                if (datagram.Length() == 0)
                    datagram.PutByte(Engine::NetProtocol::DatagramMark);
                datagram.PutByte(static_cast<std::uint8_t>(Engine::NetProtocol::FrameKind::Message));
                datagram.PutPackedULong(frame.Length());
                datagram.PutRaw(frame.Data());
            }
        }
        for (int c = 0; c < Connections; ++c) {
            auto data = datagrams[c].Data();
            bytes += data.size();
            // The packet holds its own copy of the bytes. Without the flag, ENet would split a
            // datagram above the MTU into reliable fragments, which is different work from an
            // unreliable send.
            ENetPacket* packet = enet_packet_create(data.data(), data.size(), ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT);
            // A refused packet is not taken over by ENet and would leak if it were not destroyed
            // here.
            if (enet_peer_send(bare.peers[c], MoveChannel, packet) != 0)
                enet_packet_destroy(packet);
        }
        ENetEvent event;
        // A zero timeout returns at once when nothing is waiting. Received packets belong to the
        // caller and have to be destroyed.
        while (enet_host_service(bare.server, &event, 0) > 0)
            if (event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
        // Pushes out what is still queued before the clock is read, so that sending falls inside
        // the measured time.
        enet_host_flush(bare.server);
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
};

void ObserversOfMovingObjects(benchmark::State& state)
{
    World world;
    if (!world.ok) {
        state.SkipWithError("could not connect every client on loopback");
        return;
    }
    double layerSeconds = 0, bareSeconds = 0;
    std::size_t bareBytes = 0;
    int tick = 0;
    for (auto _ : state) {
        // Move gets the count before it is raised, while the parity test below sees it after: the
        // first pass moves with tick 0 and then, at 1, runs bare ENet first.
        Move(world.objects, tick++);
        // Alternate which goes first, so that neither always meets warm caches.
        double layer = 0, bare = 0;
        if (tick % 2 == 0) {
            layer = world.LayerTick();
            bare = world.BareTick(bareBytes);
        } else {
            bare = world.BareTick(bareBytes);
            layer = world.LayerTick();
        }
        layerSeconds += layer;
        bareSeconds += bare;
        // The framework's own time shows the layer alone; the comparison rests on the two sums.
        state.SetIterationTime(layer);
        world.ServiceClients();
        world.bare.ServiceClients();
    }
    // Compares total times, so one slow tick weighs little among 300. A bare total of zero gives
    // ratio 0 and no failure.
    double ratio = bareSeconds > 0 ? layerSeconds / bareSeconds : 0;
    state.counters["layer_ms_per_tick"] = 1000 * layerSeconds / std::max(tick, 1);
    state.counters["enet_ms_per_tick"] = 1000 * bareSeconds / std::max(tick, 1);
    state.counters["bytes_per_tick"] = static_cast<double>(bareBytes) / std::max(tick, 1);
    state.counters["ratio"] = ratio;
    std::fprintf(stderr, "layer %.3f ms, bare ENet %.3f ms per tick for %.0f bytes: %.2f times\n",
                 state.counters["layer_ms_per_tick"].value, state.counters["enet_ms_per_tick"].value,
                 state.counters["bytes_per_tick"].value, ratio);
    // Exactly 2.0 still passes. The error is set after the counters and the printed line, so the
    // figures are there for a failed run too.
    if (ratio > 2.0)
        state.SkipWithError("the layer costs the server more than twice what bare ENet does");
}

// The count is fixed, so each run averages over 300 ticks, half of them in either order, however
// fast the machine is.
BENCHMARK(ObserversOfMovingObjects)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
