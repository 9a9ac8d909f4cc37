#pragma once

#include "engine/input/input.h"
#include "engine/render/graphics_device.h"
#include "engine/render/render_camera.h"
#include "engine/render/render_system.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

namespace Engine::Testing {

/// Where a topic's pictures are kept for a person to look at: DRAVEL_SCREENSHOT_DIR/<topic> when set (the CI run
/// keeps that folder), else <build>/screenshots/<topic>. The folder is made when missing.
inline std::filesystem::path ScreenShotsFolder(const std::string& topic)
{
    const char* folder = std::getenv("DRAVEL_SCREENSHOT_DIR");
    const std::filesystem::path build = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
    std::filesystem::path path =
        folder != nullptr && *folder != '\0' ? std::filesystem::path(folder) / topic : build / "screenshots" / topic;
    std::filesystem::create_directories(path);
    return path;
}

/// Gives a screen fixture an offscreen 1280x720 device, a renderer and a camera that clears to the test green, so
/// that its tests can draw the screen and keep a picture of it. The device is made once for the suite; where no GL
/// context can be made every test is skipped; with `ShotsOptional` the tests go on without pictures instead
/// (`renderer` stays empty and Shot only steps). Pitfall: a subclass's SetUp must return when IsSkipped() after
/// calling this one.
template <class Base, bool ShotsOptional = false>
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
        if (this->HasFatalFailure() || this->IsSkipped())
            return;
        if (!device) {
            if (!ShotsOptional)
                GTEST_SKIP() << "no GL context can be made here: " << skipReason;
            return;
        }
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

    /// Makes the window (and the screen the input and the canvases see) `size` pixels; every test starts at
    /// 1280x720.
    void SetWindowSize(glm::ivec2 size)
    {
        if (device)
            device->SetScreenSize(size);
        Input::SetScreenSize(size);
    }

    /// Steps `frames` frames, draws and writes the picture `name`; an empty picture when there is no renderer.
    Image Shot(const std::string& name, int frames = 3)
    {
        this->StepFrames(frames);
        if (!renderer)
            return {};
        Image image = UIDriver::Screenshot(*renderer, RenderSystem::World(), name);
        EXPECT_EQ(renderer->Stats().gpuErrors, 0) << name;
        return image;
    }

    /// Draws the following pictures at another screen size (the UI lays out again for it).
    void ResizeScreen(glm::ivec2 size)
    {
        if (device)
            device->SetScreenSize(size);
        Input::SetScreenSize(size);
    }

    std::unique_ptr<Renderer> renderer;
    std::shared_ptr<RenderCamera> camera;

private:
    static inline std::unique_ptr<GraphicsDevice> device;
    static inline std::string skipReason;
};

}  // namespace Engine::Testing
