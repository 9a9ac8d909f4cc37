#include "game/rules/caches/character_data_cache_manager.h"

#include "engine/base/object.h"
#include "engine/base/process_reset.h"
#include "game/character/character_data.h"
#include "game/rules/caches/character_data_cache.h"

#include <mutex>
#include <unordered_map>

namespace Korvane {

namespace character_data_cache_manager {

// Keyed by the record's address: no two live records share one, and a record removes its entry when it goes, so a
// later record at the same address never finds a stale cache. The address is a key only, never followed.
struct Registry {
    std::mutex mutex;
    std::unordered_map<const void*, Engine::Ref<CharacterDataCache>> caches;
};

Registry& State()
{
    static Registry registry;
    return registry;
}

void Reset()
{
    CharacterDataCacheManager::Clear();
}

const Engine::ProcessReset::Registration registration{"character data caches", &Reset};

const void* KeyOf(const ICharacterData& record)
{
    return &record;
}

/// A character entity that has been destroyed gets no cache: one made now would outlive the entity's own removal
/// of its cache, and would be found by the next record at the same address.
bool IsDestroyed(const ICharacterData& record)
{
    const auto* object = dynamic_cast<const Engine::Object*>(&record);
    return object != nullptr && !object->IsAlive();
}

}  // namespace character_data_cache_manager

namespace CharacterDataCacheManager {

Engine::Ref<CharacterDataCache> GetCaches(const ICharacterData& record)
{
    using namespace character_data_cache_manager;
    if (IsDestroyed(record))
        return {};
    Engine::Ref<CharacterDataCache> cache;
    {
        std::lock_guard lock(State().mutex);
        auto [it, inserted] = State().caches.try_emplace(KeyOf(record));
        // An entry left empty by a cache that could not be made before is filled now.
        if (inserted || !it->second) {
            it->second = Engine::MakeShared<CharacterDataCache>();
            it->second->MarkToMakeCaches();
        }
        cache = it->second;
    }
    cache->GetCaches(record);
    return cache;
}

Engine::Ref<CharacterDataCache> MarkToMakeCaches(const ICharacterData& record)
{
    using namespace character_data_cache_manager;
    if (IsDestroyed(record))
        return {};
    std::lock_guard lock(State().mutex);
    auto [it, inserted] = State().caches.try_emplace(KeyOf(record));
    if (inserted || !it->second)
        it->second = Engine::MakeShared<CharacterDataCache>();
    it->second->MarkToMakeCaches();
    return it->second;
}

void RemoveCaches(const ICharacterData& record)
{
    using namespace character_data_cache_manager;
    Engine::Ref<CharacterDataCache> removed;
    std::lock_guard lock(State().mutex);
    auto it = State().caches.find(KeyOf(record));
    if (it == State().caches.end())
        return;
    removed = std::move(it->second);
    State().caches.erase(it);
}

void Clear()
{
    using namespace character_data_cache_manager;
    std::unordered_map<const void*, Engine::Ref<CharacterDataCache>> removed;
    std::lock_guard lock(State().mutex);
    removed.swap(State().caches);
}

}  // namespace CharacterDataCacheManager

}  // namespace Korvane
