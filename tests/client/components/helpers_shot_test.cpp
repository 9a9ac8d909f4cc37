#include "client/components/log_gui.h"
#include "engine/base/log.h"
#include "engine/render/graphics_device.h"
#include "engine/render/image.h"
#include "engine/render/render_system.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "engine/scene/find_objects.h"
#include "helpers_fixture.h"
#include "support/logged_errors.h"

namespace HelpersTest {
namespace {

/// The helper scene drawn through the real renderer, for a person to look at: the log viewer across the top with
/// its coloured lines, and the toggle and button below the middle.
class HelpersShotTest : public HelpersFixture {
protected:
    void SetUp() override
    {
        HelpersFixture::SetUp();
        Engine::DeviceOptions options;
        options.kind = Engine::DeviceKind::Offscreen;
        options.size = {1280, 720};
        options.vsync = false;
        try {
            device = Engine::GraphicsDevice::Create(options);
        } catch (const std::exception& error) {
            GTEST_SKIP() << "no GL context can be made here: " << error.what();
        }
        device->SetScreenSize({1280, 720});
        renderer = std::make_unique<Engine::Renderer>(*device);
        renderer->Settings().SetTargetFrameRate(0);
    }
    void TearDown() override
    {
        renderer.reset();
        HelpersFixture::TearDown();
        device.reset();
    }

    std::unique_ptr<Engine::GraphicsDevice> device;
    std::unique_ptr<Engine::Renderer> renderer;
};

TEST_F(HelpersShotTest, LogViewerAndControls)
{
    LoadHelpers();
    Engine::FindObject("HelperScreen")->GetComponent<Korvane::LogGUI>()->SetupLogger("shot");
    Engine::Log::Info("camp", "The fire is lit.");
    Engine::Log::Warning("camp", "The lantern is low on oil.");
    Engine::Testing::ExpectLoggedError("Something took the rations.");
    Engine::Log::Error("camp", "Something took the rations.");
    ui.Click("Lantern");
    StepFrames(2);
    const Engine::Image shot =
        Engine::Testing::UIDriver::Screenshot(*renderer, Engine::RenderSystem::World(), "helpers_scene");
    EXPECT_EQ(renderer->Stats().gpuErrors, 0);
    ASSERT_EQ(shot.width, 1280);
    // The viewer's dark band runs across the top; the scene's background colour shows below it.
    const glm::vec4 band = shot.At(1200, 719 - 110);
    const glm::vec4 below = shot.At(1200, 719 - 300);
    EXPECT_LT(band.y, below.y) << "the log area darkens the top of the screen";
}

}  // namespace
}  // namespace HelpersTest
