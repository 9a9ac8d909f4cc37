/*
 * Drives an animator through small controllers and checks when states start, advance, fade and
 * end. The first fixture attaches behaviours that write to a journal, so its tests compare whole
 * sequences of calls with their normalized times. The second works with parameters and conditions
 * and reads the state infos. Both build the controller in SetUp and call Install() last; tests
 * that alter it afterwards hand it to the animator again with SetController.
 */
#include "animation_fixture.h"
#include "engine/base/describe.h"
#include "support/logged_errors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;

/// Idle (1 s loop) goes to Attack (0.5 s) on the trigger "Attack" at once, and back when Attack ends. Frames of
/// 0.125 s keep every normalized time exact.
class StateBehaviours : public AnimationTest {
protected:
    // Idle is filled in completely before Attack is added, so its reference is not used once the
    // layer has grown. The labels are set on the controller's own behaviours and reach the journal
    // through the animator's copies.
    void SetUp() override
    {
        AnimationTest::SetUp();
        controller->AddParameter("Attack", ParameterType::Trigger);
        ControllerLayer& layer = controller->AddLayer("Base");
        ControllerState& idle = AddState(layer, "Idle", MoveClip("idle", "Arm", {}, {0, 1, 0}, 1.0f, true));
        idle.AddBehaviour<JournalBehaviour>().label = "idle";
        StateTransition& toAttack = idle.transitions.emplace_back();
        toAttack.destination = "Attack";
        toAttack.duration = 0.0f;
        toAttack.conditions.push_back({"Attack", ConditionMode::If, 0.0f});
        ControllerState& attack = AddState(layer, "Attack", MoveClip("attack", "Arm", {}, {1, 0, 0}, 0.5f, false));
        attack.AddBehaviour<JournalBehaviour>().label = "attack";
        StateTransition& back = attack.transitions.emplace_back();
        back.destination = "Idle";
        // With no condition this fires on time alone: at normalized time 1, four frames of 0.125 s
        // after Attack starts.
        back.hasExitTime = true;
        back.exitTime = 1.0f;
        back.duration = 0.0f;
        Install();
    }
};

// The first frame enters Idle and advances it to 0.125 without an update call, so the first update
// reads 0.250. Frame 3 takes the trigger: Idle exits at 0.375 and Attack enters at 0 without
// advancing. Each later frame adds 0.125 / 0.5 = 0.25, so Attack exits at 1.000 in frame 7.
TEST_F(StateBehaviours, EnterUpdateAndExitComeAtTheStatesTimesAndATriggerIsConsumedOnce)
{
    StepFrame(0.125);
    StepFrame(0.125);
    animator->SetTrigger("Attack");
    EXPECT_TRUE(animator->GetBool("Attack"));
    StepFrames(4, 0.125);
    // If the trigger stayed set, Idle would leave for Attack again in the frame after its return.
    EXPECT_FALSE(animator->GetBool("Attack"));
    StepFrames(2, 0.125);
    EXPECT_THAT(AnimationJournal(),
                ElementsAre("idle enter 0.000", "idle update 0.250", "idle exit 0.375", "attack enter 0.000",
                            "attack update 0.250", "attack update 0.500", "attack update 0.750", "attack exit 1.000",
                            "idle enter 0.000", "idle update 0.125"));
    EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Idle");
    // The state's length is the clip's, readable without any screen.
    animator->SetTrigger("Attack");
    StepFrame(0.125);
    EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Attack");
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).length, 0.5f);
}

// Disabling exits at 0.125 but keeps the state's time, so the first manual Update enters again at
// 0.125 and the second reports 0.625. Swapping the controller exits there, and setting the first
// one again starts from 0. The frame after Destroy adds no entry.
TEST_F(StateBehaviours, ExitComesOnDisableControllerSwapAndDestructionAndAManualStepReenters)
{
    StepFrame(0.125);
    animator->SetEnabled(false);
    StepFrame(0.125);  // a disabled animator does not step by itself
    animator->Update(0.25f);
    animator->Update(0.25f);
    animator->SetController(DataAsset::Create<AnimationController>("empty"));
    EXPECT_EQ(animator->LayerCount(), 0);
    animator->SetController(controller);
    animator->Update(0.125f);
    Destroy(*animator);
    StepFrame(0.125);
    EXPECT_THAT(AnimationJournal(),
                ElementsAre("idle enter 0.000", "idle exit 0.125", "idle enter 0.125", "idle update 0.625",
                            "idle exit 0.625", "idle enter 0.000", "idle exit 0.125"));
}

TEST_F(StateBehaviours, EachAnimatorPlaysItsOwnCopiesOfTheBehaviours)
{
    Animator& second = CreateObject("Other").AddComponent<Animator>();
    second.SetController(controller);
    StepFrame(0.125);
    const auto& templates = controller->layers[0].states[0].behaviours;
    ASSERT_EQ(templates.size(), 1u);
    // The calls go to the animators' copies, so the controller's own behaviour has counted none.
    // Without copies, whatever a behaviour stores would be shared by both animators.
    EXPECT_EQ(static_cast<JournalBehaviour&>(*templates[0]).calls, 0);
    EXPECT_THAT(AnimationJournal(), ElementsAre("idle enter 0.000", "idle enter 0.000"));
}

/// Swaps its animator's controller as soon as its state starts.
class SwappingBehaviour : public StateBehaviour {
public:
    Ref<AnimationController> next;
    void OnStateEnter(Animator& animator, const StateInfo&, int) override { animator.SetController(next); }
};

TEST_F(StateBehaviours, AControllerSwapAskedByABehaviourWaitsForTheEndOfTheStep)
{
    Ref<AnimationController> other = DataAsset::Create<AnimationController>("other");
    ControllerLayer& layer = other->AddLayer("Only");
    AddState(layer, "Rest", nullptr).AddBehaviour<JournalBehaviour>().label = "rest";
    controller->layers[0].states[0].AddBehaviour<SwappingBehaviour>().next = other;
    // Install() ran before this behaviour was added, so the controller is set again ahead of the
    // first step.
    animator->SetController(controller);
    StepFrame(0.125);
    EXPECT_EQ(animator->Controller(), other);
    StepFrame(0.125);
    EXPECT_THAT(AnimationJournal(), ElementsAre("idle enter 0.000", "idle exit 0.125", "rest enter 0.000"));
    EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Rest");
}

/// Not described: the animator cannot make its own copy.
class UndescribedBehaviour : public StateBehaviour {};

TEST_F(StateBehaviours, ABehaviourClassThatCannotBeCopiedIsReportedAndTheRestPlays)
{
    controller->layers[0].states[0].AddBehaviour<UndescribedBehaviour>();
    // Announced before SetController, so the expectation stands by the time the animator tries to
    // copy the behaviour.
    ExpectLoggedError("UndescribedBehaviour");
    animator->SetController(controller);
    StepFrame(0.125);
    EXPECT_THAT(AnimationJournal(), ElementsAre("idle enter 0.000"));
}

class Transitions : public AnimationTest {
protected:
    // Idle fades to Walk above Speed 0.5, Walk cuts back to Idle, and Hit cuts to Hurt from any
    // state. Idle and Walk last 1 s, so their normalized time equals seconds; Hurt lasts 0.5 s and
    // advances twice as fast.
    void SetUp() override
    {
        AnimationTest::SetUp();
        controller->AddParameter("Speed", ParameterType::Float);
        controller->AddParameter("Stop", ParameterType::Bool);
        controller->AddParameter("Hit", ParameterType::Trigger);
        ControllerLayer& layer = controller->AddLayer("Base");
        ControllerState& idle = AddState(layer, "Idle", MoveClip("idle", "Arm", {}, {}, 1.0f, true));
        StateTransition& go = idle.transitions.emplace_back();
        go.destination = "Walk";
        go.duration = 0.25f;
        go.conditions.push_back({"Speed", ConditionMode::Greater, 0.5f});
        ControllerState& walk = AddState(layer, "Walk", MoveClip("walk", "Arm", {}, {}, 1.0f, true));
        StateTransition& stop = walk.transitions.emplace_back();
        stop.destination = "Idle";
        // Exit time and condition must hold together: Stop alone does not end the walk between
        // exit points.
        stop.hasExitTime = true;
        stop.exitTime = 0.5f;
        stop.duration = 0.0f;
        stop.conditions.push_back({"Stop", ConditionMode::If, 0.0f});
        AddState(layer, "Hurt", MoveClip("hurt", "Arm", {}, {}, 0.5f, false));
        StateTransition& hurt = layer.anyStateTransitions.emplace_back();
        hurt.destination = "Hurt";
        hurt.duration = 0.0f;
        hurt.conditions.push_back({"Hit", ConditionMode::If, 0.0f});
        Install();
    }
};

TEST_F(Transitions, ConditionsStartAFadeOfItsDurationAndExitTimesWaitForTheirPointInTheLoop)
{
    StepFrame(0.125);
    animator->SetFloat("Speed", 0.4f);
    StepFrame(0.125);
    EXPECT_FALSE(animator->IsInTransition(0));
    animator->SetFloat("Speed", 1.0f);
    // This step only starts the fade. The next two supply its 0.25 s, and Walk plays during them,
    // which is why it stands at 0.25 when the fade is over.
    StepFrame(0.125);
    ASSERT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(animator->GetNextStateInfo(0).name, "Walk");
    StepFrame(0.125);
    EXPECT_TRUE(animator->IsInTransition(0));
    StepFrame(0.125);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_FALSE(animator->GetNextStateInfo(0).valid);
    ASSERT_EQ(animator->GetCurrentStateInfo(0).name, "Walk");
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).normalizedTime, 0.25f);

    // Stop is set past the exit point: the walk plays on to the same point of its next loop.
    StepFrames(3, 0.125);
    // Walk is at 0.625 here. Six steps bring it to 1.375, still short of 1.5; the seventh reaches
    // 1.5 and fires.
    animator->SetBool("Stop", true);
    StepFrames(6, 0.125);
    EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Walk");
    StepFrame(0.125);
    EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Idle");
}

TEST_F(Transitions, ConditionsAreTriedAgainWheneverAParameterTheyTestChanges)
{
    // Frames in which nothing that the idle state's transitions test changes: nothing fires.
    animator->SetFloat("Speed", 0.4f);
    StepFrames(3, 0.125);
    animator->SetFloat("Speed", 0.4f);
    animator->SetBool("Stop", true);  // tested by the walk's transition only
    StepFrames(2, 0.125);
    EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Idle");
    EXPECT_FALSE(animator->IsInTransition(0));

    // A damped value starts the fade in the very step after it passes the threshold.
    for (int i = 0; i < 40 && !animator->IsInTransition(0); ++i) {
        // A Speed above 0.5 with no fade running would mean that the last step missed the change.
        // The cap of 40 steps makes a fade that never starts fail the assertion below instead of
        // looping forever.
        EXPECT_LE(animator->GetFloat("Speed"), 0.5f);
        animator->SetFloat("Speed", 2.0f, 0.5f, 0.125f);
        StepFrame(0.125);
    }
    ASSERT_TRUE(animator->IsInTransition(0));
    EXPECT_GT(animator->GetFloat("Speed"), 0.5f);

    // Played back into the idle state and quiet again, a trigger tested from any state still fires.
    animator->SetFloat("Speed", 0.0f);
    // Play also ends the running fade; left alone, the two steps would have completed it and made
    // Walk current.
    animator->Play("Idle", 0, 0.0f);
    StepFrames(2, 0.125);
    EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Idle");
    animator->SetTrigger("Hit");
    StepFrame(0.125);
    EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Hurt");

    // Quiet in the idle state, then played into the walk and back with the speed changed meanwhile.
    animator->Play("Idle", 0, 0.0f);
    StepFrames(2, 0.125);
    animator->Play("Walk", 0, 0.0f);
    // The change falls while Walk is current, and no step runs before Idle returns. Idle's
    // conditions must be tested afresh on coming back, or the new Speed would go unnoticed.
    animator->SetFloat("Speed", 1.0f);
    animator->Play("Idle", 0, 0.0f);
    StepFrame(0.125);
    ASSERT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(animator->GetNextStateInfo(0).name, "Walk");
}

TEST_F(Transitions, AnAnyStateTriggerFiresOnceAndDoesNotRestartItsOwnState)
{
    StepFrame(0.125);
    animator->SetTrigger("Hit");
    StepFrame(0.125);
    EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Hurt");
    EXPECT_FALSE(animator->GetBool("Hit"));
    StepFrame(0.125);
    // One step of 0.125 s in a 0.5 s clip gives 0.25; a restart would have put the time back to 0.
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).normalizedTime, 0.25f);
}

// Play takes effect in the call itself, with no step before the checks. At speed 2 a step moves
// the 1 s walk by 0.25, from 0.5 to 0.75. CrossFade also begins in the call, so three steps make
// 0.375 of its 0.5 and the fourth completes it.
TEST_F(Transitions, PlayRestartsALayerAtANormalizedTimeAndCrossFadeBlendsIn)
{
    StepFrame(0.125);
    animator->Play("Walk", 0, 0.5f);
    EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Walk");
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).normalizedTime, 0.5f);
    animator->SetSpeed(2.0f);
    StepFrame(0.125);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).normalizedTime, 0.75f);
    animator->SetSpeed(1.0f);
    animator->CrossFade("Idle", 0.5f, 0);
    EXPECT_TRUE(animator->IsInTransition(0));
    StepFrames(3, 0.125);
    EXPECT_TRUE(animator->IsInTransition(0));
    StepFrame(0.125);
    EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Idle");
    // An unknown state name leaves the current state as it is.
    animator->Play("Nowhere");
    EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Idle");
}

TEST_F(Transitions, ParametersAreListedAndReachableByNameAndHash)
{
    // Listed in the order in which SetUp added them, which the indexes below rely on.
    const std::vector<AnimatorParameter> parameters = animator->Parameters();
    ASSERT_EQ(parameters.size(), 3u);
    EXPECT_EQ(parameters[0].name, "Speed");
    EXPECT_EQ(parameters[2].type, ParameterType::Trigger);
    const int speed = Animator::HashOf("Speed");
    EXPECT_EQ(parameters[0].nameHash, speed);
    animator->SetFloat(speed, 2.0f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.0f);
    // Unknown names are ignored on write and read as nothing.
    animator->SetFloat("Nope", 1.0f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Nope"), 0.0f);
    EXPECT_FALSE(animator->HasParameter(Animator::HashOf("Nope")));

    // A damped set eases toward the value without overshooting, and arrives.
    animator->SetFloat("Speed", 0.0f);
    float previous = 0.0f;
    for (int i = 0; i < 10; ++i) {
        animator->SetFloat("Speed", 1.0f, 0.2f, 0.02f);
        const float now = animator->GetFloat("Speed");
        EXPECT_GT(now, previous);
        EXPECT_LT(now, 1.0f);
        previous = now;
    }
    // These 200 steps add 4 s, twenty times the 0.2 s damping, enough to come within 0.001 of the
    // target.
    for (int i = 0; i < 200; ++i)
        animator->SetFloat("Speed", 1.0f, 0.2f, 0.02f);
    EXPECT_NEAR(animator->GetFloat("Speed"), 1.0f, 1e-3f);
}

}  // namespace
}  // namespace Engine::Testing

// The description lets the animator copy the behaviour, and next must be among the fields for the
// copy to know its target. Members of the unnamed namespace can still be reached by qualified name
// here.
DESCRIBE(Engine::Testing::SwappingBehaviour, Engine::StateBehaviour, FIELDS(next));
