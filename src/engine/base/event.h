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
    Event(Event&& other) noexcept : _state(std::move(other._state)) {}
    Event& operator=(Event&& other) noexcept
    {
        if (this != &other) {
            Abandon();
            _state = std::move(other._state);
        }
        return *this;
    }
    /// Safe inside a raise of this event (a listener may destroy the event's owner): the raise stops there.
    ~Event() { Abandon(); }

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
        if (!_state)
            return;
        for (Entry& entry : _state->entries)
            if (!entry.removed && entry.target == &owner)
                MarkRemoved(entry);
        CompactIfWorthIt();
    }
    void RemoveAllListeners()
    {
        if (!_state)
            return;
        for (Entry& entry : _state->entries)
            if (!entry.removed)
                MarkRemoved(entry);
        Compact();
    }

    /// Live listeners now.
    std::size_t ListenerCount() const
    {
        std::size_t count = 0;
        if (!_state)
            return 0;
        for (const Entry& entry : _state->entries)
            count += entry.IsLive() ? 1 : 0;
        return count;
    }

    void Invoke(Args... args)
    {
        if (!_state)
            return;
        // Held for the raise: a listener may destroy this event (with its owner) or add listeners and move the list.
        const std::shared_ptr<State> state = _state;
        const std::size_t count = state->entries.size();
        ++state->raising;
        for (std::size_t i = 0; i < count && !state->abandoned; ++i) {
            if (!state->entries[i].IsLive())
                continue;
            const std::shared_ptr<const Function> call = state->entries[i].call;
            const std::shared_ptr<Detail::Anchor> anchor = state->entries[i].anchor;
            try {
                (*call)(args...);
            } catch (...) {
                // Read the owner only now: the listener may have disposed it before throwing.
                Detail::ReportListenerError(anchor ? anchor->object : nullptr, "event");
            }
        }
        --state->raising;
        if (!state->abandoned)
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

    struct State {
        std::vector<Entry> entries;
        std::size_t removed = 0;  ///< Entries marked removed and not yet dropped.
        int raising = 0;
        bool abandoned = false;
    };

    void Add(Entry entry)
    {
        if (!_state)
            _state = std::make_shared<State>();
        _state->entries.push_back(std::move(entry));
    }

    void Abandon() noexcept
    {
        if (_state)
            _state->abandoned = true;
        _state.reset();
    }

    bool RemoveLast(const void* target, const Detail::MethodKey& key, bool hasKey)
    {
        if (!_state)
            return false;
        for (std::size_t i = _state->entries.size(); i-- > 0;) {
            Entry& entry = _state->entries[i];
            if (!entry.removed && entry.hasKey == hasKey && entry.target == target && entry.key == key) {
                MarkRemoved(entry);
                CompactIfWorthIt();
                return true;
            }
        }
        return false;
    }

    /// The function (and what it holds) goes at once; the entry stays, skipped, until the list is compacted.
    void MarkRemoved(Entry& entry) noexcept
    {
        entry.removed = true;
        entry.call.reset();
        entry.anchor.reset();
        ++_state->removed;
    }

    /// Dropping entries moves the rest of the list, so removals wait for the end of the next raise, or until they are
    /// half of the list: an owner leaving a long, often raised list (a frame phase) does not move it each time.
    void CompactIfWorthIt()
    {
        if (_state && _state->removed * 2 >= _state->entries.size())
            Compact();
    }

    void Compact()
    {
        if (!_state || _state->raising != 0)
            return;
        std::erase_if(_state->entries, [](const Entry& entry) { return !entry.IsLive(); });
        _state->removed = 0;
    }

    std::shared_ptr<State> _state;  ///< Made with the first listener.
};

}  // namespace Engine
