#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace Engine {

/// One corner of a UI triangle: position in the graphic's local space, texture coordinates, colour (0..1).
struct UIVertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

/// The triangles a graphic emits. Clear keeps the storage, so a graphic that rebuilds allocates only when it grows.
class UIMeshBuilder {
public:
    void Clear()
    {
        _vertices.clear();
        _indices.clear();
    }
    std::uint32_t VertexCount() const { return static_cast<std::uint32_t>(_vertices.size()); }
    void AddVertex(const UIVertex& vertex) { _vertices.push_back(vertex); }
    void AddVertex(glm::vec3 position, glm::vec4 color, glm::vec2 uv) { _vertices.push_back({position, uv, color}); }
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c)
    {
        _indices.push_back(a);
        _indices.push_back(b);
        _indices.push_back(c);
    }
    /// Corners bottom-left, top-left, top-right, bottom-right, each with its own uv.
    void AddQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], glm::vec4 color);
    /// An axis-aligned rectangle from `min` to `max` with uvs from `uvMin` to `uvMax`.
    void AddRect(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color);

    const std::vector<UIVertex>& Vertices() const { return _vertices; }
    std::vector<UIVertex>& Vertices() { return _vertices; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }

private:
    std::vector<UIVertex> _vertices;
    std::vector<std::uint32_t> _indices;
};

}  // namespace Engine
