#pragma once

#include "engine/base/ref.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Engine {

/// The objects a system walks each step (the active colliders of a scene, its agents), held by Ref so that one
/// destroyed without removing itself is skipped, and dropped at the end of that walk, instead of being reached.
/// A walk allocates nothing. Adding during a walk is safe (the new one is walked too); removing during a walk may
/// skip the one after it in this walk.
template <class T>
class RefList {
public:
    void Add(T& item) { _items.emplace_back(item); }
    void Remove(const T& item) noexcept
    {
        const std::int64_t id = item.InstanceId();
        std::erase_if(_items, [id](const Ref<T>& entry) { return entry.InstanceId() == id; });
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
            std::erase_if(_items, [](const Ref<T>& entry) { return !entry; });
    }

    /// A copy of the list (dead ones included), for a walk whose calls may add or remove (e.g. run scripts).
    std::vector<Ref<T>> Snapshot() const { return _items; }
    std::size_t Size() const noexcept { return _items.size(); }

private:
    std::vector<Ref<T>> _items;
};

}  // namespace Engine
