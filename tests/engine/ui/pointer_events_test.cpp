/*
 * Checks how mouse and finger input turns into pointer events, clicks and selection. A test places
 * buttons or recorders on the canvas, steps a frame, and then acts through the UI driver at
 * positions given relative to the canvas centre. Recorders write entries such as "Source:down"
 * into one shared log, so the order of events across several objects can be compared as a single
 * list. The last tests destroy or replace parts of the event system, one of them from within a
 * click.
 */
#include "controls_fixture.h"
#include "engine/ui/canvas_group.h"

#include <gtest/gtest.h>

namespace UITest {

using Strings = std::vector<std::string>;

class PointerEventsTest : public ControlsFixture {};

TEST_F(PointerEventsTest, ClickGoesToThePressedObjectWithItsButton)
{
    Engine::Button& button = Make<Engine::Button>("OK", {100, 40}, {0, 0});
    int clicks = 0;
    button.onClick.AddListener(button, [&] { ++clicks; });
    StepFrame();

    ui.Click("OK");
    EXPECT_EQ(clicks, 1);
    ui.Click("OK", 1);
    EXPECT_EQ(clicks, 1) << "a right click does not press a button";

    // Pressed on the button, released elsewhere: no click.
    ui.MoveTo(At({0, 0}));
    // The press lands on the button, which reaches 50 pixels sideways and 20 up and down from the
    // centre. The release at (300, 200) is well outside, and a click needs both on the same
    // object.
    ui.Injector().MouseDown(0);
    ui.Step();
    ui.MoveTo(At({300, 200}));
    ui.Injector().MouseUp(0);
    ui.Step();
    EXPECT_EQ(clicks, 1);

    button.SetInteractable(false);
    ui.Click("OK");
    EXPECT_EQ(clicks, 1) << "not interactable";
    // The button's own flag is turned on again before the group is added, so the next refusal
    // comes from the group alone.
    button.SetInteractable(true);
    Engine::CanvasGroup& group = canvas->Owner().AddComponent<Engine::CanvasGroup>();
    group.SetInteractable(false);
    EXPECT_FALSE(button.IsInteractable()) << "the wider test sees the fade group";
    ui.Click("OK");
    EXPECT_EQ(clicks, 1);
    // Interaction is allowed again first; otherwise the missing click below would not show that
    // the listener was removed.
    group.SetInteractable(true);

    button.onClick.RemoveAllListeners();
    ui.Click("OK");
    EXPECT_EQ(clicks, 1) << "listeners removed";

    EventRecorder& recorder = MakeRecorder("Recorder", {100, 40}, {200, 0});
    StepFrame();
    // A recorder gets the full sequence for a right click too. The event carries its button, and
    // it is the Button control that ignores the right one.
    ui.Click(At({200, 0}), 1);
    EXPECT_EQ(recorder.lastButton, Engine::PointerButton::Right);
    EXPECT_EQ(*log, (Strings{"Recorder:enter", "Recorder:down", "Recorder:up", "Recorder:click"}));
}

TEST_F(PointerEventsTest, DropReachesTheTargetBeforeTheSourceEndsItsDrag)
{
    EventRecorder& source = MakeRecorder("Source", {100, 100}, {-200, 0});
    MakeRecorder("Target", {100, 100}, {200, 0});
    StepFrame();

    // 400 pixels in 4 steps make four drag events of 100 pixels each, which is the delta checked
    // below.
    ui.Drag(At({-200, 0}), At({200, 0}), 4);
    Strings pointerSteps;
    // Enter and exit entries are left out, so the comparison covers the order of press, drag and
    // drop alone.
    for (const std::string& entry : *log)
        if (entry.find("enter") == std::string::npos && entry.find("exit") == std::string::npos)
            pointerSteps.push_back(entry);
    // The drop comes between the release and the end of the drag, so the source's end handler can
    // already see what the target did with it. A finished drag gives the source no click.
    EXPECT_EQ(pointerSteps, (Strings{"Source:down", "Source:begin", "Source:drag", "Source:drag", "Source:drag",
                                     "Source:drag", "Source:up", "Target:drop", "Source:end"}));
    EXPECT_EQ(source.lastDelta, glm::vec2(100, 0)) << "each step moved a quarter of 400 pixels";
    EXPECT_EQ(source.lastPosition, At({200, 0}));
    Engine::Ref<EventRecorder> target =
        Engine::Testing::UIDriver::FindByPath("Canvas/Target")->GetComponent<EventRecorder>();
    EXPECT_EQ(target->droppedObject.Get(), &source.Owner()) << "the drop names the dragged object";

    // A move inside the drag threshold is still a click.
    log->clear();
    // The log was cleared, so the counts belong to this gesture. It moves 5 pixels, too little to
    // begin a drag.
    ui.Drag(At({-200, 0}), At({-195, 0}), 1);
    EXPECT_EQ(std::count(log->begin(), log->end(), "Source:begin"), 0);
    EXPECT_EQ(std::count(log->begin(), log->end(), "Source:click"), 1);
}

TEST_F(PointerEventsTest, FingersKeepTheirIdsAndAKeptEventFollowsItsPointer)
{
    EventRecorder& left = MakeRecorder("Left", {100, 100}, {-200, 0});
    EventRecorder& right = MakeRecorder("Right", {100, 100}, {200, 0});
    StepFrame();

    // The ids are neither consecutive nor in ascending order, so a module that numbered fingers
    // itself would fail here.
    ui.Injector().FingerDown(7, At({-200, 0}));
    ui.Injector().FingerDown(3, At({200, 0}));
    ui.Step();
    // Stops the test here if a recorder has kept no event, since the lines below dereference both.
    ASSERT_TRUE(left.kept && right.kept);
    EXPECT_EQ(left.kept->pointerId, 7);
    EXPECT_EQ(right.kept->pointerId, 3);

    // The finger moves by (6, 5), which is still short of a drag: the release further down is
    // counted as a click.
    ui.Injector().FingerMove(7, At({-194, 5}));
    ui.Step();
    EXPECT_EQ(left.kept->position, At({-194, 5})) << "the kept event shows the latest position";
    EXPECT_EQ(right.kept->position, At({200, 0}));
    EXPECT_EQ(left.kept->pointerId, 7);

    ui.Injector().FingerUp(7, At({-194, 5}));
    ui.Injector().FingerUp(3, At({200, 0}));
    ui.Step();
    EXPECT_EQ(std::count(log->begin(), log->end(), "Left:click"), 1);
    EXPECT_EQ(std::count(log->begin(), log->end(), "Right:click"), 1);
    EXPECT_EQ(std::count(log->begin(), log->end(), "Left:exit"), 1) << "a lifted finger leaves";
}

TEST_F(PointerEventsTest, QueriesOfPointerAndSelectionAndNoEventSystem)
{
    Engine::Button& button = Make<Engine::Button>("OK", {100, 40}, {0, 0});
    StepFrame();
    ui.MoveTo(At({0, 0}));
    EXPECT_TRUE(Engine::EventSystem::IsPointerOverUI());
    EXPECT_TRUE(eventSystem->IsPointerOverGameObject());
    ui.MoveTo(At({300, 250}));
    EXPECT_FALSE(Engine::EventSystem::IsPointerOverUI());
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject());

    ui.Click("OK");
    EXPECT_EQ(eventSystem->CurrentSelectedGameObject().Get(), &button.Owner());
    EXPECT_EQ(button.CurrentSelectionState(), Engine::SelectionState::Selected);
    ui.Click(At({300, 250}));
    EXPECT_FALSE(eventSystem->CurrentSelectedGameObject()) << "a press on nothing clears the selection";
    button.Select();
    EXPECT_EQ(eventSystem->CurrentSelectedGameObject().Get(), &button.Owner());
    // An empty Ref is the way to clear the selection from code.
    eventSystem->SetSelectedGameObject({});
    EXPECT_FALSE(eventSystem->CurrentSelectedGameObject());

    // Without an event system nothing receives events, and the queries answer no.
    int clicks = 0;
    button.onClick.AddListener(button, [&] { ++clicks; });
    // The event system's whole object goes at once, and its input module with it.
    Engine::DestroyImmediate(eventSystem->Owner());
    EXPECT_FALSE(Engine::EventSystem::Current());
    ui.Click("OK");
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(Engine::EventSystem::IsPointerOverUI());
    // No check follows. The call just has to return when there is no event system to hold the
    // selection.
    button.Select();
}

TEST_F(PointerEventsTest, AClickThatReplacesTheWholeScreenEndsTheInputPassQuietly)
{
    // A button that signs out loads another scene at once: the event system and its module go with the old one,
    // within their own pass. The pass stops there, and nothing in it is used once destroyed.
    Engine::Button& button = Make<Engine::Button>("OK", {100, 40}, {0, 0});
    int clicks = 0;
    button.onClick.AddListener(button, [&] {
        ++clicks;
        // This runs inside the click, while the input pass that raised it is still on the call
        // stack.
        Engine::DestroyImmediate(eventSystem->Owner());
    });
    StepFrame();
    ui.Click("OK");
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Engine::EventSystem::Current());
    // One more frame runs without an event system, to show that the pass left nothing behind that
    // a later frame would use.
    StepFrame();
}

TEST_F(PointerEventsTest, TheInputModuleCanBeReplaced)
{
    Engine::Button& button = Make<Engine::Button>("OK", {100, 40}, {0, 0});
    int clicks = 0;
    button.onClick.AddListener(button, [&] { ++clicks; });
    StepFrame();
    // The old module is destroyed before the new one is added, and the frame after that lets the
    // event system take up the replacement.
    Engine::DestroyImmediate(*eventSystem->Owner().GetComponent<Engine::StandardInputModule>());
    eventSystem->Owner().AddComponent<Engine::TouchInputModule>();
    StepFrame();
    EXPECT_TRUE(eventSystem->CurrentInputModule().As<Engine::TouchInputModule>());

    ui.Click("OK");
    EXPECT_EQ(clicks, 0) << "the touch module ignores the mouse";
    ui.Tap("OK");
    EXPECT_EQ(clicks, 1);
}

}  // namespace UITest
