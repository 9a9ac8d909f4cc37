/*
 * Checks how two weapon attachments act on the scene. The scope swaps its optic and optional
 * objects for the lens when aiming starts and back when it stops, and the muzzle hands one
 * transform to its launch effects as their container. Both tests also cover the attachment with
 * its references or effects absent.
 */
#include "game/models/attachments/muzzle_entity.h"
#include "game/models/attachments/scope_entity.h"

#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

namespace attachments_test {

class AttachmentsTest : public Engine::Testing::SceneTest {};

TEST_F(AttachmentsTest, AScopeSwitchesTheObjectsItHasBetweenNormalAndAimingViews)
{
    Engine::SceneObject& optic = Engine::CreateObject("optic");
    Engine::SceneObject& lens = Engine::CreateObject("lens");
    Engine::SceneObject& rail = Engine::CreateObject("rail");
    Engine::SceneObject& weapon = Engine::CreateObject("weapon");
    auto& scope = weapon.AddComponent<Korvane::ScopeEntity>();
    scope.Optic = Engine::Ref<Engine::SceneObject>(optic);
    scope.Lens = Engine::Ref<Engine::SceneObject>(lens);
    scope.OptionalObjectHide = {Engine::Ref<Engine::SceneObject>(rail)};
    // Each enabling shows the normal view.
    scope.SetEnabled(false);
    // The component was added before its objects were assigned, so it is switched off and on to
    // apply the normal view to them.
    scope.SetEnabled(true);
    EXPECT_TRUE(optic.ActiveSelf());
    EXPECT_FALSE(lens.ActiveSelf());
    EXPECT_TRUE(rail.ActiveSelf());

    scope.SetAdsOn(true);
    EXPECT_FALSE(optic.ActiveSelf());
    EXPECT_TRUE(lens.ActiveSelf());
    EXPECT_FALSE(rail.ActiveSelf());
    EXPECT_EQ(scope.ObjectsToHide().size(), 1u);

    // Without an optic or a lens only the rest is switched.
    scope.Optic = nullptr;
    scope.Lens = nullptr;
    scope.SetAdsOn(false);
    EXPECT_TRUE(rail.ActiveSelf());
    // The lens is still active from aiming: with its reference cleared, the scope can no longer
    // reach it, while the rail in OptionalObjectHide is shown again.
    EXPECT_TRUE(lens.ActiveSelf());
}

TEST_F(AttachmentsTest, AMuzzlePutsEveryLaunchEffectAtTheGivenContainer)
{
    Engine::SceneObject& barrel = Engine::CreateObject("barrel");
    auto& muzzle = Engine::CreateObject("muzzle").AddComponent<Korvane::MuzzleEntity>();
    muzzle.SetContainerOfEffects(Engine::Ref<Engine::Transform>(barrel.GetTransform()));  // none yet: nothing
    muzzle.poolingWeaponLaunchEffects.resize(2);
    muzzle.SetContainerOfEffects(Engine::Ref<Engine::Transform>(barrel.GetTransform()));
    // The container goes to both effects, not just the first.
    for (const Korvane::GameEffectPoolContainer& effect : muzzle.poolingWeaponLaunchEffects)
        EXPECT_EQ(effect.container, Engine::Ref<Engine::Transform>(barrel.GetTransform()));
}

}  // namespace attachments_test
