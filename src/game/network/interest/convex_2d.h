#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <type_traits>
#include <utility>

namespace Korvane {

/// A cell of a uniform grid: column x, row y.
struct CellLocation {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const CellLocation&) const = default;
};

/// What a shape may read of a grid. Cell (x, y) spans TopLeft + (x, y) * CellSize up to one cell further; valid cells
/// are 0 <= x < Columns and 0 <= y < Rows.
class IGridDimensions2D {
public:
    virtual glm::vec2 TopLeft() const = 0;
    virtual float Width() const = 0;
    virtual float Height() const = 0;
    virtual glm::vec2 CellSize() const = 0;
    virtual int32_t Columns() const = 0;
    virtual int32_t Rows() const = 0;

protected:
    ~IGridDimensions2D() = default;
};

/// Receives the cells of a cover one at a time and returns false to stop. Refers to a callable that must outlive it;
/// it allocates nothing.
class CellVisitor {
public:
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, CellVisitor>)
    CellVisitor(F&& visit)  // NOLINT: taken implicitly from a lambda
        : _target(const_cast<void*>(static_cast<const void*>(&visit))), _call([](void* target, CellLocation cell) {
              auto& f = *static_cast<std::remove_reference_t<F>*>(target);
              if constexpr (std::is_void_v<decltype(f(cell))>) {
                  f(cell);
                  return true;
              } else {
                  return static_cast<bool>(f(cell));
              }
          })
    {}

    bool operator()(CellLocation cell) const { return _call(_target, cell); }

private:
    void* _target;
    bool (*_call)(void*, CellLocation);
};

/// A small convex shape of the plane. Shapes take finite coordinates; touching counts as possible contact.
class IConvex2D {
public:
    /// Squared distance from the point to the nearest point of the shape; 0 inside.
    virtual float DistanceSquared(glm::vec2 position) const = 0;
    /// The cells of the grid that the shape may touch, each once, inside the grid, produced one at a time. Returns
    /// false when the visitor stopped the walk.
    virtual bool Supercover(const IGridDimensions2D& grid, CellVisitor visit) const = 0;
    /// True only when the two shapes are proven apart.
    virtual bool NoContactCertainty(const IConvex2D& other) const = 0;
    /// The interval of dot products with `normal` (not normalised) that the shape covers.
    virtual void Project(glm::vec2 normal, float& min, float& max) const = 0;

protected:
    ~IConvex2D() = default;
};

namespace Utility {
float DistanceSquared(glm::vec2 a, glm::vec2 b);
float Dot(glm::vec2 v, float x, float y);
/// Positive is a gap; zero or less means the intervals touch or overlap.
float IntervalDistance(float minA, float maxA, float minB, float maxB);
/// Neither shape is proven apart from the other.
bool Touch(const IConvex2D& a, const IConvex2D& b);
}  // namespace Utility

}  // namespace Korvane
