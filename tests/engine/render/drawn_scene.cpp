/*
 * Draws a test scene offscreen at 320 by 240 and compares its pixels with expected colours. SetUp
 * gives the render system a bare pointer to a renderer that the fixture owns, and TearDown takes
 * it back before destroying that renderer. Frame steps the scene, reads the screen and saves the
 * picture, which Shows can then search.
 */
#include "drawn_scene.h"

#include "engine/render/render_system.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"

#include <cmath>

namespace RenderTest {

void DrawnScene::SetUp()
{
    SceneTest::SetUp();
    std::string reason;
    device = SharedDevice(&reason);
    if (device == nullptr)
        GTEST_SKIP() << "no GL context can be made here: " << reason;
    device->SetScreenSize({320, 240});
    renderer = std::make_unique<Engine::Renderer>(*device);
    renderer->Settings().SetTargetFrameRate(0);
    Engine::RenderSystem::SetRenderer(renderer.get(), false);
    Engine::SceneObject& eye = Engine::CreateObject("Eye");
    eye.SetTag("MainCamera");
    camera = &eye.AddComponent<Engine::Camera>();
    camera->clearFlags = Engine::CameraClear::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    eye.GetTransform().SetPosition({0, 0, -10});
}

void DrawnScene::TearDown()
{
    // The render system was given the bare pointer, so it is cleared first and the renderer
    // destroyed last. This also runs after a skipped SetUp, with renderer still null.
    Engine::RenderSystem::SetRenderer(nullptr);
    SceneTest::TearDown();
    renderer.reset();
}

Engine::Image DrawnScene::Frame(const std::string& name)
{
    StepFrame();
    EXPECT_EQ(renderer->Stats().gpuErrors, 0) << name;
    Engine::Image image = renderer->ReadScreen();
    image.SavePng(OutputPath(name));
    return image;
}

bool DrawnScene::Shows(const Engine::Image& image, int x, int y, const glm::vec4& colour, int radius, float tolerance)
{
    // Alpha is not compared. The default radius of 2 covers 25 pixels, which absorbs the rounding
    // of a projected position.
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const glm::vec4 seen = image.At(x + dx, y + dy);
            if (std::abs(seen.x - colour.x) <= tolerance && std::abs(seen.y - colour.y) <= tolerance &&
                std::abs(seen.z - colour.z) <= tolerance)
                return true;
        }
    return false;
}

}  // namespace RenderTest
