#pragma once

#include "engine/base/bounds.h"
#include "engine/base/triangle_mesh.h"
#include "engine/base/vector.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

/// Whether a 3D query reports trigger colliders. UseGlobal follows the world's QueriesHitTriggers (default: hit).
enum class QueryTriggerInteraction : std::uint8_t { UseGlobal = 0, Ignore = 1, Collide = 2 };

/// A world's collider handle; 0 is none. Stays unique for the world's life, so a stale one finds nothing.
using ColliderId = std::uint32_t;
using BodyId = std::uint32_t;

namespace LayerMask {
inline constexpr int layerCount = 32;
constexpr std::uint32_t Of(int layer)
{
    return 1u << (static_cast<unsigned>(layer) & 31u);
}
inline constexpr std::uint32_t everything = 0xFFFFFFFFu;
/// Every layer but "ignore raycast" (layer 2), the default mask of rays and casts.
inline constexpr std::uint32_t defaultRaycastLayers = ~Of(2);
}  // namespace LayerMask

/// Heights of a terrain on a grid: `columns` samples along x, `rows` along z, row-major (heights[row * columns +
/// column]); `size` is the world extent, its y the height that a sample of 1 reaches. The grid starts at the
/// collider's position and extends along +x and +z.
struct HeightField {
    int columns = 0;
    int rows = 0;
    std::vector<float> heights;
    Vec3 size{1.0f};
};

enum class ShapeType : std::uint8_t { Box, Sphere, Capsule, Mesh, HeightField };

/// One collider's shape in its object's space (before the object's scale). Capsule `direction` is the axis
/// (0 x, 1 y, 2 z) and `height` the full length including the caps. A mesh may be `convex` (its hull), which is
/// what a trigger or a moving body needs.
struct ShapeDesc {
    ShapeType type = ShapeType::Box;
    Vec3 center{0.0f};
    Vec3 size{1.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    bool convex = false;
    std::shared_ptr<const TriangleMesh> mesh;
    std::shared_ptr<const HeightField> heightField;
};

/// A world pose as the scene gives it.
struct Pose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
};

/// What a query found. `user` is what the collider was created with (the component, for the scene layer).
struct WorldHit {
    ColliderId collider = 0;
    void* user = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
};

/// One point of a contact between two solid colliders, as seen from the first.
struct WorldContactPoint {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float separation = 0.0f;
};

}  // namespace Engine
