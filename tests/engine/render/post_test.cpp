/*
 * Checks post-processing in two ways: by drawing a flat background through a camera and a volume,
 * and by blending volumes directly with no device. The drawn tests change one volume between
 * frames and compare pixels with a plain frame or a known colour. Settings stay on the volume
 * until reset, so the order of the steps within a test matters.
 */
#include "render_fixture.h"

#include "engine/render/render_post_volume.h"
#include "engine/render/texture.h"

namespace RenderTest {

using PostPass = RenderFixture;

namespace post_test {

// Compares the summed colour of a 12 by 12 corner patch with a 20 by 20 patch around the centre
// (160, 120). An even picture gives 1 and darker corners give less; the 1e-3 floor avoids dividing
// by zero on a black centre.
float CornerOverCentre(const Engine::Image& image)
{
    const glm::vec4 corner = image.Average(0, 0, 12, 12);
    const glm::vec4 centre = image.Average(150, 110, 170, 130);
    return (corner.x + corner.y + corner.z) / std::max(centre.x + centre.y + centre.z, 1e-3f);
}

}  // namespace post_test

TEST_F(PostPass, VignetteDarkensCornersAndExposureBrightens)
{
    auto camera = AddCamera({0, 0, -5}, {0, 0, 0});
    camera->backgroundColor = glm::vec4(0.4f, 0.4f, 0.4f, 1);
    camera->postProcessing = true;
    const Engine::Image plain = Draw("post_plain");
    EXPECT_NEAR(post_test::CornerOverCentre(plain), 1.0f, 0.02f);

    auto volume = world->CreatePostVolume();
    keep.push_back(volume);
    volume->vignette = Engine::VignetteSettings{0.5f, 0.3f};
    const Engine::Image vignette = Draw("post_vignette");
    EXPECT_LT(post_test::CornerOverCentre(vignette), 0.6f);
    EXPECT_TRUE(Near(vignette.At(160, 120), plain.At(160, 120), 0.02f)) << "the centre is untouched";

    // The vignette has to go first, so that the next frame shows exposure alone.
    volume->vignette.reset();
    volume->colorAdjust = Engine::ColorAdjustSettings{1.0f};
    // Exposure counts in stops, a factor of 2 to the power of the value: 0.4 * 2 = 0.8.
    EXPECT_TRUE(Near(Draw("post_exposure").At(160, 120), glm::vec4(0.8f, 0.8f, 0.8f, 1), 0.02f)) << "one stop doubles";

    // The exposure is still set here, so only the zero weight can bring the plain picture back.
    volume->weight = 0.0f;
    EXPECT_TRUE(Near(Draw("post_weightless").At(160, 120), plain.At(160, 120), 0.02f));

    // Full weight again leaves the camera's own switch as the one thing turning the effect off.
    volume->weight = 1.0f;
    camera->postProcessing = false;
    EXPECT_TRUE(Near(Draw("post_camera_off").At(160, 120), plain.At(160, 120), 0.02f));
}

TEST_F(PostPass, OverlayCoversTheViewAndColourAdjustsDesaturate)
{
    auto camera = AddCamera({0, 0, -5}, {0, 0, 0});
    camera->backgroundColor = glm::vec4(0.8f, 0.2f, 0.2f, 1);
    camera->postProcessing = true;
    auto volume = world->CreatePostVolume();
    keep.push_back(volume);
    volume->colorAdjust = Engine::ColorAdjustSettings{0.0f, 0.0f, -100.0f};
    const glm::vec4 grey = Draw("post_grey").At(160, 120);
    // Equal channels are what make a grey, so its brightness is left open.
    EXPECT_NEAR(grey.x, grey.y, 0.02f);
    EXPECT_NEAR(grey.y, grey.z, 0.02f);

    volume->colorAdjust.reset();
    Engine::OverlaySettings overlay;
    overlay.texture = std::make_shared<Engine::Texture>(4, 4, glm::vec4(0.1f, 0.9f, 0.2f, 1));
    overlay.strength = 1.0f;
    volume->overlay = overlay;
    EXPECT_TRUE(Near(Draw("post_overlay").At(40, 200), glm::vec4(0.1f, 0.9f, 0.2f, 1), 0.02f));
}

TEST(PostVolumes, BlendByWeightInPriorityOrder)
{
    Engine::RenderPostVolume low, high, off;
    low.priority = 0;
    low.vignette = Engine::VignetteSettings{0.4f};
    high.priority = 1;
    high.weight = 0.5f;
    high.vignette = Engine::VignetteSettings{0.8f};
    high.colorAdjust = Engine::ColorAdjustSettings{2.0f};
    off.enabled = false;
    off.vignette = Engine::VignetteSettings{1.0f};
    // Passed out of order on purpose. The low volume sets 0.4 at full weight, then the high one
    // moves halfway to 0.8: 0.4 + (0.8 - 0.4) * 0.5 = 0.6. In the other order the low volume would
    // come last and leave 0.4. Exposure goes halfway from 0 to 2, giving 1.
    const Engine::PostLook look = Engine::RenderPostVolume::Blend({&high, &off, &low});
    EXPECT_FLOAT_EQ(look.vignette.intensity, 0.6f);
    EXPECT_FLOAT_EQ(look.colorAdjust.postExposure, 1.0f);
    EXPECT_TRUE(Engine::RenderPostVolume::Blend({&off}).IsNeutral());
}

}  // namespace RenderTest
