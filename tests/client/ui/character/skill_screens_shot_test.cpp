/*
 * Puts the skill screen, the reward dialog and the inventory on screen from content templates and
 * takes a named picture of each state. A test loads its template, makes a character the playing
 * one, shows the view and then calls Shot. The skill tests borrow their loading, character and
 * list from SkillViewsTest, while the other two fill a bare character record of their own. Beyond
 * the loading of content, the one thing asserted is a single pixel, so layout and wording are left
 * to the person looking.
 */
#include "client/ui/character/ui_rewarding.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "game/character/player_value_records.h"
#include "game/data/currency.h"
#include "game/data/items/base_item.h"
#include "game/instance/language_manager.h"
#include "game/instance/string_tables.h"
#include "skill_views_fixture.h"

#include "support/screen_shot_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace skill_screens_shot_test {

/// The skill screen and the reward dialog drawn by the real renderer, for a person to look at.
class SkillScreensShot : public Engine::Testing::ScreenShotFixture<skill_views_fixture::SkillViewsTest> {};

TEST_F(SkillScreensShot, TheSkillScreenOfASurvivor)
{
    LoadSkillScreen();
    const auto record = MakeSurvivor();
    Korvane::GameInstance::SetPlayingCharacter(record);
    list->Show();
    Shot("skills_screen_1280x720");
    // Entry 1 is Adrenaline Rush, the second skill MakeSurvivor adds. Selecting it opens the
    // detail dialog for the second picture.
    ShownEntries()[1]->OnClickSelect();
    const Engine::Image picture = Shot("skills_screen_selected_1280x720");
    // (640, 360) is the centre of a 1280x720 picture, and only its red channel is compared.
    EXPECT_LT(picture.At(640, 360).x, 0.3f) << "the dark panel covers the middle of the screen";
}

TEST_F(SkillScreensShot, TheSkillScreenInGermanAtBothSizes)
{
    // German words run longer than the English the screen was laid out for.
    const char* source = std::getenv("DRAVEL_SOURCE_DIR");
    // Without the variable the path is relative, so the test then has to run from the directory
    // that holds `content`.
    const std::filesystem::path content = std::filesystem::path(source != nullptr ? source : ".") / "content";
    Korvane::StringTables::Install(
        std::make_shared<Korvane::ContentStringTables>(std::vector<std::filesystem::path>{content}));
    Engine::CreateObject("Languages").AddComponent<Korvane::LanguageManager>();
    // The language is chosen before the screen is loaded and shown, so the views never have to
    // switch over from English.
    Korvane::LanguageManager::ChangeLanguage("DE");
    LoadSkillScreen();
    Korvane::GameInstance::SetPlayingCharacter(MakeSurvivor());
    list->Show();
    ShownEntries()[1]->OnClickSelect();
    // The open screen is resized, not loaded again, so the smaller picture also shows how the
    // layout adapts. The names come from the size, such as skills_screen_german_960x540.
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(960, 540)}) {
        ResizeScreen(size);
        Shot("skills_screen_german_" + std::to_string(size.x) + "x" + std::to_string(size.y));
    }
    ResizeScreen({1280, 720});
    // Language and string tables are set through static calls and would carry over to later tests
    // in the same process, so both are put back.
    Korvane::LanguageManager::ChangeLanguage("EN");
    Korvane::StringTables::Install({});
}

TEST_F(SkillScreensShot, TheRewardDialog)
{
    LoadScreen(R"([{"template": "ui/dialogs/global_dialogs.json"}])", {1280, 720});
    const auto record = std::make_shared<Korvane::PlayerCharacterData>();
    Korvane::GameInstance::SetPlayingCharacter(record);
    const auto scrap = Engine::SceneManager::AssetCatalogInUse()->Load<Korvane::Currency>("data/currencies/scrap.json");
    const auto bandage = Engine::SceneManager::AssetCatalogInUse()->Load<Korvane::BaseItem>("data/items/bandage.json");
    // Both assets must be there, because the next lines read their data ids to register them.
    ASSERT_TRUE(scrap && bandage);
    Korvane::GameInstance::Currencies().insert_or_assign(scrap->DataId(), scrap);
    Korvane::GameInstance::Items().insert_or_assign(bandage->DataId(), bandage);
    // Experience, soft currency, an item stack and a separate currency are all filled, so one
    // picture covers four kinds of reward.
    Korvane::UIRewardingData data;
    data.rewardExp = 120;
    data.rewardSoftCurrency = 1500;
    Korvane::RewardedItem bandages;
    bandages.item = bandage;
    bandages.level = 1;
    bandages.amount = 25;
    data.rewardItems = {bandages};
    data.rewardCurrencies = {{scrap, 12}};
    Korvane::UISceneGlobal::Singleton()->ShowRewardDialog(data);
    Shot("reward_dialog_1280x720");
}

TEST_F(SkillScreensShot, TheInventoryWithItsCurrencyLine)
{
    LoadScreen(R"([{"template": "ui/items/inventory_screen.json"}])", {1280, 720});
    const auto record = std::make_shared<Korvane::PlayerCharacterData>();
    // The amounts live in two places: 240 soft and 3 hard currency belong to the user, while the
    // 60 goes into the character's own currencies.
    Korvane::UserCurrencies user;
    user.softCurrency = 240;
    user.hardCurrency = 3;
    record->SetUserCurrencies(user);
    record->SetCharacterCurrencies({60});
    Korvane::GameInstance::SetPlayingCharacter(record);
    // The search returns every UIBase in the scene, so the inventory is picked out by the name of
    // its object.
    for (const auto& group : Engine::FindObjectsOfType<Korvane::UIBase>(true))
        if (group->Owner().Name() == "InventoryScreen")
            group->Show();
    Shot("inventory_currency_line_1280x720");
}

}  // namespace skill_screens_shot_test
