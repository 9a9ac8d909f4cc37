#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace Engine {
class MeshRenderer;
class SceneObject;
struct TriangleMesh;
}  // namespace Engine

namespace Dravel {

/// Turns a patch of objects into one convex trigger volume on this object's mesh collider: the objects' positions
/// (in this object's space) are wrapped into their hull in the x-z plane, and a tent over that hull, with one apex
/// `height` above the highest point, becomes the collider's mesh. Run on demand (GenerateMesh); nothing calls it.
/// Pitfall: the list is refreshed from the direct children only when its count differs from theirs.
class MeshColliderAreaGenerator : public Engine::Component {
public:
    /// A mesh whose vertices could serve as points (QuickHull); when set, `grassObjects` is used as it is.
    Engine::Ref<Engine::MeshRenderer> grassMeshFilter;
    std::vector<Engine::Ref<Engine::SceneObject>> grassObjects;
    bool isUseChildObjects = true;
    float height = 0.1f;

    virtual void GenerateMesh();
    /// The local positions of `grassObjects`, in list order, reduced to their hull.
    std::vector<glm::vec3> GetConvexHullPoints();
    /// The hull in the x-z plane by gift wrapping: counter-clockwise seen from above, from the first point of least
    /// x, keeping only the farthest of collinear points. Bounded by the number of points.
    static std::vector<glm::vec3> GetConvexHull(const std::vector<glm::vec3>& points);
    /// The tent: the points as the floor (a fan) and walls up to the apex; none, with an error logged, for fewer than
    /// three points or a point that is not finite.
    std::shared_ptr<Engine::TriangleMesh> CreateMeshWithApex(const std::vector<glm::vec3>& points) const;

    /// The second hull method, over the vertices of a mesh; the generation does not use it. A segment is split at
    /// the farthest point on its outer side only; it is an edge of the hull when no point lies beyond it.
    std::vector<glm::vec3> GetConvexHullPoints(const Engine::MeshRenderer& meshFilter);
    static std::vector<glm::vec3> QuickHull(const std::vector<glm::vec3>& points);
    static void QuickHullIterative(const std::vector<glm::vec3>& points, glm::vec3 p1, glm::vec3 p2,
                                   std::vector<glm::vec3>& hull, float tolerance);
    static void QuickHullRecursive(const std::vector<glm::vec3>& points, glm::vec3 p1, glm::vec3 p2,
                                   std::vector<glm::vec3>& hull, float tolerance);

    static float PointLineDistance(glm::vec3 p1, glm::vec3 p2, glm::vec3 point);
    static float CrossProductXZ(glm::vec3 p1, glm::vec3 p2, glm::vec3 point);
    static bool IsFinite(glm::vec3 point);
};

}  // namespace Dravel
