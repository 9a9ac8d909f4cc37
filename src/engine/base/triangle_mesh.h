#pragma once

#include "engine/base/vector.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

/// Triangles for a mesh collider, shared by every collider made from them (indices three per triangle). Front faces
/// wind so that cross(b - a, c - a) points out of the surface; navigation baking walks on the front of floors.
struct TriangleMesh {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
};

/// Something that hands out solid triangles in its own space: a model for a mesh collider authored in content.
/// Implemented by an Object, so that it can be held by Ref.
class TriangleSource {
public:
    virtual ~TriangleSource() = default;
    /// The same shared triangles each time; empty (never null) when it has none.
    virtual std::shared_ptr<const TriangleMesh> Triangles() const = 0;
};

}  // namespace Engine
