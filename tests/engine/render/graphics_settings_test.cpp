/*
 * Checks GraphicsSettings first as a plain record of values, then by what the renderer draws and
 * what the device reports. The drawing tests build a small scene, change settings through the
 * reference from renderer->Settings(), call Draw, and sample the returned image at points the
 * camera projected from world space. Settings are changed before the Draw or Present that is meant
 * to show them. The shadow checks put one switch back before trying the next, so that a picture
 * has one cause.
 */
#include "render_fixture.h"

#include "engine/render/graphics_settings.h"
#include "engine/render/texture.h"

#include <chrono>

namespace RenderTest {

TEST(GraphicsSettingsRecord, PresetsResetSingleValuesAndEverythingReadsBack)
{
    Engine::GraphicsSettings s;
    ASSERT_EQ(s.Presets().size(), 3u);
    EXPECT_EQ(s.Presets()[0].name, "Low");
    // The level comes first because picking one overwrites the single values; picked after them,
    // it would wipe what the next lines store.
    s.SetQualityLevel(2);
    s.SetShadows(0);
    s.SetSoftParticles(true);
    s.SetRealtimeReflectionProbes(true);
    s.SetResolutionScale(0.3f);
    s.SetAnisotropicFiltering(0);
    s.SetAntiAliasing(8);
    s.SetTextureMipLimit(3);
    s.SetShadowDistance(12.5f);
    EXPECT_EQ(s.Shadows(), 0);
    EXPECT_TRUE(s.SoftParticles());
    EXPECT_TRUE(s.RealtimeReflectionProbes());
    EXPECT_FLOAT_EQ(s.ResolutionScale(), 0.3f);
    EXPECT_EQ(s.AntiAliasing(), 8);
    EXPECT_EQ(s.TextureMipLimit(), 3);
    EXPECT_FLOAT_EQ(s.ShadowDistance(), 12.5f);
    // Level 2 is already the current one. Picking it again must still reset, so returning early
    // for an unchanged level would break this.
    s.SetQualityLevel(2);
    EXPECT_EQ(s.Shadows(), s.Presets()[2].shadows) << "picking a level resets the single values";
    EXPECT_FALSE(s.SoftParticles());
    EXPECT_EQ(s.AnisotropicFiltering(), s.Presets()[2].anisotropicFiltering);

    // Values this renderer does not use are still kept per level.
    s.Pipeline().shadowCascadeCount = 4;
    s.Pipeline().additionalLightsShadowmapResolution = 256;
    s.Pipeline().additionalLightShadowsEnabled = false;
    // Pipeline() gives the record of the current level, and picking a level does not reset it. The
    // 4 cascades were written under level 2, so level 0 still has its own 1, and going back to
    // level 2 brings the 4 back.
    s.SetQualityLevel(0);
    EXPECT_EQ(s.Pipeline().shadowCascadeCount, 1);
    s.SetQualityLevel(2);
    EXPECT_EQ(s.Pipeline().shadowCascadeCount, 4);
    EXPECT_EQ(s.Pipeline().additionalLightsShadowmapResolution, 256);
    EXPECT_FALSE(s.Pipeline().additionalLightShadowsEnabled);

    s.SetScreenMode(Engine::ScreenModes::MaximizedWindow);
    s.SetScreenResolution({1024, 768, 60000, 1001});
    s.SetTargetFrameRate(30);
    EXPECT_EQ(s.ScreenMode(), 2);
    EXPECT_EQ(s.ScreenResolution(), (Engine::Resolution{1024, 768, 60000, 1001}));
    EXPECT_EQ(s.TargetFrameRate(), 30);
    s.SetQualityLevel(99);
    EXPECT_EQ(s.QualityLevel(), 2) << "clamped to the levels";
    EXPECT_EQ(s.ScreenMode(), 2) << "screen values are not part of a level";

    s.Pipeline().msaaSampleCount = 3;
    s.SetAntiAliasing(0);
    // AntiAliasing is 0 here, yet 2 samples remain: the count comes from the pipeline record,
    // where 3 is brought down to 2.
    EXPECT_EQ(s.EffectiveSamples(), 2);
    s.Pipeline().mainLightShadowsEnabled = false;
    EXPECT_EQ(s.EffectiveShadowMapSize(), 0);
}

using GraphicsSettingsRender = RenderFixture;

TEST_F(GraphicsSettingsRender, ShadowSwitchesScaleAndSamplesChangeThePicture)
{
    auto camera = AddCamera({0, 6, -8}, {0, 0, 0});
    AddSun({0.3f, -1.0f, 0.2f});
    AddMesh(Engine::MeshShapes::Plane(20.0f), {0, 0, 0}, glm::vec4(0.8f, 0.8f, 0.8f, 1));
    AddMesh(Engine::MeshShapes::Cube(1.0f), {0, 1.5f, 0}, glm::vec4(0.9f, 0.3f, 0.2f, 1));
    // From the cube's centre, 1.5 up, 1.5 steps along the sun's direction reach the ground at
    // (0.45, 0, 0.3), inside the shadow. The camera sees that point beneath the raised cube.
    const glm::vec3 spot = camera->WorldToScreenPoint(glm::vec3(0, 1.5f, 0) + glm::vec3(0.3f, -1.0f, 0.2f) * 1.5f);
    const glm::vec3 lit = camera->WorldToScreenPoint({-4, 0, -2});
    const auto shadowed = [&](const char* name) {
        const Engine::Image image = Draw(name);
        // Compares two ground points of one picture, so the check does not hang on the overall
        // brightness.
        return image.Luminance(int(spot.x), int(spot.y)) < 0.6f * image.Luminance(int(lit.x), int(lit.y));
    };
    Engine::GraphicsSettings& s = renderer->Settings();
    EXPECT_TRUE(shadowed("settings_shadows"));
    s.SetShadows(0);
    EXPECT_FALSE(shadowed("settings_no_shadows"));
    s.SetShadows(2);
    s.Pipeline().mainLightShadowsEnabled = false;
    EXPECT_FALSE(shadowed("settings_pipeline_no_shadows"));
    s.Pipeline().mainLightShadowsEnabled = true;
    // The shadowed spot is about 10 units from the camera, well past 1.
    s.SetShadowDistance(1.0f);
    EXPECT_FALSE(shadowed("settings_short_shadows")) << "beyond the shadow distance";
    s.SetShadowDistance(50.0f);

    // A quarter-size picture is still the whole screen, and the cube is where it was.
    s.SetResolutionScale(0.5f);
    const Engine::Image small = Draw("settings_half_scale");
    EXPECT_EQ(small.width, 320);
    // The middle of the cube's face towards the camera. The projection is in full-size pixels, so
    // it meets the cube only if the half-scale picture was stretched back over the whole image.
    const glm::vec3 cube = camera->WorldToScreenPoint({0, 1.5f, -0.5f});
    const glm::vec4 c = small.At(int(cube.x), int(cube.y));
    EXPECT_GT(c.x, c.y + 0.15f) << "the red cube";
    s.SetResolutionScale(1.0f);

    // Multisampling leaves blended pixels along a slanted edge.
    const auto edgeShades = [&](const char* name) {
        const Engine::Image image = Draw(name);
        int blended = 0;
        for (int x = 0; x < 320; ++x)
            for (int y = 0; y < 240; ++y) {
                const glm::vec4 c = image.At(x, y);
                // Counts pixels whose red lies between dark and bright. A flat surface that falls
                // in this band counts with and without multisampling, so the check below is on the
                // difference, more than 20 pixels, and not on the count itself.
                blended += c.x > 0.25f && c.x < 0.75f && c.z > 0.2f ? 1 : 0;
            }
        return blended;
    };
    s.Pipeline().msaaSampleCount = 1;
    const int hard = edgeShades("settings_no_msaa");
    s.Pipeline().msaaSampleCount = 4;
    const int smooth = edgeShades("settings_msaa");
    EXPECT_GT(smooth, hard + 20);
}

TEST_F(GraphicsSettingsRender, CascadesSharpenNearShadowsAndKeepFarOnes)
{
    // Looking down from close by at the edge of a wall's shadow, which falls towards the camera; another
    // wall stands far off.
    auto camera = AddCamera({0, 1.5f, -2.5f}, {0, 0, -0.8f});
    camera->farClipPlane = 200;
    auto sun = AddSun({0, -1, -1});
    sun->shadows = Engine::LightShadows::Hard;
    AddMesh(Engine::MeshShapes::Plane(300.0f), {0, 0, 0}, glm::vec4(0.9f, 0.9f, 0.9f, 1));
    // The wall's top front edge is at y 2, z 0.9. The sun moves 1 towards the camera for each 1
    // down, so the shadow ends at z -1.1, near the point looked at.
    AddMesh(Engine::MeshShapes::Cube(1.0f), {0, 1, 1}, glm::vec4(0.2f, 0.2f, 0.9f, 1), {20, 2, 0.2f});
    AddMesh(Engine::MeshShapes::Cube(1.0f), {0, 1, 30}, glm::vec4(0.2f, 0.2f, 0.9f, 1), {0.2f, 2, 4});
    // 60 reaches past the far wall at z 30. A single cascade has to spread its map over that whole
    // range, which makes the near edge coarse.
    renderer->Settings().SetShadowDistance(60);
    renderer->Settings().Pipeline().shadowDistance = 60;
    const auto penumbra = [&](int cascades) {
        renderer->Settings().Pipeline().shadowCascadeCount = cascades;
        const Engine::Image image = Draw(fmt::format("cascades_{}", cascades));
        int soft = 0;
        for (int y = 0; y < 240; ++y) {
            // The shadow's edge runs along x, so the picture's middle column crosses it, and the
            // rows between dark and lit measure its blur.
            const float l = image.Luminance(160, y);
            soft += l > 0.3f && l < 0.7f ? 1 : 0;
        }
        return soft;
    };
    const int one = penumbra(1);
    const int four = penumbra(4);
    EXPECT_LT(four * 2, one) << "one cascade " << one << " rows, four " << four;
    EXPECT_GT(one, 0) << "the shadow edge is on the picture";

    // Looking out to the far wall: its shadow, beyond the first cascades, is still there.
    camera->position = {0, 4, -2};
    camera->LookAt({0, 0, 30});
    // The sun now shines towards +x, so the far wall, 2 high, shades the ground from x 0 to about
    // 2. The point at x 1 is in that shadow and the one at x -1.5 is on the sunny side. Four
    // cascades are still set from the last penumbra call.
    sun->rotation = glm::quatLookAtLH(glm::normalize(glm::vec3(1, -1, 0)), glm::vec3(0, 1, 0));
    const glm::vec3 shadowed = {1, 0, 30};
    const glm::vec3 open = {-1.5f, 0, 30};
    const glm::vec3 a = camera->WorldToScreenPoint(shadowed);
    const glm::vec3 b = camera->WorldToScreenPoint(open);
    const Engine::Image image = Draw("cascades_far");
    EXPECT_LT(image.Luminance(int(a.x), int(a.y)), 0.6f * image.Luminance(int(b.x), int(b.y)));
}

TEST_F(GraphicsSettingsRender, MipLimitLeavesOutTheSharpestLevels)
{
    auto camera = AddCamera({0, 0, -2}, {0, 0, 0});
    Engine::Image checker(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            checker.Set(x, y, (x + y) % 2 ? glm::vec4(1) : glm::vec4(0, 0, 0, 1));
    auto texture = std::make_shared<Engine::Texture>(std::move(checker), true);
    texture->SetFilter(Engine::FilterMode::Point);
    auto quad = AddMesh(Engine::MeshShapes::Quad(2), {0, 0, 0}, glm::vec4(1));
    auto material = Unlit(glm::vec4(1));
    material->SetMainTexture(texture);
    quad->SetSharedMaterial(material);
    // The centre of texel (3, 3), which is black.
    const glm::vec3 at = camera->WorldToScreenPoint({-1 + 2 * 3.5f / 8, -1 + 2 * 3.5f / 8, 0});
    EXPECT_LT(Draw("mip_full").Luminance(int(at.x), int(at.y)), 0.1f);
    // Eight texels a side give levels of 8, 4, 2 and 1, so leaving out three keeps the last. Half
    // the texels are white, hence an average of 0.5 where texel (3, 3) was black.
    renderer->Settings().SetTextureMipLimit(3);
    EXPECT_NEAR(Draw("mip_limited").Luminance(int(at.x), int(at.y)), 0.5f, 0.1f) << "only the 1 by 1 average is left";
}

TEST_F(GraphicsSettingsRender, FrameCapPacesPresent)
{
    renderer->Settings().SetTargetFrameRate(50);
    const auto start = std::chrono::steady_clock::now();
    // Four calls have three gaps between them: 3 * 20 ms is 60 ms, and the bound of 55 ms leaves
    // some slack. With no upper bound, a slow machine does not fail the test.
    for (int i = 0; i < 4; ++i)
        renderer->Present();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(seconds, 0.055) << "three full periods of 20 ms";
}

TEST_F(GraphicsSettingsRender, ScreenSettingsReachTheDevice)
{
    AddCamera({0, 0, -5}, {0, 0, 0});
    renderer->Settings().SetScreenMode(Engine::ScreenModes::FullScreenWindow);
    renderer->Settings().SetScreenResolution({400, 300, 60, 1});
    const Engine::Image image = Draw("resized");
    EXPECT_EQ(image.width, 400);
    EXPECT_EQ(image.height, 300);
    EXPECT_EQ(device->ScreenMode(), Engine::ScreenModes::FullScreenWindow);
    renderer->Settings().SetScreenMode(Engine::ScreenModes::Windowed);
    Draw("resized_windowed");
    EXPECT_EQ(device->ScreenMode(), Engine::ScreenModes::Windowed);
    EXPECT_EQ(device->ScreenSize(), glm::ivec2(400, 300)) << "the size stays with a new mode";
    const std::string shot = OutputPath("screenshot");
    renderer->SaveScreenshot(shot);
    EXPECT_EQ(Engine::Image::LoadPng(shot).width, 400);
}

}  // namespace RenderTest
