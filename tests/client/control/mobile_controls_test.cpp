/*
 * Plays the on-screen controls with injected fingers and reads the outcome back through the static
 * InputManager, by axis and button name. The fixture switches the platform to a phone, loads the
 * controls screen and keeps the joystick and the swipe area at hand. Its Down, Move and Up helpers
 * inject one finger event and then step one frame, so a check after them sees the event handled.
 * The finger id ties a press to its later moves and release, and different ids hold several
 * controls at once. Next to axis and button values, the tests check which pointer ids are claimed,
 * because a claimed finger must not work a second control.
 */
#include "client/control/input/base_mobile_input_toggle.h"
#include "client/control/input/mobile_input_button.h"
#include "client/control/input/mobile_movement_joystick.h"
#include "client/control/input/mobile_swipe_area.h"
#include "control_input_fixture.h"
#include "engine/scene/find_objects.h"

#include <gtest/gtest.h>

namespace ControlInputTest {
namespace mobile_controls_test {

using Korvane::InputManager;

/// The authored on-screen controls on a 1280 x 720 phone screen, worked by injected fingers.
class MobileControls : public ControlInputFixture {
protected:
    void SetUp() override
    {
        ControlInputFixture::SetUp();
        // The kind is set before the screen loads: the last test shows that the layout is not to
        // be found on a desktop without mobile test mode, and the two lookups below need it.
        Engine::Platform::SetKind(Engine::PlatformKind::Phone);
        LoadScreen(R"([{"template": "ui/control/mobile_controls.json"}])");
        joystick = Engine::FindObjectOfType<Korvane::MobileMovementJoystick>();
        // A fatal assertion in SetUp keeps the test body from running, so the tests use joystick
        // and swipe without checking them again.
        ASSERT_TRUE(joystick);
        swipe = Engine::FindObjectOfType<Korvane::MobileSwipeArea>();
        ASSERT_TRUE(swipe);
    }

    static float Axis(const char* name) { return InputManager::GetAxis(name, false); }
    static Engine::Ref<Engine::SceneObject> Control(const char* name)
    {
        return Engine::Testing::UIDriver::FindByPath(std::string("Screen/MobileControls/Layout/") + name);
    }
    // Dereferences the lookup unchecked, so the name must belong to a control that can be found at
    // that moment. A test that hides a control takes its position first.
    static glm::vec2 At(const char* name) { return Engine::Testing::UIDriver::CenterOf(*Control(name)); }

    // The frame belongs to the helper: two Down calls in a row are two frames, not two touches in
    // the same frame.
    void Down(std::int64_t finger, glm::vec2 at)
    {
        inject.FingerDown(finger, at);
        StepFrame();
    }
    void Move(std::int64_t finger, glm::vec2 to)
    {
        inject.FingerMove(finger, to);
        StepFrame();
    }
    void Up(std::int64_t finger, glm::vec2 at)
    {
        inject.FingerUp(finger, at);
        StepFrame();
    }

    Engine::Ref<Korvane::MobileMovementJoystick> joystick;
    Engine::Ref<Korvane::MobileSwipeArea> swipe;
    /// The joystick's resting handle.
    const glm::vec2 stick{224.0f, 228.0f};
};

TEST_F(MobileControls, TwoFingersMoveAndFireAtOnce)
{
    // Finger 0 stays on the stick until the last lines, so the whole press and release of Fire by
    // finger 1 happens under a held stick.
    Down(0, stick);
    EXPECT_TRUE(joystick->IsDragging());
    Down(1, At("Fire"));
    EXPECT_TRUE(InputManager::GetButton("Fire1"));
    EXPECT_FALSE(InputManager::GetButtonDown("Fire1")) << "down is read in the frame after the press";
    StepFrame();
    EXPECT_TRUE(InputManager::GetButtonDown("Fire1"));

    Move(0, stick + glm::vec2(300.0f, 0.0f));  // past the range: the stick stops at its edge
    EXPECT_FLOAT_EQ(Axis("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(Axis("Vertical"), 0.0f);
    // 55 units give 0.5, so the full range is 110 units. The 300 units of the move before are cut
    // to that range, which is why the axis read exactly 1.
    Move(0, stick + glm::vec2(0.0f, 55.0f));  // half the range up
    EXPECT_NEAR(Axis("Horizontal"), 0.0f, 1e-5);
    EXPECT_NEAR(Axis("Vertical"), 0.5f, 1e-5);
    // No finger event arrives in these frames. The axis must not fall back to zero just because
    // the thumb rests.
    StepFrames(3);
    EXPECT_NEAR(Axis("Vertical"), 0.5f, 1e-5) << "a resting thumb keeps its value";
    EXPECT_EQ(Axis("Mouse X"), 0.0f) << "neither finger swipes the camera";

    // The release shows in two steps, like the press: GetButton is false at once, and GetButtonUp
    // is true one frame later.
    Up(1, At("Fire"));
    EXPECT_FALSE(InputManager::GetButton("Fire1"));
    StepFrame();
    EXPECT_TRUE(InputManager::GetButtonUp("Fire1"));
    EXPECT_NEAR(Axis("Vertical"), 0.5f, 1e-5) << "the stick is still held";
    Up(0, stick + glm::vec2(0.0f, 55.0f));
    EXPECT_EQ(Axis("Vertical"), 0.0f);
    EXPECT_TRUE(InputManager::TouchedPointerIds().empty());
}

TEST_F(MobileControls, DisablingAHeldButtonReleasesItAndAnIdleOneDropsNoClaim)
{
    // The position is kept because the control is switched off below, while the finger still has
    // to be lifted at that place.
    const glm::vec2 fire = At("Fire");
    Down(0, stick);
    Down(1, fire);
    ASSERT_TRUE(InputManager::GetButton("Fire1"));
    Control("Jump")->SetActive(false);  // idle: nothing to release, and the others keep their claims
    EXPECT_EQ(InputManager::FindSimulateButton("Jump"), nullptr);
    // The two claims are finger 0 on the stick and finger 1 on Fire. Hiding the idle Jump must not
    // touch either of them.
    EXPECT_EQ(InputManager::TouchedPointerIds().size(), 2u);

    Control("Fire")->SetActive(false);
    EXPECT_FALSE(InputManager::GetButton("Fire1")) << "fire stops with the control";
    StepFrame();
    EXPECT_TRUE(InputManager::GetButtonUp("Fire1"));
    // The claim goes with the control although the finger is still down on the screen.
    EXPECT_FALSE(InputManager::PointerClaimer(1));
    EXPECT_TRUE(InputManager::PointerClaimer(0)) << "the stick's finger is still claimed";
    Up(1, fire);
    StepFrame();
    EXPECT_FALSE(InputManager::GetButtonUp("Fire1")) << "the finger's later release adds nothing";
}

TEST_F(MobileControls, SimulatedClickPressesWithoutAClaimAndReleasesAFrameLater)
{
    auto reload = Control("Reload")->GetComponent<Korvane::MobileInputButton>();
    // A simulated click has no finger behind it, so the button counts as pressed while the list of
    // touched pointers stays empty.
    reload->SimulateClick();
    EXPECT_TRUE(InputManager::GetButton("Reload"));
    EXPECT_TRUE(InputManager::TouchedPointerIds().empty());
    StepFrame();
    StepFrame();
    const auto* button = InputManager::FindSimulateButton("Reload");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->Pressed());
    // Both frame numbers are kept by the button: a press in frame N has to be followed by a
    // release in frame N + 1, neither in the same frame nor later.
    EXPECT_EQ(button->releasedFrame, button->lastPressedFrame + 1);
    EXPECT_FALSE(reload->IsHeld());
    // A finger can use the button again afterwards.
    Down(2, At("Reload"));
    EXPECT_TRUE(InputManager::GetButton("Reload"));
    Up(2, At("Reload"));
    EXPECT_FALSE(InputManager::GetButton("Reload"));
}

TEST_F(MobileControls, TheReleaseOfAHeldStickAlwaysWritesZero)
{
    Down(0, stick);
    Move(0, stick + glm::vec2(300.0f, 0.0f));
    ASSERT_FLOAT_EQ(Axis("Horizontal"), 1.0f);
    // The stick is switched off in the middle of a drag. The next move to the far left would write
    // -1 if drags still counted, so the unchanged 1 proves that it was ignored.
    joystick->SetInteractable(false);
    Move(0, stick + glm::vec2(-300.0f, 0.0f));
    EXPECT_FLOAT_EQ(Axis("Horizontal"), 1.0f) << "a stick that is not interactable writes no drag";
    // The release has to get through even now. Otherwise the axis would keep its 1 and the
    // character would run on with no finger down.
    Up(0, stick);
    EXPECT_EQ(Axis("Horizontal"), 0.0f) << "the character stops";
}

TEST_F(MobileControls, DisablingAHeldStickReleasesItsAxesAndButtons)
{
    // With useButtons set, the named keys are held along with the drag, so the release has a
    // button to let go of as well as two axes.
    joystick->useButtons = true;
    joystick->buttonKeyNames = {"Sprint"};
    Down(0, stick);
    Move(0, stick + glm::vec2(0.0f, -300.0f));
    ASSERT_FLOAT_EQ(Axis("Vertical"), -1.0f);
    ASSERT_TRUE(InputManager::GetButton("Sprint"));
    // No finger is lifted here: hiding the stick alone must zero the axis, release Sprint and give
    // up the claim, all without another frame.
    joystick->Owner().SetActive(false);
    EXPECT_EQ(Axis("Vertical"), 0.0f);
    EXPECT_FALSE(InputManager::GetButton("Sprint"));
    EXPECT_TRUE(InputManager::TouchedPointerIds().empty());
}

TEST_F(MobileControls, ReleasingInTheLockZoneKeepsMovingUntilTheNextTouch)
{
    // The toggle keys are held while the stick is locked, which makes Sprint a second sign of the
    // lock beside the axis.
    joystick->toggleKeyNames = {"Sprint"};
    Down(0, stick);
    Move(0, stick + glm::vec2(5.0f, 100.0f));  // about 87 degrees, 100 units from the start
    const Engine::Ref<Engine::SceneObject> lock = Control("Joystick/LockSign");
    ASSERT_TRUE(lock);
    EXPECT_TRUE(lock->ActiveSelf()) << "the lock sign shows";
    Up(0, stick + glm::vec2(5.0f, 100.0f));
    EXPECT_TRUE(joystick->IsToggled());
    // The release point (5, 100) would read about 0.05 and 0.91 on a range of 110. The locked
    // stick reads 0 and 1 instead, so the lock writes its own direction and does not keep the last
    // drag.
    StepFrames(5);
    EXPECT_NEAR(Axis("Vertical"), 1.0f, 1e-4) << "moving toward the lock sign with no finger down";
    EXPECT_NEAR(Axis("Horizontal"), 0.0f, 1e-4);
    EXPECT_TRUE(InputManager::GetButton("Sprint"));
    EXPECT_TRUE(Control("Joystick/LockedSign")) << "the locked sign shows";

    Down(0, stick);
    EXPECT_FALSE(joystick->IsToggled()) << "the next touch ends the lock";
    StepFrame();
    EXPECT_FALSE(InputManager::GetButton("Sprint"));
    Up(0, stick);

    // A locked stick that is disabled stops too.
    Down(0, stick);
    // Straight up by 100 units ends in the lock zone again, this time to check that hiding a
    // locked stick stops the axis and the key with no touch involved.
    Move(0, stick + glm::vec2(0.0f, 100.0f));
    Up(0, stick + glm::vec2(0.0f, 100.0f));
    ASSERT_TRUE(joystick->IsToggled());
    StepFrame();
    joystick->Owner().SetActive(false);
    EXPECT_EQ(Axis("Vertical"), 0.0f);
    EXPECT_FALSE(InputManager::GetButton("Sprint"));
}

TEST_F(MobileControls, SwipeTurnsTheCameraButNotFromAButton)
{
    const glm::vec2 start{800.0f, 400.0f};
    Down(3, start);
    Move(3, start + glm::vec2(60.0f, 0.0f));
    Move(3, start + glm::vec2(120.0f, 0.0f));
    EXPECT_GT(Axis("Mouse X"), 0.0f);
    EXPECT_TRUE(InputManager::IsDraggingMobileInput());
    StepFrame();
    // The swipe axis carries the finger's movement in a frame, not its distance from the start, so
    // a finger that rests 120 units away reads 0.
    EXPECT_EQ(Axis("Mouse X"), 0.0f) << "a resting finger writes zero";
    Up(3, start + glm::vec2(120.0f, 0.0f));

    // The touch begins on Aim, so that button owns finger 4 for as long as it is down. Dragging it
    // 60 units left and 160 up neither turns the camera nor lets go of Fire2.
    Down(4, At("Aim"));
    Move(4, At("Aim") + glm::vec2(-30.0f, 80.0f));
    Move(4, At("Aim") + glm::vec2(-60.0f, 160.0f));
    EXPECT_EQ(Axis("Mouse X"), 0.0f);
    EXPECT_EQ(Axis("Mouse Y"), 0.0f);
    EXPECT_TRUE(InputManager::GetButton("Fire2"));
    Up(4, At("Aim") + glm::vec2(-60.0f, 160.0f));
}

TEST_F(MobileControls, SpreadingTwoFingersZoomsOutAndLiftingOneStops)
{
    Down(5, {700.0f, 400.0f});
    Down(6, {900.0f, 400.0f});
    EXPECT_FALSE(swipe->Interactable()) << "a pinch does not also swipe";
    // The fingers go from 200 units apart (700 to 900) to 250 and then 300 (650 to 950). A growing
    // gap gives a negative scroll value.
    Move(5, {650.0f, 400.0f});
    Move(6, {950.0f, 400.0f});
    EXPECT_LT(Axis("Mouse ScrollWheel"), 0.0f);
    Up(6, {950.0f, 400.0f});
    EXPECT_EQ(Axis("Mouse ScrollWheel"), 0.0f);
    // Lifting one of the two fingers ends the pinch, and the swipe area is usable again although
    // finger 5 is still down.
    EXPECT_TRUE(swipe->Interactable());
    Up(5, {650.0f, 400.0f});
}

TEST_F(MobileControls, TogglesWriteOnlyOnceFlippedAndReleaseWhenHidden)
{
    LoadScreen(R"([
        {"name": "Crouch", "components": [{"$type": "Engine.RectTransform", "anchoredPosition": [-300, 0],
          "sizeDelta": [100, 100]}, {"$type": "Engine.ImageGraphic"},
          {"$type": "Korvane.MobileInputToggle", "keyName": "Crouch"}]},
        {"name": "Zoom", "components": [{"$type": "Engine.RectTransform", "anchoredPosition": [300, 0],
          "sizeDelta": [100, 100]}, {"$type": "Engine.ImageGraphic"},
          {"$type": "Korvane.MobileInputToggleAxis", "axisName": "Zoom", "isOn": true, "axisValueWhileOn": 0.5,
           "axisValueWhenOff": -0.25}]}])");
    StepFrames(2);
    EXPECT_EQ(InputManager::FindSimulateAxis("Zoom"), nullptr) << "authored on: nothing written before a flip";
    // The toggles sit 300 units to either side of the screen centre (640, 360), so Zoom is hit at
    // 940 and Crouch at 340.
    const glm::vec2 zoom{940.0f, 360.0f};
    // Zoom starts on, so the first tap flips it off and writes -0.25, and the second flips it on
    // and writes 0.5.
    ui.Tap(zoom, 7);
    EXPECT_FLOAT_EQ(Axis("Zoom"), -0.25f);
    ui.Tap(zoom, 7);
    EXPECT_FLOAT_EQ(Axis("Zoom"), 0.5f);
    InputManager::SetAxis("Zoom", 0.0f);  // another writer of the name
    StepFrame();
    EXPECT_FLOAT_EQ(Axis("Zoom"), 0.5f) << "rewritten every frame while on";

    ui.Tap({340.0f, 360.0f}, 8);
    EXPECT_TRUE(InputManager::GetButton("Crouch"));
    // Crouch is on at this point. Hiding the toggle has to release the key at once, since nobody
    // could tap a hidden toggle to do it.
    Engine::Testing::UIDriver::FindByPath("Screen/Crouch")->SetActive(false);
    EXPECT_FALSE(InputManager::GetButton("Crouch")) << "a hidden toggle holds nothing";
}

TEST_F(MobileControls, ShownOnlyWithOnScreenControlsInUse)
{
    // With an empty name the path ends at the layout itself, so this checks that the whole layout
    // is there on a phone.
    EXPECT_TRUE(Control(""));
    Engine::Platform::SetKind(Engine::PlatformKind::Desktop);
    StepFrame();
    EXPECT_FALSE(Engine::Testing::UIDriver::FindByPath("Screen/MobileControls/Layout"));
    InputManager::SetUseMobileInputOnNonMobile(true);
    StepFrame();
    EXPECT_TRUE(Engine::Testing::UIDriver::FindByPath("Screen/MobileControls/Layout")) << "mobile test mode";
}

}  // namespace mobile_controls_test
}  // namespace ControlInputTest
