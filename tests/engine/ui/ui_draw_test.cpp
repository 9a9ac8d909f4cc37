/*
 * Checks the look of UI graphics by reading single pixels back from rendered frames. One device is
 * made for the whole suite and shared through namespace variables, while the renderer and the
 * camera are new for each test. A test builds its graphics with MakeImage and MakeRect, calls Draw
 * to step the scene, render it and read the screen, then compares pixels with Is. Positions given
 * to the helpers are offsets from the parent's centre, whereas the pixels that are read count from
 * the lower left corner, with y growing upwards.
 */
#include "engine/render/graphics_device.h"
#include "engine/render/image.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_camera.h"
#include "engine/render/render_system.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/ui_sprite.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace UITest {

namespace ui_draw_test {

// Null until the suite is set up, and still null if no device could be made; skipReason then holds
// the text of the error.
std::unique_ptr<Engine::GraphicsDevice> device;
std::string skipReason;

// The pixel coordinates in the tests rest on this size: the canvas centre is at (160, 120), so a
// change here moves every expected position.
constexpr int width = 320;
constexpr int height = 240;

}  // namespace ui_draw_test

/// Canvases drawn through the real renderer into an offscreen target; every frame is also written to
/// <temp>/dravel-ui/<name>.png for looking at.
class UIDrawTest : public UIFixture {
protected:
    static void SetUpTestSuite()
    {
        // A device made earlier, or a failure already recorded, is kept when the suite is set up
        // again in the same process, as happens with repeated runs.
        if (ui_draw_test::device || !ui_draw_test::skipReason.empty())
            return;
        Engine::DeviceOptions options;
        options.kind = Engine::DeviceKind::Offscreen;
        options.size = {ui_draw_test::width, ui_draw_test::height};
        options.vsync = false;
        try {
            ui_draw_test::device = Engine::GraphicsDevice::Create(options);
        } catch (const std::exception& error) {
            // A machine that cannot make a device skips the tests rather than failing them, so the
            // error is kept for SetUp to report.
            ui_draw_test::skipReason = error.what();
        }
    }

    void SetUp() override
    {
        UIFixture::SetUp();
        // The skip returns from SetUp at once and leaves renderer and camera null. TearDown still
        // runs after a skip, which is fine because resetting an empty pointer does nothing.
        if (!ui_draw_test::device)
            GTEST_SKIP() << "no GL context can be made here: " << ui_draw_test::skipReason;
        ui_draw_test::device->SetScreenSize({ui_draw_test::width, ui_draw_test::height});
        SetScreen(ui_draw_test::width, ui_draw_test::height);
        renderer = std::make_unique<Engine::Renderer>(*ui_draw_test::device);
        renderer->Settings().SetTargetFrameRate(0);
        camera = Engine::RenderSystem::World().CreateCamera();
        camera->clearFlags = Engine::CameraClear::SolidColor;
        // Black stands for "nothing was drawn here" in the pixel checks, so the graphics under
        // test use other colours.
        camera->backgroundColor = {0, 0, 0, 1};
    }

    void TearDown() override
    {
        // The camera and the renderer go before the scene ends; the device they worked with stays
        // for the next test.
        camera.reset();
        renderer.reset();
        UIFixture::TearDown();
    }

    // Steps one frame first, so changes made to the graphics since the last call are in the
    // picture. The name is also the file name of the saved picture, so two calls with the same
    // name leave just the later one on disk.
    Engine::Image Draw(const std::string& name)
    {
        StepFrame();
        renderer->Render(Engine::RenderSystem::World());
        // A GPU error fails the test without stopping it, so the picture is still saved and can be
        // looked at.
        EXPECT_EQ(renderer->Stats().gpuErrors, 0) << name;
        Engine::Image image = renderer->ReadScreen();
        const auto dir = std::filesystem::temp_directory_path() / "dravel-ui";
        std::filesystem::create_directories(dir);
        image.SavePng((dir / (name + ".png")).string());
        return image;
    }

    // The rectangle is anchored at the parent's centre with its pivot in the middle, so position
    // is the distance between the two centres. On the canvas {0, 50} puts the image's centre at
    // (160, 170). The graphic comes back by reference so that a call such as SetColor can follow
    // directly.
    static Engine::ImageGraphic& MakeImage(Engine::Component& parent, glm::vec2 size, glm::vec2 position)
    {
        Engine::RectTransform& rect = MakeRect(parent, "Image", size, position);
        return rect.Owner().AddComponent<Engine::ImageGraphic>();
    }

    // Compares red, green and blue separately and ignores alpha. Each may differ by less than
    // 0.05, about 12 steps of 255, which absorbs rounding to 8 bits but still tells the plain test
    // colours apart.
    static testing::AssertionResult Is(const Engine::Image& image, int x, int y, glm::vec3 expected)
    {
        const glm::vec4 actual = image.At(x, y);
        if (glm::all(glm::lessThan(glm::abs(glm::vec3(actual) - expected), glm::vec3(0.05f))))
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "pixel " << x << "," << y << " is " << actual.x << " " << actual.y << " " << actual.z << ", expected "
               << expected.x << " " << expected.y << " " << expected.z;
    }

    std::unique_ptr<Engine::Renderer> renderer;
    std::shared_ptr<Engine::RenderCamera> camera;
};

TEST_F(UIDrawTest, NineSliceKeepsItsBorderWhileTheMiddleStretches)
{
    // 12 x 12: a 4 pixel red frame around green.
    auto texture = std::make_shared<Engine::Texture>(12, 12, glm::vec4(1, 0, 0, 1), false);
    // Texels 4 to 7 in both directions turn green, which leaves four red texels on every side to
    // match the border of 4 given to the sprite.
    for (int y = 4; y < 8; ++y)
        for (int x = 4; x < 8; ++x)
            texture->SetPixel(x, y, {0, 1, 0, 1});
    // Point filtering keeps the change from red to green sharp; blending would smear it when the
    // picture is stretched.
    texture->SetFilter(Engine::FilterMode::Point);
    auto sprite = Engine::UISprite::Make(texture, "frame", glm::vec4(0.0f), glm::vec4(4, 4, 4, 4));
    Engine::Canvas& canvas = MakeCanvas();
    Engine::ImageGraphic& sliced = MakeImage(canvas, {200, 80}, {0, 50});
    sliced.SetSprite(sprite);
    sliced.SetType(Engine::ImageType::Sliced);
    // Shares the sprite, border included, but keeps the default type, so the difference between
    // the two pictures comes from the type alone. It covers 60..260 by 20..100.
    Engine::ImageGraphic& simple = MakeImage(canvas, {200, 80}, {0, -60});
    simple.SetSprite(sprite);
    const Engine::Image image = Draw("nine_slice");
    // Sliced: 60..260 by 130..210 on screen.
    EXPECT_TRUE(Is(image, 61, 170, {1, 0, 0})) << "left border";
    // Pixel 66 is 6 pixels from the left edge at 60, just past the border. Had the frame been
    // stretched with the rest, red would reach a third of the 200 pixels, to about 126.
    EXPECT_TRUE(Is(image, 66, 170, {0, 1, 0})) << "the middle starts 4 pixels in";
    EXPECT_TRUE(Is(image, 253, 170, {0, 1, 0}));
    EXPECT_TRUE(Is(image, 258, 170, {1, 0, 0})) << "right border";
    // The top edge is at 210, so 208 falls within the 4 pixel border; 136 is 6 pixels above the
    // bottom edge at 130 and already shows the middle.
    EXPECT_TRUE(Is(image, 160, 208, {1, 0, 0})) << "top border";
    EXPECT_TRUE(Is(image, 160, 136, {0, 1, 0}));
    EXPECT_TRUE(Is(image, 61, 131, {1, 0, 0})) << "corner";
    // Simple: the same picture stretched, a third of it red on each side.
    EXPECT_TRUE(Is(image, 100, 60, {1, 0, 0}));
    // The middle of the picture falls on texel 6 of 12, which is green; x = 100 is 40 / 200 * 12 =
    // 2.4 texels in and still red.
    EXPECT_TRUE(Is(image, 160, 60, {0, 1, 0}));
    EXPECT_TRUE(Is(image, 40, 60, {0, 0, 0})) << "outside";

    // Dropping the centre leaves a hole through which the black background shows, while the border
    // pixel checked before stays red.
    sliced.SetFillCenter(false);
    const Engine::Image hollow = Draw("nine_slice_hollow");
    EXPECT_TRUE(Is(hollow, 160, 170, {0, 0, 0})) << "no centre";
    EXPECT_TRUE(Is(hollow, 61, 170, {1, 0, 0}));
}

TEST_F(UIDrawTest, RadialAndLinearFillsCoverTheirShare)
{
    Engine::Canvas& canvas = MakeCanvas();
    // Plain white dials of 100 x 100, centred at (80, 120) and (240, 120).
    Engine::ImageGraphic& quarter = MakeImage(canvas, {100, 100}, {-80, 0});
    quarter.SetType(Engine::ImageType::Filled);
    quarter.SetFillMethod(Engine::FillMethod::Radial360);
    // For Radial360 origin 2 is the top and 0 the bottom. An amount of 0.25 sweeps 0.25 * 360 = 90
    // degrees from there.
    quarter.SetFillOrigin(2);
    quarter.SetFillAmount(0.25f);
    Engine::ImageGraphic& most = MakeImage(canvas, {100, 100}, {80, 0});
    most.SetType(Engine::ImageType::Filled);
    most.SetFillMethod(Engine::FillMethod::Radial360);
    most.SetFillOrigin(0);
    // 0.625 * 360 = 225 degrees: 180 for the left half and 45 more past the top.
    most.SetFillAmount(0.625f);
    const Engine::Image image = Draw("radial_fill");
    // From the top, clockwise, a quarter: the top-right quadrant only.
    EXPECT_TRUE(Is(image, 100, 140, {1, 1, 1}));
    // The four probes lie 20 pixels from the centre on both axes, one in each quadrant, so a sweep
    // from the wrong origin or in the wrong direction lights another one.
    EXPECT_TRUE(Is(image, 60, 140, {0, 0, 0}));
    EXPECT_TRUE(Is(image, 100, 100, {0, 0, 0}));
    EXPECT_TRUE(Is(image, 60, 100, {0, 0, 0}));
    // From the bottom, clockwise, 225 degrees: left half, then the top-right up to the diagonal.
    EXPECT_TRUE(Is(image, 220, 100, {1, 1, 1}));
    EXPECT_TRUE(Is(image, 220, 140, {1, 1, 1}));
    // Seen from the centre (240, 120) this is 10 right and 40 up, about 14 degrees past the top
    // and within the last 45. The next probe, 30 right and 10 up, is about 72 degrees past it.
    EXPECT_TRUE(Is(image, 250, 160, {1, 1, 1})) << "above the diagonal";
    EXPECT_TRUE(Is(image, 270, 130, {0, 0, 0})) << "below the diagonal";
    EXPECT_TRUE(Is(image, 260, 100, {0, 0, 0}));

    // The same 225 degrees now run up the right side first, so the two lower probes swap their
    // colours.
    most.SetFillClockwise(false);
    quarter.SetFillMethod(Engine::FillMethod::Horizontal);
    // The meaning of an origin depends on the method: for Horizontal 1 is the right edge. With 0.3
    // of 100 pixels the fill covers x from 100 to 130.
    quarter.SetFillOrigin(1);
    quarter.SetFillAmount(0.3f);
    const Engine::Image turned = Draw("radial_fill_counter");
    EXPECT_TRUE(Is(turned, 125, 120, {1, 1, 1})) << "the right 30 pixels";
    EXPECT_TRUE(Is(turned, 95, 120, {0, 0, 0}));
    EXPECT_TRUE(Is(turned, 260, 100, {1, 1, 1})) << "counter-clockwise from the bottom starts at the right";
    EXPECT_TRUE(Is(turned, 220, 100, {0, 0, 0}));
}

TEST_F(UIDrawTest, MasksClipWhatIsBelowThem)
{
    Engine::Canvas& canvas = MakeCanvas();
    Engine::RectTransform& viewport = MakeRect(canvas, "Viewport", {100, 60}, {-80, 0});
    // The viewport covers 30..130 by 90..150 while its child is 300 pixels wide and high, so any
    // blue beyond those edges would mean that the clip failed. The two outside probes sit 5 pixels
    // past an edge.
    viewport.Owner().AddComponent<Engine::RectMask2D>();
    MakeImage(viewport, {300, 300}, {0, 0}).SetColor({0, 0, 1, 1});
    Engine::ImageGraphic& disc = MakeImage(canvas, {100, 100}, {80, 0});
    // A round mask shape: opaque inside radius 8 of a 16 x 16 picture.
    auto texture = std::make_shared<Engine::Texture>(16, 16, glm::vec4(1, 1, 1, 0), false);
    // Distances are measured from 7.5, the middle of 16 texels. Texel (0, 7) gives 56.25 + 0.25 =
    // 56.5 and is opaque; corner (0, 0) gives 112.5 and stays clear. The colour is white
    // everywhere, so the shape lies in alpha alone.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if ((x - 7.5f) * (x - 7.5f) + (y - 7.5f) * (y - 7.5f) < 64.0f)
                texture->SetPixel(x, y, {1, 1, 1, 1});
    texture->SetFilter(Engine::FilterMode::Point);
    disc.SetSprite(Engine::UISprite::Make(texture, "disc"));
    // The disc itself is not drawn; it shows only through the yellow child that it cuts out.
    disc.Owner().AddComponent<Engine::Mask>().SetShowMaskGraphic(false);
    MakeImage(disc, {200, 200}, {0, 0}).SetColor({1, 1, 0, 1});
    // A later sibling of both masks, placed above their areas at 150..170 by 210..230. It would
    // vanish if a clip stayed in force after its mask's children.
    MakeImage(canvas, {20, 20}, {0, 100}).SetColor({1, 0, 1, 1});
    const Engine::Image image = Draw("masks");
    EXPECT_TRUE(Is(image, 80, 120, {0, 0, 1}));
    EXPECT_TRUE(Is(image, 80, 155, {0, 0, 0})) << "above the viewport";
    EXPECT_TRUE(Is(image, 25, 120, {0, 0, 0})) << "left of the viewport";
    EXPECT_TRUE(Is(image, 240, 120, {1, 1, 0})) << "inside the disc";
    // 5 pixels in from the corner of the disc's rectangle. A texel is 100 / 16 = 6.25 pixels wide
    // here, so this is the clear texel (0, 0); a clip to the plain rectangle would show yellow.
    EXPECT_TRUE(Is(image, 195, 75, {0, 0, 0})) << "in the disc's clear corner";
    EXPECT_TRUE(Is(image, 240, 60, {0, 0, 0})) << "outside the mask";
    EXPECT_TRUE(Is(image, 160, 220, {1, 0, 1})) << "drawing after a mask is not clipped";
    EXPECT_LE(renderer->Stats().overlayBatches, 6);
}

TEST_F(UIDrawTest, TilesRawImagesAndKeptAspect)
{
    Engine::Canvas& canvas = MakeCanvas();
    // 8 x 8, left half red, right half green: tiled over 64 x 16 at one pixel per texel.
    auto stripes = std::make_shared<Engine::Texture>(8, 8, glm::vec4(1, 0, 0, 1), false);
    for (int y = 0; y < 8; ++y)
        for (int x = 4; x < 8; ++x)
            stripes->SetPixel(x, y, {0, 1, 0, 1});
    stripes->SetFilter(Engine::FilterMode::Point);
    Engine::ImageGraphic& tiled = MakeImage(canvas, {64, 16}, {-100, 60});
    tiled.SetSprite(Engine::UISprite::Make(stripes, "stripes"));
    tiled.SetType(Engine::ImageType::Tiled);
    // A raw image showing only the right half of a blue | white texture.
    auto halves = std::make_shared<Engine::Texture>(2, 1, glm::vec4(0, 0, 1, 1), false);
    // Texel 0 stays blue and texel 1 becomes white.
    halves->SetPixel(1, 0, {1, 1, 1, 1});
    halves->SetFilter(Engine::FilterMode::Point);
    Engine::RectTransform& rawRect = MakeRect(canvas, "Raw", {40, 40}, {60, 60});
    auto& raw = rawRect.Owner().AddComponent<Engine::RawImage>();
    raw.SetTexture(Engine::TextureAsset::Make(halves));
    // The rectangle is an origin and a size, so u runs from 0.5 to 1 and v over the full height:
    // the white texel alone.
    raw.SetUvRect({0.5f, 0.0f, 0.5f, 1.0f});
    // A 2:1 sprite kept in shape inside a square.
    auto wide = std::make_shared<Engine::Texture>(16, 8, glm::vec4(1, 0, 0, 1), false);
    Engine::ImageGraphic& kept = MakeImage(canvas, {100, 100}, {0, -60});
    kept.SetSprite(Engine::UISprite::Make(wide, "wide"));
    // A 16 x 8 sprite in a 100 x 100 square keeps its full width and shrinks to 50 high, centred
    // at y = 60, so it covers 35..85.
    kept.SetPreserveAspect(true);
    const Engine::Image image = Draw("tiles_raw_aspect");
    // The tiled strip spans x 28..92, y 172..188.
    EXPECT_TRUE(Is(image, 30, 180, {1, 0, 0}));
    // Counted from the left edge at 28, pixel 34 is texel 6, green. Pixel 38 is texel 10, which
    // wraps to 2 and is red again, and pixel 90 is 62, which wraps to 6 in the eighth tile.
    EXPECT_TRUE(Is(image, 34, 180, {0, 1, 0}));
    EXPECT_TRUE(Is(image, 38, 180, {1, 0, 0}));
    EXPECT_TRUE(Is(image, 90, 180, {0, 1, 0}));
    EXPECT_TRUE(Is(image, 220, 180, {1, 1, 1})) << "only the uv rectangle's half";
    EXPECT_TRUE(Is(image, 160, 60, {1, 0, 0}));
    EXPECT_TRUE(Is(image, 160, 95, {0, 0, 0})) << "kept to 100 x 50";
    EXPECT_TRUE(Is(image, 160, 25, {0, 0, 0}));
    // 2 pixels inside the left edge at 110: the width is not reduced, only the height.
    EXPECT_TRUE(Is(image, 112, 60, {1, 0, 0}));
}

}  // namespace UITest
