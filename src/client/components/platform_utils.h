#pragma once

#include <cstdint>

// The processor count, read from the system at most once per 30 seconds and shared between threads.
namespace Korvane::PlatformUtils {

inline constexpr std::int32_t PROCESSOR_COUNT_REFRESH_INTERVAL_MS = 30000;

/// Safe from any thread; two threads may both refresh at once, which is harmless.
std::int32_t ProcessorCount();
bool IsSingleProcessor();

namespace Detail {
/// Replaces the system read (null restores it); the process reset restores it and forgets the cached count.
void SetProcessorCountReader(std::int32_t (*reader)());
}  // namespace Detail

}  // namespace Korvane::PlatformUtils
