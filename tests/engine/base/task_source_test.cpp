/*
 * Completes sources by hand and checks what the routines awaiting their tasks receive: a value, an
 * error or a cancellation. Completing a source or cancelling a task just queues the waiting
 * routines; they run when StepFrame or Scheduler::DrainReady works through the ready queue, so the
 * tests assert right after the call and again after the step. Record turns outcomes into strings
 * that can be compared, and Loader adds a routine that pins its own object.
 * Scheduler::WaitingCount shows whether a frame was left behind.
 */
#include "engine/base/task_source.h"
#include "engine/base/process_reset.h"
#include "engine/base/ref.h"

#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Engine::Task;
using Engine::TaskSource;

class TaskSourceTest : public Engine::Testing::EngineTest {};

/// Awaits the source and records what it received: the value, the error's text, or "cancelled".
Task<> Record(Task<std::string> task, std::vector<std::string>* seen)
{
    try {
        seen->push_back(co_await std::move(task));
    } catch (const Engine::Cancelled&) {
        // Handlers are tried in order, so this one stands before std::exception: a cancellation
        // keeps its own word even if Cancelled is a std::exception too.
        seen->push_back("cancelled");
    } catch (const std::exception& error) {
        seen->push_back(std::string("error: ") + error.what());
    }
}

struct Guard {
    bool* unwound;
    ~Guard() { *unwound = true; }
};

// The Guard lives in the coroutine frame, so its destructor sets the flag whether the routine
// finishes, throws or has its frame destroyed while suspended.
Task<int> GuardedAwait(Task<int> task, bool* unwound)
{
    Guard guard{unwound};
    co_return co_await std::move(task);
}

TEST_F(TaskSourceTest, AResultSetBeforeTheAwaitIsTakenAtOnce)
{
    TaskSource<std::string> source;
    EXPECT_TRUE(source.SetResult("ready"));
    EXPECT_TRUE(source.IsDone());
    Task<std::string> task = source.GetTask();
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.GetResult(), "ready");

    std::vector<std::string> seen;
    Task<> awaiting = Record(source.GetTask(), &seen);
    EXPECT_TRUE(awaiting.IsDone()) << "a set source does not yield";
    EXPECT_EQ(seen, std::vector<std::string>{"ready"});

    // A source without a value obeys the same rule: the first Set call returns true and fixes the
    // outcome, later ones return false.
    TaskSource<> done;
    EXPECT_TRUE(done.SetResult());
    EXPECT_FALSE(done.SetResult());
    Task<> plain = done.GetTask();
    ASSERT_TRUE(plain.IsDone());
    EXPECT_NO_THROW(plain.GetResult());
}

TEST_F(TaskSourceTest, EveryAwaiterResumesFromTheReadyQueueWithTheFirstOutcomeOnly)
{
    TaskSource<std::string> source;
    std::vector<std::string> seen;
    // Record runs at once up to its co_await, so both routines are already waiting on the source
    // before the frame is stepped.
    Task<> first = Record(source.GetTask(), &seen);
    Task<> second = Record(source.GetTask(), &seen);
    StepFrame();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(Engine::Scheduler::WaitingCount(), 2u);

    EXPECT_TRUE(source.SetResult("value"));
    EXPECT_TRUE(seen.empty()) << "resumed inside SetResult";
    EXPECT_FALSE(source.SetResult("again"));
    EXPECT_FALSE(source.SetError(std::make_exception_ptr(std::runtime_error("late"))));
    EXPECT_FALSE(source.SetCancelled());
    // Runs the queued routines without stepping a frame. Both get "value", since the three refused
    // calls above changed nothing.
    Engine::Scheduler::DrainReady();
    EXPECT_EQ(seen, (std::vector<std::string>{"value", "value"}));
    EXPECT_TRUE(first.IsDone() && second.IsDone());

    // Completed from inside a routine: the awaiter still waits for the ready queue, not the Set call.
    TaskSource<> gate;
    // Both flags start at the opposite of what is expected, so a routine that did not run would
    // fail the test.
    bool resumed = false;
    bool resumedInsideSet = true;
    auto waiter = [](Task<> task, bool* flag) -> Task<> {
        co_await std::move(task);
        *flag = true;
    };
    // Copies the waiter's flag straight after SetResult returns. Had the waiter resumed inside
    // that call, the copy would be true.
    auto setter = [](TaskSource<>* s, bool* flag, bool* inside) -> Task<> {
        co_await Engine::Wait::NextFrame();
        s->SetResult();
        *inside = *flag;
    };
    Task<> waiting = waiter(gate.GetTask(), &resumed);
    Task<> setting = setter(&gate, &resumed, &resumedInsideSet);
    // One step is enough: the setter resumes and completes the gate, and the waiter this queues
    // still runs within the same frame.
    StepFrame();
    EXPECT_TRUE(resumed);
    EXPECT_FALSE(resumedInsideSet);
}

TEST_F(TaskSourceTest, ErrorsAndCancellationReachEveryAwaiter)
{
    // `complete` ends the source and returns whether that took effect. The last two rows return
    // true themselves, because dropping or replacing a source has no result to pass on.
    struct Case {
        const char* name;
        bool (*complete)(TaskSource<std::string>&);
        const char* seen;
        bool cancelled;
    };
    const Case cases[] = {
        {"error",
         [](TaskSource<std::string>& s) { return s.SetError(std::make_exception_ptr(std::runtime_error("no disk"))); },
         "error: no disk", false},
        {"cancelled", [](TaskSource<std::string>& s) { return s.SetCancelled(); }, "cancelled", true},
        {"dropped",
         [](TaskSource<std::string>& s) {
             // The unset state moves into a local that dies with this call, and destroying an
             // unset source cancels the tasks taken from it.
             TaskSource<std::string> gone = std::move(s);
             return true;
         },
         "cancelled", true},
        {"replaced",
         [](TaskSource<std::string>& s) {
             s = TaskSource<std::string>();
             return true;
         },
         "cancelled", true},
    };
    for (const Case& c : cases) {
        auto source = std::make_unique<TaskSource<std::string>>();
        std::vector<std::string> seen;
        Task<> caught = Record(source->GetTask(), &seen);
        // Record swallows the outcome and finishes normally, so a second task is kept to check the
        // cancelled and faulted flags themselves.
        Task<std::string> direct = source->GetTask();
        StepFrame();
        EXPECT_TRUE(c.complete(*source)) << c.name;
        EXPECT_TRUE(seen.empty()) << c.name;
        StepFrame();
        EXPECT_EQ(seen, std::vector<std::string>{c.seen}) << c.name;
        ASSERT_TRUE(direct.IsDone()) << c.name;
        EXPECT_EQ(direct.IsCancelled(), c.cancelled) << c.name;
        EXPECT_EQ(direct.IsFaulted(), !c.cancelled) << c.name;
        if (c.cancelled)
            EXPECT_THROW(direct.GetResult(), Engine::Cancelled) << c.name;
        else
            EXPECT_THROW(direct.GetResult(), std::runtime_error) << c.name;
        EXPECT_EQ(Engine::Scheduler::WaitingCount(), 0u) << c.name;
    }

    TaskSource<int> source;
    // A null error is refused by throwing, before anything is stored, so the source is still open
    // afterwards.
    EXPECT_THROW(source.SetError(nullptr), std::invalid_argument);
    EXPECT_FALSE(source.IsDone());

    // The state goes with the move. The emptied source throws from GetTask, returns false from
    // SetResult and reports not done, while `moved` can still be completed.
    TaskSource<int> moved = std::move(source);
    EXPECT_THROW((void)source.GetTask(), std::logic_error);
    EXPECT_FALSE(source.SetResult(1));
    EXPECT_FALSE(source.IsDone());
    EXPECT_TRUE(moved.SetResult(2));
}

TEST_F(TaskSourceTest, CancellingAnAwaiterWithdrawsItFromTheSource)
{
    TaskSource<std::string> source;
    std::vector<std::string> seen;
    Task<std::string> cancelledDirectly = source.GetTask();
    Task<> cancelledOuter = Record(source.GetTask(), &seen);
    Task<> kept = Record(source.GetTask(), &seen);
    StepFrame();

    cancelledDirectly.Cancel();
    // Cancelling the outer routine reaches the task it awaits. Record then catches Cancelled and
    // writes it down, which gives the single "cancelled" entry below; the directly cancelled task
    // has no recorder.
    cancelledOuter.Cancel();
    EXPECT_FALSE(cancelledDirectly.IsDone()) << "resumed inside Cancel";
    EXPECT_EQ(Engine::Scheduler::WaitingCount(), 3u) << "one waits, two are queued";
    StepFrame();
    EXPECT_TRUE(cancelledDirectly.IsCancelled());
    EXPECT_EQ(seen, std::vector<std::string>{"cancelled"});
    EXPECT_EQ(Engine::Scheduler::WaitingCount(), 1u);

    // The withdrawn frames are gone; completing must reach only the routine that still waits.
    EXPECT_FALSE(source.IsDone());
    EXPECT_TRUE(source.SetResult("late"));
    StepFrame();
    EXPECT_EQ(seen, (std::vector<std::string>{"cancelled", "late"}));
    EXPECT_TRUE(kept.IsDone());
}

// An object with a routine that pins it. `own` and `running` let a test close a loop: the loader
// holds the source, and the routine waiting on that source holds the loader.
class Loader : public Engine::Object {
public:
    explicit Loader(bool* destroyed) : _destroyed(destroyed) {}
    ~Loader() override { *_destroyed = true; }

    /// Tells through `seenAlive` whether its Ref to itself still held when the wait ended.
    Task<int> Load(Task<int> pending, bool* seenAlive)
    {
        // The Ref is part of the coroutine frame, so the destructor waits until the frame ends.
        // After Dispose it tests false, yet members such as `bonus` can still be read.
        Engine::Ref<Loader> self(*this);
        try {
            const int value = co_await std::move(pending);
            *seenAlive = static_cast<bool>(self);
            co_return value + bonus;  // its memory is still there
        } catch (const Engine::Cancelled&) {
            *seenAlive = static_cast<bool>(self);
            // Passed on so that the task ends as cancelled and not with a value.
            throw;
        }
    }

    int bonus = 40;
    TaskSource<int> own;
    Task<int> running;

private:
    bool* _destroyed;
};

TEST_F(TaskSourceTest, AnOwnerDisposedWhileAwaitingKeepsItsMemoryUntilTheRoutineEnds)
{
    for (const bool drop : {false, true}) {
        bool destroyed = false;
        bool seenAlive = true;
        auto source = std::make_unique<TaskSource<int>>();
        auto* loader = new Loader(&destroyed);
        Task<int> load = loader->Load(source->GetTask(), &seenAlive);
        StepFrame();
        Engine::Dispose(*loader);
        EXPECT_FALSE(destroyed) << drop;
        // Dropping the source cancels the wait, so Load rethrows. Setting 2 lets it return 2 + 40
        // = 42 from the disposed loader.
        if (drop)
            source.reset();
        else
            source->SetResult(2);
        EXPECT_FALSE(destroyed) << "resumed inside the Set call";
        StepFrame();
        ASSERT_TRUE(load.IsDone()) << drop;
        // `load` is still in scope here: the pin goes when the routine ends, not when its Task is
        // destroyed.
        EXPECT_TRUE(destroyed) << drop;
        EXPECT_FALSE(seenAlive) << drop;
        if (drop)
            EXPECT_TRUE(load.IsCancelled());
        else
            EXPECT_EQ(load.GetResult(), 42);
    }
}

TEST_F(TaskSourceTest, AnOwnerHoldingTheSourceItsRoutineAwaitsEndsWhenTheSourceIsCancelled)
{
    bool destroyed = false;
    bool seenAlive = true;
    auto* loader = new Loader(&destroyed);
    loader->running = loader->Load(loader->own.GetTask(), &seenAlive);
    StepFrame();
    Engine::Dispose(*loader);  // the routine pins the loader, and the loader holds the source
    StepFrame();
    EXPECT_FALSE(destroyed);
    // The raw pointer is still valid because the waiting routine pins the loader. After the next
    // step it dangles, so the checks below read locals.
    loader->own.SetCancelled();
    StepFrame();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(Engine::Scheduler::WaitingCount(), 0u);
}

TEST_F(TaskSourceTest, TheProcessResetEndsRoutinesAwaitingASource)
{
    bool unwound = false;
    bool destroyed = false;
    bool seenAlive = true;
    TaskSource<int> outside;
    GuardedAwait(outside.GetTask(), &unwound).Forget();
    auto* loader = new Loader(&destroyed);
    loader->running = loader->Load(loader->own.GetTask(), &seenAlive);
    Engine::Dispose(*loader);
    StepFrame();
    EXPECT_EQ(Engine::Scheduler::WaitingCount(), 2u);

    // Waiting frames are ended during this call, so the flags are checked without a step in
    // between.
    Engine::ProcessReset::ResetAll();
    EXPECT_TRUE(unwound);
    EXPECT_TRUE(destroyed) << "the pin on the loader was released";
    EXPECT_EQ(Engine::Scheduler::WaitingCount(), 0u);
    EXPECT_TRUE(outside.SetResult(1)) << "the source itself is left as it was";
    // Nothing may resume here: the frame that awaited `outside` is already gone.
    StepFrame();
}

}  // namespace
