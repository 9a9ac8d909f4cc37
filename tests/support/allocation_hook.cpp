/*
 * Replaces the program's global new and delete operators so that tests can count allocations and
 * make a chosen one fail. Every operator new here ends in Allocate, which handles the failure
 * countdown and the counters; the throwing forms turn its null into std::bad_alloc. Every operator
 * delete hands the memory to std::free, which fits both malloc and aligned_alloc. One counter
 * covers the whole program, while the other counter and the countdown belong to the calling
 * thread.
 */
#include "support/allocation_hook.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace Engine::Testing::AllocationHook {

namespace allocation_hook {

// Relaxed access is enough because the number orders no other data between threads.
std::atomic<std::uint64_t> programAllocations{0};
thread_local std::uint64_t threadAllocations = 0;
thread_local std::int64_t failAfter = -1;  // allocations of this thread before the one that fails; negative: none

// Null when this is the allocation set to fail or when the C allocator has nothing.
void* Allocate(std::size_t size, std::size_t alignment)
{
    // With failAfter at 2, two calls pass while it drops to 0; the third returns null and leaves
    // it at -1, so exactly one allocation fails.
    if (failAfter >= 0 && failAfter-- == 0)
        return nullptr;
    // malloc(0) may return null, which would look like a failure, while operator new must give a
    // real pointer.
    if (size == 0)
        size = 1;
    // aligned_alloc wants a size that is a multiple of the alignment, so 40 bytes at alignment 32
    // become (40 + 31) / 32 * 32 = 64.
    void* memory = alignment <= alignof(std::max_align_t)
                       ? std::malloc(size)
                       : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (memory != nullptr) {
        // Reached only on success, so failed requests are not counted.
        ++threadAllocations;
        programAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    return memory;
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment)
{
    if (void* memory = Allocate(size, alignment))
        return memory;
    throw std::bad_alloc();
}

}  // namespace allocation_hook

std::uint64_t ThreadAllocations()
{
    return allocation_hook::threadAllocations;
}

std::uint64_t ProgramAllocations()
{
    return allocation_hook::programAllocations.load(std::memory_order_relaxed);
}

// Zero makes this thread's next allocation fail. A new call replaces a countdown still running.
void FailThreadAllocationAfter(std::uint64_t succeeding)
{
    allocation_hook::failAfter = static_cast<std::int64_t>(succeeding);
}

void StopFailingThreadAllocations()
{
    allocation_hook::failAfter = -1;
}

}  // namespace Engine::Testing::AllocationHook

namespace {
using Engine::Testing::AllocationHook::allocation_hook::Allocate;
using Engine::Testing::AllocationHook::allocation_hook::AllocateOrThrow;
constexpr std::size_t Plain = alignof(std::max_align_t);
}  // namespace

void* operator new(std::size_t size)
{
    return AllocateOrThrow(size, Plain);
}
void* operator new[](std::size_t size)
{
    return AllocateOrThrow(size, Plain);
}
// The nothrow forms call Allocate directly: they are noexcept, so a thrown bad_alloc would end the
// program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size, Plain);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size, Plain);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return Allocate(size, static_cast<std::size_t>(alignment));
}

// The delete forms ignore size and alignment, since free needs only the pointer and accepts null.
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
