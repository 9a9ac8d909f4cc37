/*
 * Keeps frame time and physics time, and converts wall-clock time to ticks and calendar fields.
 * Once per frame BeginFrame reads the monotonic clock, updates the deltas and returns how many
 * fixed steps are due; each step is then to be bracketed by BeginPhysicsStep and EndPhysicsStep,
 * between which Seconds and both delta getters answer with physics time. All of this sits in one
 * State without a lock, so callers must not use it from several threads at once. The calendar and
 * tick conversions do not touch that state.
 */
#include "engine/base/time.h"

#include "engine/base/clock.h"
#include "engine/base/process_reset.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace Engine::Time {
namespace time_state {

constexpr float DefaultFixedDelta = 0.02f;
constexpr float DefaultMaximumDelta = 1.0f / 3.0f;
/// 100 ns ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;
constexpr std::int64_t TicksPerMillisecond = 10'000;

struct State {
    // This and the next field are raw monotonic readings, not durations. They are zero until
    // Restart sets them, so it has to run before the first frame.
    double startClock = 0;
    double lastFrameClock = 0;
    double seconds = 0;
    double unscaledSeconds = 0;
    float delta = 0;
    float unscaledDelta = 0;
    float scale = 1;
    float fixedDelta = DefaultFixedDelta;
    float maximumDelta = DefaultMaximumDelta;
    std::int64_t frame = 0;
    int targetFrameRate = -1;
    // Scaled time not yet spent on physics steps; BeginFrame leaves less than one step in it.
    double accumulator = 0;
    double physicsSeconds = 0;
    std::int64_t physicsSteps = 0;
    bool inPhysicsStep = false;
};

State& Get()
{
    // Built on first use, so it is ready even for code that runs during static initialisation.
    static State state;
    return state;
}

void Reset()
{
    // Also puts the settings back to their defaults, which Restart alone leaves as they are.
    // Restart must follow, since a fresh State has no clock readings.
    Get() = State{};
    Detail::Restart();
}

const ProcessReset::Registration registration{"time", &Reset, ProcessReset::SchedulerOrder + 2};

DateTime FromTm(const std::tm& tm, int millisecond)
{
    DateTime result;
    result.year = tm.tm_year + 1900;
    result.month = tm.tm_mon + 1;
    result.day = tm.tm_mday;
    result.hour = tm.tm_hour;
    result.minute = tm.tm_min;
    // A leap second may be reported as 60; it is shown as 59.
    result.second = std::min(tm.tm_sec, 59);
    result.millisecond = millisecond;
    result.dayOfWeek = tm.tm_wday;
    result.dayOfYear = tm.tm_yday + 1;
    return result;
}

/// Splits milliseconds into whole seconds and the rest, rounding towards the past also before 1970.
std::time_t SplitSeconds(std::int64_t unixMilliseconds, int& millisecond)
{
    std::int64_t secondsPart = unixMilliseconds / 1000;
    std::int64_t rest = unixMilliseconds % 1000;
    // Division truncates towards zero, so -1 ms gives 0 s and a rest of -1; this turns it into
    // second -1 and 999 ms.
    if (rest < 0) {
        rest += 1000;
        --secondsPart;
    }
    millisecond = static_cast<int>(rest);
    return static_cast<std::time_t>(secondsPart);
}

}  // namespace time_state

double Seconds()
{
    const auto& s = time_state::Get();
    return s.inPhysicsStep ? s.physicsSeconds : s.seconds;
}
double UnscaledSeconds()
{
    // Stays at the frame's value during a physics step, unlike the unscaled delta.
    return time_state::Get().unscaledSeconds;
}
float DeltaTime()
{
    const auto& s = time_state::Get();
    return s.inPhysicsStep ? s.fixedDelta : s.delta;
}
float UnscaledDeltaTime()
{
    const auto& s = time_state::Get();
    return s.inPhysicsStep ? s.fixedDelta : s.unscaledDelta;
}

float TimeScale()
{
    return time_state::Get().scale;
}
void SetTimeScale(float scale)
{
    // A NaN, infinite or negative scale is ignored and the old one stays. Zero is allowed and
    // pauses scaled time: delta becomes 0 and no new physics time builds up.
    if (std::isfinite(scale) && scale >= 0.0f)
        time_state::Get().scale = scale;
}

float FixedDeltaTime()
{
    return time_state::Get().fixedDelta;
}
void SetFixedDeltaTime(float seconds)
{
    // Zero is refused here because BeginFrame and MaximumPhysicsSteps divide by this value.
    if (std::isfinite(seconds) && seconds > 0.0f)
        time_state::Get().fixedDelta = seconds;
}

float MaximumDeltaTime()
{
    return time_state::Get().maximumDelta;
}
void SetMaximumDeltaTime(float seconds)
{
    if (std::isfinite(seconds) && seconds > 0.0f)
        time_state::Get().maximumDelta = seconds;
}

std::int64_t FrameCount()
{
    return time_state::Get().frame;
}
bool InPhysicsStep()
{
    return time_state::Get().inPhysicsStep;
}

int TargetFrameRate()
{
    return time_state::Get().targetFrameRate;
}
void SetTargetFrameRate(int framesPerSecond)
{
    time_state::Get().targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1;
}

double RealtimeSinceStartup()
{
    // Reads the clock at each call, so it moves on within a frame while UnscaledSeconds stands
    // still.
    return CurrentClock().MonotonicSeconds() - time_state::Get().startClock;
}

std::int64_t UnixMilliseconds()
{
    return CurrentClock().UnixMilliseconds();
}
std::int64_t UnixSeconds()
{
    int millisecond = 0;
    return static_cast<std::int64_t>(time_state::SplitSeconds(UnixMilliseconds(), millisecond));
}
std::int64_t Ticks()
{
    return TicksFromUnixMilliseconds(UnixMilliseconds());
}
std::int64_t TicksFromUnixMilliseconds(std::int64_t unixMilliseconds)
{
    return time_state::UnixEpochTicks + unixMilliseconds * time_state::TicksPerMillisecond;
}
std::int64_t UnixMillisecondsFromTicks(std::int64_t ticks)
{
    const std::int64_t sinceEpoch = ticks - time_state::UnixEpochTicks;
    std::int64_t result = sinceEpoch / time_state::TicksPerMillisecond;
    // Rounds towards the past before 1970 as well: one tick before the epoch gives -1 ms, not 0.
    if (sinceEpoch % time_state::TicksPerMillisecond < 0)
        --result;
    return result;
}

DateTime LocalNow()
{
    return ToLocal(UnixMilliseconds());
}
DateTime ToLocal(std::int64_t unixMilliseconds)
{
    int millisecond = 0;
    const std::time_t seconds = time_state::SplitSeconds(unixMilliseconds, millisecond);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    return time_state::FromTm(tm, millisecond);
}
DateTime ToUtc(std::int64_t unixMilliseconds)
{
    int millisecond = 0;
    const std::time_t seconds = time_state::SplitSeconds(unixMilliseconds, millisecond);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    return time_state::FromTm(tm, millisecond);
}

}  // namespace Engine::Time

namespace Engine::Time::Detail {

int MaximumPhysicsSteps()
{
    const auto& s = time_state::Get();
    // With the defaults 0.333 / 0.02 is 16.67, so the cap is 17. The small subtraction keeps a
    // rounding error, say 5.0000005, from adding a sixth step. The minimum of 1 lets physics run
    // even when a step is longer than the maximum delta.
    return std::max(1, static_cast<int>(std::ceil(s.maximumDelta / s.fixedDelta - 1e-6)));
}

int BeginFrame()
{
    auto& s = time_state::Get();
    const double now = CurrentClock().MonotonicSeconds();
    const double raw = std::max(0.0, now - s.lastFrameClock);
    s.lastFrameClock = now;
    s.inPhysicsStep = false;
    ++s.frame;

    s.unscaledDelta = static_cast<float>(raw);
    s.unscaledSeconds = now - s.startClock;
    // Only the scaled delta is clamped; the unscaled one reports the full gap. After a 2 s stall
    // at scale 1, delta is 0.333 and 16 steps are due. Scale is applied after the clamp, so a
    // larger scale can still exceed the maximum.
    const double clamped = std::min(raw, static_cast<double>(s.maximumDelta));
    s.delta = static_cast<float>(clamped * s.scale);
    s.seconds += s.delta;

    const double step = s.fixedDelta;
    s.accumulator += s.delta;
    // The tolerance counts a step that rounding left a hair short. Subtracting it can then push
    // the accumulator just below zero, hence the reset at the end.
    const double due = std::floor(s.accumulator / step + 1e-9);
    const int cap = MaximumPhysicsSteps();
    // Compared as a double first, because a huge count would not fit the int cast.
    int steps = due > cap ? cap : static_cast<int>(due);
    s.accumulator -= steps * step;
    if (s.accumulator >= step)  // more was due than the cap allows: drop it rather than fall behind for good
        s.accumulator = std::fmod(s.accumulator, step);
    if (s.accumulator < 0)
        s.accumulator = 0;
    return steps;
}

void BeginPhysicsStep()
{
    auto& s = time_state::Get();
    s.inPhysicsStep = true;
    // Advanced before the step's work, so the first step already sees one fixed delta, not 0.
    s.physicsSeconds += s.fixedDelta;
    ++s.physicsSteps;
}

void EndPhysicsStep()
{
    time_state::Get().inPhysicsStep = false;
}

std::int64_t PhysicsStepCount()
{
    return time_state::Get().physicsSteps;
}

double IdleSeconds()
{
    const auto& s = time_state::Get();
    if (s.targetFrameRate <= 0)
        return 0;
    // Measured from the reading BeginFrame took, so work done this frame counts: at 60 frames per
    // second, 10 ms of work leaves about 6.7 ms.
    const double elapsed = CurrentClock().MonotonicSeconds() - s.lastFrameClock;
    return std::max(0.0, 1.0 / s.targetFrameRate - elapsed);
}

void Restart()
{
    auto& s = time_state::Get();
    const double now = CurrentClock().MonotonicSeconds();
    // Both get the same reading, so the first frame measures only the time since this call.
    s.startClock = now;
    s.lastFrameClock = now;
    s.seconds = 0;
    s.unscaledSeconds = 0;
    s.delta = 0;
    s.unscaledDelta = 0;
    s.frame = 0;
    s.accumulator = 0;
    s.physicsSeconds = 0;
    s.physicsSteps = 0;
    s.inPhysicsStep = false;
}

}  // namespace Engine::Time::Detail
