#pragma once

#include "engine/base/vector.h"

namespace Engine {

/// An axis-aligned box as centre and half size. Extents are expected to be non-negative; Encapsulate
/// grows the box and works from a degenerate (zero-size) box at the first point.
struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};

    Bounds() = default;
    Bounds(Vec3 center, Vec3 size) : center(center), extents(size * 0.5f) {}

    Vec3 Size() const { return extents * 2.0f; }
    void SetSize(Vec3 size) { extents = size * 0.5f; }
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    void SetMinMax(Vec3 min, Vec3 max);

    void Encapsulate(Vec3 point);
    void Encapsulate(const Bounds& other);
    void Expand(float amount);  ///< Grows the size (not the extents) by amount on every axis.
    void Expand(Vec3 amount);

    bool Contains(Vec3 point) const;             ///< Faces count as inside.
    bool Intersects(const Bounds& other) const;  ///< Touching counts.
    /// The point itself when inside, else the nearest point on the surface.
    Vec3 ClosestPoint(Vec3 point) const;
    float SqrDistance(Vec3 point) const;

    bool operator==(const Bounds&) const = default;
};

}  // namespace Engine
