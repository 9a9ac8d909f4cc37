/*
 * Runs small UI components on scene objects and reads the result back from the transform, the
 * active flags, the alpha or the text. They cover a rect held inside its canvas, a toggle that
 * switches two sets of objects, a rect that walks a path, and a version label. Several tests
 * attach the component to an inactive object, fill its fields and then activate it, so that it
 * starts with its settings in place. Most effects are checked after stepping one or more frames.
 */
#include "client/ui/framework/keep_in_screen_bounds.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/toggle_activator.h"
#include "client/ui/framework/ui_rect_move.h"
#include "client/ui/framework/version_text.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/toggle.h"
#include "navigation_fixture.h"
#include "support/logged_errors.h"

#include <gtest/gtest.h>

namespace NavigationTest {

using SmallComponentsTest = NavigationFixture;

TEST_F(SmallComponentsTest, AnElementIsKeptInsideItsCanvas)
{
    Engine::RectTransform& element = MakeRect(*canvas, "Tip", {100, 50}, {0, 0});
    element.Owner().AddComponent<Korvane::KeepInScreenBounds>();
    // The first frame lets the component take (0, 0) as the accepted place, which the next check
    // returns to.
    StepFrame();

    // A move inside the canvas is undone the next frame.
    element.SetAnchoredPosition({120, 40});
    StepFrame();
    EXPECT_EQ(element.AnchoredPosition(), glm::vec2(0, 0));

    // A move past the right and top edges sticks, pushed back against them.
    element.SetAnchoredPosition({390, 290});
    StepFrame();
    EXPECT_EQ(element.AnchoredPosition(), glm::vec2(350, 275));
    // A frame without a move: had the component still held (0, 0) as the accepted place, the
    // element would jump back there.
    StepFrame();
    EXPECT_EQ(element.AnchoredPosition(), glm::vec2(350, 275)) << "the corrected place is the accepted one";

    element.SetAnchoredPosition({-500, -400});
    StepFrame();
    EXPECT_EQ(element.AnchoredPosition(), glm::vec2(-350, -275));
}

TEST_F(SmallComponentsTest, WithoutACanvasTheBoundsLogOnceAndStayOff)
{
    Engine::SceneObject& loose = Engine::CreateObject("Loose");
    // The object gets a RectTransform but has no canvas above it, so the canvas is what is missing
    // here.
    loose.AddComponent<Engine::RectTransform>();
    auto& keep = loose.AddComponent<Korvane::KeepInScreenBounds>();
    Engine::Testing::ExpectLoggedError("RectTransform or Canvas is missing!");
    // The component turns itself off when it logs, so the remaining frames do not repeat the
    // error.
    StepFrames(3);
    EXPECT_FALSE(keep.Enabled());
}

TEST_F(SmallComponentsTest, AToggleSwitchesTwoSetsOnlyWhenItChanges)
{
    MakeEventSystem();
    auto& toggle = Make<Engine::Toggle>("Switch", {40, 40}, {0, 0});
    // Set before the activator is enabled and without notifying, so the toggle is already on when
    // the activator starts to follow it.
    toggle.SetIsOnWithoutNotify(true);
    Engine::SceneObject& on = Engine::CreateObject("On");
    Engine::SceneObject& off = Engine::CreateObject("Off");
    Engine::SceneObject& holder = Engine::CreateObject("Holder");
    holder.SetActive(false);
    auto& activator = holder.AddComponent<Korvane::ToggleActivator>();
    activator.toggle = Engine::Ref<Engine::Toggle>(toggle);
    activator.turnOnObjects = {Engine::Ref<Engine::SceneObject>(on)};
    activator.turnOffObjects = {Engine::Ref<Engine::SceneObject>(off)};
    holder.SetActive(true);
    EXPECT_TRUE(on.ActiveSelf());
    // The toggle is on, so applying its state at enabling would have switched this object off.
    EXPECT_TRUE(off.ActiveSelf()) << "the state at enabling is not applied";

    toggle.SetIsOn(false);
    EXPECT_FALSE(on.ActiveSelf());
    EXPECT_TRUE(off.ActiveSelf());
    StepFrame();
    // The change now comes from a click instead of a setter, and must switch the sets the same
    // way.
    ui.Click("Switch");
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(on.ActiveSelf());
    EXPECT_FALSE(off.ActiveSelf());

    holder.SetActive(false);
    toggle.SetIsOn(false);
    EXPECT_TRUE(on.ActiveSelf()) << "disabled: no longer following";
}

TEST_F(SmallComponentsTest, APathIsWalkedLegByLegWithAFadeAndAFacing)
{
    Engine::RectTransform& rect = MakeRect(*canvas, "Arrow", {20, 20});
    auto& group = rect.Owner().AddComponent<Engine::CanvasGroup>();
    rect.Owner().SetActive(false);
    auto& move = rect.Owner().AddComponent<Korvane::UIRectMove>();
    // The path goes up, then left, then back to its first point. The first point's z of 5 does not
    // reach the local position, which is checked as 0 below.
    move.posMoves = {{0, 0, 5}, {0, 100, 0}, {-100, 100, 0}};
    move.frameMove = 0.5f;
    move.frameFade = 0.2f;
    move.adjustAngle = 10.0f;
    rect.Owner().SetActive(true);
    // A frame of zero length starts the path without advancing it, so the place, angle and alpha
    // are those of the very start.
    StepFrame(0.0);
    EXPECT_EQ(move.CurrentPoint(), 0);
    EXPECT_EQ(rect.GetTransform().LocalPosition(), glm::vec3(0, 0, 0));
    EXPECT_NEAR(rect.GetTransform().LocalEulerAngles().z, 10.0f, 1e-3f) << "straight up, plus the adjustment";
    EXPECT_EQ(group.Alpha(), 0.0f);

    std::vector<int> legs{move.CurrentPoint()};
    // The frame limit makes a path that stops advancing fail the comparison of legs instead of
    // looping for ever.
    for (int frame = 0; frame < 200 && legs.size() < 5; ++frame) {
        StepFrame(0.05);
        if (move.CurrentPoint() != legs.back()) {
            legs.push_back(move.CurrentPoint());
            // Two entries mean point 1 has just been reached: the rect stands on (0, 100) and
            // already faces the next point to its left, 90 + 10 = 100 degrees.
            if (legs.size() == 2) {
                EXPECT_EQ(rect.GetTransform().LocalPosition(), glm::vec3(0, 100, 0));
                EXPECT_NEAR(rect.GetTransform().LocalEulerAngles().z, 100.0f, 1e-3f) << "left is +90";
            }
        }
    }
    // After the last point, 2, the index wraps to 0 and the path runs again.
    EXPECT_EQ(legs, (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_NEAR(Korvane::UIRectMove::FacingAngle({1, 0}), -90.0f, 1e-4f);
    EXPECT_NEAR(Korvane::UIRectMove::FacingAngle({0, -1}), 180.0f, 1e-4f);
    EXPECT_EQ(Korvane::UIRectMove::FacingAngle({0, 0}), 0.0f);
}

TEST_F(SmallComponentsTest, OnePointRestartsInPlaceAndAnEmptyPathDoesNothing)
{
    Engine::RectTransform& rect = MakeRect(*canvas, "Dot", {20, 20});
    auto& group = rect.Owner().AddComponent<Engine::CanvasGroup>();
    rect.Owner().SetActive(false);
    auto& move = rect.Owner().AddComponent<Korvane::UIRectMove>();
    // With a single point the leg ends where it began, so there is no direction and the angle
    // stays 0.
    move.posMoves = {{30, 40, 0}};
    move.frameMove = 0.1f;
    move.frameFade = 0.5f;
    rect.Owner().SetActive(true);
    StepFrames(4, 0.05);
    EXPECT_EQ(rect.GetTransform().LocalPosition(), glm::vec3(30, 40, 0));
    EXPECT_LT(group.Alpha(), 0.5f) << "the fade restarts after every leg";
    EXPECT_NEAR(rect.GetTransform().LocalEulerAngles().z, 0.0f, 1e-3f);

    Engine::RectTransform& still = MakeRect(*canvas, "Still", {20, 20}, {5, 5});
    auto& empty = still.Owner().AddComponent<Korvane::UIRectMove>();
    StepFrames(2);
    // Calling SetPos directly on an empty path must not index into it: the current point stays -1
    // and the rect keeps its place.
    empty.SetPos();
    EXPECT_EQ(empty.CurrentPoint(), -1);
    EXPECT_EQ(still.AnchoredPosition(), glm::vec2(5, 5));
}

TEST_F(SmallComponentsTest, TheVersionIsShownInItsFormat)
{
    EXPECT_EQ(Korvane::VersionText::Format("Ver.{0}", "1.2.3"), "Ver.1.2.3");
    EXPECT_EQ(Korvane::VersionText::Format("{0} ({0})", "2"), "2 (2)");
    EXPECT_EQ(Korvane::VersionText::Format("plain", "2"), "plain");

    Engine::SceneObject& label = Engine::CreateObject("Label");
    label.SetActive(false);
    auto& wrapper = label.AddComponent<Korvane::TextWrapper>();
    auto& version = label.AddComponent<Korvane::VersionText>();
    version.uiText = Engine::Ref<Korvane::TextWrapper>(wrapper);
    label.SetActive(true);
    StepFrame();
    // The test sets no format, so the "Ver." prefix comes from the component's default.
    EXPECT_EQ(wrapper.Text(), "Ver." + Korvane::VersionText::ApplicationVersion());
    // Without this check an empty version would pass the comparison above with a bare "Ver.".
    EXPECT_FALSE(Korvane::VersionText::ApplicationVersion().empty());
}

}  // namespace NavigationTest
