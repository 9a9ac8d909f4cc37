#pragma once

#include "engine/base/event.h"
#include "engine/base/object_io.h"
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
    virtual ~AuthoredEventBase() = default;
    /// Calls each bound operation; `arguments` are the event's own, boxed. A dead target is skipped.
    void InvokeBindings(std::span<std::any> arguments);
    /// Logs an exception that escaped a listener, naming its owner.
    static void ReportError(const Object* owner) noexcept;

private:
    struct Bound {
        const MethodInfo* method = nullptr;
        std::vector<std::any> constant; ///< The boxed constant argument, when the binding has one.
        bool passArguments = false;     ///< False: the operation takes no argument.
    };

    std::vector<EventBinding> _bindings;
    std::vector<Bound> _bound;
};

/// An event that content can bind to. Code listeners run in the order added, then the content bindings in the order
/// bound. Removing a code listener removes every registration equal to it. A listener bound to an Object is skipped
/// and dropped once that object dies; a raise walks the list as it was when it began. An exception from a listener or
/// a bound operation is logged with its owner and ends only that call.
template <class... Args>
class AuthoredEvent : public AuthoredEventBase {
public:
    using Function = std::function<void(Args...)>;

    AuthoredEvent() = default;
    AuthoredEvent(AuthoredEvent&&) noexcept = default;
    AuthoredEvent& operator=(AuthoredEvent&&) noexcept = default;
    ~AuthoredEvent() override = default;

    template <class C, class M>
        requires std::is_base_of_v<Object, C> && std::is_member_function_pointer_v<M>
    void AddListener(C& owner, M method)
    {
        C* self = &owner;
        _entries.push_back(Entry{owner.AnchorOf(), &owner, Detail::KeyOf(method), true,
                                 MakeCall([self, method](Args... args) { (self->*method)(args...); })});
    }
    /// Removes every registration of (owner, method).
    template <class C, class M>
        requires std::is_base_of_v<Object, C> && std::is_member_function_pointer_v<M>
    bool RemoveListener(C& owner, M method)
    {
        return RemoveEvery(&owner, Detail::KeyOf(method));
    }
    /// A function bound to an owner's life: removed with RemoveListeners(owner) or when the owner dies.
    template <class F>
        requires std::is_invocable_v<F&, Args...>
    void AddListener(const Object& owner, F&& function)
    {
        _entries.push_back(Entry{owner.AnchorOf(), &owner, {}, false, MakeCall(std::forward<F>(function))});
    }
    void AddListener(void (*function)(Args...))
    {
        _entries.push_back(Entry{nullptr, nullptr, Detail::KeyOf(function), true, MakeCall(function)});
    }
    bool RemoveListener(void (*function)(Args...)) { return RemoveEvery(nullptr, Detail::KeyOf(function)); }
    void RemoveListeners(const Object& owner)
    {
        for (Entry& entry : _entries)
            if (entry.target == &owner)
                entry.removed = true;
        Compact();
    }
    /// Code listeners only; content bindings stay.
    void RemoveAllListeners()
    {
        for (Entry& entry : _entries)
            entry.removed = true;
        Compact();
    }
    std::size_t ListenerCount() const
    {
        std::size_t count = 0;
        for (const Entry& entry : _entries)
            count += entry.IsLive() ? 1 : 0;
        return count;
    }

    std::size_t ArgumentCount() const noexcept override { return sizeof...(Args); }

    void Invoke(Args... args)
    {
        const std::size_t count = _entries.size();
        ++_raising;
        for (std::size_t i = 0; i < count; ++i)
        {
            if (!_entries[i].IsLive())
                continue;
            std::shared_ptr<const Function> call = _entries[i].call; // a listener may grow the list
            const Object* owner = _entries[i].anchor ? _entries[i].anchor->object : nullptr;
            try
            {
                (*call)(args...);
            }
            catch (...)
            {
                ReportError(owner);
            }
        }
        --_raising;
        Compact();
        if (HasBindings())
        {
            std::array<std::any, sizeof...(Args)> boxed{Box(args)...};
            InvokeBindings(boxed);
        }
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Entry {
        std::shared_ptr<Detail::Anchor> anchor;
        const void* target = nullptr;
        Detail::MethodKey key{};
        bool hasKey = false;
        std::shared_ptr<const Function> call;
        bool removed = false;

        bool IsLive() const noexcept { return !removed && (!anchor || anchor->object != nullptr); }
    };

    template <class F>
    static std::shared_ptr<const Function> MakeCall(F&& function)
    {
        return std::make_shared<const Function>(std::forward<F>(function));
    }

    template <class A>
    static std::any Box(A& argument)
    {
        using D = std::remove_cvref_t<A>;
        if constexpr (std::is_copy_constructible_v<D>)
            return std::any(static_cast<const D&>(argument));
        else
            return std::any(std::ref(argument));
    }

    bool RemoveEvery(const void* target, const Detail::MethodKey& key)
    {
        bool removed = false;
        for (Entry& entry : _entries)
            if (!entry.removed && entry.hasKey && entry.target == target && entry.key == key)
            {
                entry.removed = true;
                removed = true;
            }
        Compact();
        return removed;
    }

    void Compact()
    {
        if (_raising == 0)
            std::erase_if(_entries, [](const Entry& entry) { return !entry.IsLive(); });
    }

    std::vector<Entry> _entries;
    int _raising = 0;
};

} // namespace Engine
