#pragma once

#include <cstddef>

namespace FrameworkTest {

/// Counts the allocations of this test program while armed. Under the address sanitizer, which keeps its own
/// allocator, counting is off and Available() is false.
bool AllocationCountingAvailable();
void ArmAllocationCounter();
/// Stops counting and returns the allocations since arming.
std::size_t DisarmAllocationCounter();

}  // namespace FrameworkTest
