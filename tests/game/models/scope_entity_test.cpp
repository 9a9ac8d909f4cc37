/*
 * Checks how a ScopeEntity switches objects when aiming starts and ends through SetAdsOn. The
 * first test puts the scope below an object with an EquipmentEntity, so the scope registers there
 * and also switches the weapon's own objects. The second leaves it without such a parent and
 * expects a logged error, while its own lens still switches.
 */
#include "model_fixture.h"

#include "game/models/equipment/base_equipment_entity.h"
#include "game/models/equipment/weapon_parts.h"

#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include "support/logged_errors.h"

#include <gtest/gtest.h>

namespace Korvane::ModelsTests {
namespace {

using ScopeEntityTest = ModelTest;

TEST_F(ScopeEntityTest, AimingSwapsOpticAndLensAndHidesTheWeaponsObjectsFoundAbove)
{
    Engine::SceneObject& weapon = Engine::CreateObject("rifle");
    Engine::Ref<EquipmentEntity> equipment = weapon.AddComponent<EquipmentEntity>();
    Engine::Ref<Engine::SceneObject> cover = Engine::CreateObject("front sight", weapon.GetTransform());
    equipment->objectsToHideWhenAttachedScopeOn = {cover};
    Engine::SceneObject& optic = Engine::CreateObject("scope", weapon.GetTransform());
    Engine::Ref<Engine::SceneObject> glass = Engine::CreateObject("optic", optic.GetTransform());
    Engine::Ref<Engine::SceneObject> lens = Engine::CreateObject("lens", optic.GetTransform());
    Engine::Ref<Engine::SceneObject> cap = Engine::CreateObject("cap", optic.GetTransform());
    // Hidden beforehand, so the check below passes only if adding the scope shows it again.
    cover->SetActive(false);
    Engine::Ref<ScopeEntity> scope = optic.AddComponent<ScopeEntity>();
    EXPECT_EQ(equipment->scopeEntity, scope) << "an enabled scope registers with the weapon above it";
    EXPECT_TRUE(cover->ActiveSelf()) << "enabling starts out of the sight, the weapon's objects shown";
    // These fields are filled after the scope was enabled, so their states come from the SetAdsOn
    // calls alone.
    scope->Optic = glass;
    scope->Lens = lens;
    scope->OptionalObjectHide = {cap};

    scope->SetAdsOn(true);
    EXPECT_TRUE(lens->ActiveSelf());
    EXPECT_FALSE(glass->ActiveSelf());
    EXPECT_FALSE(cap->ActiveSelf());
    EXPECT_FALSE(cover->ActiveSelf()) << "the weapon's own objects hide behind a mounted scope";
    scope->SetAdsOn(false);
    EXPECT_FALSE(lens->ActiveSelf());
    EXPECT_TRUE(glass->ActiveSelf());
    EXPECT_TRUE(cap->ActiveSelf());
    EXPECT_TRUE(cover->ActiveSelf());
}

TEST_F(ScopeEntityTest, AScopeOutsideAnyWeaponReportsItAndStillSwitchesItsOwnObjects)
{
    // Announced before AddComponent, because a scope looks for its weapon as soon as it is
    // enabled.
    Engine::Testing::ExpectLoggedError("EquipmentEntity not found in parent hierarchy.");
    Engine::SceneObject& optic = Engine::CreateObject("loose scope");
    Engine::Ref<Engine::SceneObject> lens = Engine::CreateObject("lens", optic.GetTransform());
    Engine::Ref<ScopeEntity> scope = optic.AddComponent<ScopeEntity>();
    scope->Lens = lens;
    // Optic stays unassigned here, so both calls also run with an empty reference.
    scope->SetAdsOn(false);
    EXPECT_FALSE(lens->ActiveSelf());
    scope->SetAdsOn(true);
    EXPECT_TRUE(lens->ActiveSelf());
}

}  // namespace
}  // namespace Korvane::ModelsTests
