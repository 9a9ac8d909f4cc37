/*
 * Runs small coroutines on a hand-stepped loop and checks when they resume and how they end. A
 * routine starts inside the call that creates it and runs to its first unfinished wait; from there
 * StepFrame carries it on. The tests follow results, errors and cancellation from a routine to its
 * awaiter, or to the error log when nobody takes the error. Later ones cover objects pinned by
 * their own routines, work posted from another thread, and the process reset.
 */
#include "engine/base/task.h"
#include "engine/base/process_reset.h"
#include "engine/base/ref.h"
#include "engine/base/time.h"

#include "support/engine_test.h"
#include "support/logged_errors.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

namespace {

using Engine::Task;
namespace Wait = Engine::Wait;

class TaskTest : public Engine::Testing::EngineTest {};

// Has no wait, so its task is already done when the call returns.
Task<int> Immediate(int value)
{
    co_return value;
}

// Counts once on each side of the wait, so the counter tells how far the routine has come.
Task<> Mark(int* counter)
{
    ++*counter;
    co_await Wait::NextFrame();
    ++*counter;
}

Task<int> AfterFrames(int frames, int value)
{
    co_await Wait::Frames(frames);
    co_return value;
}

// The message is taken by value: the copy lives in the coroutine frame and is still there when the
// throw happens a frame later.
Task<> Fail(std::string message)
{
    co_await Wait::NextFrame();
    throw std::runtime_error(message);
}

TEST_F(TaskTest, RunsAtOnceToItsFirstWaitThenOnTheLoop)
{
    int counter = 0;
    Task<> task = Mark(&counter);
    EXPECT_EQ(counter, 1);
    EXPECT_FALSE(task.IsDone());
    StepFrame();
    EXPECT_EQ(counter, 2);
    EXPECT_TRUE(task.IsDone());
}

TEST_F(TaskTest, AwaitingAFinishedTaskDoesNotYield)
{
    bool after = false;
    // State comes in through parameters because they are copied into the coroutine frame, while
    // captures would stay in the closure object.
    auto outer = [](bool* flag) -> Task<int> {
        Task<int> inner = Immediate(4);
        const int value = co_await inner;
        *flag = true;
        // Awaits a temporary, where the line above awaited a named task; neither yields, and 4 + 1
        // gives the 5 checked below.
        co_return value + co_await Immediate(1);
    };
    Task<int> task = outer(&after);
    EXPECT_TRUE(after);
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.GetResult(), 5);
}

TEST_F(TaskTest, FrameWaitsCountFramesAndZeroOrLessStillSuspends)
{
    struct Case {
        int frames;
        int resumedAfter;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{3, 3}, Case{-4, 1}}) {
        Task<int> task = AfterFrames(c.frames, 7);
        int stepped = 0;
        // The bound of 10 ends the loop with a failed comparison, not a hang, should a task fail
        // to finish.
        while (!task.IsDone() && stepped < 10) {
            EXPECT_FALSE(task.IsDone());
            StepFrame();
            ++stepped;
        }
        EXPECT_EQ(stepped, c.resumedAfter) << "Frames(" << c.frames << ")";
    }
}

TEST_F(TaskTest, TimeWaitsFollowScaledOrUnscaledTime)
{
    struct Case {
        const char* name;
        Task<> (*start)();
        float scale;
        int expectedFrames;  // at 0.02 s a frame; 0 = not within 50 frames
    };
    // Scaled waits count frame time times scale: 100 ms at half speed gains 0.02 * 0.5 = 0.01 s a
    // frame, so 10 frames. Unscaled waits ignore the scale: 60 ms takes 0.06 / 0.02 = 3 frames
    // even at scale 4.
    const Case cases[] = {
        {"Seconds(0.1)", []() -> Task<> { co_await Wait::Seconds(0.1); }, 1.0f, 5},
        {"Milliseconds(100) at half speed", []() -> Task<> { co_await Wait::Milliseconds(100); }, 0.5f, 10},
        {"Seconds(0)", []() -> Task<> { co_await Wait::Seconds(0); }, 1.0f, 1},
        {"Seconds(-3)", []() -> Task<> { co_await Wait::Seconds(-3); }, 1.0f, 1},
        {"Seconds(0.1) paused", []() -> Task<> { co_await Wait::Seconds(0.1); }, 0.0f, 0},
        {"SecondsUnscaled(0.1) paused", []() -> Task<> { co_await Wait::SecondsUnscaled(0.1); }, 0.0f, 5},
        {"MillisecondsUnscaled(60)", []() -> Task<> { co_await Wait::MillisecondsUnscaled(60); }, 4.0f, 3},
    };
    for (const Case& c : cases) {
        Engine::Time::SetTimeScale(c.scale);
        Task<> task = c.start();
        int frames = 0;
        while (!task.IsDone() && frames < 50) {
            StepFrame(0.02);
            ++frames;
        }
        EXPECT_EQ(task.IsDone() ? frames : 0, c.expectedFrames) << c.name;
        // The paused wait is still pending here; cancelling it and stepping once ends it before
        // the next case. For a finished task this does nothing.
        task.Cancel();
        StepFrame(0.02);
    }
}

TEST_F(TaskTest, PhysicsWaitsResumeInsideAPhysicsStep)
{
    // Filled in by the routine itself, because the physics state holds just while the step runs
    // and is over when StepFrame returns.
    bool inStep = false;
    float delta = 0;
    auto routine = [](bool* step, float* dt) -> Task<> {
        co_await Wait::SecondsAtPhysicsStep(0.05);
        *step = Engine::Time::InPhysicsStep();
        *dt = Engine::Time::DeltaTime();
    };
    Task<> task = routine(&inStep, &delta);
    // Brings the total to 0.04 s, short of the 0.05 s asked for; the next step passes it at 0.08
    // s.
    StepFrame(0.04);
    EXPECT_FALSE(task.IsDone());
    StepFrame(0.04);
    ASSERT_TRUE(task.IsDone());
    EXPECT_TRUE(inStep);
    EXPECT_FLOAT_EQ(delta, Engine::Time::FixedDeltaTime());
}

TEST_F(TaskTest, UntilResumesWhenTheConditionHoldsAndPassesItsError)
{
    int value = 0;
    auto waiter = [](int* v) -> Task<int> {
        co_await Wait::Until([v] { return *v >= 3; });
        co_return *v;
    };
    Task<int> task = waiter(&value);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(task.IsDone());
        // Raised before the step, so the check made in the third frame sees 3 and lets the routine
        // go on.
        ++value;
        StepFrame();
    }
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.GetResult(), 3);

    Task<int> already = waiter(&value);
    EXPECT_TRUE(already.IsDone()) << "a condition that holds already does not yield";

    auto throwing = [](int failOnCall) -> Task<> {
        // Lives in the coroutine frame, so the condition may hold a reference to it across the
        // waits.
        int calls = 0;
        co_await Wait::Until([&calls, failOnCall]() -> bool {
            if (++calls == failOnCall)
                throw std::runtime_error("bad condition");
            return false;
        });
    };
    // Until tests its condition once before suspending and then once a frame. Failing on call 1
    // therefore throws within the starting call, on call 3 from the loop; both errors must end up
    // in the task.
    for (int failOnCall : {1, 3}) {
        Task<> failing = throwing(failOnCall);
        StepFrames(3);
        ASSERT_TRUE(failing.IsFaulted()) << failOnCall;
        EXPECT_THROW(failing.GetResult(), std::runtime_error);
    }
}

TEST_F(TaskTest, AllGivesResultsInOrderAndTheFirstError)
{
    auto both = [](int* marks) -> Task<int> {
        // Results follow argument order, not finishing order: the first task takes 3 frames and
        // the second 1, yet a is 1 and b is 2, giving 12. A task without a value fills its place
        // with std::monostate.
        auto [a, b, c] = co_await Wait::All(AfterFrames(3, 1), AfterFrames(1, 2), Mark(marks));
        static_assert(std::is_same_v<decltype(c), std::monostate>);
        co_return a * 10 + b;
    };
    int marks = 0;
    Task<int> pair = both(&marks);
    StepFrames(3);
    ASSERT_TRUE(pair.IsDone());
    EXPECT_EQ(pair.GetResult(), 12);

    // The waits are 4, 3, 2 and 1 frames, so the tasks finish in reverse while the results must
    // keep list order.
    std::vector<Task<int>> list;
    for (int i = 0; i < 4; ++i)
        list.push_back(AfterFrames(4 - i, i));
    Task<std::vector<int>> all = Wait::All(std::move(list));
    StepFrames(4);
    ASSERT_TRUE(all.IsDone());
    EXPECT_EQ(all.GetResult(), (std::vector<int>{0, 1, 2, 3}));

    // Both tasks fail in the same frame. All passes on one error, so the other is expected in the
    // log.
    Engine::Testing::ExpectLoggedError("second");
    std::vector<Task<>> failing;
    failing.push_back(Fail("first"));
    failing.push_back(Fail("second"));
    Task<> errors = Wait::All(std::move(failing));
    StepFrames(2);
    ASSERT_TRUE(errors.IsFaulted());
    // The inner handler checks the text and rethrows, so that EXPECT_THROW can still check the
    // type.
    EXPECT_THROW(
        {
            try {
                errors.GetResult();
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "first");
                throw;
            }
        },
        std::runtime_error);
}

TEST_F(TaskTest, ErrorsReachTheAwaiterOrAreLoggedWhenNobodyAwaits)
{
    auto awaiting = []() -> Task<std::string> {
        try {
            co_await Fail("broken");
        } catch (const std::runtime_error& error) {
            co_return error.what();
        }
        co_return "nothing";
    };
    Task<std::string> caught = awaiting();
    StepFrame();
    ASSERT_TRUE(caught.IsDone());
    EXPECT_EQ(caught.GetResult(), "broken");

    Engine::Testing::ExpectLoggedError("dropped routine failed");
    Engine::Testing::ExpectLoggedError("forgotten routine failed");
    {
        // The task is let go at the end of this block while its routine still waits. The routine
        // runs on, and its error is logged in the next frame.
        Task<> dropped = Fail("dropped routine failed");
    }
    Fail("forgotten routine failed").Forget();
    StepFrame();

    // A finished, failed task that is let go unread reports too; a cancelled one never does.
    Task<> unread = Fail("unread failure");
    StepFrame();
    Engine::Testing::ExpectLoggedError("unread failure");
    // Assigning an empty task releases the failed one, and that is when its error is logged; the
    // expectation must be registered before.
    unread = Task<>();
    Task<> cancelled = Fail("never");
    // The wait ends with Cancelled before Fail reaches its throw, so there is no error to log.
    cancelled.Cancel();
    cancelled.Forget();
    StepFrame();
}

TEST_F(TaskTest, CancellationIsToldApartAndNeverResumesInsideTheCancelCall)
{
    int steps = 0;
    auto inner = [](int* s) -> Task<> {
        ++*s;
        co_await Wait::Seconds(100);
        ++*s;
    };
    auto outer = [](int* s, bool* sawCancel) -> Task<> {
        try {
            // Puts the wait one routine deeper, so cancelling the parent has to travel down to
            // this task and come back up as an exception.
            co_await [](int* s2) -> Task<> {
                co_await Wait::Frames(1000);
                ++*s2;
            }(s);
        } catch (const Engine::Cancelled&) {
            *sawCancel = true;
        }
        co_await Wait::NextFrame();  // a cancelled routine cannot wait again
        ++*s;
    };

    Task<> task = inner(&steps);
    task.Cancel();
    // The first increment ran when the routine started; the one after the wait must not run.
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(task.IsDone()) << "resumed inside Cancel";
    StepFrame();
    EXPECT_TRUE(task.IsCancelled());
    EXPECT_FALSE(task.IsFaulted());
    EXPECT_THROW(task.GetResult(), Engine::Cancelled);
    EXPECT_EQ(steps, 1);

    bool sawCancel = false;
    Task<> parent = outer(&steps, &sawCancel);
    StepFrame();
    parent.Cancel();
    EXPECT_FALSE(sawCancel);
    StepFrame();
    EXPECT_TRUE(sawCancel);
    // Catching Cancelled does not undo it: the routine's next wait ends it, so the increment after
    // that wait is skipped too.
    EXPECT_TRUE(parent.IsCancelled());
    EXPECT_EQ(steps, 1);

    parent.Cancel();  // after the end: nothing
    EXPECT_EQ(Engine::Scheduler::WaitingCount(), 0u);
}

TEST_F(TaskTest, CancellingAllCancelsEveryTask)
{
    int finished = 0;
    auto counted = [](int* f, int frames) -> Task<> {
        co_await Wait::Frames(frames);
        ++*f;
    };
    Task<std::tuple<std::monostate, std::monostate>> all = Wait::All(counted(&finished, 5), counted(&finished, 9));
    StepFrame();
    all.Cancel();
    // Goes past the longer wait of 9 frames, so a task that had escaped the cancel would show up
    // in `finished`.
    StepFrames(10);
    EXPECT_TRUE(all.IsCancelled());
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(Engine::Scheduler::WaitingCount(), 0u);
}

// An object whose routine pins it for two frames. `running` lets the object hold that routine's
// task as well, which closes an ownership loop.
class Walker : public Engine::Object {
public:
    explicit Walker(bool* destroyed) : _destroyed(destroyed) {}
    ~Walker() override { *_destroyed = true; }

    Task<int> Walk()
    {
        Engine::Ref<Walker> self(*this);
        co_await Wait::Frames(2);
        // Stored in the object and not in a local: the pin makes both this write and the read of
        // `steps` valid after Dispose.
        seenAlive = static_cast<bool>(self);
        co_return steps + 1;  // its memory is still there
    }

    int steps = 41;
    bool seenAlive = true;
    Task<int> running;

private:
    bool* _destroyed;
};

TEST_F(TaskTest, ARoutineKeepsItsObjectsMemoryUntilItEnds)
{
    bool destroyed = false;
    auto* walker = new Walker(&destroyed);
    Task<int> walk = walker->Walk();
    StepFrame();
    Engine::Dispose(*walker);
    EXPECT_FALSE(destroyed);
    StepFrame();
    ASSERT_TRUE(walk.IsDone());
    EXPECT_EQ(walk.GetResult(), 42);
    EXPECT_TRUE(destroyed);
}

TEST_F(TaskTest, AnObjectThatHoldsItsOwnRoutineCanBeDisposedWhileItWaits)
{
    bool destroyed = false;
    auto* walker = new Walker(&destroyed);
    walker->running = walker->Walk();
    StepFrame();
    Engine::Dispose(*walker);  // the frame pins the object; the object holds the frame's Task
    StepFrame();
    // The end of the routine breaks the loop: its frame releases the Ref, and the disposed object
    // can go.
    EXPECT_TRUE(destroyed);

    bool second = false;
    auto* other = new Walker(&second);
    other->running = other->Walk();
    // Here the routine is already queued to unwind when its object is disposed; one step must
    // finish both.
    other->running.Cancel();
    Engine::Dispose(*other);
    StepFrame();
    EXPECT_TRUE(second);
}

TEST_F(TaskTest, WorkPostedFromAnotherThreadRunsOnTheMainLoop)
{
    bool onMain = false;
    int runs = 0;
    std::thread worker([&] {
        Engine::MainThread::Post([&] {
            onMain = Engine::MainThread::IsCurrent();
            ++runs;
        });
    });
    // After the join the work has surely been posted, so a count of 0 shows it waits for the loop.
    // The captured locals stay valid because the step runs inside this test.
    worker.join();
    EXPECT_EQ(runs, 0);
    StepFrame();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(onMain);

    // The failing piece is logged and must not keep the one posted after it from running, which
    // takes the count to 2.
    Engine::Testing::ExpectLoggedError("posted work failed");
    Engine::MainThread::Post([] { throw std::runtime_error("posted work failed"); });
    Engine::MainThread::Post([&] { ++runs; });
    StepFrame();
    EXPECT_EQ(runs, 2);
}

TEST_F(TaskTest, TheProcessResetEndsWaitingRoutines)
{
    struct Guard {
        bool* flag;
        ~Guard() { *flag = true; }
    };
    bool unwound = false;
    auto routine = [](bool* flag) -> Task<> {
        Guard guard{flag};
        co_await Wait::Seconds(1000);
    };
    // Gives up the handle, so the flag set by the guard is what shows that the reset unwound the
    // frame.
    routine(&unwound).Forget();
    EXPECT_EQ(Engine::Scheduler::WaitingCount(), 1u);
    Engine::ProcessReset::ResetAll();
    EXPECT_TRUE(unwound);
    EXPECT_EQ(Engine::Scheduler::WaitingCount(), 0u);
}

}  // namespace
