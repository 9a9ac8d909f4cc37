#pragma once

#include "engine/base/ref.h"
#include "engine/net/network_behaviour.h"
#include "engine/scene/component.h"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class GameInstance;
class BaseGameplayRule;

/// A feature of an entity that lives on the entity's object. The entity collects these once at wake and runs their
/// hooks itself (wake, start, update and late update under its update gate, destroy); the engine's own frame calls
/// are not used for them. `Enabled` is the component's own flag, apart from the engine's enabled state.
///
/// The entity's walks ask both flags of every component twice a frame: they are kept here, beside the interface's
/// own table pointer, and read in place, so that a walk that has started loading its components meets them loaded.
class IGameEntityComponent {
public:
    virtual ~IGameEntityComponent() = default;

    bool IsEnabled() const noexcept { return _isEnabled; }
    virtual void SetIsEnabled(bool value) = 0;
    /// Updates even while the entity's update gate is closed.
    bool AlwaysUpdate() const noexcept { return _alwaysUpdate; }
    virtual void EntityAwake() = 0;
    virtual void EntityStart() = 0;
    virtual void EntityUpdate() = 0;
    virtual void EntityLateUpdate() = 0;
    virtual void EntityOnDestroy() = 0;
    /// Drops what the component holds; the entity forgets it afterwards.
    virtual void Clean() = 0;

protected:
    bool _isEnabled = false;
    bool _alwaysUpdate = false;
};

namespace GameEntityComponentAccess {
const Engine::Ref<GameInstance>& CurrentGameInstance();
Engine::Ref<BaseGameplayRule> CurrentGameplayRule();
/// Set by the empty default update and late update below: the entity that made the call learns that the component
/// does nothing there and stops calling it. So an override must not call the empty default body.
inline thread_local bool defaultUpdateReached = false;
inline thread_local bool defaultLateUpdateReached = false;
}  // namespace GameEntityComponentAccess

/// The shared plumbing of both component bases: the cached owning entity of class T and the enabled flag.
/// `Entity()` looks T up on the same object on first use and caches it once found, so a failed lookup is repeated;
/// after Clean it yields none.
template <class T, class Base>
class GameEntityComponentBase : public Base, public virtual IGameEntityComponent {
public:
    using IGameEntityComponent::AlwaysUpdate;
    using IGameEntityComponent::IsEnabled;
    void SetIsEnabled(bool value) override
    {
        if (this->_isEnabled == value)
            return;
        this->_isEnabled = value;
        if (value)
            ComponentOnEnable();
        else
            ComponentOnDisable();
    }
    void SetAlwaysUpdate(bool value) { this->_alwaysUpdate = value; }

    virtual Engine::Ref<T> Entity()
    {
        if (_isCleaned)
            return {};
        if (!_isFoundEntity || !_cacheEntity) {
            _cacheEntity = this->template GetComponent<T>();
            _isFoundEntity = static_cast<bool>(_cacheEntity);
        }
        return _cacheEntity;
    }
    Engine::Ref<T> CacheEntity() { return Entity(); }
    const Engine::Ref<GameInstance>& CurrentGameInstance() const
    {
        return GameEntityComponentAccess::CurrentGameInstance();
    }
    Engine::Ref<BaseGameplayRule> CurrentGameplayRule() const
    {
        return GameEntityComponentAccess::CurrentGameplayRule();
    }
    Engine::Transform& CacheTransform() const { return this->GetTransform(); }

    void EntityAwake() override {}
    void EntityStart() override {}
    void EntityUpdate() override { GameEntityComponentAccess::defaultUpdateReached = true; }
    void EntityLateUpdate() override { GameEntityComponentAccess::defaultLateUpdateReached = true; }
    void EntityOnDestroy() override {}
    void Clean() override
    {
        _cacheEntity = nullptr;
        _isFoundEntity = false;
        _isCleaned = true;
    }

protected:
    virtual void ComponentOnEnable() {}
    virtual void ComponentOnDisable() {}

private:
    bool _isFoundEntity = false;
    Engine::Ref<T> _cacheEntity;
    bool _isCleaned = false;
};

/// A local (not networked) entity component of entity class T.
template <class T>
class BaseGameEntityComponent : public GameEntityComponentBase<T, Engine::Component> {};

/// An entity component with synchronised fields or remote calls of its own; it must be alike on every peer.
template <class T>
class BaseNetworkedGameEntityComponent : public GameEntityComponentBase<T, Engine::NetworkBehaviour> {};

class IComponentWithPrefabRef {
public:
    virtual ~IComponentWithPrefabRef() = default;
    /// Receives the template the component belongs to; the authoring tools call it, never the running game.
    virtual void SetupRefToPrefab(Engine::SceneObject& templateObject) = 0;
};

template <class T>
class ComponentWithPrefabRef : public Engine::Component, public IComponentWithPrefabRef {
public:
    void SetupRefToPrefab(Engine::SceneObject& templateObject) override {}
};

}  // namespace Korvane
