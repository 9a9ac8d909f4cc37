#include "client/ui/items/hotkey_hud_fixture.h"

#include "client/ui/items/ui_character_hotkey_drop_handler.h"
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
        if (HasFatalFailure() || IsSkipped())
            return;
        LoadHud();
    }

    Engine::Image Shot(const std::string& name)
    {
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
    player->SetNonEquipItems(
        {Korvane::CharacterItem::Create(*rounds, 1, 45), Korvane::CharacterItem::Create(*bandage, 1, 5)});
    player->ForceMakeCaches();
    Slot(1)->Owner().GetComponent<Korvane::UICharacterHotkeyDropHandler>()->DropCharacterItem(
        player->NonEquipItems().Get(1), {});
    ASSERT_TRUE(StepUntil([&] { return Slot(1)->IsAssigned(); }));

    const Engine::Image bar = Shot("hud_hotkeys_1280x720");
    const glm::vec4 slotBackground = bar.At(378 + 4 * 62 + 4, 20 + 36);
    EXPECT_LT(slotBackground.x, 0.25f) << "the fifth slot sits dark on the bar at the bottom";

    ui.Click("Screen/GameplayHUD/Hotkeys/Hotkey2/Assign");
    Shot("hud_hotkey_assigner_1280x720");
    EXPECT_TRUE(Engine::Testing::UIDriver::FindByPath("Screen/GameplayHUD/Hotkeys/Assigner"));
    ui.Click("Close");
    StepFrame(1.0);

    input.Tap(Engine::KeyCode::Alpha1);
    StepFrame(0.0);
    StepFrame(0.4);
    Shot("hud_hotkeys_cooldown_1280x720");
    EXPECT_TRUE(Slot(1)->IsCooldownAnimating());
}

}  // namespace hotkey_shot_test
