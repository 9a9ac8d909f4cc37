#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace Engine {

/// Where the engine reads the time from. Read from any thread; one clock is installed process-wide.
class Clock {
public:
    virtual ~Clock() = default;
    /// Seconds since an arbitrary start; never goes back.
    virtual double MonotonicSeconds() const = 0;
    /// Wall time: milliseconds since 1970-01-01 UTC.
    virtual std::int64_t UnixMilliseconds() const = 0;
};

/// The machine's clocks.
class SystemClock final : public Clock {
public:
    double MonotonicSeconds() const override;
    std::int64_t UnixMilliseconds() const override;
};

/// A clock that moves only when told to, for tests. Advance moves the wall time by the same amount.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::int64_t unixMilliseconds = 1'700'000'000'000) : _wallMilliseconds(unixMilliseconds) {}

    double MonotonicSeconds() const override { return _seconds.load(std::memory_order_relaxed); }
    std::int64_t UnixMilliseconds() const override;

    /// Negative amounts are ignored: a monotonic clock never goes back.
    void Advance(double seconds);
    /// Sets the wall time only; the monotonic reading is kept.
    void SetUnixMilliseconds(std::int64_t unixMilliseconds);

private:
    std::atomic<double> _seconds{0.0};
    std::atomic<std::int64_t> _wallMilliseconds;
    std::atomic<double> _wallOffsetSeconds{0.0};  ///< Advanced seconds not yet whole milliseconds of wall time.
};

/// The installed clock (a SystemClock until another is installed; the process reset puts it back).
Clock& CurrentClock() noexcept;
/// Installs a clock and restarts Time on it (time since start and the frame delta count from now).
/// Call on the main thread while no other thread reads the time. Every clock installed stays alive (held once) until
/// the process ends, as another thread may still be reading it.
void InstallClock(std::shared_ptr<Clock> clock);

}  // namespace Engine
