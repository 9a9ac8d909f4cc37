#pragma once

#include "engine/navigation/nav_mesh_types.h"

#include <memory>
#include <span>

namespace Engine {

/// A convex solid of the level, given by its vertices [firstVertex, firstVertex + vertexCount): ground inside
/// it (under another piece's surface) is not walkable.
struct NavMeshSolid {
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
};

/// Level surface to bake: triangles (three indices each) whose front faces (cross(b - a, c - a)) point out.
/// Surfaces alone leave the ground under a box walkable when the box is taller than an agent; name such pieces
/// in `solids`.
struct NavMeshSource {
    std::span<const Vec3> vertices;
    std::span<const std::uint32_t> indices;
    std::span<const NavMeshSolid> solids;
};

using NavObstacleId = std::uint32_t;

/// One navigation mesh, tiled so that obstacles carve it at run time, with the queries and the crowd that moves
/// agents over it. Knows nothing of scenes. Non-finite input is refused with a logged error. Obstacle changes take
/// effect at the next Update (which rebuilds the touched tiles before the crowd moves).
class NavMeshWorld {
public:
    NavMeshWorld();
    ~NavMeshWorld();
    NavMeshWorld(const NavMeshWorld&) = delete;
    NavMeshWorld& operator=(const NavMeshWorld&) = delete;

    /// Replaces the mesh; obstacles are carved into the new one, agents must join again. False when nothing
    /// walkable came out (the mesh is then empty, and every query finds nothing).
    bool Bake(const NavMeshSource& source, const NavMeshBuildSettings& settings = {});
    bool HasMesh() const;
    const NavMeshBuildSettings& Settings() const;
    /// Counts a bake or an obstacle rebuild, so that holders of polygon references know when they went stale.
    std::uint32_t Revision() const;

    /// The nearest point of the mesh within `maxDistance` of `source` on an area in `areaMask`.
    bool SamplePosition(Vec3 source, NavMeshHit& hit, float maxDistance, int areaMask) const;
    /// At once. False (status invalid, no corners) when either end has no mesh near it; a target that cannot be
    /// reached gives a partial path to the closest point.
    bool CalculatePath(Vec3 source, Vec3 target, int areaMask, NavMeshPath& path) const;

    /// A cylinder standing on `bottom` (a capsule's footprint).
    NavObstacleId AddCylinderObstacle(Vec3 bottom, float radius, float height);
    /// A box turned by `yawRadians` about the vertical axis.
    NavObstacleId AddBoxObstacle(Vec3 center, Vec3 halfExtents, float yawRadians);
    void RemoveObstacle(NavObstacleId id);

    /// Rebuilds tiles for obstacle changes, then moves the crowd by `dt`.
    void Update(float dt);
    /// Update in two halves: the tiles are rebuilt at once, and the crowd's move is handed to a thread of its own
    /// where that is allowed (else made here). Until FinishUpdate, every call but the two queries, HasMesh, Settings
    /// and Revision waits for the move first; the queries read only the mesh, which the move leaves alone.
    void BeginUpdate(float dt);
    /// Waits for the move handed out, if any, and throws what it threw.
    void FinishUpdate();
    /// A move was handed out and FinishUpdate has not been called since.
    bool Updating() const { return _handedOut; }
    /// Whether BeginUpdate may hand the move out: by default where the machine has more than one processor, and then
    /// only for a crowd of at least 32 active agents (a smaller one moves at once: the hand-over would cost more).
    /// One thread serves every world, one move at a time.
    static void AllowStepThread(bool allowed);
    /// Hands the move out, where that is allowed, however few agents the crowd has (off by default).
    static void ForceStepThread(bool forced);

    struct Impl;
    Impl& Internals()
    {
        Wait();
        return *_impl;
    }
    const Impl& Internals() const
    {
        Wait();
        return *_impl;
    }

private:
    void Wait() const
    {
        if (_handedOut)
            WaitForMove();
    }
    /// Waits for the move, keeping what it threw for FinishUpdate.
    void WaitForMove() const;

    std::unique_ptr<Impl> _impl;
    bool _handedOut = false;  ///< Only the calling thread reads or writes it.
};

}  // namespace Engine
