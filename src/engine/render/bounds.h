#pragma once

#include <array>
#include <glm/glm.hpp>

namespace Engine {

/// An axis-aligned box by centre and half size. An empty box (never grown) has negative extents.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{-1.0f};

    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max);
    bool IsEmpty() const { return extents.x < 0.0f; }
    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    glm::vec3 Size() const { return extents * 2.0f; }
    void Encapsulate(const glm::vec3& point);
    void Encapsulate(const Bounds& other);
    bool Contains(const glm::vec3& point) const;
    /// The box around this one after an affine transform.
    Bounds Transformed(const glm::mat4& matrix) const;
};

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

} // namespace Engine
