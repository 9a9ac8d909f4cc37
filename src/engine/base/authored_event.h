#pragma once

#include "engine/base/event.h"
#include "engine/base/object_io.h"
#include "engine/base/type.h"

#include <any>
#include <array>
#include <functional>
#include <memory>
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
    /// Moves the bindings; each event keeps its own life token.
    AuthoredEventBase(AuthoredEventBase&& other) noexcept
        : _bindings(std::move(other._bindings)), _bound(std::move(other._bound))
    {}
    AuthoredEventBase& operator=(AuthoredEventBase&& other) noexcept
    {
        _bindings = std::move(other._bindings);
        _bound = std::move(other._bound);
        return *this;
    }

    /// Checks that the operation exists on the target's class and takes what the binding gives; throws TypeError
    /// (or, with a read context, ContentError naming the field).
    void Bind(EventBinding binding);
    void Bind(EventBinding binding, ReadContext& context);
    void ClearBindings();
    bool HasBindings() const noexcept { return !_bindings.empty(); }
    const std::vector<EventBinding>& Bindings() const noexcept { return _bindings; }
    /// The event's own argument count, which a binding without a constant passes on.
    virtual std::size_t ArgumentCount() const noexcept = 0;

protected:
    virtual ~AuthoredEventBase();
    /// False once this event is destroyed (a listener may destroy the event's owner during a raise).
    std::shared_ptr<const bool> AliveToken() const { return _alive; }
    /// Calls each bound operation; `arguments` are the event's own, boxed. A dead target is skipped.
    void InvokeBindings(std::span<std::any> arguments);

private:
    struct Bound {
        const MethodInfo* method = nullptr;
        std::vector<std::any> constant;  ///< The boxed constant argument, when the binding has one.
        bool passArguments = false;      ///< False: the operation takes no argument.
    };

    std::vector<EventBinding> _bindings;
    std::vector<Bound> _bound;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

/// An event that content can bind to. Code listeners behave as with Event (they run first, in the order added),
/// except that removing one removes every registration equal to it. Content bindings run after them, in the order
/// bound; a binding whose target died is skipped. An exception from a listener or a bound operation is logged with
/// its owner and ends only that call. A listener may destroy the event's owner: the raise stops there.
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
    /// A function bound to an owner's life: removed with RemoveListeners(owner) or when the owner dies.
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
    /// Code listeners only; content bindings stay.
    void RemoveAllListeners() { _code.RemoveAllListeners(); }
    std::size_t ListenerCount() const { return _code.ListenerCount(); }

    std::size_t ArgumentCount() const noexcept override { return sizeof...(Args); }

    void Invoke(Args... args)
    {
        const std::shared_ptr<const bool> alive = AliveToken();
        _code.Invoke(args...);
        if (!*alive || !HasBindings())
            return;
        std::array<std::any, sizeof...(Args)> boxed{Box(args)...};
        InvokeBindings(boxed);
    }
    void operator()(Args... args) { Invoke(args...); }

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

}  // namespace Engine
