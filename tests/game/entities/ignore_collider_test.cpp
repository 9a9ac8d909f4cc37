/*
 * Checks that IgnoreColliderManager lets its own colliders ignore those of an instigator and, on a
 * reset, puts each pair back as it was before. One manager is taken through setting, resetting and
 * setting again, with an instigator of two 3D colliders and one 2D collider and a shot with one of
 * each. Pairs in 3D and 2D are set, counted and reset apart from each other.
 */
#include "entity_test_support.h"

#include "game/entities/combat/ignore_collider_manager.h"
#include "game/entities/entity_info.h"

#include "engine/physics/collider.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_2d.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"

namespace ignore_collider_test {

using namespace entity_test_support;

class IgnoreColliderTest : public EntityNetTest {};

TEST_F(IgnoreColliderTest, TheInstigatorsCollidersIgnoreTheOwnOnesUntilResetToWhatTheyWere)
{
    // The instigator has a collider on its object and one on a child, of each dimension.
    Engine::Ref<TestEntity> instigator = Spawn(BareEntityAsset);
    Engine::SceneObject& body = instigator->Owner();
    Engine::SceneObject& arm = Engine::CreateObject("arm");
    // Only as a child of the body does the arm count as part of the instigator.
    arm.GetTransform().SetParent(&body.GetTransform(), false);
    Engine::Ref<Engine::Collider> bodyCollider =
        Engine::RefTo<Engine::Collider>(body.AddComponent<Engine::BoxCollider>());
    Engine::Ref<Engine::Collider> armCollider =
        Engine::RefTo<Engine::Collider>(arm.AddComponent<Engine::BoxCollider>());
    Engine::Ref<Engine::Collider2D> body2D =
        Engine::RefTo<Engine::Collider2D>(body.AddComponent<Engine::BoxCollider2D>());
    Engine::SceneObject& shot = Engine::CreateObject("shot");
    Engine::Ref<Engine::Collider> shotCollider =
        Engine::RefTo<Engine::Collider>(shot.AddComponent<Engine::SphereCollider>());
    Engine::Ref<Engine::Collider2D> shot2D =
        Engine::RefTo<Engine::Collider2D>(shot.AddComponent<Engine::CircleCollider2D>());
    // One pair ignored each other before: a reset must leave it so.
    Engine::Physics::IgnoreCollision(*armCollider, *shotCollider, true);

    // Only the object id is filled in, and the manager finds the colliders from it, so the
    // instigator had to be spawned.
    Korvane::EntityInfo who;
    who.ObjectId = instigator->GetObjectId();
    Korvane::IgnoreColliderManager manager({shotCollider}, {shot2D});
    manager.ResetAndSetIgnoreColliders(who);
    // Body and arm, each with the one shot collider; the pair that was ignored beforehand is
    // counted too.
    EXPECT_EQ(manager.IgnoredPairCount(), 2u);
    EXPECT_TRUE(Engine::Physics::GetIgnoreCollision(*bodyCollider, *shotCollider));
    EXPECT_TRUE(Engine::Physics::GetIgnoreCollision(*armCollider, *shotCollider));
    EXPECT_EQ(manager.IgnoredPair2DCount(), 0u) << "the 2D pairs are set apart";
    manager.ResetAndSetIgnoreCollider2Ds(who);
    EXPECT_TRUE(Engine::Physics2D::GetIgnoreCollision(*body2D, *shot2D));

    // An instigator that is no entity only restores.
    manager.ResetAndSetIgnoreColliders(Korvane::EntityInfo());
    EXPECT_EQ(manager.IgnoredPairCount(), 0u);
    EXPECT_FALSE(Engine::Physics::GetIgnoreCollision(*bodyCollider, *shotCollider));
    // This pair returns to its earlier state, which was ignoring, while the body's pair above is
    // released.
    EXPECT_TRUE(Engine::Physics::GetIgnoreCollision(*armCollider, *shotCollider));
    EXPECT_TRUE(Engine::Physics2D::GetIgnoreCollision(*body2D, *shot2D)) << "a 3D reset leaves the 2D pairs";
    manager.ResetIgnoreCollider2Ds();
    EXPECT_FALSE(Engine::Physics2D::GetIgnoreCollision(*body2D, *shot2D));

    // Without own colliders of a dimension nothing is set; a collider destroyed meanwhile is skipped on restore.
    Korvane::IgnoreColliderManager without({}, {});
    without.ResetAndSetIgnoreColliders(who);
    EXPECT_EQ(without.IgnoredPairCount(), 0u);
    // Sets both 3D pairs anew, so that one of them can lose its collider before the reset.
    manager.ResetAndSetIgnoreColliders(who);
    Engine::Destroy(arm);
    // The destroy is completed by this frame, so the reset meets a pair whose collider is gone.
    StepFrame(1.0 / 30);
    manager.ResetIgnoreColliders();
    EXPECT_EQ(manager.IgnoredPairCount(), 0u);
    // The missing arm does not keep the remaining pair from being restored.
    EXPECT_FALSE(Engine::Physics::GetIgnoreCollision(*bodyCollider, *shotCollider));
}

}  // namespace ignore_collider_test
