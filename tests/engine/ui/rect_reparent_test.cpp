/*
 * Checks two updates that are easy to lose: a rectangle that changes parent but must stay in
 * place, and a scroll bar whose content changes size but not position. Both tests settle the
 * canvas first, make one change, step a frame and compare.
 */
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

namespace UITest {

class RectReparentTest : public UIFixture {};

TEST_F(RectReparentTest, AMoveToAnotherParentKeepingTheWorldPlaceKeepsIt)
{
    SetScreen(800, 600);
    Engine::Canvas& canvas = MakeCanvas();
    Engine::RectTransform& holder = MakeRect(canvas, "Holder", {200, 100}, {-150, 120});
    Engine::RectTransform& item = MakeRect(holder, "Item", {80, 40}, {10, -30}, {0.5f, 0.0f});
    StepFrame();
    const auto before = item.GetWorldCorners();

    // From the canvas centre the item's pivot is at (-140, 40). Its anchor goes from the holder's
    // bottom edge to the canvas's, at (0, -300), so the anchored position has to become (-140,
    // 340).
    item.GetTransform().SetParent(&canvas.GetTransform(), true);
    StepFrame();
    const auto after = item.GetWorldCorners();
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[2], before[2]);
}

TEST_F(RectReparentTest, AScrollBarFollowsAContentResizedWithoutMoving)
{
    SetScreen(800, 600);
    Engine::Canvas& canvas = MakeCanvas();
    Engine::RectTransform& view = MakeRect(canvas, "View", {200, 200});
    auto& scroll = view.Owner().AddComponent<Engine::ScrollRect>();
    Engine::RectTransform& content = MakeRect(view, "Content", {200, 200}, {0, 0}, {0.5f, 1.0f});
    // Anchor and pivot both lie on the top edge, so the content grows downwards and its position
    // stays the same.
    content.SetPivot({0.5f, 1.0f});
    scroll.content = Engine::Ref<Engine::RectTransform>(content);
    scroll.horizontal = false;
    Engine::RectTransform& barRect = MakeRect(canvas, "Bar", {20, 200}, {150, 0});
    auto& bar = barRect.Owner().AddComponent<Engine::Scrollbar>();
    bar.SetHandleRect(Engine::Ref<Engine::RectTransform>(MakeRect(barRect, "Handle", {0, 0})));
    scroll.verticalScrollbar = Engine::Ref<Engine::Scrollbar>(bar);
    StepFrames(2);
    EXPECT_FLOAT_EQ(bar.Size(), 1.0f);

    // The view shows 200 of 800 units, hence a bar size of 0.25. It was 1 while both were 200
    // high.
    content.SetSizeDelta({200, 800});
    StepFrame();
    EXPECT_FLOAT_EQ(bar.Size(), 0.25f);
}

}  // namespace UITest
