/*
 * Checks that the buffer-filling physics queries, in 3D and 2D, make no heap allocation once they
 * have run before. Each test fills a grid of crates, runs one frame, calls a fixed set of queries
 * once to warm up, and then compares the program's allocation count around a second, identical
 * call.
 */
#include "engine/physics/physics.h"
#include "engine/physics/physics_2d.h"
#include "physics_fixture.h"

#include "support/allocation_hook.h"

#include <array>

namespace Engine::Testing {
namespace {

// Every allocation of the program counts.
class QueryAllocationTest : public PhysicsTest {};

TEST_F(QueryAllocationTest, BufferQueriesAllocateNothingOnceWarm)
{
    // Ten crates along x and five rows along z: crate 23 stands at (3, 0, 2).
    for (int i = 0; i < 50; ++i)
        Box("crate", Vec3(static_cast<float>(i % 10), 0.0f, static_cast<float>(i / 10)), Vec3(0.5f));
    Box("zone", Vec3(3.0f, 0.0f, 3.0f), Vec3(2.0f)).SetIsTrigger(true);
    Frame(0.02);
    std::array<RaycastHit, 8> hits;
    std::array<Ref<Collider>, 8> found;
    auto queries = [&] {
        RaycastHit hit;
        Physics::Raycast(Vec3(-1.0f, 0.0f, 2.0f), Vec3(1.0f, 0.0f, 0.0f), hit);
        // The row at z = 2 holds ten crates, more than the eight slots of the buffer, so the
        // capped path is measured too.
        Physics::RaycastNonAlloc(Vec3(-1.0f, 0.0f, 2.0f), Vec3(1.0f, 0.0f, 0.0f), hits);
        Physics::SphereCastNonAlloc(Vec3(-1.0f, 0.0f, 2.0f), 0.3f, Vec3(1.0f, 0.0f, 0.0f), hits);
        Physics::BoxCastNonAlloc(Vec3(-1.0f, 0.0f, 2.0f), Vec3(0.2f), Vec3(1.0f, 0.0f, 0.0f), hits,
                                 Quat(1.0f, 0.0f, 0.0f, 0.0f));
        // Twelve crate centres lie within 2 of this point, so this buffer overflows as well.
        Physics::OverlapSphereNonAlloc(Vec3(3.0f, 0.0f, 3.0f), 2.0f, found);
        Physics::OverlapBoxNonAlloc(Vec3(3.0f, 0.0f, 3.0f), Vec3(1.0f), found, Quat(1.0f, 0.0f, 0.0f, 0.0f));
        Physics::CheckSphere(Vec3(3.0f, 0.0f, 3.0f), 1.0f);
    };
    queries();  // warm: the world's pools and scratch buffers
    // Read after the first round, so what that round allocated stays out of the difference.
    const std::uint64_t allocated = AllocationHook::ProgramAllocations();
    queries();
    EXPECT_EQ(AllocationHook::ProgramAllocations() - allocated, 0u);
}

TEST_F(QueryAllocationTest, BufferQueriesIn2DAllocateNothingOnceWarm)
{
    // The same grid laid in the xy plane: crate 23 stands at (3, 2).
    for (int i = 0; i < 50; ++i) {
        SceneObject& crate = CreateObject("crate");
        crate.GetTransform().SetPosition(Vec3(static_cast<float>(i % 10), static_cast<float>(i / 10), 0.0f));
        crate.AddComponent<BoxCollider2D>().SetSize(Vec2(0.5f));
    }
    Frame(0.02);
    std::array<RaycastHit2D, 8> hits;
    std::array<Ref<Collider2D>, 8> found;
    auto queries = [&] {
        RaycastHit2D hit;
        Physics2D::Raycast(Vec2(-1.0f, 2.0f), Vec2(1.0f, 0.0f), hit);
        Physics2D::RaycastNonAlloc(Vec2(-1.0f, 2.0f), Vec2(1.0f, 0.0f), hits);
        // Start and end are one point, so a line of no length is covered too.
        Physics2D::LinecastNonAlloc(Vec2(3.0f, 3.0f), Vec2(3.0f, 3.0f), hits);
        Physics2D::CircleCastNonAlloc(Vec2(-1.0f, 2.0f), 0.3f, Vec2(1.0f, 0.0f), hits);
        Physics2D::BoxCastNonAlloc(Vec2(-1.0f, 2.0f), Vec2(0.4f), 30.0f, Vec2(1.0f, 0.0f), hits);
        Physics2D::OverlapCircleNonAlloc(Vec2(3.0f, 3.0f), 2.0f, found);
        Physics2D::OverlapBoxNonAlloc(Vec2(3.0f, 3.0f), Vec2(2.0f), 45.0f, found);
    };
    queries();
    // Both rounds must ask the same things, or the second could need memory the first never
    // claimed.
    const std::uint64_t allocated = AllocationHook::ProgramAllocations();
    queries();
    EXPECT_EQ(AllocationHook::ProgramAllocations() - allocated, 0u);
}

}  // namespace
}  // namespace Engine::Testing
