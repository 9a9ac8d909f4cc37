/*
 * Checks the camera's arithmetic without drawing, then a renderer on the null device. The camera
 * tests fill in a RenderCamera, give it a screen size and compare points, rays and rectangles with
 * values worked out by hand or with each other. Screen points are in pixels with y upwards, and
 * their z is the distance in front of the camera. The last test sends a world through Render and
 * Present and expects correct sizes but no draw calls.
 */
#include "engine/render/graphics_device.h"
#include "engine/render/render_camera.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

#include <gtest/gtest.h>

namespace RenderTest {

namespace camera_test {

// The position is set before LookAt, which aims from where the camera stands. At 800 by 600 the
// point looked at projects to (400, 300).
Engine::RenderCamera Looking(const glm::vec3& from, const glm::vec3& at)
{
    Engine::RenderCamera c;
    c.position = from;
    c.LookAt(at);
    c.SetScreenSize({800, 600});
    return c;
}

}  // namespace camera_test

TEST(CameraMaths, WorldToScreenIsLeftHandedWithYUp)
{
    const Engine::RenderCamera c = camera_test::Looking({0, 0, -10}, {0, 0, 0});
    const glm::vec3 centre = c.WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 400.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 300.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f) << "z is the distance in front of the camera";
    EXPECT_GT(c.WorldToScreenPoint({1, 0, 0}).x, 400.0f) << "+x is on the right";
    EXPECT_GT(c.WorldToScreenPoint({0, 1, 0}).y, 300.0f) << "+y is up the screen";
    EXPECT_LT(c.WorldToScreenPoint({0, 0, -20}).z, 0.0f) << "behind the camera";
}

TEST(CameraMaths, ScreenPointsRayAndUnprojectBack)
{
    struct Case {
        const char* name;
        bool orthographic;
        // In fractions of the screen: the corner case {0.5, 0.25, 0.5, 0.5} covers x from 400 to
        // 800 and y from 150 to 450, so an offset left out of either direction breaks the round
        // trip.
        Engine::ViewRect viewport;
    };
    const Case cases[] = {{"perspective", false, {0, 0, 1, 1}},
                          {"orthographic", true, {0, 0, 1, 1}},
                          {"corner viewport", false, {0.5f, 0.25f, 0.5f, 0.5f}}};
    for (const Case& k : cases) {
        Engine::RenderCamera c = camera_test::Looking({3, 4, -6}, {0, 1, 2});
        c.orthographic = k.orthographic;
        c.viewport = k.viewport;
        const glm::vec3 world(0.7f, 1.3f, 1.1f);
        const glm::vec3 screen = c.WorldToScreenPoint(world);
        // The z of the screen point carries the depth; without it the pixel would stand for a
        // whole ray and not one point.
        const glm::vec3 back = c.ScreenToWorldPoint(screen);
        EXPECT_NEAR(glm::length(back - world), 0.0f, 1e-3f) << k.name;
        const Engine::Ray ray = c.ScreenPointToRay(glm::vec2(screen));
        const glm::vec3 toWorld = world - ray.origin;
        // The cross product vanishes when the point lies on the ray's line, in front or behind;
        // the dot product below rules out behind.
        EXPECT_NEAR(glm::length(glm::cross(toWorld, ray.direction)), 0.0f, 1e-3f)
            << k.name << ": the ray passes the point";
        EXPECT_GT(glm::dot(toWorld, ray.direction), 0.0f) << k.name;
        const glm::vec3 v = c.WorldToViewportPoint(world);
        const Engine::Ray viewportRay = c.ViewportPointToRay(glm::vec2(v));
        EXPECT_NEAR(glm::length(viewportRay.direction - ray.direction), 0.0f, 1e-4f) << k.name;
    }
}

TEST(CameraMaths, LensAndRectangles)
{
    Engine::RenderCamera c;
    c.SetScreenSize({0, 0});
    EXPECT_EQ(c.TargetSize(), glm::ivec2(1, 1)) << "never 0";
    c.SetScreenSize({1000, 500});
    c.viewport = {0.75f, 0.0f, 0.5f, 0.5f};
    // The rectangle starts at 750 and would be 500 wide, but only 250 pixels are left. The height
    // is 250 as well, so the aspect is 1 and not the unclipped 2.
    EXPECT_FLOAT_EQ(c.PixelRect().width, 250.0f) << "clipped to the screen";
    EXPECT_FLOAT_EQ(c.Aspect(), 1.0f);
    c.usePhysicalProperties = true;
    c.focalLength = 50.0f;
    c.sensorSize = {36.0f, 24.0f};
    // Follows from the sensor's height: 2 * atan(24 / (2 * 50)) = 26.99 degrees.
    EXPECT_NEAR(c.EffectiveFieldOfView(), 26.99f, 0.01f);
    c.targetTexture = std::make_shared<Engine::RenderTexture>(64, 32);
    EXPECT_EQ(c.TargetSize(), glm::ivec2(64, 32));
}

TEST(NullDevice, EverythingExistsAndNothingIsDrawn)
{
    Engine::DeviceOptions options;
    options.kind = Engine::DeviceKind::Null;
    // Neither number is a usable size, and each is raised to 1.
    options.size = {0, -5};
    auto device = Engine::GraphicsDevice::Create(options);
    EXPECT_FALSE(device->HasGraphics());
    EXPECT_TRUE(device->IsBatchMode());
    EXPECT_EQ(device->ScreenSize(), glm::ivec2(1, 1));
    device->SetScreenSize({640, 480});
    EXPECT_EQ(device->ScreenSize(), glm::ivec2(640, 480));
    ASSERT_FALSE(device->Resolutions().empty());

    // The renderer is built on the device, so it is declared after it and destroyed before it.
    Engine::Renderer renderer(*device);
    Engine::RenderWorld world;
    auto camera = world.CreateCamera();
    auto target = std::make_shared<Engine::RenderTexture>(16, 16);
    renderer.Render(world);
    renderer.Present();
    EXPECT_EQ(camera->TargetSize(), glm::ivec2(640, 480)) << "screen queries work headless";
    EXPECT_EQ(renderer.Stats().drawCalls, 0);
    const Engine::Image screen = renderer.ReadScreen();
    EXPECT_EQ(screen.width, 640);
    EXPECT_EQ(renderer.ReadPixels(*target).width, 16);
}

}  // namespace RenderTest
