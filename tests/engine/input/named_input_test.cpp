/*
 * Checks the axes and buttons that Input looks up by name, driven by injected key, mouse and
 * gamepad events. Most tests first load the game's own settings file, so the numbers they expect
 * depend on that content as well as on the code. Axes driven by keys move with time, which is why
 * some steps are given a length in seconds.
 */
#include "input_fixture.h"

#include <gtest/gtest.h>

namespace Engine::Testing {
namespace {

using NamedInput = InputTest;

TEST_F(NamedInput, ButtonAxesStepTowardTheirTargetAndReadRawAsSigns)
{
    UseGameSettings();
    inject.KeyDown(KeyCode::D);
    // Each 0.1 s step adds 0.3, a rate of 3 per second; the fourth would reach 1.2 and is held at
    // 1. The raw value skips this ramp.
    const float expected[] = {0.3f, 0.6f, 0.9f, 1.0f};
    for (float value : expected) {
        StepFrame(0.1);
        EXPECT_NEAR(Input::GetAxis("Horizontal"), value, 1e-4);
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    }
    inject.KeyDown(KeyCode::LeftArrow);  // both directions: target 0, gravity pulls back
    StepFrame(0.1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.7f, 1e-4);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    inject.KeyUp(KeyCode::D);  // only left: snap drops to 0 before moving
    StepFrame(0.1);
    // Snap takes 0.7 to 0 first, then one step of 0.3 goes left. Without snap the axis would still
    // be at 0.4.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-4);
}

TEST_F(NamedInput, MouseAxesArePerFrameDeltas)
{
    UseGameSettings();
    // Sets the starting point, so the next frame's movement is (20, -10) and nothing else. The
    // axes report a tenth of it.
    inject.MouseMove({400, 300});
    StepFrame();
    inject.MouseMove({420, 290});
    StepFrame();
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 2.0f, 1e-5);
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), -1.0f, 1e-5);
    inject.Scroll({0, -1});
    StepFrame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_NEAR(Input::GetAxis("Mouse ScrollWheel"), -0.1f, 1e-5);
}

TEST_F(NamedInput, NamedButtonsFromKeysMouseAndGamepad)
{
    UseGameSettings();
    struct Case {
        const char* name;
        KeyCode key;
    };
    const Case cases[] = {{"Submit", KeyCode::Return},     {"CloseUI", KeyCode::Escape}, {"TabLeft", KeyCode::Q},
                          {"TabRight", KeyCode::E},        {"PushToTalk", KeyCode::Y},   {"Cancel", KeyCode::Escape},
                          {"Submit", KeyCode::KeypadEnter}};
    // Each case ends with its key released. A key left down would keep Submit held, and the later
    // Submit case would see no new press.
    for (const Case& c : cases) {
        inject.KeyDown(c.key);
        StepFrame();
        EXPECT_TRUE(Input::GetButtonDown(c.name) && Input::GetButton(c.name)) << c.name;
        StepFrame();
        EXPECT_FALSE(Input::GetButtonDown(c.name)) << c.name;
        EXPECT_TRUE(Input::GetButton(c.name)) << c.name;
        inject.KeyUp(c.key);
        StepFrame();
        EXPECT_TRUE(Input::GetButtonUp(c.name) && !Input::GetButton(c.name)) << c.name;
    }

    const auto pad = inject.ConnectGamepad();
    inject.GamepadButtonDown(pad, GamepadButton::South);
    inject.GamepadAxisTo(pad, GamepadAxis::LeftX, 0.1f);  // inside the dead zone
    inject.GamepadAxisTo(pad, GamepadAxis::LeftY, -0.8f);
    StepFrame();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), -0.8f, 1e-4);
}

// A named button is held while at least one of its keys is, and down and up follow that combined
// state. Swapping Return for the keypad's enter with an overlap therefore gives neither.
TEST_F(NamedInput, SecondBindingOfAHeldButtonIsNoNewPress)
{
    UseGameSettings();
    inject.KeyDown(KeyCode::Return);
    StepFrame();
    inject.KeyDown(KeyCode::KeypadEnter);
    StepFrame();
    EXPECT_FALSE(Input::GetButtonDown("Submit"));
    inject.KeyUp(KeyCode::Return);
    StepFrame();
    EXPECT_FALSE(Input::GetButtonUp("Submit")) << "still held by the keypad's enter";
    EXPECT_TRUE(Input::GetButton("Submit"));
}

TEST_F(NamedInput, UnknownEmptyAndNoneReadAsNothing)
{
    EXPECT_FALSE(Input::GetButton("Jump")) << "no settings: every name is unknown";
    UseGameSettings();
    // An axis that exists but whose two key names both resolve to no key. Its reads look the same
    // as those of an unknown name; only HasAxis tells them apart.
    InputAxis never;
    never.name = "Never";
    never.positiveButton = "none";
    never.negativeButton = "no such key";
    Input::AddAxis(never);
    inject.KeyDown(KeyCode::Space);
    inject.KeyDown(KeyCode::A);
    StepFrame();
    // "jump" differs from the real button only in case, so names must match exactly.
    for (const char* name : {"", "Nope", "jump", "Never"}) {
        EXPECT_FALSE(Input::GetButton(name) || Input::GetButtonDown(name) || Input::GetButtonUp(name)) << name;
        EXPECT_EQ(Input::GetAxisRaw(name), 0.0f) << name;
    }
    EXPECT_TRUE(Input::HasAxis("Never"));
    EXPECT_FALSE(Input::HasAxis("Nope"));
}

TEST_F(NamedInput, AxesMadeAtRunTimeReadLikeAuthoredOnes)
{
    InputAxis zoom;
    zoom.name = "Zoom";
    zoom.positiveButton = "[+]";
    zoom.negativeButton = "[-]";
    zoom.sensitivity = 10;
    Input::AddAxis(zoom);
    inject.KeyDown(KeyCode::KeypadMinus);
    StepFrame(0.05);
    // Sensitivity 10 over 0.05 s moves the axis by 0.5, toward the negative button.
    EXPECT_NEAR(Input::GetAxis("Zoom"), -0.5f, 1e-4);
    Input::RemoveAxis("Zoom");
    EXPECT_FALSE(Input::HasAxis("Zoom"));
    // The key is still down here, so the zero comes from the removal and not from a release.
    EXPECT_EQ(Input::GetAxis("Zoom"), 0.0f);
}

}  // namespace
}  // namespace Engine::Testing
