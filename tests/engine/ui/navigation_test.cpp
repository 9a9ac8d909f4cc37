/*
 * Drives a small grid of buttons by keyboard and gamepad and checks which one ends up selected.
 * SetUp leaves A selected, so a test starts from the top left corner. Input goes through the
 * injector and takes effect when a frame is stepped; the result is read back from the event system
 * by object name. The last test mostly asks the buttons for their neighbours directly, which shows
 * the search apart from the input.
 */
#include "controls_fixture.h"
#include "engine/ui/canvas_group.h"

#include <gtest/gtest.h>

namespace UITest {

/// A 2 x 2 grid of buttons: A B over C D.
class NavigationTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        a = Engine::Ref<Engine::Button>(Make<Engine::Button>("A", {80, 40}, {-60, 40}));
        b = Engine::Ref<Engine::Button>(Make<Engine::Button>("B", {80, 40}, {60, 40}));
        c = Engine::Ref<Engine::Button>(Make<Engine::Button>("C", {80, 40}, {-60, -40}));
        d = Engine::Ref<Engine::Button>(Make<Engine::Button>("D", {80, 40}, {60, -40}));
        StepFrame();
        a->Select();
    }

    // An empty selection gives an empty string, so a lost selection fails a comparison by name
    // instead of dereferencing an empty Ref.
    std::string Selected() const
    {
        Engine::Ref<Engine::SceneObject> selected = eventSystem->CurrentSelectedGameObject();
        return selected ? selected->Name() : "";
    }

    /// A key press held for one frame.
    void Press(Engine::KeyCode key)
    {
        // Down and up get a step of their own. The key is released before the next press begins,
        // so two presses count as two moves and not as one held key.
        ui.Injector().KeyDown(key);
        ui.Step();
        ui.Injector().KeyUp(key);
        ui.Step();
    }
    void PressPad(std::int32_t pad, Engine::GamepadButton button)
    {
        ui.Injector().GamepadButtonDown(pad, button);
        ui.Step();
        ui.Injector().GamepadButtonUp(pad, button);
        ui.Step();
    }

    Engine::Ref<Engine::Button> a;
    Engine::Ref<Engine::Button> b;
    Engine::Ref<Engine::Button> c;
    Engine::Ref<Engine::Button> d;
};

TEST_F(NavigationTest, ArrowKeysAndTheGamepadMoveTheSelectionAndSubmit)
{
    Press(Engine::KeyCode::RightArrow);
    EXPECT_EQ(Selected(), "B");
    Press(Engine::KeyCode::DownArrow);
    EXPECT_EQ(Selected(), "D");
    // D is in the bottom row. With no neighbour below, the selection stays where it was and is not
    // cleared.
    Press(Engine::KeyCode::DownArrow);
    EXPECT_EQ(Selected(), "D") << "nothing below";
    EXPECT_EQ(d->CurrentSelectionState(), Engine::SelectionState::Selected);
    EXPECT_EQ(a->CurrentSelectionState(), Engine::SelectionState::Normal);

    const std::int32_t pad = ui.Injector().ConnectGamepad(4);
    ui.Step();
    PressPad(pad, Engine::GamepadButton::DpadLeft);
    EXPECT_EQ(Selected(), "C");
    // A positive LeftY means up, so C leads to A. Setting the axis back to 0 ends the push, as a
    // key release would.
    ui.Injector().GamepadAxisTo(pad, Engine::GamepadAxis::LeftY, 1.0f);
    ui.Step();
    ui.Injector().GamepadAxisTo(pad, Engine::GamepadAxis::LeftY, 0.0f);
    ui.Step();
    EXPECT_EQ(Selected(), "A") << "the stick moves too";

    int clicks = 0;
    a->onClick.AddListener(*a, [&] { ++clicks; });
    Press(Engine::KeyCode::Return);
    PressPad(pad, Engine::GamepadButton::South);
    EXPECT_EQ(clicks, 2) << "Return and the south button submit";

    // The switch covers moving and submitting alike: otherwise Right would select B, and Return
    // would reach a button.
    eventSystem->SetSendNavigationEvents(false);
    Press(Engine::KeyCode::RightArrow);
    Press(Engine::KeyCode::Return);
    EXPECT_EQ(Selected(), "A") << "navigation switched off";
    EXPECT_EQ(clicks, 2);
}

TEST_F(NavigationTest, HeldDirectionRepeatsAfterTheDelay)
{
    // E continues the top row at x = 180, after A at -60 and B at 60, so a held Right has a second
    // place to go.
    Engine::Button& e = Make<Engine::Button>("E", {80, 40}, {180, 40});
    StepFrame();
    ui.Injector().KeyDown(Engine::KeyCode::RightArrow);
    ui.Step();
    EXPECT_EQ(Selected(), "B");
    StepFrames(10);  // 0.2 s: still within the repeat delay.
    EXPECT_EQ(Selected(), "B");
    // Another 0.4 s passes the delay. E is the last in its row, so further repeats find nothing
    // and the check does not depend on the exact repeat rate.
    StepFrames(20);
    EXPECT_EQ(Selected(), "E");
    ui.Injector().KeyUp(Engine::KeyCode::RightArrow);
    ui.Step();
    (void)e;
}

TEST_F(NavigationTest, ModesExplicitNeighboursWrapAndDisabledControls)
{
    Engine::Navigation explicitUp;
    explicitUp.mode = Engine::NavigationMode::Explicit;
    // By position the right neighbour of A would be B. Naming D makes the explicit link visible in
    // the result.
    explicitUp.selectOnRight = d;
    a->SetNavigation(explicitUp);
    EXPECT_EQ(a->FindSelectableOnRight().Get(), d.Get());
    EXPECT_FALSE(a->FindSelectableOnDown()) << "explicit: only what is given";
    Press(Engine::KeyCode::RightArrow);
    EXPECT_EQ(Selected(), "D");

    Engine::Navigation vertical;
    vertical.mode = Engine::NavigationMode::Vertical;
    d->SetNavigation(vertical);
    EXPECT_FALSE(d->FindSelectableOnLeft()) << "vertical mode has no sideways neighbours";
    EXPECT_EQ(d->FindSelectableOnUp().Get(), b.Get());
    EXPECT_FALSE(d->FindSelectableOnDown());
    // The changed struct is handed over again with SetNavigation. D is at the bottom of its
    // column, so going down comes out at the top, at B.
    vertical.wrapAround = true;
    d->SetNavigation(vertical);
    EXPECT_EQ(d->FindSelectableOnDown().Get(), b.Get()) << "wraps to the far end";

    b->SetInteractable(false);
    EXPECT_EQ(c->FindSelectableOnUp().Get(), a.Get());
    EXPECT_EQ(a->CurrentSelectionState(), Engine::SelectionState::Normal);
    EXPECT_EQ(b->CurrentSelectionState(), Engine::SelectionState::Disabled);
    // This one frame lasts as long as the fade, so the tint has arrived at its end colour when it
    // is read.
    StepFrame(b->Colors().fadeDuration);
    EXPECT_EQ(b->TargetGraphic()->Color(), b->Colors().disabledColor) << "the tint shows the state after its fade";
    Engine::Navigation none;
    none.mode = Engine::NavigationMode::None;
    c->SetNavigation(none);
    // D is still in vertical mode, but a search by direction vector runs all the same. With C out
    // and B disabled, A at the upper left is what remains.
    EXPECT_EQ(d->FindSelectable({-1, 0, 0}).Get(), a.Get()) << "C takes no navigation, so the search passes it";

    // A fade group that forbids interaction takes its controls out of the search.
    b->SetInteractable(true);
    Engine::SceneObject& panel = Engine::CreateObject("Panel", canvas->GetTransform());
    panel.AddComponent<Engine::RectTransform>().StretchToParent();
    // Keeping the world place leaves B above D. Its own flag is on again, so the group alone is
    // what takes it out of the search.
    b->GetTransform().SetParent(&panel.GetTransform(), true);
    panel.AddComponent<Engine::CanvasGroup>().SetInteractable(false);
    EXPECT_FALSE(b->IsInteractable());
    EXPECT_EQ(d->FindSelectableOnUp().Get(), a.Get()) << "B is passed over";
}

}  // namespace UITest
