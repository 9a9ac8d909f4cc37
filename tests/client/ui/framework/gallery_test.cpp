/*
 * Renders the gallery screen into an offscreen graphics device and checks it both by reading back
 * pixels and by working its widgets with injected mouse, touch, keyboard and gamepad input. One
 * device at namespace scope serves the whole suite, while each test gets its own renderer, camera
 * and gallery from SetUp. Input goes in through the UI driver, whose steps run scene frames, and
 * results are read from the widgets, the click counter and the event system's selection. Where no
 * device can be made, the reason is kept and the tests are skipped.
 */
#include "client/ui/framework/event_system_manager.h"
#include "client/ui/framework/navigation_group.h"
#include "engine/input/input.h"
#include "engine/render/graphics_device.h"
#include "engine/render/image.h"
#include "engine/render/render_camera.h"
#include "engine/render/render_system.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "gallery_screen.h"
#include "support/scene_test.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace GalleryTest {

namespace gallery_test {

// Has to outlive each test's renderer, which is built on it.
std::unique_ptr<Engine::GraphicsDevice> device;
std::string skipReason;

/// <build>/artifacts/ui, beside the tests folder that holds this program.
std::filesystem::path ArtifactFolder()
{
    // Starts from the running program, so the working directory doesn't matter: /b/tests/program
    // gives /b after two parent steps.
    const auto build = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
    const auto folder = build / "artifacts" / "ui";
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace gallery_test

/// The gallery on the real renderer, worked through the UI driver as a player would.
class GalleryTest : public Engine::Testing::SceneTest {
protected:
    static void SetUpTestSuite()
    {
        // A device that exists, or a recorded failure, is kept if the suite is set up again, as
        // when gtest repeats the tests.
        if (gallery_test::device || !gallery_test::skipReason.empty())
            return;
        Engine::DeviceOptions options;
        options.kind = Engine::DeviceKind::Offscreen;
        options.size = {1280, 720};
        options.vsync = false;
        try {
            gallery_test::device = Engine::GraphicsDevice::Create(options);
        } catch (const std::exception& error) {
            gallery_test::skipReason = error.what();
        }
    }

    void SetUp() override
    {
        SceneTest::SetUp();
        // GTEST_SKIP returns from here, so the test body doesn't run, but TearDown still does,
        // with renderer and camera null.
        if (!gallery_test::device)
            GTEST_SKIP() << "no GL context can be made here: " << gallery_test::skipReason;
        renderer = std::make_unique<Engine::Renderer>(*gallery_test::device);
        renderer->Settings().SetTargetFrameRate(0);
        camera = Engine::RenderSystem::World().CreateCamera();
        camera->clearFlags = Engine::CameraClear::SolidColor;
        camera->backgroundColor = {0, 0, 0, 1};
        // Has to follow the camera's creation, since Resize sets the camera's size too.
        Resize({1280, 720});
        const auto art = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "art";
        font = Engine::Font::Load((art / "fonts" / "DejaVuSans.ttf").string());
        Korvane::EventSystemManager::SetUpEventSystem();
        gallery = BuildGallery(font);
        StepFrames(2);
    }

    void TearDown() override
    {
        // The widgets and the camera are let go before the renderer, and all of them before the
        // base class takes the scene down. After a skipped set-up these members are empty and
        // there is nothing to release.
        gallery = {};
        camera.reset();
        renderer.reset();
        SceneTest::TearDown();
    }

    // Device, input and camera are kept at one size, so that the picture and the pointer positions
    // refer to the same screen.
    void Resize(glm::ivec2 size)
    {
        gallery_test::device->SetScreenSize(size);
        Engine::Input::SetScreenSize(size);
        camera->SetScreenSize(size);
    }

    // Draws the world as it stands without stepping a frame, so callers step first when a change
    // still has to be laid out. The PNG is saved before the error check, and that check doesn't
    // stop the test, so the picture is there to look at after a failure.
    Engine::Image Shot(const std::string& name)
    {
        renderer->Render(Engine::RenderSystem::World());
        Engine::Image image = renderer->ReadScreen();
        image.SavePng((gallery_test::ArtifactFolder() / ("gallery_" + name + ".png")).string());
        EXPECT_EQ(renderer->Stats().gpuErrors, 0) << name;
        return image;
    }

    // Cuts off fractions of a pixel and drops alpha. The point has to lie within the image.
    static glm::vec3 Pixel(const Engine::Image& image, glm::vec2 point)
    {
        return glm::vec3(image.At(static_cast<int>(point.x), static_cast<int>(point.y)));
    }

    // An empty string means either no event system or no selection, so a comparison with a
    // widget's name fails cleanly in both cases.
    static std::string Selected()
    {
        const Engine::Ref<Engine::EventSystem> system = Engine::EventSystem::Current();
        const Engine::Ref<Engine::SceneObject> selected = system ? system->CurrentSelectedGameObject() : nullptr;
        return selected ? selected->Name() : "";
    }

    // Down and up fall in separate steps, so a frame sees the key held and two calls in a row
    // count as two presses.
    void Press(Engine::KeyCode key)
    {
        ui.Injector().KeyDown(key);
        ui.Step();
        ui.Injector().KeyUp(key);
        ui.Step();
    }

    void Pad(Engine::GamepadButton button)
    {
        ui.Injector().GamepadButtonDown(pad, button);
        ui.Step();
        ui.Injector().GamepadButtonUp(pad, button);
        ui.Step();
    }

    std::unique_ptr<Engine::Renderer> renderer;
    std::shared_ptr<Engine::RenderCamera> camera;
    Engine::Ref<Engine::Font> font;
    Gallery gallery;
    std::int32_t pad = 0;
    Engine::Testing::UIDriver ui{[this] { StepFrame(); }};
};

TEST_F(GalleryTest, EveryWidgetIsDrawnAtThePhoneAndDesktopSizes)
{
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(2340, 1080)}) {
        Resize(size);
        StepFrames(3);
        const std::string name = std::to_string(size.x) + "x" + std::to_string(size.y);
        const Engine::Image image = Shot(name);
        ASSERT_EQ(image.width, size.x);
        // Lengths below are for a screen 720 high. At 2340 x 1080 the scale is 1.5, so the
        // controls panel's centre, 24 + 200 from the left edge, lands at x = 336.
        const float scale = static_cast<float>(size.y) / 720.0f;
        const glm::vec2 centre = glm::vec2(size) * 0.5f;

        EXPECT_NEAR(Pixel(image, {2, 2}).x, 0.055f, 0.02f) << name << ": the background";
        EXPECT_NEAR(Pixel(image, {24 * scale + 200 * scale, centre.y}).x, 0.11f, 0.03f) << name << ": a panel";
        // The Play button is the accent colour, in the controls panel at the left edge.
        const glm::vec2 play = Engine::Testing::UIDriver::CenterOf(gallery.play->Owner());
        EXPECT_NEAR(play.x, (24 + 200) * scale, 1.0f) << name;
        EXPECT_GT(Pixel(image, play + glm::vec2(-120 * scale, 0)).x, 0.8f) << name << ": the accent";
        // The list panel sits against the right edge.
        const glm::vec2 row = Engine::Testing::UIDriver::CenterOf(*Engine::Testing::UIDriver::Find("Row 1"));
        EXPECT_NEAR(row.x, static_cast<float>(size.x) - (24 + 200 + 12) * scale, 2.0f) << name;
        // 320 of the list's 16 * 46 + 10 = 746 units of height are in view, so the bar fills about
        // 0.43 of its track.
        EXPECT_NEAR(gallery.list->verticalScrollbar->Size(), 320.0f / (16 * 46 + 10), 1e-3f)
            << name << ": the bar shows how much of the list is in view";
    }
}

TEST_F(GalleryTest, MouseAndTouchWorkEveryControl)
{
    ui.Click("Play");
    EXPECT_EQ(*gallery.playClicks, 1);
    ui.Click("Locked");
    EXPECT_NE(Selected(), "Locked") << "a control that is not interactable takes no click";
    EXPECT_EQ(*gallery.playClicks, 1);

    ui.Tap("Sound");
    EXPECT_TRUE(gallery.sound->IsOn());
    ui.Tap("Hard", 3);
    EXPECT_TRUE(gallery.hard->IsOn());
    EXPECT_FALSE(gallery.easy->IsOn()) << "one of a group";

    const glm::vec2 bar = Engine::Testing::UIDriver::CenterOf(gallery.volume->Owner());
    ui.Drag(bar, bar + glm::vec2(170, 0), 4);
    EXPECT_GT(gallery.volume->Value(), 0.95f);

    ui.Click("Name");
    ui.Type("Ada");
    EXPECT_EQ(gallery.name->Text(), "Ada");
    ui.Click("PIN");
    // Letters are dropped before the limit counts: 12345 is left and is cut to 1234. Counting
    // first would keep 12ab and leave just 12.
    ui.Type("12ab345");
    EXPECT_EQ(gallery.pin->Text(), "1234") << "digits only, four at most";

    ui.Click("Quality");
    ASSERT_TRUE(gallery.quality->IsExpanded());
    StepFrame();
    const auto listCorners = gallery.quality->List()->GetComponent<Engine::RectTransform>()->GetWorldCorners();
    const auto fieldCorners = gallery.quality->GetComponent<Engine::RectTransform>()->GetWorldCorners();
    // Compares the list's top with the field's bottom. World y grows upward, so the list starts 4
    // below the field.
    EXPECT_NEAR(listCorners[1].y, fieldCorners[0].y - 4.0f, 2.0f) << "just below its field (which pulses)";
    Shot("dropdown_open");
    ui.Click("High");
    EXPECT_EQ(gallery.quality->Value(), 2);

    ui.Scroll("Row 3", {0, -3});
    // Position 1 is the top. The scroll moves the list by 60 of the 746 - 320 = 426 units that are
    // out of view, which gives about 0.859.
    EXPECT_NEAR(gallery.list->VerticalNormalizedPosition(), 1.0f - 60.0f / (16 * 46 + 10 - 320), 1e-3f);
    StepFrame();
    Shot("worked");
}

TEST_F(GalleryTest, TheKeyboardAndGamepadMoveBetweenTheControls)
{
    ASSERT_TRUE(Engine::EventSystem::Current()->SendNavigationEvents()) << "the controls panel turns navigation on";
    pad = ui.Injector().ConnectGamepad(4);
    gallery.controls->Select();
    StepFrames(8, 0.02);
    EXPECT_EQ(Selected(), "Play") << "the group passes the selection to its first child";

    Pad(Engine::GamepadButton::DpadDown);
    EXPECT_EQ(Selected(), "Sound") << "the locked button is skipped";
    Pad(Engine::GamepadButton::South);
    EXPECT_TRUE(gallery.sound->IsOn());
    Pad(Engine::GamepadButton::DpadDown);
    EXPECT_EQ(Selected(), "Easy");
    Pad(Engine::GamepadButton::DpadRight);
    EXPECT_EQ(Selected(), "Hard");
    Pad(Engine::GamepadButton::South);
    EXPECT_TRUE(gallery.hard->IsOn());
    StepFrame();
    Shot("gamepad");

    // Two presses lead from Hard to Play, so the locked button is passed over on the way up as
    // well.
    Press(Engine::KeyCode::UpArrow);
    Press(Engine::KeyCode::UpArrow);
    EXPECT_EQ(Selected(), "Play");
    Press(Engine::KeyCode::Return);
    // The counter is new for each test, and the South presses above went to the toggles, so this
    // is the first click.
    EXPECT_EQ(*gallery.playClicks, 1);
    // Each step starts from the control reached before it. Hard is not in the list because it sits
    // beside Easy, not below it.
    for (const char* expected : {"Sound", "Easy", "Volume", "Name", "PIN", "Quality"}) {
        Press(Engine::KeyCode::DownArrow);
        EXPECT_EQ(Selected(), expected);
    }
}

}  // namespace GalleryTest
