/*
 * Counts heap allocations around the physics queries to keep them free of any once their buffers
 * exist. One test repeats the same set of 3D and 2D queries and measures the second run; the other
 * drops query objects and expects new ones of equal size to reuse their buffers.
 */
#include "engine/physics/collider.h"
#include "engine/physics/collider_2d.h"
#include "engine/scene/object_lifetime.h"
#include "game/core/physic_functions.h"
#include "support/allocation_hook.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

namespace Korvane {
namespace {

namespace AllocationHook = Engine::Testing::AllocationHook;
using Engine::Testing::SceneTest;
// Every allocation of the program counts.
class PhysicAllocationTest : public SceneTest {};

TEST_F(PhysicAllocationTest, QueryObjectsAllocateNothingOnceWarm)
{
    // A grid of five by four along x and z. The 2D boxes ignore z, so four of them share each
    // spot. The overlap queries can reach all twenty, more than the 8 entries asked for below, so
    // full buffers are covered too.
    for (int i = 0; i < 20; ++i) {
        Engine::SceneObject& object = Engine::CreateObject("crate");
        object.GetTransform().SetPosition({static_cast<float>(i % 5), 0.0f, static_cast<float>(i / 5)});
        object.AddComponent<Engine::BoxCollider>().SetSize(Engine::Vec3(0.5f));
        object.AddComponent<Engine::BoxCollider2D>().SetSize(Engine::Vec2(0.5f));
    }
    StepFrame();
    PhysicFunctions query(8);
    PhysicFunctions2D flat(8);
    PhysicRaycastResult result;
    auto queries = [&] {
        query.SingleRaycast(Engine::Vec3(-1.0f, 0.0f, 2.0f), Engine::Vec3(6.0f, 0.0f, 2.0f), result, 0xFFFFFFFFu);
        query.Raycast(Engine::Vec3(-1.0f, 0.0f, 2.0f), Engine::Vec3(6.0f, 0.0f, 2.0f), 0xFFFFFFFFu);
        query.RaycastDown(Engine::Vec3(2.0f, 3.0f, 2.0f), 0xFFFFFFFFu, 10.0f);
        query.OverlapObjects(Engine::Vec3(2.0f, 0.0f, 2.0f), 3.0f, 0xFFFFFFFFu, true);
        query.OverlapObjects(Engine::Vec3(2.0f, 0.0f, 2.0f), 3.0f, 0xFFFFFFFFu, false);
        flat.SingleRaycast(Engine::Vec3(-1.0f, 0.0f, 0.0f), Engine::Vec3(6.0f, 0.0f, 0.0f), result, 0xFFFFFFFFu);
        flat.Raycast(Engine::Vec3(-1.0f, 0.0f, 0.0f), Engine::Vec3(6.0f, 0.0f, 0.0f), 0xFFFFFFFFu);
        flat.RaycastDown(Engine::Vec3(2.0f, 0.0f, 0.0f), 0xFFFFFFFFu);
        flat.OverlapObjects(Engine::Vec3(2.0f, 0.0f, 0.0f), 3.0f, 0xFFFFFFFFu, true);
    };
    // The first run may allocate while things warm up; only the identical second run is measured.
    queries();
    // The counter covers the whole program, so anything added between the two readings counts as
    // well.
    const std::uint64_t allocated = AllocationHook::ProgramAllocations();
    queries();
    EXPECT_EQ(AllocationHook::ProgramAllocations() - allocated, 0u);
}

TEST_F(PhysicAllocationTest, AQueryObjectMadeAfterOneOfItsSizeWasDroppedAllocatesNoBuffers)
{
    for (int round = 0; round < 3; ++round) {
        {
            // Two ways of giving buffers up: one object is cleaned explicitly and then destroyed,
            // the other only destroyed. The sizes match those requested below, which is what makes
            // reuse possible.
            PhysicFunctions cleaned(128);
            PhysicFunctions destroyed(64);
            cleaned.Clean();
        }
        // Read after the inner scope has closed, since the second object gives its buffers up only
        // in its destructor.
        const std::uint64_t allocated = AllocationHook::ProgramAllocations();
        {
            PhysicFunctions find(128);
            PhysicFunctions attack(64);
            EXPECT_EQ(AllocationHook::ProgramAllocations() - allocated, 0u) << round;
            EXPECT_EQ(find.OverlapObjects(Engine::Vec3(0.0f), 1.0f, 0xFFFFFFFFu), 0) << round;
        }
    }
}

}  // namespace
}  // namespace Korvane
