/*
 * Appends quads as four vertices and two triangles, with AddRect listing its corners in the order
 * AddQuad expects.
 */
#include "engine/ui/ui_mesh.h"

namespace Engine {

void UIMeshBuilder::AddQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], glm::vec4 color)
{
    // Read before the pushes, so the indices address this quad: with 4 vertices present the
    // triangles are 4, 5, 6 and 6, 7, 4.
    const std::uint32_t first = VertexCount();
    for (int i = 0; i < 4; ++i)
        _vertices.push_back({glm::vec3(corners[i], 0.0f), uvs[i], color});
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first + 2, first + 3, first);
}

void UIMeshBuilder::AddRect(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color)
{
    const glm::vec2 corners[4] = {{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}};
    const glm::vec2 uvs[4] = {{uvMin.x, uvMin.y}, {uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}};
    AddQuad(corners, uvs, color);
}

}  // namespace Engine
