/*
 * Runs the frames of the game and fixes the order of everything inside one. Step and Run both go
 * through Begin, which refuses a nested frame, then Frame, which calls the runtime, Time and the
 * Scheduler in a set sequence, then the closing work mark. Other modules join in through phase
 * handlers, kept in the runtime, or through the few hook pointers held here. The order is the
 * contract: moving a call within Frame changes what components, routines and handlers see in that
 * frame.
 */
#include "engine/scene/frame_loop.h"

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/base/scheduler.h"
#include "engine/base/time.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_changes.h"
#include "engine/scene/scene_runtime.h"

#include <chrono>
#include <thread>

namespace Engine {
namespace Detail {
void RunQuitAndTeardown();
}  // namespace Detail

namespace FrameLoop {

using Detail::ComponentClass;
using Detail::SceneRuntime;

namespace frame_loop {

// Memory of objects destroyed during a phase stays valid until the phase is over.
void EndPhase(SceneRuntime& runtime)
{
    if (!runtime.graveyard.empty())
        runtime.ReleaseGraveyard();
}

void (*animationPhaseEnd)() = nullptr;
void (*workBegun)() = nullptr;
void (*workDone)() = nullptr;
void (*partDone)(FramePart, int) = nullptr;

void ResetWorkMarks()
{
    workBegun = nullptr;
    workDone = nullptr;
    partDone = nullptr;
}

const ProcessReset::Registration resetRegistration{"frame work marks", &ResetWorkMarks};

// Runs a hook if one is set. Its exceptions are caught here, so a failing measurement cannot break
// off the frame.
void Mark(void (*mark)(), const char* what)
{
    if (mark == nullptr)
        return;
    try {
        mark();
    } catch (...) {
        Log::Exception(nullptr, what);
    }
}

void PartDone(FramePart part, int steps)
{
    if (partDone == nullptr)
        return;
    try {
        partDone(part, steps);
    } catch (...) {
        Log::Exception(nullptr, "the mark of a frame's part");
    }
}

// False, with nothing run, when called from inside a frame.
bool Begin(SceneRuntime& runtime)
{
    // Reads the flag without setting it; Frame does that. The start mark therefore runs while
    // InFrame is still false.
    if (runtime.inFrame) {
        Log::Error("scene", "a frame cannot be stepped from inside a frame");
        return false;
    }
    Mark(workBegun, "the mark of a frame's start");
    return true;
}

void Frame(SceneRuntime& runtime)
{
    runtime.inFrame = true;
    if (!runtime.startedRaised) {
        // Set before the event is raised, so that it is raised once even if a listener gets back
        // here or throws.
        runtime.startedRaised = true;
        Application::Started().Invoke();
    }
    // The number of fixed steps may be zero, in which case there is no FixedUpdate, no Physics
    // phase and no Step mark in this frame. With three steps the Step mark comes three times, each
    // time with the count 3.
    const int steps = Time::Detail::BeginFrame();
    runtime.RunPhase(Phase::FrameStart);
    frame_loop::EndPhase(runtime);
    PartDone(FramePart::Start, steps);
    for (int step = 0; step < steps; ++step) {
        Time::Detail::BeginPhysicsStep();
        // Components still waiting for Start get it before this step's FixedUpdate. The call is
        // repeated before Update for those that came since, and for frames without a step.
        runtime.RunStarts();
        runtime.updates[static_cast<int>(ComponentClass::Callback::FixedUpdate)].Dispatch(
            ComponentClass::Callback::FixedUpdate);
        runtime.RunPhase(Phase::Physics);
        Scheduler::RunPhysicsPhase();
        Time::Detail::EndPhysicsStep();
        // Freed after each step, not after the whole loop, so that objects destroyed in one step
        // do not pile up over the others.
        frame_loop::EndPhase(runtime);
        PartDone(FramePart::Step, steps);
    }
    runtime.RunPhase(Phase::Input);
    runtime.RunStarts();
    runtime.updates[static_cast<int>(ComponentClass::Callback::Update)].Dispatch(ComponentClass::Callback::Update);
    frame_loop::EndPhase(runtime);
    PartDone(FramePart::Update, steps);
    runtime.AdvanceLoads();  // before the routines, so that a routine awaiting a load resumes in the same frame
    Scheduler::RunUpdatePhase();
    runtime.RunTimers();
    frame_loop::EndPhase(runtime);
    PartDone(FramePart::Timers, steps);
    runtime.RunPhase(Phase::Animation);
    // Put-off moves are made before the hook and LateUpdate run, so that both find the transforms
    // up to date.
    Detail::PendingMoves::Settle();
    if (frame_loop::animationPhaseEnd != nullptr) {
        try {
            frame_loop::animationPhaseEnd();
        } catch (...) {
            Log::Exception(nullptr, "the end of the animation phase");
        }
    }
    PartDone(FramePart::Animation, steps);
    runtime.updates[static_cast<int>(ComponentClass::Callback::LateUpdate)].Dispatch(
        ComponentClass::Callback::LateUpdate);
    runtime.RunPhase(Phase::Draw);
    frame_loop::EndPhase(runtime);
    PartDone(FramePart::Late, steps);
    // There is no EndPhase between this and FrameEnd: objects destroyed here keep their memory
    // while the FrameEnd handlers run, and are released after them.
    runtime.RunDestroys();
    PartDone(FramePart::Destroy, steps);
    runtime.RunPhase(Phase::FrameEnd);
    frame_loop::EndPhase(runtime);
    PartDone(FramePart::End, steps);
    runtime.inFrame = false;
}

}  // namespace frame_loop

void Step()
{
    SceneRuntime& runtime = SceneRuntime::Get();
    if (!frame_loop::Begin(runtime))
        return;
    frame_loop::Frame(runtime);
    frame_loop::Mark(frame_loop::workDone, "the mark of a frame's end");
}

int Run()
{
    while (!Application::IsQuitting()) {
        SceneRuntime& runtime = SceneRuntime::Get();
        const bool stepped = frame_loop::Begin(runtime);
        if (stepped)
            frame_loop::Frame(runtime);
        // Read once after the frame, so that the wait and the exit below agree. On quitting the
        // wait is zero, but the end mark still runs, which keeps the marks paired for the last
        // frame.
        const bool quitting = Application::IsQuitting();
        // Worked out before the end mark, so the time that hook takes does not enter this
        // calculation.
        const double idle = quitting ? 0.0 : Time::Detail::IdleSeconds();
        if (stepped)
            frame_loop::Mark(frame_loop::workDone, "the mark of a frame's end");
        if (quitting)
            break;
        if (idle > 0.0)
            std::this_thread::sleep_for(std::chrono::duration<double>(idle));
    }
    Detail::RunQuitAndTeardown();
    return Application::ExitCode();
}

void AddPhaseHandler(Phase phase, const Object& owner, std::function<void()> handler)
{
    // Phase::Count and anything above it would index past the array of phases; such a handler is
    // dropped silently.
    if (phase >= Phase::Count)
        return;
    SceneRuntime::Get().phases[static_cast<int>(phase)].AddListener(owner, std::move(handler));
}

void RemovePhaseHandlers(const Object& owner)
{
    // An owner may have handlers in several phases, so all of them are searched.
    for (Event<>& phase : SceneRuntime::Get().phases)
        phase.RemoveListeners(owner);
}

void SetAnimationPhaseEnd(void (*hook)())
{
    frame_loop::animationPhaseEnd = hook;
}

void SetWorkMarks(void (*begun)(), void (*done)())
{
    frame_loop::workBegun = begun;
    frame_loop::workDone = done;
}

void SetPartMarks(void (*mark)(FramePart part, int steps))
{
    frame_loop::partDone = mark;
}

bool InFrame()
{
    return SceneRuntime::Get().inFrame;
}

}  // namespace FrameLoop
}  // namespace Engine
