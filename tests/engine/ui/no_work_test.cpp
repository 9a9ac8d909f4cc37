/*
 * Checks that the UI does work for what changed and nothing more, by comparing the running
 * counters of UIScreen before and after an action. BuildScreen makes a large grid and steps it
 * until the first build is over, so the baseline holds no pending work. One test writes unchanged
 * values and expects the counters to stand still; the other makes single changes and expects exact
 * increments.
 */
#include "engine/render/texture.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_stats.h"
#include "support/allocation_hook.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

namespace UITest {

class NoWorkTest : public UIFixture {
protected:
    /// Builds a screen of 500 images in a grid, some sliced, with an atlas sprite, and lets it settle.
    void BuildScreen()
    {
        SetScreen(1280, 720);
        Engine::Canvas& canvas = MakeCanvas();
        // The cells share one sprite and so one texture, which is what lets the whole canvas fit
        // in the single batch checked later.
        auto texture = std::make_shared<Engine::Texture>(16, 16, glm::vec4(1.0f), false);
        sprite = Engine::UISprite::Make(texture, "panel", glm::vec4(0.0f), glm::vec4(4, 4, 4, 4));
        Engine::RectTransform& grid = MakeRect(canvas, "Grid", {1200, 700});
        auto& layout = grid.Owner().AddComponent<Engine::GridLayoutGroup>();
        // A width of 1200 has room for 28 columns of 40 with gaps of 2 (1174 units), so 500 cells
        // need 18 rows, 466 units high.
        layout.SetCellSize({40, 24});
        layout.SetSpacing({2, 2});
        for (int i = 0; i < 500; ++i) {
            Engine::RectTransform& cell = MakeRect(grid, "Cell", {10, 10});
            auto& image = cell.Owner().AddComponent<Engine::ImageGraphic>();
            image.SetSprite(sprite);
            image.SetType(i % 2 == 0 ? Engine::ImageType::Sliced : Engine::ImageType::Simple);
            images.push_back(Engine::Ref<Engine::ImageGraphic>(image));
        }
        StepFrame();
        StepFrame();
    }

    Engine::Ref<Engine::UISprite> sprite;
    std::vector<Engine::Ref<Engine::ImageGraphic>> images;
};

TEST_F(NoWorkTest, AnUnchangedCanvasBuildsAndLaysOutNothingAndAllocatesNothing)
{
    BuildScreen();
    // This must be a copy: the counters keep running, and a reference would later be compared with
    // itself.
    const Engine::UIStats before = Engine::UIScreen::Stats();
    // At least one mesh per image was built. Without this, the equal counters below could mean
    // that nothing is being counted.
    EXPECT_GT(before.meshRebuilds, 499u);
    // The view writes the same values again, as views do every frame.
    for (const auto& image : images) {
        image->SetSprite(sprite);
        // BuildScreen sets neither colour nor fill amount, so these lines rely on white and 1
        // being the defaults.
        image->SetColor(glm::vec4(1.0f));
        image->SetFillAmount(1.0f);
        image->Owner().SetActive(true);
    }
    // Every allocation of the program counts.
    const std::uint64_t allocated = Engine::Testing::AllocationHook::ProgramAllocations();
    // The measured span holds this call alone. The setters ran before it and the frame comes after
    // it.
    Engine::Canvas::ForceUpdateCanvases();
    EXPECT_EQ(Engine::Testing::AllocationHook::ProgramAllocations() - allocated, 0u) << "the canvas update allocated";
    StepFrame();
    const Engine::UIStats& after = Engine::UIScreen::Stats();
    EXPECT_EQ(after.meshRebuilds, before.meshRebuilds);
    EXPECT_EQ(after.layoutRebuilds, before.layoutRebuilds);
    EXPECT_EQ(after.batchRebuilds, before.batchRebuilds);
    EXPECT_EQ(after.rectRecomputes, before.rectRecomputes);
    EXPECT_EQ(Engine::Canvas::DrawOrder().front()->BatchCount(), 1) << "one texture, one batch";
}

TEST_F(NoWorkTest, OneChangeRebuildsOneGraphicAndOneLayout)
{
    BuildScreen();
    const Engine::UIStats before = Engine::UIScreen::Stats();
    // A colour alters one mesh and the batch holding it, but no size, so the layout counter must
    // not move.
    images[7]->SetColor({1, 0, 0, 1});
    StepFrame();
    EXPECT_EQ(Engine::UIScreen::Stats().meshRebuilds, before.meshRebuilds + 1);
    EXPECT_EQ(Engine::UIScreen::Stats().batchRebuilds, before.batchRebuilds + 1);
    EXPECT_EQ(Engine::UIScreen::Stats().layoutRebuilds, before.layoutRebuilds);

    // A new baseline, since the colour change has already raised two counters. Hiding image 9
    // shifts the 490 cells behind it, yet this counts as one layout rebuild.
    const Engine::UIStats second = Engine::UIScreen::Stats();
    images[9]->Owner().SetActive(false);
    StepFrame();
    EXPECT_EQ(Engine::UIScreen::Stats().layoutRebuilds, second.layoutRebuilds + 1) << "the grid closes the gap";
    EXPECT_FALSE(images[9]->IsActiveAndEnabled());
}

}  // namespace UITest
