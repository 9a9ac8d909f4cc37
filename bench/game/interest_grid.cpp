// The server's cost of one interest refresh of the grid manager over 1,000 to 16,000 spawned objects spread at a
// constant density (one object per 50 x 50 units, visible ranges of 80, cells of 100) and 32 player objects of the
// host's own client. The refresh must grow linearly with the objects: the cost per object at the largest world may be
// at most twice that at the smallest, or the program fails.
#include "engine/base/process_reset.h"
#include "engine/net/net_client.h"
#include "engine/net/net_server.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/object_lifetime.h"
#include "game/network/interest/grid_manager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>

namespace interest_grid_bench {

constexpr int32_t kMarkerAsset = 77;
constexpr int kPlayers = 32;
constexpr float kSpacing = 50;  // one object per kSpacing x kSpacing
constexpr float kNever = 1e9f;

class BenchManager : public Engine::NetworkManager {
public:
    void Service()
    {
        if (Server())
            Server()->Update();
        if (Client())
            Client()->Update();
    }
};

struct World {
    BenchManager* manager = nullptr;
    Korvane::GridManager* grid = nullptr;
    bool ok = false;

    explicit World(int objects)
    {
        Engine::ProcessReset::ResetAll();
        Engine::SceneObject& marker = Engine::CreateTemplate("marker");
        marker.AddComponent<Engine::NetworkIdentity>().hashAssetId = kMarkerAsset;
        Engine::SceneObject& hub = Engine::CreateObject("hub");
        grid = &hub.AddComponent<Korvane::GridManager>();
        grid->updateInterval = kNever;
        manager = &hub.AddComponent<BenchManager>();
        manager->RegisterSpawnable(marker);
        if (!manager->StartHost(true))
            return;
        for (int round = 0; round < 1000 && !manager->IsReady(manager->LocalClientConnectionId()); ++round) {
            manager->Service();
            Engine::FrameLoop::Step();
        }
        Engine::ConnectionId host = manager->LocalClientConnectionId();
        if (!manager->IsReady(host))
            return;
        float side = std::sqrt(static_cast<float>(objects)) * kSpacing;
        std::mt19937 random(static_cast<uint32_t>(objects));
        std::uniform_real_distribution<float> spread(0, side);
        for (int i = 0; i < objects + kPlayers; ++i) {
            auto identity =
                manager->InstantiateSpawnable(kMarkerAsset, {spread(random), 0, spread(random)}, glm::quat(1, 0, 0, 0));
            if (!identity || !manager->Spawn(*identity, 0, i < kPlayers ? host : Engine::ServerConnectionId))
                return;
        }
        ok = true;
    }

    ~World()
    {
        if (manager)
            manager->StopHost();
        Engine::ProcessReset::ResetAll();
    }

    void Refresh() { grid->UpdateInterestManagement(2 * kNever); }
};

void Refresh(benchmark::State& state)
{
    World world(static_cast<int>(state.range(0)));
    if (!world.ok) {
        state.SkipWithError("the host did not start");
        return;
    }
    for (auto _ : state)
        world.Refresh();
    state.SetComplexityN(state.range(0));
    state.counters["time per object"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(Refresh)->RangeMultiplier(2)->Range(1000, 16000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// Seconds per object of one refresh, the best of a few.
double SecondsPerObject(int objects)
{
    World world(objects);
    if (!world.ok)
        return -1;
    world.Refresh();
    double best = 1e9;
    for (int run = 0; run < 8; ++run) {
        auto start = std::chrono::steady_clock::now();
        world.Refresh();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best / objects;
}

}  // namespace interest_grid_bench

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    double small = interest_grid_bench::SecondsPerObject(1000);
    double large = interest_grid_bench::SecondsPerObject(16000);
    if (small <= 0 || large <= 0) {
        std::fprintf(stderr, "the host did not start\n");
        return 1;
    }
    std::printf("refresh per object: %.1f ns at 1,000 objects, %.1f ns at 16,000 (ratio %.2f)\n", small * 1e9,
                large * 1e9, large / small);
    if (large > 2 * small) {
        std::fprintf(stderr, "the refresh grows faster than the number of objects\n");
        return 1;
    }
    return 0;
}
