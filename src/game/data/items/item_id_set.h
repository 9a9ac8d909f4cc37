#pragma once

#include <cstdint>
#include <initializer_list>
#include <unordered_set>
#include <vector>

namespace Korvane {

/// Item data ids without repeats, walked in the order they were first added (a weapon's ammo list loads its first
/// authored ammo, so the order matters).
class ItemIdSet {
public:
    ItemIdSet() = default;
    ItemIdSet(std::initializer_list<std::int32_t> ids);

    /// False when the id was already there; the order keeps its first place.
    bool Add(std::int32_t id);
    bool Contains(std::int32_t id) const { return _members.contains(id); }
    bool empty() const { return _order.empty(); }
    std::size_t size() const { return _order.size(); }
    /// The first id added; the set must not be empty.
    std::int32_t front() const { return _order.front(); }
    std::vector<std::int32_t>::const_iterator begin() const { return _order.begin(); }
    std::vector<std::int32_t>::const_iterator end() const { return _order.end(); }

    /// Same ids in the same order.
    bool operator==(const ItemIdSet& other) const { return _order == other._order; }

private:
    std::vector<std::int32_t> _order;
    std::unordered_set<std::int32_t> _members;
};

}  // namespace Korvane
