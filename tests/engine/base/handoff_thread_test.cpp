/*
 * Exercises a reusable worker thread that runs one job at a time, given as a function pointer and
 * a context pointer. Begin hands over a job, Wait blocks until it has ended and returns what it
 * threw or null, and Stop ends the thread until the next Begin. The jobs report through a Counter
 * that the caller owns and that must outlive them.
 */
#include "engine/base/handoff_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace Engine {
namespace {

struct Counter {
    std::atomic<int> runs{0};
    // Not atomic, unlike runs: it is read only after Wait has returned.
    std::thread::id where;
};

void Count(void* context)
{
    auto& counter = *static_cast<Counter*>(context);
    counter.where = std::this_thread::get_id();
    counter.runs.fetch_add(1);
}

void Throw(void*)
{
    throw std::runtime_error("the job failed");
}

TEST(HandOffThreadTest, RunsEachJobOnItsOwnThreadBeforeWaitReturnsAndAgainAfterAStop)
{
    HandOffThread thread;
    Counter counter;
    EXPECT_FALSE(thread.Busy());
    EXPECT_EQ(thread.Wait(), nullptr);
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(thread.Begin(&Count, &counter));
        // Count may have ended already, so Busy has to stay true until Wait collects the job.
        EXPECT_TRUE(thread.Busy());
        EXPECT_EQ(thread.Wait(), nullptr);
        EXPECT_FALSE(thread.Busy());
        EXPECT_EQ(counter.runs.load(), i + 1);
        EXPECT_NE(counter.where, std::this_thread::get_id());
    }
    // A Begin without a Wait between waits for the job before.
    ASSERT_TRUE(thread.Begin(&Count, &counter));
    ASSERT_TRUE(thread.Begin(&Count, &counter));
    thread.Stop();
    // 50 jobs from the loop plus the two above: Stop lets the last job finish.
    EXPECT_EQ(counter.runs.load(), 52);
    ASSERT_TRUE(thread.Begin(&Count, &counter));
    thread.Wait();
    EXPECT_EQ(counter.runs.load(), 53);
}

TEST(HandOffThreadTest, WhatAJobThrowsComesBackOnceFromTheNextWaitEvenPastALaterJob)
{
    HandOffThread thread;
    Counter counter;
    ASSERT_TRUE(thread.Begin(&Throw, nullptr));
    std::exception_ptr error = thread.Wait();
    ASSERT_NE(error, nullptr);
    EXPECT_THROW(std::rethrow_exception(error), std::runtime_error);
    EXPECT_EQ(thread.Wait(), nullptr);

    ASSERT_TRUE(thread.Begin(&Throw, nullptr));
    // The first job's error is kept while this one runs; the next Wait returns it and clears it.
    ASSERT_TRUE(thread.Begin(&Count, &counter));
    EXPECT_NE(thread.Wait(), nullptr);
    EXPECT_EQ(counter.runs.load(), 1);
    EXPECT_EQ(thread.Wait(), nullptr);
}

}  // namespace
}  // namespace Engine
