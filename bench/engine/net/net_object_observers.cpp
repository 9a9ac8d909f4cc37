// The server's cost of keeping 200 connections up to date with the 30 moving objects each one observes,
// through the object layer (synchronised positions, interest, changes written once for all observers)
// and through bare ENet sending the same datagrams, side by side in one run. The layer may cost at most
// twice as much; the benchmark fails otherwise.
#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/net/enet_transport.h"
#include "engine/net/interest_manager.h"
#include "engine/net/net_client.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/net/sync_field.h"
#include "engine/scene/object_lifetime.h"

#include "bare_enet_peers.h"

#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace net_object_observers {

// Each connection sees 30 of the 600 objects, which makes 6000 pairs, or exactly 10 observers for
// each object with the pattern in StartLayer.
constexpr int Connections = 200;
constexpr int ObservedPerConnection = 30;
constexpr int Objects = 600;
// Ties the registered template to the InstantiateSpawnable calls; both must use the same number.
constexpr std::int32_t MoverAsset = 9;

using Clock = std::chrono::steady_clock;

class Mover : public Engine::NetworkBehaviour {
public:
    Engine::SyncField<glm::vec3> position{*this};
    // Channel 5 and sequenced delivery match what BareTick sends: an ENet packet without the
    // reliable flag on channel 5, where late ones are dropped. Change one side and the other must
    // follow, or the ratio compares unlike work.
    void OnSetup() override
    {
        position.settings.channel = 5;
        position.settings.deliveryMethod = Engine::DeliveryMethod::Sequenced;
    }
};

// Gives each player object a fixed set of 30 movers, once.
class FixedInterest : public Engine::InterestManager {
public:
    std::vector<std::pair<Engine::Ref<Engine::NetworkIdentity>, std::vector<Engine::ObjectId>>> plan;
    void UpdateInterestManagement(float) override
    {
        // A player whose reference has become empty is skipped. The plan is cleared afterwards, so
        // the measured ticks find it empty and pay nothing for subscribing.
        for (auto& [player, ids] : plan)
            if (player)
                Manager()->SetSubscriptions(*player, ids);
        plan.clear();
    }
};

// Makes the server's update callable from outside, so that the benchmark decides when a tick
// happens and can time it.
class BenchManager : public Engine::NetworkManager {
public:
    void Tick() { OnServerUpdate(); }
};

// Holds both sides of the comparison. `manager` and `interest` point at components of a scene
// object and are not owned here, while the clients are.
struct World {
    std::uint16_t port = 0, barePort = 0;
    BenchManager* manager = nullptr;
    FixedInterest* interest = nullptr;
    std::vector<std::unique_ptr<Engine::NetClient>> clients;
    std::vector<Engine::Ref<Mover>> movers;
    std::vector<std::vector<int>> observersOf;  // mover index -> bare peer indexes
    BareEnetPeers bare;
    // Stays false unless both sides connected everyone. The ticks index peers by connection
    // number, so they must not run without it.
    bool ok = false;

    World()
    {
        Engine::ProcessReset::ResetAll();
        // Spreads processes over ports 44000 to 45996 in steps of 4, which leaves room for the
        // bare port next to the layer's. Process 1234 gets 44936 and 44937.
        auto base = static_cast<std::uint16_t>(44000 + (::getpid() % 500) * 4);
        port = base;
        barePort = static_cast<std::uint16_t>(base + 1);
        // When the layer fails to start, the bare hosts are not tried at all.
        ok = StartLayer() && bare.Start(barePort, Connections);
    }

    // The clients go before the server they talk to. StopHost needs the manager component, so it
    // comes before the reset of the engine.
    ~World()
    {
        clients.clear();
        if (manager)
            manager->StopHost();
        bare.Close();
        Engine::ProcessReset::ResetAll();
    }

    // Used while setting up only; the measured loop updates the server inside LayerTick and the
    // clients outside the timing.
    void Service()
    {
        manager->Server()->Update();
        for (auto& client : clients)
            client->Update();
    }

    bool StartLayer()
    {
        Engine::SceneObject& mover = Engine::CreateTemplate("mover");
        mover.AddComponent<Engine::NetworkIdentity>().hashAssetId = MoverAsset;
        mover.AddComponent<Mover>();
        Engine::SceneObject& hub = Engine::CreateObject("hub");
        interest = &hub.AddComponent<FixedInterest>();
        manager = &hub.AddComponent<BenchManager>();
        manager->networkPort = port;
        manager->maxConnections = Connections + 8;
        // The template has to be registered before InstantiateSpawnable can make objects from its
        // asset number.
        manager->RegisterSpawnable(mover);
        if (!manager->StartServer())
            return false;
        for (int i = 0; i < Connections; ++i) {
            clients.push_back(std::make_unique<Engine::NetClient>(std::make_shared<Engine::EnetTransport>()));
            if (!clients.back()->Start("127.0.0.1", port))
                return false;
        }
        // Polls until all clients are ready. With its 2 ms sleeps it gives up after no less than 6
        // seconds.
        for (int round = 0; round < 3000; ++round) {
            Service();
            int ready = 0;
            for (auto& client : clients)
                ready += client->IsReady() ? 1 : 0;
            if (ready == Connections)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        auto ids = manager->ConnectionIds();
        // The loop below reads ids[c] for every connection, so the count must match exactly.
        if (static_cast<int>(ids.size()) != Connections)
            return false;
        for (int i = 0; i < Objects; ++i) {
            auto identity = manager->InstantiateSpawnable(MoverAsset, {float(i), 0, 0}, glm::quat(1, 0, 0, 0));
            manager->Spawn(*identity);
            movers.push_back(identity->GetComponent<Mover>());
        }
        observersOf.resize(Objects);
        for (int c = 0; c < Connections; ++c) {
            // Each connection also owns a player object made from the same template. It is left
            // out of `movers`, so it never moves and adds no position changes.
            auto player = manager->InstantiateSpawnable(MoverAsset, {0, 0, 0}, glm::quat(1, 0, 0, 0));
            manager->Spawn(*player, 0, ids[c]);
            std::vector<Engine::ObjectId> seen;
            for (int k = 0; k < ObservedPerConnection; ++k) {
                // Steps of 20 through 600 objects give 30 different ones. Connection 3 gets 21, 41
                // and so on up to 581, then 601, which wraps to 1. Since 7 and 20 share no factor,
                // 20 neighbouring connections get 20 separate sets.
                int index = (c * 7 + k * (Objects / ObservedPerConnection)) % Objects;
                seen.push_back(movers[index]->GetObjectId());
                observersOf[index].push_back(c);
            }
            interest->plan.emplace_back(player, seen);
        }
        manager->Tick();  // subscriptions and the first states
        // At least 400 ms of servicing lets the spawns and first states drain, so that they do not
        // fall into the measured ticks.
        for (int round = 0; round < 200; ++round) {
            Service();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Moves the objects and sends the changes, both within the timing. The server's Update belongs
    // in it too, as BareTick also counts its sending.
    double LayerTick(int tick)
    {
        auto start = Clock::now();
        // Each assignment gives a new value, since x and z grow on every tick; an unchanged
        // position would leave nothing to send.
        for (auto& mover : movers)
            mover->position = mover->position.Value() + glm::vec3(0.01f, 0, 0.02f + 0.0001f * tick);
        manager->Tick();
        manager->Server()->Update();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    // The same frames the layer sends: message id, object id, behaviour, member, position.
    double BareTick(int tick, std::size_t& bytes)
    {
        // Reads the positions and does not move them. When it runs before LayerTick, it sends
        // those of the tick before.
        auto start = Clock::now();
        std::vector<Engine::BinaryWriter> datagrams(Connections);
        Engine::BinaryWriter frame;
        // The frame is encoded once for each object and then copied into the datagrams of its 10
        // observers, so that bare ENet also gains from writing once.
        for (std::size_t i = 0; i < movers.size(); ++i) {
            glm::vec3 position = movers[i]->position.Value();
            frame.Reset();
            frame.PutUShort(Engine::ObjectMessages::FieldValue);
            frame.PutPackedUInt(movers[i]->GetObjectId());
            frame.PutByte(0);
            frame.PutByte(0);
            frame.PutVec3(position);
            for (int index : observersOf[i]) {
                auto& datagram = datagrams[index];
                // The mark opens a datagram once, before its first frame.
                if (datagram.Length() == 0)
                    datagram.PutByte(Engine::NetProtocol::DatagramMark);
                datagram.PutByte(static_cast<std::uint8_t>(Engine::NetProtocol::FrameKind::Message));
                // The length goes before each frame, as the 30 frames of one connection follow
                // each other in a single datagram.
                datagram.PutPackedULong(frame.Length());
                datagram.PutRaw(frame.Data());
            }
        }
        for (int c = 0; c < Connections; ++c) {
            auto data = datagrams[c].Data();
            // Adds up over all ticks and counts payload only, not ENet's own headers.
            bytes += data.size();
            // ENet copies the data here, so the writers may go away afterwards. The flag keeps a
            // datagram above the MTU from being split into reliable fragments.
            ENetPacket* packet = enet_packet_create(data.data(), data.size(), ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT);
            // ENet takes over the packet only when the send succeeds; otherwise it still belongs
            // to the caller.
            if (enet_peer_send(bare.peers[c], 5, packet) != 0)
                enet_packet_destroy(packet);
        }
        ENetEvent event;
        while (enet_host_service(bare.server, &event, 0) > 0)
            if (event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
        enet_host_flush(bare.server);
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
};

void ObjectObserversOfMovingObjects(benchmark::State& state)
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
        ++tick;
        double layer = 0, bare = 0;
        // Odd ticks run bare ENet first and even ticks the layer, so that neither side always
        // profits from caches the other has warmed.
        if (tick % 2 == 0) {
            layer = world.LayerTick(tick);
            bare = world.BareTick(tick, bareBytes);
        } else {
            bare = world.BareTick(tick, bareBytes);
            layer = world.LayerTick(tick);
        }
        layerSeconds += layer;
        bareSeconds += bare;
        // Only the layer's time is reported as the iteration's; bare ENet shows up in the
        // counters.
        state.SetIterationTime(layer);
        // Both sets of clients are drained outside the timing, so that their work does not count
        // as the server's and unread datagrams do not pile up.
        for (auto& client : world.clients)
            client->Update();
        world.bare.ServiceClients();
    }
    // Without any bare time the ratio is 0, which passes the check below instead of dividing by
    // zero.
    double ratio = bareSeconds > 0 ? layerSeconds / bareSeconds : 0;
    double ticks = std::max(tick, 1);
    state.counters["layer_ms_per_tick"] = 1000 * layerSeconds / ticks;
    state.counters["enet_ms_per_tick"] = 1000 * bareSeconds / ticks;
    state.counters["bytes_per_tick"] = static_cast<double>(bareBytes) / ticks;
    state.counters["ratio"] = ratio;
    std::fprintf(stderr, "objects: layer %.3f ms, bare ENet %.3f ms per tick for %.0f bytes: %.2f times\n",
                 1000 * layerSeconds / ticks, 1000 * bareSeconds / ticks, bareBytes / ticks, ratio);
    // Judges the totals and not single ticks: 3.0 ms against 1.6 gives 1.88 and passes, 3.3
    // against 1.6 gives 2.06 and fails.
    if (ratio > 2.0)
        state.SkipWithError("the object layer costs the server more than twice what bare ENet does");
}

// Manual time makes the benchmark use SetIterationTime. The even count of 300 gives each order of
// the two sides 150 ticks.
BENCHMARK(ObjectObserversOfMovingObjects)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace net_object_observers

DESCRIBE(net_object_observers::Mover, Engine::NetworkBehaviour);
DESCRIBE(net_object_observers::FixedInterest, Engine::InterestManager);
DESCRIBE(net_object_observers::BenchManager, Engine::NetworkManager);

BENCHMARK_MAIN();
