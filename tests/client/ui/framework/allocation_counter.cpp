/*
 * Replaces the program's global operator new and delete with malloc and free, adding one to a
 * shared atomic total for each new call made while the counting flag is set.
 */
#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DRAVEL_FRAMEWORK_SANITIZED 1
#endif
#endif

namespace allocation_counter {
std::atomic<bool> counting{false};
std::atomic<std::size_t> allocations{0};
}  // namespace allocation_counter

#ifndef DRAVEL_FRAMEWORK_SANITIZED
void* operator new(std::size_t size)
{
    if (allocation_counter::counting.load(std::memory_order_relaxed))
        allocation_counter::allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken for running out of memory here, so a request
    // of zero bytes asks for one.
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
#endif

namespace FrameworkTest {

bool AllocationCountingAvailable()
{
#ifdef DRAVEL_FRAMEWORK_SANITIZED
    return false;
#else
    return true;
#endif
}

void ArmAllocationCounter()
{
    // Zeroed before the flag goes up, so the total holds nothing from an earlier arming.
    allocation_counter::allocations = 0;
    allocation_counter::counting = true;
}

std::size_t DisarmAllocationCounter()
{
    allocation_counter::counting = false;
    return allocation_counter::allocations.load();
}

}  // namespace FrameworkTest
