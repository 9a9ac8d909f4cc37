#pragma once

#include "game/network/interest/grid_base_2d.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Korvane {

/// A cell of the static grid: its units in the order they were added.
class StaticCell {
public:
    std::size_t Count() const { return _wrappedUnitList.size(); }
    template <class F>
    bool ForEach(F&& visit) const
    {
        for (uint32_t wrapper : _wrappedUnitList)
            if (!visit(wrapper))
                return false;
        return true;
    }
    void Add(uint32_t wrapper) { _wrappedUnitList.push_back(wrapper); }

private:
    std::vector<uint32_t> _wrappedUnitList;
};

/// A grid that only takes units in and is emptied or dropped as a whole: a picture of the world rebuilt from scratch.
/// Adding is appending; there is no lookup structure. A unit whose shape lies wholly outside is counted but stored
/// in no cell, so no query finds it.
template <class T>
class StaticGrid2D final : public GridBase2D<T, StaticCell> {
public:
    using GridBase2D<T, StaticCell>::GridBase2D;

    void Add(T unit, Shape2D shape)
    {
        auto wrapper = this->MakeWrapper(std::move(unit), std::move(shape));
        this->_getOrCreateSupercover(this->WrapperAt(wrapper).Shape.Get(),
                                     [wrapper](StaticCell& cell) { cell.Add(wrapper); });
        ++this->_count;
    }
    /// Room for that many units without growing.
    void Reserve(std::size_t count) { this->ReserveWrappers(count); }

protected:
    std::unique_ptr<StaticCell> _createNewCell(CellLocation) override { return std::make_unique<StaticCell>(); }
};

}  // namespace Korvane
