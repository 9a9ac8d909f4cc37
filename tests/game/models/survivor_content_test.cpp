/*
 * Loads the survivor's settings, weapon types and model templates from the content catalog and
 * checks that they fit the model code: layers, clips, action timing and visibility. The timing
 * tests share one path. A weapon's state becomes the default in the settings, the template is
 * instantiated, and an action manager and a listener are added to it. A request for durations goes
 * out before the model plays the action, and the animator state that is then entered supplies the
 * numbers the listener records.
 */
#include "game/data/items/equipment_types.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/combat/character_action_component_manager.h"
#include "game/models/behaviours/animation_state_behaviours.h"
#include "game/models/fps/fps_hand_character_model.h"
#include "game/models/lobby/rare_idle_player.h"
#include "game/models/tps/tps_character_model.h"
#include "game/models/tps/tps_state.h"

#include "content_scene_test.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_controller.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_library.h"
#include "engine/assets/asset_catalog.h"
#include "engine/base/describe.h"
#include "engine/render/model_asset.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/scene_test.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace Korvane::ModelsTests {

/// Hears the timing an attack or reload component would get.
class SurvivorDurations : public Engine::Component, public ICharacterActionComponentPreparation {
public:
    std::vector<float> triggerDurations;
    // Negative until a timing arrives, so a check against a real duration cannot pass by accident.
    float totalDuration = -1;

    // Keeps the trigger list and the remaining time, which stands for the total because the tests
    // ask about an action that is only starting. The two unnamed values are ignored.
    void OnPrepareActionDurations(std::vector<float> triggers, float, float remains, float) override
    {
        triggerDurations = std::move(triggers);
        totalDuration = remains;
    }
};

namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;

class SurvivorContentTest : public ContentSceneTest {
protected:
    void SetUp() override
    {
        // Must run first: the catalog used on the next line belongs to the base fixture.
        ContentSceneTest::SetUp();
        settings = catalog->Load<TpsCharacterModelSettings>("templates/characters/survivor/survivor_tps_settings.json");
    }
    // Finds the state through the weapon type's data id. A missing entry makes at() throw, which
    // fails the test instead of letting it go on with some other state.
    TpsState RifleState()
    {
        const auto rifle = catalog->Load<WeaponType>("data/weapon_types/rifle.json");
        return settings->CachedTpsStateByTypes().at(rifle->DataId());
    }

    Engine::Ref<TpsCharacterModelSettings> settings;
};

TEST_F(SurvivorContentTest, TheAuthoredControllerHasTheModelsLayersAndTheBehavioursOnItsActionStates)
{
    const TpsState rifle = RifleState();
    // The lists hold values for the animator's "AttackState" parameter, not positions. A request
    // names a position, and the model writes the value found there.
    EXPECT_EQ(rifle.StandAttackStates(), (std::vector<int>{1}));
    EXPECT_EQ(rifle.CrouchAttackStates(), (std::vector<int>{1}));
    EXPECT_TRUE(rifle.ProneAttackStates().empty());
    EXPECT_TRUE(rifle.EnableSupportHandIk());
    // The default state replaces the first attack clip but leaves the reload clip to the
    // underlying controller.
    EXPECT_TRUE(settings->defaultTpsState.HasOverridedClip("A_STAND_ATTACK_01"));
    EXPECT_FALSE(settings->defaultTpsState.HasOverridedClip("A_STAND_RELOAD"));

    // The layers and behaviours belong to the controller below the overrides, so the test goes
    // down to that one before looking them up.
    const Engine::AnimationController* controller = rifle.AnimatorController()->Definition();
    ASSERT_NE(controller, nullptr);
    for (const char* layer : {"Base", "Airbourne", "Stand Upper Actions", "Crouch Upper Actions", "Prone Upper Actions",
                              "Pose Hand R", "Stand Dead", "Stand Hit", "Lobby"})
        EXPECT_NE(controller->FindLayer(layer), nullptr) << layer;
    const Engine::ControllerLayer& stand = *controller->FindLayer("Stand Upper Actions");
    // The return type is spelled out because a deduced one would copy the state. An unknown name
    // throws, so the test fails with that name in its message.
    const auto state = [&](const std::string& name) -> const Engine::ControllerState& {
        for (const Engine::ControllerState& candidate : stand.states)
            if (candidate.name == name)
                return candidate;
        throw std::runtime_error(name);
    };
    ASSERT_EQ(state("Attack1").behaviours.size(), 1u);
    EXPECT_NE(dynamic_cast<const AttackStateBehaviour*>(state("Attack1").behaviours[0].get()), nullptr);
    const auto* reload = dynamic_cast<const ReloadStateBehaviour*>(state("Reload").behaviours[0].get());
    ASSERT_NE(reload, nullptr);
    // Fractions of the state's length, not seconds, so the same behaviour fits clips of different
    // lengths.
    EXPECT_THAT(reload->triggerDurationRates, ElementsAre(0.25f, 0.58f));
}

TEST_F(SurvivorContentTest, TheSurvivorsRifleAttackAndReloadTakeTheirClipsTimingWithoutAScreen)
{
    const Engine::SceneObject& prefab =
        Engine::SceneManager::LoadTemplateFile("templates/characters/survivor/survivor_tps_model.json");
    // Has to come before Instantiate, so the new model starts with the rifle's state as its
    // default. This works only as long as the template uses the same settings object as the
    // fixture.
    settings->defaultTpsState = RifleState();
    Engine::SceneObject& survivor = Engine::Instantiate(prefab);
    auto& actions = survivor.AddComponent<CharacterActionComponentManager>();
    auto& durations = survivor.AddComponent<SurvivorDurations>();
    StepFrame();
    const Engine::Ref<TpsCharacterModel> model = survivor.GetComponent<TpsCharacterModel>();
    ASSERT_TRUE(model);
    // An assertion, not an expectation, because the lines below dereference the animator.
    ASSERT_TRUE(model->animator);
    EXPECT_TRUE(model->animator->IsHuman());
    EXPECT_EQ(survivor.GetComponent<RareIdlePlayer>()->animator, model->animator);
    // The layer weight climbs over several frames, hence the wait and a limit of 0.9 instead of 1.
    StepFrames(10);
    EXPECT_GT(model->animator->GetLayerWeight(model->animator->GetLayerIndex("Stand Upper Actions")), 0.9f);

    // Asks for the timing first and plays second, so the request is already waiting when the
    // animator state is entered. Forget lets it run on without being awaited, and the result
    // reaches the listener some frames later.
    const auto act = [&](AnimActionType type) {
        actions.PrepareActionDurations(durations, {}, 0, 0, 1).Forget();
        bool skip = false;
        bool rootMove = false;
        model->PlayActionAnimation(type, 0, 0, skip, rootMove, 1);
    };
    act(AnimActionType::AttackRightHand);
    StepFrames(3);
    // The only trigger lies halfway through the shot: 0.15 s of 0.3 s.
    EXPECT_THAT(durations.triggerDurations, ElementsAre(FloatNear(0.15f, 1e-4f)));
    EXPECT_NEAR(durations.totalDuration, 0.3f, 1e-4f);
    // Long enough for the 0.3 s shot to end. The parameter has to be back at 0 before the reload
    // is requested.
    StepFrames(20);
    EXPECT_EQ(model->animator->GetInteger("AttackState"), 0);

    act(AnimActionType::ReloadRightHand);
    StepFrames(3);
    // The reload behaviour's rates times the clip's length: 0.25 * 2.4 s = 0.6 s and 0.58 * 2.4 s
    // = 1.392 s.
    EXPECT_THAT(durations.triggerDurations, ElementsAre(FloatNear(0.6f, 1e-3f), FloatNear(1.392f, 1e-3f)));
    EXPECT_NEAR(durations.totalDuration, 2.4f, 1e-4f);
    StepFrames(130);
    EXPECT_EQ(model->animator->GetInteger("ReloadState"), 0);
}

TEST_F(SurvivorContentTest, ThePistolReloadsWithItsOwnClipInTheReloadStatesTiming)
{
    const auto handgun = catalog->Load<WeaponType>("data/weapon_types/handgun.json");
    const TpsState pistol = settings->CachedTpsStateByTypes().at(handgun->DataId());
    // Gives an empty reference when the state does not replace the reload clip, which the
    // assertion below turns into a failure. Both returns must have the same type for the lambda's
    // result to be deduced.
    const auto reloadClipOf = [](const TpsState& state) {
        for (const auto& [name, clip] : state.AnimatorController()->Overrides())
            if (name == "A_STAND_RELOAD")
                return clip;
        return Engine::Ref<Engine::AnimationClip>();
    };
    const Engine::Ref<Engine::AnimationClip> own = reloadClipOf(pistol);
    const Engine::Ref<Engine::AnimationClip> rifles = reloadClipOf(RifleState());
    ASSERT_TRUE(own && rifles);
    EXPECT_EQ(own->name, "pistol_reload");
    EXPECT_NE(own->name, rifles->name);
    // The trigger times are rates of the clip's length, so equal lengths are what let the pistol
    // share the rifle's 0.6 s and 1.392 s.
    EXPECT_FLOAT_EQ(own->length, rifles->length);
    // In first person too the pistol has its own hold, shot and reload.
    const auto handsSettings =
        catalog->Load<TpsCharacterModelSettings>("templates/characters/survivor/fp_hands_settings.json");
    const TpsState hands = handsSettings->CachedTpsStateByTypes().at(handgun->DataId());
    // Each entry joins the slot and its clip, so a single comparison covers both. The order of the
    // overrides does not matter, and a slot with an empty clip is left out and shows up as a
    // missing entry.
    std::vector<std::string> clips;
    for (const auto& [name, clip] : hands.AnimatorController()->Overrides())
        if (clip && (name == "A_STAND_IDLE" || name == "A_STAND_ATTACK_01" || name == "A_STAND_RELOAD"))
            clips.push_back(name + "=" + clip->name);
    EXPECT_THAT(clips, ::testing::UnorderedElementsAre("A_STAND_IDLE=pistol_idle", "A_STAND_ATTACK_01=pistol_shoot",
                                                       "A_STAND_RELOAD=pistol_reload"));

    // The pistol replaces the default before the model exists; the timing read at the end
    // therefore comes from the pistol's clip.
    settings->defaultTpsState = pistol;
    Engine::SceneObject& survivor = Engine::Instantiate(
        Engine::SceneManager::LoadTemplateFile("templates/characters/survivor/survivor_tps_model.json"));
    auto& actions = survivor.AddComponent<CharacterActionComponentManager>();
    auto& durations = survivor.AddComponent<SurvivorDurations>();
    StepFrames(10);
    const Engine::Ref<TpsCharacterModel> model = survivor.GetComponent<TpsCharacterModel>();
    ASSERT_TRUE(model && model->animator);
    actions.PrepareActionDurations(durations, {}, 0, 0, 1).Forget();
    bool skip = false;
    bool rootMove = false;
    model->PlayActionAnimation(AnimActionType::ReloadRightHand, 0, 0, skip, rootMove, 1);
    StepFrames(3);
    EXPECT_THAT(durations.triggerDurations, ElementsAre(FloatNear(0.6f, 1e-3f), FloatNear(1.392f, 1e-3f)));
    EXPECT_NEAR(durations.totalDuration, 2.4f, 1e-4f);
}

TEST_F(SurvivorContentTest, TheHandsAreHiddenWhenTheModelIsInvisibleAndShownWhenVisible)
{
    Engine::SceneObject& hands = Engine::Instantiate(
        Engine::SceneManager::LoadTemplateFile("templates/characters/survivor/fp_hands_model.json"));
    const Engine::Ref<FpsHandCharacterModel> model = hands.GetComponent<FpsHandCharacterModel>();
    ASSERT_TRUE(model);
    const Engine::Ref<Engine::Transform> arms = hands.GetTransform().Find("FirstPersonHands");
    ASSERT_TRUE(arms);
    StepFrame();
    // A third-person view makes the first-person model invisible; without hidden objects the arms would float in
    // front of the camera.
    model->SetVisibleState(GameEntityModel::EVisibleState::Invisible);
    StepFrame();
    // Looks at the whole hierarchy, because the arms may be hidden through themselves or through
    // an object above them.
    EXPECT_FALSE(arms->Owner().ActiveInHierarchy());
    model->SetVisibleState(GameEntityModel::EVisibleState::Visible);
    StepFrame();
    EXPECT_TRUE(arms->Owner().ActiveInHierarchy());
}

TEST_F(SurvivorContentTest, TheHandsPlayTheirOwnAttackSlotsAndTimeTheReloadByTheirClip)
{
    const auto handsSettings =
        catalog->Load<TpsCharacterModelSettings>("templates/characters/survivor/fp_hands_settings.json");
    const auto rifle = catalog->Load<WeaponType>("data/weapon_types/rifle.json");
    // The hands have settings of their own, so the rifle's state must be looked up and made the
    // default here, again before the template is instantiated.
    handsSettings->defaultTpsState = handsSettings->CachedTpsStateByTypes().at(rifle->DataId());
    Engine::SceneObject& hands = Engine::Instantiate(
        Engine::SceneManager::LoadTemplateFile("templates/characters/survivor/fp_hands_model.json"));
    auto& actions = hands.AddComponent<CharacterActionComponentManager>();
    auto& durations = hands.AddComponent<SurvivorDurations>();
    const Engine::Ref<FpsHandCharacterModel> model = hands.GetComponent<FpsHandCharacterModel>();
    ASSERT_TRUE(model);
    // Nothing is equipped, so the hands are expected to work from the default state set above.
    model->SetEquipItemsImmediately({}, {}, 0, false);
    StepFrame();
    ASSERT_TRUE(model->animator);
    // One attack slot means that 0 is the only valid index; the 1 requested below is the first one
    // past the end.
    EXPECT_EQ(model->GetRightHandAttackRandomMax(0), 1);

    bool skip = false;
    bool rootMove = false;
    // An index drawn for the third-person model's longer list: the hands play nothing for it.
    model->PlayActionAnimation(AnimActionType::AttackRightHand, 0, 1, skip, rootMove, 1);
    EXPECT_EQ(model->animator->GetInteger("AttackState"), 0);
    model->PlayActionAnimation(AnimActionType::AttackRightHand, 0, 0, skip, rootMove, 1);
    EXPECT_EQ(model->animator->GetInteger("AttackState"), 1);
    // Lets the shot finish, so the reload starts from a cleared attack state.
    StepFrames(30);
    EXPECT_EQ(model->animator->GetInteger("AttackState"), 0);

    // The attacks above were played without a request, so the numbers checked below can come only
    // from the reload.
    actions.PrepareActionDurations(durations, {}, 0, 0, 1).Forget();
    model->PlayActionAnimation(AnimActionType::ReloadRightHand, 0, 0, skip, rootMove, 1);
    StepFrames(3);
    EXPECT_THAT(durations.triggerDurations, ElementsAre(FloatNear(0.6f, 1e-3f), FloatNear(1.392f, 1e-3f)));
    EXPECT_NEAR(durations.totalDuration, 2.4f, 1e-4f);
}

TEST_F(SurvivorContentTest, TheHandsAndWhatTheyHoldShowOnlyWhenTheirModelIsVisible)
{
    Engine::SceneObject& hands = Engine::Instantiate(
        Engine::SceneManager::LoadTemplateFile("templates/characters/survivor/fp_hands_model.json"));
    const Engine::Ref<FpsHandCharacterModel> model = hands.GetComponent<FpsHandCharacterModel>();
    ASSERT_TRUE(model);
    StepFrame();
    // The arms' mesh and the grip a weapon goes to are both below the hidden object.
    const Engine::Ref<Engine::SceneObject> arms = Engine::FindObject("FirstPersonArms");
    const Engine::Ref<Engine::SceneObject> grip = Engine::FindObject("RightHandGrip");
    ASSERT_TRUE(arms && grip);
    using State = GameEntityModel::EVisibleState;
    // Begins and ends hidden, so the model has to hide, show and then hide again.
    for (const State state : {State::Invisible, State::Visible, State::Invisible}) {
        // No frame passes between this call and the checks, so the objects have to switch within
        // the call itself.
        model->SetVisibleState(state);
        EXPECT_EQ(arms->ActiveInHierarchy(), state == State::Visible) << static_cast<int>(state);
        EXPECT_EQ(grip->ActiveInHierarchy(), state == State::Visible) << static_cast<int>(state);
    }
}

}  // namespace
}  // namespace Korvane::ModelsTests

// The field list is empty: the recorded values are read directly from C++ and are not described to
// the engine.
DESCRIBE(Korvane::ModelsTests::SurvivorDurations, Engine::Component, FIELDS());
