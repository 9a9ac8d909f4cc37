/*
 * Runs a navigation group and its child components through the real scene loop. Buttons are
 * created under the group, a stepped frame lets them join and receive neighbours, and the
 * assertions then read the buttons' navigation links or the name of the object the event system
 * has selected. SetUp makes the event system before the group, and each test adds its own
 * children, so links can be checked only after a frame has run. Tests of the delayed handover step
 * frames of a stated length, because the group passes its selection to a child by elapsed time.
 */
#include "client/ui/framework/navigation_group.h"
#include "client/ui/framework/navigation_child.h"
#include "engine/ui/button.h"
#include "navigation_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace NavigationTest {

/// A group of 400 x 100 holding buttons in a row, and outside neighbours for the group.
class NavigationGroupTest : public NavigationFixture {
protected:
    void SetUp() override
    {
        NavigationFixture::SetUp();
        system = Engine::Ref<Engine::EventSystem>(MakeEventSystem());
        // The group is centred on the canvas, so a child position given from the group's centre is
        // also a position from the canvas centre and compares directly with those of controls
        // outside the group.
        group = Engine::Ref<Korvane::NavigationGroup>(Make<Korvane::NavigationGroup>("Group", {400, 100}, {0, 0}));
    }

    Engine::Ref<Engine::Button> AddButton(const std::string& name, glm::vec2 position, bool vertical, bool horizontal,
                                          bool first = false)
    {
        auto& button = Make<Engine::Button>(name, {60, 40}, position, group.Get());
        auto& child = button.Owner().AddComponent<Korvane::NavigationChild>();
        // The axis flags are written after the component is added but before the next frame, so
        // the links computed in that frame already respect them.
        child.vertical = vertical;
        child.horizontal = horizontal;
        child.shouldBeFirstSelected = first;
        return Engine::Ref<Engine::Button>(button);
    }

    /// Three buttons in a row, horizontal only, and the first frame stepped so they join and get neighbours.
    void MakeRow()
    {
        // Buttons 60 wide at a spacing of 120 leave gaps of 60. C's right edge is at 150, still
        // inside the group's 200 half width.
        a = AddButton("A", {-120, 0}, false, true);
        b = AddButton("B", {0, 0}, false, true);
        c = AddButton("C", {120, 0}, false, true);
        StepFrame();
    }

    Engine::Ref<Engine::EventSystem> system;
    Engine::Ref<Korvane::NavigationGroup> group;
    Engine::Ref<Engine::Button> a, b, c;
};

TEST_F(NavigationGroupTest, ARowGetsItsNeighboursAndLeavesTheGroupAtItsEnds)
{
    auto& outside = Make<Engine::Button>("Outside", {60, 40}, {0, 200});
    auto& right = Make<Engine::Button>("RightOfGroup", {60, 40}, {300, 0});
    auto& dead = Make<Engine::Button>("Dead", {60, 40}, {0, -250});
    dead.SetInteractable(false);
    // Dead goes into the list before the usable neighbour, so taking the first entry would pick
    // it. C's right link below can only be right if the entry's state is checked.
    group->AddRightSelectable(Engine::Ref<Engine::Selectable>(dead), false);
    group->AddRightSelectable(Engine::Ref<Engine::Selectable>(right), false);
    MakeRow();
    ASSERT_EQ(group->childs.size(), 3u);

    EXPECT_EQ(b->GetNavigation().mode, Engine::NavigationMode::Explicit);
    EXPECT_EQ(b->GetNavigation().selectOnLeft, Engine::Ref<Engine::Selectable>(a));
    EXPECT_EQ(b->GetNavigation().selectOnRight, Engine::Ref<Engine::Selectable>(c));
    EXPECT_FALSE(b->GetNavigation().selectOnUp) << "an axis the child does not use stays empty";
    EXPECT_EQ(c->GetNavigation().selectOnRight, Engine::Ref<Engine::Selectable>(right))
        << "the group's own list, skipping the entry that is not interactable";

    // The keyboard follows the neighbours once navigation is sent.
    b->Select();
    // Each Press steps one frame with the key down and one with it up, so the second press is a
    // new one and moves a single link further: B to C, then C to RightOfGroup.
    Press(Engine::KeyCode::RightArrow);
    EXPECT_EQ(Selected(), "C");
    Press(Engine::KeyCode::RightArrow);
    EXPECT_EQ(Selected(), "RightOfGroup");
    (void)outside;
}

TEST_F(NavigationGroupTest, WrapAroundJoinsTheEndsOfOneAxisOnly)
{
    Engine::Navigation navigation = group->GetNavigation();
    navigation.wrapAround = true;
    // GetNavigation's result is held in a local copy, so the flag reaches the group only through
    // this call, which comes before the frame that computes the links.
    group->SetNavigation(navigation);
    MakeRow();
    EXPECT_EQ(c->GetNavigation().selectOnRight, Engine::Ref<Engine::Selectable>(a));
    EXPECT_EQ(a->GetNavigation().selectOnLeft, Engine::Ref<Engine::Selectable>(c));
    // The wrap shows up as ordinary explicit links between A and C; the flag itself is not passed
    // down to the children.
    EXPECT_FALSE(c->GetNavigation().wrapAround);
}

TEST_F(NavigationGroupTest, ChildrenWithBothAxesNeverWrap)
{
    Engine::Navigation navigation = group->GetNavigation();
    navigation.wrapAround = true;
    group->SetNavigation(navigation);
    a = AddButton("A", {-120, 0}, true, true);
    c = AddButton("C", {120, 0}, true, true);
    StepFrame();
    EXPECT_EQ(a->GetNavigation().selectOnRight, Engine::Ref<Engine::Selectable>(c));
    // This rules out only a link back to A and does not say what C's right link holds instead.
    EXPECT_NE(c->GetNavigation().selectOnRight, Engine::Ref<Engine::Selectable>(a));
}

TEST_F(NavigationGroupTest, UnusableChildrenAreNobodysNeighbourAndTiesKeepTheEarlierChild)
{
    a = AddButton("A", {-120, 0}, false, true);
    b = AddButton("B", {0, 0}, false, true);
    c = AddButton("C", {120, 0}, false, true);
    // Twin stands exactly where C does, 240 from A, so distance cannot separate them and the order
    // of joining decides.
    auto twin = AddButton("Twin", {120, 0}, false, true);
    b->SetInteractable(false);
    StepFrame();
    EXPECT_EQ(a->GetNavigation().selectOnRight, Engine::Ref<Engine::Selectable>(c)) << "B skipped; C before Twin";

    Engine::Navigation none;
    none.mode = Engine::NavigationMode::None;
    b->SetInteractable(true);
    // Mode None takes C and Twin out of the candidates although both stay interactable, which
    // leaves B as A's only usable neighbour.
    c->SetNavigation(none);
    twin->SetNavigation(none);
    // The links were already computed in the frame above; the flag asks for a new pass in the next
    // one.
    group->forceUpdateChildNavigation = true;
    StepFrame();
    EXPECT_EQ(a->GetNavigation().selectOnRight, Engine::Ref<Engine::Selectable>(b));
    EXPECT_FALSE(b->GetNavigation().selectOnRight) << "no usable child to the right, and the group has none";
}

TEST_F(NavigationGroupTest, SelectingTheGroupPassesTheSelectionOnAfterADelay)
{
    a = AddButton("A", {-120, 0}, false, true);
    // B is added second but flagged as first selected, so it must move ahead of A in the child
    // list.
    b = AddButton("B", {0, 0}, false, true, true);
    StepFrame();
    ASSERT_EQ(group->childs.front(), b->GetComponent<Korvane::NavigationChild>()) << "the first-selected one leads";

    group->Select();
    EXPECT_EQ(Selected(), "Group");
    StepFrame(0.05);
    EXPECT_EQ(Selected(), "Group") << "never in the same frame, and only after 0.1 s";
    // Together with the 0.05 s frame above this makes 0.3 s, well past the delay.
    StepFrames(5, 0.05);
    EXPECT_EQ(Selected(), "B");

    // The group remembers the child selected last.
    a->Select();
    // A frame passes with A selected before the group is selected again, and the handover then
    // goes to A instead of the flagged B.
    StepFrame();
    group->Select();
    StepFrames(5, 0.05);
    EXPECT_EQ(Selected(), "A");
}

TEST_F(NavigationGroupTest, AGroupWithoutChildrenSelectsTheFirstThatJoins)
{
    group->Select();
    StepFrame();
    EXPECT_EQ(Selected(), "Group");
    AddButton("Late", {0, 0}, true, true);
    // The late child does not get the selection in its joining frame either; the 0.3 s stepped
    // below covers the delay.
    StepFrame();
    EXPECT_EQ(Selected(), "Group");
    StepFrames(6, 0.05);
    EXPECT_EQ(Selected(), "Late");
}

TEST_F(NavigationGroupTest, DestroyingTheSelectedChildPassesTheSelectionOn)
{
    MakeRow();
    c->Select();
    Engine::DestroyImmediate(c->Owner());
    StepFrames(6, 0.05);
    EXPECT_EQ(Selected(), "B") << "the last one goes to the one before it";

    // With C gone, removing A leaves B as the only member, so destroying B is the case of a group
    // losing its last child.
    Engine::DestroyImmediate(a->Owner());
    b->Select();
    Engine::DestroyImmediate(b->Owner());
    // No frame is stepped here: the group takes the selection during the destruction itself, while
    // the handover to a sibling above is given 0.3 s.
    EXPECT_EQ(Selected(), "Group") << "the last child: the group takes it";
}

TEST_F(NavigationGroupTest, AControlDestroyedDuringTheDelayIsNotSelected)
{
    MakeRow();
    group->Select();
    // The handover is pending and no frame has run since, so its possible targets all vanish
    // inside the delay and the selection has to stay on the group.
    Engine::DestroyImmediate(a->Owner());
    Engine::DestroyImmediate(b->Owner());
    Engine::DestroyImmediate(c->Owner());
    StepFrames(6, 0.05);
    EXPECT_EQ(Selected(), "Group");

    // A child that outlives its group, and a child with no event system, step without fault.
    auto orphan = AddButton("Orphan", {0, 0}, true, true);
    StepFrame();
    // Only the group component is destroyed, not its object, so the orphan button under that
    // object lives on and keeps being stepped.
    Engine::DestroyImmediate(*group);
    Engine::DestroyImmediate(*system);
    StepFrames(2);
    EXPECT_TRUE(orphan);
}

TEST_F(NavigationGroupTest, AnInactiveGroupAskedToSelectDoesSoWhenEnabled)
{
    MakeRow();
    group->Owner().SetActive(false);
    group->Select();
    EXPECT_EQ(Selected(), "");
    group->Owner().SetActive(true);
    // Checked without stepping a frame, so the remembered request must be carried out by the
    // activation itself.
    EXPECT_EQ(Selected(), "Group");
}

TEST_F(NavigationGroupTest, TheEdgePointScalesTheDirectionToTheRectangle)
{
    Engine::RectTransform& rect = MakeRect(*canvas, "Edge", {100, 40});
    // Half of 100 x 40 is 50 x 20. Direction (1, 0) gives (50, 0), and (0.5, 0.5) reaches the
    // corner (50, 20), as it does when the larger component is scaled to 1. A zero direction and a
    // null rectangle both give the zero point.
    EXPECT_EQ(Korvane::NavigationGroup::GetPointOnRectEdge(&rect, {1, 0}), glm::vec3(50, 0, 0));
    EXPECT_EQ(Korvane::NavigationGroup::GetPointOnRectEdge(&rect, {0.5f, 0.5f}), glm::vec3(50, 20, 0));
    EXPECT_EQ(Korvane::NavigationGroup::GetPointOnRectEdge(&rect, {0, 0}), glm::vec3(0, 0, 0));
    EXPECT_EQ(Korvane::NavigationGroup::GetPointOnRectEdge(nullptr, {1, 0}), glm::vec3(0, 0, 0));
}

}  // namespace NavigationTest
