/*
 * Builds a convex, tent-shaped trigger mesh around a set of objects. GenerateMesh gathers the
 * objects, GetConvexHullPoints brings their positions into this object's space, GetConvexHull
 * reduces them to an outline, and CreateMeshWithApex makes floor and walls from it. A separate
 * route takes the vertices of a mesh through QuickHull and ends in hull points. Both routes work
 * in the x-z plane, merely carrying y along, and both rest on the sign of CrossProductXZ to tell
 * which side of an edge a point is on.
 */
#include "title/gameplay/mesh_collider_area_generator.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/triangle_mesh.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

DESCRIBE(Dravel::MeshColliderAreaGenerator, Engine::Component,
         FIELDS(grassMeshFilter, grassObjects, isUseChildObjects, height), METHODS(GenerateMesh));

namespace Dravel {

namespace mesh_collider_area_generator_cpp {

constexpr const char* kTag = "MeshColliderAreaGenerator";

// The limit 1e-10 is compared with the squared distance, so points closer than about 0.00001 units
// count as equal; y is included.
bool Same(glm::vec3 a, glm::vec3 b)
{
    const glm::vec3 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}

bool Holds(const std::vector<glm::vec3>& hull, glm::vec3 point)
{
    return std::find(hull.begin(), hull.end(), point) != hull.end();
}

void AppendIfMissing(std::vector<glm::vec3>& hull, glm::vec3 point)
{
    if (!Holds(hull, point))
        hull.push_back(point);
}

/// The point farthest from the segment among those on its outer side (to the right of s -> e in the x-z plane),
/// the first of equal maxima, or none. Only one side counts: with both, every segment of a hull has a point beyond
/// it and no edge would ever be taken.
std::pair<bool, std::pair<glm::vec3, float>> Farthest(const std::vector<glm::vec3>& points, glm::vec3 s, glm::vec3 e)
{
    bool found = false;
    glm::vec3 best{0.0f};
    float bestDistance = 0.0f;
    for (const glm::vec3& point : points) {
        // Points on the line give 0 and are skipped too, so a segment with equal ends finds
        // nothing.
        if (MeshColliderAreaGenerator::CrossProductXZ(s, e, point) >= 0.0f)
            continue;
        const float distance = MeshColliderAreaGenerator::PointLineDistance(s, e, point);
        if (distance > bestDistance) {
            found = true;
            best = point;
            bestDistance = distance;
        }
    }
    return {found, {best, bestDistance}};
}

}  // namespace mesh_collider_area_generator_cpp

void MeshColliderAreaGenerator::GenerateMesh()
{
    const Engine::Ref<Engine::MeshCollider> collider = GetComponent<Engine::MeshCollider>();
    if (collider) {
        collider->SetConvex(true);
        collider->SetIsTrigger(true);
    }
    if (!grassMeshFilter && isUseChildObjects) {
        const Engine::Transform& self = Owner().GetTransform();
        if (grassObjects.empty() || grassObjects.size() != self.ChildCount()) {
            grassObjects.clear();
            for (std::size_t i = 0; i < self.ChildCount(); ++i)
                grassObjects.emplace_back(self.GetChild(i).Owner());
        }
    }
    // An outline of fewer than three points gives a null mesh, which is passed on to the collider
    // in place of the earlier one.
    std::shared_ptr<Engine::TriangleMesh> mesh = CreateMeshWithApex(GetConvexHullPoints());
    if (collider)
        collider->SetMesh(std::move(mesh));
}

std::vector<glm::vec3> MeshColliderAreaGenerator::GetConvexHullPoints()
{
    const Engine::Transform& self = Owner().GetTransform();
    std::vector<glm::vec3> points;
    for (const Engine::Ref<Engine::SceneObject>& object : grassObjects)
        if (object)
            points.push_back(self.InverseTransformPoint(object->GetTransform().Position()));
    return GetConvexHull(points);
}

std::vector<glm::vec3> MeshColliderAreaGenerator::GetConvexHull(const std::vector<glm::vec3>& points)
{
    namespace self = mesh_collider_area_generator_cpp;
    std::vector<glm::vec3> hull;
    if (points.empty())
        return hull;
    glm::vec3 start = points[0];
    for (const glm::vec3& point : points)
        if (point.x < start.x)
            start = point;
    hull.push_back(start);
    glm::vec3 current = start;
    // A hull has at most as many corners as there are points; the bound also ends a walk that non-finite
    // coordinates would keep from closing.
    for (std::size_t step = 0; step < points.size(); ++step) {
        // The candidate may be the current point itself; then turn and distance are both 0, and
        // the first other point replaces it.
        glm::vec3 next = points[0];
        float nextDistance = glm::distance(current, next);
        for (const glm::vec3& point : points) {
            if (self::Same(point, current))
                continue;
            const float turn = CrossProductXZ(current, next, point);
            const float distance = glm::distance(current, point);
            // A negative turn puts the point to the right of current -> next, so next cannot end
            // this edge. For (0,0), (1,0), (1,1), (0,1) in x-z, standing at (1,0) with next (0,0),
            // the point (1,1) gives -1 and takes over; then (0,1) gives 1 and does not.
            if (turn < 0.0f || (turn == 0.0f && nextDistance < distance)) {
                next = point;
                nextDistance = distance;
            }
        }
        current = next;
        // The start is not added a second time, as the wall loop in CreateMeshWithApex joins the
        // last point to the first.
        if (self::Same(current, start))
            return hull;
        hull.push_back(current);
    }
    return hull;
}

std::shared_ptr<Engine::TriangleMesh> MeshColliderAreaGenerator::CreateMeshWithApex(
    const std::vector<glm::vec3>& points) const
{
    namespace self = mesh_collider_area_generator_cpp;
    // The points must be in order around the outline, since floor and walls join neighbours by
    // index.
    const std::size_t n = points.size();
    if (n <= 2) {
        Engine::Log::Error(self::kTag, "Insufficient points to create a mesh.");
        return nullptr;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!IsFinite(points[i])) {
            Engine::Log::Error(self::kTag, "Invalid point detected at index {}: ({}, {}, {})", i, points[i].x,
                               points[i].y, points[i].z);
            return nullptr;
        }
    }
    float top = points[0].y;
    glm::vec3 sum{0.0f};
    for (const glm::vec3& point : points) {
        top = std::max(top, point.y);
        sum += point;
    }
    const float count = static_cast<float>(n);
    float apexY = 0.0f;
    // Adding n times and dividing by n gives top + height: with four points, top 2 and height 0.1,
    // the sum is 8.4 and the apex lies at y = 2.1.
    for (std::size_t i = 0; i < n; ++i)
        apexY += top + height;
    const glm::vec3 apex{sum.x / count, apexY / count, sum.z / count};
    // Finite points can still overflow when added up, so the result is tested again.
    if (!IsFinite(apex)) {
        Engine::Log::Error(self::kTag, "Calculated apex point is invalid.");
        return nullptr;
    }
    auto mesh = std::make_shared<Engine::TriangleMesh>();
    mesh->vertices = points;
    mesh->vertices.push_back(apex);
    const auto index = [](std::size_t i) { return static_cast<std::uint32_t>(i); };
    // With four points the floor is (0,1,2) and (0,2,3), the apex has index 4, and the walls are
    // (0,1,4), (1,2,4), (2,3,4) and (3,0,4); the modulo closes the ring.
    for (std::size_t i = 2; i < n; ++i)
        mesh->indices.insert(mesh->indices.end(), {0u, index(i - 1), index(i)});
    for (std::size_t i = 0; i < n; ++i)
        mesh->indices.insert(mesh->indices.end(), {index(i), index((i + 1) % n), index(n)});
    return mesh;
}

std::vector<glm::vec3> MeshColliderAreaGenerator::GetConvexHullPoints(const Engine::MeshRenderer& meshFilter)
{
    std::vector<glm::vec3> points;
    if (!meshFilter.mesh || !meshFilter.mesh->Mesh())
        return QuickHull(points);
    const Engine::Transform& filterTransform = meshFilter.Owner().GetTransform();
    const Engine::Transform& self = Owner().GetTransform();
    struct Group {
        float x, z, sumY;
        int count;
    };
    std::vector<Group> groups;
    for (const glm::vec3& vertex : meshFilter.mesh->Mesh()->Vertices()) {
        const glm::vec3 local = self.InverseTransformPoint(filterTransform.TransformPoint(vertex));
        // Vertices that share x and z, such as the top and bottom of an upright wall, become one
        // point at their mean height: y of 0 and 1 gives 0.5. The comparison is exact, and the
        // linear search makes the time grow with vertices times groups.
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const Group& g) { return g.x == local.x && g.z == local.z; });
        if (group == groups.end())
            groups.push_back({local.x, local.z, local.y, 1});
        else {
            group->sumY += local.y;
            ++group->count;
        }
    }
    for (const Group& group : groups)
        points.emplace_back(group.x, group.sumY / static_cast<float>(group.count), group.z);
    return QuickHull(points);
}

std::vector<glm::vec3> MeshColliderAreaGenerator::QuickHull(const std::vector<glm::vec3>& points)
{
    if (points.size() <= 2)
        return points;
    glm::vec3 least = points[0];
    glm::vec3 most = points[0];
    for (const glm::vec3& point : points) {
        if (point.x < least.x)
            least = point;
        if (point.x > most.x)
            most = point;
    }
    std::vector<glm::vec3> hull;
    // Each call already seeds its stack with both directions of the line; AppendIfMissing keeps
    // the second call from adding a corner twice.
    QuickHullIterative(points, least, most, hull, 0.0001f);
    QuickHullIterative(points, most, least, hull, 0.0001f);
    return hull;
}

void MeshColliderAreaGenerator::QuickHullIterative(const std::vector<glm::vec3>& points, glm::vec3 p1, glm::vec3 p2,
                                                   std::vector<glm::vec3>& hull, float tolerance)
{
    namespace self = mesh_collider_area_generator_cpp;
    using Segment = std::pair<glm::vec3, glm::vec3>;
    const auto less = [](const Segment& a, const Segment& b) {
        const auto key = [](const Segment& s) {
            return std::make_tuple(s.first.x, s.first.y, s.first.z, s.second.x, s.second.y, s.second.z);
        };
        return key(a) < key(b);
    };
    std::vector<Segment> stack{{p1, p2}, {p2, p1}};
    std::set<Segment, decltype(less)> handled(less);
    while (!stack.empty()) {
        const Segment segment = stack.back();
        stack.pop_back();
        // Each directed segment is worked on once, which bounds the loop, as a finite set of
        // points has finitely many pairs.
        if (!handled.insert(segment).second)
            continue;
        const auto [s, e] = segment;
        const auto [found, farthest] = self::Farthest(points, s, e);
        const auto [f, distance] = farthest;
        // With no point outside, or only one nearer than the tolerance, this segment is an edge.
        // Neighbouring edges share its ends, hence the check before adding them.
        if (!found || distance < tolerance) {
            self::AppendIfMissing(hull, s);
            self::AppendIfMissing(hull, e);
            continue;
        }
        if (self::Same(f, s) || self::Same(f, e))
            continue;
        if (glm::distance(s, f) > tolerance)
            stack.emplace_back(s, f);
        if (glm::distance(f, e) > tolerance)
            stack.emplace_back(f, e);
    }
}

void MeshColliderAreaGenerator::QuickHullRecursive(const std::vector<glm::vec3>& points, glm::vec3 p1, glm::vec3 p2,
                                                   std::vector<glm::vec3>& hull, float tolerance)
{
    namespace self = mesh_collider_area_generator_cpp;
    Engine::Log::Error(self::kTag, "points.Count: {}", points.size());
    // Covers only the side to the right of p1 -> p2, whereas the iterative form seeds both
    // directions. The first half is finished before the second, so corners are appended in order
    // from p1 to p2.
    const auto [found, farthest] = self::Farthest(points, p1, p2);
    if (found && farthest.second >= tolerance) {
        QuickHullRecursive(points, p1, farthest.first, hull, tolerance);
        QuickHullRecursive(points, farthest.first, p2, hull, tolerance);
        return;
    }
    self::AppendIfMissing(hull, p1);
    self::AppendIfMissing(hull, p2);
}

// Measures to the endless line through p1 and p2, not to the segment. The cross product is twice
// the triangle's area, so dividing by the base gives the height: for (0,0), (2,0) and (1,3) in
// x-z, 6 / 2 = 3. Ends with equal x and z give 0 instead of a division by zero.
float MeshColliderAreaGenerator::PointLineDistance(glm::vec3 p1, glm::vec3 p2, glm::vec3 point)
{
    const float length = std::hypot(p2.x - p1.x, p2.z - p1.z);
    if (length == 0.0f)
        return 0.0f;
    return std::fabs(CrossProductXZ(p1, p2, point)) / length;
}

// Positive to the left of p1 -> p2, negative to the right and 0 on the line: from (0,0) to (1,0),
// a point at z = 1 gives 1 and at z = -1 gives -1.
float MeshColliderAreaGenerator::CrossProductXZ(glm::vec3 p1, glm::vec3 p2, glm::vec3 point)
{
    return (p2.x - p1.x) * (point.z - p1.z) - (p2.z - p1.z) * (point.x - p1.x);
}

bool MeshColliderAreaGenerator::IsFinite(glm::vec3 point)
{
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

}  // namespace Dravel
