/*
 * Keeps a mutex-guarded list of reset functions and runs a sorted copy of it on request.
 */
#include "engine/base/process_reset.h"

#include "engine/base/log.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace Engine::ProcessReset {
namespace process_reset_registry {

struct Entry {
    std::string name;
    ResetFunction reset;
    int order;
    std::size_t sequence;
};

// A local static exists from its first use, so registrations during static initialisation work in
// whatever order the source files are initialised.
std::mutex& Mutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<Entry>& Entries()
{
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace process_reset_registry

void Register(std::string_view name, ResetFunction reset, int order)
{
    using namespace process_reset_registry;
    if (reset == nullptr)
        return;
    std::lock_guard lock(Mutex());
    auto& entries = Entries();
    if (std::any_of(entries.begin(), entries.end(), [&](const Entry& entry) { return entry.reset == reset; }))
        return;
    entries.push_back(Entry{std::string(name), reset, order, entries.size()});
}

void ResetAll()
{
    using namespace process_reset_registry;
    // Copying under the lock and running without it lets a reset call Register without deadlock;
    // what it adds waits for the next ResetAll.
    std::vector<Entry> ordered;
    {
        std::lock_guard lock(Mutex());
        ordered = Entries();
    }
    // With A and B registered in turn at order 0 and S at -100, the run is S, B, A.
    std::sort(ordered.begin(), ordered.end(), [](const Entry& a, const Entry& b) {
        return a.order != b.order ? a.order < b.order : a.sequence > b.sequence;
    });
    for (const Entry& entry : ordered) {
        try {
            entry.reset();
        } catch (...) {
            Log::Exception(nullptr, "resetting " + entry.name);
        }
    }
}

}  // namespace Engine::ProcessReset
