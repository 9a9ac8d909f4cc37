/*
 * Moves a manual clock by exact amounts and checks what the engine derives from it: frame deltas,
 * physics steps, idle time, wall-clock ticks and calendar dates. Advancing the clock changes the
 * realtime reading at once, while the deltas change when a frame begins, through StepFrame or
 * Time::Detail::BeginFrame. Time is global state, so the order of steps within a test matters.
 */
#include "engine/base/time.h"
#include "engine/base/clock.h"

#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

namespace Time = Engine::Time;

class TimeTest : public Engine::Testing::EngineTest {};

TEST_F(TimeTest, DeltasAreScaledClampedAndConstantWithinAFrame)
{
    Time::SetTimeScale(0.5f);
    StepFrame(0.1);
    EXPECT_EQ(Time::FrameCount(), 1);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    Clock().Advance(0.3);  // the clock moves on; the frame's values do not
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 0.4, 1e-9);

    Time::SetTimeScale(1);
    StepFrame(2.0);  // a hitch: scaled time takes at most the maximum delta
    EXPECT_FLOAT_EQ(Time::DeltaTime(), Time::MaximumDeltaTime());
    // The 0.3 s advanced between the frames belongs to this one: 0.3 + 2.0 = 2.3.
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 2.3f);
    // The first frame gave 0.1 * 0.5 = 0.05 s and the hitch its maximum of 1/3 s; unscaled time
    // keeps the full 0.1 + 2.3.
    EXPECT_NEAR(Time::Seconds(), 0.05 + 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(Time::UnscaledSeconds(), 2.4, 1e-6);

    Time::SetTimeScale(0);
    StepFrame(0.1);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    Time::SetTimeScale(-1);  // refused
    EXPECT_EQ(Time::TimeScale(), 0.0f);
}

TEST_F(TimeTest, PhysicsStepsComeFromAnAccumulatorWithACap)
{
    // The cases share one accumulator, so their order matters. 0.01 gives no step, and the next
    // 0.01 completes one. 0.05 gives two and leaves 0.01, which with 0.03 makes two more. The
    // hitch gives 16 steps (0.32 s) and leaves about 0.013, so 0.02 yields one.
    struct Case {
        double frame;
        int steps;
    };
    // Fixed step 0.02 s; a hitch counts as the maximum delta (1/3 s).
    for (const Case c : {Case{0.01, 0}, Case{0.01, 1}, Case{0.05, 2}, Case{0.03, 2}, Case{5.0, 16}, Case{0.02, 1}}) {
        Clock().Advance(c.frame);
        EXPECT_EQ(Time::Detail::BeginFrame(), c.steps) << c.frame;
    }
    // Sped up, more is due than the cap of ceil(max delta / step) = 17: the excess is dropped.
    Time::SetTimeScale(3);
    Clock().Advance(1.0);
    EXPECT_EQ(Time::Detail::BeginFrame(), Time::Detail::MaximumPhysicsSteps());
    EXPECT_EQ(Time::Detail::MaximumPhysicsSteps(), 17);
    Time::SetTimeScale(1);
    Clock().Advance(0.02);
    // Had the excess been carried over, this short frame would still owe many steps.
    EXPECT_LE(Time::Detail::BeginFrame(), 2);
    // Between the begin and end calls both deltas read the fixed step; afterwards DeltaTime is the
    // frame's own again, which is also 0.02 here.
    Time::Detail::BeginPhysicsStep();
    EXPECT_TRUE(Time::InPhysicsStep());
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.02f);
    Time::Detail::EndPhysicsStep();
    EXPECT_FALSE(Time::InPhysicsStep());
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.02f);

    Time::SetFixedDeltaTime(0);  // refused
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
}

TEST_F(TimeTest, TargetFrameRateAndIdling)
{
    EXPECT_EQ(Time::TargetFrameRate(), -1);
    EXPECT_EQ(Time::Detail::IdleSeconds(), 0.0);
    Time::SetTargetFrameRate(50);
    StepFrame(0.01);
    // At 50 frames a second each frame has 1 / 50 = 0.02 s, counted from its start. Using 0.015
    // leaves 0.005, and overrunning gives 0, not a negative time.
    EXPECT_NEAR(Time::Detail::IdleSeconds(), 0.02, 1e-9);
    Clock().Advance(0.015);
    EXPECT_NEAR(Time::Detail::IdleSeconds(), 0.005, 1e-9);
    Clock().Advance(0.1);
    EXPECT_EQ(Time::Detail::IdleSeconds(), 0.0);
    // Zero means no target, which reads back as -1.
    Time::SetTargetFrameRate(0);
    EXPECT_EQ(Time::TargetFrameRate(), -1);
}

TEST_F(TimeTest, WallClockTicksAndCalendar)
{
    Clock().SetUnixMilliseconds(1'700'000'000'123);
    Clock().Advance(1.5);
    // 123 ms plus the 1.5 s advanced is 1623; the reading in seconds drops the fraction.
    EXPECT_EQ(Time::UnixMilliseconds(), 1'700'000'001'623);
    EXPECT_EQ(Time::UnixSeconds(), 1'700'000'001);
    EXPECT_EQ(Time::TicksFromUnixMilliseconds(0), 621'355'968'000'000'000);
    // A tick is 100 ns, so a millisecond has 10,000, counted from the start of year 1. Tick 0
    // therefore lies far before 1970 and converts to a negative number.
    EXPECT_EQ(Time::Ticks(), 621'355'968'000'000'000 + 1'700'000'001'623 * 10'000);
    EXPECT_EQ(Time::UnixMillisecondsFromTicks(Time::Ticks()), 1'700'000'001'623);
    EXPECT_EQ(Time::UnixMillisecondsFromTicks(0), -62'135'596'800'000);

    struct Case {
        std::int64_t unixMilliseconds;
        Time::DateTime expected;
    };
    // The last two fields are the weekday, with Sunday as 0, and the day of the year from 1: 29
    // February is 31 + 29 = 60. One millisecond before the epoch must round down into 1969, not
    // towards zero.
    const Case cases[] = {
        {0, {1970, 1, 1, 0, 0, 0, 0, 4, 1}},
        {1'709'210'096'789, {2024, 2, 29, 12, 34, 56, 789, 4, 60}},
        {-1, {1969, 12, 31, 23, 59, 59, 999, 3, 365}},
    };
    for (const Case& c : cases) {
        const Time::DateTime d = Time::ToUtc(c.unixMilliseconds);
        const Time::DateTime& e = c.expected;
        EXPECT_EQ(std::tie(d.year, d.month, d.day, d.hour, d.minute, d.second, d.millisecond, d.dayOfWeek, d.dayOfYear),
                  std::tie(e.year, e.month, e.day, e.hour, e.minute, e.second, e.millisecond, e.dayOfWeek, e.dayOfYear))
            << c.unixMilliseconds;
    }

    const char* oldZone = std::getenv("TZ");
    // Copied before setenv, which may invalidate the pointer getenv returned.
    const std::string saved = oldZone != nullptr ? oldZone : "";
    setenv("TZ", "UTC-3", 1);  // three hours east of UTC
    tzset();
    const Time::DateTime local = Time::ToLocal(0);
    EXPECT_EQ(local.hour, 3);
    EXPECT_EQ(Time::LocalNow().year, 2023);
    if (oldZone != nullptr)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    // The C library rereads TZ here, so later tests get the earlier zone back.
    tzset();
}

TEST_F(TimeTest, InstallingAClockRestartsTime)
{
    StepFrames(3, 0.1);
    auto fresh = std::make_shared<Engine::ManualClock>();
    // Advanced before it is installed, to show that time counts from the clock's reading at
    // installation and not from its zero.
    fresh->Advance(1000);
    Engine::InstallClock(fresh);
    EXPECT_EQ(Time::FrameCount(), 0);
    EXPECT_EQ(Time::RealtimeSinceStartup(), 0.0);
    fresh->Advance(0.25);
    Time::Detail::BeginFrame();
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.25f);
    Engine::InstallClock(std::make_shared<Engine::ManualClock>());  // the fixture's clock is gone now: put one back
}

TEST_F(TimeTest, AClockInstalledAgainIsKeptOnce)
{
    auto clock = std::make_shared<Engine::ManualClock>();
    for (int i = 0; i < 3; ++i)
        Engine::InstallClock(clock);
    // A count above 2 would mean that installing the same clock again had stored another
    // reference.
    EXPECT_EQ(clock.use_count(), 2);  // this test's and the one the engine keeps
    clock->Advance(0.5);
    EXPECT_DOUBLE_EQ(Engine::CurrentClock().MonotonicSeconds(), 0.5);
}

}  // namespace
