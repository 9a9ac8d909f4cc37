#include "character_screen_fixture.h"
#include "engine/render/graphics_device.h"
#include "engine/render/render_camera.h"
#include "engine/render/render_system.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace character_screen_shot_test {

namespace device_holder {

std::unique_ptr<Engine::GraphicsDevice> device;
std::string skipReason;

}  // namespace device_holder

/// The character screen drawn by the real renderer over a playing survivor, for a person to look at.
class CharacterScreenShot : public character_screen_fixture::CharacterScreenTest {
protected:
    static void SetUpTestSuite()
    {
        if (device_holder::device || !device_holder::skipReason.empty())
            return;
        Engine::DeviceOptions options;
        options.kind = Engine::DeviceKind::Offscreen;
        options.size = {1280, 720};
        options.vsync = false;
        try {
            device_holder::device = Engine::GraphicsDevice::Create(options);
        } catch (const std::exception& error) {
            device_holder::skipReason = error.what();
        }
    }
    static void TearDownTestSuite() { device_holder::device.reset(); }

    void SetUp() override
    {
        CharacterScreenTest::SetUp();
        if (!device_holder::device)
            GTEST_SKIP() << "no GL context can be made here: " << device_holder::skipReason;
        device_holder::device->SetScreenSize({1280, 720});
        renderer = std::make_unique<Engine::Renderer>(*device_holder::device);
        renderer->Settings().SetTargetFrameRate(0);
        camera = Engine::RenderSystem::World().CreateCamera();
        camera->clearFlags = Engine::CameraClear::SolidColor;
        camera->backgroundColor = {0.36, 0.42, 0.38, 1};
    }
    void TearDown() override
    {
        camera.reset();
        renderer.reset();
        CharacterScreenTest::TearDown();
    }

    Engine::Image Shot(const std::string& name)
    {
        StepFrames(3);
        Engine::Image image = Engine::Testing::UIDriver::Screenshot(*renderer, Engine::RenderSystem::World(), name);
        EXPECT_EQ(renderer->Stats().gpuErrors, 0) << name;
        return image;
    }

    std::unique_ptr<Engine::Renderer> renderer;
    std::shared_ptr<Engine::RenderCamera> camera;
};

TEST_F(CharacterScreenShot, TheCharacterScreenOfASurvivor)
{
    LoadCharacterScreen();
    const auto record = MakeSurvivor();
    Korvane::GameInstance::SetPlayingCharacter(record);
    screen->Show();
    const Engine::Image picture = Shot("character_screen_1280x720");
    const glm::vec4 panel = picture.At(640, 360);
    EXPECT_LT(panel.x, 0.2f) << "the dark panel covers the middle of the screen";

    record->SetStatPoint(0);
    record->SetCurrentFood(0);
    screen->UpdateOwningCharacterData();
    StepFrames(8);
    Shot("character_screen_no_points_hungry_1280x720");
    EXPECT_FALSE(AddButtonShown("Strength"));
}

}  // namespace character_screen_shot_test
