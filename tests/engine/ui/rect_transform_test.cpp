/*
 * Checks the arithmetic of RectTransform: how anchors, pivot, position and size give a rectangle,
 * and how that rectangle relates to screen pixels. A table of anchor cases covers the basic rule,
 * and the other tests cover the setters, the canvas scale factor and changes of parent. Several
 * checks read a value right after a write with no frame between, so the rectangle must be up to
 * date on reading.
 */
#include "ui_fixture.h"

#include <gtest/gtest.h>

namespace UITest {

class RectTransformTest : public UIFixture {};

namespace {

// One row of the table: the values to set, then the corners they must give.
struct AnchorCase {
    const char* name;
    glm::vec2 anchorMin;
    glm::vec2 anchorMax;
    glm::vec2 pivot;
    glm::vec2 anchoredPosition;
    // Added to the span between the anchors. Where these coincide it is the size itself; on a
    // stretched axis a negative value makes an inset, so -20 across a parent of 400 gives 380.
    glm::vec2 sizeDelta;
    // Expected, in the parent's space (parent 400 x 200, pivot at its centre).
    glm::vec2 bottomLeft;
    glm::vec2 topRight;
};

}  // namespace

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveTheCorners)
{
    // Worked through for the bottom strip: the width is 400 - 40 = 360 and the height 30. The
    // pivot is the middle of the lower edge, 8 above the parent's bottom at -100, so the corners
    // are (-180, -92) and (180, -62).
    const AnchorCase cases[] = {
        {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25}, {50, 25}},
        {"pivot bottom left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 20}, {100, 50}, {10, 20}, {110, 70}},
        {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {40, 30}, {155, 65}, {195, 95}},
        {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100}, {200, 100}},
        {"stretch inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {-190, -95}, {190, 95}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {-40, 30}, {-180, -92}, {180, -62}},
        {"left column", {0, 0}, {0, 1}, {0, 0.5f}, {4, 0}, {60, 0}, {-196, -100}, {-136, 100}},
    };
    Engine::Canvas& canvas = MakeCanvas();
    // The size must stay 400 x 200, since the expected corners in the table are worked out from
    // it.
    Engine::RectTransform& parent = MakeRect(canvas, "Parent", {400, 200});
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::RectTransform& rect = MakeRect(parent, c.name, {0, 0});
        rect.Set(c.anchorMin, c.anchorMax, c.anchoredPosition, c.sizeDelta, c.pivot);
        const auto corners = rect.GetWorldCorners();
        const auto parentCorners = parent.GetWorldCorners();
        // The middle of the parent's diagonal is its centre. Subtracting it makes the results
        // independent of where the canvas puts the parent.
        const glm::vec3 origin = (parentCorners[0] + parentCorners[2]) * 0.5f;
        EXPECT_NEAR(corners[0].x - origin.x, c.bottomLeft.x, 1e-3f);
        EXPECT_NEAR(corners[0].y - origin.y, c.bottomLeft.y, 1e-3f);
        EXPECT_NEAR(corners[2].x - origin.x, c.topRight.x, 1e-3f);
        EXPECT_NEAR(corners[2].y - origin.y, c.topRight.y, 1e-3f);
        EXPECT_NEAR(corners[1].x, corners[0].x, 1e-4f) << "the second corner is top left";
        EXPECT_NEAR(corners[1].y, corners[2].y, 1e-4f);
        EXPECT_NEAR(corners[3].x, corners[2].x, 1e-4f) << "the fourth corner is bottom right";
        EXPECT_NEAR(corners[3].y, corners[0].y, 1e-4f);
    }
}

TEST_F(RectTransformTest, OnAScreenCanvasWorldPositionsArePixels)
{
    SetScreen(1280, 720);
    Engine::Canvas& canvas = MakeCanvas();
    StepFrame();
    // Anchored to the canvas's bottom left with a centred pivot, the rectangle covers x from 10 to
    // 110 and y from 10 to 50. The points tested below are chosen around these edges.
    Engine::RectTransform& corner = MakeRect(canvas, "Corner", {100, 40}, {60, 30}, {0, 0});
    corner.SetPivot({0.5f, 0.5f});
    EXPECT_NEAR(corner.GetTransform().Position().x, 60.0f, 1e-3f);
    EXPECT_NEAR(corner.GetTransform().Position().y, 30.0f, 1e-3f);
    EXPECT_TRUE(corner.ContainsScreenPoint({15, 15}));
    EXPECT_FALSE(corner.ContainsScreenPoint({111, 15}));
    // Minimum edges are inside, maximum edges outside.
    EXPECT_TRUE(corner.ContainsScreenPoint({10, 10}));
    // Here y is on the minimum edge, which counts as inside, so x = 110 alone puts the point
    // outside. Two rectangles that touch therefore do not both claim the pixel between them.
    EXPECT_FALSE(corner.ContainsScreenPoint({110, 10}));
    EXPECT_FALSE(corner.ContainsScreenPoint({50, 50}));
    // Local points are measured from the pivot, which is at (60, 30), so that pixel gives zero.
    const glm::vec2 local = corner.ScreenPointToLocalPoint({60, 30});
    EXPECT_NEAR(local.x, 0.0f, 1e-3f);
    EXPECT_NEAR(local.y, 0.0f, 1e-3f);

    // Pixels are canvas units times 2: the position goes from 60 to 120, while the canvas itself
    // now measures 1280 / 2 = 640 units across.
    canvas.SetScaleFactor(2.0f);
    StepFrame();
    EXPECT_NEAR(corner.GetTransform().Position().x, 120.0f, 1e-3f) << "canvas units times the scale factor";
    EXPECT_NEAR(corner.OverallScale().x, 2.0f, 1e-5f);
    EXPECT_NEAR(corner.GetRect().width, 100.0f, 1e-4f) << "the local rectangle keeps canvas units";
    EXPECT_NEAR(canvas.GetRectTransform().Size().x, 640.0f, 1e-3f);
}

TEST_F(RectTransformTest, SizeAlongCurrentAnchorsAndEdgesAndStretch)
{
    Engine::Canvas& canvas = MakeCanvas();
    Engine::RectTransform& parent = MakeRect(canvas, "Parent", {300, 100});
    Engine::RectTransform& bar = MakeRect(parent, "Bar", {0, 0});
    bar.Set({0, 0}, {1, 0}, {0, 0}, {0, 20}, {0.5f, 0});
    // The anchors span the parent's 300 units, so a width of 250 is stored as a size delta of -50.
    // The anchors stay as they are.
    bar.SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, 250);
    EXPECT_NEAR(bar.GetRect().width, 250.0f, 1e-4f);
    EXPECT_NEAR(bar.SizeDelta().x, -50.0f, 1e-4f);

    // In a parent 100 high, the bar now runs from 60 to 90 above the lower edge, whatever its
    // anchors were before.
    bar.SetInsetAndSizeFromParentEdge(Engine::RectTransform::Edge::Top, 10, 30);
    const auto corners = bar.GetWorldCorners();
    const auto parentCorners = parent.GetWorldCorners();
    EXPECT_NEAR(parentCorners[1].y - corners[1].y, 10.0f, 1e-3f);
    EXPECT_NEAR(corners[1].y - corners[0].y, 30.0f, 1e-3f);

    bar.StretchToParent();
    EXPECT_EQ(bar.GetRect().Size(), parent.GetRect().Size());

    // A child follows its parent's size at once.
    parent.SetSizeDelta({500, 120});
    EXPECT_NEAR(bar.GetRect().width, 500.0f, 1e-4f);

    // Offsets move one corner and keep the other.
    Engine::RectTransform& box = MakeRect(parent, "Box", {100, 100});
    // The box reached from -50 to 50. Moving its lower left corner to -40 leaves the upper right
    // at 50, so the width becomes 90 and the pivot's position has to follow.
    box.SetOffsetMin({-40, -40});
    EXPECT_NEAR(box.GetRect().width, 90.0f, 1e-4f);
    EXPECT_NEAR(box.OffsetMax().x, 50.0f, 1e-4f);
}

TEST_F(RectTransformTest, ReparentingIsPickedUpByTheCanvas)
{
    Engine::Canvas& canvas = MakeCanvas();
    Engine::RectTransform& small = MakeRect(canvas, "Small", {100, 100});
    Engine::RectTransform& large = MakeRect(canvas, "Large", {400, 400});
    Engine::RectTransform& item = MakeRect(small, "Item", {0, 0});
    item.StretchToParent();
    StepFrame();
    EXPECT_NEAR(item.GetRect().width, 100.0f, 1e-4f);
    // Without keeping the world place, the stretch applies to the new parent, so the width itself
    // tells which parent is in use.
    item.GetTransform().SetParent(&large.GetTransform(), false);
    StepFrame();
    EXPECT_NEAR(item.GetRect().width, 400.0f, 1e-4f);
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition)
{
    SetScreen(800, 600);
    Engine::Canvas& canvas = MakeCanvas();
    StepFrame();
    Engine::RectTransform& parent = MakeRect(canvas, "Parent", {400, 400});
    Engine::RectTransform& item = MakeRect(parent, "Item", {50, 50}, {10, 10}, {0, 0});
    // Parent's bottom left is at (200, 100): the item's pivot sits at (210, 110).
    EXPECT_NEAR(item.GetTransform().Position().x, 210.0f, 1e-3f);
    // Writing the world position changes the anchored one: (300, 150) less the anchor at (200,
    // 100) gives (100, 50).
    item.GetTransform().SetPosition({300, 150, 0});
    EXPECT_NEAR(item.AnchoredPosition().x, 100.0f, 1e-3f);
    EXPECT_NEAR(item.AnchoredPosition().y, 50.0f, 1e-3f);
    // The parent shrinks about its centre at (400, 300), which moves its lower left corner and
    // with it the item's anchor.
    parent.SetSizeDelta({200, 200});
    StepFrame();
    // The anchor (parent's bottom left) moved to (300, 200); the moved position is kept relative to it.
    EXPECT_NEAR(item.GetTransform().Position().x, 400.0f, 1e-3f);
    EXPECT_NEAR(item.GetTransform().Position().y, 250.0f, 1e-3f);
}

}  // namespace UITest
