#pragma once

#include "engine/base/vector.h"

namespace Engine {

/// An axis-aligned box as centre and half size. A default box is a point at the origin; `Empty()` is a box that
/// holds nothing (negative extents), which the first Encapsulate replaces. Pitfall: accumulate from Empty(), not
/// from a default box, or the origin ends up inside.
struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};

    Bounds() = default;
    Bounds(Vec3 center, Vec3 size) : center(center), extents(size * 0.5f) {}

    static Bounds Empty() { return FromCenterExtents(Vec3(0.0f), Vec3(-1.0f)); }
    static Bounds FromMinMax(Vec3 min, Vec3 max);
    static Bounds FromCenterExtents(Vec3 center, Vec3 extents);
    bool IsEmpty() const { return extents.x < 0.0f || extents.y < 0.0f || extents.z < 0.0f; }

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
    /// The axis-aligned box around this one after an affine transform; an empty box stays empty.
    Bounds Transformed(const Mat4& matrix) const;

    bool operator==(const Bounds&) const = default;
};

}  // namespace Engine
