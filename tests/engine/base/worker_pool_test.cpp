/*
 * Runs batches and long-lived loops through the worker pool and checks which thread does the work
 * and how often an index or item is handled. Jobs report through atomics or plain slots on the
 * test's own stack, so the calls that end a batch or the loops must not return while work still
 * uses them. Loops follow a fixed order: BeginLoops, a signal that the work is over, then
 * EndLoops. Where BeginLoops refuses at the start, the test accepts that only at a concurrency of
 * 1.
 */
#include "engine/base/worker_pool.h"

#include "engine/base/process_reset.h"

#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

namespace WorkerPool = Engine::WorkerPool;

class WorkerPoolTest : public Engine::Testing::EngineTest {};

TEST_F(WorkerPoolTest, EveryIndexRunsOnceAndTheBatchIsDoneOnReturn)
{
    // With a count of 0 the vector is empty, so a job call would index out of range, and the check
    // loop below has nothing to look at.
    for (const std::size_t count :
         {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{8}, std::size_t{1000}}) {
        // Sized on construction, because atomics can be neither copied nor moved and the vector
        // could not grow later.
        std::vector<std::atomic<int>> runs(count);
        auto job = [&](std::size_t index) { runs[index].fetch_add(1); };
        WorkerPool::ParallelFor(count, job);
        for (std::size_t i = 0; i < count; ++i)
            ASSERT_EQ(runs[i].load(), 1) << "index " << i << " of " << count;
    }
    // At a concurrency of 1 the caller can do all the work alone, so threads are expected only
    // above that.
    if (WorkerPool::Concurrency() > 1)
        EXPECT_GT(WorkerPool::RunningThreads(), 0u);
}

TEST_F(WorkerPoolTest, AFailureOnAnyThreadReachesTheCallerAndThePoolGoesOn)
{
    std::atomic<int> ran{0};
    auto failing = [&](std::size_t index) {
        // Counted before the throw, so the failing job is included in the total.
        ran.fetch_add(1);
        if (index == 500)
            throw std::runtime_error("job 500 failed");
    };
    EXPECT_THROW(
        {
            try {
                WorkerPool::ParallelFor(1000, failing);
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "job 500 failed");
                // Rethrown so that EXPECT_THROW still sees the exception; the inner catch is there
                // to check its message.
                throw;
            }
        },
        std::runtime_error);
    // Only an upper bound: the test leaves open whether jobs not yet begun at the failure still
    // run.
    EXPECT_LE(ran.load(), 1000);
    std::atomic<int> after{0};
    auto counting = [&](std::size_t) { after.fetch_add(1); };
    // A fresh batch must run in full, 200 of 200, with no trace of the earlier exception.
    WorkerPool::ParallelFor(200, counting);
    EXPECT_EQ(after.load(), 200);
}

TEST_F(WorkerPoolTest, WorkAlongsideRunsOnceOnTheCallerAndMayTakeOverJobsNotYetBegun)
{
    // The caller walks the indices in order, doing each that no thread has begun, as a consumer of the results would.
    constexpr std::size_t count = 400;
    // 0 is free and 1 is taken. The exchange from 0 to 1 succeeds for one thread per index, and
    // only that thread writes doneBy, which is why doneBy can hold plain ints.
    std::vector<std::atomic<int>> claims(count);
    // -1 means not done, 0 done by the caller, 1 done by another thread.
    std::vector<int> doneBy(count, -1);
    const std::thread::id caller = std::this_thread::get_id();
    int alongsideRuns = 0;
    auto job = [&](std::size_t index) {
        int free = 0;
        if (claims[index].compare_exchange_strong(free, 1))
            doneBy[index] = std::this_thread::get_id() == caller ? 0 : 1;
    };
    auto alongside = [&] {
        ++alongsideRuns;
        EXPECT_EQ(std::this_thread::get_id(), caller);
        for (std::size_t i = 0; i < count; ++i) {
            // Set afresh for each try, because a failed exchange overwrites it with the value
            // found.
            int free = 0;
            if (claims[i].compare_exchange_strong(free, 1))
                doneBy[i] = 0;
        }
    };
    // Both sides compete for the same claims; a job whose index the caller has already claimed
    // does nothing.
    WorkerPool::ParallelFor(count, job, alongside);
    EXPECT_EQ(alongsideRuns, 1);
    for (std::size_t i = 0; i < count; ++i)
        ASSERT_NE(doneBy[i], -1) << "index " << i;

    // The claims are all taken by now, so the jobs of this batch change nothing and only the
    // exception counts.
    auto failing = [] { throw std::runtime_error("alongside failed"); };
    EXPECT_THROW(WorkerPool::ParallelFor(count, job, failing), std::runtime_error);
}

TEST_F(WorkerPoolTest, LoopsRunOncePerThreadUntilToldTheWorkIsOverAndABatchMeanwhileRunsOnTheCaller)
{
    struct Shared {
        std::atomic<int> started{0};
        std::atomic<bool> over{false};
    } shared;
    // Captures nothing and gets its state through the context pointer, so shared has to outlive
    // the loops.
    const auto loop = [](void* context) {
        auto& state = *static_cast<Shared*>(context);
        state.started.fetch_add(1);
        while (!state.over.load())
            std::this_thread::yield();
    };
    if (!WorkerPool::BeginLoops(loop, &shared)) {
        EXPECT_EQ(WorkerPool::Concurrency(), 1u);
        return;
    }
    EXPECT_FALSE(WorkerPool::BeginLoops(loop, &shared));  // one at a time
    const std::thread::id caller = std::this_thread::get_id();
    // The pool's threads are held in the loops until over is set, so a batch that waited for them
    // would never finish. A plain bool is enough while the jobs stay on the caller.
    bool allHere = true;
    auto job = [&](std::size_t) { allHere = allHere && std::this_thread::get_id() == caller; };
    WorkerPool::ParallelFor(100, job);
    EXPECT_TRUE(allHere);
    // Every thread comes to run it once.
    while (static_cast<std::size_t>(shared.started.load()) < WorkerPool::RunningThreads())
        std::this_thread::yield();
    // Must come before EndLoops, as a loop returns only once it sees this flag.
    shared.over.store(true);
    WorkerPool::EndLoops();
    // Equality also rules out a thread entering the loop a second time.
    EXPECT_EQ(static_cast<std::size_t>(shared.started.load()), WorkerPool::RunningThreads());
}

TEST_F(WorkerPoolTest, ItemsHandedOutWhileEveryLoopSleepsAreAllTakenOnce)
{
    struct Item {
        std::atomic<int> taken{0};
    };
    struct Shared {
        WorkerPool::HandOut<Item> handOut;
        std::atomic<int> taken{0};
    } shared;
    std::vector<Item> items(200);
    const auto loop = [](void* context) {
        auto& state = *static_cast<Shared*>(context);
        // A null item is the only way out of the loop.
        while (Item* item = state.handOut.Take()) {
            item->taken.fetch_add(1);
            state.taken.fetch_add(1);
        }
    };
    // Opened with room for 200 items before the loops begin, so that no loop takes from a hand-out
    // that is not open.
    shared.handOut.Open(items.size());
    if (!WorkerPool::BeginLoops(loop, &shared)) {
        EXPECT_EQ(WorkerPool::Concurrency(), 1u);
        return;
    }
    // Polls for at most ten seconds and returns the count reached, so a missed wake-up shows as a
    // failed comparison and not as a hang.
    const auto takenWithin = [&](int count) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (shared.taken.load() < count && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        return shared.taken.load();
    };
    // Enough to wake a loop, handed out while all sleep: they are taken without a close.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Two whole groups, so no short group is left waiting for the close.
    const int grouped = 2 * static_cast<int>(WorkerPool::HandOut<Item>::group);
    for (int i = 0; i < grouped; ++i)
        ASSERT_TRUE(shared.handOut.Publish(&items[i]));
    EXPECT_EQ(takenWithin(grouped), grouped);
    // The rest, its last group short, and one more than there is room for: those handed out are taken by the
    // close at the latest.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (std::size_t i = grouped; i < items.size(); ++i)
        ASSERT_TRUE(shared.handOut.Publish(&items[i]));
    Item extra;
    // All 200 places have been used, so the 201st item is refused; its own count must stay 0.
    EXPECT_FALSE(shared.handOut.Publish(&extra));
    // Closing comes first: it lets Take run dry and return null, which the loops need in order to
    // end.
    shared.handOut.Close();
    WorkerPool::EndLoops();
    EXPECT_EQ(shared.taken.load(), static_cast<int>(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i)
        ASSERT_EQ(items[i].taken.load(), 1) << "item " << i;
    EXPECT_EQ(extra.taken.load(), 0);
}

TEST_F(WorkerPoolTest, ABatchStartedFromInsideAJobRunsOnItsThread)
{
    std::atomic<int> inner{0};
    auto outer = [&](std::size_t) {
        auto nested = [&](std::size_t) { inner.fetch_add(1); };
        // If this waited for other pool threads, they could all be inside outer jobs waiting in
        // the same way. 50 outer jobs of 10 give 500.
        WorkerPool::ParallelFor(10, nested);
    };
    WorkerPool::ParallelFor(50, outer);
    EXPECT_EQ(inner.load(), 500);
}

TEST_F(WorkerPoolTest, AResetStopsTheThreadsAndTheNextBatchStartsThemAgain)
{
    std::atomic<int> runs{0};
    auto job = [&](std::size_t) { runs.fetch_add(1); };
    WorkerPool::ParallelFor(100, job);
    // The count of runs is the test's own and survives the reset: 100 before and 100 after give
    // 200.
    Engine::ProcessReset::ResetAll();
    EXPECT_EQ(WorkerPool::RunningThreads(), 0u);
    WorkerPool::ParallelFor(100, job);
    EXPECT_EQ(runs.load(), 200);
    if (WorkerPool::Concurrency() > 1)
        EXPECT_GT(WorkerPool::RunningThreads(), 0u);
}

}  // namespace
