/*
 * Bakes a level's triangles into a Detour tile cache of compressed height layers and, from those,
 * a navigation mesh. Control starts in NavMeshWorld::Impl::Build, which drops the previous bake,
 * has MakeSoup check and flatten the input, and derives one Recast configuration shared by all
 * tiles. TileBuilder then voxelises the tile columns one by one and adds their layers to the
 * cache. When that pass is over, the cache turns its layers into mesh polygons. Last, the query is
 * bound to the new mesh and the known obstacles are queued again, since their old references died
 * with the old cache.
 */
#include "engine/base/log.h"
#include "engine/navigation/nav_mesh_world_impl.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine {

namespace nav_mesh_bake {

// An average, not a limit per column: it sizes one pool for the whole level, so a column with six
// overlapping floors fits as long as others use fewer than four.
constexpr int layersPerTile = 4;

// Lets unique_ptr return Recast's objects through Recast's own free functions, so the early
// returns in TileBuilder::Build leak nothing.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* field) const { rcFreeHeightField(field); }
    void operator()(rcCompactHeightfield* field) const { rcFreeCompactHeightfield(field); }
    void operator()(rcHeightfieldLayerSet* layers) const { rcFreeHeightfieldLayerSet(layers); }
};

int NextPowerOfTwo(int value)
{
    int power = 1;
    while (power < value)
        power <<= 1;
    return power;
}

// Smallest number of bits whose power of two reaches `value`: 64 gives 6, 1 gives 0.
int Log2(int value)
{
    int bits = 0;
    while ((1 << bits) < value)
        ++bits;
    return bits;
}

/// The triangles as Recast takes them, with each one's box for picking the ones a tile needs.
struct Soup {
    std::vector<float> vertices;
    std::vector<int> triangles;
    // Four floats per triangle in the order of `triangles`, so triangle t has its box at t * 4 and
    // its indices at t * 3.
    std::vector<float> boxes;  ///< min x, min z, max x, max z per triangle.
    /// Footprint (convex, as x 0 z triples), floor and top of each solid piece.
    struct Solid {
        std::vector<float> footprint;
        float bottom = 0.0f;
        float top = 0.0f;
        float box[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    };
    std::vector<Solid> solids;
    float bmin[3] = {0.0f, 0.0f, 0.0f};
    float bmax[3] = {0.0f, 0.0f, 0.0f};
};

/// The convex hull of the points seen from above (monotone chain), counter-clockwise in x-z.
Soup::Solid MakeSolid(std::span<const Vec3> points)
{
    // Needs at least one point, because the upper chain starts from flat.size() - 1; MakeSoup
    // passes three or more. Height is reduced to the lowest and highest y, so a slanted piece
    // counts as an upright prism.
    std::vector<Vec2> flat;
    flat.reserve(points.size());
    Soup::Solid solid;
    solid.bottom = 1e30f;
    solid.top = -1e30f;
    for (const Vec3& point : points) {
        flat.emplace_back(point.x, point.z);
        solid.bottom = std::min(solid.bottom, point.y);
        solid.top = std::max(solid.top, point.y);
    }
    std::sort(flat.begin(), flat.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Twice the signed area of o, a, b: positive for a left turn, zero when they lie on a line.
    // Popping on zero also drops duplicates and points along an edge: for (0,0), (1,0), (2,0) the
    // middle one goes.
    auto turn = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<Vec2> hull(flat.size() * 2);
    std::size_t count = 0;
    for (std::size_t i = 0; i < flat.size(); ++i) {
        while (count >= 2 && turn(hull[count - 2], hull[count - 1], flat[i]) <= 0.0f)
            --count;
        hull[count++] = flat[i];
    }
    // Walks back for the other side of the hull. `lower` keeps the finished first chain, including
    // its last point, from being popped.
    for (std::size_t i = flat.size() - 1, lower = count + 1; i-- > 0;) {
        while (count >= lower && turn(hull[count - 2], hull[count - 1], flat[i]) <= 0.0f)
            --count;
        hull[count++] = flat[i];
    }
    // The walk back ends on the starting point, so the repeated corner is cut. Points all on one
    // line leave two corners, which TileBuilder::Build later skips as having no area.
    hull.resize(count > 1 ? count - 1 : count);
    solid.box[0] = solid.box[1] = 1e30f;
    solid.box[2] = solid.box[3] = -1e30f;
    for (Vec2 corner : hull) {
        solid.footprint.insert(solid.footprint.end(), {corner.x, 0.0f, corner.y});
        solid.box[0] = std::min(solid.box[0], corner.x);
        solid.box[1] = std::min(solid.box[1], corner.y);
        solid.box[2] = std::max(solid.box[2], corner.x);
        solid.box[3] = std::max(solid.box[3], corner.y);
    }
    return solid;
}

// Returns false for empty or broken input, possibly with `soup` half filled, so the caller must
// then discard it. Indices beyond the last full triple are ignored.
bool MakeSoup(const NavMeshSource& source, Soup& soup)
{
    std::size_t count = source.indices.size() / 3;
    if (count == 0 || source.vertices.empty())
        return false;
    soup.vertices.reserve(source.vertices.size() * 3);
    for (const Vec3& vertex : source.vertices) {
        if (!std::isfinite(vertex.x) || !std::isfinite(vertex.y) || !std::isfinite(vertex.z)) {
            Log::Error("navigation", "refused to bake a non-finite vertex");
            return false;
        }
        soup.vertices.insert(soup.vertices.end(), {vertex.x, vertex.y, vertex.z});
    }
    rcCalcBounds(soup.vertices.data(), static_cast<int>(source.vertices.size()), soup.bmin, soup.bmax);
    for (std::size_t t = 0; t < count; ++t) {
        float box[4] = {1e30f, 1e30f, -1e30f, -1e30f};
        for (int k = 0; k < 3; ++k) {
            std::uint32_t index = source.indices[t * 3 + static_cast<std::size_t>(k)];
            // Recast indexes the vertex array without checking, so a bad index has to be stopped
            // here.
            if (index >= source.vertices.size()) {
                Log::Error("navigation", "a baked triangle names vertex {} of {}", index, source.vertices.size());
                return false;
            }
            soup.triangles.push_back(static_cast<int>(index));
            const Vec3& v = source.vertices[index];
            box[0] = std::min(box[0], v.x);
            box[1] = std::min(box[1], v.z);
            box[2] = std::max(box[2], v.x);
            box[3] = std::max(box[3], v.z);
        }
        soup.boxes.insert(soup.boxes.end(), box, box + 4);
    }
    // A solid is a consecutive run of the source's vertices. One with fewer than three, or running
    // past the end, is left out without failing the bake.
    for (const NavMeshSolid& solid : source.solids)
        if (solid.vertexCount >= 3 && solid.firstVertex + solid.vertexCount <= source.vertices.size())
            soup.solids.push_back(MakeSolid(source.vertices.subspan(solid.firstVertex, solid.vertexCount)));
    return true;
}

struct TileBuilder {
    // Held by reference, so the soup must outlive the builder.
    const Soup& soup;
    rcConfig config{};
    rcContext context{false};
    // Vertex indices of the current tile's triangles, three each, pointing into the full vertex
    // array. Like `areas`, it is kept between tiles to reuse its memory.
    std::vector<int> picked;
    std::vector<unsigned char> areas;

    /// Rasterises one tile column and adds its layers to the cache.
    bool Build(dtTileCache& cache, const dtTileCacheParams& params, int tx, int ty)
    {
        // Only x and z change per tile; the height range stays that of the level. The border on
        // each side lets erosion and filtering see past the edge. With 64 cells of 0.25 and a
        // border of 6, tile 1 spans 14.5 to 33.5 from the origin: 19 units, or the 76 cells of
        // config.width.
        rcConfig tile = config;
        float tileWorld = static_cast<float>(config.tileSize) * config.cs;
        tile.bmin[0] =
            params.orig[0] + static_cast<float>(tx) * tileWorld - static_cast<float>(config.borderSize) * config.cs;
        tile.bmin[2] =
            params.orig[2] + static_cast<float>(ty) * tileWorld - static_cast<float>(config.borderSize) * config.cs;
        tile.bmax[0] =
            params.orig[0] + static_cast<float>(tx + 1) * tileWorld + static_cast<float>(config.borderSize) * config.cs;
        tile.bmax[2] =
            params.orig[2] + static_cast<float>(ty + 1) * tileWorld + static_cast<float>(config.borderSize) * config.cs;
        picked.clear();
        std::size_t count = soup.boxes.size() / 4;
        for (std::size_t t = 0; t < count; ++t) {
            const float* box = &soup.boxes[t * 4];
            if (box[0] <= tile.bmax[0] && box[2] >= tile.bmin[0] && box[1] <= tile.bmax[2] && box[3] >= tile.bmin[2])
                picked.insert(picked.end(), &soup.triangles[t * 3], &soup.triangles[t * 3] + 3);
        }
        // A column without geometry is a success that adds no layers.
        if (picked.empty())
            return true;
        int triangles = static_cast<int>(picked.size() / 3);
        int vertexCount = static_cast<int>(soup.vertices.size() / 3);
        std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
        if (!solid ||
            !rcCreateHeightfield(&context, *solid, tile.width, tile.height, tile.bmin, tile.bmax, tile.cs, tile.ch))
            return false;
        // Must be cleared for each tile: the marking below sets only the triangles that are flat
        // enough and leaves the others as they were, which would be values of the previous tile.
        areas.assign(static_cast<std::size_t>(triangles), 0);
        rcMarkWalkableTriangles(&context, tile.walkableSlopeAngle, soup.vertices.data(), vertexCount, picked.data(),
                                triangles, areas.data());
        if (!rcRasterizeTriangles(&context, soup.vertices.data(), vertexCount, picked.data(), areas.data(), triangles,
                                  *solid, tile.walkableClimb))
            return false;
        // The order matters: this filter can make spans walkable, such as a kerb within climbing
        // height, while the next two only take walkability away and so must judge its result.
        rcFilterLowHangingWalkableObstacles(&context, tile.walkableClimb, *solid);
        rcFilterLedgeSpans(&context, tile.walkableHeight, tile.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&context, tile.walkableHeight, *solid);
        std::unique_ptr<rcCompactHeightfield, HeightfieldDeleter> compact(rcAllocCompactHeightfield());
        if (!compact || !rcBuildCompactHeightfield(&context, tile.walkableHeight, tile.walkableClimb, *solid, *compact))
            return false;
        // Ground inside a solid piece (a floor running under a pillar) is not ground; its top stays walkable.
        float below = static_cast<float>(tile.walkableClimb) * tile.ch;
        // Runs before the erosion so that the agent's radius is also kept clear around the piece.
        // With a climb of 0.75, a pillar from 0 to 3 blocks floors between -0.75 and 2.625: the
        // ground at 0 goes, the top at 3 stays. Pieces no higher than the climb are left alone, as
        // the agent can step onto them.
        for (const Soup::Solid& solid : soup.solids)
            if (solid.footprint.size() >= 9 && solid.box[0] <= tile.bmax[0] && solid.box[2] >= tile.bmin[0] &&
                solid.box[1] <= tile.bmax[2] && solid.box[3] >= tile.bmin[2] && solid.top - solid.bottom > below)
                rcMarkConvexPolyArea(&context, solid.footprint.data(), static_cast<int>(solid.footprint.size() / 3),
                                     solid.bottom - below, solid.top - below * 0.5f, RC_NULL_AREA, *compact);
        if (!rcErodeWalkableArea(&context, tile.walkableRadius, *compact))
            return false;
        // Splits floors lying above one another into separate flat grids, as a cache layer holds
        // one height per cell. The border is cut off here, leaving tileSize cells a side.
        std::unique_ptr<rcHeightfieldLayerSet, HeightfieldDeleter> layers(rcAllocHeightfieldLayerSet());
        if (!layers || !rcBuildHeightfieldLayers(&context, *compact, tile.borderSize, tile.walkableHeight, *layers))
            return false;
        for (int i = 0; i < std::min(layers->nlayers, 255); ++i) {
            const rcHeightfieldLayer& layer = layers->layers[i];
            dtTileCacheLayerHeader header{};
            header.magic = DT_TILECACHE_MAGIC;
            header.version = DT_TILECACHE_VERSION;
            header.tx = tx;
            header.ty = ty;
            header.tlayer = i;
            std::memcpy(header.bmin, layer.bmin, sizeof(header.bmin));
            std::memcpy(header.bmax, layer.bmax, sizeof(header.bmax));
            // Sizes are stored in single bytes, which is why Impl::Build clamps the tile size to
            // 240.
            header.width = static_cast<unsigned char>(layer.width);
            header.height = static_cast<unsigned char>(layer.height);
            header.minx = static_cast<unsigned char>(layer.minx);
            header.maxx = static_cast<unsigned char>(layer.maxx);
            header.miny = static_cast<unsigned char>(layer.miny);
            header.maxy = static_cast<unsigned char>(layer.maxy);
            header.hmin = static_cast<unsigned short>(layer.hmin);
            header.hmax = static_cast<unsigned short>(layer.hmax);
            unsigned char* data = nullptr;
            int size = 0;
            if (dtStatusFailed(dtBuildTileCacheLayer(cache.getCompressor(), &header, layer.heights, layer.areas,
                                                     layer.cons, &data, &size)))
                return false;
            // On success the cache owns `data` and frees it with the tile; on failure it is still
            // ours to free. A refused layer is only logged, and the tile's other layers are still
            // tried.
            if (dtStatusFailed(cache.addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
                dtFree(data);
                Log::Warning("navigation", "tile {},{} has more layers than the mesh has room for", tx, ty);
            }
        }
        return true;
    }
};

}  // namespace nav_mesh_bake

// Replaces the current bake, even when the new one fails: `revision` has then moved on and the old
// mesh is gone. The result is also false when everything ran but no polygon came out.
bool NavMeshWorld::Impl::Build(const NavMeshSource& source, const NavMeshBuildSettings& buildSettings)
{
    settings = buildSettings;
    mesh.reset();
    cache.reset();
    hasMesh = false;
    ++revision;
    // The references belong to the cache just destroyed. The obstacles themselves stay and are
    // queued again at the end.
    for (auto& [id, obstacle] : obstacles)
        obstacle.ref = 0;
    pendingObstacles.clear();

    nav_mesh_bake::Soup soup;
    if (!nav_mesh_bake::MakeSoup(source, soup))
        return false;
    const float cs = std::max(settings.cellSize, 0.01f);
    const float ch = std::max(settings.cellHeight, 0.01f);
    const int tileSize = std::clamp(settings.tileSize, 16, 240);

    nav_mesh_bake::TileBuilder builder{soup};
    rcConfig& config = builder.config;
    config.cs = cs;
    config.ch = ch;
    config.walkableSlopeAngle = std::clamp(settings.agentSlope, 0.0f, 89.0f);
    // Rounding is on the cautious side: height and radius up, climb down. With cells of 0.25, a
    // height of 1.9 becomes 8, a climb of 0.9 becomes 3 and a radius of 0.6 becomes 3.
    config.walkableHeight = static_cast<int>(std::ceil(std::max(settings.agentHeight, ch) / ch));
    config.walkableClimb = static_cast<int>(std::floor(std::max(settings.agentClimb, 0.0f) / ch));
    config.walkableRadius = static_cast<int>(std::ceil(std::max(settings.agentRadius, 0.0f) / cs));
    config.maxEdgeLen = static_cast<int>(12.0f / cs);
    config.maxSimplificationError = 1.3f;
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    config.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    config.tileSize = tileSize;
    config.borderSize = config.walkableRadius + 3;
    config.width = tileSize + config.borderSize * 2;
    config.height = tileSize + config.borderSize * 2;
    config.detailSampleDist = cs * 6.0f;
    config.detailSampleMaxError = ch;
    std::memcpy(config.bmin, soup.bmin, sizeof(config.bmin));
    std::memcpy(config.bmax, soup.bmax, sizeof(config.bmax));
    config.bmax[1] += settings.agentHeight;

    int gridWidth = 0, gridHeight = 0;
    rcCalcGridSize(soup.bmin, soup.bmax, cs, &gridWidth, &gridHeight);
    // Rounds up so that a partly filled last tile counts: 130 cells at 64 a tile make 3 tiles.
    const int tilesX = (gridWidth + tileSize - 1) / tileSize;
    const int tilesY = (gridHeight + tileSize - 1) / tileSize;
    // Multiplied as long long, so a huge level is refused here before the int product for maxTiles
    // could overflow. 512 by 512 tiles just pass.
    if (static_cast<long long>(tilesX) * tilesY * nav_mesh_bake::layersPerTile > (1 << 20)) {
        Log::Error("navigation", "a level of {} by {} tiles is too large to bake", tilesX, tilesY);
        return false;
    }

    dtTileCacheParams params{};
    std::memcpy(params.orig, soup.bmin, sizeof(params.orig));
    params.cs = cs;
    params.ch = ch;
    params.width = tileSize;
    params.height = tileSize;
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    params.maxSimplificationError = config.maxSimplificationError;
    params.maxTiles = tilesX * tilesY * nav_mesh_bake::layersPerTile;
    params.maxObstacles = std::max(settings.maxObstacles, 1);
    cache.reset(dtAllocTileCache());
    // The cache keeps pointers to these three members, so they must live as long as it does.
    if (!cache || dtStatusFailed(cache->init(&params, &allocator, &compressor, &process))) {
        Log::Error("navigation", "could not set up the tile cache");
        cache.reset();
        return false;
    }

    // Tile and polygon indices share 22 bits, leaving 10 of a 32-bit reference for the salt, the
    // least Detour accepts. 48 layers round up to 64 tiles, or 6 bits, leaving 16 bits for 65536
    // polygons a tile. At the cap of 14 bits, 256 polygons remain.
    int tileBits = std::min(nav_mesh_bake::Log2(nav_mesh_bake::NextPowerOfTwo(params.maxTiles)), 14);
    dtNavMeshParams meshParams{};
    std::memcpy(meshParams.orig, soup.bmin, sizeof(meshParams.orig));
    meshParams.tileWidth = static_cast<float>(tileSize) * cs;
    meshParams.tileHeight = static_cast<float>(tileSize) * cs;
    meshParams.maxTiles = 1 << tileBits;
    meshParams.maxPolys = 1 << (22 - tileBits);
    mesh.reset(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&meshParams))) {
        Log::Error("navigation", "could not set up the navigation mesh");
        mesh.reset();
        cache.reset();
        return false;
    }

    // A failed tile is logged and leaves a gap; the rest of the level still bakes.
    for (int ty = 0; ty < tilesY; ++ty)
        for (int tx = 0; tx < tilesX; ++tx)
            if (!builder.Build(*cache, params, tx, ty))
                Log::Error("navigation", "tile {},{} did not bake", tx, ty);
    for (int ty = 0; ty < tilesY; ++ty)
        for (int tx = 0; tx < tilesX; ++tx)
            cache->buildNavMeshTilesAt(tx, ty, mesh.get());

    // The query object is reused between bakes and bound anew to each mesh; 4096 is the size of
    // its search node pool.
    if (!query)
        query.reset(dtAllocNavMeshQuery());
    query->init(mesh.get(), 4096);
    // The const reference selects the public getTile; the overload for a non-const mesh is private
    // in Detour.
    const dtNavMesh& built = *mesh;
    for (int i = 0; i < built.getMaxTiles() && !hasMesh; ++i) {
        const dtMeshTile* tile = built.getTile(i);
        hasMesh = tile != nullptr && tile->header != nullptr && tile->header->polyCount > 0;
    }
    for (auto& [id, obstacle] : obstacles)
        pendingObstacles.push_back(id);
    RetryObstacles();
    return hasMesh;
}

}  // namespace Engine
