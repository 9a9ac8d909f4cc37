/*
 * Keeps one process-wide list of object references for each type, in the order they were added,
 * until they are removed or the process reset clears the cache.
 */
#include "game/core/component_collector.h"

#include "engine/base/process_reset.h"

#include <tsl/ordered_map.h>

#include <algorithm>

namespace Korvane::ComponentCollector {

namespace component_collector {

using Cache = tsl::ordered_map<std::type_index, std::vector<Engine::Ref<Engine::Object>>>;

Cache& TheCache()
{
    static Cache cache;
    return cache;
}

void Reset()
{
    TheCache().clear();
}
const Engine::ProcessReset::Registration reset{"Korvane.ComponentCollector", &Reset};

}  // namespace component_collector

namespace Detail {

void Add(std::type_index type, Engine::Ref<Engine::Object> object)
{
    // Indexing creates the list for a type's first object. Duplicates are not filtered, so an
    // object added twice has to be removed twice.
    component_collector::TheCache()[type].push_back(std::move(object));
}

bool Remove(std::type_index type, const Engine::Ref<Engine::Object>& object)
{
    auto& cache = component_collector::TheCache();
    auto found = cache.find(type);
    if (found == cache.end())
        return false;
    // The map's iterators expose the mapped value as constant, so value() is needed to change the
    // list.
    auto& list = found.value();
    const auto entry = std::find(list.begin(), list.end(), object);
    if (entry == list.end())
        return false;
    list.erase(entry);
    return true;
}

}  // namespace Detail

const std::vector<Engine::Ref<Engine::Object>>& Get(std::type_index type)
{
    static const std::vector<Engine::Ref<Engine::Object>> none;
    const auto& cache = component_collector::TheCache();
    const auto found = cache.find(type);
    // The caller gets the live list, so adding or removing objects of that type while looping over
    // it can invalidate the loop's iterators.
    return found == cache.end() ? none : found->second;
}

}  // namespace Korvane::ComponentCollector
