/*
 * Grows, tests and transforms axis-aligned boxes, and tests boxes and points against the planes of
 * a view frustum. Empty boxes are handled first throughout, because their negative extents would
 * spoil the arithmetic.
 */
#include "engine/render/bounds.h"

namespace Engine {

Bounds Bounds::FromMinMax(const glm::vec3& min, const glm::vec3& max)
{
    return Bounds{(min + max) * 0.5f, (max - min) * 0.5f};
}

void Bounds::Encapsulate(const glm::vec3& point)
{
    // The first point gives a box of zero size, which no longer counts as empty.
    if (IsEmpty()) {
        center = point;
        extents = glm::vec3(0.0f);
        return;
    }
    *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other)
{
    if (other.IsEmpty())
        return;
    if (IsEmpty()) {
        *this = other;
        return;
    }
    *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

bool Bounds::Contains(const glm::vec3& point) const
{
    if (IsEmpty())
        return false;
    const glm::vec3 d = glm::abs(point - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

Bounds Bounds::Transformed(const glm::mat4& m) const
{
    if (IsEmpty())
        return *this;
    const glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
    const glm::mat3 a = glm::mat3(m);
    glm::vec3 e(0.0f);
    // Absolute values keep the box enclosing under rotation: a unit half size turned 45 degrees
    // about y reaches 0.707 + 0.707 = 1.414 along x.
    for (int axis = 0; axis < 3; ++axis)
        e += glm::abs(a[axis]) * extents[axis];
    return Bounds{c, e};
}

Frustum::Frustum(const glm::mat4& vp)
{
    const glm::mat4 t = glm::transpose(vp);
    _planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (glm::vec4& p : _planes) {
        // Unit normals make the plane tests yield true distances.
        const float len = glm::length(glm::vec3(p));
        if (len > 0.0f)
            p /= len;
    }
}

bool Frustum::Intersects(const Bounds& b) const
{
    if (b.IsEmpty())
        return false;
    for (const glm::vec4& p : _planes) {
        const glm::vec3 n(p);
        // The box's reach along the normal. With reach 2, a centre 3 behind the plane is outside,
        // while one 1 behind still overlaps.
        const float radius = glm::dot(glm::abs(n), b.extents);
        if (glm::dot(n, b.center) + p.w < -radius)
            return false;
    }
    return true;
}

bool Frustum::Contains(const glm::vec3& point) const
{
    for (const glm::vec4& p : _planes)
        if (glm::dot(glm::vec3(p), point) + p.w < 0.0f)
            return false;
    return true;
}

} // namespace Engine
