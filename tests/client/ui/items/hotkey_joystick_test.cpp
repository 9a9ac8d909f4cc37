/*
 * Checks on a simulated phone how touch drives the hotkey slots: a finger goes down, drags to aim,
 * and on release uses the slot or cancels. Setup puts three bandages in the bag, binds them to the
 * bar's second slot and gives that slot a stick. Tests inject finger steps and watch two things:
 * which slot is in use, a static value shared by the bars, and the bandage count, where 2 means
 * used and 3 means cancelled. Later tests cover the HUD's own touch slots, the view buttons, the
 * aiming slot and the plain button.
 */
#include "client/ui/items/hotkey_hud_fixture.h"

#include "client/control/input/mobile_movement_joystick.h"
#include "client/ui/items/hotkey_joysticks.h"
#include "client/ui/items/ui_character_hotkey_drop_handler.h"
#include "engine/device/platform.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/transform.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"

namespace hotkey_joystick_test {

/// On a phone: the HUD's second slot carries a hotkey joystick made from a plain stick template, and the bar has a
/// cancel area in the top left corner of the screen.
class HotkeyJoystickTest : public hotkey_hud_fixture::HotkeyHudTest {
protected:
    void SetUp() override
    {
        // Set before the base setup and before the HUD loads, so that whatever asks for the
        // platform while being built is told it is a phone.
        Engine::Platform::SetKind(Engine::PlatformKind::Phone);
        HotkeyHudTest::SetUp();
        // A failed assertion in the base SetUp returns from that method only, so this one has to
        // stop by itself before it uses a player or controller that may not exist.
        if (HasFatalFailure())
            return;
        LoadHud();
        bar = Engine::Testing::UIDriver::FindByPath("Screen/GameplayHUD/Hotkeys")
                  ->GetComponent<Korvane::UICharacterHotkeys>();
        ASSERT_TRUE(bar);
        // The template has to be on the bar before the handler is added below, as the handler
        // makes its stick from it.
        bar->hotkeyAimJoyStickPrefab = MakeStickTemplate();

        Engine::SceneObject& cancel = Engine::CreateObject("CancelArea");
        cancel.GetTransform().SetParent(Engine::Testing::UIDriver::FindByPath("Screen")->GetTransform(), false);
        auto& cancelRect = cancel.AddComponent<Engine::RectTransform>();
        // Anchored to the top left corner with its centre 100 in and 100 down, the 160-wide square
        // reaches from 20 to 180 along both edges.
        cancelRect.Set({0, 1}, {0, 1}, {100, -100}, {160, 160}, {0.5f, 0.5f});
        bar->hotkeyCancelArea = cancelRect;

        player->SetNonEquipItems({Korvane::CharacterItem::Create(*bandage, 1, 3)});
        // The stepper updates the player during this frame, so the drop below works on a bag the
        // player has already taken in.
        StepFrame();
        ASSERT_TRUE(Slot(2)->Owner().GetComponent<Korvane::UICharacterHotkeyDropHandler>()->DropCharacterItem(
            player->NonEquipItems().Get(0), {}));
        // The binding need not be in place when the drop returns, so it is waited for; the handler
        // is added only to a slot that has something to use.
        ASSERT_TRUE(StepUntil([&] { return Slot(2)->IsAssigned(); }));
        handler = Engine::Ref<Korvane::UICharacterHotkeyJoystickEventHandler>(
            Slot(2)->Owner().AddComponent<Korvane::UICharacterHotkeyJoystickEventHandler>());
        // The stick is not expected at once: the handler gets two frames to make it before the
        // assertion.
        StepFrames(2);
        ASSERT_TRUE(handler->Joystick());
    }
    void TearDown() override
    {
        // The slot in use is static and may still point into this HUD, for instance when a test
        // stops in mid-drag, so it is emptied before the scene goes.
        Korvane::UICharacterHotkeys::SetUsingHotkey({});
        HotkeyHudTest::TearDown();
        // The platform kind outlives the fixture; tests that run later expect a desktop.
        Engine::Platform::SetKind(Engine::PlatformKind::Desktop);
    }

    /// A 56-pixel stick with its handle, left out of the bar's layout.
    static Engine::Ref<Korvane::MobileMovementJoystick> MakeStickTemplate()
    {
        Engine::SceneObject& stick = Engine::CreateTemplate("hotkey stick");
        stick.AddComponent<Engine::RectTransform>().SetSizeDelta({56, 56});
        stick.AddComponent<Engine::ImageGraphic>().SetColor({1, 1, 1, 0.2f});
        stick.AddComponent<Engine::LayoutElement>().SetIgnoreLayout(true);
        // The handle is a child of the template, so a stick copied from it brings a handle of its
        // own.
        Engine::SceneObject& handle = Engine::CreateObject("Handle", stick.GetTransform());
        auto& handleRect = handle.AddComponent<Engine::RectTransform>();
        handleRect.SetSizeDelta({30, 30});
        auto& joystick = stick.AddComponent<Korvane::MobileMovementJoystick>();
        joystick.controllerHandler = handleRect;
        // The aiming drags in the tests are offsets of about 28 and 32, well below this range.
        joystick.movementRange = 60;
        return Engine::Ref<Korvane::MobileMovementJoystick>(joystick);
    }

    glm::vec2 StickCentre() const { return Engine::Testing::UIDriver::CenterOf(handler->Joystick()->Owner()); }

    // The step is a pointer to one of the injector's members, so one helper serves down, move and
    // up. The finger is always number 0, which joins the steps into one touch, and each gets its
    // own frame so that a down and an up are never merged.
    void Finger(void (Engine::InputInjector::*step)(std::int64_t, glm::vec2), glm::vec2 at)
    {
        (input.*step)(0, at);
        StepFrame(1.0 / 30);
    }

    /// The touch controls' slot of the given position, or their aiming slot by its name.
    static Engine::Ref<Engine::SceneObject> TouchObject(const std::string& name)
    {
        // A name that is not found gives an empty reference; the aiming test relies on this to
        // show that no slot was copied.
        return Engine::Testing::UIDriver::FindByPath("Screen/GameplayHUD/MobileControls/Layout/TouchHotkeys/" + name);
    }
    static Engine::Ref<Korvane::UICharacterHotkey> TouchSlot(int position)
    {
        return TouchObject("TouchHotkey" + std::to_string(position))->GetComponent<Korvane::UICharacterHotkey>();
    }

    // An empty bag counts as zero. Otherwise the first entry is read whatever it holds, so this is
    // right only while bandages are the bag's first item.
    int32_t Bandages() const { return player->NonEquipItems().Count() > 0 ? player->NonEquipItems().Get(0).amount : 0; }

    Engine::Ref<Korvane::UICharacterHotkeys> bar;
    Engine::Ref<Korvane::UICharacterHotkeyJoystickEventHandler> handler;
};

TEST_F(HotkeyJoystickTest, ADraggedStickAimsItsSlotAndShowsTheCancelAreaAndAReleaseOverTheAreaUsesNothing)
{
    EXPECT_FALSE(bar->hotkeyCancelArea->Owner().ActiveSelf()) << "the cancel area hides while no stick is dragged";
    const glm::vec2 start = StickCentre();
    Finger(&Engine::InputInjector::FingerDown, start);
    Finger(&Engine::InputInjector::FingerMove, start + glm::vec2(20, 20));
    // One more frame covers either update order: if the handler runs before the stick, it sees the
    // drag only on the following frame.
    StepFrame(1.0 / 30);
    EXPECT_TRUE(handler->IsDragging());
    EXPECT_EQ(Korvane::UICharacterHotkeys::UsingHotkey(), Slot(2)) << "the drag makes the slot the one in use";
    EXPECT_TRUE(bar->hotkeyCancelArea->Owner().ActiveSelf());
    EXPECT_TRUE(Korvane::UICharacterHotkeys::IsAnyHotkeyJoyStickDragging());

    // Tries to hand the use to another slot in mid-drag; the call has to leave the dragged slot in
    // place.
    Korvane::UICharacterHotkeys::SetUsingHotkey(Slot(3));
    EXPECT_EQ(Korvane::UICharacterHotkeys::UsingHotkey(), Slot(2)) << "a drag is not taken over";

    const glm::vec2 cancel = Engine::Testing::UIDriver::CenterOf(bar->hotkeyCancelArea->Owner());
    // The finger reaches the area one frame before it lifts, so the release happens with the
    // finger already inside.
    Finger(&Engine::InputInjector::FingerMove, cancel);
    Finger(&Engine::InputInjector::FingerUp, cancel);
    StepFrame(1.0 / 30);
    EXPECT_FALSE(handler->IsDragging());
    EXPECT_FALSE(Korvane::UICharacterHotkeys::UsingHotkey());
    EXPECT_FALSE(bar->hotkeyCancelArea->Owner().ActiveSelf());
    // A use can reach the bag some frames after the release, so a third of a second passes before
    // the count is trusted to have stayed at 3.
    StepFrames(10, 1.0 / 30);
    EXPECT_EQ(Bandages(), 3) << "released over the cancel area, nothing is used";
}

TEST_F(HotkeyJoystickTest, AReleaseAwayFromTheCancelAreaUsesTheSlot)
{
    const glm::vec2 start = StickCentre();
    Finger(&Engine::InputInjector::FingerDown, start);
    Finger(&Engine::InputInjector::FingerMove, start + glm::vec2(30, 10));
    StepFrame(1.0 / 30);
    // Without this check the later test for an empty slot in use would also pass if the drag had
    // never begun.
    ASSERT_EQ(Korvane::UICharacterHotkeys::UsingHotkey(), Slot(2));
    Finger(&Engine::InputInjector::FingerUp, start + glm::vec2(30, 10));
    StepFrame(1.0 / 30);
    EXPECT_FALSE(Korvane::UICharacterHotkeys::UsingHotkey());
    // The slot is let go within a frame, but the bandage may leave the bag later, so the count is
    // polled for up to 2 seconds.
    EXPECT_TRUE(StepUntil([&] { return Bandages() == 2; })) << "the release uses the bandage";
}

/// The touch controls' own sticks: four round slots that show the bar's first four bindings, each with the stick
/// that its handler made from the authored template, which aims while dragged and uses the binding on release.
TEST_F(HotkeyJoystickTest, TheAuthoredTouchSlotsMirrorTheBarAndTheirSticksAimAndUse)
{
    ASSERT_TRUE(TouchSlot(2));
    EXPECT_TRUE(TouchSlot(2)->IsAssigned()) << "the second touch slot shows the bar's second binding";
    // Setup bound the second slot only, so the first serves as the empty case here and for the
    // stick that takes no drag.
    EXPECT_FALSE(TouchSlot(1)->IsAssigned());
    const Engine::Ref<Korvane::UICharacterHotkeyJoystickEventHandler> touchHandler =
        TouchSlot(2)->Owner().GetComponent<Korvane::UICharacterHotkeyJoystickEventHandler>();
    ASSERT_TRUE(touchHandler && touchHandler->Joystick());
    // The axis name ends in the hotkey's id, which gives each bound slot's stick an axis of its
    // own.
    EXPECT_EQ(touchHandler->Joystick()->axisXName, "HotkeyAxisX_HOTKEY_2");
    EXPECT_TRUE(touchHandler->Joystick()->Interactable());
    EXPECT_FALSE(TouchSlot(1)
                     ->Owner()
                     .GetComponent<Korvane::UICharacterHotkeyJoystickEventHandler>()
                     ->Joystick()
                     ->Interactable())
        << "an unbound slot's stick takes no drag";
    // The touch slots belong to a bar of their own, so the cancel area and template are read from
    // the slot, not from the fixture's bar.
    const Engine::Ref<Korvane::UICharacterHotkeys> touchBar = TouchSlot(2)->Bar();
    ASSERT_TRUE(touchBar && touchBar->hotkeyCancelArea);
    EXPECT_FALSE(touchBar->hotkeyAimJoyStickPrefab->Owner().ActiveSelf()) << "the stick template stays hidden";

    // The finger lands on the slot's centre, not the stick's, so the drag starts only if the stick
    // lies over its slot.
    const glm::vec2 start = Engine::Testing::UIDriver::CenterOf(TouchSlot(2)->Owner());
    Finger(&Engine::InputInjector::FingerDown, start);
    Finger(&Engine::InputInjector::FingerMove, start + glm::vec2(30, 10));
    StepFrame(1.0 / 30);
    EXPECT_TRUE(touchHandler->IsDragging());
    // The bar's second slot shows the same binding, yet the one in use has to be the touch slot
    // that was dragged.
    EXPECT_EQ(Korvane::UICharacterHotkeys::UsingHotkey(), TouchSlot(2));
    EXPECT_TRUE(touchBar->hotkeyCancelArea->Owner().ActiveSelf()) << "the cancel area shows while a stick is dragged";
    Finger(&Engine::InputInjector::FingerUp, start + glm::vec2(30, 10));
    StepFrame(1.0 / 30);
    EXPECT_FALSE(Korvane::UICharacterHotkeys::UsingHotkey());
    EXPECT_FALSE(touchBar->hotkeyCancelArea->Owner().ActiveSelf());
    EXPECT_TRUE(StepUntil([&] { return Bandages() == 2; })) << "the release uses the bandage";
}

TEST_F(HotkeyJoystickTest, TheTouchViewButtonsOfferTheOtherViewAndHideOverTheShoulder)
{
    const Engine::Ref<Engine::SceneObject> view =
        Engine::Testing::UIDriver::FindByPath("Screen/GameplayHUD/MobileControls/Layout/View");
    ASSERT_TRUE(view);
    // A missing button counts as hidden, so a false result alone would not prove that it exists.
    // The table below expects each button to be shown once, which does.
    const auto shown = [&](const char* name) {
        const Engine::Ref<Engine::Transform> button = view->GetTransform().Find(name);
        return button && button->Owner().ActiveSelf();
    };
    using Mode = Korvane::ShooterControllerViewMode;
    // Each pair holds the first-person button, then the third-person one. In Tps only the first is
    // expected, in Fps only the second, and over the shoulder neither.
    const std::vector<std::pair<Mode, std::pair<bool, bool>>> cases{
        {Mode::Tps, {true, false}}, {Mode::Fps, {false, true}}, {Mode::Shoulder, {false, false}}};
    for (const auto& [mode, expected] : cases) {
        controller->SetViewMode(mode);
        // The buttons get one frame to follow the new mode. The mode's number is printed with a
        // failure, to tell which case of the loop broke.
        StepFrame();
        EXPECT_EQ(shown("FirstPerson"), expected.first) << static_cast<int>(mode);
        EXPECT_EQ(shown("ThirdPerson"), expected.second) << static_cast<int>(mode);
    }
}

/// The touch controls carry an aiming slot of their own, tagged as the stick other views aim through: it hides
/// until such a view uses something through it, and no touch slot is copied for it.
TEST_F(HotkeyJoystickTest, TheTaggedAimingSlotHidesUntilAnotherViewUsesSomethingThroughIt)
{
    // The handler arrives through its interface, so its scene object is fetched separately to
    // check its name, parent and visibility.
    const Engine::Ref<Korvane::IHotkeyJoystickEventHandler> aiming =
        Korvane::UICharacterHotkeys::HotkeyJoystickForAimming();
    ASSERT_TRUE(aiming);
    const Engine::Ref<Engine::SceneObject> aimingObject = Engine::RefTo(aiming->HandlerObject());
    EXPECT_EQ(aimingObject->Name(), "AimingHotkey");
    // Sharing a parent with the first touch slot shows that the aiming slot sits among them.
    EXPECT_EQ(aimingObject->GetTransform().Parent(), TouchObject("TouchHotkey1")->GetTransform().Parent());
    EXPECT_FALSE(aimingObject->ActiveSelf()) << "hidden from the start";
    EXPECT_FALSE(TouchObject("_HotkeyJoystickForAimming")) << "no slot is copied for aiming";
    EXPECT_TRUE(TouchObject("TouchHotkey1")->ActiveSelf());
    const Engine::Ref<Korvane::UICharacterHotkey> aimingSlot = Korvane::UICharacterHotkeys::HotkeyForAimming();
    ASSERT_TRUE(aimingSlot);
    EXPECT_EQ(aimingSlot->Owner().Name(), "AimingHotkey");
    EXPECT_TRUE(aimingSlot->Bar()) << "the touch bar owns it, so it can make its stick";

    // This takes the item's Id(), not the DataId() under which the registry files it.
    Korvane::UICharacterHotkeys::SetupHotkeyForAimming(Korvane::HotkeyType::Item, bandage->Id());
    // No frame is stepped in between: the call itself has to show the slot.
    EXPECT_TRUE(aimingObject->ActiveSelf());
    EXPECT_TRUE(StepUntil([&] { return Bandages() == 2; })) << "a bandage needs no aim and is used at once";
    const Engine::Ref<Korvane::UICharacterHotkeyJoystickEventHandler> stick =
        aimingObject->GetComponent<Korvane::UICharacterHotkeyJoystickEventHandler>();
    // The slot was hidden until now, so its handler gets a further frame to make the stick before
    // it is checked.
    StepFrame(1.0 / 30);
    ASSERT_TRUE(stick && stick->Joystick()) << "shown, it makes its stick from the touch bar's template";
    EXPECT_EQ(stick->Joystick()->axisXName, "HotkeyAxisX_") << "it holds no hotkey of the character";
}

/// The fourth touch slot is a plain button: no stick is made for it, and a tap uses its binding straight away.
TEST_F(HotkeyJoystickTest, TheFourthTouchSlotIsAPlainButtonThatUsesItsBindingOnATap)
{
    // The drop goes to the main bar's fourth slot, and the touch slot is then waited for, as it
    // only mirrors that binding. The same bandages stay bound to the second slot too.
    ASSERT_TRUE(Slot(4)->Owner().GetComponent<Korvane::UICharacterHotkeyDropHandler>()->DropCharacterItem(
        player->NonEquipItems().Get(0), {}));
    ASSERT_TRUE(StepUntil([&] { return TouchSlot(4)->IsAssigned(); }));
    const Engine::Ref<Engine::SceneObject> fourth = TouchObject("TouchHotkey4");
    // The slot must carry the static handler instead of the one that makes a stick; both are
    // looked up to tell them apart.
    EXPECT_FALSE(fourth->GetComponent<Korvane::UICharacterHotkeyJoystickEventHandler>());
    const Engine::Ref<Korvane::UIStaticHotkeyJoystickEventHandler> button =
        fourth->GetComponent<Korvane::UIStaticHotkeyJoystickEventHandler>();
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->Interactable());
    EXPECT_FALSE(button->IsDragging());

    const glm::vec2 at = Engine::Testing::UIDriver::CenterOf(*fourth);
    // Down and up come at the same point with no move between them, so this is a tap and no drag
    // can start.
    Finger(&Engine::InputInjector::FingerDown, at);
    Finger(&Engine::InputInjector::FingerUp, at);
    EXPECT_FALSE(Korvane::UICharacterHotkeys::UsingHotkey()) << "nothing to aim: the tap uses the bandage";
    // The count is polled, since the use may reach the bag some frames after the tap.
    EXPECT_TRUE(StepUntil([&] { return Bandages() == 2; }));
}

}  // namespace hotkey_joystick_test
