// Starting and awaiting routines and raising events must allocate nothing once warm. Every allocation of the
// program is counted; a benchmark whose steady state allocates reports an error.
#include "engine/base/clock.h"
#include "engine/base/event.h"
#include "engine/base/task.h"
#include "engine/base/time.h"

#include "support/allocation_hook.h"

#include <benchmark/benchmark.h>

namespace {

using Engine::Testing::AllocationHook::ProgramAllocations;

// Drives short coroutines and an event through MeasureAllocations, which fails a benchmark if its
// timed loop allocates. AwaitFinished awaits a task that never waits, so its result is read at
// once; AwaitWaiting depends on NextFrame and needs a StepFrame between its start and the reading
// of its result.
Engine::Task<int> Finished(int value)
{
    co_return value;
}

Engine::Task<int> AwaitFinished(int value)
{
    co_return co_await Finished(value) + 1;
}

Engine::Task<> NextFrame(int* counter)
{
    co_await Engine::Wait::NextFrame();
    ++*counter;
}

Engine::Task<int> AwaitWaiting(int* counter)
{
    co_await NextFrame(counter);
    co_return *counter;
}

// Plays the part of a frame loop: the clock moves first, then the new frame begins, and only then
// does the scheduler run the waiting routines.
void StepFrame(Engine::ManualClock& clock)
{
    clock.Advance(0.02);
    Engine::Time::Detail::BeginFrame();
    Engine::Scheduler::RunUpdatePhase();
}

/// Runs `body` once to warm pools and lists, then measures allocations over the timed loop.
template <class Body>
void MeasureAllocations(benchmark::State& state, Body body)
{
    body();
    // The baseline is read after the warming call, so what that call allocates is not counted.
    const std::uint64_t before = ProgramAllocations();
    for (auto _ : state)
        body();
    const std::uint64_t made = ProgramAllocations() - before;
    state.counters["allocations"] = static_cast<double>(made);
    if (made != 0)
        state.SkipWithError("the steady state allocates");
}

void CreateAndAwaitFinishedTask(benchmark::State& state)
{
    MeasureAllocations(state, [] {
        Engine::Task<int> task = AwaitFinished(1);
        benchmark::DoNotOptimize(task.GetResult());
    });
}
BENCHMARK(CreateAndAwaitFinishedTask);

void AwaitTaskThatWaitsAFrame(benchmark::State& state)
{
    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::InstallClock(clock);
    int counter = 0;
    MeasureAllocations(state, [&] {
        Engine::Task<int> task = AwaitWaiting(&counter);
        // The routine has to be started before this step, which resumes it; its result is ready
        // only afterwards.
        StepFrame(*clock);
        benchmark::DoNotOptimize(task.GetResult());
    });
}
BENCHMARK(AwaitTaskThatWaitsAFrame);

class Listener : public Engine::Object {
public:
    void Hear(int value) { total += value; }
    long long total = 0;
};

void RaiseEvent(benchmark::State& state)
{
    Engine::Event<int> event;
    Listener listeners[4];
    for (Listener& listener : listeners)
        event.AddListener(listener, &Listener::Hear);
    // Listeners are added beforehand, so only raising is measured. Each call adds 1 to every
    // listener's total.
    MeasureAllocations(state, [&] { event.Invoke(1); });
    benchmark::DoNotOptimize(listeners[0].total);
}
BENCHMARK(RaiseEvent);

}  // namespace

BENCHMARK_MAIN();
