/*
 * Takes six inward-facing planes from a view-projection matrix and tests boxes and points against
 * them by signed distance.
 */
#include "engine/render/frustum.h"

namespace Engine {

Frustum::Frustum(const glm::mat4& vp)
{
    const glm::mat4 t = glm::transpose(vp);
    // Needs rows, hence the transpose: -w <= x <= w becomes row 3 + row 0 and row 3 - row 0.
    _planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (glm::vec4& p : _planes) {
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
        // How far the box reaches along the normal.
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

}  // namespace Engine
