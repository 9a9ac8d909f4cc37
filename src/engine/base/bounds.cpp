/*
 * Builds, grows, tests and transforms axis-aligned boxes kept as centre and half size. Corner
 * arithmetic goes through Min and Max and returns through SetMinMax. A negative extent on any axis
 * marks an empty box, which Encapsulate, Transformed and Intersects handle before any arithmetic.
 */
#include "engine/base/bounds.h"

namespace Engine {

void Bounds::SetMinMax(Vec3 min, Vec3 max)
{
    // The centre is derived from the new extents, so they come first: min 2 and max 6 give extents
    // 2, then centre 4.
    extents = (max - min) * 0.5f;
    center = min + extents;
}

Bounds Bounds::FromMinMax(Vec3 min, Vec3 max)
{
    Bounds bounds;
    bounds.SetMinMax(min, max);
    return bounds;
}

Bounds Bounds::FromCenterExtents(Vec3 center, Vec3 extents)
{
    Bounds bounds;
    bounds.center = center;
    bounds.extents = extents;
    return bounds;
}

void Bounds::Encapsulate(Vec3 point)
{
    if (IsEmpty()) {
        center = point;
        extents = Vec3(0.0f);
        return;
    }
    SetMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other)
{
    if (other.IsEmpty())
        return;
    // Two opposite corners span the whole box; if this one is empty, the first corner replaces it.
    Encapsulate(other.center - other.extents);
    Encapsulate(other.center + other.extents);
}

Bounds Bounds::Transformed(const Mat4& matrix) const
{
    if (IsEmpty())
        return *this;
    const Vec3 newCenter = Vec3(matrix * glm::vec4(center, 1.0f));
    const glm::mat3 linear = glm::mat3(matrix);
    Vec3 newExtents(0.0f);
    // Absolute columns add up each axis's reach: a quarter turn about z takes extents (1, 2, 3) to
    // (2, 1, 3).
    for (int axis = 0; axis < 3; ++axis)
        newExtents += glm::abs(linear[axis]) * extents[axis];
    return FromCenterExtents(newCenter, newExtents);
}

void Bounds::Expand(float amount)
{
    extents += Vec3(amount * 0.5f);
}

void Bounds::Expand(Vec3 amount)
{
    extents += amount * 0.5f;
}

bool Bounds::Contains(Vec3 point) const
{
    Vec3 min = Min(), max = Max();
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y && point.z >= min.z &&
           point.z <= max.z;
}

bool Bounds::Intersects(const Bounds& other) const
{
    // Needed because an inverted box can pass the overlap test: Empty() has min 1 and max -1,
    // which a box from -5 to 5 would match.
    if (IsEmpty() || other.IsEmpty())
        return false;
    Vec3 aMin = Min(), aMax = Max(), bMin = other.Min(), bMax = other.Max();
    return aMin.x <= bMax.x && aMax.x >= bMin.x && aMin.y <= bMax.y && aMax.y >= bMin.y && aMin.z <= bMax.z &&
           aMax.z >= bMin.z;
}

Vec3 Bounds::ClosestPoint(Vec3 point) const
{
    return glm::clamp(point, Min(), Max());
}

float Bounds::SqrDistance(Vec3 point) const
{
    Vec3 d = point - ClosestPoint(point);
    return glm::dot(d, d);
}

}  // namespace Engine
