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
        Engine::Platform::SetKind(Engine::PlatformKind::Phone);
        HotkeyHudTest::SetUp();
        if (HasFatalFailure())
            return;
        LoadHud();
        bar = Engine::Testing::UIDriver::FindByPath("Screen/GameplayHUD/Hotkeys")
                  ->GetComponent<Korvane::UICharacterHotkeys>();
        ASSERT_TRUE(bar);
        bar->hotkeyAimJoyStickPrefab = MakeStickTemplate();

        Engine::SceneObject& cancel = Engine::CreateObject("CancelArea");
        cancel.GetTransform().SetParent(Engine::Testing::UIDriver::FindByPath("Screen")->GetTransform(), false);
        auto& cancelRect = cancel.AddComponent<Engine::RectTransform>();
        cancelRect.Set({0, 1}, {0, 1}, {100, -100}, {160, 160}, {0.5f, 0.5f});
        bar->hotkeyCancelArea = cancelRect;

        player->SetNonEquipItems({Korvane::CharacterItem::Create(*bandage, 1, 3)});
        StepFrame();
        ASSERT_TRUE(Slot(2)->Owner().GetComponent<Korvane::UICharacterHotkeyDropHandler>()->DropCharacterItem(
            player->NonEquipItems().Get(0), {}));
        ASSERT_TRUE(StepUntil([&] { return Slot(2)->IsAssigned(); }));
        handler = Engine::Ref<Korvane::UICharacterHotkeyJoystickEventHandler>(
            Slot(2)->Owner().AddComponent<Korvane::UICharacterHotkeyJoystickEventHandler>());
        StepFrames(2);
        ASSERT_TRUE(handler->Joystick());
    }
    void TearDown() override
    {
        Korvane::UICharacterHotkeys::SetUsingHotkey({});
        HotkeyHudTest::TearDown();
        Engine::Platform::SetKind(Engine::PlatformKind::Desktop);
    }

    /// A 56-pixel stick with its handle, left out of the bar's layout.
    static Engine::Ref<Korvane::MobileMovementJoystick> MakeStickTemplate()
    {
        Engine::SceneObject& stick = Engine::CreateTemplate("hotkey stick");
        stick.AddComponent<Engine::RectTransform>().SetSizeDelta({56, 56});
        stick.AddComponent<Engine::ImageGraphic>().SetColor({1, 1, 1, 0.2f});
        stick.AddComponent<Engine::LayoutElement>().SetIgnoreLayout(true);
        Engine::SceneObject& handle = Engine::CreateObject("Handle", stick.GetTransform());
        auto& handleRect = handle.AddComponent<Engine::RectTransform>();
        handleRect.SetSizeDelta({30, 30});
        auto& joystick = stick.AddComponent<Korvane::MobileMovementJoystick>();
        joystick.controllerHandler = handleRect;
        joystick.movementRange = 60;
        return Engine::Ref<Korvane::MobileMovementJoystick>(joystick);
    }

    glm::vec2 StickCentre() const { return Engine::Testing::UIDriver::CenterOf(handler->Joystick()->Owner()); }

    void Finger(void (Engine::InputInjector::*step)(std::int64_t, glm::vec2), glm::vec2 at)
    {
        (input.*step)(0, at);
        StepFrame(1.0 / 30);
    }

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
    StepFrame(1.0 / 30);
    EXPECT_TRUE(handler->IsDragging());
    EXPECT_EQ(Korvane::UICharacterHotkeys::UsingHotkey(), Slot(2)) << "the drag makes the slot the one in use";
    EXPECT_TRUE(bar->hotkeyCancelArea->Owner().ActiveSelf());
    EXPECT_TRUE(Korvane::UICharacterHotkeys::IsAnyHotkeyJoyStickDragging());

    Korvane::UICharacterHotkeys::SetUsingHotkey(Slot(3));
    EXPECT_EQ(Korvane::UICharacterHotkeys::UsingHotkey(), Slot(2)) << "a drag is not taken over";

    const glm::vec2 cancel = Engine::Testing::UIDriver::CenterOf(bar->hotkeyCancelArea->Owner());
    Finger(&Engine::InputInjector::FingerMove, cancel);
    Finger(&Engine::InputInjector::FingerUp, cancel);
    StepFrame(1.0 / 30);
    EXPECT_FALSE(handler->IsDragging());
    EXPECT_FALSE(Korvane::UICharacterHotkeys::UsingHotkey());
    EXPECT_FALSE(bar->hotkeyCancelArea->Owner().ActiveSelf());
    StepFrames(10, 1.0 / 30);
    EXPECT_EQ(Bandages(), 3) << "released over the cancel area, nothing is used";
}

TEST_F(HotkeyJoystickTest, AReleaseAwayFromTheCancelAreaUsesTheSlot)
{
    const glm::vec2 start = StickCentre();
    Finger(&Engine::InputInjector::FingerDown, start);
    Finger(&Engine::InputInjector::FingerMove, start + glm::vec2(30, 10));
    StepFrame(1.0 / 30);
    ASSERT_EQ(Korvane::UICharacterHotkeys::UsingHotkey(), Slot(2));
    Finger(&Engine::InputInjector::FingerUp, start + glm::vec2(30, 10));
    StepFrame(1.0 / 30);
    EXPECT_FALSE(Korvane::UICharacterHotkeys::UsingHotkey());
    EXPECT_TRUE(StepUntil([&] { return Bandages() == 2; })) << "the release uses the bandage";
}

/// The touch controls' own sticks: four round slots that show the bar's first four bindings, each with the stick
/// that its handler made from the authored template, which aims while dragged and uses the binding on release.
TEST_F(HotkeyJoystickTest, TheAuthoredTouchSlotsMirrorTheBarAndTheirSticksAimAndUse)
{
    const auto touchSlot = [](int position) {
        return Engine::Testing::UIDriver::FindByPath(
                   "Screen/GameplayHUD/MobileControls/Layout/TouchHotkeys/TouchHotkey" + std::to_string(position))
            ->GetComponent<Korvane::UICharacterHotkey>();
    };
    ASSERT_TRUE(touchSlot(2));
    EXPECT_TRUE(touchSlot(2)->IsAssigned()) << "the second touch slot shows the bar's second binding";
    EXPECT_FALSE(touchSlot(1)->IsAssigned());
    const Engine::Ref<Korvane::UICharacterHotkeyJoystickEventHandler> touchHandler =
        touchSlot(2)->Owner().GetComponent<Korvane::UICharacterHotkeyJoystickEventHandler>();
    ASSERT_TRUE(touchHandler && touchHandler->Joystick());
    EXPECT_EQ(touchHandler->Joystick()->axisXName, "HotkeyAxisX_HOTKEY_2");
    EXPECT_TRUE(touchHandler->Joystick()->Interactable());
    EXPECT_FALSE(touchSlot(1)
                     ->Owner()
                     .GetComponent<Korvane::UICharacterHotkeyJoystickEventHandler>()
                     ->Joystick()
                     ->Interactable())
        << "an unbound slot's stick takes no drag";
    const Engine::Ref<Korvane::UICharacterHotkeys> touchBar = touchSlot(2)->Bar();
    ASSERT_TRUE(touchBar && touchBar->hotkeyCancelArea);
    EXPECT_FALSE(touchBar->hotkeyAimJoyStickPrefab->Owner().ActiveSelf()) << "the stick template stays hidden";

    const glm::vec2 start = Engine::Testing::UIDriver::CenterOf(touchSlot(2)->Owner());
    Finger(&Engine::InputInjector::FingerDown, start);
    Finger(&Engine::InputInjector::FingerMove, start + glm::vec2(30, 10));
    StepFrame(1.0 / 30);
    EXPECT_TRUE(touchHandler->IsDragging());
    EXPECT_EQ(Korvane::UICharacterHotkeys::UsingHotkey(), touchSlot(2));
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
    const auto shown = [&](const char* name) {
        const Engine::Ref<Engine::Transform> button = view->GetTransform().Find(name);
        return button && button->Owner().ActiveSelf();
    };
    using Mode = Korvane::ShooterControllerViewMode;
    const std::vector<std::pair<Mode, std::pair<bool, bool>>> cases{
        {Mode::Tps, {true, false}}, {Mode::Fps, {false, true}}, {Mode::Shoulder, {false, false}}};
    for (const auto& [mode, expected] : cases) {
        controller->SetViewMode(mode);
        StepFrame();
        EXPECT_EQ(shown("FirstPerson"), expected.first) << static_cast<int>(mode);
        EXPECT_EQ(shown("ThirdPerson"), expected.second) << static_cast<int>(mode);
    }
}

TEST_F(HotkeyJoystickTest, TheAimingStickIsACopyOfTheFirstTouchSlotWhichStaysInUse)
{
    const Engine::Ref<Engine::SceneObject> first =
        Engine::Testing::UIDriver::FindByPath("Screen/GameplayHUD/MobileControls/Layout/TouchHotkeys/TouchHotkey1");
    ASSERT_TRUE(first);
    const glm::vec3 place = first->GetTransform().LocalPosition();
    const Engine::Ref<Korvane::IHotkeyJoystickEventHandler> aiming =
        Korvane::UICharacterHotkeys::HotkeyJoystickForAimming();
    ASSERT_TRUE(aiming);
    EXPECT_EQ(aiming->HandlerObject().Name(), "_HotkeyJoystickForAimming");
    EXPECT_EQ(aiming->HandlerObject().GetTransform().Parent(), first->GetTransform().Parent());
    EXPECT_EQ(aiming->HandlerObject().GetTransform().LocalPosition(), place)
        << "the copy aims from the first slot's place";
    EXPECT_TRUE(first->ActiveSelf()) << "the slot it was copied from is still there";
    StepFrame();
    EXPECT_EQ(first->GetTransform().LocalPosition(), place);
}

}  // namespace hotkey_joystick_test
