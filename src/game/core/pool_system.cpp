/*
 * Recycles scene objects: each template maps to a pool of idle copies, built by InitPool up front
 * or on the first GetInstance. GetInstance takes a copy from the front of the queue, places it,
 * activates it and notifies it; PushBack deactivates it and queues it at the back, or destroys it
 * when the pool is full. A copy finds its way back through the template recorded in it by
 * SetObjectPrefab. The functions share one process-wide map without locking, so calls must not
 * overlap across threads.
 */
#include "game/core/pool_system.h"

#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/scene/object_lifetime.h"

#include <tsl/ordered_map.h>

#include <deque>
#include <unordered_set>

namespace Korvane::PoolSystem {

namespace pool_system {

constexpr std::string_view Tag = "Korvane.PoolSystem";

// Both containers must change together: the queue decides which copy goes out next, and the set
// makes the idle test a hash lookup instead of a scan.
struct Pool {
    std::deque<Engine::Ref<IPoolDescriptor>> queue;
    std::unordered_set<Engine::Ref<IPoolDescriptor>> idle;  ///< The same copies as `queue`, for the idle test.
};

using Pools = tsl::ordered_map<Engine::Ref<IPoolDescriptor>, Pool>;

Pools& ThePools()
{
    static Pools pools;
    return pools;
}

// The scenes that held the copies are reset on their own; the pools only forget them.
void Forget()
{
    ThePools().clear();
}
const Engine::ProcessReset::Registration reset{"Korvane.PoolSystem", &Forget};

/// A new top-level copy of the template's object, and the copy's own descriptor.
Engine::Ref<IPoolDescriptor> MakeCopy(IPoolDescriptor& prefab)
{
    // Copying goes through the owner of a Component. A descriptor that is not one yields an empty
    // Ref, which InitPool and GetInstance treat as a failed copy.
    auto* component = dynamic_cast<Engine::Component*>(&prefab);
    if (component == nullptr)
        return {};
    Engine::SceneObject& copy = Engine::Instantiate(component->Owner());
    Engine::Component& copied = Engine::Detail::CopyOfComponent(*component, copy);
    return Engine::Ref<IPoolDescriptor>(dynamic_cast<IPoolDescriptor&>(copied));
}

std::string NameOf(IPoolDescriptor& instance)
{
    return instance.GameObject().Name();
}

}  // namespace pool_system

void InitPool(const Engine::Ref<IPoolDescriptor>& prefab)
{
    if (!prefab) {
        Engine::Log::Warning(pool_system::Tag, "[PoolSystem] Cannot init prefab: {}", "");
        return;
    }
    pool_system::Pools& pools = pool_system::ThePools();
    // An existing pool is left as it is, neither refilled nor resized, and InitPrefab does not run
    // again.
    if (pools.contains(prefab))
        return;
    prefab->InitPrefab();
    pool_system::Pool pool;
    // The template is tested on each pass because InitPrefab or the copying may have destroyed it.
    for (int32_t i = 0; prefab && i < prefab->PoolSize(); ++i) {
        Engine::Ref<IPoolDescriptor> copy = pool_system::MakeCopy(*prefab);
        if (!copy)
            break;
        copy->SetObjectPrefab(prefab);
        copy->GameObject().SetActive(false);
        pool.idle.insert(copy);
        pool.queue.push_back(std::move(copy));
    }
    // Stored even when the filling stopped early or PoolSize is 0: GetInstance calls itself again
    // after InitPool and needs this entry to get past its lookup.
    pools.insert_or_assign(prefab, std::move(pool));
}

Engine::Ref<IPoolDescriptor> GetInstance(const Engine::Ref<IPoolDescriptor>& prefab, Engine::Vec3 position,
                                         Engine::Quat rotation,
                                         const std::function<void(IPoolDescriptor&)>& onBeforeActivated)
{
    if (!prefab)
        return {};
    pool_system::Pools& pools = pool_system::ThePools();
    auto found = pools.find(prefab);
    if (found == pools.end()) {
        InitPool(prefab);
        return GetInstance(prefab, position, rotation, onBeforeActivated);
    }
    Engine::Ref<IPoolDescriptor> instance;
    pool_system::Pool& pool = found.value();
    while (!instance && !pool.queue.empty()) {
        // A copy destroyed while idle (its scene went) is dropped on the way.
        instance = std::move(pool.queue.front());
        pool.queue.pop_front();
        // A copy left in `idle` after leaving the queue would look already returned, and PushBack
        // would ignore it. If the front copy is destroyed and the second is alive, the loop
        // removes both and hands out the second.
        pool.idle.erase(instance);
    }
    // An empty queue is no limit: PoolSize bounds the idle copies, not those in use.
    if (!instance)
        instance = pool_system::MakeCopy(*prefab);
    if (!instance)
        return {};
    // Runs before the placement below, so a position or rotation set by the callback is
    // overwritten, while its other changes are in place when OnGetInstance runs.
    if (onBeforeActivated)
        onBeforeActivated(*instance);
    instance->SetObjectPrefab(prefab);
    Engine::Transform& transform = instance->GetTransform();
    transform.SetPosition(position);
    transform.SetRotation(rotation);
    instance->GameObject().SetActive(true);
    instance->OnGetInstance();
    return instance;
}

Engine::Ref<IPoolDescriptor> GetInstance(const Engine::Ref<IPoolDescriptor>& prefab,
                                         const std::function<void(IPoolDescriptor&)>& onBeforeActivated)
{
    return GetInstance(prefab, Engine::Vec3(0.0f), Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f), onBeforeActivated);
}

void PushBack(const Engine::Ref<IPoolDescriptor>& instance)
{
    if (!instance) {
        Engine::Log::Warning(pool_system::Tag, "[PoolSystem] Cannot push back. The instance's is empty.");
        return;
    }
    const Engine::Ref<IPoolDescriptor> prefab = instance->ObjectPrefab();
    if (!prefab) {
        Engine::Log::Warning(pool_system::Tag, "[PoolSystem] Cannot push back ({}). The instance's prefab is empty",
                             pool_system::NameOf(*instance));
        return;
    }
    pool_system::Pools& pools = pool_system::ThePools();
    auto found = pools.find(prefab);
    if (found == pools.end()) {
        Engine::Log::Warning(pool_system::Tag,
                             "[PoolSystem] Cannot push back ({}). The instance's prefab does not initailized yet.",
                             pool_system::NameOf(*instance));
        return;
    }
    pool_system::Pool& pool = found.value();
    if (pool.idle.contains(instance))
        return;  // a second return of an idle copy would hand it to two users
    // With PoolSize 30 and 30 copies queued, the next one returned is destroyed, so extras made
    // while the queue was empty go away as they come back.
    if (static_cast<int32_t>(pool.queue.size()) < prefab->PoolSize()) {
        instance->GameObject().SetActive(false);
        pool.idle.insert(instance);
        pool.queue.push_back(instance);
    } else
        Engine::Destroy(instance->GameObject());
}

// Destroys idle copies only. Those in use live on, and returning one later just logs a warning
// unless its template has a pool again by then.
void Clear()
{
    pool_system::Pools& pools = pool_system::ThePools();
    for (auto& [prefab, pool] : pools)
        for (const Engine::Ref<IPoolDescriptor>& copy : pool.queue) {
            try {
                if (copy)
                    Engine::Destroy(copy->GameObject());
            } catch (...) {
                // One copy that cannot go must not keep the others.
            }
        }
    pools.clear();
}

int IdleCount(const Engine::Ref<IPoolDescriptor>& prefab)
{
    const pool_system::Pools& pools = pool_system::ThePools();
    const auto found = pools.find(prefab);
    // Asking about an unknown template gives 0 and creates no pool. Copies destroyed while idle
    // still count until GetInstance takes them off the queue.
    return found == pools.end() ? 0 : static_cast<int>(found->second.queue.size());
}

bool IsIdle(const Engine::Ref<IPoolDescriptor>& instance)
{
    if (!instance)
        return false;
    // An instance with no recorded template has no pool to be found in, since InitPool refuses an
    // empty template, so the answer is false.
    const Engine::Ref<IPoolDescriptor> prefab = instance->ObjectPrefab();
    const pool_system::Pools& pools = pool_system::ThePools();
    const auto found = pools.find(prefab);
    return found != pools.end() && found->second.idle.contains(instance);
}

}  // namespace Korvane::PoolSystem
