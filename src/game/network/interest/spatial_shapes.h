#pragma once

#include "game/network/interest/convex_2d.h"

#include <memory>
#include <variant>
#include <vector>

namespace Korvane {

/// A box; topLeft holds the smaller coordinates.
struct AABB final : IConvex2D {
    glm::vec2 topLeft{0};
    glm::vec2 bottomRight{0};

    AABB() = default;
    AABB(glm::vec2 topLeft, float width, float height)
        : topLeft(topLeft), bottomRight(topLeft + glm::vec2(width, height))
    {}
    AABB(glm::vec2 topLeft, glm::vec2 bottomRight) : topLeft(topLeft), bottomRight(bottomRight) {}

    float DistanceSquared(glm::vec2 position) const override;
    bool Supercover(const IGridDimensions2D& grid, CellVisitor visit) const override;
    bool NoContactCertainty(const IConvex2D& other) const override;
    void Project(glm::vec2 normal, float& min, float& max) const override;
};

/// A disc; its cover is the whole of its bounding square.
struct Circle final : IConvex2D {
    glm::vec2 center{0};
    float radius = 0;

    Circle() = default;
    Circle(glm::vec2 center, float radius) : center(center), radius(radius) {}
    Circle(float x, float y, float radius) : center(x, y), radius(radius) {}

    float DistanceSquared(glm::vec2 position) const override;
    bool Supercover(const IGridDimensions2D& grid, CellVisitor visit) const override;
    bool NoContactCertainty(const IConvex2D& other) const override;
    void Project(glm::vec2 normal, float& min, float& max) const override;
};

/// A segment from v to w. Its cover walks the cells it crosses and steps in x through an exact corner.
struct Line final : IConvex2D {
    glm::vec2 v{0};
    glm::vec2 w{0};

    Line() = default;
    Line(glm::vec2 v, glm::vec2 w) : v(v), w(w) {}
    Line(float x1, float y1, float x2, float y2) : v(x1, y1), w(x2, y2) {}

    float DistanceSquared(glm::vec2 position) const override;
    bool Supercover(const IGridDimensions2D& grid, CellVisitor visit) const override;
    bool NoContactCertainty(const IConvex2D& other) const override;
    void Project(glm::vec2 normal, float& min, float& max) const override;
};

/// A point; outside the grid it covers the nearest edge cell.
struct Point final : IConvex2D {
    float x = 0;
    float y = 0;

    Point() = default;
    explicit Point(glm::vec2 position) : x(position.x), y(position.y) {}

    float DistanceSquared(glm::vec2 position) const override;
    bool Supercover(const IGridDimensions2D& grid, CellVisitor visit) const override;
    bool NoContactCertainty(const IConvex2D& other) const override;
    void Project(glm::vec2 normal, float& min, float& max) const override;
};

class CachedShape;

/// Any one shape, held by value (a cached shape by reference), so that a grid keeps its own copy.
class Shape2D {
public:
    Shape2D(const AABB& shape) : _shape(shape) {}
    Shape2D(const Circle& shape) : _shape(shape) {}
    Shape2D(const Line& shape) : _shape(shape) {}
    Shape2D(const Point& shape) : _shape(shape) {}
    Shape2D(std::shared_ptr<const CachedShape> shape) : _shape(std::move(shape)) {}

    const IConvex2D& Get() const;

private:
    std::variant<AABB, Circle, Line, Point, std::shared_ptr<const CachedShape>> _shape;
};

/// A fixed shape with its cover on one grid computed once. The cover is returned whatever grid is passed later, so
/// a cached shape is valid only on the grid (dimensions) it was built for.
class CachedShape final : public IConvex2D {
public:
    CachedShape(const IGridDimensions2D& grid, Shape2D shape);

    const Shape2D& Shape() const { return _shape; }
    const std::vector<CellLocation>& Cells() const { return _supercover; }

    float DistanceSquared(glm::vec2 position) const override;
    bool Supercover(const IGridDimensions2D& grid, CellVisitor visit) const override;
    bool NoContactCertainty(const IConvex2D& other) const override;
    void Project(glm::vec2 normal, float& min, float& max) const override;

private:
    Shape2D _shape;
    std::vector<CellLocation> _supercover;
};

}  // namespace Korvane
