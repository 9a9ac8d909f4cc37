/*
 * Checks which notifications a panel raises, and in what order, when it is woken, shown, hidden,
 * toggled or destroyed. LoggingPanel writes them to a shared log, which the tests compare with
 * showSet and hideSet and clear between steps. Panel returns an inactive object, so a test can
 * still change fields such as root before activation wakes it. Other tests cover the sibling order
 * and listeners that take over showing, hiding and the answer to whether the panel is visible.
 */
#include "framework_fixture.h"

#include <gtest/gtest.h>

namespace FrameworkTest {
namespace {

using Strings = std::vector<std::string>;

// The log is compared as a whole vector, so the order here is part of what is checked, and a
// repeated notification fails too.
const Strings showSet{"panel:onShow", "panel:onShowWithObject", "panel:OnShow", "panel:hook Show"};
const Strings hideSet{"panel:onHide", "panel:onHideWithObject", "panel:OnHide", "panel:hook Hide"};

class UIBaseTest : public FrameworkFixture {
protected:
    /// A logging panel, not yet woken, with its listeners added.
    LoggingPanel& Panel(bool hideOnAwake, bool moveToLast = false)
    {
        LoggingPanel& panel = Make<LoggingPanel>("Panel", false);
        panel.hideOnAwake = hideOnAwake;
        panel.moveToLastSiblingOnShow = moveToLast;
        // Listeners are added before the panel wakes, otherwise the notifications of its creation
        // would be missed.
        panel.Listen();
        return panel;
    }
};

TEST_F(UIBaseTest, ShowAndHideRaiseTheirNotificationsInOrderOnlyWhenTheStateChanges)
{
    LoggingPanel& panel = Panel(false);
    panel.Owner().SetActive(true);
    EXPECT_EQ(Log(), showSet);
    Log().clear();

    panel.Show();
    panel.SetVisible(true);
    EXPECT_TRUE(Log().empty()) << "a visible panel is shown again";

    panel.Hide();
    EXPECT_EQ(Log(), hideSet);
    EXPECT_FALSE(panel.Owner().ActiveSelf());
    Log().clear();
    panel.Hide();
    panel.SetVisible(false);
    EXPECT_TRUE(Log().empty());

    // Toggle follows the current visibility: hidden here, so it shows, and the next call hides.
    panel.Toggle();
    EXPECT_EQ(Log(), showSet);
    EXPECT_TRUE(panel.IsVisible());
    Log().clear();
    panel.Toggle();
    EXPECT_EQ(Log(), hideSet);
}

// Each panel raises exactly one set of notifications at creation, for the state it ends in.
TEST_F(UIBaseTest, CreationRaisesOneSetForTheStateItEndsIn)
{
    // One row per combination of the two flags. With separateInactiveRoot the panel controls
    // another object that starts inactive; without it the test leaves root as the panel has it.
    struct Case {
        bool hideOnAwake;
        bool separateInactiveRoot;
        Strings expected;
        bool visible;
    };
    const Case cases[] = {
        {false, false, showSet, true},
        {true, false, hideSet, false},
        {false, true, showSet, true},
        {true, true, hideSet, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hideOnAwake " << c.hideOnAwake << ", own root " << !c.separateInactiveRoot);
        // Drops what the previous row left in the log, since the rows share it.
        Log().clear();
        LoggingPanel& panel = Panel(c.hideOnAwake);
        if (c.separateInactiveRoot) {
            Engine::SceneObject& root = Engine::CreateObject("Root");
            root.SetActive(false);
            panel.root = Engine::Ref<Engine::SceneObject>(root);
        }
        // The root may already be in its final state, as in the last row, where it is inactive and
        // is to be hidden. The set is raised even so.
        panel.Owner().SetActive(true);
        EXPECT_EQ(Log(), c.expected);
        EXPECT_EQ(panel.IsVisible(), c.visible);
        EXPECT_EQ(panel.root->ActiveSelf(), c.visible);
    }
}

TEST_F(UIBaseTest, MovesToTheLastSiblingOnAShowThatChangesSomething)
{
    Engine::SceneObject& parent = Engine::CreateObject("Parent");
    auto child = [&](const char* name, bool active) -> Engine::SceneObject& {
        Engine::SceneObject& object = Engine::CreateObject(name, parent.GetTransform());
        object.SetActive(active);
        return object;
    };
    // The order starts as InactiveRoot 0, ActiveRoot 1, Last 2.
    Engine::SceneObject& inactiveRoot = child("InactiveRoot", false);
    Engine::SceneObject& activeRoot = child("ActiveRoot", true);
    child("Last", true);

    // Active at creation: the following Show finds it visible and does not move it.
    LoggingPanel& front = Panel(false, true);
    front.root = Engine::Ref<Engine::SceneObject>(activeRoot);
    front.Owner().SetActive(true);
    EXPECT_EQ(activeRoot.SiblingIndex(), 1);

    // Inactive at creation: activated and moved.
    LoggingPanel& back = Panel(false, true);
    back.root = Engine::Ref<Engine::SceneObject>(inactiveRoot);
    back.Owner().SetActive(true);
    EXPECT_TRUE(inactiveRoot.ActiveSelf());
    // Moved to the end, which shifts ActiveRoot to 0 and Last to 1.
    EXPECT_EQ(inactiveRoot.SiblingIndex(), 2);

    // A second Show on a visible panel does not bring it to the front.
    front.Show();
    EXPECT_EQ(activeRoot.SiblingIndex(), 0);
    front.Hide();
    front.Show();
    // Hiding first makes the show a real change, so the order becomes Last 0, InactiveRoot 1,
    // ActiveRoot 2.
    EXPECT_EQ(activeRoot.SiblingIndex(), 2);
}

TEST_F(UIBaseTest, OverridesReplaceActivationAndDecideVisibility)
{
    LoggingPanel& panel = Panel(true);
    panel.Owner().SetActive(true);
    Engine::SceneObject& animator = Engine::CreateObject("Animator");
    // Stands in for the root's active flag while the overrides are in place: they set it and the
    // visibility listener reports it.
    bool shown = false;
    panel.overrideShow.AddListener(animator, [&](const Engine::Ref<Korvane::UIBase>&) {
        Log().push_back("override show");
        shown = true;
    });
    panel.overrideHide.AddListener(animator, [&](const Engine::Ref<Korvane::UIBase>&) {
        Log().push_back("override hide");
        shown = false;
    });
    // This one claims the panel is visible. If it decided, the Show below would find nothing to
    // change and log nothing.
    panel.overrideIsVisible.AddListener(animator,
                                        [](const Engine::Ref<Korvane::UIBase>&, bool& visible) { visible = true; });
    // The last one added decides.
    panel.overrideIsVisible.AddListener(animator,
                                        [&](const Engine::Ref<Korvane::UIBase>&, bool& visible) { visible = shown; });
    Log().clear();

    panel.Show();
    // The override runs first, and the usual show set follows it.
    Strings expected{"override show"};
    expected.insert(expected.end(), showSet.begin(), showSet.end());
    EXPECT_EQ(Log(), expected);
    EXPECT_FALSE(panel.Owner().ActiveSelf()) << "the override replaces activating the root";
    EXPECT_TRUE(panel.IsVisible());
    Log().clear();
    // The root is still inactive, so this changes nothing only because visibility is asked of the
    // override.
    panel.SetVisible(true);
    EXPECT_TRUE(Log().empty());
    panel.Toggle();
    // An assertion that stops the test, because front() on an empty vector is undefined.
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().front(), "override hide");
    EXPECT_FALSE(panel.IsVisible());

    // Removed with the component that added them: the root's own flag counts again.
    panel.overrideShow.RemoveListeners(animator);
    panel.overrideHide.RemoveListeners(animator);
    panel.overrideIsVisible.RemoveListeners(animator);
    Log().clear();
    panel.Show();
    EXPECT_TRUE(panel.Owner().ActiveSelf());
    EXPECT_EQ(Log(), showSet);
}

TEST_F(UIBaseTest, ShowBeforeCreationWakesThePanelWhichHidesThenShows)
{
    LoggingPanel& panel = Panel(true);
    // Activating the object wakes the panel in the middle of Show. The wake-up obeys hideOnAwake
    // and logs the hide set, then Show carries on and logs the show set.
    panel.Show();
    Strings expected = hideSet;
    expected.insert(expected.end(), showSet.begin(), showSet.end());
    EXPECT_EQ(Log(), expected);
    EXPECT_TRUE(panel.IsVisible());
}

TEST_F(UIBaseTest, DestructionDropsListenersAndRaisesNothing)
{
    LoggingPanel& panel = Panel(false);
    panel.Owner().SetActive(true);
    Log().clear();
    Engine::Ref<LoggingPanel> ref(panel);
    // The panel is visible when destroyed, and even so no hide set may appear.
    Engine::Destroy(panel);
    StepFrame();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Log().empty());
}

}  // namespace
}  // namespace FrameworkTest
