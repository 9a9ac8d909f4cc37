#include "engine/navigation/nav_mesh_world.h"

#include "engine/base/handoff_thread.h"
#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/navigation/nav_mesh_world_impl.h"

#include <DetourNavMeshBuilder.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <thread>
#include <utility>

namespace Engine {

namespace nav_mesh_world {

constexpr int firstCrowdCapacity = 64;

// The half width of the first box a nearest-point search tries, well inside one tile.
constexpr float narrowSearchHalfWidth = 2.0f;

constexpr int maxPathPolygons = 512;
constexpr int maxCorners = 256;

bool Finite(Vec3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Refuse(const char* what)
{
    Log::Error("navigation", "refused a non-finite {}", what);
    return false;
}

// Moves the crowds on a thread of its own, one move at a time, while the caller's thread goes on with other work. The
// thread starts with the first move handed to it, sleeps between moves, and stops at a process reset and at exit.
// Worlds share it, so a move keeps what it threw in its own world.
void MoveCrowd(void* context)
{
    NavMeshWorld::Impl& world = *static_cast<NavMeshWorld::Impl*>(context);
    try {
        world.crowd->update(world.moveDt, nullptr);
    } catch (...) {
        world.moveError = std::current_exception();
    }
}

HandOffThread& Mover()
{
    static HandOffThread thread;
    return thread;
}

bool& MoveThreadAllowed()
{
    static bool allowed = std::thread::hardware_concurrency() > 1;
    return allowed;
}

// Handing a move over wakes two threads, which costs more than a small crowd's move: a crowd with fewer active
// agents than this moves on the caller's thread (as a client's few monsters do) unless the thread is forced.
constexpr int threadFrom = 32;

bool& MoveThreadForced()
{
    static bool forced = false;
    return forced;
}

bool ManyActive(dtCrowd& crowd)
{
    int active = 0;
    for (int i = 0, count = crowd.getAgentCount(); i < count; ++i)
        if (crowd.getAgent(i)->active && ++active >= threadFrom)
            return true;
    return false;
}

void StopMoveThread()
{
    Mover().Stop();
}

const ProcessReset::Registration registration{"crowd thread", &StopMoveThread, ProcessReset::LateOrder};

}  // namespace nav_mesh_world

float NavMeshPath::Length() const
{
    float length = 0.0f;
    for (std::size_t i = 1; i < _corners.size(); ++i)
        length += glm::distance(_corners[i - 1], _corners[i]);
    return length;
}

dtStatus NavMeshWorld::Impl::Compressor::compress(const unsigned char* buffer, int bufferSize,
                                                  unsigned char* compressed, int maxSize, int* compressedSize)
{
    if (bufferSize > maxSize)
        return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
}

dtStatus NavMeshWorld::Impl::Compressor::decompress(const unsigned char* compressed, int compressedSize,
                                                    unsigned char* buffer, int maxSize, int* bufferSize)
{
    if (compressedSize > maxSize)
        return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
}

void NavMeshWorld::Impl::MeshProcess::process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                                              unsigned short* polyFlags)
{
    for (int i = 0; i < params->polyCount; ++i) {
        if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA)
            polyAreas[i] = NavMeshAreas::walkable;
        polyFlags[i] = polyAreas[i] < NavMeshAreas::areaCount ? static_cast<unsigned short>(1u << polyAreas[i]) : 0;
    }
}

NavMeshWorld::Impl::Impl()
{
    filterMasks[0] = NavMeshAreas::allAreas;
    filterCount = 1;
}

dtQueryFilter NavMeshWorld::Impl::FilterFor(int areaMask)
{
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xFFFFu));
    filter.setExcludeFlags(0);
    return filter;
}

Vec3 NavMeshWorld::Impl::PlacementExtents() const
{
    return {settings.agentRadius * 2.0f + 0.5f, settings.agentHeight, settings.agentRadius * 2.0f + 0.5f};
}

dtPolyRef NavMeshWorld::Impl::Nearest(Vec3 point, const dtQueryFilter& filter, Vec3& nearest) const
{
    if (!hasMesh)
        return 0;
    Vec3 extents = PlacementExtents();
    dtPolyRef ref = 0;
    query->findNearestPoly(ToDt(point), ToDt(extents), &filter, &ref, &nearest.x);
    return ref;
}

bool NavMeshWorld::Impl::NearestWithin(Vec3 point, float distance, const dtQueryFilter& filter, dtPolyRef& ref,
                                       Vec3& nearest) const
{
    // A polygon that a narrow box misses lies beside the point, more than the box's half width away across, and the
    // library ranks a polygon beside the point by its whole distance; the polygon it ranks first never ranks by more
    // than the distance to the point it gives. So a point found within half the narrow width is what the whole box
    // gives, the first of equals included (the narrow box meets its polygons in the same order), and the whole box,
    // which may reach across hundreds of tiles, is searched only when the narrow one finds nothing as near.
    const float narrow = std::min(distance, nav_mesh_world::narrowSearchHalfWidth);
    ref = 0;
    query->findNearestPoly(ToDt(point), ToDt(Vec3(narrow, distance, narrow)), &filter, &ref, &nearest.x);
    if (narrow == distance || (ref != 0 && glm::distance(point, nearest) < narrow * 0.5f))
        return ref != 0;
    ref = 0;
    query->findNearestPoly(ToDt(point), ToDt(Vec3(distance)), &filter, &ref, &nearest.x);
    return ref != 0;
}

NavMeshWorld::NavMeshWorld() : _impl(std::make_unique<Impl>()) {}

NavMeshWorld::~NavMeshWorld()
{
    // The move reads the crowd and the mesh; what it threw goes with them.
    Wait();
}

bool NavMeshWorld::Bake(const NavMeshSource& source, const NavMeshBuildSettings& settings)
{
    Wait();
    bool built = _impl->Build(source, settings);
    _impl->MakeCrowd(std::max(_impl->crowdCapacity, nav_mesh_world::firstCrowdCapacity), false);
    return built;
}

bool NavMeshWorld::HasMesh() const
{
    return _impl->hasMesh;
}

const NavMeshBuildSettings& NavMeshWorld::Settings() const
{
    return _impl->settings;
}

std::uint32_t NavMeshWorld::Revision() const
{
    return _impl->revision;
}

bool NavMeshWorld::SamplePosition(Vec3 source, NavMeshHit& hit, float maxDistance, int areaMask) const
{
    hit = {};
    hit.position = source;
    if (!nav_mesh_world::Finite(source) || !std::isfinite(maxDistance))
        return nav_mesh_world::Refuse("sample position");
    if (!_impl->hasMesh || maxDistance <= 0.0f)
        return false;
    dtQueryFilter filter = Impl::FilterFor(areaMask);
    dtPolyRef ref = 0;
    Vec3 nearest(0.0f);
    if (!_impl->NearestWithin(source, maxDistance, filter, ref, nearest))
        return false;
    float distance = glm::distance(source, nearest);
    if (distance > maxDistance)
        return false;
    unsigned char area = 0;
    _impl->mesh->getPolyArea(ref, &area);
    hit.position = nearest;
    hit.distance = distance;
    hit.mask = 1 << std::min<int>(area, 31);
    hit.hit = true;
    return true;
}

bool NavMeshWorld::CalculatePath(Vec3 source, Vec3 target, int areaMask, NavMeshPath& path) const
{
    path.ClearCorners();
    if (!nav_mesh_world::Finite(source) || !nav_mesh_world::Finite(target))
        return nav_mesh_world::Refuse("path end");
    dtQueryFilter filter = Impl::FilterFor(areaMask);
    Vec3 start(0.0f), end(0.0f);
    dtPolyRef startRef = _impl->Nearest(source, filter, start);
    dtPolyRef endRef = _impl->Nearest(target, filter, end);
    if (startRef == 0 || endRef == 0)
        return false;
    // The library writes into buffers of the largest size; the path keeps only what was found, so a path that is
    // planned again and again neither grows nor clears its lists to that size each time.
    thread_local std::array<dtPolyRef, nav_mesh_world::maxPathPolygons> foundPolygons;
    thread_local std::array<Vec3, nav_mesh_world::maxCorners> foundCorners;
    int count = 0;
    dtStatus status = _impl->query->findPath(startRef, endRef, ToDt(start), ToDt(end), &filter, foundPolygons.data(),
                                             &count, nav_mesh_world::maxPathPolygons);
    if (dtStatusFailed(status) || count == 0) {
        path.ClearCorners();
        return false;
    }
    std::vector<std::uint32_t>& polygons = path.EditPolygons();
    polygons.assign(foundPolygons.begin(), foundPolygons.begin() + count);
    bool partial = polygons.back() != endRef || dtStatusDetail(status, DT_PARTIAL_RESULT);
    Vec3 goal = end;
    if (polygons.back() != endRef)
        _impl->query->closestPointOnPoly(polygons.back(), ToDt(end), &goal.x, nullptr);
    std::vector<Vec3>& corners = path.EditCorners();
    int cornerCount = 0;
    _impl->query->findStraightPath(ToDt(start), ToDt(goal), polygons.data(), count, &foundCorners.front().x, nullptr,
                                   nullptr, &cornerCount, nav_mesh_world::maxCorners);
    corners.assign(foundCorners.begin(), foundCorners.begin() + std::clamp(cornerCount, 0, nav_mesh_world::maxCorners));
    if (corners.empty())
        corners.push_back(start);
    path.SetStatus(partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete);
    return true;
}

void NavMeshWorld::Impl::PlaceObstacle(Obstacle& obstacle)
{
    if (!cache || !mesh)
        return;
    // Grown by the agent radius, as the baked walls are, so that agents keep their bodies out of it, and by what the
    // outline may lose when the cache simplifies it (a round hole comes back as an inscribed polygon).
    float grow = settings.agentRadius + cache->getParams()->maxSimplificationError * cache->getParams()->cs;
    Vec3 half = obstacle.halfExtents + Vec3(grow, 0.0f, grow);
    dtStatus status =
        obstacle.box
            ? cache->addBoxObstacle(ToDt(obstacle.position), ToDt(half), obstacle.yaw, &obstacle.ref)
            : cache->addObstacle(ToDt(obstacle.position), obstacle.radius + grow, obstacle.height, &obstacle.ref);
    if (dtStatusFailed(status))
        obstacle.ref = 0;
    if (dtStatusDetail(status, DT_OUT_OF_MEMORY))
        Log::Error("navigation", "more obstacles than the mesh has room for ({})", settings.maxObstacles);
}

void NavMeshWorld::Impl::RetryObstacles()
{
    std::vector<NavObstacleId> waiting;
    waiting.swap(pendingObstacles);
    for (NavObstacleId id : waiting) {
        auto found = obstacles.find(id);
        if (found == obstacles.end())
            continue;
        PlaceObstacle(found->second);
        if (found->second.ref == 0 && cache)
            pendingObstacles.push_back(id);
    }
}

void NavMeshWorld::Impl::RebuildTiles()
{
    if (!cache || !mesh)
        return;
    // The cache takes a bounded number of requests per call; go on until every change is in the mesh.
    for (int i = 0; i < 64; ++i) {
        bool upToDate = false;
        cache->update(0.0f, mesh.get(), &upToDate);
        if (upToDate && pendingObstacles.empty())
            break;
        ++revision;
        RetryObstacles();
    }
}

NavObstacleId NavMeshWorld::AddCylinderObstacle(Vec3 bottom, float radius, float height)
{
    Wait();
    if (!nav_mesh_world::Finite(bottom) || !std::isfinite(radius) || !std::isfinite(height))
        return nav_mesh_world::Refuse("obstacle"), 0;
    Impl::Obstacle obstacle;
    obstacle.position = bottom;
    obstacle.radius = std::max(radius, 0.0f);
    obstacle.height = std::max(height, 0.0f);
    NavObstacleId id = _impl->nextObstacle++;
    _impl->obstacles.emplace(id, obstacle);
    _impl->pendingObstacles.push_back(id);
    _impl->RetryObstacles();
    return id;
}

NavObstacleId NavMeshWorld::AddBoxObstacle(Vec3 center, Vec3 halfExtents, float yawRadians)
{
    Wait();
    if (!nav_mesh_world::Finite(center) || !nav_mesh_world::Finite(halfExtents) || !std::isfinite(yawRadians))
        return nav_mesh_world::Refuse("obstacle"), 0;
    Impl::Obstacle obstacle;
    obstacle.box = true;
    obstacle.position = center;
    obstacle.halfExtents = glm::abs(halfExtents);
    obstacle.yaw = yawRadians;
    NavObstacleId id = _impl->nextObstacle++;
    _impl->obstacles.emplace(id, obstacle);
    _impl->pendingObstacles.push_back(id);
    _impl->RetryObstacles();
    return id;
}

void NavMeshWorld::RemoveObstacle(NavObstacleId id)
{
    Wait();
    auto found = _impl->obstacles.find(id);
    if (found == _impl->obstacles.end())
        return;
    if (found->second.ref != 0 && _impl->cache) {
        // The cache queues the removal; when its queue is full, rebuild first so that there is room.
        for (int i = 0; i < 8 && _impl->cache->removeObstacle(found->second.ref) == (DT_FAILURE | DT_BUFFER_TOO_SMALL);
             ++i)
            _impl->RebuildTiles();
    }
    std::erase(_impl->pendingObstacles, id);
    _impl->obstacles.erase(found);
}

void NavMeshWorld::Update(float dt)
{
    FinishUpdate();
    _impl->RebuildTiles();
    if (_impl->crowd && dt > 0.0f)
        _impl->crowd->update(dt, nullptr);
}

void NavMeshWorld::BeginUpdate(float dt)
{
    FinishUpdate();
    _impl->RebuildTiles();
    if (!_impl->crowd || !(dt > 0.0f))
        return;
    // The tiles are in place: from here to the end of the move, nothing changes the mesh.
    if (nav_mesh_world::MoveThreadAllowed() &&
        (nav_mesh_world::MoveThreadForced() || nav_mesh_world::ManyActive(*_impl->crowd))) {
        _impl->moveDt = dt;
        if (nav_mesh_world::Mover().Begin(&nav_mesh_world::MoveCrowd, _impl.get())) {
            _impl->moveWaited = false;
            _handedOut = true;
            return;
        }
    }
    _impl->crowd->update(dt, nullptr);
}

void NavMeshWorld::FinishUpdate()
{
    if (!_handedOut)
        return;
    WaitForMove();
    _handedOut = false;
    if (_impl->moveError)
        std::rethrow_exception(std::exchange(_impl->moveError, nullptr));
}

void NavMeshWorld::WaitForMove() const
{
    if (_impl->moveWaited)
        return;
    nav_mesh_world::Mover().Wait();
    _impl->moveWaited = true;
}

void NavMeshWorld::AllowStepThread(bool allowed)
{
    nav_mesh_world::MoveThreadAllowed() = allowed;
}

void NavMeshWorld::ForceStepThread(bool forced)
{
    nav_mesh_world::MoveThreadForced() = forced;
}

}  // namespace Engine
