#pragma once

#include "engine/base/bounds.h"

#include <array>
#include <glm/glm.hpp>

namespace Engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  ///< Unit length.

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// Six planes (left, right, bottom, top, near, far) facing inwards, taken from a view-projection matrix.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);

    /// False only when the box lies wholly outside one plane; a box near a corner may pass.
    bool Intersects(const Bounds& bounds) const;
    bool Contains(const glm::vec3& point) const;

private:
    std::array<glm::vec4, 6> _planes;
};

}  // namespace Engine
