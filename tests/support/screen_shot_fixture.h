#pragma once

#include "engine/render/graphics_device.h"
#include "engine/render/render_camera.h"
#include "engine/render/render_system.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>

namespace Engine::Testing {

/// Gives a screen fixture an offscreen 1280x720 device, a renderer and a camera that clears to the test green, so
/// that its tests can draw the screen and keep a picture of it. The device is made once for the suite; where no GL
/// context can be made every test is skipped. Pitfall: a subclass's SetUp must return when IsSkipped() after
/// calling this one.
template <class Base>
class ScreenShotFixture : public Base {
protected:
    static void SetUpTestSuite()
    {
        if (device || !skipReason.empty())
            return;
        DeviceOptions options;
        options.kind = DeviceKind::Offscreen;
        options.size = {1280, 720};
        options.vsync = false;
        try {
            device = GraphicsDevice::Create(options);
        } catch (const std::exception& error) {
            skipReason = error.what();
        }
    }
    static void TearDownTestSuite() { device.reset(); }

    void SetUp() override
    {
        Base::SetUp();
        if (!device)
            GTEST_SKIP() << "no GL context can be made here: " << skipReason;
        device->SetScreenSize({1280, 720});
        renderer = std::make_unique<Renderer>(*device);
        renderer->Settings().SetTargetFrameRate(0);
        camera = RenderSystem::World().CreateCamera();
        camera->clearFlags = CameraClear::SolidColor;
        camera->backgroundColor = {0.36, 0.42, 0.38, 1};
    }
    void TearDown() override
    {
        camera.reset();
        renderer.reset();
        Base::TearDown();
    }

    /// Steps `frames` frames, draws and writes the picture `name`.
    Image Shot(const std::string& name, int frames = 3)
    {
        this->StepFrames(frames);
        Image image = UIDriver::Screenshot(*renderer, RenderSystem::World(), name);
        EXPECT_EQ(renderer->Stats().gpuErrors, 0) << name;
        return image;
    }

    std::unique_ptr<Renderer> renderer;
    std::shared_ptr<RenderCamera> camera;

private:
    static inline std::unique_ptr<GraphicsDevice> device;
    static inline std::string skipReason;
};

}  // namespace Engine::Testing
