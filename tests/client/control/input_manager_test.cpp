/*
 * Checks how named buttons and axes are answered from keyboard, mouse, gamepad and on-screen
 * controls, and how key codes convert to physical keys. The fixture supplies rebindable key
 * settings; a test injects device events or writes virtual buttons, steps a frame and asks
 * InputManager. Device presses show after the next step, while a virtual button is held at once
 * and reports its press one frame later. Mode flags and the platform kind decide which of the
 * sources are read.
 */
#include "client/control/input/key_convert_utils.h"
#include "control_input_fixture.h"
#include "engine/input/input_action.h"

#include <gtest/gtest.h>

namespace ControlInputTest {
namespace input_manager_test {

using Engine::GamepadAxis;
using Engine::GamepadButton;
using Engine::KeyCode;
using Korvane::InputManager;

class InputManagerTest : public ControlInputFixture {
protected:
    void SetUp() override
    {
        ControlInputFixture::SetUp();
        bindings = MakeKeyBindings();
        ASSERT_TRUE(bindings);
    }
    // Kept so that tests can rebind a key or destroy the settings and make them anew.
    Engine::Ref<Korvane::InputSettingManager> bindings;
};

TEST_F(InputManagerTest, KeyboardAndMouseReachNamedButtonsThroughTheRebindableKeys)
{
    const struct {
        const char* name;
        KeyCode key;
    } cases[] = {{"Jump", KeyCode::Space},         {"Fire1", KeyCode::Mouse0},
                 {"Fire2", KeyCode::Mouse1},       {"Reload", KeyCode::R},
                 {"Crouch", KeyCode::LeftControl}, {"SwitchViewMode", KeyCode::V},
                 {"PickUpItem", KeyCode::F},       {"SwitchEquipWeaponSet", KeyCode::Tab}};
    for (const auto& c : cases) {
        // Negative for a key that is no mouse button, which decides below whether the press is
        // injected as a mouse or a keyboard event.
        const int mouse = Engine::KeyCodes::MouseButtonOf(c.key);
        if (mouse >= 0)
            inject.MouseDown(mouse);
        else
            inject.KeyDown(c.key);
        StepFrame();
        // Three frames cover one press: down and held in the first, held only in the second, up
        // and no longer held in the third.
        EXPECT_TRUE(InputManager::GetButtonDown(c.name) && InputManager::GetButton(c.name)) << c.name;
        EXPECT_TRUE(InputManager::GetKeyDown(c.key)) << c.name;
        StepFrame();
        EXPECT_FALSE(InputManager::GetButtonDown(c.name)) << c.name;
        EXPECT_TRUE(InputManager::GetButton(c.name)) << c.name;
        if (mouse >= 0)
            inject.MouseUp(mouse);
        else
            inject.KeyUp(c.key);
        // The release is stepped and checked before the next case, so no key of one case is still
        // down in another.
        StepFrame();
        EXPECT_TRUE(InputManager::GetButtonUp(c.name) && !InputManager::GetButton(c.name)) << c.name;
    }

    // A rebinding replaces the key: the old one no longer jumps.
    bindings->SetKeySetting("Jump", 0, KeyCode::J);
    inject.KeyDown(KeyCode::Space);
    StepFrame();
    EXPECT_FALSE(InputManager::GetButton("Jump"));
    inject.KeyDown(KeyCode::J);
    StepFrame();
    EXPECT_TRUE(InputManager::GetButtonDown("Jump"));
    EXPECT_FALSE(InputManager::GetButtonDown("")) << "an empty name reads nothing";
}

TEST_F(InputManagerTest, AxesFromKeysMouseAndGamepad)
{
    inject.KeyDown(KeyCode::D);
    inject.KeyDown(KeyCode::W);
    // The half second gives the axis read without the raw flag time to reach its full 1.
    StepFrame(0.5);
    EXPECT_EQ(InputManager::GetAxis("Horizontal", true), 1.0f);
    EXPECT_EQ(InputManager::GetAxis("Vertical", false), 1.0f);
    inject.KeyUp(KeyCode::D);
    inject.KeyUp(KeyCode::W);
    inject.MouseMove({400, 300});
    // Puts the pointer at a known place, so that the next move alone makes the difference being
    // read, and lets the released keys' axes settle.
    StepFrame(0.5);
    inject.MouseMove({430, 290});
    StepFrame();
    // Each pixel counts 0.1: 30 to the right give 3, and 10 less in y give -1.
    EXPECT_NEAR(InputManager::GetAxis("Mouse X", false), 3.0f, 1e-4);
    EXPECT_NEAR(InputManager::GetAxis("Mouse Y", false), -1.0f, 1e-4);
    inject.Scroll({0, 1});
    StepFrame();
    EXPECT_GT(InputManager::GetAxis("Mouse ScrollWheel", false), 0.0f);

    const auto pad = inject.ConnectGamepad();
    // Read every frame, as the controllers do: an action is enabled at its first lookup and read from the next frame.
    EXPECT_FALSE(InputManager::GetButton("Fire1"));
    // All four gamepad changes fall into the same frame and must not disturb one another.
    inject.GamepadAxisTo(pad, GamepadAxis::LeftX, -0.6f);
    inject.GamepadAxisTo(pad, GamepadAxis::RightY, 0.5f);
    inject.GamepadAxisTo(pad, GamepadAxis::RightTrigger, 1.0f);
    inject.GamepadButtonDown(pad, GamepadButton::South);
    StepFrame();
    EXPECT_NEAR(InputManager::GetAxis("Horizontal", false), -0.6f, 1e-4);
    // Keys give a raw value of 1 or -1, but a stick keeps its -0.6 with the raw flag set.
    EXPECT_NEAR(InputManager::GetAxis("Horizontal", true), -0.6f, 1e-4) << "a stick's raw value is not a sign";
    EXPECT_NEAR(InputManager::GetAxis("Mouse Y", false), 0.5f, 1e-4);
    EXPECT_TRUE(InputManager::GetButtonDown("Jump"));
    EXPECT_TRUE(InputManager::GetButton("Fire1")) << "the right trigger fires through its action";
    inject.GamepadButtonDown(pad, GamepadButton::RightShoulder);
    inject.GamepadButtonDown(pad, GamepadButton::North);
    StepFrame();
    EXPECT_TRUE(InputManager::GetButtonDown("Reload"));
    EXPECT_TRUE(InputManager::GetButtonDown("SwitchEquipWeaponSet"));
    inject.GamepadAxisTo(pad, GamepadAxis::RightTrigger, 0.0f);
    StepFrame();
    EXPECT_TRUE(InputManager::GetButtonUp("Fire1"));
    // A pull let go again before the next frame (a slow one) still fires, once.
    inject.GamepadAxisTo(pad, GamepadAxis::RightTrigger, 1.0f);
    // Press and release both happen before the step. The button therefore reports down without
    // being held, and the frame after reports nothing.
    inject.GamepadAxisTo(pad, GamepadAxis::RightTrigger, 0.0f);
    StepFrame();
    EXPECT_TRUE(InputManager::GetButtonDown("Fire1"));
    EXPECT_FALSE(InputManager::GetButton("Fire1"));
    StepFrame();
    EXPECT_FALSE(InputManager::GetButtonDown("Fire1"));
}

TEST_F(InputManagerTest, VirtualButtonsReadDownAndUpInTheFollowingFrame)
{
    InputManager::SetUseMobileInputOnNonMobile(true);
    InputManager::SetButtonDown("Jump");  // frame F
    // Held counts from the call on, but down waits for the next frame, so every reader sees it for
    // one whole frame whatever order they run in.
    EXPECT_TRUE(InputManager::GetButton("Jump"));
    EXPECT_FALSE(InputManager::GetButtonDown("Jump")) << "not yet down in the frame of the press";
    StepFrame();  // F + 1
    EXPECT_TRUE(InputManager::GetButtonDown("Jump"));
    // The button is still held, so this must not start a second press; if it did, GetButtonDown
    // would be true again in F + 2.
    InputManager::SetButtonDown("Jump");  // a press of a held button moves nothing
    StepFrame();                          // F + 2
    EXPECT_FALSE(InputManager::GetButtonDown("Jump"));
    EXPECT_TRUE(InputManager::GetButton("Jump"));
    InputManager::SetButtonUp("Jump");  // frame G
    // The release follows the same rule as the press: up shows in the frame after the call and
    // lasts for that one frame.
    EXPECT_FALSE(InputManager::GetButtonUp("Jump"));
    StepFrame();
    EXPECT_TRUE(InputManager::GetButtonUp("Jump"));
    EXPECT_FALSE(InputManager::GetButton("Jump"));
    StepFrame();
    EXPECT_FALSE(InputManager::GetButtonUp("Jump"));

    InputManager::SetUseMobileInputOnNonMobile(false);
    InputManager::SetButtonDown("Reload");
    StepFrame();
    EXPECT_FALSE(InputManager::GetButton("Reload")) << "a desktop without mobile mode reads no on-screen control";

    // For an on-screen axis the raw value is the sign alone, however small the amount: -0.01 gives
    // -1. A stick behaves differently and returns its value.
    const struct {
        float value;
        float raw;
    } signs[] = {{0.3f, 1.0f}, {-0.01f, -1.0f}, {0.0f, 0.0f}};
    InputManager::SetUseMobileInputOnNonMobile(true);
    for (const auto& s : signs) {
        // No frame is stepped between writing and reading, as an axis value is valid at once,
        // unlike the press of a button.
        InputManager::SetAxis("Pinch", s.value);
        EXPECT_EQ(InputManager::GetAxis("Pinch", true), s.raw) << s.value;
        EXPECT_EQ(InputManager::GetAxis("Pinch", false), s.value);
    }
    // An axis no one has set reads as zero and is not an error.
    EXPECT_EQ(InputManager::GetAxis("Never written", false), 0.0f);
}

TEST_F(InputManagerTest, TheModeFlagsChooseTheSources)
{
    const auto pad = inject.ConnectGamepad();
    // Slightly off zero, as a stick at rest may be. So small a value counts as rest, and the
    // on-screen 0.4 is used in its place.
    inject.GamepadAxisTo(pad, GamepadAxis::LeftX, 0.000005f);
    InputManager::SetAxis("Horizontal", 0.4f);
    InputManager::SetUseMobileInputOnNonMobile(true);
    InputManager::SetUseNonMobileInput(true);
    StepFrame();
    EXPECT_TRUE(InputManager::IsUseMobileInput() && InputManager::IsUseNonMobileInput());
    EXPECT_FLOAT_EQ(InputManager::GetAxis("Horizontal", false), 0.4f) << "a resting stick gives way";
    // Both sources now have a value, 0.7 from the stick and 0.4 from the screen; they are neither
    // added nor averaged.
    inject.GamepadAxisTo(pad, GamepadAxis::LeftX, 0.7f);
    StepFrame();
    EXPECT_NEAR(InputManager::GetAxis("Horizontal", false), 0.7f, 1e-4) << "a moved stick wins";

    // On-screen controls alone: a key button triggers every name bound to its key (C crouches and swims down).
    InputManager::SetUseNonMobileInput(false);
    inject.KeyDown(KeyCode::Space);
    StepFrame();
    EXPECT_FALSE(InputManager::GetButton("Jump")) << "the keyboard is not read";
    // Pressed by key and not by name, so the bindings are searched for each name that uses C.
    // Jump, bound to Space, stays untouched.
    InputManager::SetKeyDown(KeyCode::C);
    StepFrame();
    EXPECT_TRUE(InputManager::GetButtonDown("Crouch"));
    EXPECT_TRUE(InputManager::GetButtonDown("SwimDown"));
    EXPECT_FALSE(InputManager::GetButton("Jump"));

    // A phone never reads keyboard, mouse or gamepad, whatever the flags; its pointer is the primary touch.
    Engine::Platform::SetKind(Engine::PlatformKind::Phone);
    InputManager::SetUseNonMobileInput(true);
    EXPECT_FALSE(InputManager::IsUseNonMobileInput());
    // The stick is still held at 0.7, so reading 0.4 shows that the gamepad is left out and the
    // on-screen value remains.
    EXPECT_NEAR(InputManager::GetAxis("Horizontal", false), 0.4f, 1e-6);
    // The finger id is 3 and not 0: the touch is primary because it is the only one, not because
    // of its number.
    inject.FingerDown(3, {200, 100});
    StepFrame();
    for (int button : {0, 2})
        EXPECT_TRUE(InputManager::GetMouseButtonDown(button)) << button;
    EXPECT_EQ(InputManager::MousePosition(), glm::vec3(200, 100, 0));
    inject.FingerUp(3, {200, 100});
    StepFrame();
    // Buttons 0 and 2 were asked about the press and 1 about the release, as the single touch
    // answers for all three.
    EXPECT_TRUE(InputManager::GetMouseButtonUp(1));
}

TEST_F(InputManagerTest, ActionsAreLookedUpOncePerName)
{
    Engine::Ref<Engine::InputAction> action;
    ASSERT_TRUE(InputManager::TryGetInputAction("Fire1", action));
    // The caller gets an action that is ready to read and need not enable it.
    EXPECT_TRUE(action->Enabled()) << "found actions are enabled";
    EXPECT_FALSE(InputManager::TryGetInputAction("NoSuchAction", action));

    // A name asked for before the key bindings existed stays a miss until the next start.
    Engine::DestroyImmediate(bindings->Owner());
    InputManager::Initialize();
    EXPECT_FALSE(InputManager::TryGetInputAction("Fire2", action));
    bindings = MakeKeyBindings();
    // The settings are back, yet the stored miss still answers. The next Initialize clears it, and
    // the same name is then found.
    EXPECT_FALSE(InputManager::TryGetInputAction("Fire2", action));
    InputManager::Initialize();
    EXPECT_TRUE(InputManager::TryGetInputAction("Fire2", action));
}

TEST(KeyConvertUtils, KeyCodesAndKeysOnAUsLayout)
{
    using Engine::PhysicalKey;
    using Korvane::KeyConvertUtils::KeyCodeToKey;
    // Exclaim shares a physical key with 1, so it maps to Digit1. Codes without a keyboard key
    // here, such as F13 and the mouse buttons, give None.
    const struct {
        KeyCode code;
        PhysicalKey key;
    } cases[] = {{KeyCode::Exclaim, PhysicalKey::Digit1},
                 {KeyCode::A, PhysicalKey::A},
                 {KeyCode::Return, PhysicalKey::Enter},
                 {KeyCode::AltGr, PhysicalKey::RightAlt},
                 {KeyCode::KeypadEnter, PhysicalKey::NumpadEnter},
                 {KeyCode::F13, PhysicalKey::None},
                 {KeyCode::Mouse0, PhysicalKey::None}};
    for (const auto& c : cases)
        EXPECT_EQ(KeyCodeToKey(c.code), c.key) << static_cast<int>(c.code);
    // The way back is not an exact inverse: Exclaim leads to Digit1, but Digit1 leads to Alpha1,
    // the key without Shift.
    EXPECT_EQ(Korvane::KeyConvertUtils::KeyToKeyCode(PhysicalKey::Digit1), KeyCode::Alpha1);
    EXPECT_EQ(Korvane::KeyConvertUtils::KeyToKeyCode(PhysicalKey::ContextMenu), KeyCode::None);
    // Mouse buttons fill the codes 323 to 329; the loop goes one further at both ends to catch a
    // bound that is off by one.
    for (int code = 322; code <= 330; ++code)
        EXPECT_EQ(Korvane::KeyConvertUtils::IsMouseButton(static_cast<KeyCode>(code)), code >= 323 && code <= 329);
}

}  // namespace input_manager_test
}  // namespace ControlInputTest
