#pragma once

#include "engine/base/object.h"
#include "engine/base/ref.h"

#include <any>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

// Named extension hooks: an add-on joins a hook of a class from its own source, by registering
// (class, hook name, function) at start-up, and the owner fires the hook by name at fixed points:
//
//   DEV_EXT_INSTANCE_HOOK(MonsterEntity, "Awake", &MonsterEntity::Awake_KillMonster);
//   DevExtUtils::InvokeInstanceDevExtMethods(*this, "Awake");
//
// Instance hooks run for objects of their class and, unless registered Private, of every class derived from it.
// Static hooks belong to a named helper set ("Korvane.PlayerCharacterDataExtensions") and only to it. Hooks of one
// name run in registration order (declaration order within a source). The list for a (class, name) is looked up
// once and cached. An exception from a hook, or arguments that its parameters do not take, is logged and ends that
// firing; the firing point carries on. Main thread only.
namespace Korvane {

/// Private: joins only objects whose own class is the hook's class, as a private method would.
enum class DevExtAccess : uint8_t { Inherited, Private };

/// Arguments that a hook's parameters do not take, in number or type.
class DevExtArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

namespace DevExtUtils {

using HookId = uint64_t;

namespace Detail {

/// What a hook runs on: the object's address seen as its own class, or null for a static hook.
struct Target {
    void* address = nullptr;
    std::type_index type = typeid(void);
    Engine::Object* object = nullptr;  ///< For Objects: matches derived classes and names the object in logs.
};

using Call = std::function<std::any(void* self, std::span<std::any> arguments)>;
/// For hooks of Object classes: the object seen as the hook's class, or null when it is none.
using Cast = void* (*)(Engine::Object* object);

HookId AddInstance(std::type_index owner, std::string name, DevExtAccess access, Cast cast, Call call);
HookId AddStatic(std::string owner, std::string name, Call call);
void Invoke(const Target& target, std::string_view name, std::span<std::any> arguments);
void InvokeStatic(std::string_view owner, std::string_view name, std::span<std::any> arguments);
/// Returns the boxed object after the last hook that completed (`self` when none did). `next` points `target` at
/// the object boxed in `current`, and throws when it holds none.
std::any InvokeLoop(const Target& target, std::any self, std::string_view name, std::span<std::any> arguments,
                    void (*next)(std::any& current, Target& target));

[[noreturn]] void ThrowArgumentError(std::string_view what, std::size_t index);

template <class T>
inline constexpr bool isRef = false;
template <class T>
inline constexpr bool isRef<Engine::Ref<T>> = true;

template <class A>
std::any Box(A&& argument)
{
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_lvalue_reference_v<A>) {
        if constexpr (std::is_const_v<std::remove_reference_t<A>>)
            return std::any(std::cref(argument));
        else
            return std::any(std::ref(argument));
    } else
        return std::any(D(std::forward<A>(argument)));
}

template <class P>
decltype(auto) Unbox(std::span<std::any> arguments, std::size_t index)
{
    using D = std::remove_cvref_t<P>;
    constexpr bool takesConst = !std::is_reference_v<P> || std::is_const_v<std::remove_reference_t<P>>;
    std::any& argument = arguments[index];
    D* address = nullptr;
    if (D* held = std::any_cast<D>(&argument))
        address = held;
    else if (auto* wrapped = std::any_cast<std::reference_wrapper<D>>(&argument))
        address = &wrapped->get();
    else if (auto* wrappedConst = std::any_cast<std::reference_wrapper<const D>>(&argument);
             wrappedConst != nullptr && takesConst)
        address = const_cast<D*>(&wrappedConst->get());
    if (address == nullptr)
        ThrowArgumentError(typeid(D).name(), index);
    if constexpr (std::is_reference_v<P>)
        return static_cast<P>(*address);
    else
        return static_cast<D&>(*address);
}

template <class R, class F>
std::any CallAndBox(F&& call)
{
    if constexpr (std::is_void_v<R>) {
        call();
        return {};
    } else
        return std::any(call());
}

template <class C, class R, class... P, std::size_t... I>
Call MakeInstanceCall(R (*function)(C&, P...), std::index_sequence<I...>)
{
    return [function](void* self, std::span<std::any> arguments) -> std::any {
        if (arguments.size() != sizeof...(P))
            ThrowArgumentError("argument count", arguments.size());
        return CallAndBox<R>([&]() -> R { return function(*static_cast<C*>(self), Unbox<P>(arguments, I)...); });
    };
}

template <class C, class M, class R, class... P, std::size_t... I>
Call MakeMemberCall(M method, std::index_sequence<I...>)
{
    return [method](void* self, std::span<std::any> arguments) -> std::any {
        if (arguments.size() != sizeof...(P))
            ThrowArgumentError("argument count", arguments.size());
        return CallAndBox<R>([&]() -> R { return (static_cast<C*>(self)->*method)(Unbox<P>(arguments, I)...); });
    };
}

template <class R, class... P, std::size_t... I>
Call MakeStaticCall(R (*function)(P...), std::index_sequence<I...>)
{
    return [function](void*, std::span<std::any> arguments) -> std::any {
        if (arguments.size() != sizeof...(P))
            ThrowArgumentError("argument count", arguments.size());
        return CallAndBox<R>([&]() -> R { return function(Unbox<P>(arguments, I)...); });
    };
}

template <class C>
Cast CastFor()
{
    if constexpr (std::is_base_of_v<Engine::Object, C>)
        return [](Engine::Object* object) -> void* { return dynamic_cast<C*>(object); };
    else
        return nullptr;
}

template <class T>
Target TargetOf(T& object)
{
    if constexpr (std::is_base_of_v<Engine::Object, T>) {
        Engine::Object& base = object;
        return Target{dynamic_cast<void*>(&base), typeid(base), &base};
    } else
        return Target{&object, typeid(T), nullptr};
}

}  // namespace Detail

/// Joins the instance hook `name` of class C with a member function of C (or of a base of C) ...
template <class C, class R, class B, class... P>
    requires std::is_base_of_v<B, C>
HookId RegisterInstanceHook(std::string name, R (B::*method)(P...), DevExtAccess access = DevExtAccess::Inherited)
{
    return Detail::AddInstance(
        typeid(C), std::move(name), access, Detail::CastFor<C>(),
        Detail::MakeMemberCall<C, decltype(method), R, P...>(method, std::index_sequence_for<P...>()));
}
template <class C, class R, class B, class... P>
    requires std::is_base_of_v<B, C>
HookId RegisterInstanceHook(std::string name, R (B::*method)(P...) const, DevExtAccess access = DevExtAccess::Inherited)
{
    return Detail::AddInstance(
        typeid(C), std::move(name), access, Detail::CastFor<C>(),
        Detail::MakeMemberCall<C, decltype(method), R, P...>(method, std::index_sequence_for<P...>()));
}
/// ... or with a function that takes the object first, written in the add-on's own source.
template <class C, class R, class... P>
HookId RegisterInstanceHook(std::string name, R (*function)(C&, P...), DevExtAccess access = DevExtAccess::Inherited)
{
    return Detail::AddInstance(typeid(C), std::move(name), access, Detail::CastFor<C>(),
                               Detail::MakeInstanceCall<C, R, P...>(function, std::index_sequence_for<P...>()));
}
/// Joins the static hook `name` of the helper set `owner` (its full dotted name).
template <class R, class... P>
HookId RegisterStaticHook(std::string owner, std::string name, R (*function)(P...))
{
    return Detail::AddStatic(std::move(owner), std::move(name),
                             Detail::MakeStaticCall<R, P...>(function, std::index_sequence_for<P...>()));
}
/// Leaves a hook (for code that is unloaded, and for tests). Later firings look the lists up again.
void RemoveHook(HookId id);

/// Runs the instance hooks `name` of the object's own class with the arguments. Lvalue arguments reach the hooks
/// by reference (a writer, a builder), temporaries by value. A plain value (not an Object) is handed to its hooks as
/// a copy: what they change in it does not reach the caller, only what they do through the arguments.
template <class T, class... A>
    requires(!Detail::isRef<std::remove_cv_t<T>> && !std::is_pointer_v<T>)
void InvokeInstanceDevExtMethods(T& object, std::string_view name, A&&... arguments)
{
    std::array<std::any, sizeof...(A)> boxed{Detail::Box(std::forward<A>(arguments))...};
    if constexpr (!std::is_base_of_v<Engine::Object, T> && std::is_copy_constructible_v<std::remove_cv_t<T>>) {
        std::remove_cv_t<T> copy(object);
        Detail::Invoke(Detail::TargetOf(copy), name, boxed);
    } else {
        Detail::Invoke(Detail::TargetOf(object), name, boxed);
    }
}
/// Does nothing for a null or dead object.
template <class T, class... A>
void InvokeInstanceDevExtMethods(T* object, std::string_view name, A&&... arguments)
{
    if constexpr (std::is_base_of_v<Engine::Object, T>)
        if (object != nullptr && !object->IsAlive())
            return;
    if (object != nullptr)
        InvokeInstanceDevExtMethods(*object, name, std::forward<A>(arguments)...);
}
template <class T, class... A>
void InvokeInstanceDevExtMethods(const Engine::Ref<T>& object, std::string_view name, A&&... arguments)
{
    InvokeInstanceDevExtMethods(object.Get(), name, std::forward<A>(arguments)...);
}

template <class... A>
void InvokeStaticDevExtMethods(std::string_view owner, std::string_view name, A&&... arguments)
{
    std::array<std::any, sizeof...(A)> boxed{Detail::Box(std::forward<A>(arguments))...};
    Detail::InvokeStatic(owner, name, boxed);
}

/// The chained form: each hook runs on what the previous one returned (the first on `object`), and the last result
/// is returned. The hook list is that of the class of `object`. A hook that returns no T ends the chain (logged),
/// as does a failing one: the result is then the last T that a hook returned, or `object`.
template <class T, class... A>
Engine::Ref<T> InvokeInstanceDevExtMethodsLoopItself(const Engine::Ref<T>& object, std::string_view name,
                                                     A&&... arguments)
{
    if (!object)
        return object;
    std::array<std::any, sizeof...(A)> boxed{Detail::Box(std::forward<A>(arguments))...};
    std::any result = Detail::InvokeLoop(
        Detail::TargetOf(*object), std::any(object), name, boxed, [](std::any& current, Detail::Target& target) {
            const auto* next = std::any_cast<Engine::Ref<T>>(&current);
            if (next == nullptr || !*next)
                throw DevExtArgumentError("a chained hook must return the next object");
            const Detail::Target found = Detail::TargetOf(**next);
            target.address = found.address;
            target.object = found.object;
        });
    return std::any_cast<Engine::Ref<T>>(result);
}
/// For plain values: each hook takes the current value and returns the next.
template <class T, class... A>
    requires(!std::is_base_of_v<Engine::Object, T> && !Detail::isRef<T> && std::is_copy_constructible_v<T>)
T InvokeInstanceDevExtMethodsLoopItself(T value, std::string_view name, A&&... arguments)
{
    std::array<std::any, sizeof...(A)> boxed{Detail::Box(std::forward<A>(arguments))...};
    std::any start(std::move(value));
    Detail::Target target{std::any_cast<T>(&start), typeid(T), nullptr};
    std::any result = Detail::InvokeLoop(target, start, name, boxed, [](std::any& current, Detail::Target& at) {
        at.address = std::any_cast<T>(&current);
        if (at.address == nullptr)
            throw DevExtArgumentError("a chained hook must return the value");
    });
    return std::any_cast<T>(result);
}

}  // namespace DevExtUtils

}  // namespace Korvane

#define DRAVEL_DEV_EXT_CONCAT_INNER(a, b) a##b
#define DRAVEL_DEV_EXT_CONCAT(a, b) DRAVEL_DEV_EXT_CONCAT_INNER(a, b)

/// Registers an instance hook at start-up, from any source: DEV_EXT_INSTANCE_HOOK(Class, "Awake", &Class::Method).
#define DEV_EXT_INSTANCE_HOOK(Class, name, ...)                                         \
    [[maybe_unused]] static const ::Korvane::DevExtUtils::HookId DRAVEL_DEV_EXT_CONCAT( \
        dravelDevExtHook, __COUNTER__) = ::Korvane::DevExtUtils::RegisterInstanceHook<Class>(name, __VA_ARGS__)
/// DEV_EXT_STATIC_HOOK("Korvane.PlayerCharacterDataExtensions", "CloneTo", &CloneTo_Guild).
#define DEV_EXT_STATIC_HOOK(owner, name, function)                                      \
    [[maybe_unused]] static const ::Korvane::DevExtUtils::HookId DRAVEL_DEV_EXT_CONCAT( \
        dravelDevExtHook, __COUNTER__) = ::Korvane::DevExtUtils::RegisterStaticHook(owner, name, function)
