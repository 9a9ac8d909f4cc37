#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <typeindex>
#include <vector>

namespace Engine {

class Component;

namespace Detail {

/// One per lookup target type T (a component class, a base or an interface). It is numbered on its first look-up,
/// and the number is its place in every class's table of casts.
struct CastTarget {
    void* (*cast)(Component& component);
    mutable std::uint32_t slot = 0;  ///< 0 until first asked for.
};

template <class T>
void* DynamicCastTo(Component& component)
{
    return static_cast<void*>(dynamic_cast<T*>(&component));
}

template <class T>
inline constinit CastTarget castTargetOf{&DynamicCastTo<T>};

/// What the scene knows about one concrete component class, made the first time an instance is attached.
/// Casts to a target type are computed once per (class, target) with a dynamic_cast and kept as a pointer offset,
/// which is fixed for a most-derived class, at the target's slot; later look-ups are one indexed read. Main thread
/// only, like the scenes.
class ComponentClass {
public:
    /// The record of `component`'s concrete class (created on first use; never freed while the process runs).
    static ComponentClass& Of(const Component& component);

    const std::string& Name() const noexcept { return _name; }
    /// Read once per class from the first instance.
    std::int32_t ExecutionOrder() const noexcept { return _executionOrder; }

    /// `component` (of this class) seen as the target type, or null when it is none.
    void* Cast(Component& component, const CastTarget& target)
    {
        if (target.slot < _casts.size()) {
            const std::int32_t offset = _casts[target.slot];
            if (offset != unknownCast)
                return offset == notConvertible ? nullptr : reinterpret_cast<char*>(&component) + offset;
        }
        return LearnCast(component, target);
    }

    enum class Callback : std::uint8_t { FixedUpdate, Update, LateUpdate, Count };
    /// Whether the class overrides a frame callback: unknown until its first dispatch, which tells.
    enum class Overrides : std::uint8_t { Unknown, Yes, No };
    Overrides OverridesOf(Callback callback) const noexcept { return _overrides[static_cast<int>(callback)]; }
    void SetOverrides(Callback callback, Overrides value) noexcept { _overrides[static_cast<int>(callback)] = value; }

    /// The contact callbacks, three phases (enter, stay, exit) to a family, in the order of Component's declarations.
    enum class Contact : std::uint8_t {
        TriggerEnter,
        CollisionEnter = TriggerEnter + 3,
        TriggerEnter2D = CollisionEnter + 3,
        CollisionEnter2D = TriggerEnter2D + 3,
        Count = CollisionEnter2D + 3
    };
    /// Whether the class overrides a contact callback: unknown until one is first delivered to an instance.
    Overrides ContactOverridesOf(Contact contact) const noexcept
    {
        return _contactOverrides[static_cast<int>(contact)];
    }
    /// Setting No counts as news for ContactKnowledge.
    void SetContactOverrides(Contact contact, Overrides value) noexcept;
    /// The contact callbacks that T takes unchanged from Component, one bit per Contact: read from the class's
    /// declarations (see component.h), so that they need no first delivery. An override, or one out of reach here,
    /// is left out, and its first delivery tells as before.
    template <class T>
    static std::uint32_t InheritedContacts() noexcept;
    /// Records that `type` leaves the contacts of `inherited` (bits as above) empty; its record, made now or later,
    /// knows them as not overridden.
    static void NoteInheritedContacts(const std::type_info& type, std::uint32_t inherited);
    /// Changes whenever some class is found not to override a contact callback: what listens may have changed.
    static std::uint64_t ContactKnowledge() noexcept;

private:
    ComponentClass(std::string name, std::int32_t executionOrder);

    static constexpr std::int32_t unknownCast = INT32_MIN;
    static constexpr std::int32_t notConvertible = INT32_MIN + 1;

    void* LearnCast(Component& component, const CastTarget& target);

    std::string _name;
    std::int32_t _executionOrder = 0;
    Overrides _overrides[static_cast<int>(Callback::Count)] = {};
    Overrides _contactOverrides[static_cast<int>(Contact::Count)] = {};
    std::vector<std::int32_t> _casts;  ///< Offsets by target slot, up to the highest slot asked of this class.
};

/// Set while a callback probe runs; the empty default frame and contact callbacks of Component set it when reached.
void MarkDefaultCallbackReached() noexcept;
/// Whether it was set since the last call, clearing it.
bool TakeDefaultCallbackReached() noexcept;

}  // namespace Detail
}  // namespace Engine
