#pragma once

#include "game/network/interest/grid_base_2d.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>

namespace Korvane {

/// A cell of the dynamic grid: its units by key, in the order they came in.
template <class TKey>
class DynamicCell2D {
public:
    std::size_t Count() const { return _unitDictionary.size(); }
    template <class F>
    bool ForEach(F&& visit) const
    {
        for (const auto& [key, wrapper] : _unitDictionary)
            if (!visit(wrapper))
                return false;
        return true;
    }
    /// A key that is already there is an error.
    void Add(const TKey& key, uint32_t wrapper)
    {
        if (!_unitDictionary.emplace(key, wrapper).second)
            throw std::invalid_argument("the key is already in the cell");
    }
    bool Remove(const TKey& key) { return _unitDictionary.erase(key) > 0; }

private:
    tsl::ordered_map<TKey, uint32_t> _unitDictionary;
};

/// A grid that keeps its units under keys, so that one can be removed or given a new shape without a rebuild. A key
/// is held exactly when its wrapper is in every cell of its shape's cover and in no other. Moving is a full removal
/// and re-insertion, with a wrapper that no query has seen yet.
template <class TKey, class T>
class DynamicGrid2D final : public GridBase2D<T, DynamicCell2D<TKey>> {
    using Base = GridBase2D<T, DynamicCell2D<TKey>>;
    using Cell = DynamicCell2D<TKey>;

public:
    using Base::Base;

    /// A key the grid holds already fails (std::invalid_argument) and changes nothing.
    void Add(const TKey& key, T unit, Shape2D shape)
    {
        if (_wrappers.contains(key))
            throw std::invalid_argument("the key is already in the grid");
        auto wrapper = this->MakeWrapper(std::move(unit), std::move(shape));
        this->_getOrCreateSupercover(this->WrapperAt(wrapper).Shape.Get(), [&](Cell& cell) { cell.Add(key, wrapper); });
        _wrappers.emplace(key, wrapper);
        ++this->_count;
    }

    /// False when the key is absent.
    bool Remove(const TKey& key)
    {
        auto found = _wrappers.find(key);
        if (found == _wrappers.end())
            return false;
        auto wrapper = found->second;
        this->_getOrCreateSupercover(this->WrapperAt(wrapper).Shape.Get(), [&](Cell& cell) { cell.Remove(key); });
        _wrappers.erase(key);
        this->DropWrapper(wrapper);
        --this->_count;
        return true;
    }

    /// Gives the unit a new shape; an absent key fails (std::out_of_range) and changes nothing.
    void Update(const TKey& key, Shape2D newShape)
    {
        auto found = _wrappers.find(key);
        if (found == _wrappers.end())
            throw std::out_of_range("the key is not in the grid");
        auto old = found->second;
        this->_getOrCreateSupercover(this->WrapperAt(old).Shape.Get(), [&](Cell& cell) { cell.Remove(key); });
        T unit = std::move(this->WrapperAt(old).Unit);
        this->DropWrapper(old);
        auto wrapper = this->MakeWrapper(std::move(unit), std::move(newShape));
        this->_getOrCreateSupercover(this->WrapperAt(wrapper).Shape.Get(), [&](Cell& cell) { cell.Add(key, wrapper); });
        _wrappers[key] = wrapper;
    }

    /// The unit under the key; an absent key fails (std::out_of_range).
    const T& operator[](const TKey& key) const
    {
        auto found = _wrappers.find(key);
        if (found == _wrappers.end())
            throw std::out_of_range("the key is not in the grid");
        return this->WrapperAt(found->second).Unit;
    }

    /// Every unit, in the order its key came in.
    template <class F>
    void ForEachUnit(F&& visit) const
    {
        for (const auto& [key, wrapper] : _wrappers)
            visit(this->WrapperAt(wrapper).Unit);
    }

    void Clear() override
    {
        Base::Clear();
        _wrappers.clear();
    }

protected:
    std::unique_ptr<Cell> _createNewCell(CellLocation) override { return std::make_unique<Cell>(); }

private:
    tsl::ordered_map<TKey, uint32_t> _wrappers;
};

}  // namespace Korvane
