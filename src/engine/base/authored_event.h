#pragma once

#include "engine/base/event.h"
#include "engine/base/type.h"

#include <any>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

/// What content binds to an event: call `operation` on `target` with `constant` when given, else with the event's
/// own arguments.
struct EventBinding {
    Ref<Object> target;
    std::string operation;
    std::optional<Value> constant;
};

/// The part of an authored event that does not depend on its arguments: the bindings made in content.
class AuthoredEventBase {
public:
    AuthoredEventBase() = default;
    AuthoredEventBase(const AuthoredEventBase&) = delete;
    AuthoredEventBase& operator=(const AuthoredEventBase&) = delete;
    AuthoredEventBase(AuthoredEventBase&&) noexcept = default;
    AuthoredEventBase& operator=(AuthoredEventBase&&) noexcept = default;

    /// Checks that the operation exists on the target's class and takes what the binding gives; throws TypeError.
    void Bind(EventBinding binding);
    void ClearBindings() { _bindings.clear(); }
    const std::vector<EventBinding>& Bindings() const noexcept { return _bindings; }
    /// The event's own argument count, which a binding without a constant passes on.
    virtual std::size_t ArgumentCount() const noexcept = 0;

protected:
    virtual ~AuthoredEventBase() = default;
    /// Calls each bound operation; `arguments` are the event's own, boxed. A dead target is skipped.
    void InvokeBindings(std::span<std::any> arguments);

private:
    struct Bound {
        const MethodInfo* method = nullptr;
        std::vector<std::any> constant; ///< The boxed constant argument, when the binding has one.
    };
    const MethodInfo& Check(const EventBinding& binding) const;

    std::vector<EventBinding> _bindings;
    std::vector<Bound> _bound;
};

/// An event that content can bind to. Code listeners behave as with Event, except that removing one removes every
/// registration equal to it. Content bindings run after the code listeners, in the order they were bound.
template <class... Args>
class AuthoredEvent : public AuthoredEventBase {
public:
    AuthoredEvent() = default;
    AuthoredEvent(AuthoredEvent&&) noexcept = default;
    AuthoredEvent& operator=(AuthoredEvent&&) noexcept = default;
    ~AuthoredEvent() override = default;

    template <class C, class M>
        requires std::is_base_of_v<Object, C> && std::is_member_function_pointer_v<M>
    void AddListener(C& owner, M method)
    {
        _code.AddListener(owner, method);
    }
    /// Removes every registration of (owner, method).
    template <class C, class M>
        requires std::is_base_of_v<Object, C> && std::is_member_function_pointer_v<M>
    bool RemoveListener(C& owner, M method)
    {
        bool removed = false;
        while (_code.RemoveListener(owner, method))
            removed = true;
        return removed;
    }
    template <class F>
        requires std::is_invocable_v<F&, Args...>
    void AddListener(const Object& owner, F&& function)
    {
        _code.AddListener(owner, std::forward<F>(function));
    }
    void AddListener(void (*function)(Args...)) { _code.AddListener(function); }
    bool RemoveListener(void (*function)(Args...))
    {
        bool removed = false;
        while (_code.RemoveListener(function))
            removed = true;
        return removed;
    }
    void RemoveListeners(const Object& owner) { _code.RemoveListeners(owner); }
    /// Code listeners only; bindings stay.
    void RemoveAllListeners() { _code.RemoveAllListeners(); }
    std::size_t ListenerCount() const { return _code.ListenerCount(); }

    std::size_t ArgumentCount() const noexcept override { return sizeof...(Args); }

    void Invoke(Args... args)
    {
        _code.Invoke(args...);
        if (Bindings().empty())
            return;
        std::array<std::any, sizeof...(Args)> boxed{Box(args)...};
        InvokeBindings(boxed);
    }
    void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

private:
    template <class A>
    static std::any Box(A& argument)
    {
        using D = std::remove_cvref_t<A>;
        if constexpr (std::is_copy_constructible_v<D>)
            return std::any(static_cast<const D&>(argument));
        else
            return std::any(std::ref(argument));
    }

    Event<Args...> _code;
};

} // namespace Engine
