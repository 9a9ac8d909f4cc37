/*
 * Turns boxes, discs, segments and points into the grid cells they cover, and answers distance and
 * overlap questions about them. A cover maps world coordinates to fractional cell coordinates and
 * hands cells to a visitor until one call returns false, which is passed back to the caller.
 * Overlap is decided by failing to find a gap: each shape looks for one from its own geometry
 * through the other's Project or DistanceSquared. A cached shape records its cells once, when
 * built, and forwards the other questions to the shape it wraps.
 */
#include "game/network/interest/spatial_shapes.h"

#include "engine/base/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace Korvane {

namespace spatial_shapes {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

float CellX(const IGridDimensions2D& grid, float x)
{
    return (x - grid.TopLeft().x) / grid.CellSize().x;
}

float CellY(const IGridDimensions2D& grid, float y)
{
    return (y - grid.TopLeft().y) / grid.CellSize().y;
}

// Truncation toward zero, kept inside int32 so that a far coordinate cannot wrap; none for NaN.
std::optional<int64_t> Trunc(float value)
{
    if (std::isnan(value))
        return std::nullopt;
    constexpr float limit = 2147483520.0f;  // the largest float below 2^31
    return Engine::Numbers::ToInt(std::clamp(value, -limit, limit));
}

// The limits are clipped to the grid before the walk, so a box past the far edge gets a minimum
// above its maximum and visits nothing: on 10 columns, a box over cells 12 to 14 runs from 12 to
// 9.
bool BoxCover(const IGridDimensions2D& grid, float left, float top, float right, float bottom, CellVisitor visit)
{
    auto minX = Trunc(std::max(0.0f, CellX(grid, left)));
    auto minY = Trunc(std::max(0.0f, CellY(grid, top)));
    auto maxX = Trunc(std::min(static_cast<float>(grid.Columns() - 1), CellX(grid, right)));
    auto maxY = Trunc(std::min(static_cast<float>(grid.Rows() - 1), CellY(grid, bottom)));
    if (!minX || !minY || !maxX || !maxY)
        return true;
    for (int64_t x = *minX; x <= *maxX; ++x)
        for (int64_t y = *minY; y <= *maxY; ++y)
            if (!visit({static_cast<int32_t>(x), static_cast<int32_t>(y)}))
                return false;
    // True means that no visitor call stopped the walk, which includes a walk over no cells.
    return true;
}

}  // namespace spatial_shapes

float Utility::DistanceSquared(glm::vec2 a, glm::vec2 b)
{
    float x = a.x - b.x;
    float y = a.y - b.y;
    return x * x + y * y;
}

float Utility::Dot(glm::vec2 v, float x, float y)
{
    return v.x * x + v.y * y;
}

float Utility::IntervalDistance(float minA, float maxA, float minB, float maxB)
{
    return minA < minB ? minB - maxA : minA - maxB;
}

// Both sides are asked because each tries only its own directions. The box (0,0)-(1,1) and the
// segment (0.5,2)-(2,0.5) overlap in x and in y, so the box finds no gap, but the segment's normal
// does.
bool Utility::Touch(const IConvex2D& a, const IConvex2D& b)
{
    return !a.NoContactCertainty(b) && !b.NoContactCertainty(a);
}

float AABB::DistanceSquared(glm::vec2 position) const
{
    // Clamping each axis gives the nearest point of the box, and a position inside is its own
    // nearest point, at distance 0. std::clamp requires topLeft to hold the smaller coordinates.
    glm::vec2 clamped(std::clamp(position.x, topLeft.x, bottomRight.x),
                      std::clamp(position.y, topLeft.y, bottomRight.y));
    return Utility::DistanceSquared(position, clamped);
}

bool AABB::Supercover(const IGridDimensions2D& grid, CellVisitor visit) const
{
    return spatial_shapes::BoxCover(grid, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y, visit);
}

bool AABB::NoContactCertainty(const IConvex2D& other) const
{
    for (glm::vec2 axis : {glm::vec2(0, 1), glm::vec2(1, 0)}) {
        float otherMin, otherMax, boxMin, boxMax;
        other.Project(axis, otherMin, otherMax);
        Project(axis, boxMin, boxMax);
        // The comparison is strict, so shapes that only share an edge still count as touching.
        if (Utility::IntervalDistance(otherMin, otherMax, boxMin, boxMax) > 0)
            return true;
    }
    return false;
}

void AABB::Project(glm::vec2 normal, float& min, float& max) const
{
    // Which corner lies farthest along the normal depends on the signs of its components, so all
    // four are projected.
    float corners[] = {Utility::Dot(normal, topLeft.x, topLeft.y), Utility::Dot(normal, bottomRight.x, topLeft.y),
                       Utility::Dot(normal, topLeft.x, bottomRight.y),
                       Utility::Dot(normal, bottomRight.x, bottomRight.y)};
    min = *std::min_element(std::begin(corners), std::end(corners));
    max = *std::max_element(std::begin(corners), std::end(corners));
}

float Circle::DistanceSquared(glm::vec2 position) const
{
    // Inside the disc the distance to the rim is negative and must not be squared: with radius 5
    // and a position 2 from the center, d is -3 and the result is 0, not 9.
    float d = std::sqrt(Utility::DistanceSquared(position, center)) - radius;
    return d > 0 ? d * d : 0;
}

bool Circle::Supercover(const IGridDimensions2D& grid, CellVisitor visit) const
{
    return spatial_shapes::BoxCover(grid, center.x - radius, center.y - radius, center.x + radius, center.y + radius,
                                    visit);
}

bool Circle::NoContactCertainty(const IConvex2D& other) const
{
    return other.DistanceSquared(center) > radius * radius;
}

void Circle::Project(glm::vec2 normal, float& min, float& max) const
{
    // Adding the plain radius is right only for a normal of length 1; a longer one would need the
    // radius scaled with it.
    float c = Utility::Dot(normal, center.x, center.y);
    min = c - radius;
    max = c + radius;
}

float Line::DistanceSquared(glm::vec2 position) const
{
    float lengthSquared = Utility::DistanceSquared(v, w);
    // Both ends coincide here, and the division below would be by zero.
    if (lengthSquared == 0)
        return Utility::DistanceSquared(position, v);
    glm::vec2 along = w - v;
    // The clamp keeps the nearest point between the ends. For (0,0)-(10,0) and position (13,4), t
    // is 130 / 100, cut to 1, so the distance is taken to w: 9 + 16 = 25.
    float t = std::clamp(Utility::Dot(position - v, along.x, along.y) / lengthSquared, 0.0f, 1.0f);
    return Utility::DistanceSquared(position, v + t * along);
}

bool Line::Supercover(const IGridDimensions2D& grid, CellVisitor visit) const
{
    using spatial_shapes::kInfinity;
    using spatial_shapes::Trunc;
    float x0 = spatial_shapes::CellX(grid, v.x), y0 = spatial_shapes::CellY(grid, v.y);
    float x1 = spatial_shapes::CellX(grid, w.x), y1 = spatial_shapes::CellY(grid, w.y);
    auto startX = Trunc(x0), startY = Trunc(y0), endX = Trunc(x1), endY = Trunc(y1);
    if (!startX || !startY || !endX || !endY)
        return true;
    float dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    // n counts the cells to walk: the first one plus one for each column or row boundary crossed.
    // In cell coordinates, (0.5,0.5) to (2.5,1.5) gives 1 + 2 + 1 = 4.
    int64_t x = *startX, y = *startY, n = 1;
    int64_t xStep = 0, yStep = 0;
    float err;
    if (dx == 0) {
        // Infinity makes a vertical segment step in y only; the subtraction below does the same in
        // x for a horizontal one. When both ends coincide err is NaN, but n is 1, so it affects no
        // visit.
        err = kInfinity;
    } else if (w.x > v.x) {
        xStep = 1;
        n += *endX - x;
        err = (std::floor(x0) + 1 - x0) * dy;
    } else {
        xStep = -1;
        n += x - *endX;
        err = (x0 - std::floor(x0)) * dy;
    }
    if (dy == 0) {
        err -= kInfinity;
    } else if (w.y > v.y) {
        yStep = 1;
        n += *endY - y;
        err -= (std::floor(y0) + 1 - y0) * dx;
    } else {
        yStep = -1;
        n += y - *endY;
        err -= (y0 - std::floor(y0)) * dx;
    }
    for (; n > 0; --n) {
        // Cells outside the grid are passed over rather than ending the walk, since the segment
        // may enter the grid further on.
        if (x >= 0 && x < grid.Columns() && y >= 0 && y < grid.Rows())
            if (!visit({static_cast<int32_t>(x), static_cast<int32_t>(y)}))
                return false;
        // err compares the way to the next column boundary with that to the next row boundary,
        // scaled by dy and dx to avoid dividing. For the segment (0.5,0.5) to (2.5,1.5) it goes
        // -0.5, 0.5, -1.5, and the cells are (0,0), (1,0), (1,1), (2,1).
        if (err > 0) {
            y += yStep;
            err -= dx;
        } else {
            x += xStep;
            err += dy;
        }
    }
    return true;
}

bool Line::NoContactCertainty(const IConvex2D& other) const
{
    glm::vec2 along = w - v;
    float length = std::sqrt(along.x * along.x + along.y * along.y);
    // A segment too short to have a direction gets a zero axis, on which no gap can appear, so the
    // other shape's test decides.
    glm::vec2 axis = length <= 1e-5f ? glm::vec2(0) : glm::vec2(-along.y, along.x) / length;
    float otherMin, otherMax;
    other.Project(axis, otherMin, otherMax);
    float a = Utility::Dot(axis, v.x, v.y), b = Utility::Dot(axis, w.x, w.y);
    return Utility::IntervalDistance(otherMin, otherMax, std::min(a, b), std::max(a, b)) > 0;
}

void Line::Project(glm::vec2 normal, float& min, float& max) const
{
    float a = Utility::Dot(normal, v.x, v.y), b = Utility::Dot(normal, w.x, w.y);
    min = std::min(a, b);
    max = std::max(a, b);
}

float Point::DistanceSquared(glm::vec2 position) const
{
    return Utility::DistanceSquared(position, {x, y});
}

bool Point::Supercover(const IGridDimensions2D& grid, CellVisitor visit) const
{
    // Clamping to both edges, unlike the box cover, always leaves one cell to visit: 12.4 on 10
    // columns becomes 9.
    float cx = std::min(static_cast<float>(grid.Columns() - 1), std::max(0.0f, spatial_shapes::CellX(grid, x)));
    float cy = std::min(static_cast<float>(grid.Rows() - 1), std::max(0.0f, spatial_shapes::CellY(grid, y)));
    return visit({Engine::Numbers::ToInt(cx), Engine::Numbers::ToInt(cy)});
}

bool Point::NoContactCertainty(const IConvex2D& other) const
{
    return other.DistanceSquared({x, y}) > 0;
}

void Point::Project(glm::vec2 normal, float& min, float& max) const
{
    min = max = Utility::Dot(normal, x, y);
}

// The reference points into this object or to the shared cached shape, so it must not outlive
// them. A cached shape pointer must not be null.
const IConvex2D& Shape2D::Get() const
{
    return std::visit(
        [](const auto& shape) -> const IConvex2D& {
            if constexpr (std::is_same_v<std::decay_t<decltype(shape)>, std::shared_ptr<const CachedShape>>)
                return *shape;
            else
                return shape;
        },
        _shape);
}

CachedShape::CachedShape(const IGridDimensions2D& grid, Shape2D shape) : _shape(std::move(shape))
{
    // Reads the member because the parameter has been moved from. The cells keep the order of the
    // visit, and later covers replay it.
    _shape.Get().Supercover(grid, [this](CellLocation cell) { _supercover.push_back(cell); });
}

float CachedShape::DistanceSquared(glm::vec2 position) const
{
    return _shape.Get().DistanceSquared(position);
}

bool CachedShape::Supercover(const IGridDimensions2D&, CellVisitor visit) const
{
    for (CellLocation cell : _supercover)
        if (!visit(cell))
            return false;
    return true;
}

bool CachedShape::NoContactCertainty(const IConvex2D& other) const
{
    return _shape.Get().NoContactCertainty(other);
}

void CachedShape::Project(glm::vec2 normal, float& min, float& max) const
{
    _shape.Get().Project(normal, min, max);
}

}  // namespace Korvane
