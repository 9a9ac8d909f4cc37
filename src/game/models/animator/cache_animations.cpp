/*
 * Holds the process-wide animation cache and registers a reset that empties it.
 */
#include "game/models/animator/cache_animations.h"

#include "engine/base/process_reset.h"

namespace Korvane::CacheAnimationsManager {

namespace cache_animations_cpp {
tsl::ordered_map<int32_t, std::shared_ptr<ICacheAnimations>>& Storage()
{
    // Built on first use, so callers in other static initialisers find it ready.
    static tsl::ordered_map<int32_t, std::shared_ptr<ICacheAnimations>> storage;
    return storage;
}
void Reset()
{
    // Sets that callers still hold outlive this.
    Storage().clear();
}
const Engine::ProcessReset::Registration registration{"CacheAnimationsManager", &Reset};
}  // namespace cache_animations_cpp

tsl::ordered_map<int32_t, std::shared_ptr<ICacheAnimations>>& CacheAnims()
{
    return cache_animations_cpp::Storage();
}

}  // namespace Korvane::CacheAnimationsManager
