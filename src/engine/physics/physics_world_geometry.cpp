#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"

#include <BulletCollision/CollisionShapes/btShapeHull.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <span>

namespace Engine {

namespace physics_world_geometry {

class Collect final : public btTriangleCallback {
public:
    Collect(const btTransform& pose, std::vector<Vec3>& vertices, std::vector<std::uint32_t>& indices)
        : _pose(pose), _vertices(vertices), _indices(indices)
    {}
    void processTriangle(btVector3* triangle, int, int) override
    {
        auto base = static_cast<std::uint32_t>(_vertices.size());
        for (int i = 0; i < 3; ++i)
            _vertices.push_back(FromBt(_pose * triangle[i]));
        _indices.insert(_indices.end(), {base, base + 1, base + 2});
    }

private:
    const btTransform& _pose;
    std::vector<Vec3>& _vertices;
    std::vector<std::uint32_t>& _indices;
};

/// The directions a convex shape is sampled in: the 42 sphere points of the hull helper.
class SampleDirections : btShapeHull {
public:
    static std::span<const btVector3> Sphere() { return {getUnitSpherePoints(), 42}; }
};

/// The shape's surface as the convex hull of its supporting points. The hull is exact: a thin, wide piece (a ground
/// slab hundreds of metres across, 1 m thick) keeps its faces, where a hull whose tolerance grows with the piece's
/// size flattens it into a tetrahedron of slivers and the ground under it is lost.
void AddConvex(const btConvexShape& shape, const btTransform& pose, std::vector<Vec3>& vertices,
               std::vector<std::uint32_t>& indices)
{
    std::vector<btVector3> points;
    for (const btVector3& direction : SampleDirections::Sphere())
        points.push_back(shape.localGetSupportingVertex(direction));
    for (int i = 0; i < shape.getNumPreferredPenetrationDirections(); ++i) {
        btVector3 direction;
        shape.getPreferredPenetrationDirection(i, direction);
        points.push_back(shape.localGetSupportingVertex(direction));
    }
    btConvexHullComputer hull;
    hull.compute(points[0].m_floats, sizeof(btVector3), static_cast<int>(points.size()), 0.0f, 0.0f);
    if (hull.faces.size() == 0)
        return;
    // The hull's corners are the input points themselves (its own copies are rounded through its integer grid).
    auto base = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < hull.vertices.size(); ++i)
        vertices.push_back(FromBt(pose * points[static_cast<std::size_t>(hull.original_vertex_index[i])]));
    // Each face is a convex polygon of the hull's vertices; a fan from its first corner covers it.
    for (int f = 0; f < hull.faces.size(); ++f) {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        int corner = first->getSourceVertex();
        const btConvexHullComputer::Edge* edge = first->getNextEdgeOfFace();
        for (; edge->getNextEdgeOfFace() != first; edge = edge->getNextEdgeOfFace())
            indices.insert(indices.end(), {base + static_cast<std::uint32_t>(corner),
                                           base + static_cast<std::uint32_t>(edge->getSourceVertex()),
                                           base + static_cast<std::uint32_t>(edge->getTargetVertex())});
    }
}

/// Turns the triangles from `first` on so that cross(b - a, c - a) points away from `inside`, or up when
/// `upward` is set.
void Orient(std::vector<Vec3>& vertices, std::vector<std::uint32_t>& indices, std::size_t first, Vec3 inside,
            bool upward)
{
    for (std::size_t i = first; i + 2 < indices.size(); i += 3) {
        Vec3 a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
        Vec3 normal = glm::cross(b - a, c - a);
        float facing = upward ? normal.y : glm::dot(normal, (a + b + c) / 3.0f - inside);
        if (facing < 0.0f)
            std::swap(indices[i + 1], indices[i + 2]);
    }
}

}  // namespace physics_world_geometry

void PhysicsWorld::CollectStaticTriangles(std::vector<Vec3>& vertices, std::vector<std::uint32_t>& indices,
                                          std::vector<SolidRange>& solids, std::uint32_t mask) const
{
    std::vector<const PhysicsColliderRec*> statics;
    for (const auto& [id, rec] : _impl->colliders)
        if (rec->enabled && !rec->trigger && !rec->moving && rec->body == nullptr && rec->shape &&
            (mask & LayerMask::Of(rec->layer)) != 0)
            statics.push_back(rec.get());
    // By id, so that the same level always bakes the same way.
    std::sort(statics.begin(), statics.end(), [](auto* a, auto* b) { return a->id < b->id; });
    for (const PhysicsColliderRec* rec : statics) {
        btTransform pose = _impl->WorldTransformOf(*rec);
        const btCollisionShape& shape = *rec->shape;
        std::size_t first = indices.size();
        if (shape.isConvex()) {
            auto firstVertex = static_cast<std::uint32_t>(vertices.size());
            physics_world_geometry::AddConvex(static_cast<const btConvexShape&>(shape), pose, vertices, indices);
            physics_world_geometry::Orient(vertices, indices, first, FromBt(pose.getOrigin()), false);
            solids.push_back({firstVertex, static_cast<std::uint32_t>(vertices.size()) - firstVertex});
        } else if (shape.isConcave()) {
            physics_world_geometry::Collect collect(pose, vertices, indices);
            btVector3 big(1e30f, 1e30f, 1e30f);
            static_cast<const btConcaveShape&>(shape).processAllTriangles(&collect, -big, big);
            // A height field is ground seen from above; a mesh keeps the winding it was authored with.
            if (rec->desc.type == ShapeType::HeightField)
                physics_world_geometry::Orient(vertices, indices, first, Vec3(0.0f), true);
        }
    }
}

}  // namespace Engine
