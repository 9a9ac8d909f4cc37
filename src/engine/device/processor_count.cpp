/*
 * Counts the processors this process may use, trying its affinity mask, then the system's online
 * count, then the standard library, with 1 as the last resort.
 */
#include "engine/device/processor_count.h"

#include <sched.h>
#include <unistd.h>

#include <thread>

namespace Engine {

int ReadProcessorCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // A process pinned to 2 of 8 processors gets 2 here, where the online count could say 8.
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0)
            return count;
    }
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    if (online > 0)
        return static_cast<int>(online);
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware > 0 ? static_cast<int>(hardware) : 1;
}

}  // namespace Engine
