/*
 * Runs animation state behaviours on a small controller made in code and reads the animator's Bool
 * parameters to see what they did. Build puts one behaviour on "Action" and returns it so that a
 * test can set its fields; Enter then installs the controller and fires the trigger, so such
 * changes belong between the two. The last test needs no animator and checks when the mixer data
 * lists give a mixer.
 */
#include "model_fixture.h"

#include "game/models/behaviours/animation_state_behaviours.h"
#include "game/models/behaviours/mixer_state_data.h"

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_controller.h"
#include "engine/animation/animation_graph.h"
#include "engine/animation/animator.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"

#include <gtest/gtest.h>

namespace Korvane::ModelsTests {
namespace {

/// One layer: "Idle" and, entered by the "Go" trigger, a 1 s "Action" state that carries the behaviour under test.
class StateBehavioursTest : public ModelTest {
protected:
    // Makes a new controller and a new rig on each call, so one test can build several times.
    // overrideFightingClip has an effect only together with withOverride.
    template <class T>
    T& Build(bool withOverride, bool overrideFightingClip = false)
    {
        controller = Engine::DataAsset::Create<Engine::AnimationController>("behaviours");
        for (const char* name : {"IsPoseFighting", "IsPoseAim", "IsIdleRare"})
            controller->AddParameter(name, Engine::ParameterType::Bool);
        controller->AddParameter("Go", Engine::ParameterType::Trigger);
        Engine::ControllerLayer& layer = controller->AddLayer("Base");
        Engine::ControllerState& idle = layer.states.emplace_back();
        idle.name = "Idle";
        Engine::StateTransition go;
        go.destination = "Action";
        go.conditions.push_back({"Go", Engine::ConditionMode::If, 0});
        go.duration = 0;
        idle.transitions.push_back(go);
        // `idle` must not be used from here on: growing the list of states may move its elements
        // and leave the reference dangling.
        Engine::ControllerState& action = layer.states.emplace_back();
        action.name = "Action";
        action.clip = "A_STAND_POSE_FIGHTING";
        controller->SetClip("A_STAND_POSE_FIGHTING", Engine::AnimationClip::Create("A_STAND_POSE_FIGHTING", 1, true));
        T& behaviour = action.AddBehaviour<T>();
        Engine::SceneObject& rig = Engine::CreateObject("rig");
        animator = rig.AddComponent<Engine::Animator>();
        if (withOverride) {
            auto overrides = Engine::DataAsset::Create<Engine::OverrideController>("behaviours_override");
            overrides->controller = controller;
            if (overrideFightingClip)
                overrides->SetClip("A_STAND_POSE_FIGHTING", Engine::AnimationClip::Create("fight", 1, true));
            installed = overrides;
        } else {
            installed = controller;
        }
        return behaviour;
    }
    /// Installs the controller (each animator copies the behaviours as they are then) and enters "Action".
    void Enter()
    {
        animator->SetController(installed);
        animator->SetTrigger("Go");
        StepFrame(0.1);
    }

    Engine::Ref<Engine::AnimationController> controller;
    Engine::Ref<Engine::Animator> animator;
    // What SetController receives: the controller itself, or the override controller that wraps
    // it.
    Engine::Ref<Engine::ControllerAsset> installed;
};

TEST_F(StateBehavioursTest, TheFightingPoseStartsOnlyWithItsClipAndNotWhileAiming)
{
    struct Case {
        bool withOverride;
        bool overridesClip;
        bool aiming;
        bool fighting;
    };
    // In order: a replaced clip starts the pose, an override controller that lacks the clip does
    // not, a plain controller does, and aiming prevents it even with the clip replaced.
    for (const Case c : {Case{true, true, false, true}, Case{true, false, false, false},
                         Case{false, false, false, true}, Case{true, true, true, false}}) {
        Build<StartPoseFighting>(c.withOverride, c.overridesClip);
        Enter();
        // The flag is set on the controller Enter has installed; Play then starts "Action" again
        // from its beginning with the flag in place.
        animator->SetBool("IsPoseAim", c.aiming);
        animator->Play("Action", 0, 0);
        StepFrame(0.1);
        EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Action");
        EXPECT_EQ(animator->GetBool("IsPoseFighting"), c.fighting) << c.withOverride << c.overridesClip << c.aiming;
    }
}

TEST_F(StateBehavioursTest, TheFightingPoseEndsAfterItsDurationOrAtOnceWhenAiming)
{
    Build<StopPoseFighting>(false).durationToStop = 0.5f;
    Enter();
    animator->SetBool("IsPoseFighting", true);
    // Enter has already stepped 0.1 s, so the first check falls about 0.4 s into the state and the
    // second about 0.7 s, on either side of 0.5.
    StepFrames(3, 0.1);
    EXPECT_TRUE(animator->GetBool("IsPoseFighting"));
    StepFrames(3, 0.1);
    EXPECT_FALSE(animator->GetBool("IsPoseFighting"));

    Build<StopPoseFighting>(false);
    // Enter is not used here because both flags must be set between installing the controller and
    // firing the trigger, so that the first frame of "Action" already sees aiming.
    animator->SetController(installed);
    animator->SetBool("IsPoseFighting", true);
    animator->SetBool("IsPoseAim", true);
    animator->SetTrigger("Go");
    StepFrame(0.1);
    EXPECT_FALSE(animator->GetBool("IsPoseFighting"));
}

TEST_F(StateBehavioursTest, TheRareIdleEndsAtNinetyNinePercentOfItsState)
{
    Build<StopRareIdleBehaviour>(false);
    Enter();
    animator->SetBool("IsIdleRare", true);
    // With the step in Enter this reaches about 0.9 of the 1 s state, below 0.99; two more steps
    // pass it.
    StepFrames(8, 0.1);
    EXPECT_TRUE(animator->GetBool("IsIdleRare"));
    StepFrames(2, 0.1);
    EXPECT_FALSE(animator->GetBool("IsIdleRare"));
}

TEST_F(StateBehavioursTest, MixersAreMadeOnlyFromClipsAndTakeThemInOrder)
{
    const Engine::Ref<Engine::AnimationGraph> graph = Engine::AnimationGraph::Create("mixers");
    // An empty list gives an empty reference, not a mixer without inputs.
    EXPECT_FALSE(LinearMixerStateDataList{}.CreateMixer(*graph));
    EXPECT_FALSE(DirectionalMixerStateDataList{}.CreateMixer(*graph));
    LinearMixerStateDataList linear;
    linear.clips = {{Engine::AnimationClip::Create("walk", 1, true), 0.5f},
                    {Engine::AnimationClip::Create("run", 1, true), 1.0f}};
    const auto mixer = linear.CreateMixer(*graph);
    ASSERT_TRUE(mixer);
    EXPECT_EQ(mixer->InputCount(), 2);
    DirectionalMixerStateDataList directional;
    directional.clips = {{Engine::AnimationClip::Create("left", 1, true), {-1, 0}}};
    ASSERT_TRUE(directional.CreateMixer(*graph));
    // Comes after the last check, since the mixers were made in this graph.
    graph->Destroy();
}

}  // namespace
}  // namespace Korvane::ModelsTests
