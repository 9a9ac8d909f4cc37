/*
 * Pictures the hotkey bar with the real renderer and backs the pictures with a few loose pixel and
 * state checks. Each test gives the player items, drops one on a hotkey slot through the slot's
 * drop handler, and waits until the slot reports the assignment before it takes a picture. The
 * phone fixture reuses the desktop one and changes the platform kind around it.
 */
#include "client/ui/items/hotkey_hud_fixture.h"

#include "client/ui/items/ui_character_hotkey_drop_handler.h"
#include "engine/device/platform.h"
#include "engine/input/key_code.h"
#include "engine/render/render_system.h"
#include "engine/render/render_world.h"
#include "game/character/character_data_queries.h"
#include "support/screen_shot_fixture.h"

#include <memory>
#include <string>

namespace hotkey_shot_test {

/// The HUD's hotkey bar and ammunition drawn by the real renderer, for a person to look at.
class HotkeyShotTest : public Engine::Testing::ScreenShotFixture<hotkey_hud_fixture::HotkeyHudTest> {
protected:
    void SetUp() override
    {
        ScreenShotFixture::SetUp();
        // A fatal failure or a skip leaves only the base SetUp, not this one, so without the check
        // the HUD would load on a half-built fixture.
        if (HasFatalFailure() || IsSkipped())
            return;
        LoadHud();
    }

    Engine::Image Shot(const std::string& name)
    {
        // Frames of zero length bring pending changes to the screen without advancing time, so a
        // running cooldown is pictured where the caller left it.
        StepFrame(0.0);
        StepFrame(0.0);
        Engine::Image image = Engine::Testing::UIDriver::Screenshot(*renderer, Engine::RenderSystem::World(), name);
        EXPECT_EQ(renderer->Stats().gpuErrors, 0) << name;
        return image;
    }
};

TEST_F(HotkeyShotTest, TheHotkeyBarWithABandageAndTheRiflesAmmunition)
{
    instance->useItemDelay = 1.0f;
    HoldRifle(45);
    Korvane::CharacterItem weapon = player->EquipWeapons().rightHand;
    weapon.ammo = 12;
    Korvane::EquipWeapons hands;
    hands.rightHand = weapon;
    player->SetEquipWeapons(hands);
    // The order matters: the bandage is entry 1, which the drop below fetches with Get(1).
    player->SetNonEquipItems(
        {Korvane::CharacterItem::Create(*rounds, 1, 45), Korvane::CharacterItem::Create(*bandage, 1, 5)});
    player->ForceMakeCaches();
    Slot(1)->Owner().GetComponent<Korvane::UICharacterHotkeyDropHandler>()->DropCharacterItem(
        player->NonEquipItems().Get(1), {});
    ASSERT_TRUE(StepUntil([&] { return Slot(1)->IsAssigned(); }));

    const Engine::Image bar = Shot("hud_hotkeys_1280x720");
    // Samples (630, 56): four steps of 62 from 378 reach the fifth slot, and y counts up from the
    // bottom edge. The numbers hold only for a 1280 x 720 picture.
    const glm::vec4 slotBackground = bar.At(378 + 4 * 62 + 4, 20 + 36);
    EXPECT_LT(slotBackground.x, 0.25f) << "the fifth slot sits dark on the bar at the bottom";

    ui.Click("Screen/GameplayHUD/Hotkeys/Hotkey2/Assign");
    Shot("hud_hotkey_assigner_1280x720");
    EXPECT_TRUE(Engine::Testing::UIDriver::FindByPath("Screen/GameplayHUD/Hotkeys/Assigner"));
    ui.Click("Close");
    StepFrame(1.0);

    input.Tap(Engine::KeyCode::Alpha1);
    StepFrame(0.0);
    // With useItemDelay at 1.0, a cooldown started by the key still has about 0.6 left here.
    StepFrame(0.4);
    Shot("hud_hotkeys_cooldown_1280x720");
    EXPECT_TRUE(Slot(1)->IsCooldownAnimating());

    // The dialog lists the guild's learned skill below the items.
    JoinGuildThatLearnedRally(1);
    ui.Click("Screen/GameplayHUD/Hotkeys/Hotkey3/Assign");
    Shot("hud_hotkey_assigner_guild_1280x720");
    SetWindowSize({960, 540});
    Shot("hud_hotkey_assigner_guild_960x540");
    SetWindowSize({1280, 720});
    // The joined guild is static state and would otherwise reach the next test.
    Korvane::GameInstance::SetJoinedGuild({});
}

/// The same HUD on a phone, where the touch controls carry their four round hotkey sticks.
class PhoneHotkeyShotTest : public HotkeyShotTest {
protected:
    void SetUp() override
    {
        // The kind is set before the HUD loads, so the touch controls are there from the start.
        Engine::Platform::SetKind(Engine::PlatformKind::Phone);
        HotkeyShotTest::SetUp();
    }
    void TearDown() override
    {
        Korvane::UICharacterHotkeys::SetUsingHotkey({});
        HotkeyShotTest::TearDown();
        Engine::Platform::SetKind(Engine::PlatformKind::Desktop);
    }
};

TEST_F(PhoneHotkeyShotTest, ADraggedTouchHotkeyShowsItsStickAndTheCancelSign)
{
    player->SetNonEquipItems({Korvane::CharacterItem::Create(*bandage, 1, 5)});
    Slot(1)->Owner().GetComponent<Korvane::UICharacterHotkeyDropHandler>()->DropCharacterItem(
        player->NonEquipItems().Get(0), {});
    ASSERT_TRUE(StepUntil([&] { return Slot(1)->IsAssigned(); }));
    Shot("hud_touch_hotkeys_1280x720");

    const Engine::Ref<Engine::SceneObject> touchSlot =
        Engine::Testing::UIDriver::FindByPath("Screen/GameplayHUD/MobileControls/Layout/TouchHotkeys/TouchHotkey1");
    ASSERT_TRUE(touchSlot);
    const glm::vec2 start = Engine::Testing::UIDriver::CenterOf(*touchSlot);
    input.FingerDown(0, start);
    StepFrame(1.0 / 30);
    input.FingerMove(0, start + glm::vec2(40, -30));
    StepFrame(1.0 / 30);
    StepFrame(1.0 / 30);
    const Engine::Image aiming = Shot("hud_touch_hotkey_aiming_1280x720");
    // Samples (640, 612), in the middle column and 108 below the top edge. Red has only to exceed
    // green by 0.15, so blending with the background does not matter.
    const glm::vec4 cancel = aiming.At(640, 720 - 108);
    EXPECT_GT(cancel.x, cancel.y + 0.15f) << "the red cancel sign shows at the top while the stick is dragged";
    input.FingerUp(0, start + glm::vec2(40, -30));
    StepFrame(1.0 / 30);
}

}  // namespace hotkey_shot_test
