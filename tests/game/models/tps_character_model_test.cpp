/*
 * Checks the third-person character model with an animator, from action requests to the pose of
 * the hands. A request writes an integer parameter, the animator enters the matching state, that
 * state's timing reaches the waiting listener, and leaving the state clears the parameter.
 * Movement and stance flags likewise become animator parameters and layer weights that move over
 * several frames. The later tests give the model arm bones to follow hand targets, and the last
 * one runs the distance-based update rate on its own.
 */
#include "animator_fixture.h"

#include "game/character/character_item.h"
#include "game/core/movement_state.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/combat/character_action_component_manager.h"
#include "game/entities/monster/monster_character_entity.h"
#include "game/entities/movement/entity_movement.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/models/animator/animator_lod_updater.h"
#include "game/models/lobby/rare_idle_player.h"

#include "engine/animation/hand_reach.h"
#include "engine/base/describe.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

namespace Korvane::ModelsTests {

/// Records what an action would be told about its timing.
class DurationsListener : public Engine::Component, public ICharacterActionComponentPreparation {
public:
    std::vector<float> triggerDurations;
    // Stays negative until a timing arrives, which no real duration can match.
    float totalDuration = -1;

    // Takes the remaining time as the total, since the tests request it as the action begins.
    void OnPrepareActionDurations(std::vector<float> triggers, float, float remains, float) override
    {
        triggerDurations = std::move(triggers);
        totalDuration = remains;
    }
};

namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;

class TpsCharacterModelTest : public AnimatorModelTest {
protected:
    void SetUp() override
    {
        AnimatorModelTest::SetUp();
        // Supplies the character, model and animator, so the components below can be added only
        // after it.
        MakeCharacter();
        actions = character->AddComponent<CharacterActionComponentManager>();
        listener = character->AddComponent<DurationsListener>();
        StepFrame();
    }
    /// What an attack or reload component does with a model that reports no durations.
    void PrepareDurations() { actions->PrepareActionDurations(listener, {}, 0, 0, 1).Forget(); }
    // Both flags start as the opposite of what is expected, so the checks prove that the model
    // writes them. This holds even for requests that play nothing, as the test with invalid
    // indices shows.
    void Act(AnimActionType type, int index)
    {
        bool skipMovementValidation = false;
        bool shouldUseRootMove = true;
        model->PlayActionAnimation(type, 0, index, skipMovementValidation, shouldUseRootMove, 1.5f);
        EXPECT_TRUE(skipMovementValidation);
        EXPECT_FALSE(shouldUseRootMove);
    }

    Engine::Ref<CharacterActionComponentManager> actions;
    Engine::Ref<DurationsListener> listener;
};

TEST_F(TpsCharacterModelTest, AnAttackTakesItsTimingFromTheAnimatorStateAndASecondRequestIsIgnored)
{
    // Positions and values differ on purpose of the check: index 1 leads to attack state 3, and
    // the random maximum is the length of the list, 2.
    EXPECT_EQ(model->CurrentState().StandAttackStates(), (std::vector<int>{1, 3}));
    EXPECT_EQ(model->GetRightHandAttackRandomMax(0), 2);
    // Goes before the attack, so the request is already waiting when the state reports its timing.
    PrepareDurations();
    Act(AnimActionType::AttackRightHand, 1);
    EXPECT_EQ(animator->GetInteger("AttackState"), 3);
    EXPECT_FLOAT_EQ(animator->GetFloat("AttackSpeed"), 1.5f);
    StepFrame();
    EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Attack3");
    EXPECT_TRUE(model->isAttacking);
    StepFrame();  // the action hears of the state's timing on its next frame
    EXPECT_THAT(listener->triggerDurations, ElementsAre(FloatNear(0.6f, 1e-5f)));
    EXPECT_FLOAT_EQ(listener->totalDuration, 1.2f);

    // Index 0 would write 1, so a value that is still 3 shows that a running attack is not
    // replaced.
    Act(AnimActionType::AttackRightHand, 0);
    EXPECT_EQ(animator->GetInteger("AttackState"), 3);
    // A frame here is 0.02 s, so 64 frames are 1.28 s, just past the end of the 1.2 s state.
    StepFrames(64);
    EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Idle");
    EXPECT_EQ(animator->GetInteger("AttackState"), 0);
    EXPECT_FALSE(model->isAttacking);
}

TEST_F(TpsCharacterModelTest, TheLocalPlayersCharacterWatchesEveryModelAndStandsForEveryRareIdle)
{
    Engine::SceneObject& me = Engine::CreateObject("me");
    me.GetTransform().SetPosition({0, 0, 40});
    PlayerCharacterEntity& entity = me.AddComponent<PlayerCharacterEntity>();
    StepFrame();
    EXPECT_FALSE(model->animationLodUpdater.WatcherTransform) << "no local player: every frame at full rate";

    GameInstance::SetPlayingCharacterAsEntity(Engine::Ref<BasePlayerCharacterEntity>(entity));
    StepFrame();
    EXPECT_EQ(model->animationLodUpdater.WatcherTransform, Engine::Ref<Engine::Transform>(entity.EntityTransform()));

    Engine::SceneObject& other = Engine::CreateObject("other survivor");
    // Kept inactive while its parts are added and connected. The model needs its animator and
    // settings when it wakes, and only SetActive(true) wakes it.
    other.SetActive(false);
    Engine::Ref<Engine::Animator> otherAnimator = other.AddComponent<Engine::Animator>();
    RareIdlePlayer& rareIdle = other.AddComponent<RareIdlePlayer>();
    TpsCharacterModel& otherModel = other.AddComponent<TpsCharacterModel>();
    otherModel.animator = otherAnimator;
    otherModel.settings = settings;
    other.SetActive(true);
    EXPECT_EQ(rareIdle.entity, Engine::Ref<BasePlayerCharacterEntity>(entity))
        << "a model that wakes gives its rare idle the local player's character";
    EXPECT_EQ(rareIdle.animator, otherAnimator) << "with the model's own animator";
    // With the local player gone the watcher has to go too, or the model would keep measuring its
    // distance to a character that no longer counts.
    GameInstance::SetPlayingCharacter(nullptr);
    StepFrame();
    EXPECT_FALSE(model->animationLodUpdater.WatcherTransform);
}

TEST_F(TpsCharacterModelTest, APlayerEntityAddedBesideTheModelAfterASearchFoundNoneIsStillFound)
{
    EXPECT_FALSE(model->ThisPlayerEntity()) << "the model's object carries no player character";
    // Puts the model in motion, so that it asks for its player entity by itself and the failed
    // search is repeated.
    model->SetMovementState(MovementState::Forward | MovementState::IsGrounded, ExtraMovementState::None, {0, 1},
                            false);
    StepFrames(2);  // a moving model asks for it every frame
    EXPECT_FALSE(model->ThisPlayerEntity());
    // No frame passes between adding the entity and asking, so an earlier empty result must not be
    // kept as the answer.
    PlayerCharacterEntity& entity = character->AddComponent<PlayerCharacterEntity>();
    EXPECT_EQ(model->ThisPlayerEntity(), Engine::Ref<BasePlayerCharacterEntity>(entity));
}

TEST_F(TpsCharacterModelTest, DuringAnAttackTheCharacterMaySprintUntilFifteenPercentOfTheStateHavePlayed)
{
    MonsterCharacterEntity& entity = character->AddComponent<MonsterCharacterEntity>();
    // Starts from "allowed" and passes it by reference, so a handler can only take the permission
    // away. Without any handler the answer is yes.
    const auto canSprint = [&] {
        bool allowed = true;
        entity.onCanSprintValidated.Invoke(allowed);
        return allowed;
    };
    // The entity joined after the model had woken, so this gives the model a frame before the
    // attack begins.
    StepFrame();
    Act(AnimActionType::AttackRightHand, 0);
    StepFrame();
    ASSERT_EQ(animator->GetCurrentStateInfo(0).name, "Attack1");
    EXPECT_TRUE(canSprint());
    // With the frame before them this makes 8 frames: 0.16 / 1.2 = 0.13, still below 0.15. Three
    // more give 0.22 / 1.2 = 0.18, which is past it.
    StepFrames(7);  // 0.16 s of 1.2 s
    EXPECT_TRUE(canSprint());
    StepFrames(3);  // 0.22 s
    EXPECT_FALSE(canSprint());
    // Carries the character out of the attack state, after which the limit on sprinting has to be
    // lifted.
    StepFrames(60);
    EXPECT_NE(animator->GetCurrentStateInfo(0).name, "Attack1");
    EXPECT_TRUE(canSprint());
}

TEST_F(TpsCharacterModelTest, AReloadReportsItsTriggerRatesAndClearsItsStateWhenLeft)
{
    PrepareDurations();
    Act(AnimActionType::ReloadRightHand, 0);
    // Repeated before a frame has passed, so the second request meets a reload that is set but not
    // yet playing.
    Act(AnimActionType::ReloadRightHand, 0);
    EXPECT_EQ(animator->GetInteger("ReloadState"), 1);
    StepFrames(2);
    // Rates of 0.3 and 0.6 of the 2 s state.
    EXPECT_THAT(listener->triggerDurations, ElementsAre(FloatNear(0.6f, 1e-5f), FloatNear(1.2f, 1e-5f)));
    EXPECT_FLOAT_EQ(listener->totalDuration, 2.0f);
    EXPECT_TRUE(model->isReloading);
    // Brings the total to 107 frames, or 2.14 s, just over the length of the reload.
    StepFrames(105);
    EXPECT_EQ(animator->GetInteger("ReloadState"), 0);
    EXPECT_FALSE(model->isReloading);
}

TEST_F(TpsCharacterModelTest, AnAttackIndexOutsideTheListAndOtherActionsPlayNothing)
{
    // The attack list has two entries, so 2 is the first index past its end and -1 lies before its
    // start. The last pair is neither an attack nor a reload.
    for (const auto& [type, index] : {std::pair{AnimActionType::AttackRightHand, 2},
                                      {AnimActionType::AttackLeftHand, -1},
                                      {AnimActionType::Generic, 0}}) {
        Act(type, index);
        EXPECT_EQ(animator->GetInteger("AttackState"), 0);
        EXPECT_EQ(animator->GetInteger("ReloadState"), 0);
    }
    // Crouching with an empty crouch list uses the stand list.
    model->SetMovementState(MovementState::IsGrounded, ExtraMovementState::IsCrouching, {0, 0}, false);
    EXPECT_EQ(model->GetAttackStates(), (std::vector<int>{1, 3}));
}

TEST(TpsTargetMovement, DirectionsSprintAndWalkShapeTheAnimatorInput)
{
    struct Case {
        MovementState state;
        ExtraMovementState extra;
        glm::vec2 movement;
        bool walk;
        FootstepDirection footstep;
    };
    // One over the square root of two: a diagonal of (1, 1) is scaled to length 1, so walking
    // diagonally is no faster than straight ahead.
    const float d = 0.70710677f;
    // Sprinting doubles forward movement to 2 and walking halves it to 0.5. Sprinting backward
    // gives no movement at all, and left with right cancels out. Diagonals use the Up and Down
    // footsteps, straight directions their own.
    const Case cases[] = {
        {MovementState::Forward | MovementState::Right, ExtraMovementState::None, {d, d}, false, FootstepDirection::Up},
        {MovementState::Backward | MovementState::Left,
         ExtraMovementState::None,
         {-d, -d},
         false,
         FootstepDirection::Down},
        {MovementState::Backward, ExtraMovementState::IsSprinting, {0, 0}, false, FootstepDirection::None},
        {MovementState::Forward, ExtraMovementState::IsSprinting, {0, 2}, false, FootstepDirection::Forward},
        {MovementState::Forward, ExtraMovementState::IsWalking, {0, 0.5f}, true, FootstepDirection::Forward},
        {MovementState::Left | MovementState::Right, ExtraMovementState::None, {0, 0}, false, FootstepDirection::None},
        {MovementState::Right, ExtraMovementState::None, {1, 0}, false, FootstepDirection::Right},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so the function has to write it in both
        // cases.
        bool walk = !c.walk;
        const glm::vec2 movement = TpsCharacterModel::TargetMovementOf(c.state, c.extra, walk);
        EXPECT_TRUE(glm::all(glm::epsilonEqual(movement, c.movement, 1e-5f))) << static_cast<int>(c.state);
        EXPECT_EQ(walk, c.walk);
        // The footstep is derived from the resulting movement, not from the flags, so cancelled
        // directions give None.
        EXPECT_EQ(TpsCharacterModel::FootstepDirectionOf(movement), c.footstep);
    }
}

TEST_F(TpsCharacterModelTest, MovementAndStanceDriveTheParametersAndAStanceChangeHoldsTheUpperBodyLayers)
{
    model->SetMovementState(MovementState::IsGrounded | MovementState::Forward, ExtraMovementState::IsSprinting, {0, 1},
                            false);
    // The movement value is approached gradually, which is why the test waits 2 s and allows a
    // small tolerance around the sprint value of 2.
    StepFrames(100);
    EXPECT_NEAR(animator->GetFloat("VerticalMove"), 2.0f, 0.05f);
    EXPECT_TRUE(animator->GetBool("IsMoving"));
    EXPECT_TRUE(animator->GetBool("IsStand"));
    EXPECT_NEAR(model->CurrentStandPoseLayer(), 0.0f, 1e-3f);  // sprinting lowers the arms
    EXPECT_NEAR(model->CurrentMainHandWeight(), 0.0f, 1e-3f);

    model->SetMovementState(MovementState::IsGrounded, ExtraMovementState::IsCrouching, {0, 1}, false);
    StepFrame();
    StepFrame();
    // The change of stance is a state of its own. While it plays the model counts as changing and
    // the upper-body weights stay near 0; they may rise again once "CrouchIdle" is reached.
    EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "StandToCrouch");
    EXPECT_TRUE(model->IsMovementStateChanging());
    EXPECT_TRUE(animator->GetBool("IsCrouch"));
    EXPECT_FALSE(animator->GetBool("IsStand"));
    StepFrames(5);
    EXPECT_LT(model->CurrentCrouchPoseLayer(), 0.05f);
    EXPECT_LT(model->CurrentMainHandWeight(), 0.05f);
    StepFrames(30);
    EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "CrouchIdle");
    EXPECT_FALSE(model->IsMovementStateChanging());
    // Reaching "CrouchIdle" only permits the weights to rise, and they need further frames to get
    // there.
    StepFrames(30);
    EXPECT_GT(model->CurrentCrouchPoseLayer(), 0.95f);
    EXPECT_GT(model->CurrentMainHandWeight(), 0.95f);
    // Without a weapon object there is nothing to aim with or to hold with the other hand.
    EXPECT_EQ(model->CurrentAimWeight(), 0.0f);
    EXPECT_EQ(model->CurrentSupportHandWeight(), 0.0f);

    // The main hand weight has just been above 0.95, so its fall here is a real change caused by
    // crawling forward.
    model->SetMovementState(MovementState::IsGrounded | MovementState::Forward, ExtraMovementState::IsCrawling, {0, 1},
                            false);
    StepFrames(30);
    EXPECT_LT(model->CurrentMainHandWeight(), 0.01f);
    EXPECT_LT(model->CurrentPronePoseLayer(), 0.01f);
    EXPECT_LT(model->CurrentSwayNBobWeight(), 0.01f);
}

TEST_F(TpsCharacterModelTest, DeathClearsAimingAndTakesEveryWeightDown)
{
    // Lets the weights rise first, since a fall from near 0 would prove nothing.
    StepFrames(30);
    EXPECT_GT(model->CurrentMainHandWeight(), 0.95f);
    // Set directly on the model, so that dying has something to clear.
    model->isAimming = true;
    model->SetIsDead(true);
    StepFrames(30);
    EXPECT_FALSE(model->isAimming);
    EXPECT_EQ(animator->GetInteger("DeadState"), 1);
    EXPECT_LT(model->CurrentMainHandWeight(), 0.01f);
    EXPECT_LT(model->CurrentStandPoseLayer(), 0.01f);
}

/// A right arm under the model: shoulder at the origin, elbow 0.3 m out, hand 0.3 m further.
class TpsIkTest : public AnimatorModelTest {
protected:
    void SetUp() override
    {
        AnimatorModelTest::SetUp();
        // Without damping the weights reach their goals in a single frame, which is what lets the
        // tests below expect exactly 1 or 0 after one step.
        settings->aimSwitchingDamp = 0;
        settings->mainHandWeightDamp = 0;
        character = &Engine::CreateObject("survivor");
        // Inactive while the bones and components are put together, so the model wakes with a
        // complete arm.
        character->SetActive(false);
        Engine::Transform& upper = Engine::CreateObject("RightUpperArm", character->GetTransform()).GetTransform();
        upper.SetLocalPosition({0, 1.4f, 0});
        Engine::Transform& lower = Engine::CreateObject("RightLowerArm", upper).GetTransform();
        lower.SetLocalPosition({0.3f, 0, 0});
        hand = Engine::CreateObject("RightHand", lower).GetTransform();
        // The small z offset keeps shoulder, elbow and hand off one straight line, so the arm has
        // a definite plane to bend in.
        hand->SetLocalPosition({0.3f, 0, 0.05f});
        reach = character->AddComponent<Engine::HandReach>();
        reach->rightHand.bone = hand;
        animator = character->AddComponent<Engine::Animator>();
        model = character->AddComponent<TpsCharacterModel>();
        model->animator = animator;
        model->settings = settings;
        // Takes the hand from (0.6, 1.4, 0.05) to (0.5, 1.4, 0.1), about 0.51 from the shoulder.
        // That is within the arm's length of about 0.6, so the solver can reach it.
        model->handNonAdsPosOffsets = {-0.1f, 0, 0.05f};
        character->SetActive(true);
    }

    Engine::Ref<Engine::Transform> hand;
    Engine::Ref<Engine::HandReach> reach;
};

TEST_F(TpsIkTest, TheHipPoseMovesTheHandTargetByItsOffsetAndTheSolverTakesItAtTheMainHandWeight)
{
    EXPECT_FALSE(reach->Enabled());  // the model solves it itself
    // Read before the first frame, because solving moves the hand and the offset is measured from
    // its animated place.
    const glm::vec3 handBefore = hand->Position();
    StepFrame();
    const Engine::Ref<Engine::Transform> preparer = model->BonePreparer();
    ASSERT_TRUE(preparer);
    EXPECT_EQ(preparer->Owner().Name(), "_bonePreparer");
    // The target hangs from the character and not from the hand, so moving the bone does not drag
    // its own target along.
    EXPECT_EQ(preparer->Parent(), &character->GetTransform());
    EXPECT_EQ(reach->rightHand.target, preparer);
    EXPECT_FLOAT_EQ(reach->rightHand.positionWeight, model->CurrentMainHandWeight());
    EXPECT_FLOAT_EQ(model->CurrentMainHandWeight(), 1.0f);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(preparer->Position(), handBefore + glm::vec3(-0.1f, 0, 0.05f), 1e-4f)));
    // Compared more loosely than the target itself, as the hand gets there through the solver.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(hand->Position(), preparer->Position(), 1e-3f)));
}

TEST_F(TpsIkTest, WhileTheWeaponChangesNothingAimsAndTheWeightsGoDown)
{
    StepFrame();
    // Aiming and changing are set together, so the model itself has to drop the aim during the
    // next frame.
    model->isAimming = true;
    model->isWeaponChanging = true;
    StepFrame();
    EXPECT_FALSE(model->isAimming);
    EXPECT_EQ(model->CurrentMainHandWeight(), 0.0f);
    EXPECT_EQ(reach->rightHand.positionWeight, 0.0f);
}

TEST_F(TpsIkTest, WithoutASupportGripTheLeftHandsGoalIsThePoseItCameWith)
{
    // A left arm that mirrors the right one. It is added after the model woke, so the bone is
    // handed to the solver by hand below.
    Engine::Transform& upper = Engine::CreateObject("LeftUpperArm", character->GetTransform()).GetTransform();
    upper.SetLocalPosition({0, 1.4f, 0});
    Engine::Transform& lower = Engine::CreateObject("LeftLowerArm", upper).GetTransform();
    lower.SetLocalPosition({-0.3f, 0, 0});
    Engine::Transform& leftHand = Engine::CreateObject("LeftHand", lower).GetTransform();
    leftHand.SetLocalPosition({-0.3f, 0, 0.05f});
    // Turned away from the neutral rotation, so that a goal left at its default could not pass the
    // rotation check.
    leftHand.SetLocalRotation(glm::angleAxis(0.4f, glm::vec3(0, 1, 0)));
    reach->leftHand.bone = Engine::Ref<Engine::Transform>(leftHand);
    // The character moves and turns before each frame, so a goal kept from an earlier frame would
    // be in the wrong place.
    for (const glm::vec3 place : {glm::vec3(2, 0, -1), glm::vec3(-3, 0.5f, 4)}) {
        character->GetTransform().SetPosition(place);
        character->GetTransform().Rotate({0, 1, 0}, 35.0f);
        StepFrame();
        EXPECT_EQ(reach->leftHand.position, leftHand.Position()) << "no weapon holds a grip for it";
        EXPECT_EQ(reach->leftHand.rotation, leftHand.Rotation());
    }
}

using AnimatorLodTest = ModelTest;

TEST_F(AnimatorLodTest, FarCharactersAdvanceLessOftenByTheGatheredTime)
{
    {
        Engine::SceneObject& self = Engine::CreateObject("character");
        Engine::SceneObject& watcher = Engine::CreateObject("watcher");
        Engine::Animator& animator = self.AddComponent<Engine::Animator>();
        AnimatorLODUpdater updater;
        // Each pair is a distance and the updates per second that apply beyond it: 30 a second at
        // a distance of 30, and 5 a second at 100.
        updater.settings = {{25, 30}, {50, 15}, {75, 5}};
        updater.Animator = animator;
        updater.Transform = self.GetTransform();
        updater.WatcherTransform = watcher.GetTransform();
        const float dt = 1.0f / 60;
        // A full minute beside the watcher. Time must not pile up meanwhile, or the first update
        // at a distance of 30 would play at once instead of waiting.
        for (int i = 0; i < 3600; ++i)
            updater.Update(dt);
        EXPECT_TRUE(updater.NewFramePlayed);
        self.GetTransform().SetPosition({30, 0, 0});
        std::vector<bool> played;
        for (int i = 0; i < 4; ++i) {
            updater.Update(dt);
            played.push_back(updater.NewFramePlayed);
        }
        // At 60 calls and 30 updates a second, two calls gather the 1/30 s that one update needs.
        EXPECT_THAT(played, ElementsAre(false, true, false, true));
        self.GetTransform().SetPosition({100, 0, 0});
        int updates = 0;
        for (int i = 0; i < 60; ++i) {
            updater.Update(dt);
            updates += updater.NewFramePlayed ? 1 : 0;
        }
        // One second at 5 updates a second gives five, or four when rounding or the starting
        // remainder pushes the last one past the loop.
        EXPECT_LE(updates, 5);
        EXPECT_GE(updates, 4);
        // The character now watches itself at distance 0, so the next call has to play at once and
        // use up the time gathered at the slow rate.
        updater.WatcherTransform = self.GetTransform();
        updater.Update(dt);
        EXPECT_TRUE(updater.NewFramePlayed);
        EXPECT_EQ(updater.AccumulatedDeltaTime(), 0.0f);
    }
}

}  // namespace
}  // namespace Korvane::ModelsTests

// Described by its full name outside the namespace and without fields, since the tests read the
// recorded values directly.
DESCRIBE(Korvane::ModelsTests::DurationsListener, Engine::Component, FIELDS());
