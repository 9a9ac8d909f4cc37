// Cost of moving agents: 1,000 NavMeshAgent components on a baked level cost at most 1.5x a bare crowd of the
// library moving the same agents on the same mesh, measured side by side in one run. The budget holds for the
// optimised build: the library is always optimised, an unoptimised engine is not.

#include "engine/base/clock.h"
#include "engine/base/process_reset.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_world_impl.h"
#include "engine/navigation/navigation_scene.h"
#include "engine/physics/collider.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace navigation_crowd_bench {

using Engine::Vec3;

constexpr int agentCount = 1'000;
constexpr float frameSeconds = 1.0f / 60.0f;

/// The same numbers every run.
class Numbers {
public:
    float Next(float low, float high)
    {
        _state = _state * 6364136223846793005ull + 1442695040888963407ull;
        float unit = static_cast<float>(_state >> 40) / static_cast<float>(1ull << 24);
        return low + (high - low) * unit;
    }

private:
    std::uint64_t _state = 777;
};

void Box(Vec3 position, Vec3 size)
{
    Engine::SceneObject& object = Engine::CreateObject("level");
    object.GetTransform().SetPosition(position);
    object.AddComponent<Engine::BoxCollider>().SetSize(size);
}

struct Crowd {
    std::vector<Engine::NavMeshAgent*> agents;
    Engine::NavigationScene* navigation = nullptr;
    std::unique_ptr<dtCrowd, Engine::NavMeshWorld::Impl::Deleter> bare;
};

/// A 120 by 120 floor with pillars; the agents on a grid, each sent to a point across the level. The bare crowd
/// gets the same agents (positions, settings, targets) on the engine's mesh.
void Build(Crowd& crowd)
{
    Engine::ProcessReset::ResetAll();
    Engine::InstallClock(std::make_shared<Engine::ManualClock>());
    Box(Vec3(0.0f, -0.5f, 0.0f), Vec3(120.0f, 1.0f, 120.0f));
    Numbers numbers;
    for (int i = 0; i < 40; ++i)
        Box(Vec3(numbers.Next(-50.0f, 50.0f), 1.5f, numbers.Next(-50.0f, 50.0f)), Vec3(3.0f, 3.0f, 3.0f));
    crowd.navigation = &Engine::NavigationScene::Of(Engine::SceneManager::ActiveScene());
    for (int i = 0; i < agentCount; ++i) {
        Engine::SceneObject& object = Engine::CreateObject("agent");
        object.GetTransform().SetPosition(
            Vec3(-55.0f + 3.5f * static_cast<float>(i % 32), 0.0f, -55.0f + 3.5f * static_cast<float>(i / 32)));
        Engine::NavMeshAgent& agent = object.AddComponent<Engine::NavMeshAgent>();
        agent.SetDestination(Vec3(numbers.Next(-55.0f, 55.0f), 0.0f, numbers.Next(-55.0f, 55.0f)));
        crowd.agents.push_back(&agent);
    }
    crowd.navigation->Update(frameSeconds);  // plans start, parameters settle

    Engine::NavMeshWorld::Impl& impl = crowd.navigation->World().Internals();
    crowd.bare.reset(dtAllocCrowd());
    crowd.bare->init(agentCount, std::max(impl.settings.agentRadius * 2.0f, 0.1f), impl.mesh.get());
    for (int i = 0; i < 4; ++i)
        crowd.bare->setObstacleAvoidanceParams(i, impl.crowd->getObstacleAvoidanceParams(i));
    for (int i = 0; i < impl.crowd->getAgentCount(); ++i) {
        const dtCrowdAgent* agent = impl.crowd->getAgent(i);
        if (!agent->active)
            continue;
        int index = crowd.bare->addAgent(agent->npos, &agent->params);
        Vec3 nearest(0.0f);
        dtPolyRef target = impl.Nearest(Engine::FromDt(agent->targetPos), *crowd.bare->getFilter(0), nearest);
        crowd.bare->requestMoveTarget(index, target, &nearest.x);
    }
    crowd.bare->update(frameSeconds, nullptr);
}

double SecondsPerRun(int runs, const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
}

void ThousandAgents(benchmark::State& state)
{
    Crowd crowd;
    Build(crowd);
    for (auto _ : state)
        crowd.navigation->Update(frameSeconds);
    Engine::ProcessReset::ResetAll();
}
BENCHMARK(ThousandAgents)->Unit(benchmark::kMillisecond);

void BareCrowdOfThousand(benchmark::State& state)
{
    Crowd crowd;
    Build(crowd);
    for (auto _ : state)
        crowd.bare->update(frameSeconds, nullptr);
    crowd.bare.reset();
    Engine::ProcessReset::ResetAll();
}
BENCHMARK(BareCrowdOfThousand)->Unit(benchmark::kMillisecond);

// The budget itself: the same frames of both, interleaved, best of several rounds each.
void AgentsAgainstBareCrowd(benchmark::State& state)
{
    Crowd crowd;
    Build(crowd);
    double ratio = 0;
    for (auto _ : state) {
        double engine = 1e30, library = 1e30;
        for (int round = 0; round < 6; ++round) {
            engine = std::min(engine, SecondsPerRun(10, [&] { crowd.navigation->Update(frameSeconds); }));
            library = std::min(library, SecondsPerRun(10, [&] { crowd.bare->update(frameSeconds, nullptr); }));
        }
        ratio = engine / library;
    }
    state.counters["ratio"] = ratio;
    crowd.bare.reset();
    Engine::ProcessReset::ResetAll();
    if (ratio > 1.5)
        state.SkipWithError("1,000 agents cost more than 1.5x a bare crowd");
}
BENCHMARK(AgentsAgainstBareCrowd)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace navigation_crowd_bench

BENCHMARK_MAIN();
