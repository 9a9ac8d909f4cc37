#pragma once
// What a fuzz program keeps for all its inputs rather than making for each: the game's clock.
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/base/clock.h"

namespace fuzz_per_process {

/// The game's clock: it moves only when a frame is stepped, and every input starts it at the same reading. One serves
/// the whole process, as the engine keeps every clock ever installed: a new one for each input would be an allocation
/// that outlives it, which has the fuzzer look for a leak (running the input again and scanning the heap) every time.
class InputClock final : public Engine::Clock {
public:
    static const std::shared_ptr<InputClock>& Get()
    {
        static const std::shared_ptr<InputClock> clock = std::make_shared<InputClock>();
        return clock;
    }

    /// Back at the start and installed: what an input does first.
    static InputClock& Start()
    {
        const std::shared_ptr<InputClock>& clock = Get();
        clock->Rewind();
        Engine::InstallClock(clock);
        return *clock;
    }

    double MonotonicSeconds() const override { return _seconds.load(std::memory_order_relaxed); }
    /// Moves with the monotonic reading.
    std::int64_t UnixMilliseconds() const override
    {
        return StartMilliseconds +
               static_cast<std::int64_t>(std::floor(_seconds.load(std::memory_order_relaxed) * 1000.0 + 1e-6));
    }

    void Advance(double seconds) { _seconds.store(_seconds.load(std::memory_order_relaxed) + seconds); }
    /// Back to the start; only while no game runs, so that no reader sees the time go back.
    void Rewind() { _seconds.store(0.0); }

private:
    /// Where a hand-stepped clock's wall time starts (Engine::ManualClock's).
    static constexpr std::int64_t StartMilliseconds = 1'700'000'000'000;
    std::atomic<double> _seconds{0.0};
};

}  // namespace fuzz_per_process
