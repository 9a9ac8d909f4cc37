/*
 * Draws the touch controls offscreen with the real renderer in several states and saves the
 * pictures. The graphics device is made once for the suite, while renderer, camera and screen are
 * made anew for each test; without a device the tests skip and give the reason. Shot steps a
 * frame, takes the picture and checks for GPU errors, so a test sets up its input first and calls
 * it afterwards.
 */
#include "client/control/input/mobile_movement_joystick.h"
#include "control_input_fixture.h"
#include "engine/render/graphics_device.h"
#include "engine/render/image.h"
#include "engine/render/render_camera.h"
#include "engine/render/render_system.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text_graphic.h"
#include "game/instance/language_manager.h"
#include "game/instance/string_tables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ControlInputTest {
namespace mobile_controls_shot_test {

// Shared by the tests of the suite, because it outlives the single fixture object.
std::unique_ptr<Engine::GraphicsDevice> device;
// Not empty once creating the device has failed; it also prevents a second attempt.
std::string skipReason;

/// The on-screen controls drawn through the real renderer on a phone-wide screen, for a person to look at; the checks
/// keep to what the picture must show: the fire button in the accent colour, and the stick under the thumb.
class MobileControlsShot : public ControlInputFixture {
protected:
    static constexpr glm::ivec2 size{2340, 1080};

    static void SetUpTestSuite()
    {
        if (device || !skipReason.empty())
            return;
        Engine::DeviceOptions options;
        options.kind = Engine::DeviceKind::Offscreen;
        options.size = size;
        options.vsync = false;
        try {
            device = Engine::GraphicsDevice::Create(options);
        } catch (const std::exception& error) {
            skipReason = error.what();
        }
    }
    static void TearDownTestSuite() { device.reset(); }

    void SetUp() override
    {
        ControlInputFixture::SetUp();
        if (!device)
            GTEST_SKIP() << "no GL context can be made here: " << skipReason;
        // Screen and input get the same size, so a finger position and a pixel of the picture mean
        // the same point.
        device->SetScreenSize(size);
        Engine::Input::SetScreenSize(size);
        renderer = std::make_unique<Engine::Renderer>(*device);
        renderer->Settings().SetTargetFrameRate(0);
        camera = Engine::RenderSystem::World().CreateCamera();
        camera->clearFlags = Engine::CameraClear::SolidColor;
        // A fixed colour behind the controls. Its red of 0.30 is well below the 0.6 asked of the
        // fire button, so a missing button fails the test.
        camera->backgroundColor = {0.30f, 0.36f, 0.33f, 1};
        Engine::Platform::SetKind(Engine::PlatformKind::Phone);
        LoadScreen(R"([{"template": "ui/control/mobile_controls.json"}])");
    }
    void TearDown() override
    {
        // The renderer was built on the device, so it goes here, before the suite releases the
        // device. After a skip both pointers are still empty and the resets do nothing.
        camera.reset();
        renderer.reset();
        ControlInputFixture::TearDown();
    }

    Engine::Image Shot(const std::string& name)
    {
        // Input injected before the call needs this frame to show in the picture.
        StepFrame();
        Engine::Image image = Engine::Testing::UIDriver::Screenshot(*renderer, Engine::RenderSystem::World(), name);
        EXPECT_EQ(renderer->Stats().gpuErrors, 0) << name;
        return image;
    }

    std::unique_ptr<Engine::Renderer> renderer;
    std::shared_ptr<Engine::RenderCamera> camera;
};

TEST_F(MobileControlsShot, IdleHeldAndLocked)
{
    // Pixels per canvas unit: 1080 / 720 = 1.5.
    const float scale = static_cast<float>(size.y) / 720.0f;
    const Engine::Image idle = Shot("mobile_controls_idle");
    // The fire button is centred 150 x 290 canvas units in from the bottom right corner; beside its label.
    const glm::vec4 fire = idle.At(static_cast<int>(size.x - 205 * scale), static_cast<int>(290 * scale));
    EXPECT_GT(fire.x, 0.6f) << "accent orange";
    EXPECT_LT(fire.z, 0.35f);

    const glm::vec2 thumb(600.0f, 380.0f);
    // Finger 0 takes the stick and gets a frame of its own, so that the move after it counts from
    // the place of the press. Finger 1 holds the fire button at the same time.
    inject.FingerDown(0, thumb);
    StepFrame();
    inject.FingerMove(0, thumb + glm::vec2(120.0f, 60.0f));
    inject.FingerDown(1, Engine::Testing::UIDriver::CenterOf(
                             *Engine::Testing::UIDriver::FindByPath("Screen/MobileControls/Layout/Fire")));
    StepFrame();
    const Engine::Image held = Shot("mobile_controls_held");
    // Sampled where the thumb first touched, not where it moved to, and compared with a point near
    // the screen's edge that stands for the background.
    const glm::vec4 under = held.At(static_cast<int>(thumb.x), static_cast<int>(thumb.y));
    const glm::vec4 background = held.At(40, size.y - 40);
    EXPECT_GT(glm::length(glm::vec3(under) - glm::vec3(background)), 0.05f) << "the stick sits under the thumb";
    inject.FingerUp(1, {0, 0});
    // Pushes the stick 140 units, or 210 pixels, straight up from the first touch. The step lets
    // the joystick see the thumb there before it is lifted; lifting it then leaves the stick
    // locked.
    inject.FingerMove(0, thumb + glm::vec2(0.0f, 140.0f * scale));
    StepFrame();
    inject.FingerUp(0, thumb + glm::vec2(0.0f, 140.0f * scale));
    StepFrame();
    EXPECT_TRUE(Engine::FindObjectOfType<Korvane::MobileMovementJoystick>()->IsToggled());
    Shot("mobile_controls_locked");
}

TEST_F(MobileControlsShot, InGerman)
{
    // The controls' words run longer in German; the picture shows whether they still fit their buttons.
    const char* source = std::getenv("DRAVEL_SOURCE_DIR");
    // A null variable must not reach the path constructor, so the working directory is used
    // instead.
    const std::filesystem::path content = std::filesystem::path(source != nullptr ? source : ".") / "content";
    Korvane::StringTables::Install(
        std::make_shared<Korvane::ContentStringTables>(std::vector<std::filesystem::path>{content}));
    Engine::CreateObject("Languages").AddComponent<Korvane::LanguageManager>();
    Korvane::LanguageManager::ChangeLanguage("DE");
    // Gives the labels a frame to take over the new language before the text is read.
    StepFrame();
    const auto fire = Engine::Testing::UIDriver::FindByPath("Screen/MobileControls/Layout/Fire/Label");
    ASSERT_TRUE(fire);
    // Makes sure the picture really is in German; whether the words fit is left to the person
    // looking at it.
    EXPECT_EQ(fire->GetComponent<Engine::Text>()->GetText(), "Feuer");
    Shot("mobile_controls_german");
    // Language and tables were set through static calls and not on the fixture, so the test puts
    // them back itself.
    Korvane::LanguageManager::ChangeLanguage("EN");
    Korvane::StringTables::Install({});
}

}  // namespace mobile_controls_shot_test
}  // namespace ControlInputTest
