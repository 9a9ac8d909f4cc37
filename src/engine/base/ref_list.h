#pragma once

#include "engine/base/ref.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Engine {

/// The objects a system walks each step (the active colliders of a scene, its agents), held by Ref so that one
/// destroyed without removing itself is skipped, and dropped at the end of that walk, instead of being reached.
/// A walk allocates nothing. Adding during a walk is safe (the new one is walked too); removing during a walk may
/// skip the one after it in this walk.
template <class T>
class RefList {
public:
    void Add(T& item)
    {
        _items.emplace_back(item);
        _ids.push_back(item.InstanceId());
    }
    /// Looks the item up by its instance id in a list of its own, so that a removal does not visit every entry's
    /// shared record.
    void Remove(const T& item) noexcept
    {
        const std::int64_t id = item.InstanceId();
        KeepIf([this, id](std::size_t i) { return _ids[i] != id; });
    }

    /// Calls `visit(T&)` for each live one, in the order they were added.
    template <class F>
    void ForEach(F&& visit)
    {
        bool dead = false;
        for (std::size_t i = 0; i < _items.size(); ++i) {
            if (T* item = _items[i].Get())
                visit(*item);
            else
                dead = true;
        }
        if (dead)
            KeepIf([this](std::size_t i) { return static_cast<bool>(_items[i]); });
    }

    /// A copy of the list (dead ones included), for a walk whose calls may add or remove (e.g. run scripts).
    std::vector<Ref<T>> Snapshot() const { return _items; }
    std::size_t Size() const noexcept { return _items.size(); }

private:
    /// Keeps the entries whose index `keep` accepts, in order, in both lists.
    template <class Keep>
    void KeepIf(const Keep& keep) noexcept
    {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < _items.size(); ++i) {
            if (!keep(i))
                continue;
            if (kept != i) {
                _items[kept] = std::move(_items[i]);
                _ids[kept] = _ids[i];
            }
            ++kept;
        }
        _items.resize(kept);
        _ids.resize(kept);
    }

    std::vector<Ref<T>> _items;
    /// The instance id of each entry of `_items`, at the same place.
    std::vector<std::int64_t> _ids;
};

}  // namespace Engine
