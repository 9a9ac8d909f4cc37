#pragma once

#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"

#include <cstdint>

namespace Korvane {

/// Everything poolable: a template, or a copy made from one.
class IPoolDescriptor {
public:
    virtual ~IPoolDescriptor() = default;

    /// The template this copy came from; empty on a template itself.
    virtual Engine::Ref<IPoolDescriptor> ObjectPrefab() const = 0;
    virtual void SetObjectPrefab(Engine::Ref<IPoolDescriptor> prefab) = 0;
    virtual Engine::SceneObject& GameObject() const = 0;
    virtual Engine::Transform& GetTransform() const = 0;
    /// How many idle copies the pool of this template keeps.
    virtual int32_t PoolSize() const = 0;
    /// Once, on the template, before its pool is filled.
    virtual void InitPrefab() = 0;
    /// On a copy, each time it is handed out.
    virtual void OnGetInstance() = 0;
};

/// The component that a poolable template and each of its copies carry. Damage, effect and buff kinds derive from
/// it; their overrides of the three hooks call the inherited one. A copy returns itself with PushBack.
class PoolDescriptor : public Engine::Component, public IPoolDescriptor {
public:
    int32_t poolSize = 30;
    Engine::AuthoredEvent<> onInitPrefab;
    Engine::AuthoredEvent<> onGetInstance;
    Engine::AuthoredEvent<> onPushBack;

    Engine::Ref<IPoolDescriptor> ObjectPrefab() const override { return _objectPrefab; }
    void SetObjectPrefab(Engine::Ref<IPoolDescriptor> prefab) override { _objectPrefab = std::move(prefab); }
    Engine::SceneObject& GameObject() const override { return Owner(); }
    Engine::Transform& GetTransform() const override { return Component::GetTransform(); }
    int32_t PoolSize() const override { return poolSize; }
    void SetPoolSize(int32_t size) { poolSize = size; }

    void InitPrefab() override;
    void OnGetInstance() override;

protected:
    /// OnPushBack, then back to the pool.
    virtual void PushBack();
    /// PushBack after `delay` seconds of scaled time. Nothing cancels the wait, but it does nothing when, by then,
    /// the copy is destroyed, already back in its pool, or handed out again to someone else.
    void PushBack(float delay);
    virtual void OnPushBack();

private:
    static Engine::Task<> PushBackLater(Engine::Ref<PoolDescriptor> self, float delay, uint64_t handOut);

    Engine::Ref<IPoolDescriptor> _objectPrefab;
    uint64_t _handOuts = 0;
};

/// Components that carry pooled templates.
class IPoolDescriptorCollection {
public:
    virtual ~IPoolDescriptorCollection() = default;
    virtual std::vector<Engine::Ref<IPoolDescriptor>> PoolDescriptors() const = 0;
};

}  // namespace Korvane
