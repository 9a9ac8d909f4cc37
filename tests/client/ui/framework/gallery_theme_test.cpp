/*
 * Builds a controls panel and an inventory panel from the theme's template files, on the same
 * screen as the message and input dialogs, and runs one long scenario over them at each screen
 * size. The scenario works the widgets by mouse and touch, moves between them by gamepad and
 * keyboard, then answers both dialogs. Its steps build on each other, since click counts, the
 * selection and the answer total carry over from one part to the next. The graphics device is
 * shared by the runs, and a run is skipped when none can be made.
 */
#include "dialog_fixture.h"
#include "engine/render/graphics_device.h"
#include "engine/render/image.h"
#include "engine/render/render_camera.h"
#include "engine/render/render_system.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "engine/scene/object_lifetime.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_graphic.h"
#include "engine/ui/toggle.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ScreenTest {

namespace gallery_theme_test {

std::unique_ptr<Engine::GraphicsDevice> device;
std::string skipReason;

}  // namespace gallery_theme_test

/// The theme's looks and the framework's two dialogs, as content authors them, at the phone and desktop sizes,
/// worked by mouse, touch, keyboard and gamepad. The pictures go to <build>/artifacts/ui.
class GalleryThemeTest : public DialogFixture, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    static void SetUpTestSuite()
    {
        // Set-up may happen again when gtest repeats the tests. The first outcome, a device or a
        // reason for failing, is then kept.
        if (gallery_theme_test::device || !gallery_theme_test::skipReason.empty())
            return;
        Engine::DeviceOptions options;
        options.kind = Engine::DeviceKind::Offscreen;
        options.size = {1280, 720};
        options.vsync = false;
        try {
            gallery_theme_test::device = Engine::GraphicsDevice::Create(options);
        } catch (const std::exception& error) {
            gallery_theme_test::skipReason = error.what();
        }
    }

    void SetUp() override
    {
        DialogFixture::SetUp();
        if (!gallery_theme_test::device)
            GTEST_SKIP() << "no GL context can be made here: " << gallery_theme_test::skipReason;
        // The shared device was made at 1280 x 720 or still has the size of the run before, so
        // each run sets its own.
        gallery_theme_test::device->SetScreenSize(GetParam());
        renderer = std::make_unique<Engine::Renderer>(*gallery_theme_test::device);
        renderer->Settings().SetTargetFrameRate(0);
        camera = Engine::RenderSystem::World().CreateCamera();
        camera->clearFlags = Engine::CameraClear::SolidColor;
        camera->backgroundColor = {0.055f, 0.06f, 0.065f, 1};
        camera->SetScreenSize(GetParam());
        LoadDialogs(GetParam());
        // A fatal assertion inside LoadDialogs ends just that function. Without this check the
        // lines below would go on to use dialogs that may not have loaded.
        if (HasFatalFailure())
            return;
        canvas->Owner().SetActive(false);  // the fixture's own canvas; the gallery is on the dialogs' screen
        // The panels become siblings of the message dialog, under the same parent.
        screen = Engine::Ref<Engine::SceneObject>(message->GetTransform().Parent()->Owner());
        BuildPanels();
        StepFrames(3);
    }

    void TearDown() override
    {
        // Runs after a skipped set-up too, when both pointers are null and the resets do nothing.
        camera.reset();
        renderer.reset();
        DialogFixture::TearDown();
    }

    /// A copy of a theme template under `parent`, named, with its first label showing the name when `labelled`.
    Engine::SceneObject& Add(const std::string& templatePath, Engine::Transform& parent, const std::string& name,
                             bool labelled = true)
    {
        // The name set on the copy is also what the driver's clicks and taps look it up by, so
        // names have to differ among the widgets a test works.
        Engine::SceneObject& made = Engine::Instantiate(Engine::SceneManager::LoadTemplateFile(templatePath), parent);
        made.SetName(name);
        // A template without a text is left as it is. Callers pass false to keep the text their
        // template came with, as the input field and the slots do.
        if (labelled)
            if (Engine::Ref<Engine::TextGraphic> label = made.GetComponentInChildren<Engine::TextGraphic>())
                label->SetText(name);
        return made;
    }

    void BuildPanels()
    {
        Engine::Transform& root = screen->GetTransform();
        Engine::SceneObject& controls = Add("ui/theme/panel.json", root, "ControlsPanel");
        // Anchored and pivoted at the middle of the left edge: the panel starts 40 in, is 440 wide
        // and so spans x = 40 to 480 on a screen 1280 wide.
        controls.GetComponent<Engine::RectTransform>()->Set({0, 0.5f}, {0, 0.5f}, {40, 0}, {440, 640}, {0, 0.5f});
        Add("ui/theme/title.json", controls.GetTransform(), "Survivor");
        Add("ui/theme/label.json", controls.GetTransform(), "Pick how you start.");
        play = Engine::Ref<Engine::Button>(
            Add("ui/theme/button_primary.json", controls.GetTransform(), "Play").GetComponent<Engine::Button>());
        // The callback holds this fixture and adds to its counter, which starts at zero for each
        // run.
        play->onClick.AddListener(*play, [this] { ++playClicks; });
        Add("ui/theme/button.json", controls.GetTransform(), "Settings");
        Add("ui/theme/button.json", controls.GetTransform(), "Locked")
            .GetComponent<Engine::Button>()
            ->SetInteractable(false);
        sound = Engine::Ref<Engine::Toggle>(
            Add("ui/theme/toggle.json", controls.GetTransform(), "Sound").GetComponent<Engine::Toggle>());
        Add("ui/theme/toggle.json", controls.GetTransform(), "Hints");
        volume = Engine::Ref<Engine::Slider>(
            Add("ui/theme/slider.json", controls.GetTransform(), "Volume").GetComponent<Engine::Slider>());
        name = Engine::Ref<Engine::InputField>(Add("ui/theme/input_field.json", controls.GetTransform(), "Name", false)
                                                   .GetComponent<Engine::InputField>());
        // Set here because the field was added unlabelled, and skipped if the placeholder is not a
        // text.
        if (const auto hint = name->Placeholder().template As<Engine::TextGraphic>())
            hint->SetText("Your name");

        Engine::SceneObject& inventory = Add("ui/theme/panel.json", root, "InventoryPanel");
        // The mirror image of the controls panel: anchor and pivot lie on the right edge, so the
        // offset is -40.
        inventory.GetComponent<Engine::RectTransform>()->Set({1, 0.5f}, {1, 0.5f}, {-40, 0}, {440, 640}, {1, 0.5f});
        Add("ui/theme/title.json", inventory.GetTransform(), "Backpack");
        for (const char* row : {"Bandage", "Canned beans", "Rope", "Flare"})
            Add("ui/theme/list_row.json", inventory.GetTransform(), row);
        Engine::SceneObject& slots = Engine::CreateObject("Slots", inventory.GetTransform());
        // Sized to fit the ten slots exactly: five cells of 72 with four gaps of 6 make 384
        // across, and two rows with one gap make 150 down.
        slots.AddComponent<Engine::RectTransform>().SetSizeDelta({384, 150});
        auto& grid = slots.AddComponent<Engine::GridLayoutGroup>();
        grid.SetCellSize({72, 72});
        grid.SetSpacing({6, 6});
        for (int i = 0; i < 10; ++i)
            Add("ui/theme/slot.json", slots.GetTransform(), "Slot " + std::to_string(i + 1), false);
    }

    // Steps three frames before drawing, so callers can take a picture straight after an input.
    // The screen size goes into the file name, as in theme_worked_1280x720.png, which keeps the
    // runs from overwriting each other's pictures.
    Engine::Image Shot(const std::string& what)
    {
        StepFrames(3);
        renderer->Render(Engine::RenderSystem::World());
        Engine::Image image = renderer->ReadScreen();
        const auto folder =
            std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "artifacts" / "ui";
        std::filesystem::create_directories(folder);
        image.SavePng((folder / ("theme_" + what + "_" + std::to_string(GetParam().x) + "x" +
                                 std::to_string(GetParam().y) + ".png"))
                          .string());
        EXPECT_EQ(renderer->Stats().gpuErrors, 0) << what;
        return image;
    }

    std::string Selected() const
    {
        const Engine::Ref<Engine::SceneObject> selected = eventSystem->CurrentSelectedGameObject();
        return selected ? selected->Name() : "";
    }
    // Holds the button for one step and lets it go in the next, so that each call is a separate
    // press.
    void Pad(std::int32_t pad, Engine::GamepadButton button)
    {
        ui.Injector().GamepadButtonDown(pad, button);
        ui.Step();
        ui.Injector().GamepadButtonUp(pad, button);
        ui.Step();
    }

    std::unique_ptr<Engine::Renderer> renderer;
    std::shared_ptr<Engine::RenderCamera> camera;
    Engine::Ref<Engine::SceneObject> screen;
    Engine::Ref<Engine::Button> play;
    Engine::Ref<Engine::Toggle> sound;
    Engine::Ref<Engine::Slider> volume;
    Engine::Ref<Engine::InputField> name;
    int playClicks = 0;
};

TEST_P(GalleryThemeTest, ThemedWidgetsAndDialogsAreWorkedByEveryInput)
{
    const Engine::Image panels = Shot("widgets");
    // The panels are laid out for a height of 720, so at 1080 the sample point 60 becomes 90,
    // still 20 units inside the panel's left edge at 40.
    const float scale = static_cast<float>(GetParam().y) / 720.0f;
    EXPECT_LT(panels.At(static_cast<int>(60 * scale), GetParam().y / 2).x, 0.2f) << "a dark panel at the left";

    // Mouse and touch.
    ui.Click("Play");
    EXPECT_EQ(playClicks, 1);
    // The state is remembered instead of assumed, so the check holds whichever way the template
    // sets the toggle.
    const bool soundWas = sound->IsOn();
    // The theme's toggle takes hits on its box and on its label; nothing below gets them.
    ui.Tap(Engine::Testing::UIDriver::CenterOf(sound->TargetGraphic()->Owner()));
    EXPECT_NE(sound->IsOn(), soundWas);
    const Engine::Ref<Engine::TextGraphic> soundLabel = sound->Owner().GetComponentInChildren<Engine::TextGraphic>();
    ASSERT_TRUE(soundLabel);
    ui.Click(Engine::Testing::UIDriver::CenterOf(soundLabel->Owner()));
    EXPECT_EQ(sound->IsOn(), soundWas) << "a click on the label switches it back";
    ui.Click("Name");
    ui.Type("Mara");
    EXPECT_EQ(name->Text(), "Mara");
    const glm::vec2 bar = Engine::Testing::UIDriver::CenterOf(volume->Owner());
    // 400 is more than half of the 440 wide panel, so the pointer ends beyond the slider's left
    // end and the value stops exactly at its minimum.
    ui.Drag(bar, bar + glm::vec2(-400 * scale, 0), 3);
    EXPECT_EQ(volume->Value(), volume->MinValue());
    Shot("worked");

    // Keyboard and gamepad move between the controls.
    const std::int32_t pad = ui.Injector().ConnectGamepad(4);
    // Puts the selection at a known place, since the clicks and the drag above worked other
    // controls.
    play->Select();
    Pad(pad, Engine::GamepadButton::DpadDown);
    EXPECT_EQ(Selected(), "Settings");
    Pad(pad, Engine::GamepadButton::DpadDown);
    EXPECT_EQ(Selected(), "Sound") << "the locked button is skipped";
    Pad(pad, Engine::GamepadButton::DpadUp);
    Pad(pad, Engine::GamepadButton::DpadUp);
    EXPECT_EQ(Selected(), "Play");
    Pad(pad, Engine::GamepadButton::South);
    // One click came from the mouse earlier; South adds the second and Return the third.
    EXPECT_EQ(playClicks, 2);
    ui.PressKey(Engine::KeyCode::Return);
    EXPECT_EQ(playClicks, 3);
    Shot("gamepad");

    // The message dialog: shown over the panels, answered by touch, then by the gamepad.
    int answers = 0;
    message->Show(
        "Leave the camp?", "Your fire will burn out while you are away.", false, true, true, false, {},
        [&] { answers += 1; }, [&] { answers += 10; });
    Shot("message_dialog");
    ui.Tap("No");
    EXPECT_EQ(answers, 10);
    EXPECT_FALSE(message->IsVisible());
    message->Show(
        "Leave the camp?", "Your fire will burn out while you are away.", false, true, true, false, {},
        [&] { answers += 1; }, [&] { answers += 10; });
    StepFrame();
    // Selecting No first gives the pad a fixed starting point from which Yes lies to the right.
    message->buttonNo->Select();
    Pad(pad, Engine::GamepadButton::DpadRight);
    EXPECT_EQ(Selected(), "Yes");
    Pad(pad, Engine::GamepadButton::South);
    EXPECT_EQ(answers, 11);

    // The input dialog: typed into and confirmed by mouse and by keyboard.
    std::string named;
    input->Show(
        "Name your camp", "Up to sixteen letters.", [&](const std::string& text) { named = text; }, "",
        Engine::InputContentType::Standard, 16, "Camp name");
    StepFrame();
    // The field is found through its component and clicked, which gives it the focus that typing
    // needs.
    ui.Click(Engine::Testing::UIDriver::CenterOf(input->Owner().GetComponentInChildren<Engine::InputField>()->Owner()));
    ui.Type("Riverside Hollow and more");
    Shot("input_dialog");
    ui.Click("Confirm");
    // Riverside is 9 letters, the space 1 and Hollow 6, which makes 16, so the rest of the typed
    // text is dropped.
    EXPECT_EQ(named, "Riverside Hollow") << "the limit of sixteen cuts what is typed";
}

INSTANTIATE_TEST_SUITE_P(Sizes, GalleryThemeTest, ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(2340, 1080)),
                         [](const auto& info) {
                             // Gtest allows just letters, digits and underscores in these names,
                             // and 1280x720 fits that.
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace ScreenTest
