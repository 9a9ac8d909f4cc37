/*
 * Takes one zombie from the game's content through idling, walking, attacking and dying, and
 * checks which state and clip its playable animation has at each stage. The stages share one model
 * and build on each other, so their order matters. Frame steps the scene first and then updates
 * the model's animation by the same time.
 */
#include "game/core/movement_state.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/movement/entity_movement.h"
#include "game/models/playable/playable_character_model.h"

#include "content_scene_test.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_library.h"
#include "engine/assets/asset_catalog.h"
#include "engine/render/model_asset.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace Korvane::ModelsTests {
namespace {

class ZombiePlayableContent : public ContentSceneTest {
protected:
    void SetUp() override
    {
        ContentSceneTest::SetUp();
        // The caches are static, so entries from an earlier test would otherwise still be there.
        AnimationPlayableBehaviour::ClearCaches();
    }
    // Five calls with the default step advance the animation by 0.25 seconds.
    void Frame(PlayableCharacterModel& model, float seconds = 0.05f)
    {
        StepFrame(seconds);
        model.UpdateAnimation(seconds);
    }
};

TEST_F(ZombiePlayableContent, AZombieWalksAttacksAndDiesOnThePlayableModel)
{
    const Engine::SceneObject& original =
        Engine::SceneManager::LoadTemplateFile("templates/characters/zombie/zombie_model.json");
    Engine::SceneObject& zombie = Engine::Instantiate(original);
    // The object gets one frame before its animator and behaviour are looked at.
    StepFrame();
    Engine::Ref<PlayableCharacterModel> model = zombie.GetComponent<PlayableCharacterModel>();
    ASSERT_TRUE(model);
    ASSERT_TRUE(model->animator) << "the model's own animator";
    // Must hold before the next line, which dereferences the pointer.
    ASSERT_NE(model->Behaviour(), nullptr);
    AnimationPlayableBehaviour& behaviour = *model->Behaviour();

    for (int i = 0; i < 5; ++i)
        Frame(*model);
    EXPECT_EQ(behaviour.BaseStateData().playingStateId, "__Idle");

    model->SetMovementState(MovementState::IsGrounded | MovementState::Forward, ExtraMovementState::None, {0, 1},
                            false);
    for (int i = 0; i < 5; ++i)
        Frame(*model);
    // The state is named after the direction alone; the grounded flag adds nothing to it.
    EXPECT_EQ(behaviour.BaseStateData().playingStateId, "Forward");
    EXPECT_EQ(behaviour.BaseLayerMixer.Input(0).Clip()->name, "walk");
    EXPECT_TRUE(behaviour.BaseLayerMixer.Input(0).Clip()->loop) << "the walk repeats";

    float speed = 0, total = 0;
    std::vector<float> triggers;
    ASSERT_TRUE(model->GetRightHandAttackAnimation(0, 0, speed, triggers, total));
    ASSERT_EQ(triggers.size(), 1u);
    // The trigger comes back in seconds and not as a fraction: 0.45 of a 1.1 second clip is 0.495.
    EXPECT_NEAR(triggers[0], 1.1f * 0.45f, 1e-3f);
    EXPECT_NEAR(total, 1.1f, 1e-3f);
    bool skip = false, rootMove = false;
    model->PlayActionAnimation(AnimActionType::AttackRightHand, 0, 0, skip, rootMove);
    Frame(*model);
    EXPECT_EQ(behaviour.ActionLayer(0)->ActionLayerMixer.Input(0).Clip()->name, "attack");
    // After a single frame the layer may still be blending in, so any weight above zero will do.
    EXPECT_GT(behaviour.LayerMixer.InputWeight(AnimationPlayableBehaviour::ACTION_LAYER), 0);

    // The attack is still playing here, so this also checks that death interrupts it.
    model->SetIsDead(true);
    for (int i = 0; i < 10; ++i)
        Frame(*model);
    EXPECT_EQ(behaviour.BaseStateData().playingStateId, "__Dead");
    EXPECT_EQ(behaviour.BaseLayerMixer.Input(0).Clip()->name, "death");
    EXPECT_NE(behaviour.ActionLayer(0)->_playingActionState, PlayingActionState::Playing) << "death ends the attack";
}

}  // namespace
}  // namespace Korvane::ModelsTests
