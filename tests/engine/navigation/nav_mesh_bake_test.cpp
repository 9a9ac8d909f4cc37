#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_types.h"
#include "navigation_fixture.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace Engine::Testing {
namespace {

struct Slab {
    float side;
    float thickness;
};

void PrintTo(const Slab& slab, std::ostream* out)
{
    *out << slab.side << " m wide, " << slab.thickness << " m thick";
}

class WideGround : public NavigationTest, public ::testing::WithParamInterface<Slab> {};

/// One box as wide as a whole field, its top at y = 0: every tile under it bakes, so an agent stands anywhere on it.
/// The slabs are far thinner than they are wide (the field of the load benchmark; a thin plate).
TEST_P(WideGround, BakesEveryTile)
{
    const Slab slab = GetParam();
    Box("field", Vec3(0.0f, -slab.thickness * 0.5f, 0.0f), Vec3(slab.side, slab.thickness, slab.side));
    const NavMeshBuildSettings settings;
    const float tileWorld = static_cast<float>(settings.tileSize) * settings.cellSize;
    const int tiles = static_cast<int>(std::ceil(slab.side / tileWorld));
    const float low = -slab.side * 0.5f;
    const float high = slab.side * 0.5f - 1.0f;
    int missing = 0;
    for (int ty = 0; ty < tiles; ++ty)
        for (int tx = 0; tx < tiles; ++tx) {
            // The middle of the tile's part of the field, kept off the field's far edges by more than a radius.
            float x0 = low + static_cast<float>(tx) * tileWorld;
            float z0 = low + static_cast<float>(ty) * tileWorld;
            Vec3 probe((x0 + std::min(x0 + tileWorld, high)) * 0.5f, 1.0f,
                       (z0 + std::min(z0 + tileWorld, high)) * 0.5f);
            NavMeshHit hit;
            bool found = NavMesh::SamplePosition(probe, hit, 1.5f) && std::abs(hit.position.x - probe.x) < 0.5f &&
                         std::abs(hit.position.z - probe.z) < 0.5f && std::abs(hit.position.y) < 0.3f;
            missing += found ? 0 : 1;
        }
    EXPECT_EQ(missing, 0) << "tiles without ground of " << tiles * tiles;
}

INSTANTIATE_TEST_SUITE_P(Slabs, WideGround, ::testing::Values(Slab{897.0f, 1.0f}, Slab{120.0f, 0.1f}));

}  // namespace
}  // namespace Engine::Testing
