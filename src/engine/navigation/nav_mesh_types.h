#pragma once

#include "engine/base/vector.h"

#include <cstdint>
#include <vector>

namespace Engine {

/// Areas are 0 to 15; a mask names them as bits (1 << area). Baked ground is area 0.
namespace NavMeshAreas {
inline constexpr int walkable = 0;
inline constexpr int allAreas = -1;
inline constexpr int areaCount = 16;
}  // namespace NavMeshAreas

/// How the mesh is baked: one agent size for every agent on it, and the voxel grid it is made on. The defaults are a
/// person's size, so that the mesh goes through the doors people use; the walls are kept off by whole cells, so the
/// radius is a whole number of them. A wider agent on the mesh cannot pass where it is narrower than the agent.
struct NavMeshBuildSettings {
    float agentRadius = 0.35f;
    float agentHeight = 1.8f;
    float agentClimb = 0.4f;   ///< Highest step walked up.
    float agentSlope = 45.0f;  ///< Steepest walkable ground, degrees.
    float cellSize = 0.175f;
    float cellHeight = 0.1f;
    int tileSize = 64;  ///< Cells along a tile's side; obstacles rebuild the tiles they touch.
    int maxObstacles = 4096;
};

/// Point-to-surface answer of a mesh query.
struct NavMeshHit {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
    int mask = 0;  ///< The area of the polygon found, as a bit.
    bool hit = false;
};

enum class NavMeshPathStatus : std::uint8_t {
    PathComplete,  ///< Reaches the target.
    PathPartial,   ///< Ends where the mesh gets closest to an unreachable target.
    PathInvalid,   ///< No path: an end is off the mesh.
};

/// A path over the mesh: corners from the start (the first corner) to the end. The polygons it runs through are
/// kept so that an agent can follow it as computed; they belong to the mesh of the moment and go stale when an
/// obstacle rebuilds it (an agent then plans again).
class NavMeshPath {
public:
    const std::vector<Vec3>& Corners() const { return _corners; }
    NavMeshPathStatus Status() const { return _status; }
    void ClearCorners()
    {
        _corners.clear();
        _polygons.clear();
        _status = NavMeshPathStatus::PathInvalid;
    }
    /// Sum of the straight stretches between corners.
    float Length() const;

    /// Inside the navigation module.
    std::vector<Vec3>& EditCorners() { return _corners; }
    std::vector<std::uint32_t>& EditPolygons() { return _polygons; }
    const std::vector<std::uint32_t>& Polygons() const { return _polygons; }
    void SetStatus(NavMeshPathStatus status) { _status = status; }

private:
    std::vector<Vec3> _corners;
    std::vector<std::uint32_t> _polygons;
    NavMeshPathStatus _status = NavMeshPathStatus::PathInvalid;
};

/// How hard an agent works to steer round others: five levels, from none to high.
enum class AvoidanceQuality : std::uint8_t { None, Low, Medium, Good, High };

}  // namespace Engine
