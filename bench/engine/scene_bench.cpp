// Frame cost of components: a steady frame allocates nothing and stays within 3x a plain loop of virtual calls;
// components that override no frame callback cost nothing; a look-up by interface is a cached cast.

#include "engine/base/clock.h"
#include "engine/base/process_reset.h"
#include "engine/scene/component.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include "support/allocation_hook.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace scene_bench {

using Engine::Testing::AllocationHook::ProgramAllocations;

constexpr int objectCount = 10'000;

struct IHealth {
    virtual ~IHealth() = default;
    virtual int Health() const = 0;
};

class Spinner final : public Engine::Component {
public:
    int turns = 0;

protected:
    void Update() override { ++turns; }
};

class Inert final : public Engine::Component {
public:
    int value = 0;
};

class Armour final : public Engine::Component, public IHealth {
public:
    int Health() const override { return 5; }
};

// The plain loop the scene is measured against: one virtual call per object, on objects spread over the heap.
struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct Plain final : PlainBase {
    int turns = 0;
    char padding[120] = {};
    void Update() override { ++turns; }
};

class World {
public:
    World()
    {
        Engine::ProcessReset::ResetAll();
        _clock = std::make_shared<Engine::ManualClock>();
        Engine::InstallClock(_clock);
    }
    ~World() { Engine::ProcessReset::ResetAll(); }

    void Frame()
    {
        _clock->Advance(0.016);
        Engine::FrameLoop::Step();
    }

private:
    std::shared_ptr<Engine::ManualClock> _clock;
};

template <class T>
void Populate(int count)
{
    for (int i = 0; i < count; ++i)
        Engine::CreateObject("o").AddComponent<T>();
}

double SecondsPerRun(int runs, const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
}

void PlainVirtualLoop(benchmark::State& state)
{
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < objectCount; ++i)
        objects.push_back(std::make_unique<Plain>());
    for (auto _ : state)
        for (const auto& object : objects)
            object->Update();
}
BENCHMARK(PlainVirtualLoop);

void EmptyFrame(benchmark::State& state)
{
    World world;
    for (auto _ : state)
        world.Frame();
}
BENCHMARK(EmptyFrame);

// Should cost what EmptyFrame costs: the scene learns at the first frame that these override nothing.
void FrameOfInertComponents(benchmark::State& state)
{
    World world;
    Populate<Inert>(objectCount);
    world.Frame();
    for (auto _ : state)
        world.Frame();
}
BENCHMARK(FrameOfInertComponents);

void FrameOfUpdatingComponents(benchmark::State& state)
{
    World world;
    Populate<Spinner>(objectCount);
    world.Frame();
    world.Frame();
    const std::size_t before = ProgramAllocations();
    std::int64_t frames = 0;
    for (auto _ : state) {
        world.Frame();
        ++frames;
    }
    const double perFrame = static_cast<double>(ProgramAllocations() - before) / static_cast<double>(frames);
    state.counters["allocations/frame"] = perFrame;
    if (perFrame > 0)
        state.SkipWithError("a steady frame allocated");
}
BENCHMARK(FrameOfUpdatingComponents);

// The budget itself: a steady frame of 10,000 updating components against the plain loop, measured side by side.
void UpdatingFrameAgainstPlainLoop(benchmark::State& state)
{
    World world;
    Populate<Spinner>(objectCount);
    std::vector<std::unique_ptr<PlainBase>> plain;
    for (int i = 0; i < objectCount; ++i)
        plain.push_back(std::make_unique<Plain>());
    world.Frame();
    double ratio = 0;
    for (auto _ : state) {
        const double scene = SecondsPerRun(50, [&] { world.Frame(); });
        const double loop = SecondsPerRun(50, [&] {
            for (const auto& object : plain)
                object->Update();
        });
        ratio = scene / loop;
    }
    state.counters["ratio"] = ratio;
    if (ratio > 3.0)
        state.SkipWithError("a frame of updating components costs more than 3x the plain loop");
}
BENCHMARK(UpdatingFrameAgainstPlainLoop)->Iterations(5);

void LookupByInterface(benchmark::State& state)
{
    World world;
    Engine::SceneObject& object = Engine::CreateObject("o");
    for (int i = 0; i < 6; ++i)
        object.AddComponent<Inert>();
    object.AddComponent<Armour>();
    for (auto _ : state)
        benchmark::DoNotOptimize(object.GetComponent<IHealth>());
}
BENCHMARK(LookupByInterface);

}  // namespace scene_bench

BENCHMARK_MAIN();
