#pragma once

// Inside the navigation module (and its benchmarks) only: the Detour side of NavMeshWorld.

#include "engine/navigation/nav_mesh_world.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <array>
#include <exception>
#include <unordered_map>
#include <vector>

namespace Engine {

using NavAgentId = std::uint32_t;

struct NavMeshWorld::Impl {
    struct Compressor final : dtTileCacheCompressor {
        int maxCompressedSize(int bufferSize) override { return bufferSize; }
        dtStatus compress(const unsigned char* buffer, int bufferSize, unsigned char* compressed, int maxSize,
                          int* compressedSize) override;
        dtStatus decompress(const unsigned char* compressed, int compressedSize, unsigned char* buffer, int maxSize,
                            int* bufferSize) override;
    };
    /// Gives the rebuilt polygons their area and flags (flag bit = 1 << area).
    struct MeshProcess final : dtTileCacheMeshProcess {
        void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override;
    };
    struct Deleter {
        void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
        void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
        void operator()(dtTileCache* cache) const { dtFreeTileCache(cache); }
        void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
    };

    struct Obstacle {
        bool box = false;
        Vec3 position{0.0f};  ///< Cylinder bottom or box centre.
        Vec3 halfExtents{0.0f};
        float radius = 0.0f;
        float height = 0.0f;
        float yaw = 0.0f;
        dtObstacleRef ref = 0;  ///< 0 while waiting for room in the cache's request queue.
    };

    struct Agent {
        int index = -1;
        dtCrowdAgentParams params{};
        int areaMask = NavMeshAreas::allAreas;
        Vec3 position{0.0f};  ///< Where it was last known, for joining a new crowd.
    };

    NavMeshBuildSettings settings;
    dtTileCacheAlloc allocator;
    Compressor compressor;
    MeshProcess process;
    std::unique_ptr<dtNavMesh, Deleter> mesh;
    std::unique_ptr<dtTileCache, Deleter> cache;
    std::unique_ptr<dtNavMeshQuery, Deleter> query;
    std::unique_ptr<dtCrowd, Deleter> crowd;
    int crowdCapacity = 0;
    std::uint32_t revision = 0;
    bool hasMesh = false;

    std::unordered_map<NavObstacleId, Obstacle> obstacles;
    std::vector<NavObstacleId> pendingObstacles;
    NavObstacleId nextObstacle = 1;

    std::unordered_map<NavAgentId, Agent> agents;
    NavAgentId nextAgent = 1;
    /// Moves on whenever agents may have changed slot (a new crowd, an agent placed again), so that a slot kept by
    /// its agent is looked up again; never 0.
    std::uint32_t slotGeneration = 1;
    /// Query filters by area mask; the crowd holds up to 16 of them.
    std::array<int, DT_CROWD_MAX_QUERY_FILTER_TYPE> filterMasks{};
    int filterCount = 0;
    /// A move on the crowd's thread: its step, whether it has been waited for, and what it threw.
    float moveDt = 0.0f;
    bool moveWaited = true;
    std::exception_ptr moveError;

    Impl();

    /// The filter of `areaMask` for a query of this world.
    static dtQueryFilter FilterFor(int areaMask);
    /// Half size of the box searched for the polygon under a point.
    Vec3 PlacementExtents() const;
    dtPolyRef Nearest(Vec3 point, const dtQueryFilter& filter, Vec3& nearest) const;
    /// The library's nearest polygon to `point` in the box `distance` from it on every axis, as one search of that box
    /// finds it (ref 0 when none), searching a narrow box first.
    bool NearestWithin(Vec3 point, float distance, const dtQueryFilter& filter, dtPolyRef& ref, Vec3& nearest) const;

    bool Build(const NavMeshSource& source, const NavMeshBuildSettings& buildSettings);
    void PlaceObstacle(Obstacle& obstacle);
    void RetryObstacles();
    void RebuildTiles();

    /// Agents: added to the crowd where they stand (off the mesh when there is none); the crowd grows as needed.
    NavAgentId AddAgent(Vec3 position, const dtCrowdAgentParams& params, int areaMask);
    void RemoveAgent(NavAgentId id);
    dtCrowdAgent* AgentState(NavAgentId id);
    /// The agent's slot in the crowd, -1 when it is not in one.
    int AgentIndex(NavAgentId id) const;
    void SetAgentParams(NavAgentId id, const dtCrowdAgentParams& params, int areaMask);
    /// Puts the agent at `position` with no target (false when no mesh is near it; it is then off the mesh).
    bool PlaceAgent(NavAgentId id, Vec3 position);
    const dtQueryFilter& AgentFilter(NavAgentId id) const;
    /// A new crowd of `capacity` on the current mesh with every agent in it; `keepPaths` carries their corridors
    /// over (the mesh is the same), else they plan again toward their targets.
    void MakeCrowd(int capacity, bool keepPaths);
    void NextSlotGeneration();
    int FilterIndex(int areaMask);
};

inline const float* ToDt(const Vec3& v)
{
    return &v.x;
}

inline Vec3 FromDt(const float* v)
{
    return {v[0], v[1], v[2]};
}

}  // namespace Engine
