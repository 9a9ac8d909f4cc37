/*
 * Opens the inventory on a HUD, raises eight reward notices in a row and takes a picture at two
 * window sizes; it has no checks of its own, as a person judges the result.
 */
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/scenes/ui_game_message_handler.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "game/data/items/usable_items.h"
#include "hud_fixture.h"
#include "support/screen_shot_fixture.h"

#include <gtest/gtest.h>

namespace message_strip_shot_test {

/// The HUD with the inventory open while a large pile is taken, drawn by the real renderer for a person to look at.
class MessageStripShotTest : public Engine::Testing::ScreenShotFixture<hud_fixture::HudTest> {
protected:
    void SetUp() override
    {
        ScreenShotFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop by
        // itself before it loads a HUD.
        if (IsSkipped())
            return;
        LoadHud();
        Engine::SceneObject& eye = Engine::CreateObject("Eye");
        eye.SetTag("MainCamera");
        Engine::Camera& lens = eye.AddComponent<Engine::Camera>();
        lens.clearFlags = Engine::CameraClear::SolidColor;
        lens.backgroundColor = {0.36f, 0.42f, 0.38f, 1.0f};
    }
};

TEST_F(MessageStripShotTest, ManyPickUpLinesBesideTheOpenInventory)
{
    Engine::Ref<hud_fixture::HudPlayer> player = MakePlayer("Survivor", {0, 0, 0});
    player->SetCurrentHp(200);
    Korvane::GameInstance::SetPlayingCharacterAsEntity(player);
    auto bandage = Engine::DataAsset::Create<Korvane::PotionItem>("bandage");
    bandage->defaultTitle = "Bandage";
    // The notices name the item by id, so it must be registered under 77 before they are raised.
    Korvane::GameInstance::Items()[77] = bandage;
    hud->uiInventory->Show();
    StepFrames(10, 0.05);
    // Amounts 1 to 8 make the lines distinguishable in the picture.
    for (int amount = 1; amount <= 8; ++amount)
        Korvane::ClientGenericActions::NotifyRewardItem(Korvane::RewardGivenType{}, 77, amount);
    Korvane::GameInstance::Items().erase(77);
    Shot("message_strip_1280x720");
    SetWindowSize({960, 540});
    Shot("message_strip_960x540");
}

}  // namespace message_strip_shot_test
