/*
 * Checks what the framework's selectable controls add to the engine's: a scale pulse while
 * selected, neighbour lists that are asked before the engine's own search, and scrolling that
 * brings a selected control into view. Each test places controls at known positions on the
 * fixture's canvas and steps a frame before relying on them, then selects controls and reads back
 * scale, neighbour or content position. The expected numbers follow from those positions and
 * sizes.
 */
#include "client/ui/framework/navigable_selectables.h"
#include "client/ui/framework/selectable_navigation_utils.h"
#include "engine/ui/scroll_rect.h"
#include "navigation_fixture.h"

#include <gtest/gtest.h>

namespace NavigationTest {

class NavigableSelectableTest : public NavigationFixture {
protected:
    void SetUp() override
    {
        NavigationFixture::SetUp();
        system = Engine::Ref<Engine::EventSystem>(MakeEventSystem());
    }

    /// A vertical scroll view with a viewport of 200 x 200 at the screen centre and a tall content.
    void MakeList()
    {
        Engine::RectTransform& view = MakeRect(*canvas, "View", {200, 200});
        scroll = Engine::Ref<Engine::ScrollRect>(view.Owner().AddComponent<Engine::ScrollRect>());
        scroll->horizontal = false;
        // With no limit on movement the scroll view doesn't pull the content back, so the
        // positions checked later come from the selection alone.
        scroll->movementType = Engine::MovementType::Unrestricted;
        content = Engine::Ref<Engine::RectTransform>(MakeRect(view, "Content", {200, 1000}));
        scroll->content = content;
    }

    Engine::Ref<Engine::EventSystem> system;
    Engine::Ref<Engine::ScrollRect> scroll;
    Engine::Ref<Engine::RectTransform> content;
};

TEST_F(NavigableSelectableTest, TheSelectedControlPulsesAndReturnsToItsScale)
{
    auto& button = Make<Korvane::Button001>("Pulse", {80, 40}, {0, 0});
    button.selectedScaleDuration = 2.0f;
    StepFrame();
    button.Select();
    float largest = 0.0f;
    // 250 frames of 0.02 s make 5 s, longer than the 4 s of one full rise and fall, so the peak is
    // passed wherever the pulse begins.
    for (int frame = 0; frame < 250; ++frame) {
        StepFrame(0.02);
        largest = std::max(largest, button.GetTransform().LocalScale().x);
        EXPECT_FLOAT_EQ(button.GetTransform().LocalScale().x, button.GetTransform().LocalScale().y);
        EXPECT_LE(button.GetTransform().LocalScale().x, 1.1f + 1e-4f);
    }
    // The scale changes by 0.05 * 0.02 = 0.001 per frame, so the largest sample can miss the peak
    // by no more than that, which is within the tolerance.
    EXPECT_NEAR(largest, 1.1f, 2e-3f) << "up to 0.05 per second over 2 s";

    system->SetSelectedGameObject({});
    StepFrame();
    EXPECT_EQ(button.GetTransform().LocalScale(), glm::vec3(1.0f)) << "in the frame it lost the selection";
}

TEST_F(NavigableSelectableTest, APulseOfNoDurationKeepsTheScale)
{
    auto& toggle = Make<Korvane::Toggle001>("Still", {80, 40}, {0, 0});
    toggle.selectedScaleDuration = 0.0f;
    StepFrame();
    toggle.Select();
    StepFrames(5);
    EXPECT_EQ(toggle.GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(Korvane::SelectableNavigationUtils::PulseOffset(3.0, -1.0f), 0.0f);
    // The offset rises to the duration and falls back: 1.5 is half way down the first cycle and
    // 2.5 half way up the second, so both give 0.5.
    EXPECT_FLOAT_EQ(Korvane::SelectableNavigationUtils::PulseOffset(1.5, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(Korvane::SelectableNavigationUtils::PulseOffset(2.5, 1.0f), 0.5f);
}

TEST_F(NavigableSelectableTest, NeighbourListsComeFirstAndFallBackToTheControlsOwnSearch)
{
    auto& centre = Make<Korvane::Button001>("Centre", {80, 40}, {0, 0});
    auto& near = Make<Engine::Button>("Near", {80, 40}, {150, 0});
    auto& far = Make<Engine::Button>("Far", {80, 40}, {300, 0});
    auto& hidden = Make<Engine::Button>("Hidden", {80, 40}, {0, 200});
    auto& off = Make<Engine::Button>("Off", {80, 40}, {0, -200});
    StepFrame();
    EXPECT_EQ(centre.FindSelectableOnRight(), Engine::Ref<Engine::Selectable>(near)) << "the engine's own answer";

    centre.AddRightSelectable(Engine::Ref<Engine::Selectable>(far), false);
    // Far wins although Near is closer, because the list is asked before the search by position.
    EXPECT_EQ(centre.FindSelectableOnRight(), Engine::Ref<Engine::Selectable>(far));

    hidden.Owner().SetActive(false);
    off.SetInteractable(false);
    centre.AddRightSelectable(Engine::Ref<Engine::Selectable>(hidden), true);
    centre.AddRightSelectable(Engine::Ref<Engine::Selectable>(off), true);
    EXPECT_EQ(centre.FindSelectableOnRight(), Engine::Ref<Engine::Selectable>(far)) << "unusable entries are skipped";

    // A result that is not interactable (here the control's own explicit neighbour) is refused unless allowed.
    centre.Clear();
    Engine::Navigation navigation;
    navigation.mode = Engine::NavigationMode::Explicit;
    navigation.selectOnDown = Engine::Ref<Engine::Selectable>(off);
    centre.SetNavigation(navigation);
    EXPECT_FALSE(centre.FindSelectableOnDown());
    centre.selectDisabledSelectable = true;
    EXPECT_EQ(centre.FindSelectableOnDown(), Engine::Ref<Engine::Selectable>(off));
    // Puts the default navigation back. With the lists empty too, the key press goes by position
    // and reaches Near at 150 before Far at 300.
    centre.SetNavigation(Engine::Navigation{});

    centre.Select();
    Press(Engine::KeyCode::RightArrow);
    EXPECT_EQ(Selected(), "Near");
}

TEST_F(NavigableSelectableTest, SelectingScrollsTheListSoTheControlIsFullyVisible)
{
    MakeList();
    // The content's centre is the viewport's; items 40 high, visible from y = -100 to 100 in content space.
    auto& inside = Make<Korvane::Button001>("Inside", {100, 40}, {0, 0}, content.Get());
    auto& below = Make<Korvane::Button001>("Below", {100, 40}, {0, -300}, content.Get());
    auto& above = Make<Korvane::Button001>("Above", {100, 40}, {0, 250}, content.Get());
    auto& centred = Make<Korvane::Button001>("Centred", {100, 300}, {0, 0}, content.Get());
    StepFrame();
    // The frame above has to run first, because the control looks for its scroll view when it
    // starts.
    EXPECT_EQ(inside.scrollRect, scroll) << "found above it when started";

    // The item spans -20 to 20, already in view, so nothing moves. The content shifts within
    // Select itself, and no frame is needed before it is read.
    inside.Select();
    EXPECT_EQ(content->AnchoredPosition(), glm::vec2(0, 0));

    below.Select();
    // The item spans -320 to -280, and raising its bottom to -100 takes 220.
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 220.0f) << "its bottom edge meets the viewport's bottom edge";
    above.Select();
    // The item's top is at 270 and has to come down to 100, which gives -170 whatever the position
    // before.
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, -170.0f) << "its top edge meets the viewport's top edge";

    // Starts again from zero, where the 300 high item spans -150 to 150 and sticks out at both
    // ends. Its top then moves from 150 to 100.
    content->SetAnchoredPosition({0, 0});
    centred.Select();
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, -50.0f) << "centred but too tall: aligned by its top edge";
}

TEST_F(NavigableSelectableTest, AControlWithoutAScrollViewSelectsNormally)
{
    auto& field = Make<Korvane::InputField001>("Field", {160, 40}, {0, 0});
    auto& bar = Make<Korvane::Scrollbar001>("Bar", {20, 160}, {200, 0});
    StepFrame();
    field.Select();
    EXPECT_EQ(Selected(), "Field");
    EXPECT_FALSE(field.scrollRect);
    EXPECT_EQ(field.CurrentNavigationState(), Engine::SelectionState::Selected);
    bar.Select();
    EXPECT_EQ(Selected(), "Bar");
    EXPECT_EQ(field.CurrentNavigationState(), Engine::SelectionState::Normal);
    // Without a control or a scroll view there is nothing to scroll, and both calls just have to
    // return.
    Korvane::SelectableNavigationUtils::ScrollSnap(nullptr);
    Korvane::SelectableNavigationUtils::ScrollSnap(&field, nullptr);
}

}  // namespace NavigationTest
