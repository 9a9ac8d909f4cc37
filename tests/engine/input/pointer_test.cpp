/*
 * Feeds mouse, touch, text, gamepad and window events through the injector and checks what Input
 * reports after the next step. Positions and held buttons carry over between frames, while deltas,
 * scroll, typed text and the pointer event list cover one frame only. Cursor and text entry state
 * is set by direct calls and can be read back without a step. The last test covers window events,
 * including the quit request that Application reports.
 */
#include "engine/scene/application.h"
#include "input_fixture.h"

#include <gtest/gtest.h>

namespace Engine::Testing {
namespace {

using Pointer = InputTest;

TEST_F(Pointer, MouseReportsPixelsWithYUpAndThisEventsDelta)
{
    // Places the pointer first, so that the deltas below count from (100, 500).
    inject.MouseMove({100, 500});
    StepFrame();
    EXPECT_EQ(Input::MousePosition(), glm::vec3(100, 500, 0));
    // Pressed before the moves, since events keep their order and only moves that follow the press
    // count as dragging.
    inject.MouseDown(0);
    inject.MouseMove({110, 480});
    inject.MouseMove({130, 470});
    StepFrame();
    EXPECT_EQ(Input::MouseDelta(), glm::vec2(30, -30)) << "the frame's movement is the sum";
    const auto events = Input::PointerEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, PointerEventKind::Down);
    // Each event keeps the position it happened at: the press stays at (100, 500) although the
    // frame ends at (130, 470).
    EXPECT_EQ(events[0].position, glm::vec2(100, 500));
    EXPECT_EQ(events[1].kind, PointerEventKind::Move);
    EXPECT_TRUE(events[1].anyButtonHeld) << "a move with a button held is a drag step";
    EXPECT_EQ(events[1].delta, glm::vec2(10, -20));
    EXPECT_EQ(events[2].delta, glm::vec2(20, -10));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    inject.MouseUp(0);
    StepFrame();
    ASSERT_EQ(Input::PointerEvents().size(), 1u);
    EXPECT_EQ(Input::PointerEvents()[0].kind, PointerEventKind::Up);
    // The release is injected without a position and takes the last one known.
    EXPECT_EQ(Input::PointerEvents()[0].position, glm::vec2(130, 470));
    EXPECT_EQ(Input::MouseDelta(), glm::vec2(0, 0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    inject.Scroll({0, 2});
    StepFrame();
    EXPECT_EQ(Input::MouseScrollDelta(), glm::vec2(0, 2));
    StepFrame();
    EXPECT_EQ(Input::MouseScrollDelta(), glm::vec2(0, 0));
}

TEST_F(Pointer, TouchesKeepTheirPhasesAndThePrimaryIsTheFirstDown)
{
    EXPECT_FALSE(Input::PrimaryTouch().has_value());
    inject.FingerDown(7, {200, 100});
    StepFrame();
    inject.FingerDown(3, {400, 300});
    inject.FingerMove(7, {220, 130});
    StepFrame();
    // Stops the test if the touches are missing, because PrimaryTouch is empty without one and is
    // dereferenced next.
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::PrimaryTouch()->fingerId, 7);
    // Index 0 stays with finger 7, which went down first, even though finger 3's event came before
    // this move.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_NEAR(Input::GetTouch(0).position.x, 220, 0.01);
    EXPECT_NEAR(Input::GetTouch(0).position.y, 130, 0.01);
    EXPECT_NEAR(Input::GetTouch(0).deltaPosition.y, 30, 0.01);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_THROW(Input::GetTouch(2), std::out_of_range);

    inject.FingerUp(7, {220, 130});
    StepFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended) << "an ended touch is seen for one frame";
    // The ended touch keeps its place for this frame, so finger 3 is still at index 1. On the next
    // step it moves up and becomes the primary.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    StepFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::PrimaryTouch()->fingerId, 3);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "fingers are not the mouse";
}

TEST_F(Pointer, TextCollectsOnlyWhileAFieldTakesIt)
{
    // Text that arrives before entry starts is dropped, not kept for the field that opens later.
    inject.Text("ignored");
    StepFrame();
    EXPECT_EQ(Input::InputString(), "");
    Input::StartTextEntry({10, 10}, {200, 30});
    EXPECT_TRUE(Input::IsTextEntryActive());
    inject.Text("h\xC3\xA9");
    inject.Text("j");
    inject.Tap(KeyCode::Return);
    StepFrame();
    // The pieces are joined in order, with the two-byte UTF-8 character intact. Return shows up as
    // a key and adds nothing to the text.
    EXPECT_EQ(Input::InputString(), "h\xC3\xA9j");
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return)) << "keys still arrive while a field has focus";
    StepFrame();
    EXPECT_EQ(Input::InputString(), "");
    Input::StopTextEntry();
    EXPECT_FALSE(Input::IsTextEntryActive());
}

TEST_F(Pointer, CursorStateIsKeptWithoutAWindow)
{
    Input::SetCursorLockState(CursorLockMode::Locked);
    Input::SetCursorVisible(false);
    EXPECT_EQ(Input::CursorLockState(), CursorLockMode::Locked);
    EXPECT_FALSE(Input::CursorVisible());
    // Moves by an offset instead of to a position, and the offset comes out as the frame's delta
    // unchanged.
    inject.MouseMoveBy({5, -3});
    StepFrame();
    EXPECT_EQ(Input::MouseDelta(), glm::vec2(5, -3)) << "a locked cursor still gives deltas";
}

TEST_F(Pointer, GamepadSticksButtonsAndGyroscope)
{
    // With no gamepad connected, reads give zero or false instead of failing, so callers need not
    // check first.
    EXPECT_EQ(Input::GyroRotationRate(), glm::vec3(0.0f)) << "zero where there is none";
    EXPECT_FALSE(Input::GyroAvailable());
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), 0.0f);
    const auto pad = inject.ConnectGamepad(4);
    inject.GamepadAxisTo(pad, GamepadAxis::LeftY, 1.0f);
    inject.GamepadAxisTo(pad, GamepadAxis::RightTrigger, 0.5f);
    inject.GamepadButtonDown(pad, GamepadButton::South);
    inject.Gyro(pad, {0.5f, 0, -1});
    StepFrame();
    EXPECT_EQ(Input::GamepadCount(), 1);
    EXPECT_NEAR(Input::GetGamepadAxis(GamepadAxis::LeftY), 1.0f, 1e-4) << "up is positive";
    EXPECT_NEAR(Input::GetGamepadAxis(GamepadAxis::RightTrigger, 0), 0.5f, 1e-4);
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::South));
    // Index 1 asks for a second gamepad, which isn't there, so it reads false while the first
    // one's button is down.
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::South, 1));
    EXPECT_EQ(Input::GyroRotationRate(), glm::vec3(0.5f, 0, -1));
    inject.GamepadButtonUp(pad, GamepadButton::South);
    StepFrame();
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::South));
    inject.DisconnectGamepad(pad);
    StepFrame();
    EXPECT_EQ(Input::GamepadCount(), 0);
    // The stick was never moved back from 1, so disconnecting must discard the pad's last values.
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftY), 0.0f);
}

}  // namespace
}  // namespace Engine::Testing

namespace Engine::Testing {
namespace {

using Window = InputTest;

TEST_F(Window, ResizeFocusLossAndCloseComeThroughTheSameQueue)
{
    inject.WindowResized({1024, 768});
    inject.KeyDown(KeyCode::W);
    inject.MouseDown(1);
    StepFrame();
    EXPECT_EQ(Input::ScreenSize(), glm::ivec2(1024, 768));
    // 700 is above the fixture's height of 600 and fits only the resized screen.
    inject.MouseMove({10, 700});
    StepFrame();
    EXPECT_EQ(Input::MousePosition(), glm::vec3(10, 700, 0)) << "y up from the new height";

    // No key or button release is injected. Losing focus alone must produce the up events for
    // whatever was held.
    inject.FocusLost();
    StepFrame();
    EXPECT_FALSE(Input::GetKey(KeyCode::W)) << "keys released in another window never arrive: let go of them";
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));

    EXPECT_FALSE(Application::IsQuitting());
    // Closing only queues a request; IsQuitting changes when the step handles it.
    inject.CloseWindow();
    StepFrame();
    EXPECT_TRUE(Application::IsQuitting());
}

}  // namespace
}  // namespace Engine::Testing
