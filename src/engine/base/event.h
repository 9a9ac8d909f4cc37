#pragma once

#include "engine/base/object.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

namespace Detail {

/// Logs an exception that escaped a listener, naming its owner; the raise goes on with the next listener.
void ReportListenerError(const Object* owner, std::string_view eventName) noexcept;

/// A member function pointer's bytes, so that listeners can be compared without knowing their class.
using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;

template <class M>
MethodKey KeyOf(M method) noexcept
{
    static_assert(sizeof(M) <= sizeof(MethodKey));
    MethodKey key{};
    std::memcpy(key.data(), &method, sizeof(M));
    return key;
}

}  // namespace Detail

/// A code event. Listeners run in the order they were added; one added twice runs twice.
/// A listener bound to an Object is skipped and dropped once that object dies; removing one removes the last
/// registration equal to it. A raise calls the listeners as the list was when it began: a listener added during
/// a raise runs from the next raise on, one removed during a raise does not run if it has not run yet.
/// An exception from a listener is logged with its owner and ends only that call.
template <class... Args>
class Event {
public:
    using Function = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    /// (object, member): removable by the same pair; skipped once the object dies.
    template <class C, class M>
        requires std::is_base_of_v<Object, C> && std::is_member_function_pointer_v<M>
    void AddListener(C& owner, M method)
    {
        C* self = &owner;
        Add(Entry{owner.AnchorOf(), &owner, Detail::KeyOf(method), true,
                  MakeCall([self, method](Args... args) { (self->*method)(std::forward<Args>(args)...); })});
    }
    template <class C, class M>
        requires std::is_base_of_v<Object, C> && std::is_member_function_pointer_v<M>
    bool RemoveListener(C& owner, M method)
    {
        return RemoveLast(&owner, Detail::KeyOf(method), true);
    }

    /// A function bound to an owner's life: removed with RemoveListeners(owner) or when the owner dies.
    template <class F>
        requires std::is_invocable_v<F&, Args...>
    void AddListener(const Object& owner, F&& function)
    {
        Add(Entry{owner.AnchorOf(), &owner, {}, false, MakeCall(std::forward<F>(function))});
    }

    /// A plain function: removable by the same pointer.
    void AddListener(void (*function)(Args...))
    {
        Add(Entry{nullptr, nullptr, Detail::KeyOf(function), true, MakeCall(function)});
    }
    bool RemoveListener(void (*function)(Args...)) { return RemoveLast(nullptr, Detail::KeyOf(function), true); }

    /// Every listener that this owner added, in any form.
    void RemoveListeners(const Object& owner)
    {
        for (Entry& entry : _entries)
            if (entry.target == &owner)
                entry.removed = true;
        Compact();
    }
    void RemoveAllListeners()
    {
        for (Entry& entry : _entries)
            entry.removed = true;
        Compact();
    }

    /// Live listeners now.
    std::size_t ListenerCount() const
    {
        std::size_t count = 0;
        for (const Entry& entry : _entries)
            count += entry.IsLive() ? 1 : 0;
        return count;
    }

    void Invoke(Args... args)
    {
        const std::size_t count = _entries.size();
        ++_raising;
        for (std::size_t i = 0; i < count; ++i) {
            if (!_entries[i].IsLive())
                continue;
            // Hold the call: a listener may add listeners and so move the list.
            std::shared_ptr<const Function> call = _entries[i].call;
            const Object* owner = _entries[i].anchor ? _entries[i].anchor->object : nullptr;
            try {
                (*call)(args...);
            } catch (...) {
                Detail::ReportListenerError(owner, "event");
            }
        }
        --_raising;
        Compact();
    }
    void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

private:
    struct Entry {
        std::shared_ptr<Detail::Anchor> anchor;  ///< Null for a plain function.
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

    void Add(Entry entry) { _entries.push_back(std::move(entry)); }

    bool RemoveLast(const void* target, const Detail::MethodKey& key, bool hasKey)
    {
        for (std::size_t i = _entries.size(); i-- > 0;) {
            Entry& entry = _entries[i];
            if (!entry.removed && entry.hasKey == hasKey && entry.target == target && entry.key == key) {
                entry.removed = true;
                Compact();
                return true;
            }
        }
        return false;
    }

    void Compact()
    {
        if (_raising != 0)
            return;
        std::erase_if(_entries, [](const Entry& entry) { return !entry.IsLive(); });
    }

    std::vector<Entry> _entries;
    int _raising = 0;
};

}  // namespace Engine
