#pragma once

#include "engine/base/object.h"

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

namespace Engine {

/// The one handle to anything with an identity, also through interfaces (`Ref<IDamageable>`).
/// It keeps a shared record (made by MakeShared) alive; it does not keep a scene object, component or catalog asset
/// alive: once that is disposed the Ref tests false, while its equality and hash stay as they were, so it can remain a
/// map key. Going through an empty or dead Ref throws DeadReference. T may be incomplete where a Ref is only stored.
template <class T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}

    /// From a live object; T may be an interface that the object implements.
    Ref(T& target) : _ptr(&target)
    {
        const Object* object;
        if constexpr (std::is_base_of_v<Object, T>)
            object = static_cast<const Object*>(&target);
        else
            object = dynamic_cast<const Object*>(&target);
        if (object == nullptr)
            return;  // not an identity-carrying object: stays empty
        _anchor = object->AnchorOf();
        Hold();
    }

    /// From a target and the object known to carry it (e.g. a component found through a cached cast): skips the
    /// search for the object that `Ref(T&)` makes when T is an interface.
    Ref(T& target, const Object& carrier) noexcept : _anchor(carrier.AnchorOf()), _ptr(&target) { Hold(); }

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) noexcept : _anchor(other._anchor), _ptr(other._ptr)
    {
        Hold();
    }

    Ref(const Ref& other) noexcept : _anchor(other._anchor), _ptr(other._ptr) { Hold(); }
    Ref(Ref&& other) noexcept : _anchor(std::move(other._anchor)), _ptr(std::exchange(other._ptr, nullptr)) {}
    Ref& operator=(const Ref& other) noexcept
    {
        Ref copy(other);
        Swap(copy);
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept
    {
        Ref moved(std::move(other));
        Swap(moved);
        return *this;
    }
    ~Ref() { Release(); }

    /// True while the target lives.
    explicit operator bool() const noexcept { return _anchor && _anchor->object != nullptr; }
    bool IsAlive() const noexcept { return static_cast<bool>(*this); }

    /// The target, or null when empty or dead. For passing on at once; never store it.
    T* Get() const noexcept { return *this ? _ptr : nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    /// The same target seen as U (a base, a derived class or an interface), or an empty Ref when it is no U.
    template <class U>
    Ref<U> As() const
    {
        Ref<U> result;
        if (!*this)
            return result;
        U* cast;
        if constexpr (std::is_convertible_v<T*, U*>)
            cast = _ptr;
        else
            cast = dynamic_cast<U*>(_ptr);
        if (cast != nullptr) {
            result._anchor = _anchor;
            result._ptr = cast;
            result.Hold();
        }
        return result;
    }

    /// Starts loading the shared record and the target into the cache, for a walk over many Refs that will read
    /// them soon: changes nothing, and is harmless on an empty or dead Ref.
    void Prefetch() const noexcept
    {
        __builtin_prefetch(_anchor.get());
        __builtin_prefetch(_ptr);
    }

    /// Kept after death; 0 for an empty Ref.
    std::int64_t InstanceId() const noexcept { return _anchor ? _anchor->instanceId : 0; }
    /// True for a Ref that never had a target (as opposed to one whose target died).
    bool IsEmpty() const noexcept { return !_anchor; }
    void Reset() noexcept { *this = nullptr; }

    template <class U>
    bool operator==(const Ref<U>& other) const noexcept
    {
        return _anchor == other._anchor;
    }
    /// Compares with nullptr the way people mean it: a dead Ref equals nullptr.
    bool operator==(std::nullptr_t) const noexcept { return !*this; }

    std::size_t Hash() const noexcept { return std::hash<const void*>{}(_anchor.get()); }

private:
    template <class U>
    friend class Ref;
    template <class U, class... Args>
    friend Ref<U> MakeShared(Args&&... args);

    T& Checked() const
    {
        if (!*this)
            throw DeadReference(InstanceId());
        return *_ptr;
    }
    void Hold() noexcept
    {
        if (_anchor && _anchor->shared)
            Detail::AddHolder(*_anchor);
    }
    void Release() noexcept
    {
        if (_anchor && _anchor->shared)
            Detail::RemoveHolder(*_anchor);
        _anchor.reset();
        _ptr = nullptr;
    }
    void Swap(Ref& other) noexcept
    {
        std::swap(_anchor, other._anchor);
        std::swap(_ptr, other._ptr);
    }

    std::shared_ptr<Detail::Anchor> _anchor;
    T* _ptr = nullptr;
};

/// Makes a shared record: it lives as long as some Ref holds it (cycles of shared Refs are never freed: break them).
template <class T, class... Args>
Ref<T> MakeShared(Args&&... args)
{
    static_assert(std::is_base_of_v<Object, T>, "MakeShared makes Objects");
    T* object = new T(std::forward<Args>(args)...);
    object->AnchorOf()->shared = true;
    return Ref<T>(*object);
}

/// A Ref to the object itself, for use inside its own members.
template <class T>
Ref<T> RefTo(T& object)
{
    return Ref<T>(object);
}

}  // namespace Engine

template <class T>
struct std::hash<Engine::Ref<T>> {
    std::size_t operator()(const Engine::Ref<T>& ref) const noexcept { return ref.Hash(); }
};
