/*
 * Builds small trees of rectangles under a canvas, lets the layout groups arrange them, and
 * compares the resulting edges and sizes with figures worked out by hand. A change to the tree or
 * to a setting is followed by a stepped frame before anything is measured, except where the
 * immediate rebuild is the thing under test. Places are measured from the parent's top-left corner
 * with down as positive, so the expected numbers read like a sketch of the layout.
 */
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

namespace UITest {

class LayoutTest : public UIFixture {
protected:
    /// Left and top edges of `rect` measured from the top-left corner of `parent`, then width and height.
    static glm::vec4 Placement(const Engine::RectTransform& rect, const Engine::RectTransform& parent)
    {
        // Corner 0 is the bottom left, 1 the top left and 2 the top right, with y growing upward.
        // Using corners keeps the result independent of the anchors and pivot a group gives its
        // children.
        const auto c = rect.GetWorldCorners();
        const auto p = parent.GetWorldCorners();
        return {c[1].x - p[1].x, p[1].y - c[1].y, c[2].x - c[1].x, c[1].y - c[0].y};
    }

    // The tests pass -1 for a direction in which they ask for no preferred size. The element is
    // returned so that a call can go on to set a flexible width or to ignore the layout.
    static Engine::LayoutElement& Preferred(Engine::RectTransform& rect, float width, float height)
    {
        auto& element = rect.Owner().AddComponent<Engine::LayoutElement>();
        element.SetPreferredWidth(width);
        element.SetPreferredHeight(height);
        return element;
    }
};

// A macro and not a function, so that a failure is reported at the test's own line and names the
// rectangle as written there. The do-while makes it one statement.
#define EXPECT_PLACED(rect, parent, left, top, width, height)    \
    do {                                                         \
        const glm::vec4 placed = Placement(rect, parent);        \
        EXPECT_NEAR(placed.x, left, 1e-3f) << #rect " left";     \
        EXPECT_NEAR(placed.y, top, 1e-3f) << #rect " top";       \
        EXPECT_NEAR(placed.z, width, 1e-3f) << #rect " width";   \
        EXPECT_NEAR(placed.w, height, 1e-3f) << #rect " height"; \
    } while (false)

TEST_F(LayoutTest, HorizontalGroupAlignsUncontrolledChildren)
{
    // The group has 300 - 135 = 165 to spare. Upper left starts at the padding, 10; the middle at
    // 10 + 165 / 2 = 92.5; the right at 10 + 165 = 175. Vertically 80 remain inside the padding,
    // so a centred child of 20 starts at 10 + 30 = 40 and one of 30 at 10 + 25 = 35.
    struct Case {
        Engine::TextAnchor alignment;
        float firstLeft;
        float firstTop;
        float secondTop;
    };
    // Group 300 x 100, padding 10, spacing 5; children 50 x 20 and 60 x 30 (135 wide with padding).
    const Case cases[] = {
        {Engine::TextAnchor::UpperLeft, 10.0f, 10.0f, 10.0f},
        {Engine::TextAnchor::MiddleCenter, 92.5f, 40.0f, 35.0f},
        {Engine::TextAnchor::LowerRight, 175.0f, 70.0f, 60.0f},
    };
    Engine::Canvas& canvas = MakeCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        Engine::RectTransform& group = MakeRect(canvas, "Row", {300, 100});
        auto& layout = group.Owner().AddComponent<Engine::HorizontalLayoutGroup>();
        layout.SetPadding({10, 10, 10, 10});
        layout.SetSpacing(5);
        // The children keep their own sizes and are not spread out, so the spare room is left for
        // the alignment to place.
        layout.SetChildControlWidth(false);
        layout.SetChildControlHeight(false);
        layout.SetChildForceExpandWidth(false);
        layout.SetChildForceExpandHeight(false);
        layout.SetChildAlignment(c.alignment);
        Engine::RectTransform& first = MakeRect(group, "First", {50, 20});
        Engine::RectTransform& second = MakeRect(group, "Second", {60, 30});
        StepFrame();
        EXPECT_PLACED(first, group, c.firstLeft, c.firstTop, 50.0f, 20.0f);
        // The second child begins after the first one's 50 and the spacing of 5, whatever the
        // alignment.
        EXPECT_PLACED(second, group, c.firstLeft + 55.0f, c.secondTop, 60.0f, 30.0f);
        EXPECT_NEAR(layout.PreferredWidth(), 135.0f, 1e-4f);
        // Across the row only the tallest child counts: 30 plus the padding of 20.
        EXPECT_NEAR(layout.PreferredHeight(), 50.0f, 1e-4f);
    }
}

TEST_F(LayoutTest, VerticalGroupFollowsSiblingOrderAndSkipsInactiveAndIgnoredChildren)
{
    Engine::Canvas& canvas = MakeCanvas();
    Engine::RectTransform& group = MakeRect(canvas, "Column", {200, 300});
    auto& layout = group.Owner().AddComponent<Engine::VerticalLayoutGroup>();
    layout.SetSpacing(10);
    // Otherwise the room left in the 300 high column could go to the children, and they would not
    // keep their preferred heights.
    layout.SetChildForceExpandHeight(false);
    Engine::RectTransform& a = MakeRect(group, "A", {10, 10});
    Preferred(a, -1, 40);
    Engine::RectTransform& hidden = MakeRect(group, "Hidden", {10, 10});
    Preferred(hidden, -1, 50);
    hidden.Owner().SetActive(false);
    Engine::RectTransform& c = MakeRect(group, "C", {10, 10});
    Preferred(c, -1, 60);
    Engine::RectTransform& loose = MakeRect(group, "Loose", {33, 33});
    Preferred(loose, -1, 80).SetIgnoreLayout(true);
    StepFrame();
    EXPECT_PLACED(a, group, 0.0f, 0.0f, 200.0f, 40.0f);
    EXPECT_PLACED(c, group, 0.0f, 50.0f, 200.0f, 60.0f);
    EXPECT_NEAR(loose.GetRect().width, 33.0f, 1e-4f) << "an ignoring child keeps its own rectangle";
    // 40 + 10 + 60: the inactive and the ignoring child add neither a height nor a gap.
    EXPECT_NEAR(layout.PreferredHeight(), 110.0f, 1e-4f);

    c.Owner().SetSiblingIndex(0);
    StepFrame();
    EXPECT_PLACED(c, group, 0.0f, 0.0f, 200.0f, 60.0f);
    EXPECT_PLACED(a, group, 0.0f, 70.0f, 200.0f, 40.0f);

    hidden.Owner().SetActive(true);
    StepFrame();
    // The order is now C, A, Hidden, so it starts at 60 + 10 + 40 + 10 = 120.
    EXPECT_NEAR(Placement(hidden, group).y, 120.0f, 1e-3f) << "an activated child takes its place";
}

TEST_F(LayoutTest, FlexibleChildrenShareTheSurplus)
{
    Engine::Canvas& canvas = MakeCanvas();
    Engine::RectTransform& group = MakeRect(canvas, "Row", {400, 50});
    auto& layout = group.Owner().AddComponent<Engine::HorizontalLayoutGroup>();
    layout.SetChildForceExpandWidth(false);
    Engine::RectTransform& fixed = MakeRect(group, "Fixed", {1, 1});
    Preferred(fixed, 100, -1);
    Engine::RectTransform& one = MakeRect(group, "One", {1, 1});
    // With a preferred width of 0, the final width is the flexible share alone. The fixed child
    // takes 100 of 400, and the remaining 300 is split 1 to 3 into 75 and 225.
    Preferred(one, 0, -1).SetFlexibleWidth(1);
    Engine::RectTransform& three = MakeRect(group, "Three", {1, 1});
    Preferred(three, 0, -1).SetFlexibleWidth(3);
    StepFrame();
    EXPECT_PLACED(fixed, group, 0.0f, 0.0f, 100.0f, 50.0f);
    EXPECT_PLACED(one, group, 100.0f, 0.0f, 75.0f, 50.0f);
    EXPECT_PLACED(three, group, 175.0f, 0.0f, 225.0f, 50.0f);
}

TEST_F(LayoutTest, NestedFittersGrowWithTheirContentAndRebuildImmediately)
{
    Engine::Canvas& canvas = MakeCanvas();
    // The starting height of 10 is far too small for the rows, so the expected heights can only
    // come from the fitter.
    Engine::RectTransform& list = MakeRect(canvas, "List", {250, 10});
    auto& column = list.Owner().AddComponent<Engine::VerticalLayoutGroup>();
    column.SetPadding({0, 0, 5, 5});
    column.SetSpacing(4);
    column.SetChildForceExpandHeight(false);
    list.Owner().AddComponent<Engine::ContentSizeFitter>().SetVerticalFit(
        Engine::ContentSizeFitter::FitMode::PreferredSize);
    const auto addRow = [&] {
        Engine::RectTransform& row = MakeRect(list, "Row", {10, 10});
        auto& rowLayout = row.Owner().AddComponent<Engine::HorizontalLayoutGroup>();
        rowLayout.SetChildForceExpandHeight(false);
        // The row is as high as the taller of its two children, 30, which is the figure the list's
        // height is built from.
        Preferred(MakeRect(row, "Icon", {1, 1}), 20, 20);
        Preferred(MakeRect(row, "Label", {1, 1}), 100, 30);
        return &row;
    };
    addRow();
    addRow();
    Engine::RectTransform* third = addRow();
    StepFrame();
    // 5 + 90 + 8 + 5 = 108. The third row starts below the top padding and two rows with their
    // gaps: 5 + 2 * 34 = 73.
    EXPECT_NEAR(list.Size().y, 5 + 30 * 3 + 4 * 2 + 5, 1e-3f);
    EXPECT_PLACED(*third, list, 0.0f, 5.0f + 34.0f * 2.0f, 250.0f, 30.0f);

    addRow();
    // The new row alone does not change the measured height; this call has to work through the row
    // and the list so that the list reads 142 with no frame stepped.
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    EXPECT_NEAR(list.Size().y, 5 + 30 * 4 + 4 * 3 + 5, 1e-3f) << "an immediate rebuild needs no frame";
}

TEST_F(LayoutTest, GridFillsRowsFromTheStartCorner)
{
    Engine::Canvas& canvas = MakeCanvas();
    Engine::RectTransform& group = MakeRect(canvas, "Grid", {300, 300});
    auto& grid = group.Owner().AddComponent<Engine::GridLayoutGroup>();
    grid.SetCellSize({50, 40});
    grid.SetSpacing({10, 5});
    grid.SetConstraint(Engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid.SetConstraintCount(3);
    std::vector<Engine::RectTransform*> cells;
    for (int i = 0; i < 7; ++i)
        cells.push_back(&MakeRect(group, "Cell", {1, 1}));
    // The inactive cell leaves no hole: 0, 2 and 3 fill the first row, and 4, 5 and 6 the second,
    // which starts at 40 + 5 = 45.
    cells[1]->Owner().SetActive(false);
    StepFrame();
    // Six taking part: the fifth one (index 5, fourth active) starts the second row.
    EXPECT_PLACED(*cells[0], group, 0.0f, 0.0f, 50.0f, 40.0f);
    EXPECT_PLACED(*cells[2], group, 60.0f, 0.0f, 50.0f, 40.0f);
    EXPECT_PLACED(*cells[4], group, 0.0f, 45.0f, 50.0f, 40.0f);
    EXPECT_PLACED(*cells[6], group, 120.0f, 45.0f, 50.0f, 40.0f);
    // Two rows of 40 and one gap of 5.
    EXPECT_NEAR(grid.PreferredHeight(), 85.0f, 1e-4f);

    grid.SetStartCorner(Engine::GridLayoutGroup::Corner::LowerRight);
    // The start corner decides where filling begins, and the alignment moves the whole 170 x 85
    // block to the lower right of the group. Together they put the first cell at 300 - 50 = 250
    // and 300 - 40 = 260.
    grid.SetChildAlignment(Engine::TextAnchor::LowerRight);
    StepFrame();
    EXPECT_PLACED(*cells[0], group, 250.0f, 260.0f, 50.0f, 40.0f);
}

}  // namespace UITest
