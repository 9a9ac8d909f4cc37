#pragma once

#include <cstdint>

// The program that links this (the dravel_allocation_hook library) has its global operator new and delete replaced,
// in all their forms, by ones that allocate with malloc, free with free, count every allocation and can be told to
// fail one. A replacement holds for the whole program, so only the tests and benchmarks that count link it. Under
// the address sanitizer it works the same: the sanitizer still sees every block through malloc and free.
namespace Engine::Testing::AllocationHook {

/// Allocations made so far by the calling thread.
std::uint64_t ThreadAllocations();
/// Allocations made so far by every thread of the program.
std::uint64_t ProgramAllocations();

/// The calling thread's allocation after the next `succeeding` ones fails: a throwing form throws std::bad_alloc
/// and a nothrow form returns null. Only that one fails; a failed allocation is not counted.
void FailThreadAllocationAfter(std::uint64_t succeeding);
/// No allocation of the calling thread is set to fail any more.
void StopFailingThreadAllocations();

}  // namespace Engine::Testing::AllocationHook
