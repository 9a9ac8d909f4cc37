#pragma once

#include "engine/base/event.h"
#include "engine/base/object.h"
#include "engine/base/ref.h"
#include "engine/scene/component_class.h"
#include "engine/scene/routine_handle.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Engine {

class SceneObject;
class Transform;
class Collider;
class Collider2D;
class Collision;
class Collision2D;
class ContactEvents;

namespace Detail {
class SceneRuntime;
class ComponentCallbacks;
class UpdateList;
}  // namespace Detail

/// A part of a scene object. Its owner owns it: it is made by SceneObject::AddComponent (or a copy, or content) and
/// ends with Destroy or with its object; hold it as Ref<T>, never as a pointer.
/// The owner is known from the constructor on, but the component is woken (Awake) only when its object is active in
/// a scene; fields may be set and operations called before that. A template's components are never woken.
/// Callbacks are protected and empty by default; an exception from one is logged with the object and ends only that
/// call. Pitfall: an override must not call the empty base frame or contact callback (FixedUpdate, Update, LateUpdate,
/// OnTrigger..., OnCollision...): the base body is how the scene learns that a class does not use one, and such a class
/// would stop getting it.
class Component : public Object {
public:
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    ~Component() override;

    /// Throws DeadReference for a component made outside a scene object (e.g. a bare copy).
    SceneObject& Owner() const;
    /// The owner's transform; throws DeadReference like Owner().
    Transform& GetTransform() const
    {
        if (_transform == nullptr)
            ThrowDead();
        return *_transform;
    }

    /// The component's own flag; an enabled component on an inactive object is not active.
    bool Enabled() const noexcept { return _enabled; }
    /// Runs OnEnable or OnDisable inside the call when the component's active state changes. Transform ignores it.
    void SetEnabled(bool enabled);
    /// Enabled, woken and on an object that is active in a scene, and not being destroyed.
    bool IsActiveAndEnabled() const noexcept { return _active; }

    /// "object name (Class)".
    std::string DebugName() const override;

    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    std::vector<Ref<T>> GetComponents() const;
    template <class T>
    bool TryGetComponent(Ref<T>& found) const;
    template <class T>
    Ref<T> GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInParent(bool includeInactive = false) const;

    /// Runs `routine` under this component: it is stopped (never resumed again) when the object is deactivated, the
    /// component destroyed, or by StopRoutine. On a component that is not active the routine is refused (logged) and
    /// an empty handle returned.
    RoutineHandle StartRoutine(Task<void> routine);
    /// The same with a function that makes the routine, e.g. `StartRoutine([this] { return Fire(3); })`.
    template <class F>
        requires std::is_invocable_v<F&>
    RoutineHandle StartRoutine(F&& makeRoutine)
    {
        return StartRoutine(std::invoke(std::forward<F>(makeRoutine)));
    }
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();
    /// True while the routine has neither finished nor been stopped.
    bool IsRoutineRunning(const RoutineHandle& routine) const;

    /// Calls `method` once after `delaySeconds` of scaled time, in the routines phase of the frame. Delayed and
    /// repeating calls survive disabling the component or its object, and end with the component.
    template <class C>
        requires std::is_base_of_v<Component, C>
    void Invoke(void (C::*method)(), float delaySeconds)
    {
        AddTimer(Detail::KeyOf(method), BindTimer(method), delaySeconds, -1.0f);
    }
    /// Calls `method` after `firstDelaySeconds`, then every `intervalSeconds` (an interval of 0 or less: every frame).
    template <class C>
        requires std::is_base_of_v<Component, C>
    void InvokeRepeating(void (C::*method)(), float firstDelaySeconds, float intervalSeconds)
    {
        AddTimer(Detail::KeyOf(method), BindTimer(method), firstDelaySeconds,
                 intervalSeconds > 0.0f ? intervalSeconds : 0.0f);
    }
    template <class C>
        requires std::is_base_of_v<Component, C>
    void CancelInvoke(void (C::*method)())
    {
        CancelTimers(Detail::KeyOf(method), true);
    }
    void CancelInvoke() { CancelTimers({}, false); }
    template <class C>
        requires std::is_base_of_v<Component, C>
    bool IsInvoking(void (C::*method)()) const
    {
        return HasTimers(Detail::KeyOf(method), true);
    }
    bool IsInvoking() const { return HasTimers({}, false); }

protected:
    Component();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { Detail::MarkDefaultCallbackReached(); }
    virtual void Update() { Detail::MarkDefaultCallbackReached(); }
    virtual void LateUpdate() { Detail::MarkDefaultCallbackReached(); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

    /// Raised by the physics module through ContactEvents for contacts of this object's colliders, after its step.
    /// The physics stops tracking pairs for objects whose classes turn out to use none of them.
    virtual void OnTriggerEnter(Collider& other) { Detail::MarkDefaultCallbackReached(); }
    virtual void OnTriggerStay(Collider& other) { Detail::MarkDefaultCallbackReached(); }
    virtual void OnTriggerExit(Collider& other) { Detail::MarkDefaultCallbackReached(); }
    virtual void OnCollisionEnter(const Collision& collision) { Detail::MarkDefaultCallbackReached(); }
    virtual void OnCollisionStay(const Collision& collision) { Detail::MarkDefaultCallbackReached(); }
    virtual void OnCollisionExit(const Collision& collision) { Detail::MarkDefaultCallbackReached(); }
    virtual void OnTriggerEnter2D(Collider2D& other) { Detail::MarkDefaultCallbackReached(); }
    virtual void OnTriggerStay2D(Collider2D& other) { Detail::MarkDefaultCallbackReached(); }
    virtual void OnTriggerExit2D(Collider2D& other) { Detail::MarkDefaultCallbackReached(); }
    virtual void OnCollisionEnter2D(const Collision2D& collision) { Detail::MarkDefaultCallbackReached(); }
    virtual void OnCollisionStay2D(const Collision2D& collision) { Detail::MarkDefaultCallbackReached(); }
    virtual void OnCollisionExit2D(const Collision2D& collision) { Detail::MarkDefaultCallbackReached(); }

    /// Orders updates across classes (lower first; ties in order of enabling). Read once per class, from the first
    /// instance attached, so it must not depend on instance state.
    virtual std::int32_t ExecutionOrder() const { return 0; }
    /// Runs after the component is attached, before it is woken: add the siblings it needs here, e.g.
    /// `RequireComponent<Rigidbody>()`. Copies and content already carry them, so it does not run for those.
    virtual void AddRequiredComponents() {}
    /// Adds a T to the owner unless it already has one.
    template <class T>
    T& RequireComponent();

private:
    friend class SceneObject;
    friend class ContactEvents;
    friend class Detail::SceneRuntime;
    friend class Detail::ComponentCallbacks;
    friend class Detail::ComponentClass;
    friend class Detail::UpdateList;

    using TimerKey = Detail::MethodKey;

    template <class C>
    std::function<void()> BindTimer(void (C::*method)())
    {
        C* self = static_cast<C*>(this);
        return [self, method] { (self->*method)(); };
    }
    void AddTimer(TimerKey key, std::function<void()> call, float delaySeconds, float intervalSeconds);
    void CancelTimers(const TimerKey& key, bool matchKey);
    bool HasTimers(const TimerKey& key, bool matchKey) const;

    [[noreturn]] void ThrowDead() const;

    SceneObject* _owner = nullptr;
    Transform* _transform = nullptr;  ///< The owner's, kept for GetTransform; null whenever `_owner` is.
    Detail::ComponentClass* _class = nullptr;
    std::uint64_t _enableSerial = 0;  ///< Order of enabling, for update order within one execution order.
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _startQueued = false;
    bool _active = false;         ///< Between OnEnable and OnDisable.
    bool _destroyed = false;      ///< OnDestroy has run or is running.
    bool _destroyQueued = false;  ///< Destroy() was called for the end of the frame: it will not start.
    bool _listed[static_cast<int>(Detail::ComponentClass::Callback::Count)] = {};
    std::uint32_t _timerCount = 0;
    std::uint32_t _routineCount = 0;
};

/// The contact callbacks a class inherits unchanged, from its declarations: `&T::OnTriggerExit` names the most
/// derived declaration, so it has Component's own type only when neither T nor a base between overrides it. A name
/// that cannot be taken here (an override out of reach, or overloaded) counts as an override.
template <class T>
std::uint32_t Detail::ComponentClass::InheritedContacts() noexcept
{
    std::uint32_t inherited = 0;
    int bit = 0;
    auto note = [&]<class Taken, class Own>(bool reachable) {
        if (reachable && std::is_same_v<Taken, Own>)
            inherited |= 1u << bit;
        ++bit;
    };
#define DRAVEL_NOTE_INHERITED(name)                                                     \
    if constexpr (requires { &T::name; })                                               \
        note.template operator()<decltype(&T::name), decltype(&Component::name)>(true); \
    else                                                                                \
        note.template operator()<void, void>(false);
    DRAVEL_NOTE_INHERITED(OnTriggerEnter)
    DRAVEL_NOTE_INHERITED(OnTriggerStay)
    DRAVEL_NOTE_INHERITED(OnTriggerExit)
    DRAVEL_NOTE_INHERITED(OnCollisionEnter)
    DRAVEL_NOTE_INHERITED(OnCollisionStay)
    DRAVEL_NOTE_INHERITED(OnCollisionExit)
    DRAVEL_NOTE_INHERITED(OnTriggerEnter2D)
    DRAVEL_NOTE_INHERITED(OnTriggerStay2D)
    DRAVEL_NOTE_INHERITED(OnTriggerExit2D)
    DRAVEL_NOTE_INHERITED(OnCollisionEnter2D)
    DRAVEL_NOTE_INHERITED(OnCollisionStay2D)
    DRAVEL_NOTE_INHERITED(OnCollisionExit2D)
#undef DRAVEL_NOTE_INHERITED
    return inherited;
}

class TypeInfo;
template <class T>
struct TypeExtension;

/// A described component class tells, as it is described, which contact callbacks it leaves empty, so that the physics
/// tracks no pair for their sake, not even until a first contact of each kind has been delivered.
template <class T>
    requires std::derived_from<T, Component>
struct TypeExtension<T> {
    static void Describe(TypeInfo&)
    {
        Detail::ComponentClass::NoteInheritedContacts(typeid(T), Detail::ComponentClass::InheritedContacts<T>());
    }
};

}  // namespace Engine

#include "engine/scene/scene_object.h"

namespace Engine {

template <class T>
Ref<T> Component::GetComponent() const
{
    return Owner().template GetComponent<T>();
}
template <class T>
std::vector<Ref<T>> Component::GetComponents() const
{
    return Owner().template GetComponents<T>();
}
template <class T>
bool Component::TryGetComponent(Ref<T>& found) const
{
    return Owner().template TryGetComponent<T>(found);
}
template <class T>
Ref<T> Component::GetComponentInParent(bool includeInactive) const
{
    return Owner().template GetComponentInParent<T>(includeInactive);
}
template <class T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const
{
    return Owner().template GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<Ref<T>> Component::GetComponentsInChildren(bool includeInactive) const
{
    return Owner().template GetComponentsInChildren<T>(includeInactive);
}
template <class T>
std::vector<Ref<T>> Component::GetComponentsInParent(bool includeInactive) const
{
    return Owner().template GetComponentsInParent<T>(includeInactive);
}
template <class T>
T& Component::RequireComponent()
{
    if (Ref<T> existing = Owner().template GetComponent<T>())
        return *existing;
    return Owner().template AddComponent<T>();
}

}  // namespace Engine
