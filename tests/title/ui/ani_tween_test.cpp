/*
 * Checks a UI tween by calling its setters on canvas elements, stepping the scene at 60 frames a
 * second and reading back the transform, the image's alpha or the tween's status list. A setter
 * normally adds an entry to m_Status, frames advance it, and a finished entry that does not loop
 * is dropped, so an empty list means the animation is over. Lengths and delays are passed to the
 * setters in frames, while the tests run in seconds, usually a little longer than the animation
 * needs.
 */
#include "title/ui/ani_tween.h"
#include "client/ui/items/ui_cash_shop.h"
#include "engine/base/time.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/rect_transform.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

namespace ani_tween_test {

using Dravel::AnimPattern;
using Dravel::AniTween;
using Mode = Dravel::FrameTween::Mode;
using Group = Dravel::FrameTween::Group;
using CutInOut = Dravel::FrameTween::CutInOut;
using OutMode = Dravel::FrameTween::OutMode;

class AniTweenTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        canvas = Engine::Ref<Engine::Canvas>(Engine::CreateObject("Canvas").AddComponent<Engine::Canvas>());
    }

    /// An image under `parent` (the canvas when null), with a frame tween when `withTween`.
    Engine::SceneObject& Element(const std::string& name, Engine::SceneObject* parent = nullptr)
    {
        Engine::SceneObject& object = Engine::CreateObject(name);
        object.GetTransform().SetParent(&(parent != nullptr ? *parent : canvas->Owner()).GetTransform(), false);
        object.AddComponent<Engine::RectTransform>();
        object.AddComponent<Engine::ImageGraphic>();
        return object;
    }
    // Needs an object with an image graphic, as Element makes them; the fade shows in the fourth
    // colour component.
    static float Alpha(const Engine::SceneObject& object)
    {
        return object.GetComponent<Engine::ImageGraphic>()->Color().w;
    }
    /// Steps 60-a-second frames for `seconds`.
    void Run(float seconds)
    {
        // Adding 0.5 rounds to the nearest frame, so 0.4 s gives 24 frames even if the product
        // falls just short of it, and 1.02 s gives 61.
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        StepFrames(frames, 1.0 / 60.0);
    }

    Engine::Ref<Engine::Canvas> canvas;
};

TEST_F(AniTweenTest, AVibeShakesAroundTheRememberedPositionAndEndsThere)
{
    Engine::SceneObject& object = Element("Shaken");
    // Placed before the tween is added and before the first frame, so that (30, 40) is the
    // position the tween remembers and returns to.
    object.GetComponent<Engine::RectTransform>()->SetAnchoredPosition({30, 40});
    auto& tween = object.AddComponent<AniTween>();
    StepFrame(1.0 / 60.0);
    tween.vSetVibeXDefault(2);
    ASSERT_EQ(tween.m_Status.size(), 1u);
    EXPECT_EQ(tween.m_Status[0].targetValue.x, 25.0f);
    EXPECT_FLOAT_EQ(tween.m_Status[0].frameMax.x, 0.5f);
    float farthest = 0.0f;
    // The shake is 0.5 long and 40 frames are 0.67 s, so the loop also covers its end.
    for (int frame = 0; frame < 40; ++frame) {
        StepFrame(1.0 / 60.0);
        farthest = std::max(farthest, std::fabs(object.GetTransform().LocalPosition().x - 30.0f));
        EXPECT_EQ(object.GetTransform().LocalPosition().y, 40.0f);
    }
    EXPECT_GT(farthest, 10.0f);
    // Compared exactly: the end puts the element back on the remembered position and not merely
    // near it.
    EXPECT_EQ(object.GetTransform().LocalPosition(), glm::vec3(30, 40, 0));
    EXPECT_TRUE(tween.m_Status.empty()) << "a finished status leaves the list";
    EXPECT_TRUE(tween.IsFinish);

    // The same vibration of a plain value, at half the amplitude, leaves the element where it is.
    tween.vSetVibeNoneMode(2, 0, 30, 60, 0, false, false);
    // The value mode delivers its result in CalValue and leaves the transform alone. The amplitude
    // of 12.5 is half of the 25 above, and it also bounds the peak checked below.
    ASSERT_EQ(tween.m_Status.size(), 1u);
    EXPECT_EQ(tween.m_Status[0].aniMode, Mode::NONE);
    EXPECT_EQ(tween.m_Status[0].targetValue.x, 12.5f);
    EXPECT_EQ(tween.m_Status[0].speedTypeX, AnimPattern::Vibe);
    // Reset, as it still holds the peak of the first shake.
    farthest = 0.0f;
    for (int frame = 0; frame < 40; ++frame) {
        StepFrame(1.0 / 60.0);
        farthest = std::max(farthest, std::fabs(tween.CalValue.x));
        EXPECT_EQ(object.GetTransform().LocalPosition(), glm::vec3(30, 40, 0));
    }
    EXPECT_GT(farthest, 5.0f);
    EXPECT_LE(farthest, 12.5f);
}

TEST_F(AniTweenTest, MovesKeepTheOtherAxesAndADelayHoldsTheStart)
{
    Engine::SceneObject& object = Element("Mover");
    object.GetComponent<Engine::RectTransform>()->SetAnchoredPosition({5, 7});
    auto& tween = object.AddComponent<AniTween>();
    // From 100 to 200 in 60 frames after a delay of 30, so the move ends 1.5 s from here.
    tween.vSetMoveX(100, 200, 60, AnimPattern::EqualSpeed, 30, false, false, OutMode::NONE);
    EXPECT_EQ(object.GetTransform().LocalPosition(), glm::vec3(100, 7, 0)) << "the start is applied at once";
    Run(0.4f);
    EXPECT_EQ(object.GetTransform().LocalPosition().x, 100.0f) << "still in its half-second delay";
    // One second in, half of it was delay, so the move is halfway at 150. A frame covers 100 / 60
    // = 1.67 units, so the tolerance of 3 is less than two frames.
    Run(0.6f);
    EXPECT_NEAR(object.GetTransform().LocalPosition().x, 150.0f, 3.0f);
    Run(0.6f);
    EXPECT_EQ(object.GetTransform().LocalPosition(), glm::vec3(200, 7, 0));
    EXPECT_EQ(tween.veGetPosition(), glm::vec3(200, 7, 0));
    // -1 is the answer when no status matches the mode and axis, so it says the status has left
    // the list and is not a position.
    EXPECT_EQ(tween.fGetNowValue(Mode::MOVE, Group::X), -1.0f) << "gone once finished";
}

TEST_F(AniTweenTest, ABackAndForthScaleLoopsForever)
{
    Engine::SceneObject& object = Element("Pulse");
    auto& tween = object.AddComponent<AniTween>();
    tween.vSetScaleLoopDefault(1, 2, true);
    // 61 frames, one more than the second it takes to go from 1 to 2. The next second brings it
    // back to 1, and half a second later it is near 1.5.
    Run(1.02f);
    EXPECT_NEAR(object.GetTransform().LocalScale().x, 2.0f, 0.01f);
    Run(1.0f);
    EXPECT_NEAR(object.GetTransform().LocalScale().x, 1.0f, 0.01f);
    Run(0.5f);
    EXPECT_GT(object.GetTransform().LocalScale().y, 1.2f);
    EXPECT_LT(object.GetTransform().LocalScale().y, 1.8f);
    Run(5.0f);
    EXPECT_EQ(tween.m_Status.size(), 1u) << "a looping status stays, finished or not";
    // A loop does not leave the list by itself; it is marked finished here and removed by the next
    // step.
    tween.vSetFinish(true);
    StepFrame(1.0 / 60.0);
    EXPECT_TRUE(tween.m_Status.empty());
}

TEST_F(AniTweenTest, CutsShowAndHideTheObjectWithAFade)
{
    Engine::SceneObject& object = Element("Panel");
    // Starts inactive, so the cut-in has to activate the object itself, and it does so at once and
    // with alpha 0.
    object.SetActive(false);
    auto& tween = object.AddComponent<AniTween>();
    tween.vSetCutScene(CutInOut::Cutin, true, false, 0, false);
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_EQ(Alpha(object), 0.0f);
    // Ten frames land in the middle of the fade, hence the wide bounds. The 12 frames that follow
    // carry it past its end.
    Run(1.0f / 6.0f);
    EXPECT_GT(Alpha(object), 0.2f);
    EXPECT_LT(Alpha(object), 0.8f);
    Run(0.2f);
    EXPECT_EQ(Alpha(object), 1.0f);
    EXPECT_TRUE(tween.bGetFinish());

    tween.vSetCutSceneBt(false);
    Run(0.4f);
    EXPECT_FALSE(object.ActiveSelf()) << "a cut-out from a button deactivates";
    EXPECT_EQ(Alpha(object), 0.0f);

    // With FrameRate 1 and no animation the cut-out is instant and makes no status.
    Engine::SceneObject& quick = Element("Quick");
    auto& instant = quick.AddComponent<AniTween>();
    instant.FrameRate = 1.0f;
    instant.vSetCutScene(CutInOut::Cutout, false, false, 0, false);
    EXPECT_FALSE(quick.ActiveSelf());
    EXPECT_TRUE(instant.m_Status.empty());
    // Held through a reference that turns false once the object is destroyed; a plain C++
    // reference would dangle.
    const Engine::Ref<Engine::SceneObject> doomed(Element("Doomed"));
    auto& destroying = doomed->AddComponent<AniTween>();
    destroying.FrameRate = 1.0f;
    destroying.vSetCutScene(CutInOut::Cutout, false, true, 0, false);
    // The destruction is seen after a frame has passed, not straight after the call.
    StepFrame(1.0 / 60.0);
    EXPECT_FALSE(doomed);
}

TEST_F(AniTweenTest, AShopEntryWithATweenFadesInWhenEnabled)
{
    Engine::SceneObject& object = Element("Offer");
    // Inactive while the components are added, so that both are in place when SetActive(true)
    // enables them together.
    object.SetActive(false);
    object.AddComponent<AniTween>();
    object.AddComponent<Korvane::UICashShopItem>();
    object.SetActive(true);
    EXPECT_EQ(Alpha(object), 0.0f) << "the fade starts from clear";
    Run(0.4f);
    EXPECT_EQ(Alpha(object), 1.0f);
    EXPECT_TRUE(object.ActiveSelf());
}

TEST_F(AniTweenTest, AFadeIsPushedToChildrenUnlessTheyOptOut)
{
    Engine::SceneObject& parent = Element("Parent");
    Engine::SceneObject& plain = Element("Plain", &parent);
    Engine::SceneObject& own = Element("Own", &parent);
    auto& ownTween = own.AddComponent<AniTween>();
    ownTween.SetFollowParent = false;
    // A colour unlike anything the fade would write, alpha included, so any push from the parent
    // would show.
    own.GetComponent<Engine::ImageGraphic>()->SetColor({1, 0, 0, 0.7f});
    auto& tween = parent.AddComponent<AniTween>();
    // Children get 1 minus the parent's alpha: 1 while the parent is at 0, and 0 once it has
    // reached 1.
    tween.ReFade = true;
    tween.vSetCutScene(CutInOut::Cutin, true, false, 0, false);
    EXPECT_EQ(Alpha(plain), 1.0f) << "inverted: the parent at 0 gives its children 1";
    Run(0.4f);
    EXPECT_EQ(Alpha(parent), 1.0f);
    EXPECT_EQ(Alpha(plain), 0.0f);
    EXPECT_EQ(own.GetComponent<Engine::ImageGraphic>()->Color(), glm::vec4(1, 0, 0, 0.7f));
}

TEST_F(AniTweenTest, AnAlphaPulseAndNoWait)
{
    Engine::SceneObject& object = Element("Glow");
    auto& tween = object.AddComponent<AniTween>();
    tween.vSetAlphaLoopDefault(1, 0.9f, true);
    float lowest = 1.0f;
    // 240 frames are four seconds. The lower bound is checked in each frame, and the recorded
    // minimum shows afterwards that the pulse really gets down to 0.9.
    for (int frame = 0; frame < 240; ++frame) {
        StepFrame(1.0 / 60.0);
        lowest = std::min(lowest, Alpha(object));
        EXPECT_GE(Alpha(object), 0.9f - 1e-5f);
    }
    EXPECT_NEAR(lowest, 0.9f, 1e-3f);
    EXPECT_GT(Alpha(object), 0.9f + 1e-4f) << "four seconds in, it is back near 1";
    EXPECT_FALSE(tween.bGetFinish());
    // The loop is still running, yet the tween now reports itself finished, so code waiting on it
    // is not held up forever.
    tween.vSetNoWait(true);
    EXPECT_TRUE(tween.bGetFinish());
}

TEST_F(AniTweenTest, ClonesAndSingleValuesDoNotOverrunTheirLists)
{
    Engine::SceneObject& object = Element("Source");
    auto& source = object.AddComponent<AniTween>();
    source.vSetValue(0, 10, 60, AnimPattern::EqualSpeed, 0, false, false, OutMode::NONE);
    source.vSetScale(1, 2, 60, AnimPattern::EqualSpeed, 0, false, false, OutMode::NONE);
    auto& copy = Element("Copy").AddComponent<AniTween>();
    // Initialised but without statuses, so the clone cannot simply overwrite entries and has to
    // add both.
    copy.vInit(false);
    source.vCloneStatus(copy);
    ASSERT_EQ(copy.m_Status.size(), 2u) << "the missing statuses are appended";
    EXPECT_EQ(copy.m_Status[1].aniMode, Mode::SCALE);

    auto& fresh = Element("Fresh").AddComponent<AniTween>();
    fresh.vInit(false);
    fresh.vSetUpValue(Mode::ROTATE, 5.0f, false, false, OutMode::NONE);
    ASSERT_EQ(fresh.m_Status.size(), 1u);
    EXPECT_EQ(fresh.m_Status[0].nowValue, glm::vec3(5, 0, 0)) << "y and z are 0 without a status";
    Run(0.1f);
    EXPECT_TRUE(fresh.m_Status.empty()) << "a non-looping value is dropped by the next step";

    // The source has been running since it was set up, so this adds to the 0.1 s above. 0.6 s of a
    // one-second run from 0 to 10 gives 6.
    Run(0.5f);
    EXPECT_NEAR(source.CalValue.x, 6.0f, 0.3f) << "0.6 s into one second";
}

TEST_F(AniTweenTest, WhilePausedTheRoutineStepsAtOnceAndEveryFrame)
{
    Engine::SceneObject& object = Element("Paused");
    auto& tween = object.AddComponent<AniTween>();
    tween.vSetValue(0, 10, 60, AnimPattern::EqualSpeed, 0, false, false, OutMode::NONE);
    // At scale 0 scaled time stands still, so any progress below must come from the routine. The
    // scale is global and has to be set back at the end.
    Engine::Time::SetTimeScale(0.0f);
    tween.vSetAniToRoutine();
    // Read before any frame is stepped, so a value above 0 can only come from the call itself.
    const float first = tween.fGetNowFrame(Mode::NONE, Group::X);
    EXPECT_GT(first, 0.0f) << "the first step is taken when the routine starts";
    StepFrame(1.0 / 60.0);
    EXPECT_GT(tween.fGetNowFrame(Mode::NONE, Group::X), first);
    Engine::Time::SetTimeScale(1.0f);
}

TEST_F(AniTweenTest, AnAutoDestroyingFadeEndsWithTheObject)
{
    const Engine::Ref<Engine::SceneObject> object(Element("Blink"));
    auto& tween = object->AddComponent<AniTween>();
    tween.vSetAlpha(0.5f, 6, AnimPattern::EqualSpeed, 0, false, false);
    tween.AutoDestroy = true;
    // Six frames of fade are 0.1 s, and the cut-out it starts needs about a third of a second
    // more. The status list grows while it is being stepped, so the stepping must cope with
    // entries added under it.
    Run(1.0f);
    EXPECT_FALSE(object) << "the fade's end started a destroying cut-out, appended mid-step";
}

}  // namespace ani_tween_test
