#pragma once

#include "game/network/interest/spatial_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace Korvane {

/// The entry of one unit: the unit, the shape it was stored with, and the last query that reached it. Every cell that
/// the shape covers refers to the same wrapper, so a query reports the unit once.
template <class T>
class UnitWrapper {
public:
    UnitWrapper(T unit, Shape2D shape) : Unit(std::move(unit)), Shape(std::move(shape)) {}

    T Unit;
    Shape2D Shape;

    /// True the first time a query reaches this wrapper; marks it as seen by that query either way.
    bool Once(int32_t queryNumber)
    {
        bool first = _lastQueryNumber != queryNumber;
        _lastQueryNumber = queryNumber;
        return first;
    }

private:
    int32_t _lastQueryNumber = 0;
};

/// The queries of a grid of units of type T, for code that holds a grid without knowing its kind. A predicate and a
/// yield take a unit; a yield that answers false stops the walk. The empty result is T's default value.
template <class T>
class IGrid2D {
public:
    using Predicate = std::function<bool(const T&)>;
    using Yield = std::function<bool(const T&)>;

    virtual ~IGrid2D() = default;
    virtual int32_t Count() const = 0;
    virtual T FirstContact(const IConvex2D& shape) = 0;
    virtual T FirstContactWhich(const IConvex2D& shape, const Predicate& predicate) = 0;
    virtual void Contact(const IConvex2D& shape, const Yield& yield) = 0;
    virtual void ContactWhich(const IConvex2D& shape, const Predicate& predicate, const Yield& yield) = 0;
    virtual T GetNearest(glm::vec2 position) = 0;
    virtual T GetNearest(glm::vec2 position, float maxDistance) = 0;
    virtual T GetNearestWhich(glm::vec2 position, const Predicate& predicate) = 0;
    virtual T GetNearestWhich(glm::vec2 position, float maxDistance, const Predicate& predicate) = 0;
};

/// A fixed rectangle of the plane cut into equal cells that hold units of type T, each stored in every cell its shape
/// covers; nearest and contact queries visit only the cells of the query shape. The concrete grid decides how a cell
/// (TCell: `Count()` and `ForEach(f)` over wrapper indices in the cell's order) keeps its units.
///
/// One thread. Queries write to the grid (query number, statistics), so no query may start while the visitor of
/// another runs, and no unit may be stored, moved or removed from inside a visitor.
template <class T, class TCell>
class GridBase2D : public IGridDimensions2D, public IGrid2D<T> {
public:
    GridBase2D(glm::vec2 topLeft, float width, float height, glm::vec2 cellSize)
        : _topLeft(topLeft), _width(width), _height(height), _cellSize(cellSize)
    {
        constexpr float infinity = std::numeric_limits<float>::infinity();
        if (!(width > 0) || !(height > 0))
            throw std::invalid_argument("Width and height must be greater than zero");
        if (!(cellSize.x > 0) || !(cellSize.y > 0))
            throw std::invalid_argument("Cell width and height must be greater than zero");
        if (width == infinity || height == infinity)
            throw std::invalid_argument("Width and height must can't be infinite");
        if (cellSize.x == infinity || cellSize.y == infinity)
            throw std::invalid_argument("Cell size can't be infinte");
        _columns = static_cast<int32_t>(std::ceil(static_cast<double>(width) / cellSize.x));
        _rows = static_cast<int32_t>(std::ceil(static_cast<double>(height) / cellSize.y));
        _diagonal = std::sqrt(width * width + height * height);
        _cells.resize(static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows));
    }
    GridBase2D(glm::vec2 topLeft, float width, float height, float cellSize)
        : GridBase2D(topLeft, width, height, glm::vec2(cellSize))
    {}
    GridBase2D(glm::vec2 center, float radius, float cellSize)
        : GridBase2D(center - glm::vec2(radius), 2 * radius, 2 * radius, glm::vec2(cellSize))
    {}
    virtual ~GridBase2D() = default;
    GridBase2D(const GridBase2D&) = delete;
    GridBase2D& operator=(const GridBase2D&) = delete;

    using UnitPredicate = typename IGrid2D<T>::Predicate;
    using UnitYield = typename IGrid2D<T>::Yield;

    int32_t Count() const override { return _count; }
    glm::vec2 TopLeft() const override { return _topLeft; }
    float Width() const override { return _width; }
    float Height() const override { return _height; }
    glm::vec2 CellSize() const override { return _cellSize; }
    int32_t Columns() const override { return _columns; }
    int32_t Rows() const override { return _rows; }
    /// Units per visited cell of the last ContactWhich that ran to its end; 0 before one, or when it visited none.
    float AverageUnitsPerCell() const { return _averageUnitsPerCell; }
    /// Running average of the cells that contact queries visit.
    float AverageCellsSearched() const { return _averageCellsSearched; }

    /// Drops every cell and unit.
    virtual void Clear()
    {
        std::vector<std::unique_ptr<TCell>> empty(_cells.size());
        _cells.swap(empty);
        _wrappers.clear();
        _freeWrappers.clear();
        _count = 0;
    }

    /// Hands each unit that touches `shape` to `yield` (returning false stops), each once.
    template <class Yield>
    void Contact(const IConvex2D& shape, Yield&& yield)
    {
        ContactOf(shape, [](const T&) { return true; }, yield, false);
    }
    /// The same for the units that `predicate` accepts, and keeps the statistics when the walk ends by itself.
    template <class Predicate, class Yield>
    void ContactWhich(const IConvex2D& shape, Predicate&& predicate, Yield&& yield)
    {
        ContactOf(shape, predicate, yield, true);
    }
    /// The first unit that touches `shape`, or T's empty value.
    T FirstContact(const IConvex2D& shape) override
    {
        return FirstOf(shape, [](const T&) { return true; }, true);
    }
    template <class Predicate>
    T FirstContactWhich(const IConvex2D& shape, Predicate&& predicate)
    {
        return FirstOf(shape, predicate, false);
    }

    /// The unit nearest to `position` (first reached among equals), or T's empty value.
    T GetNearest(glm::vec2 position) override
    {
        return Nearest(position, _diagonal, [](const T&) { return true; }).first;
    }
    T GetNearest(glm::vec2 position, float maxDistance) override
    {
        return Nearest(position, maxDistance, [](const T&) { return true; }).first;
    }
    template <class Predicate>
    T GetNearestWhich(glm::vec2 position, Predicate&& predicate)
    {
        return Nearest(position, _diagonal, predicate).first;
    }
    template <class Predicate>
    T GetNearestWhich(glm::vec2 position, float maxDistance, Predicate&& predicate)
    {
        return Nearest(position, maxDistance, predicate).first;
    }

    // The interface forms; a caller that knows the grid's kind reaches the templates above without a std::function.
    T FirstContactWhich(const IConvex2D& shape, const UnitPredicate& predicate) override
    {
        return FirstOf(shape, predicate, false);
    }
    void Contact(const IConvex2D& shape, const UnitYield& yield) override
    {
        ContactOf(shape, [](const T&) { return true; }, yield, false);
    }
    void ContactWhich(const IConvex2D& shape, const UnitPredicate& predicate, const UnitYield& yield) override
    {
        ContactOf(shape, predicate, yield, true);
    }
    T GetNearestWhich(glm::vec2 position, const UnitPredicate& predicate) override
    {
        return Nearest(position, _diagonal, predicate).first;
    }
    T GetNearestWhich(glm::vec2 position, float maxDistance, const UnitPredicate& predicate) override
    {
        return Nearest(position, maxDistance, predicate).first;
    }

protected:
    using WrapperIndex = uint32_t;

    /// A new empty cell of the concrete kind for that location.
    virtual std::unique_ptr<TCell> _createNewCell(CellLocation location) = 0;

    /// Calls `use(cell)` for the cell at each location of the shape's cover, in cover order, creating missing ones.
    template <class Use>
    void _getOrCreateSupercover(const IConvex2D& shape, Use&& use)
    {
        shape.Supercover(*this, [&](CellLocation location) {
            std::unique_ptr<TCell>& slot = _cells[SlotOf(location)];
            if (!slot)
                slot = _createNewCell(location);
            use(*slot);
        });
    }

    WrapperIndex MakeWrapper(T unit, Shape2D shape)
    {
        if (!_freeWrappers.empty()) {
            WrapperIndex index = _freeWrappers.back();
            _freeWrappers.pop_back();
            _wrappers[index].emplace(std::move(unit), std::move(shape));
            return index;
        }
        _wrappers.emplace_back(std::in_place, std::move(unit), std::move(shape));
        return static_cast<WrapperIndex>(_wrappers.size() - 1);
    }
    void DropWrapper(WrapperIndex index)
    {
        _wrappers[index].reset();
        _freeWrappers.push_back(index);
    }
    UnitWrapper<T>& WrapperAt(WrapperIndex index) { return *_wrappers[index]; }
    const UnitWrapper<T>& WrapperAt(WrapperIndex index) const { return *_wrappers[index]; }
    void ReserveWrappers(std::size_t count) { _wrappers.reserve(count); }

    int32_t _count = 0;

private:
    std::size_t SlotOf(CellLocation location) const
    {
        return static_cast<std::size_t>(location.x) * static_cast<std::size_t>(_rows) +
               static_cast<std::size_t>(location.y);
    }
    TCell* CellAt(CellLocation location) const { return _cells[SlotOf(location)].get(); }

    template <class Yield>
    static bool Give(Yield& yield, const T& unit)
    {
        if constexpr (std::is_void_v<decltype(yield(unit))>) {
            yield(unit);
            return true;
        } else {
            return static_cast<bool>(yield(unit));
        }
    }

    // The cell's wrappers that pass, in this order: once per query, then both contact tests, then the predicate.
    template <class Predicate, class Found>
    bool CellContact(const TCell& cell, const IConvex2D& shape, Predicate& predicate, int32_t queryNumber,
                     Found&& found)
    {
        return cell.ForEach([&](WrapperIndex index) {
            UnitWrapper<T>& wrapper = WrapperAt(index);
            if (!wrapper.Once(queryNumber))
                return true;
            if (shape.NoContactCertainty(wrapper.Shape.Get()) || wrapper.Shape.Get().NoContactCertainty(shape))
                return true;
            if (!predicate(wrapper.Unit))
                return true;
            return found(wrapper.Unit);
        });
    }

    template <class Predicate, class Yield>
    void ContactOf(const IConvex2D& shape, Predicate&& predicate, Yield&& yield, bool keepStatistics)
    {
        int32_t queryNumber = ++_queryNumber;
        int64_t cellsSearched = 0, unitsSeen = 0;
        bool ended = shape.Supercover(*this, [&](CellLocation location) {
            ++cellsSearched;
            TCell* cell = CellAt(location);
            if (cell == nullptr)
                return true;
            unitsSeen += static_cast<int64_t>(cell->Count());
            return CellContact(*cell, shape, predicate, queryNumber, [&](const T& unit) { return Give(yield, unit); });
        });
        if (keepStatistics && ended) {
            _averageCellsSearched += (static_cast<float>(cellsSearched) - _averageCellsSearched) * 0.5f;
            _averageUnitsPerCell =
                cellsSearched == 0 ? 0.0f : static_cast<float>(unitsSeen) / static_cast<float>(cellsSearched);
        }
    }

    template <class Predicate>
    T FirstOf(const IConvex2D& shape, Predicate&& predicate, bool keepStatistics)
    {
        int32_t queryNumber = ++_queryNumber;
        int64_t cellsSearched = 0;
        const T* first = nullptr;
        shape.Supercover(*this, [&](CellLocation location) {
            ++cellsSearched;
            TCell* cell = CellAt(location);
            if (cell == nullptr)
                return true;
            return CellContact(*cell, shape, predicate, queryNumber, [&](const T& unit) {
                first = &unit;
                return false;
            });
        });
        if (first != nullptr)
            return *first;
        if (keepStatistics)
            _averageCellsSearched += (static_cast<float>(cellsSearched) - _averageCellsSearched) * 0.5f;
        return T{};
    }

    template <class Predicate>
    std::pair<T, float> Nearest(glm::vec2 position, float maxDistance, Predicate&& predicate)
    {
        constexpr float infinity = std::numeric_limits<float>::infinity();
        const UnitWrapper<T>* best = nullptr;
        float bestDistance = infinity;
        auto visit = [&](float radius) {
            Circle circle(position, radius);
            circle.Supercover(*this, [&](CellLocation location) {
                TCell* cell = CellAt(location);
                if (cell == nullptr)
                    return;
                cell->ForEach([&](WrapperIndex index) {
                    const UnitWrapper<T>& wrapper = WrapperAt(index);
                    float distance = wrapper.Shape.Get().DistanceSquared(position);
                    if (distance < radius * radius && distance < bestDistance && predicate(wrapper.Unit)) {
                        best = &wrapper;
                        bestDistance = distance;
                    }
                    return true;
                });
            });
        };
        float radius = std::min(_cellSize.x, _cellSize.y);
        while (best == nullptr) {
            if (radius <= maxDistance) {
                visit(radius);
                if (radius == infinity)
                    break;  // doubling goes no further
                radius *= 2;
            } else if (radius > maxDistance) {
                visit(maxDistance);
                break;
            } else {
                break;  // maxDistance is not a number
            }
        }
        return best ? std::pair<T, float>(best->Unit, bestDistance) : std::pair<T, float>(T{}, infinity);
    }

    glm::vec2 _topLeft;
    float _width;
    float _height;
    glm::vec2 _cellSize;
    int32_t _columns = 0;
    int32_t _rows = 0;
    float _diagonal = 0;
    float _averageUnitsPerCell = 0;
    float _averageCellsSearched = 0;
    int32_t _queryNumber = 0;
    std::vector<std::unique_ptr<TCell>> _cells;
    std::vector<std::optional<UnitWrapper<T>>> _wrappers;
    std::vector<WrapperIndex> _freeWrappers;
};

}  // namespace Korvane
