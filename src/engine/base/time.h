#pragma once

#include <cstdint>

/// The game's time, read on the main thread. Values are taken once per frame and stay constant within it;
/// inside a physics step the deltas are the step's length and Seconds() is the physics time.
namespace Engine::Time {

/// Scaled seconds since start, at the beginning of this frame (inside a physics step: the time of that step).
double Seconds();
/// Unscaled seconds since start, at the beginning of this frame.
double UnscaledSeconds();
/// Scaled length of this frame, clamped to MaximumDeltaTime (inside a physics step: FixedDeltaTime).
float DeltaTime();
/// Unscaled length of this frame, not clamped (inside a physics step: FixedDeltaTime).
float UnscaledDeltaTime();

/// 1 by default; 0 pauses scaled time and physics. Negative or non-finite values are refused (kept as before).
float TimeScale();
void SetTimeScale(float scale);

/// The physics step length, 0.02 s by default. Values that are not positive and finite are refused.
float FixedDeltaTime();
void SetFixedDeltaTime(float seconds);

/// A frame longer than this counts as this long for scaled time and physics (1/3 s by default).
float MaximumDeltaTime();
void SetMaximumDeltaTime(float seconds);

/// Frames begun since start; the first frame is 1.
std::int64_t FrameCount();
/// True between BeginPhysicsStep and EndPhysicsStep.
bool InPhysicsStep();

/// Frames per second that the loop idles to; -1 (the default) for none. 0 and values below -1 mean none.
int TargetFrameRate();
void SetTargetFrameRate(int framesPerSecond);

/// Real seconds since start, read from the clock now (not constant within a frame).
double RealtimeSinceStartup();

/// Wall time, read now.
std::int64_t UnixSeconds();
std::int64_t UnixMilliseconds();
/// 100 ns intervals since 0001-01-01 00:00 UTC, read now.
std::int64_t Ticks();
std::int64_t TicksFromUnixMilliseconds(std::int64_t unixMilliseconds);
std::int64_t UnixMillisecondsFromTicks(std::int64_t ticks);

/// A calendar date and time of day.
struct DateTime {
    int year = 1;
    int month = 1;  ///< 1-12
    int day = 1;    ///< 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int dayOfWeek = 0;  ///< 0 = Sunday
    int dayOfYear = 1;  ///< 1-366
};
/// The local calendar now, in the machine's time zone.
DateTime LocalNow();
DateTime ToLocal(std::int64_t unixMilliseconds);
DateTime ToUtc(std::int64_t unixMilliseconds);

}  // namespace Engine::Time

/// Driven by the frame loop only. One frame: `int steps = BeginFrame();` then, `steps` times,
/// BeginPhysicsStep(), the step's work, EndPhysicsStep(); then the rest of the frame.
namespace Engine::Time::Detail {

/// Reads the clock, sets this frame's times and deltas, counts the frame, and returns how many physics steps
/// are due: scaled time is gathered in an accumulator and spent in FixedDeltaTime steps; at most
/// MaximumPhysicsSteps() are returned, and time beyond that is dropped so that a slow frame does not snowball.
int BeginFrame();
int MaximumPhysicsSteps();
void BeginPhysicsStep();
void EndPhysicsStep();
/// Physics steps run since start.
std::int64_t PhysicsStepCount();
/// How long the loop should sleep now to keep the target frame rate (0 when none is set or the frame is late).
double IdleSeconds();
/// Starts over from the installed clock, keeping settings (the process reset also restores the defaults).
void Restart();

}  // namespace Engine::Time::Detail
