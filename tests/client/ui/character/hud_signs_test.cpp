/*
 * Drives the authored gameplay HUD from game state and key presses, and checks which of its parts
 * are shown. The test fills the shared GameInstance with a user handle, an item and a playing
 * character, lets frames pass so that the widgets pick up the changes, and then looks up scene
 * objects and texts by path. The user handle is set before the HUD is loaded, and the rifle is
 * registered before it is equipped.
 */
#include "character_screen_fixture.h"
#include "client/ui/character/hud_button_activators.h"
#include "client/ui/character/ui_character_summons.h"
#include "client/ui/items/gyroscope_toggles.h"
#include "engine/render/render_system.h"
#include "engine/render/render_world.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/transform.h"
#include "game/data/items/base_item.h"
#include "game/instance/game_instance.h"
#include "support/screen_shot_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace hud_signs_test {

/// The authored HUD with its signs, the character screen and the menu, drawn when a GL context can be made.
class HudSigns : public Engine::Testing::ScreenShotFixture<character_screen_fixture::CharacterScreenTest, true> {
protected:
    // The user handle is set through a static call, so it is put back to a default one here rather
    // than left to the scene teardown.
    void TearDown() override
    {
        Korvane::GameInstance::SetUserHandle(Korvane::UserHandleData());
        ScreenShotFixture::TearDown();
    }
    /// Whether the object `child` below the active object at `parent` is shown (found also while hidden).
    static bool Shown(const std::string& parent, const std::string& child)
    {
        const Engine::Ref<Engine::SceneObject> object = Engine::Testing::UIDriver::FindByPath(parent);
        // Both lookups report their own failure and then yield false, so an EXPECT_FALSE on a
        // misspelled sign still fails instead of passing for a hidden one.
        EXPECT_TRUE(object) << parent;
        const Engine::Ref<Engine::Transform> found = object ? object->GetTransform().Find(child) : nullptr;
        EXPECT_TRUE(found) << child;
        return found && found->Owner().ActiveInHierarchy();
    }
};

TEST_F(HudSigns, SignsFollowThePlayingCharacterAndTheMenuOpensTheGyroscopeSettings)
{
    LoadCharacterScreen();
    Korvane::UserHandleData handle;
    handle.id = "user-1";
    handle.handleName = "marlow";
    handle.level = 4;
    Korvane::GameInstance::SetUserHandle(handle);
    LoadScreen(R"([{"template": "ui/hud/gameplay_hud.json"}])", {1280, 720});
    const auto rifle =
        Engine::SceneManager::AssetCatalogInUse()->Load<Korvane::BaseItem>("data/weapons/patrol_rifle.json");
    Korvane::GameInstance::Items().insert_or_assign(rifle->DataId(), rifle);
    const auto record = MakeSurvivor();
    Korvane::GameInstance::SetPlayingCharacter(record);
    StepFrames(2);
    const std::string signs = "Screen/GameplayHUD/Signs";
    EXPECT_FALSE(Shown(signs, "ReloadSign")) << "empty hands";
    EXPECT_FALSE(Shown(signs, "SafeSign")) << "no entity, no safe area";
    EXPECT_FALSE(Shown(signs, "ActivateSign")) << "no controller";

    // `hands` is a copy: the record keeps its old weapons until SetEquipWeapons gives it the
    // changed copy.
    Korvane::EquipWeapons hands = record->EquipWeapons();
    hands.leftHand = Korvane::CharacterItem::Create(*rifle);
    record->SetEquipWeapons(hands);
    StepFrame();
    EXPECT_TRUE(Shown(signs, "ReloadSign")) << "a rifle takes rounds, in either hand";

    // Both summons have the same type and data id 77 and differ in object id, so the list has to
    // group them by what was summoned and not by object.
    for (uint32_t id : {31u, 32u}) {
        Korvane::CharacterSummon summon = Korvane::CharacterSummon::Create(Korvane::SummonType::Skill, 77);
        summon.objectId = id;
        summon.summonRemainsDuration = 30;
        record->Summons().Add(summon);
    }
    const auto summons = Engine::FindObjectOfType<Korvane::UICharacterSummons>();
    ASSERT_TRUE(summons) << "the summon list is on the HUD";
    summons->UpdateOwningCharacterData();
    EXPECT_EQ(summons->CacheSelectionManager()->Count(), 1) << "two summons of one skill, one entry";
    Shot("hud_signs_reload");

    ui.PressKey(Engine::KeyCode::P);
    EXPECT_EQ(TextAt("Screen/GameplayHUD/CharacterScreen/Player/Own/HandleName"), "marlow");
    EXPECT_EQ(TextAt("Screen/GameplayHUD/CharacterScreen/Player/Own/HandleLevel"), "Lv: 4");
    Shot("character_screen_user_handle");
    // The same key is pressed again to put the character screen away before the menu is opened.
    ui.PressKey(Engine::KeyCode::P);

    ui.PressKey(Engine::KeyCode::Escape);
    ui.Click("Screen/GameplayHUD/Menu/Options/gyroscopeOptions");
    EXPECT_TRUE(Shown("Screen/GameplayHUD", "GyroscopeSettings"));
    EXPECT_TRUE(Korvane::GyroscopEnabledToggle::CurrentMode() == Korvane::GyroscopeMode::Off) << "off unless saved";
    Shot("gyroscope_settings");
}

}  // namespace hud_signs_test
