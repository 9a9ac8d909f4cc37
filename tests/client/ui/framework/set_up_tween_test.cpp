/*
 * Tests tween helpers that animate an object's fade, scale, position, rotation and a plain number,
 * with a finish flag per mode. Each test starts tweens, steps frames of 0.02 s and compares the
 * object's state with the flags, since a flag drops when its tween starts and returns when it
 * completes or is forced. The last test covers a group that uses one such helper per member to
 * keep a single member shown.
 */
#include "client/ui/framework/set_up_tween.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image_graphic.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

namespace set_up_tween_test {

using Korvane::GroupAniTween;
using Korvane::SetUpTween;
using Mode = Korvane::SetUpTween::Mode;

using SetUpTweenTest = Engine::Testing::SceneTest;

TEST_F(SetUpTweenTest, AFadeInSwitchesOnAndAFadeOutSwitchesOff)
{
    Engine::SceneObject& object = Engine::CreateObject("Panel");
    auto& group = object.AddComponent<Engine::CanvasGroup>();
    // The object is off before the helper is added, so the fade-in has to switch it on itself and
    // start from alpha 0 before any frame runs.
    object.SetActive(false);
    auto& tween = object.AddComponent<SetUpTween>();
    tween.FadeActive(true);
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_EQ(group.Alpha(), 0.0f);
    EXPECT_FALSE(tween.GetFinish(Mode::Fade));
    // Ten frames are 0.2 s, in the middle of the fade; the next ten bring it to 0.4 s, by which
    // time it must be complete.
    StepFrames(10, 0.02);
    EXPECT_GT(group.Alpha(), 0.3f);
    StepFrames(10, 0.02);
    EXPECT_EQ(group.Alpha(), 1.0f);
    EXPECT_TRUE(tween.GetFinish(Mode::Fade));

    tween.FadeActive(false);
    StepFrames(20, 0.02);
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_EQ(group.Alpha(), 0.0f);

    // Off already: a fade-out does nothing; nothing to fade: the flag stays.
    tween.FadeActive(false);
    EXPECT_TRUE(tween.GetFinish(Mode::Fade));
    // This object has neither a canvas group nor an image, so the fade starts no tween, the flag
    // remains finished and the colour falls back to opaque white.
    auto& bare = Engine::CreateObject("Bare").AddComponent<SetUpTween>();
    EXPECT_FALSE(bare.IsHasImage());
    bare.FadeActive(true);
    EXPECT_TRUE(bare.GetFinish(Mode::Fade));
    EXPECT_EQ(bare.GetColor(), glm::vec4(1.0f));
}

TEST_F(SetUpTweenTest, ButtonsTweenFromWhereTheElementStands)
{
    Engine::SceneObject& object = Engine::CreateObject("Button");
    object.AddComponent<Engine::ImageGraphic>();
    auto& tween = object.AddComponent<SetUpTween>();
    // Uneven on purpose: SetButtonScale reads x = 2 and writes it to all axes at once, then tweens
    // evenly from 2 to 3.
    object.GetTransform().SetLocalScale({2, 1, 1});
    tween.SetButtonScale(3);
    EXPECT_EQ(object.GetTransform().LocalScale(), glm::vec3(2, 2, 2)) << "all axes take the current x first";
    tween.SetButtonMoveY(50);
    tween.SetButtonValue(10);
    tween.SetButtonRotate(90);
    EXPECT_FALSE(tween.GetFinish(Mode::Scale));
    EXPECT_FALSE(tween.GetFinish(Mode::Move));
    StepFrames(25, 0.02);
    EXPECT_EQ(object.GetTransform().LocalScale(), glm::vec3(3, 3, 3));
    EXPECT_EQ(object.GetTransform().LocalPosition(), glm::vec3(0, 50, 0));
    // The angle is read back from the object's rotation, so it is compared with a tolerance while
    // the other results are exact.
    EXPECT_NEAR(object.GetTransform().LocalEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(tween.nowValue, 10.0f);
    for (Mode mode : {Mode::Move, Mode::Scale, Mode::Rotate, Mode::None})
        EXPECT_TRUE(tween.GetFinish(mode));

    // An axis that is not one starts nothing, yet the flag waits; SumMode has no flag of its own.
    tween.SetMoveAxis(0, 10, 0.1f, SetUpTween::Axis::XYZ, Engine::Ease::Linear, true, 0, false, false);
    EXPECT_FALSE(tween.GetFinish(Mode::Move));
    tween.SetFinish(Mode::SumMode);
    EXPECT_TRUE(tween.GetFinish(Mode::SumMode));
    // No tween runs that could ever complete the waiting Move flag, so forcing is what releases
    // it.
    tween.SetForceFinish();
    EXPECT_TRUE(tween.GetFinish(Mode::Move));
}

TEST_F(SetUpTweenTest, AForcedFinishKillsTheRunningTweensAndAnEndlessLoopNeverCompletes)
{
    Engine::SceneObject& object = Engine::CreateObject("Shaker");
    auto& tween = object.AddComponent<SetUpTween>();
    tween.SetVibe(1, 0.5f, Engine::Ease::Linear, 0, false, false);
    tween.SetScale(1, 2, 0.5f, Engine::Ease::Linear, 0, true, true);
    StepFrames(5, 0.02);
    EXPECT_GT(Engine::Tweens::ActiveCount(), 0);
    // With the five frames before, 2.1 s have passed, over four times the 0.5 s given to both
    // tweens. The vibration has ended and only the looping scale is still unfinished.
    StepFrames(100, 0.02);
    EXPECT_TRUE(tween.GetFinish(Mode::Vibe));
    EXPECT_FALSE(tween.GetFinish(Mode::Scale)) << "an endless loop never completes";
    tween.SetForceFinish();
    // The count covers the whole tween system, so zero shows that the loop was really killed and
    // not merely marked as finished.
    EXPECT_EQ(Engine::Tweens::ActiveCount(), 0);
    EXPECT_TRUE(tween.GetFinish(Mode::Scale));
}

TEST_F(SetUpTweenTest, AGroupShowsOneMemberAtATime)
{
    Engine::SceneObject& holder = Engine::CreateObject("Group");
    auto& group = holder.AddComponent<GroupAniTween>();
    std::vector<Engine::Ref<Engine::CanvasGroup>> alphas;
    for (int i = 0; i < 3; ++i) {
        Engine::SceneObject& member = Engine::CreateObject("Member");
        alphas.emplace_back(member.AddComponent<Engine::CanvasGroup>());
        group.GroupSetUpTweens.emplace_back(member.AddComponent<SetUpTween>());
    }
    // The members all start switched on, so showing one also has to fade the other two out and
    // switch them off within the 0.5 s stepped.
    group.SetShow(1);
    StepFrames(25, 0.02);
    EXPECT_EQ(group.LastIndex(), 1);
    EXPECT_TRUE(alphas[1]->Owner().ActiveSelf());
    EXPECT_FALSE(alphas[0]->Owner().ActiveSelf());
    EXPECT_FALSE(alphas[2]->Owner().ActiveSelf());
    // Checked before any frame: a restarted fade would have dropped the flag at once.
    group.SetShow(1);
    EXPECT_TRUE(group.GroupSetUpTweens[1]->GetFinish(Mode::Fade)) << "the index shown last does nothing";
    // Three members have the indices 0 to 2, so 3 is out of range and the last index stays at 1.
    group.SetShow(3);
    EXPECT_EQ(group.LastIndex(), 1);
}

}  // namespace set_up_tween_test
