/*
 * Caches the processor count in atomics, so callers on different threads share one value without a
 * lock. ProcessorCount reads again when no count is stored or the stored one is too old, using the
 * replacement reader if one is set.
 */
#include "client/components/platform_utils.h"

#include "engine/base/clock.h"
#include "engine/base/process_reset.h"
#include "engine/device/processor_count.h"

#include <atomic>
#include <cmath>

namespace Korvane::PlatformUtils {
namespace platform_utils {

std::atomic<std::int32_t> processorCount{0};
std::atomic<std::uint32_t> lastRefreshTicks{0};
std::atomic<std::int32_t (*)()> reader{nullptr};

/// Milliseconds since start-up, wrapping at 32 bits.
std::uint32_t TickCount()
{
    const double milliseconds = Engine::CurrentClock().MonotonicSeconds() * 1000.0;
    if (!(milliseconds > 0.0))
        return 0;
    // Converting a double beyond the target's range is undefined, so the value is wrapped first:
    // 4294967301 ms becomes 5.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::fmod(milliseconds, 4294967296.0)));
}

void Reset()
{
    processorCount = 0;
    lastRefreshTicks = 0;
    reader = nullptr;
}

const Engine::ProcessReset::Registration registration{"platform utils", &Reset};

}  // namespace platform_utils

std::int32_t ProcessorCount()
{
    namespace state = platform_utils;
    const std::uint32_t now = state::TickCount();
    const std::int32_t cached = state::processorCount.load(std::memory_order_seq_cst);
    // Unsigned subtraction stays right across the wrap: a last refresh at 4294967290 and a present
    // tick of 10 give 16 ms.
    const std::uint32_t elapsed = now - state::lastRefreshTicks.load(std::memory_order_seq_cst);
    // A count of 0 means nothing is cached, whatever the elapsed time says.
    if (cached != 0 && elapsed < static_cast<std::uint32_t>(PROCESSOR_COUNT_REFRESH_INTERVAL_MS))
        return cached;
    std::int32_t (*read)() = state::reader.load();
    const std::int32_t count = read != nullptr ? read() : Engine::ReadProcessorCount();
    state::processorCount.store(count, std::memory_order_seq_cst);
    state::lastRefreshTicks.store(now, std::memory_order_seq_cst);
    return count;
}

bool IsSingleProcessor()
{
    return ProcessorCount() == 1;
}

void Detail::SetProcessorCountReader(std::int32_t (*reader)())
{
    platform_utils::reader = reader;
    // Forgetting the count makes the next call use the new reader at once instead of waiting out
    // the interval.
    platform_utils::processorCount = 0;
}

}  // namespace Korvane::PlatformUtils
