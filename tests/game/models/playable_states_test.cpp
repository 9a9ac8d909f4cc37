/*
 * Follows the state that the base layer of a playable model chooses, how it fades from one state
 * to the next, and how long its tables and script live. Each test wakes a model from a small set
 * of records, changes its movement, equipment or life, and steps frames until the layer has
 * reacted. Results are read as state ids and as the inputs and weights of the layer's mixer. A
 * choice shows only after frames have run, so a check made straight after a change would still see
 * the old state.
 */
#include "playable_fixture.h"

#include "game/core/movement_state.h"
#include "game/entities/movement/entity_movement.h"
#include "game/instance/game_instance.h"

#include <gtest/gtest.h>

namespace Korvane::ModelsTests {
namespace {

using MS = MovementState;

class PlayableStates : public PlayableTest {
protected:
    void MakeWithDefaults()
    {
        rifleType = Engine::DataAsset::Create<WeaponType>("rifle");
        GameInstance::WeaponTypes().insert_or_assign(rifleType->DataId(), rifleType);
        // The set has gaps on purpose of the fallback checks: there is no backward or walking
        // state, no sprint state for forward-left, and the rifle brings only an idle.
        Make([&](PlayableCharacterModel& m) {
            m.defaultAnimations.idleState = State("idle");
            m.defaultAnimations.moveStates.forwardState = State("run");
            m.defaultAnimations.moveStates.forwardLeftState = State("run_left");
            m.defaultAnimations.sprintStates.forwardState = State("sprint");
            m.defaultAnimations.moveStates.upState = State("swim_up");
            m.defaultAnimations.crouchIdleState = State("crouch");
            m.defaultAnimations.fallState = State("fall");
            m.defaultAnimations.jumpState = State("jump", 0.4f);
            m.defaultAnimations.deadState = State("dead", 2.0f);
            WeaponAnimations rifle;
            rifle.weaponType = rifleType;
            rifle.idleState = State("rifle_idle");
            m.weaponAnimations = {rifle};
        });
    }
    void Move(MS state, ExtraMovementState extra = ExtraMovementState::None)
    {
        // The grounded flag is added to each movement, because without it the model would pick the
        // fall state.
        model->SetMovementState(state | MS::IsGrounded, extra, {0, -1}, false);
    }
    /// Steps until the base layer's cross-fade has settled.
    void Settle()
    {
        // Six frames of 0.05 s make 0.3 s, enough for a running 0.1 s fade to end and for the fade
        // to a newly picked state to follow it.
        for (int i = 0; i < 6; ++i)
            Frame();
    }
    // Ids are put together from the weapon type's id, the direction and, after two underscores,
    // the move type. An empty part is left out, so "Forward" is the plain run without a weapon and
    // "__Idle" the idle without one.
    const std::string& Playing() { return Behaviour().BaseStateData().playingStateId; }

    Engine::Ref<WeaponType> rifleType;
};

TEST_F(PlayableStates, MovementPicksTheStateByDirectionAndMoveTypeWithTheDocumentedFallbacks)
{
    MakeWithDefaults();
    Settle();
    EXPECT_EQ(Playing(), "__Idle");

    struct Row {
        MS movement;
        ExtraMovementState extra;
        const char* expected;
    };
    const Row rows[] = {
        {MS::Forward, ExtraMovementState::None, "Forward"},
        {MS::Forward, ExtraMovementState::IsSprinting, "Forward__Sprint"},
        // No sprint forward-left state: W + direction + T, then direction + T, then W + direction, then direction.
        {MS::Forward | MS::Left, ExtraMovementState::IsSprinting, "ForwardLeft"},
        {MS::Forward | MS::Up, ExtraMovementState::None, "Up"},
        {MS::None, ExtraMovementState::IsCrouching, "__CrouchIdle"},
        // A state that is not registered falls back to the idle.
        {MS::Backward, ExtraMovementState::IsWalking, "__Idle"},
    };
    // The rows run on one model, so each also starts from the state that the row before left
    // playing.
    for (const Row& row : rows) {
        Move(row.movement, row.extra);
        Settle();
        EXPECT_EQ(Playing(), row.expected) << row.expected;
    }

    // With a speed multiplier of 0 a moving character uses the idle of its move type.
    Move(MS::Forward);
    model->SetMoveAnimationSpeedMultiplier(0);
    Settle();
    EXPECT_EQ(Playing(), "__Idle");
}

TEST_F(PlayableStates, AStateChangeCrossFadesOverTheTransitionAndLeavesOneClipNode)
{
    MakeWithDefaults();
    Settle();
    // This is a handle to the live node, so the counts and weights read from it below follow the
    // fade.
    const Engine::GraphNode mixer = Behaviour().BaseLayerMixer;
    ASSERT_EQ(mixer.InputCount(), 1);
    EXPECT_FLOAT_EQ(mixer.InputWeight(0), 1);

    Move(MS::Forward);
    Frame(0.05f);  // the new state is prepared and fades in by half of the 0.1 s transition
    ASSERT_EQ(mixer.InputCount(), 2);
    EXPECT_NEAR(mixer.InputWeight(1), 0.5f, 1e-4f);
    EXPECT_NEAR(mixer.InputWeight(0), 0.5f, 1e-4f);
    EXPECT_EQ(mixer.Input(1).Clip()->name, "run");

    // No new state is prepared while the fade runs, even when the movement changes again.
    Move(MS::None);
    // The second 0.05 s completes the 0.1 s fade. The stop requested above has not been taken up
    // yet, so the remaining node is still the run; the next frame turns to the idle.
    Frame(0.05f);
    EXPECT_EQ(mixer.InputCount(), 1) << "a completed fade keeps only the newest node";
    EXPECT_EQ(mixer.Input(0).Clip()->name, "run");
    Frame(0.05f);
    EXPECT_EQ(Playing(), "__Idle");
}

TEST_F(PlayableStates, JumpFallAndWeaponTypesChooseTheirStates)
{
    MakeWithDefaults();
    Settle();
    model->PlayJumpAnimation();
    Frame();
    EXPECT_EQ(Playing(), "__Jump");
    EXPECT_EQ(Behaviour().BaseStateData().PlayingSpecialMoveState, PlayingSpecialMoveState::JumpPlaying);
    // Ten more frames bring the time since the jump to 0.55 s, past the 0.4 s clip and into the
    // idle that follows.
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(Behaviour().BaseStateData().PlayingSpecialMoveState, PlayingSpecialMoveState::None)
        << "the jump ends after its clip";
    EXPECT_EQ(Playing(), "__Idle");

    // Set directly rather than through Move, which would add the grounded flag and prevent the
    // fall.
    model->SetMovementState(MS::None, ExtraMovementState::None, {0, -1}, false);
    Settle();
    EXPECT_EQ(Playing(), "__Fall");

    // A weapon held only in the left hand stands for the right hand on the base layer.
    Move(MS::None);
    auto rifle = Weapon("rifle", rifleType);
    // Equipping is a task that is not awaited here; the frames of Settle give it time to take
    // effect.
    model->SetEquipItems({}, {EquipWeapons{CharacterItem{}, CharacterItem::Create(*rifle)}}, 0, false).Forget();
    Settle();
    EXPECT_EQ(Playing(), rifleType->Id() + "__Idle");
    EXPECT_EQ(model->EquippedWeaponType(), rifleType);
    EXPECT_FLOAT_EQ(Behaviour().LayerMixer.InputWeight(AnimationPlayableBehaviour::LEFT_HAND_WIELDING_LAYER), 0)
        << "no left-hand states are registered for the rifle";
}

TEST_F(PlayableStates, DeathRightAfterWakingShowsTheEndOfTheDeadClipAtOnce)
{
    MakeWithDefaults();
    // Making the model has stepped only one frame, so this death falls within its first second.
    model->SetIsDead(true);
    Frame();
    Frame();
    EXPECT_EQ(Playing(), "__Dead");
    const Engine::GraphNode mixer = Behaviour().BaseLayerMixer;
    ASSERT_EQ(mixer.InputCount(), 1) << "no cross-fade: the dead clip takes over at once";
    // The dead clip is 2 s long; the tolerance leaves room for one frame of 0.05 s.
    EXPECT_NEAR(mixer.Input(0).Time(), 2.0, 0.06);

    // After that first second a death fades in like any other state.
    model->SetIsDead(false);
    Settle();
    // Settling takes only 0.3 s, so a long step is needed to carry the model beyond its first
    // second.
    StepFrame(1.0);
    model->SetIsDead(true);
    Frame(0.05f);
    ASSERT_EQ(mixer.InputCount(), 2);
    // A time near the start shows that the clip plays from its beginning instead of being shown at
    // its end.
    EXPECT_LT(mixer.Input(1).Time(), 0.5);
}

TEST_F(PlayableStates, APickIsResolvedAgainForTablesBuiltAnewAndForAnotherWeaponType)
{
    MakeWithDefaults();
    Move(MS::Forward, ExtraMovementState::IsWalking);
    Settle();
    EXPECT_EQ(Playing(), "Forward") << "no walking state yet: the direction's own";

    // The tables are dropped and built again from records with a walking state.
    Behaviour().Desetup(*model);
    AnimationPlayableBehaviour::ClearCaches();
    model->defaultAnimations.walkStates.forwardState = State("walk");
    Behaviour().Setup(*model);
    Settle();
    EXPECT_EQ(Playing(), "Forward__Walk");

    WeaponAnimations rifle = model->weaponAnimations.at(0);
    rifle.moveStates.forwardState = State("rifle_run");
    Behaviour().Desetup(*model);
    AnimationPlayableBehaviour::ClearCaches();
    model->weaponAnimations = {rifle};
    Behaviour().Setup(*model);
    Move(MS::Forward);
    Settle();
    EXPECT_EQ(Playing(), "Forward");
    // The movement stays the same across this call, so the weapon type alone must cause the new
    // pick. The rifle's own run then takes the place of the general one, which was playing a
    // moment ago.
    model->SetEquipItems({}, Sets({Weapon("rifle", rifleType)}), 0, false).Forget();
    Settle();
    EXPECT_EQ(Playing(), rifleType->Id() + "Forward") << "the weapon type's state comes first";
}

TEST_F(PlayableStates, ACacheIsSharedByIdRegistersOnlyStatesWithClipsAndIsDroppedWithTheLastModel)
{
    // Only one state gets a clip here, so what the tables leave out can be checked as well.
    Make([&](PlayableCharacterModel& m) { m.defaultAnimations.moveStates.forwardState = State("run"); });
    const CacheData* cache = Behaviour().Cache();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->RefCount, 1);
    EXPECT_TRUE(cache->BaseStates.contains("Forward"));
    EXPECT_FALSE(cache->BaseStates.contains("Backward"));
    EXPECT_FALSE(cache->BaseStates.contains("__Idle")) << "no default idle clip in the first cache";
    EXPECT_EQ(model->defaultAnimations.idleState.Clip(), AnimationPlayableBehaviour::EmptyClip())
        << "later caches of the same record register the blank clip";
    // Read before the model is destroyed, as the last check needs the key. The cache pointer above
    // must not be used after that point, since its tables go with their last model.
    const int32_t id = model->Id();
    Engine::DestroyImmediate(model->Owner());
    // Keeps TearDown from destroying the same object a second time.
    model = {};
    EXPECT_FALSE(AnimationPlayableBehaviour::Caches().contains(id));
}

TEST_F(PlayableStates, TheBehaviourOutlivesEndedClipNodesButNotItsOwnNodeOrGraph)
{
    MakeWithDefaults();
    AnimationPlayableBehaviour* first = model->Behaviour();
    ASSERT_NE(first, nullptr);
    Move(MS::Forward);
    Settle();
    ASSERT_EQ(Playing(), "Forward");
    EXPECT_EQ(model->Behaviour(), first) << "the cross-fade ended the idle clip's node, not the script's";

    model->Graph->DestroyNode(first->Self);
    EXPECT_EQ(model->Behaviour(), nullptr) << "its node ended";
    // A further frame shows that the model can update without its script and does not make a new
    // one.
    Frame();
    EXPECT_EQ(model->Behaviour(), nullptr);
}

TEST_F(PlayableStates, TheBehaviourIsNoneOnceTheGraphIsDestroyed)
{
    MakeWithDefaults();
    ASSERT_NE(model->Behaviour(), nullptr);
    model->Graph->Destroy();
    EXPECT_EQ(model->Behaviour(), nullptr);
    Frame();
    EXPECT_EQ(model->Behaviour(), nullptr);
}

}  // namespace
}  // namespace Korvane::ModelsTests
