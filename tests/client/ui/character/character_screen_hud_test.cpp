#include "character_screen_fixture.h"
#include "client/ui/scenes/ui_scene_gameplay.h"
#include "engine/input/key_code.h"
#include "game/character/unlockable_content.h"

#include <gtest/gtest.h>

namespace character_screen_hud_test {

using character_screen_fixture::CharacterScreenTest;

/// The HUD as content authors it, with the character screen inside.
class CharacterScreenOnTheHud : public CharacterScreenTest {
protected:
    void LoadHud()
    {
        LoadCharacterScreen();
        LoadScreen(R"([{"template": "ui/hud/gameplay_hud.json"}])", {1280, 720});
        for (const auto& view : Engine::FindObjectsOfType<Korvane::UICharacter>(true))
            if (view->Owner().GetTransform().Parent() &&
                view->Owner().GetTransform().Parent()->Owner().Name() == "GameplayHUD")
                hudScreen = view;
        ASSERT_TRUE(hudScreen);
        hud = Engine::FindObjectOfType<Korvane::UISceneGameplay>(true);
        ASSERT_TRUE(hud);
    }

    Engine::Ref<Korvane::UICharacter> hudScreen;
    Engine::Ref<Korvane::UISceneGameplay> hud;
};

TEST_F(CharacterScreenOnTheHud, KeyCAndTheCharacterButtonOpenAndCloseIt)
{
    LoadHud();
    Korvane::GameInstance::SetPlayingCharacter(MakeSurvivor());
    ASSERT_FALSE(hudScreen->IsVisible()) << "closed until asked for";

    ui.PressKey(Engine::KeyCode::P);
    ASSERT_TRUE(hudScreen->IsVisible());
    EXPECT_EQ(TextAt("Screen/GameplayHUD/CharacterScreen/Header/Name"), "Mara") << "opened on the playing character";
    EXPECT_TRUE(hud->IsBlockController()) << "the open screen holds the controls, so the pointer is free";

    // The screen lays itself out in the frame after it opens (offline it has no account row), as a player sees it.
    StepFrame();
    // Found only while shown; the signed-in case below shows that the path is the row's.
    const auto accountRow = [] {
        return static_cast<bool>(
            Engine::Testing::UIDriver::FindByPath("Screen/GameplayHUD/CharacterScreen/Player/Own"));
    };
    EXPECT_FALSE(accountRow()) << "with nobody signed in there is no \"Player\" row with a blank name and \"Lv: 0\"";
    Korvane::UserHandleData handle;
    handle.id = "user-7";
    handle.handleName = "Marlow";
    Korvane::GameInstance::SetUserHandle(handle);
    EXPECT_TRUE(accountRow()) << "a signed-in player sees the account's name";
    Korvane::GameInstance::SetUserHandle(Korvane::UserHandleData());
    ui.Click("Screen/GameplayHUD/CharacterScreen/Header/Close");
    EXPECT_FALSE(hudScreen->IsVisible());

    ui.Click("Screen/GameplayHUD/CharacterButton");
    EXPECT_TRUE(hudScreen->IsVisible());
    ui.PressKey(Engine::KeyCode::P);
    EXPECT_FALSE(hudScreen->IsVisible()) << "the key toggles";
}

}  // namespace character_screen_hud_test
