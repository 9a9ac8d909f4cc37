#pragma once

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "game/core/pool_descriptor.h"

#include <functional>
#include <type_traits>

// The process-wide pools of inactive copies, one first-in first-out queue per template (by identity). A pool never
// keeps more than the template's PoolSize idle copies; a copy returned to a full pool is destroyed. Returning a copy
// that is already idle changes nothing, so no two users ever get one copy. Main thread only.
namespace Korvane::PoolSystem {

/// Fills the template's pool with PoolSize inactive copies, once; a warning for no template.
void InitPool(const Engine::Ref<IPoolDescriptor>& prefab);

/// An active copy of the template at the pose; the pool is made on first use. `onBeforeActivated` sees the copy
/// before it is placed and activated. Empty for no template.
Engine::Ref<IPoolDescriptor> GetInstance(const Engine::Ref<IPoolDescriptor>& prefab, Engine::Vec3 position,
                                         Engine::Quat rotation,
                                         const std::function<void(IPoolDescriptor&)>& onBeforeActivated = nullptr);
Engine::Ref<IPoolDescriptor> GetInstance(const Engine::Ref<IPoolDescriptor>& prefab,
                                         const std::function<void(IPoolDescriptor&)>& onBeforeActivated = nullptr);

template <class T>
    requires std::is_base_of_v<IPoolDescriptor, T>
Engine::Ref<T> GetInstance(T& prefab, Engine::Vec3 position = Engine::Vec3(0.0f),
                           Engine::Quat rotation = Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f),
                           const std::function<void(T&)>& onBeforeActivated = nullptr)
{
    std::function<void(IPoolDescriptor&)> before;
    if (onBeforeActivated)
        before = [&onBeforeActivated](IPoolDescriptor& copy) {
            if (T* typed = dynamic_cast<T*>(&copy))
                onBeforeActivated(*typed);
        };
    return GetInstance(Engine::Ref<IPoolDescriptor>(prefab), position, rotation, before).template As<T>();
}

/// Takes a copy back: idle in its pool, or destroyed when the pool is full. Warnings, and nothing done, for no copy,
/// a copy with no template and a template without a pool (the copy stays active).
void PushBack(const Engine::Ref<IPoolDescriptor>& instance);

/// Destroys every idle copy and forgets every pool; copies in use are left alone.
void Clear();

/// Idle copies of the template, for checks.
int IdleCount(const Engine::Ref<IPoolDescriptor>& prefab);
/// Whether the copy is idle in its template's pool.
bool IsIdle(const Engine::Ref<IPoolDescriptor>& instance);

}  // namespace Korvane::PoolSystem
