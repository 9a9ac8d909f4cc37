/*
 * Supplies the process-wide time source through one atomic pointer, where null selects a built-in
 * system clock. InstallClock first stores the owner in a mutex-guarded list, then publishes the
 * raw pointer and restarts Time; readers only load the pointer and take no lock.
 */
#include "engine/base/clock.h"

#include "engine/base/process_reset.h"
#include "engine/base/time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <vector>

namespace Engine {
namespace clock_state {

SystemClock& DefaultClock()
{
    static SystemClock clock;
    return clock;
}

std::atomic<Clock*> current{nullptr};

/// Installed clocks stay alive: another thread may be reading one while a new one is installed.
std::mutex keptMutex;
std::vector<std::shared_ptr<Clock>>& Kept()
{
    static std::vector<std::shared_ptr<Clock>> kept;
    return kept;
}

void Reset()
{
    // Cleared before the restart, so that Time starts again on the default clock; the kept list is
    // left alone.
    current.store(nullptr, std::memory_order_release);
    Time::Detail::Restart();
}

const ProcessReset::Registration registration{"clock", &Reset, ProcessReset::SchedulerOrder + 1};

}  // namespace clock_state

double SystemClock::MonotonicSeconds() const
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

std::int64_t SystemClock::UnixMilliseconds() const
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

std::int64_t ManualClock::UnixMilliseconds() const
{
    // Only seconds advanced since the last SetUnixMilliseconds count towards wall time.
    const double advanced =
        _seconds.load(std::memory_order_relaxed) - _wallOffsetSeconds.load(std::memory_order_relaxed);
    // The small term absorbs rounding before floor: ten advances of 0.1 sum to just under 1.0,
    // which would otherwise give 999 ms instead of 1000.
    return _wallMilliseconds.load(std::memory_order_relaxed) +
           static_cast<std::int64_t>(std::floor(advanced * 1000.0 + 1e-6));
}

void ManualClock::Advance(double seconds)
{
    // Written as a negated comparison so that NaN is rejected along with zero and negative
    // amounts.
    if (!(seconds > 0.0))
        return;
    _seconds.store(_seconds.load(std::memory_order_relaxed) + seconds, std::memory_order_relaxed);
}

void ManualClock::SetUnixMilliseconds(std::int64_t unixMilliseconds)
{
    // Recording the current reading as the offset makes the advanced part zero, so wall time
    // continues from exactly the given value.
    _wallOffsetSeconds.store(_seconds.load(std::memory_order_relaxed), std::memory_order_relaxed);
    _wallMilliseconds.store(unixMilliseconds, std::memory_order_relaxed);
}

Clock& CurrentClock() noexcept
{
    // Acquire pairs with the release store in InstallClock, so a reader sees the clock fully
    // constructed.
    Clock* clock = clock_state::current.load(std::memory_order_acquire);
    return clock != nullptr ? *clock : clock_state::DefaultClock();
}

void InstallClock(std::shared_ptr<Clock> clock)
{
    {
        std::lock_guard lock(clock_state::keptMutex);
        // A clock installed again is kept once, so that a process that puts back its own clock does not grow.
        std::vector<std::shared_ptr<Clock>>& kept = clock_state::Kept();
        if (std::find(kept.begin(), kept.end(), clock) == kept.end())
            kept.push_back(clock);
    }
    clock_state::current.store(clock.get(), std::memory_order_release);
    Time::Detail::Restart();
}

}  // namespace Engine
