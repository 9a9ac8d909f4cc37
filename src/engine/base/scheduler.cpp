/*
 * Holds suspended routines in one shared State, with a list for each kind of wait, and resumes
 * them from the update and physics phases. Registering a wait stores the promise together with its
 * current waitSerial; bumping that serial makes the registration stale. A phase resumes due
 * entries directly, while cancelled routines and finished awaits go through the ready queue, which
 * Drain empties at the end of the phase. Only posted work is guarded by a mutex; the lists and the
 * queue have no lock and belong to the main thread.
 */
#include "engine/base/scheduler.h"

#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/base/task.h"
#include "engine/base/task_source.h"
#include "engine/base/time.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {
namespace scheduler_state {

using Detail::PromiseBase;
using Detail::RoutineState;

/// A registration; it is stale once the routine's serial moved on or it is no longer waiting.
struct Entry {
    PromiseBase* promise;
    // If Register bumps waitSerial from 4 to 5, this holds 5; a cancel makes the promise's serial
    // 6 and the entry no longer counts.
    std::uint64_t serial;
    std::uint64_t order;     ///< Registration order, to break ties.
    std::int64_t notBefore;  ///< Frame (update waits) or physics step (physics waits) from which it may resume.
    double due = 0;
    Detail::TimeBase base = Detail::TimeBase::Scaled;
    // Used by condition waits only. The context and error pointers are borrowed, so what they
    // refer to must last as long as the wait.
    bool (*test)(void*) = nullptr;
    void* context = nullptr;
    std::exception_ptr* error = nullptr;

    // Reads through the promise, so an entry must be removed or blanked before its routine's frame
    // can be freed.
    bool IsCurrent() const noexcept
    {
        return promise != nullptr && promise->state == RoutineState::Waiting && promise->waitSerial == serial;
    }
};

/// Time comparisons forgive the rounding of summed float deltas.
constexpr double TimeTolerance = 1e-6;

struct State {
    std::vector<Entry> frames;
    std::vector<Entry> updateTimes;
    std::vector<Entry> physicsTimes;
    std::vector<Entry> conditions;
    std::vector<Entry> scratch;           ///< Due entries being resumed.
    std::vector<Entry> conditionScratch;  ///< Conditions being tested.
    std::vector<Entry> conditionKept;     ///< Tested and still false.
    std::vector<PromiseBase*> ready;
    bool draining = false;
    bool inPhase = false;
    std::uint64_t nextOrder = 0;

    std::mutex postMutex;
    std::vector<std::function<void()>> posted;
    std::vector<std::function<void()>> running;
};

State& Get()
{
    static State state;
    return state;
}

std::atomic<std::thread::id> mainThread{std::this_thread::get_id()};

void Resume(PromiseBase& promise)
{
    // Both are set before resuming, because the routine may register a new wait, or end and free
    // its frame, inside resume(). The promise must not be touched afterwards.
    promise.state = RoutineState::Running;
    promise.unschedule = nullptr;
    promise.handle.resume();
}

// Matches on the serial, so it must run before waitSerial is bumped, as CancelRoutine does.
void Unschedule(PromiseBase& promise) noexcept
{
    State& state = Get();
    const auto matches = [&](const Entry& entry) {
        return entry.promise == &promise && entry.serial == promise.waitSerial;
    };
    for (std::vector<Entry>* list :
         {&state.frames, &state.updateTimes, &state.physicsTimes, &state.conditions, &state.conditionKept})
        std::erase_if(*list, matches);
    // Lists being walked now are not reordered: their entry is only blanked.
    for (std::vector<Entry>* list : {&state.scratch, &state.conditionScratch})
        for (Entry& entry : *list)
            if (matches(entry))
                entry.promise = nullptr;
}

// The returned reference holds only until the next push to the same list, so callers fill in the
// rest at once. If the push throws, the state already reads Waiting and the caller's QueueReady
// replaces it.
Entry& Register(std::vector<Entry>& list, PromiseBase& promise, std::int64_t notBefore)
{
    State& state = Get();
    promise.state = RoutineState::Waiting;
    promise.unschedule = &Unschedule;
    ++promise.waitSerial;
    list.push_back(Entry{&promise, promise.waitSerial, state.nextOrder++, notBefore});
    return list.back();
}

double NowOf(Detail::TimeBase base)
{
    return base == Detail::TimeBase::Scaled ? Time::Seconds() : Time::UnscaledSeconds();
}

/// Moves the due entries of `list` into the scratch list (in time order) and resumes those still current.
template <class IsDue>
void ResumeDue(std::vector<Entry>& list, IsDue isDue, bool byTime)
{
    State& state = Get();
    state.scratch.clear();
    std::size_t kept = 0;
    // Compacts in place: with A due, B not and C due, scratch gets A and C and the list keeps B.
    // Order is preserved, so frame waits need no sort.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (isDue(list[i]))
            state.scratch.push_back(list[i]);
        else
            list[kept++] = list[i];
    }
    list.resize(kept);
    // Registration order breaks ties because std::sort is not stable: due 2.0 (order 7), 1.5
    // (order 9) and 2.0 (order 3) resume as orders 9, 3, 7.
    if (byTime)
        std::sort(state.scratch.begin(), state.scratch.end(),
                  [](const Entry& a, const Entry& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    // A resumed routine may register new waits (into `list`, never into scratch) or cancel others (which leaves
    // them Queued, so they are skipped here); no routine in scratch can end before the ready queue is drained.
    for (std::size_t i = 0; i < state.scratch.size(); ++i) {
        const Entry entry = state.scratch[i];
        if (entry.IsCurrent())
            Resume(*entry.promise);
    }
    state.scratch.clear();
}

void RunConditions()
{
    State& state = Get();
    // Tested in order of registration; one registered while testing waits for the next frame, after the others.
    std::swap(state.conditions, state.conditionScratch);
    state.conditionKept.clear();
    for (std::size_t i = 0; i < state.conditionScratch.size(); ++i) {
        const Entry entry = state.conditionScratch[i];
        if (!entry.IsCurrent())
            continue;
        bool holds = false;
        try {
            holds = entry.test(entry.context);
        } catch (...) {
            *entry.error = std::current_exception();
            // A test that throws counts as met, so the routine wakes instead of waiting on, with
            // the exception left in its error slot.
            holds = true;
        }
        if (!state.conditionScratch[i].IsCurrent())  // cancelled by its own test
            continue;
        if (holds)
            Resume(*entry.promise);
        else
            state.conditionKept.push_back(entry);
    }
    state.conditionScratch.clear();
    // Older waits go ahead of those registered during the pass: if A stays false and B wakes and
    // registers C, the next order is A, C.
    state.conditionKept.insert(state.conditionKept.end(), state.conditions.begin(), state.conditions.end());
    std::swap(state.conditions, state.conditionKept);
    state.conditionKept.clear();
}

void RunPosted()
{
    State& state = Get();
    {
        std::lock_guard lock(state.postMutex);
        // Swapping lets the work run without the lock: a callback may call Post without
        // deadlocking, and what it posts waits for the next phase.
        std::swap(state.posted, state.running);
    }
    for (std::function<void()>& work : state.running) {
        try {
            work();
        } catch (...) {
            Log::Exception(nullptr, "work posted to the main thread");
        }
    }
    state.running.clear();
}

void Drain()
{
    State& state = Get();
    if (state.draining)
        return;
    state.draining = true;
    // Indexing against a fresh size() matters, as a resumed routine may queue more and make the
    // vector reallocate. The additions run in this same drain, which is why a nested call can
    // simply return.
    for (std::size_t i = 0; i < state.ready.size(); ++i) {
        PromiseBase* promise = state.ready[i];
        if (promise->state == RoutineState::Queued)
            Resume(*promise);
    }
    state.ready.clear();
    state.draining = false;
}

/// Marks a phase: a routine that calls DrainReady from inside one must not resume others behind its back.
struct PhaseScope {
    // Restoring the old value keeps a nested scope from clearing the outer one's mark.
    PhaseScope() : wasInPhase(Get().inPhase) { Get().inPhase = true; }
    ~PhaseScope() { Get().inPhase = wasInPhase; }
    bool wasInPhase;
};

// Every waiting routine is cancelled and run to its end, so its frame, locals and pins are released.
// A cancelled routine cannot wait again, so this ends; the bound guards against a routine that loops.
void CancelWaiting()
{
    State& state = Get();
    for (int pass = 0; pass < 64; ++pass) {
        // Collected first, because cancelling erases from the very lists being walked. Routines
        // awaiting another are not in them; they wake when the awaited one ends.
        std::vector<PromiseBase*> waiting;
        for (std::vector<Entry>* list : {&state.frames, &state.updateTimes, &state.physicsTimes, &state.conditions})
            for (const Entry& entry : *list)
                if (entry.IsCurrent())
                    waiting.push_back(entry.promise);
        for (PromiseBase* promise : waiting)
            Detail::CancelRoutine(*promise);
        Detail::CancelSourceWaits();
        // An empty queue means this pass left nothing to unwind. Otherwise the drained routines
        // may start or wake others, so the lists are looked at again.
        if (state.ready.empty())
            break;
        Drain();
    }
}

void Reset()
{
    State& state = Get();
    {
        std::lock_guard lock(state.postMutex);
        state.posted.clear();
    }
    // Must come before the lists are cleared, since they are how the waiting routines are found.
    CancelWaiting();
    state.frames.clear();
    state.updateTimes.clear();
    state.physicsTimes.clear();
    state.conditions.clear();
    state.ready.clear();
    state.draining = false;
    state.inPhase = false;
    mainThread.store(std::this_thread::get_id());
}

const ProcessReset::Registration registration{"scheduler", &Reset, ProcessReset::SchedulerOrder};

}  // namespace scheduler_state

namespace Detail {

void QueueReady(PromiseBase& promise) noexcept
{
    promise.state = RoutineState::Queued;
    promise.unschedule = nullptr;
    try {
        scheduler_state::Get().ready.push_back(&promise);
    } catch (...) {
        Log::Error("scheduler", "out of memory: a routine is lost");
    }
}

// Three frames asked for in frame 10 are due in frame 13. If registering throws, the routine is
// queued at once, so it wakes early instead of staying suspended.
void ScheduleFrames(PromiseBase& promise, int frames) noexcept
{
    auto& state = scheduler_state::Get();
    try {
        scheduler_state::Register(state.frames, promise, Time::FrameCount() + frames);
    } catch (...) {
        QueueReady(promise);
    }
}

void ScheduleTime(PromiseBase& promise, double seconds, TimeBase base, WaitPhase phase) noexcept
{
    auto& state = scheduler_state::Get();
    try {
        const bool physics = phase == WaitPhase::Physics;
        // The + 1 keeps a wait of zero seconds from resuming in the frame or step that asked for
        // it.
        const std::int64_t notBefore = physics ? Time::Detail::PhysicsStepCount() + 1 : Time::FrameCount() + 1;
        scheduler_state::Entry& entry =
            scheduler_state::Register(physics ? state.physicsTimes : state.updateTimes, promise, notBefore);
        // Waiting 0.5 s from 2.0 is due at 2.5; a clock reading 2.4999995 already passes, thanks
        // to TimeTolerance.
        entry.due = scheduler_state::NowOf(base) + seconds;
        entry.base = base;
    } catch (...) {
        QueueReady(promise);
    }
}

void ScheduleCondition(PromiseBase& promise, bool (*test)(void*), void* context, std::exception_ptr* error) noexcept
{
    auto& state = scheduler_state::Get();
    try {
        scheduler_state::Entry& entry = scheduler_state::Register(state.conditions, promise, 0);
        entry.test = test;
        entry.context = context;
        entry.error = error;
    } catch (...) {
        QueueReady(promise);
    }
}

}  // namespace Detail

namespace Scheduler {

void RunUpdatePhase()
{
    auto& state = scheduler_state::Get();
    const scheduler_state::PhaseScope phase;
    scheduler_state::RunPosted();
    const std::int64_t frame = Time::FrameCount();
    scheduler_state::ResumeDue(
        state.frames, [frame](const scheduler_state::Entry& entry) { return frame >= entry.notBefore; }, false);
    scheduler_state::ResumeDue(
        state.updateTimes,
        [frame](const scheduler_state::Entry& entry) {
            return frame >= entry.notBefore &&
                   scheduler_state::NowOf(entry.base) + scheduler_state::TimeTolerance >= entry.due;
        },
        true);
    scheduler_state::RunConditions();
    // Drain is called directly, since DrainReady does nothing while the phase scope is alive.
    scheduler_state::Drain();
}

void RunPhysicsPhase()
{
    auto& state = scheduler_state::Get();
    const scheduler_state::PhaseScope phase;
    const std::int64_t step = Time::Detail::PhysicsStepCount();
    scheduler_state::ResumeDue(
        state.physicsTimes,
        [step](const scheduler_state::Entry& entry) {
            return step >= entry.notBefore &&
                   scheduler_state::NowOf(entry.base) + scheduler_state::TimeTolerance >= entry.due;
        },
        true);
    scheduler_state::Drain();
}

void DrainReady()
{
    if (!scheduler_state::Get().inPhase)
        scheduler_state::Drain();
}

// Looks at the main lists alone, so from inside a phase it misses entries held in the scratch
// lists.
std::size_t WaitingCount()
{
    auto& state = scheduler_state::Get();
    std::size_t count = state.ready.size() + Detail::SourceWaitCount();
    for (auto* list : {&state.frames, &state.updateTimes, &state.physicsTimes, &state.conditions})
        count += static_cast<std::size_t>(
            std::count_if(list->begin(), list->end(), [](const scheduler_state::Entry& e) { return e.IsCurrent(); }));
    return count;
}

void CancelAllWaiting()
{
    scheduler_state::CancelWaiting();
}

}  // namespace Scheduler

namespace MainThread {

void Post(std::function<void()> work)
{
    // Calling an empty std::function throws, so it is dropped here.
    if (!work)
        return;
    auto& state = scheduler_state::Get();
    std::lock_guard lock(state.postMutex);
    state.posted.push_back(std::move(work));
}

bool IsCurrent() noexcept
{
    return scheduler_state::mainThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

void BindToCurrentThread() noexcept
{
    scheduler_state::mainThread.store(std::this_thread::get_id());
}

}  // namespace MainThread

}  // namespace Engine
