#pragma once

#include "engine/render/frustum.h"

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace Engine {

class Material;

/// A polyline drawn as a camera-facing ribbon, its width and colour running from start to end.
class RenderLine {
public:
    std::vector<glm::vec3> positions;
    /// Off: positions are local to localToWorld.
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    glm::mat4 localToWorld{1.0f};
    std::shared_ptr<Material> material;
    bool enabled = true;
    int layer = 0;
    int sortingOrder = 0;

    int PositionCount() const { return static_cast<int>(positions.size()); }
    std::vector<glm::vec3> WorldPositions() const;
    Bounds WorldBounds() const;
};

}  // namespace Engine
