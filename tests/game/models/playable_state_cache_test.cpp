#include "playable_fixture.h"

#include "game/instance/game_instance.h"
#include "game/models/playable/animation_playable_behaviour.h"

#include "engine/animation/body_mask.h"

#include <gtest/gtest.h>

namespace Korvane::ModelsTests {
namespace {

// Every model of one Id plays from the tables that the first of them built, and that one may die first (a zombie of
// a pack killed while its neighbours go on): the tables answer from their own copies, never from its records.
TEST_F(PlayableTest, TheSharedStateTablesKeepTheirOwnCopiesOfTheRecordsTheyWereBuiltFrom)
{
    const auto rifleType = Engine::DataAsset::Create<WeaponType>("rifle");
    GameInstance::WeaponTypes().insert_or_assign(rifleType->DataId(), rifleType);
    Make([&](PlayableCharacterModel& m) {
        m.defaultAnimations.idleState = State("idle");
        m.defaultAnimations.moveStates.forwardState = State("run");
        m.defaultAnimations.moveStates.forwardState.transitionDuration = 0.3f;
        WieldWeaponAnimations left;
        left.weaponType = rifleType;
        left.idleState = Action("rifle_left_idle");
        left.idleState.avatarMask = Engine::BodyMask::Blank();
        m.leftHandWeaponAnimations = {left};
    });
    const CacheData* cache = Behaviour().Cache();
    ASSERT_NE(cache, nullptr);
    const std::shared_ptr<IStateInfo> forward = cache->BaseStates.at("Forward");
    const std::shared_ptr<IStateInfo> leftIdle = cache->LeftHandWieldingStates.at("rifle__Idle");

    // The records change or go away; what the tables answer does not.
    model->defaultAnimations.moveStates.forwardState = State("walk");
    model->leftHandWeaponAnimations.clear();
    ASSERT_TRUE(forward->GetClip());
    EXPECT_EQ(forward->GetClip()->name, "run");
    EXPECT_FLOAT_EQ(forward->GetTransitionDuration(), 0.3f);
    ASSERT_TRUE(leftIdle->GetClip());
    EXPECT_EQ(leftIdle->GetClip()->name, "rifle_left_idle");
    EXPECT_NE(leftIdle->GetAvatarMask(), nullptr) << "the mask is copied with its state";
}

}  // namespace
}  // namespace Korvane::ModelsTests
