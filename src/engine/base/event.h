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
        Add(Entry{owner.AnchorOf(),
                  MakeCall([self, method](Args... args) { (self->*method)(std::forward<Args>(args)...); }), &owner,
                  Detail::KeyOf(method), true});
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
        Add(Entry{owner.AnchorOf(), MakeCall(std::forward<F>(function)), &owner, {}, false});
    }

    /// A plain function: removable by the same pointer.
    void AddListener(void (*function)(Args...))
    {
        Add(Entry{nullptr, MakeCall(function), nullptr, Detail::KeyOf(function), true});
    }
    bool RemoveListener(void (*function)(Args...)) { return RemoveLast(nullptr, Detail::KeyOf(function), true); }

    /// Every listener that this owner added, in any form.
    void RemoveListeners(const Object& owner)
    {
        if (!_state)
            return;
        for (Entry& entry : _state->entries)
            if (!entry.removed && entry.target == &owner)
                MarkRemoved(*_state, entry);
        CompactIfWorthIt();
    }

    void RemoveAllListeners()
    {
        if (!_state)
            return;
        for (Entry& entry : _state->entries)
            if (!entry.removed)
                MarkRemoved(*_state, entry);
        Compact(*_state);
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
        // A listener may destroy this event (with its owner), remove itself or others, or add listeners and so move
        // the list. None of that frees what the raise still reads: an event destroyed in a raise leaves its list to
        // the raise (Abandon), and a listener removed while it runs hands its function to the raise's record of the
        // call (MarkRemoved). So the raise takes no counted reference of its own, whose counts, on lines each
        // listener's call finds cold, would wait for each line in turn.
        State& state = *_state;
        const std::size_t count = state.entries.size();
        ++state.raising;
        bool metDead = false;
        for (std::size_t i = 0; i < count && !state.abandoned; ++i) {
            // Each listener's owner record and function lie apart from the list: their loads are started a few
            // listeners ahead, and the load of the entry that names them a few further still.
            if (i + 2 * fetchAhead < count)
                __builtin_prefetch(state.entries.data() + i + 2 * fetchAhead);
            if (i + fetchAhead < count) {
                const Entry& ahead = state.entries[i + fetchAhead];
                __builtin_prefetch(ahead.anchor.get());
                __builtin_prefetch(ahead.call.get());
            }
            const Entry& entry = state.entries[i];
            if (!entry.IsLive()) {
                metDead = true;
                continue;
            }
            Running running{i, {}, {}, state.running};
            state.running = &running;
            const Function& call = *entry.call;
            try {
                call(args...);
            } catch (...) {
                // Read the owner only now: the listener may have disposed it before throwing.
                Detail::ReportListenerError(OwnerOf(state, running), "event");
            }
            state.running = running.outer;
        }
        if (--state.raising == 0 && state.abandoned) {
            const std::shared_ptr<State> last = std::move(state.self);
            return;
        }
        // Listeners of owners that die later in the raise, or in a raise inside this one, are dropped after the next.
        if (!state.abandoned && (metDead || state.removed > 0))
            Compact(state);
    }

    void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

private:
    static constexpr std::size_t fetchAhead = 4;

    struct Entry {
        std::shared_ptr<Detail::Anchor> anchor;  ///< Null for a plain function.
        std::shared_ptr<const Function> call;
        const void* target = nullptr;
        Detail::MethodKey key{};
        bool hasKey = false;
        bool removed = false;

        bool IsLive() const noexcept { return !removed && (!anchor || anchor->object != nullptr); }
    };

    template <class F>
    static std::shared_ptr<const Function> MakeCall(F&& function)
    {
        return std::make_shared<const Function>(std::forward<F>(function));
    }

    /// A listener's call in progress, on the raise's stack. A listener removed while it runs gives its function and
    /// owner record to the outermost such record of its own call, which lets go of them as that call returns.
    struct Running {
        std::size_t index;
        std::shared_ptr<const Function> call;
        std::shared_ptr<Detail::Anchor> anchor;
        Running* outer;
    };

    struct State {
        std::vector<Entry> entries;
        std::size_t removed = 0;  ///< Entries marked removed and not yet dropped.
        int raising = 0;
        bool abandoned = false;
        Running* running = nullptr;   ///< The innermost call in progress.
        std::shared_ptr<State> self;  ///< Set only when the event is gone during a raise: the last raise frees it.
    };

    /// The owner of the listener whose call `running` records, or null (a plain function, or one that has died).
    static const Object* OwnerOf(const State& state, const Running& running) noexcept
    {
        for (const Running* at = &running; at != nullptr; at = at->outer)
            if (at->index == running.index && at->anchor)
                return at->anchor->object;
        const Entry& entry = state.entries[running.index];
        return entry.anchor ? entry.anchor->object : nullptr;
    }

    void Add(Entry entry)
    {
        if (!_state)
            _state = std::make_shared<State>();
        _state->entries.push_back(std::move(entry));
    }

    void Abandon() noexcept
    {
        if (!_state)
            return;
        State& state = *_state;
        state.abandoned = true;
        if (state.raising > 0)
            state.self = std::move(_state);
        else
            _state.reset();
    }

    bool RemoveLast(const void* target, const Detail::MethodKey& key, bool hasKey)
    {
        if (!_state)
            return false;
        for (std::size_t i = _state->entries.size(); i-- > 0;) {
            Entry& entry = _state->entries[i];
            if (!entry.removed && entry.hasKey == hasKey && entry.target == target && entry.key == key) {
                MarkRemoved(*_state, entry);
                CompactIfWorthIt();
                return true;
            }
        }
        return false;
    }

    /// The function (and what it holds) goes at once, unless it is running: then it goes as its call returns. The
    /// entry stays, skipped, until the list is compacted.
    static void MarkRemoved(State& state, Entry& entry) noexcept
    {
        entry.removed = true;
        ++state.removed;
        const std::size_t index = static_cast<std::size_t>(&entry - state.entries.data());
        Running* keeper = nullptr;
        for (Running* at = state.running; at != nullptr; at = at->outer)
            if (at->index == index)
                keeper = at;
        if (keeper != nullptr) {
            keeper->call = std::move(entry.call);
            keeper->anchor = std::move(entry.anchor);
            return;
        }
        entry.call.reset();
        entry.anchor.reset();
    }

    /// Dropping entries moves the rest of the list, so removals wait for the end of the next raise, or until they are
    /// half of the list: an owner leaving a long, often raised list (a frame phase) does not move it each time.
    void CompactIfWorthIt()
    {
        if (_state && _state->removed * 2 >= _state->entries.size())
            Compact(*_state);
    }

    static void Compact(State& state)
    {
        if (state.raising != 0)
            return;
        std::erase_if(state.entries, [](const Entry& entry) { return !entry.IsLive(); });
        state.removed = 0;
    }

    std::shared_ptr<State> _state;  ///< Made with the first listener.
};

}  // namespace Engine
