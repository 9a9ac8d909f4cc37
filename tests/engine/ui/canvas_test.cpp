/*
 * Checks how canvases scale, sort, clip, fade and batch their graphics. A test builds a small tree
 * of rects under a canvas, steps a frame so that layout and batches catch up, and reads the
 * outcome back through raycasts, the overlays of the render world or the counters of UIScreen.
 * Where the screen is 800 x 600, an image with default position and anchor is centred on pixel
 * (400, 300), which is why so many hits are asked for there.
 */
#include "engine/device/platform.h"
#include "engine/render/material.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_overlay.h"
#include "engine/render/render_system.h"
#include "engine/render/render_world.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/ui_raycast.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_stats.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

namespace UITest {

class CanvasTest : public UIFixture {
protected:
    // Adds the image to a new rect from MakeRect. The default anchor is the parent's centre, so
    // positions count from there: on an 800 x 600 canvas, {-200, 0} centres the image on pixel
    // (200, 300).
    static Engine::ImageGraphic& MakeImage(Engine::Component& parent, const std::string& name, glm::vec2 size,
                                           glm::vec2 position = glm::vec2(0.0f), glm::vec2 anchor = glm::vec2(0.5f))
    {
        Engine::RectTransform& rect = MakeRect(parent, name, size, position, anchor);
        return rect.Owner().AddComponent<Engine::ImageGraphic>();
    }

    // Keeps the order of RaycastAll, so comparing the whole list checks front-to-back order and
    // also catches extra or missing hits.
    static std::vector<std::string> HitNames(glm::vec2 point)
    {
        std::vector<std::string> names;
        for (const Engine::UIRaycastHit& hit : Engine::UIRaycast::RaycastAll(point))
            names.push_back(hit.object->Name());
        return names;
    }
};

TEST_F(CanvasTest, ScalerModesAtPhoneAndDesktopSizes)
{
    using Mode = Engine::ScreenMatchMode;
    struct Case {
        glm::ivec2 screen;
        glm::vec2 reference;
        Mode mode;
        float match;
        float expected;
    };
    // Two ratios decide a row: screen over reference, in width and in height. For 1280 x 720 over
    // 800 x 600 they are 1.6 and 1.2, so match 0 gives 1.6, match 1 gives 1.2, Expand takes the
    // smaller and Shrink the larger. Match 0.5 gives the geometric mean, sqrt(1.6 * 1.2) = 1.3856,
    // not the average 1.4.
    const Case cases[] = {
        {{1280, 720}, {1920, 1080}, Mode::MatchWidthOrHeight, 0.0f, 2.0f / 3.0f},
        {{1280, 720}, {1920, 1080}, Mode::Expand, 0.0f, 2.0f / 3.0f},
        {{1280, 720}, {800, 600}, Mode::MatchWidthOrHeight, 0.0f, 1.6f},
        {{1280, 720}, {800, 600}, Mode::MatchWidthOrHeight, 1.0f, 1.2f},
        {{1280, 720}, {800, 600}, Mode::MatchWidthOrHeight, 0.5f, 1.3856406f},
        {{1280, 720}, {800, 600}, Mode::Expand, 0.0f, 1.2f},
        {{1280, 720}, {800, 600}, Mode::Shrink, 0.0f, 1.6f},
        {{2340, 1080}, {1920, 1080}, Mode::MatchWidthOrHeight, 0.0f, 1.21875f},
        {{2340, 1080}, {1920, 1080}, Mode::MatchWidthOrHeight, 1.0f, 1.0f},
        {{2340, 1080}, {1920, 1080}, Mode::MatchWidthOrHeight, 0.5f, 1.1039701f},
        {{2340, 1080}, {1920, 1080}, Mode::Expand, 0.0f, 1.0f},
        {{2340, 1080}, {1920, 1080}, Mode::Shrink, 0.0f, 1.21875f},
    };
    Engine::Canvas& canvas = MakeCanvas();
    auto& scaler = canvas.Owner().AddComponent<Engine::CanvasScaler>();
    scaler.uiScaleMode = Engine::ScaleMode::ScaleWithScreenSize;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " mode " << static_cast<int>(c.mode)
                                        << " match " << c.match);
        SetScreen(c.screen.x, c.screen.y);
        scaler.referenceResolution = c.reference;
        scaler.screenMatchMode = c.mode;
        scaler.matchWidthOrHeight = c.match;
        StepFrame();
        EXPECT_NEAR(canvas.ScaleFactor(), c.expected, 1e-5f);
        // The canvas is sized in its own units, so units times scale must give the pixels back: at
        // 1.6 on 1280 x 720 it is 800 x 450 units.
        const glm::vec2 size = canvas.GetRectTransform().Size();
        EXPECT_NEAR(size.x * c.expected, static_cast<float>(c.screen.x), 1e-2f) << "the canvas covers the screen";
        EXPECT_NEAR(size.y * c.expected, static_cast<float>(c.screen.y), 1e-2f);
    }
    scaler.uiScaleMode = Engine::ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = 1.5f;
    StepFrame();
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.5f);
}

TEST_F(CanvasTest, RaycastIsFrontFirstAcrossNestedAndSortedCanvases)
{
    SetScreen(800, 600);
    Engine::Canvas& back = MakeCanvas("Back");
    MakeImage(back, "Backdrop", {800, 600});
    MakeImage(back, "Panel", {200, 200});
    Engine::RectTransform& nestedRect = MakeRect(back, "Nested", {800, 600});
    nestedRect.Owner().AddComponent<Engine::Canvas>();
    MakeImage(*nestedRect.Owner().GetComponent<Engine::Canvas>(), "InNested", {50, 50});
    Engine::ImageGraphic& ghost = MakeImage(back, "Ghost", {100, 100});
    ghost.SetRaycastTarget(false);

    Engine::Canvas& front = MakeCanvas("Front");
    front.SetSortingOrder(5);
    MakeImage(front, "Popup", {20, 20});
    Engine::RectTransform& underRect = MakeRect(front, "Under", {800, 600});
    auto& under = underRect.Owner().AddComponent<Engine::Canvas>();
    // With sorting of its own the canvas leaves its parent's place: order -1 puts Lowest beneath
    // everything in Back, although its parent Front sorts at 5.
    under.SetOverrideSorting(true);
    under.SetSortingOrder(-1);
    MakeImage(under, "Lowest", {30, 30});
    StepFrame();

    const std::vector<std::string> expected = {"Popup", "InNested", "Panel", "Backdrop", "Lowest"};
    EXPECT_EQ(HitNames({400, 300}), expected);
    EXPECT_EQ(HitNames({10, 10}), std::vector<std::string>{"Backdrop"});
    EXPECT_TRUE(Engine::UIRaycast::IsPointerOverUI({10, 10}));

    // The last sibling draws above: moving the panel last puts it in front of the nested canvas.
    back.GetTransform().Find("Panel")->Owner().SetSiblingIndex(10);
    StepFrame();
    // Index 10 is past the end of Back's four children, so the panel is expected to land last.
    // Entry 0 is still Popup, from the canvas in front.
    EXPECT_EQ(HitNames({400, 300})[1], "Panel");

    // A disabled canvas hides its subtree; the objects stay active.
    nestedRect.Owner().GetComponent<Engine::Canvas>()->SetEnabled(false);
    StepFrame();
    const std::vector<std::string> without = {"Popup", "Panel", "Backdrop", "Lowest"};
    EXPECT_EQ(HitNames({400, 300}), without);
    EXPECT_TRUE(nestedRect.Owner().ActiveInHierarchy());
}

TEST_F(CanvasTest, GroupsFadeAndStopHits)
{
    SetScreen(800, 600);
    Engine::Canvas& canvas = MakeCanvas();
    Engine::RectTransform& panel = MakeRect(canvas, "Panel", {400, 400});
    auto& outer = panel.Owner().AddComponent<Engine::CanvasGroup>();
    Engine::RectTransform& inner = MakeRect(panel, "Inner", {400, 400});
    auto& innerGroup = inner.Owner().AddComponent<Engine::CanvasGroup>();
    Engine::ImageGraphic& image = MakeImage(inner, "Image", {100, 100});
    outer.SetAlpha(0.5f);
    innerGroup.SetAlpha(0.5f);
    StepFrame();
    EXPECT_FLOAT_EQ(Engine::CanvasGroup::GroupAlpha(image.Owner()), 0.25f);
    const auto overlays = Engine::RenderSystem::World().Overlays();
    ASSERT_FALSE(overlays.empty());
    // This reference is read again after later frames, so the test relies on the canvas refilling
    // the same overlay object instead of replacing it.
    const Engine::RenderOverlay& drawn = *overlays.back();
    ASSERT_EQ(drawn.batchCount, 1u);
    EXPECT_NEAR(drawn.batches[0].vertices[0].color.w, 0.25f, 1e-6f) << "nested groups multiply";

    // Without its parents the inner group counts alone, so the alpha becomes 0.5 instead of 0.5 *
    // 0.5 = 0.25.
    innerGroup.SetIgnoreParentGroups(true);
    StepFrame();
    EXPECT_NEAR(drawn.batches[0].vertices[0].color.w, 0.5f, 1e-6f);
    EXPECT_EQ(HitNames({400, 300}), std::vector<std::string>{"Image"});

    outer.SetInteractable(false);
    EXPECT_TRUE(Engine::CanvasGroup::GroupsAllowInteraction(image.Owner())) << "the inner group ignores its parents";
    innerGroup.SetIgnoreParentGroups(false);
    EXPECT_FALSE(Engine::CanvasGroup::GroupsAllowInteraction(image.Owner()));

    outer.SetBlocksRaycasts(false);
    StepFrame();
    EXPECT_TRUE(HitNames({400, 300}).empty());
    outer.SetEnabled(false);
    StepFrame();
    EXPECT_EQ(HitNames({400, 300}), std::vector<std::string>{"Image"}) << "a disabled group has no effect";
}

TEST_F(CanvasTest, AnEffectImageIsABatchOfItsOwnWithItsRectangle)
{
    SetScreen(800, 600);
    Engine::Canvas& canvas = MakeCanvas();
    // Siblings draw in the order they are made. The four images do not overlap, so the split into
    // batches comes from their order and the effect material alone.
    MakeImage(canvas, "Before", {100, 100}, {-200, 0});
    Engine::ImageGraphic& effect = MakeImage(canvas, "Effect", {200, 50}, {0, 100});
    MakeImage(canvas, "After", {100, 100}, {200, 0});
    MakeImage(canvas, "Last", {100, 100}, {200, -150});
    const auto material = std::make_shared<Engine::Material>(Engine::Shaders::UIShadow);
    effect.material = Engine::MaterialAsset::Wrap(material);
    StepFrame();
    const Engine::RenderOverlay& drawn = *Engine::RenderSystem::World().Overlays().back();
    ASSERT_EQ(drawn.batchCount, 3u) << "the effect parts the plain images before and after it";
    EXPECT_FALSE(drawn.batches[0].effect);
    ASSERT_TRUE(drawn.batches[1].effect);
    EXPECT_EQ(drawn.batches[1].effect, effect.GetMaterial()) << "the image's own copy, read when drawn";
    EXPECT_NE(drawn.batches[1].effect.get(), material.get());
    // Screen pixels as left, bottom, right, top: centre (400, 300) moved by (0, 100) with size 200
    // x 50 gives x 300 to 500 and y 375 to 425.
    EXPECT_EQ(drawn.batches[1].effectRect, glm::vec4(300, 375, 500, 425));
    EXPECT_FALSE(drawn.batches[2].effect);
    EXPECT_EQ(drawn.batches[2].indices.size(), 12u) << "the two after it share one batch";

    // Any other shader is only properties the effects drive: the image joins its neighbours.
    effect.GetMaterial()->SetShader(Engine::Shaders::Unlit);
    effect.SetColor({1, 1, 1, 0.9f});
    StepFrame();
    EXPECT_EQ(drawn.batchCount, 1u);
}

TEST_F(CanvasTest, MasksClipHitsAndAlphaThresholdsPickPixels)
{
    SetScreen(800, 600);
    Engine::Canvas& canvas = MakeCanvas();
    // The viewport covers x 350 to 450 while Row runs from 250 to 550, so pixel 500 is on the row
    // but outside the clip.
    Engine::RectTransform& viewport = MakeRect(canvas, "Viewport", {100, 100});
    viewport.Owner().AddComponent<Engine::RectMask2D>();
    MakeImage(viewport, "Row", {300, 20});
    Engine::ImageGraphic& shape = MakeImage(canvas, "Shape", {100, 100}, {-200, 0});
    shape.Owner().AddComponent<Engine::Mask>();
    // The mask's sprite: left half opaque, right half clear.
    auto texture = std::make_shared<Engine::Texture>(4, 4, glm::vec4(1.0f), false);
    for (int y = 0; y < 4; ++y)
        for (int x = 2; x < 4; ++x)
            texture->SetPixel(x, y, {1, 1, 1, 0});
    shape.SetSprite(Engine::UISprite::Make(texture, "half"));
    // The mask's image takes no hits itself, yet its alpha must still decide which hits on its
    // child count.
    shape.SetRaycastTarget(false);
    MakeImage(shape, "Masked", {100, 100});
    Engine::ImageGraphic& picky = MakeImage(canvas, "Picky", {100, 100}, {200, 0});
    picky.SetSprite(Engine::UISprite::Make(texture, "half"));
    picky.SetAlphaHitTestMinimumThreshold(0.5f);
    StepFrame();

    EXPECT_EQ(HitNames({400, 300}), std::vector<std::string>{"Row"});
    EXPECT_TRUE(HitNames({500, 300}).empty()) << "outside the rect mask";
    // Shape spans x 150 to 250. Pixel 170 is 0.2 of the way across, in texel column 0, which is
    // opaque; pixel 230 is at 0.8, in column 3, which is clear. Picky spans 550 to 650, so 570 and
    // 630 fall on the same two columns.
    EXPECT_EQ(HitNames({170, 300}), std::vector<std::string>{"Masked"}) << "on the opaque half of the mask";
    EXPECT_TRUE(HitNames({230, 300}).empty()) << "on the clear half of the mask";
    EXPECT_EQ(HitNames({570, 300}), std::vector<std::string>{"Picky"});
    EXPECT_TRUE(HitNames({630, 300}).empty()) << "below the alpha threshold";
}

TEST_F(CanvasTest, SafeAreaIsTheWholeScreenUntilADeviceSetsIt)
{
    SetScreen(2340, 1080);
    EXPECT_EQ(Engine::UIScreen::SafeArea(), glm::vec4(0, 0, 2340, 1080));
    Engine::UIScreen::SetSafeArea({96, 0, 2148, 1080});
    EXPECT_EQ(Engine::UIScreen::SafeArea(), glm::vec4(96, 0, 2148, 1080));
    // An all-zero area counts as none set and brings the whole screen back. It also undoes the
    // static call above, which does not belong to an object of this test.
    Engine::UIScreen::SetSafeArea({0, 0, 0, 0});
    EXPECT_EQ(Engine::UIScreen::SafeArea(), glm::vec4(0, 0, 2340, 1080));
}

TEST_F(CanvasTest, SettingTheSameValuesMarksNothing)
{
    Engine::Canvas& canvas = MakeCanvas();
    Engine::ImageGraphic& image = MakeImage(canvas, "Image", {10, 10});
    // The new image is built first, so that a dirty mark seen below can come from the setters
    // alone.
    StepFrame();
    image.SetColor(image.Color());
    image.SetFillAmount(1.0f);
    image.SetSprite({});
    // One check covers the three setters: no frame runs between them, so a mark left by any would
    // still show.
    EXPECT_FALSE(image.VerticesDirty());
    image.SetFillAmount(2.0f);
    EXPECT_FALSE(image.VerticesDirty()) << "clamped to 1, which it was";
    image.SetFillAmount(0.25f);
    EXPECT_TRUE(image.VerticesDirty());
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.25f);
}

TEST_F(CanvasTest, AServerLaysOutButBuildsBatchesOnlyForARaycast)
{
    // Makes the platform a server for the scope of the test. The destructor restores Desktop
    // however the test ends, so that later tests do not run as a server.
    struct ServerKind {
        ServerKind() { Engine::Platform::SetKind(Engine::PlatformKind::Server); }
        ~ServerKind() { Engine::Platform::SetKind(Engine::PlatformKind::Desktop); }
    } server;
    SetScreen(800, 600);
    Engine::Canvas& canvas = MakeCanvas();
    Engine::ImageGraphic& panel = MakeImage(canvas, "Panel", {100, 100});
    // A copy of the running counters. The checks compare against it, so rebuilds from earlier
    // tests do not matter.
    const Engine::UIStats before = Engine::UIScreen::Stats();
    StepFrame();
    StepFrame();
    EXPECT_EQ(canvas.GetRectTransform().Size(), glm::vec2(800, 600)) << "the canvas is still laid out";
    EXPECT_EQ(Engine::UIScreen::Stats().batchRebuilds, before.batchRebuilds);
    EXPECT_EQ(Engine::UIScreen::Stats().meshRebuilds, before.meshRebuilds);

    // A pointer (an input script on a headless run) still finds what is there, as it is now.
    EXPECT_EQ(HitNames({400, 300}), std::vector<std::string>{"Panel"});
    EXPECT_EQ(Engine::UIScreen::Stats().batchRebuilds, before.batchRebuilds + 1);
    // The server frame leaves the move unbuilt; the first raycast after it rebuilds and the second
    // reuses the result, hence one more and not two. Moving by +200 puts the panel on pixel 600.
    panel.GetRectTransform().SetAnchoredPosition({200, 0});
    StepFrame();
    EXPECT_EQ(Engine::UIScreen::Stats().batchRebuilds, before.batchRebuilds + 1);
    EXPECT_TRUE(HitNames({400, 300}).empty());
    EXPECT_EQ(HitNames({600, 300}), std::vector<std::string>{"Panel"});
    EXPECT_EQ(Engine::UIScreen::Stats().batchRebuilds, before.batchRebuilds + 2)
        << "the second raycast found them up to date";

    // A machine with a screen builds the moved panel's batch in the frame itself.
    Engine::Platform::SetKind(Engine::PlatformKind::Desktop);
    panel.GetRectTransform().SetAnchoredPosition({-200, 0});
    StepFrame();
    EXPECT_EQ(Engine::UIScreen::Stats().batchRebuilds, before.batchRebuilds + 3);
    EXPECT_EQ(canvas.BatchCount(), 1);
}

}  // namespace UITest
