/*
 * Renders dialogs and theme controls offscreen, saves screenshots and checks a few pixels and
 * objects. One graphics device serves the whole suite, while each test makes its own renderer and
 * camera on it and loads the dialogs at the size it is run with. If the device can't be made, the
 * reason is kept and the tests skip instead of failing. Shot is the common path from a changed
 * screen to a picture, and it also checks the renderer's error count.
 */
#include "dialog_fixture.h"
#include "engine/render/graphics_device.h"
#include "engine/render/render_camera.h"
#include "engine/render/render_system.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image_graphic.h"

#include <gtest/gtest.h>

namespace ScreenTest {

namespace dialog_shot_test {

// Shared by the suite's tests; null when creation failed, and then the reason below says why.
std::unique_ptr<Engine::GraphicsDevice> device;
std::string skipReason;

}  // namespace dialog_shot_test

/// The dialogs drawn through the real renderer at a phone-wide and a desktop size, for a person to look at; the
/// checks keep to what a picture must show: the window is drawn in the theme's colour, centred, with its text.
class DialogShotTest : public DialogFixture, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    static void SetUpTestSuite()
    {
        // Does nothing when a device exists or an earlier attempt has failed, so a failure isn't
        // tried again.
        if (dialog_shot_test::device || !dialog_shot_test::skipReason.empty())
            return;
        Engine::DeviceOptions options;
        options.kind = Engine::DeviceKind::Offscreen;
        // The larger of the two sizes the suite runs at; SetUp then sets the screen size for the
        // test at hand.
        options.size = {2340, 1080};
        options.vsync = false;
        try {
            dialog_shot_test::device = Engine::GraphicsDevice::Create(options);
        } catch (const std::exception& error) {
            // The exception ends here as text, as one thrown out of the suite's set-up would fail
            // the suite rather than skip it.
            dialog_shot_test::skipReason = error.what();
        }
    }
    static void TearDownTestSuite() { dialog_shot_test::device.reset(); }

    void SetUp() override
    {
        DialogFixture::SetUp();
        // The skip returns from SetUp, so no renderer is made and no dialog loaded. TearDown still
        // runs afterwards and copes, as resetting empty pointers does nothing.
        if (!dialog_shot_test::device)
            GTEST_SKIP() << "no GL context can be made here: " << dialog_shot_test::skipReason;
        dialog_shot_test::device->SetScreenSize(GetParam());
        renderer = std::make_unique<Engine::Renderer>(*dialog_shot_test::device);
        renderer->Settings().SetTargetFrameRate(0);
        camera = Engine::RenderSystem::World().CreateCamera();
        camera->clearFlags = Engine::CameraClear::SolidColor;
        // The green of 0.36 matters: the message dialog test expects less than 0.3 in the corner,
        // which the bare clear colour would not give.
        camera->backgroundColor = {0.30f, 0.36f, 0.33f, 1};
        LoadDialogs(GetParam());
    }
    void TearDown() override
    {
        // Camera and renderer go before the scene is torn down, and well before the suite's
        // device, which the renderer was built on by reference.
        camera.reset();
        renderer.reset();
        DialogFixture::TearDown();
    }

    // Saves under the name plus the size, as in "message_dialog_1280x720", so the two runs of a
    // test don't overwrite each other's pictures.
    Engine::Image Shot(const std::string& name)
    {
        // Two frames pass after the caller's change, so what the first one leaves for the next is
        // also in the picture.
        StepFrame();
        StepFrame();
        const std::string file = name + "_" + std::to_string(GetParam().x) + "x" + std::to_string(GetParam().y);
        Engine::Image image = Engine::Testing::UIDriver::Screenshot(*renderer, Engine::RenderSystem::World(), file);
        // An expectation rather than an assert, as the function has to return the image; the name
        // tells which shot had the errors.
        EXPECT_EQ(renderer->Stats().gpuErrors, 0) << name;
        return image;
    }

    std::unique_ptr<Engine::Renderer> renderer;
    std::shared_ptr<Engine::RenderCamera> camera;
};

TEST_P(DialogShotTest, MessageAndInputDialogs)
{
    // The four flags stand for Okay, Yes, No and Cancel, so this window shows the last three.
    message->Show("Leave the camp?",
                  "Your fire will burn out while you are away, and anything left in the open may be taken.", false,
                  true, true, true);
    const Engine::Image shown = Shot("message_dialog");
    const glm::ivec2 size = GetParam();
    // Fatal on purpose: the samples below are computed from the expected size and could fall
    // outside a smaller image.
    ASSERT_EQ(shown.width, size.x);
    // Canvas units are 1/720 of the height: the window is 560 wide around the centre; its top right is bare.
    const float scale = static_cast<float>(size.y) / 720.0f;
    // At 2340x1080 the scale is 1.5, so the sample is at (1545, 645); at 1280x720 it is at (890,
    // 430). An offset of 250 units stays inside the half width of 280.
    const glm::vec4 window =
        shown.At(static_cast<int>(size.x / 2 + 250 * scale), static_cast<int>(size.y / 2 + 70 * scale));
    EXPECT_LT(window.x, 0.15f) << "the dark window covers the middle";
    EXPECT_GT(window.w, 0.9f);
    // Four pixels in from the image's corner, far outside the window, so only the scrim and the
    // scene behind it are sampled.
    const glm::vec4 corner = shown.At(4, 4);
    EXPECT_LT(corner.y, 0.3f) << "the scrim darkens the scene behind";
    message->Hide();

    input->Show(
        "Name your camp", "Up to sixteen letters.", [](const std::string&) {}, "Riverside Hollow",
        Engine::InputContentType::Standard, 16, "Camp name");
    Shot("input_dialog");
    // The same dialog in its whole number form, from 1 to 24 with 12 filled in; the callback's
    // parameter type picks the overload.
    input->Show("Split stack", "How many of 24 arrows?", [](int32_t) {}, 1, 24, 12);
    Shot("input_dialog_number");
}

/// Every look of the theme on one panel: buttons (one disabled), a toggle on and off, a slider, a field, slots and
/// list rows.
TEST_P(DialogShotTest, ThemeSheet)
{
    // This comes on top of the screen SetUp loaded, as scenes load additively. Repeated templates
    // take their texts from overrides that name a child object, with an empty name for the
    // template's own root.
    LoadScreen(R"([{"template": "ui/theme/panel.json", "name": "Sheet", "components": [
        {"$type": "Engine.ContentSizeFitter", "verticalFit": "PreferredSize"}], "children": [
        {"template": "ui/theme/title.json", "overrides": [{"object": "", "component": "Engine.Text", "fields": {"text": "Camp storage"}}]},
        {"template": "ui/theme/label.json", "overrides": [{"object": "", "component": "Engine.Text", "fields": {"text": "Every control of the theme."}}]},
        {"name": "Buttons", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.LayoutElement", "preferredHeight": 48},
          {"$type": "Engine.HorizontalLayoutGroup", "spacing": 12, "childControlWidth": true, "childControlHeight": true,
           "childForceExpandWidth": false, "childForceExpandHeight": false}], "children": [
          {"template": "ui/theme/button_primary.json", "overrides": [{"object": "Label", "component": "Engine.Text", "fields": {"text": "Take all"}}]},
          {"template": "ui/theme/button.json", "overrides": [{"object": "Label", "component": "Engine.Text", "fields": {"text": "Sort"}}]},
          {"template": "ui/theme/button.json", "overrides": [{"object": "", "component": "Engine.Button", "fields": {"interactable": false}},
            {"object": "Label", "component": "Engine.Text", "fields": {"text": "Repair"}}]}]},
        {"template": "ui/theme/toggle.json", "overrides": [{"object": "Label", "component": "Engine.Text", "fields": {"text": "Auto-stack"}}]},
        {"template": "ui/theme/toggle.json", "overrides": [{"object": "", "component": "Engine.Toggle", "fields": {"isOn": false}},
          {"object": "Label", "component": "Engine.Text", "fields": {"text": "Show weight"}}]},
        {"template": "ui/theme/slider.json"},
        {"template": "ui/theme/input_field.json", "overrides": [{"object": "Placeholder", "component": "Engine.Text", "fields": {"text": "Search items"}}]},
        {"name": "Slots", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.LayoutElement", "preferredHeight": 72},
          {"$type": "Engine.HorizontalLayoutGroup", "spacing": 8, "childControlWidth": false, "childControlHeight": false,
           "childForceExpandWidth": false, "childForceExpandHeight": false}], "children": [
          {"template": "ui/theme/slot.json", "overrides": [{"object": "Amount", "component": "Engine.Text", "fields": {"text": "12"}}]},
          {"template": "ui/theme/slot.json"}, {"template": "ui/theme/slot.json"}, {"template": "ui/theme/slot.json"}]},
        {"template": "ui/theme/list_row.json", "overrides": [{"object": "Label", "component": "Engine.Text", "fields": {"text": "Canned beans"}}]},
        {"template": "ui/theme/list_row.json", "name": "Bandage", "overrides": [{"object": "Label", "component": "Engine.Text", "fields": {"text": "Bandage"}}]}]}])",
               GetParam());
    // Rests the pointer on the second list row, so the picture has one row under the pointer
    // beside a plain one. The row carries its own name, "Bandage", so that this path can tell it
    // from the other.
    ui.MoveTo(Engine::Testing::UIDriver::CenterOf(*Engine::FindObject("Screen/Sheet/Bandage")));
    Shot("theme_sheet");
    for (const auto& image : Engine::FindObjectsOfType<Engine::ImageGraphic>())
        if (image->Owner().Name() != "Icon" && image->Owner().GetTransform().Parent() != nullptr)
            EXPECT_TRUE(image->Sprite()) << image->Owner().Name() << " has its theme picture";
    EXPECT_TRUE(Engine::Testing::UIDriver::FindByText("Take all")) << "nested overrides reach the labels";
    // The disabled state comes from an override on the button's root, while the text it is found
    // by comes from one on its label, so this covers both on one template.
    EXPECT_FALSE(Engine::Testing::UIDriver::FindByText("Repair")->GetComponent<Engine::Button>()->Interactable());
}

// Both tests run at both sizes, 16:9 and a wider one, and the function names the runs "1280x720"
// and "2340x1080" in place of a plain index.
INSTANTIATE_TEST_SUITE_P(Sizes, DialogShotTest, ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(2340, 1080)),
                         [](const auto& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace ScreenTest
