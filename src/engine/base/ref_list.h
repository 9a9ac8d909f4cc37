#pragma once

#include "engine/base/ref.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

/// The objects a system walks each step (the active colliders of a scene, its agents), held by Ref so that one
/// destroyed without removing itself is skipped, and dropped at the end of that walk, instead of being reached.
/// A walk allocates nothing. Adding during a walk is safe (the new one is walked too); one removed during a walk is
/// not reached by it. A removal is only noted: the list drops the noted ones together at its next walk, so that
/// many leaving at once (a skeleton's colliders) cost one pass over a list of thousands, not one each.
template <class T>
class RefList {
public:
    void Add(T& item)
    {
        // Taken out and added again before the next walk: it goes to the end, as it would have without the delay.
        if (!_removed.empty() && IsRemoved(item.InstanceId()))
            Compact(false);
        _items.push_back({Ref<T>(item), item.InstanceId()});
    }
    void Remove(const T& item) { _removed.push_back(item.InstanceId()); }

    /// Calls `visit(T&)` for each live one, in the order they were added.
    template <class F>
    void ForEach(F&& visit)
    {
        Walk(visit, [](std::size_t) {});
    }

    /// As ForEach, for a walk of many items cold in memory, in three stages ahead of each visit: the handle
    /// `3 * Ahead` places ahead is fetched, the item `2 * Ahead` places ahead (its first 512 bytes), and `fetch(T&)`
    /// is called for the live one `Ahead` places ahead, to start the loads its visit will make of what it points to.
    /// `fetch` must change nothing; the visits are those of ForEach, in the same order.
    template <std::size_t Ahead, class F, class G>
    void ForEachFetching(F&& visit, G&& fetch)
    {
        Walk(visit, [this, &fetch](std::size_t i) {
            if (i + 3 * Ahead < _items.size())
                _items[i + 3 * Ahead].ref.Prefetch();
            if (i + 2 * Ahead < _items.size())
                if (const T* next = _items[i + 2 * Ahead].ref.Get()) {
                    const auto* bytes = reinterpret_cast<const char*>(next);
                    for (std::size_t offset = 64; offset < std::min<std::size_t>(sizeof(T), 512) + 63; offset += 64)
                        __builtin_prefetch(bytes + offset);
                }
            if (i + Ahead < _items.size())
                if (const T* next = _items[i + Ahead].ref.Get())
                    fetch(*next);
        });
    }

    /// A copy of the list (dead ones included), for a walk whose calls may add or remove (e.g. run scripts).
    std::vector<Ref<T>> Snapshot() const
    {
        if (!_removed.empty())
            Compact(false);
        std::vector<Ref<T>> copy;
        copy.reserve(_items.size());
        for (const Entry& entry : _items)
            copy.push_back(entry.ref);
        return copy;
    }
    /// The entries now (dead ones not yet dropped by a walk included).
    std::size_t Size() const noexcept
    {
        if (!_removed.empty())
            Compact(false);
        return _items.size();
    }

private:
    /// The walk of both: `ahead(i)` runs before the i-th entry's visit. The size is read anew at each step, as a
    /// visit may add.
    template <class F, class G>
    void Walk(F& visit, G&& ahead)
    {
        if (!_removed.empty())
            Compact(false);
        bool dead = false;
        for (std::size_t i = 0; i < _items.size(); ++i) {
            ahead(i);
            T* item = _items[i].ref.Get();
            if (item == nullptr)
                dead = true;
            else if (_removed.empty() || !IsRemoved(_items[i].id))
                visit(*item);
        }
        if (dead || !_removed.empty())
            Compact(dead);
    }

    /// For one removed during a walk; such removals are few.
    bool IsRemoved(std::int64_t id) const noexcept
    {
        return std::find(_removed.begin(), _removed.end(), id) != _removed.end();
    }

    /// Drops the removed ones (and the dead ones too if asked: that reads each target), keeping the order of the rest.
    void Compact(bool dropDead) const noexcept
    {
        std::sort(_removed.begin(), _removed.end());
        std::erase_if(_items, [this, dropDead](const Entry& entry) {
            return (dropDead && !entry.ref) ||
                   (!_removed.empty() && std::binary_search(_removed.begin(), _removed.end(), entry.id));
        });
        _removed.clear();
    }

    struct Entry {
        Ref<T> ref;
        std::int64_t id;  ///< Its instance id, kept beside it so that a removal reads no target.
    };
    mutable std::vector<Entry> _items;
    mutable std::vector<std::int64_t> _removed;  ///< Instance ids taken out since the last compaction.
};

}  // namespace Engine
