/*
 * Renders a button, toggle, slider and input field offscreen and checks single pixels of the
 * screenshots against the colours each state should show. One graphics device serves the whole
 * suite, while a test gets its own renderer and camera on top of it. The driver moves the pointer,
 * clicks and types, frames are stepped until tints settle, and Shot takes the picture.
 */
#include "controls_fixture.h"
#include "engine/render/graphics_device.h"
#include "engine/render/render_camera.h"
#include "engine/render/render_system.h"
#include "engine/render/render_world.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_fixture.h"
#include "engine/ui/toggle.h"

#include <gtest/gtest.h>

namespace UITest {

namespace controls_draw_test {

// At most one of these two is set: the device if it could be made, otherwise the reason that each
// test reports when it skips.
std::unique_ptr<Engine::GraphicsDevice> device;
std::string skipReason;

}  // namespace controls_draw_test

/// Controls drawn through the real renderer at 800 x 600 while the driver works them.
class ControlsDrawTest : public ControlsFixture {
protected:
    // Tries to create the device once. If the suite is set up again, as when tests are repeated, a
    // device or a recorded failure from the first attempt is kept.
    static void SetUpTestSuite()
    {
        if (controls_draw_test::device || !controls_draw_test::skipReason.empty())
            return;
        Engine::DeviceOptions options;
        options.kind = Engine::DeviceKind::Offscreen;
        options.size = {800, 600};
        options.vsync = false;
        try {
            controls_draw_test::device = Engine::GraphicsDevice::Create(options);
        } catch (const std::exception& error) {
            controls_draw_test::skipReason = error.what();
        }
    }

    void SetUp() override
    {
        ControlsFixture::SetUp();
        if (!controls_draw_test::device)
            GTEST_SKIP() << "no GL context can be made here: " << controls_draw_test::skipReason;
        controls_draw_test::device->SetScreenSize({800, 600});
        renderer = std::make_unique<Engine::Renderer>(*controls_draw_test::device);
        renderer->Settings().SetTargetFrameRate(0);
        camera = Engine::RenderSystem::World().CreateCamera();
        camera->clearFlags = Engine::CameraClear::SolidColor;
        camera->backgroundColor = {0.1f, 0.1f, 0.12f, 1};
    }

    // Also runs after a skipped SetUp, when both pointers are null and reset does nothing. The
    // renderer refers to the shared device, which outlives it.
    void TearDown() override
    {
        camera.reset();
        renderer.reset();
        ControlsFixture::TearDown();
    }

    Engine::Image Shot(const std::string& name)
    {
        Engine::Image image = Engine::Testing::UIDriver::Screenshot(*renderer, Engine::RenderSystem::World(), name);
        EXPECT_EQ(renderer->Stats().gpuErrors, 0) << name;
        return image;
    }

    // Fills the parent with centred text. It takes no raycasts, so the pointer reaches the control
    // underneath.
    static Engine::Text& Label(Engine::Component& parent, const std::string& value, glm::vec4 color)
    {
        Engine::RectTransform& rect = MakeRect(parent, "Label", {0, 0});
        rect.StretchToParent();
        auto& label = rect.Owner().AddComponent<Engine::Text>();
        label.SetFont(UiTextTest::GameFont());
        label.SetFontSize(20);
        label.SetAlignment(Engine::TextAnchor::MiddleCenter);
        label.SetColor(color);
        label.SetText(value);
        label.SetRaycastTarget(false);
        return label;
    }

    // The point is in screen pixels, as At returns them, and is used without flipping y. Fractions
    // are cut off.
    static glm::vec3 Pixel(const Engine::Image& image, glm::vec2 point)
    {
        return glm::vec3(image.At(static_cast<int>(point.x), static_cast<int>(point.y)));
    }

    std::unique_ptr<Engine::Renderer> renderer;
    std::shared_ptr<Engine::RenderCamera> camera;
};

TEST_F(ControlsDrawTest, StatesShowOnScreenWhileTheDriverWorksTheControls)
{
    Engine::Button& button = Make<Engine::Button>("Play", {200, 50}, {0, 150});
    Label(button, "Play", {0.1f, 0.1f, 0.1f, 1});
    Engine::ColorBlock colors;
    // The states differ clearly in the channel that is checked: blue is 0.9 normal and 0.6
    // pressed, and green rises from 0.5 to 0.7 when highlighted.
    colors.normalColor = {0.2f, 0.5f, 0.9f, 1};
    colors.highlightedColor = {0.3f, 0.7f, 1.0f, 1};
    colors.pressedColor = {0.1f, 0.3f, 0.6f, 1};
    colors.selectedColor = colors.normalColor;
    button.SetColors(colors);

    Engine::Toggle& toggle = Make<Engine::Toggle>("Sound", {40, 40}, {-80, 60});
    Engine::RectTransform& check = MakeRect(toggle, "Check", {24, 24});
    auto& checkImage = check.Owner().AddComponent<Engine::ImageGraphic>();
    checkImage.SetColor({0.1f, 0.8f, 0.3f, 1});
    checkImage.SetRaycastTarget(false);
    toggle.SetGraphic(Engine::Ref<Engine::Graphic>(checkImage));

    Engine::Slider& slider = Make<Engine::Slider>("Volume", {300, 20}, {0, -20});
    slider.TargetGraphic()->SetColor({0.3f, 0.3f, 0.3f, 1});
    Engine::RectTransform& fillArea = MakeRect(slider, "Fill Area", {0, 0});
    fillArea.StretchToParent();
    Engine::RectTransform& fill = MakeRect(fillArea, "Fill", {0, 0});
    fill.Owner().AddComponent<Engine::ImageGraphic>().SetColor({0.9f, 0.6f, 0.1f, 1});
    fill.Owner().GetComponent<Engine::ImageGraphic>()->SetRaycastTarget(false);
    slider.SetFillRect(Engine::Ref<Engine::RectTransform>(fill));
    // Without a transition no state tint changes the grey background that the pixel checks compare
    // with the fill.
    slider.SetTransition(Engine::SelectionTransition::None);

    Engine::InputField& field = Make<Engine::InputField>("Name", {300, 40}, {0, -100});
    Engine::Text& fieldText = Label(field, "", {0.05f, 0.05f, 0.05f, 1});
    fieldText.SetAlignment(Engine::TextAnchor::MiddleLeft);
    field.SetTextComponent(Engine::Ref<Engine::TextGraphic>(fieldText));
    field.SetCaretColor({1, 0, 0, 1});
    field.SetCaretWidth(3.0f);
    // A single screenshot has to catch the caret, so it must not be in the dark half of a blink.
    field.SetCaretBlinkRate(0.0f);
    StepFrame();

    const Engine::Image normal = Shot("controls_normal");
    // Pixel (310, 450) is 10 pixels inside the button's left edge, clear of the centred label.
    const glm::vec2 buttonEdge = At({-90, 150});
    EXPECT_NEAR(Pixel(normal, buttonEdge).z, 0.9f, 0.05f) << "normal tint";
    EXPECT_GT(Pixel(normal, At({-80, 60})).x, 0.9f) << "the toggle starts off: white, no check";

    // Each state's tint fades in over the fade duration: let it arrive before looking.
    ui.MoveTo(At({0, 150}));
    // One frame as long as the fade takes the tint to its end in a single step.
    StepFrame(colors.fadeDuration);
    const Engine::Image hovered = Shot("controls_hovered");
    EXPECT_NEAR(Pixel(hovered, buttonEdge).y, 0.7f, 0.05f) << "highlighted under the pointer";
    ui.Injector().MouseDown(0);
    ui.Step();
    StepFrame(colors.fadeDuration);
    const Engine::Image pressed = Shot("controls_pressed");
    EXPECT_NEAR(Pixel(pressed, buttonEdge).z, 0.6f, 0.05f) << "pressed tint";
    // The pointer is still over the button after release, so this also checks that the selected
    // tint wins over the highlighted one, whose blue is 1.0.
    ui.Injector().MouseUp(0);
    ui.Step();
    StepFrame(colors.fadeDuration);
    const Engine::Image selected = Shot("controls_selected");
    EXPECT_NEAR(Pixel(selected, buttonEdge).z, 0.9f, 0.05f) << "selected shows its own tint (here the normal one)";

    ui.Click("Sound");
    // The slider runs from -150 to 150 around the centre, so a click at 75 gives (75 + 150) / 300
    // = 0.75. The fill then ends at 75, between the pixels checked at 50 and 120.
    ui.Click(At({75, -20}));
    ui.Click("Name");
    ui.Type("Ada");
    const Engine::Image worked = Shot("controls_worked");
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_NEAR(Pixel(worked, At({-80, 60})).y, 0.8f, 0.05f) << "the check shows";
    EXPECT_NEAR(slider.Value(), 0.75f, 0.01f);
    EXPECT_NEAR(Pixel(worked, At({50, -20})).x, 0.9f, 0.05f) << "filled to three quarters";
    EXPECT_LT(Pixel(worked, At({120, -20})).x, 0.5f) << "empty past the value";
    EXPECT_EQ(field.Text(), "Ada");

    // The caret is a red bar just after the text.
    const Engine::TextMesh& layout = fieldText.Layout();
    // The field's left edge is at pixel 250, and Caret(3) is the place after the three letters of
    // "Ada", measured from there. The loop tries four pixels to allow for rounding and the caret's
    // width of 3.
    const float caretX = At({-150, 0}).x + layout.Caret(3).x;
    bool red = false;
    for (int dx = 0; dx <= 3 && !red; ++dx) {
        const glm::vec3 pixel = Pixel(worked, {caretX + static_cast<float>(dx), At({0, -100}).y});
        red = pixel.x > 0.8f && pixel.y < 0.2f;
    }
    EXPECT_TRUE(red) << "caret near x " << caretX;
}

}  // namespace UITest
