#include "support/engine_test.h"

#include "engine/base/process_reset.h"
#include "engine/base/random.h"
#include "engine/base/scheduler.h"
#include "engine/base/time.h"

namespace Engine::Testing {

void EngineTest::SetUp()
{
    ProcessReset::ResetAll();
    _clock = std::make_shared<ManualClock>();
    InstallClock(_clock);
    // The default random source is seeded from the wall clock; a test on a hand-stepped clock draws one sequence.
    Random::InitState(TestSeed);
}

void EngineTest::TearDown()
{
    ProcessReset::ResetAll();
}

void EngineTest::StepFrame(double seconds)
{
    _clock->Advance(seconds);
    const int steps = Time::Detail::BeginFrame();
    for (int i = 0; i < steps; ++i) {
        Time::Detail::BeginPhysicsStep();
        Scheduler::RunPhysicsPhase();
        Time::Detail::EndPhysicsStep();
    }
    Scheduler::RunUpdatePhase();
}

void EngineTest::StepFrames(int count, double seconds)
{
    for (int i = 0; i < count; ++i)
        StepFrame(seconds);
}

}  // namespace Engine::Testing
