#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_graphic.h"
#include "game/instance/language_manager.h"
#include "game/instance/string_tables.h"
#include "hud_fixture.h"
#include "support/logged_errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace screen_language_test {

using Korvane::LanguageManager;

/// The screens a new player meets first, each loaded as content authors it and read label by label in English and
/// then in German, as a player sees them.
class ScreenLanguageTest : public hud_fixture::HudTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        const char* source = std::getenv("DRAVEL_SOURCE_DIR");
        const std::filesystem::path content = std::filesystem::path(source != nullptr ? source : ".") / "content";
        Korvane::StringTables::Install(
            std::make_shared<Korvane::ContentStringTables>(std::vector<std::filesystem::path>{content}));
        Engine::CreateObject("Languages").AddComponent<LanguageManager>();
        LanguageManager::ChangeLanguage("EN");
        const auto german = LanguageManager::Languages().find("DE");
        ASSERT_NE(german, LanguageManager::Languages().end());
        for (const auto& [key, text] : *german->second)
            germanTexts.insert(text);
    }
    void TearDown() override
    {
        LanguageManager::ChangeLanguage("EN");
        HudTest::TearDown();
        Korvane::StringTables::Install({});
    }

    /// Every text component below the screen, by its path, with what it shows now.
    static std::map<std::string, std::string> Texts()
    {
        std::map<std::string, std::string> texts;
        for (const auto& text : Engine::FindObjectsOfType<Engine::TextGraphic>(true)) {
            if (!text->Owner().ActiveInHierarchy())
                continue;
            std::string path;
            for (const Engine::Transform* at = &text->Owner().GetTransform(); at != nullptr; at = at->Parent())
                path = at->Owner().Name() + "/" + path;
            texts[path + "#" + std::to_string(texts.size())] = text->GetText();
        }
        return texts;
    }

    /// Shows every panel, sign and row below `at` as a player opening them one by one would, leaving the templates
    /// that only their copies wake from.
    static void OpenEverything(Engine::Transform& at)
    {
        if (at.Owner().Name() == "Templates")
            return;
        at.Owner().SetActive(true);
        for (std::size_t i = 0; i < at.ChildCount(); ++i)
            OpenEverything(at.GetChild(i));
    }

    /// Loads the screen `file` and opens every part of it; a part that wakes only when first shown hides itself
    /// then, so it is opened twice. The lobby's screens ask the lobby for what they list, which a screen on its own
    /// cannot reach.
    void OpenScreen(std::string_view file)
    {
        for (const char* asking : {"character_list.json", "character_presets.json", "channels.json"})
            if (file.ends_with(asking))
                Engine::Testing::ExpectLoggedError("no lobby requests");
        if (file.ends_with("character_appearance.json")) {
            Engine::Testing::ExpectLoggedError("no lobby requests");
            Engine::Testing::ExpectLoggedError("no user content requests");
        }
        LoadScreen(std::string(R"([{"template": ")") + std::string(file) + R"("}])", {1280, 720});
        for (int pass = 0; pass < 2; ++pass) {
            OpenEverything(Engine::FindObjectOfType<Engine::Canvas>(true)->Owner().GetTransform());
            StepFrame();
        }
    }

    void ExpectNoGermanWordCut();

    static bool HasWords(const std::string& text)
    {
        int letters = 0;
        for (const char c : text)
            letters += std::isalpha(static_cast<unsigned char>(c)) ? 1 : 0;
        return letters >= 2;
    }

    std::set<std::string> germanTexts;
};

TEST_P(ScreenLanguageTest, EveryLabelHasItsGermanText)
{
    // A label without a German line keeps its English words on a German screen; one that happens to read the same
    // in both languages ("Start", "OK") is in the German table too.
    OpenScreen(GetParam());
    const std::map<std::string, std::string> english = Texts();
    LanguageManager::ChangeLanguage("DE");
    StepFrame();
    int words = 0;
    for (const auto& [path, text] : Texts()) {
        if (!HasWords(text))
            continue;
        ++words;
        const auto before = english.find(path);
        if (before != english.end() && before->second == text)
            EXPECT_TRUE(germanTexts.contains(text)) << path << " stays \"" << text << "\" in German";
    }
    EXPECT_GT(words, 0) << "nothing to read";
}

/// German words run longer: a wrapped text may break lines only between words or after a hyphen, and a button's label
/// must fit inside its button, at 1280x720 and at 960x540 alike.
void ScreenLanguageTest::ExpectNoGermanWordCut()
{
    OpenScreen(GetParam());
    LanguageManager::ChangeLanguage("DE");
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(960, 540)}) {
        Engine::Input::SetScreenSize(size);
        StepFrames(2);
        for (const auto& text : Engine::FindObjectsOfType<Engine::TextGraphic>(true)) {
            const std::string& shown = text->GetText();
            if (!text->Owner().ActiveInHierarchy() || !HasWords(shown) || shown.find('<') != std::string::npos)
                continue;
            const Engine::TextMesh& mesh = text->Layout();
            for (std::size_t i = 1; i < mesh.lines.size(); ++i) {
                const int first = mesh.lines[i].firstCharacter;
                if (first <= 0 || first >= static_cast<int>(mesh.characters.size()))
                    continue;
                const std::size_t at = mesh.characters[static_cast<std::size_t>(first)].byteOffset;
                const char before = at > 0 ? shown[at - 1] : ' ';
                EXPECT_TRUE(before == ' ' || before == '-' || before == '\n')
                    << "\"" << shown << "\" is cut inside a word at " << size.x << "x" << size.y;
            }
            const bool hidden = std::any_of(mesh.characters.begin(), mesh.characters.end(),
                                            [](const Engine::TextCharacter& c) { return !c.visible; });
            EXPECT_FALSE(hidden && text->MaxVisibleCharacters() < 0)
                << "\"" << shown << "\" loses its last line at " << size.x << "x" << size.y;
            const Engine::Transform* parent = text->Owner().GetTransform().Parent();
            if (parent == nullptr || !parent->Owner().GetComponent<Engine::Button>())
                continue;
            const float room = text->Owner().GetComponent<Engine::RectTransform>()->GetRect().width;
            EXPECT_LE(mesh.width / text->LayoutScale(), room + 1.0f)
                << "\"" << shown << "\" runs past its button at " << size.x << "x" << size.y;
        }
    }
}

TEST_P(ScreenLanguageTest, NoGermanWordIsCutAtEitherScreenSize)
{
    ExpectNoGermanWordCut();
}

/// The screens met later, in the lobby, the town and with other players, whose labels a component also writes while
/// they are open (so their authored English may stand until then): only their German layout is checked.
class LaterScreenLayout : public ScreenLanguageTest {};

TEST_P(LaterScreenLayout, NoGermanWordIsCutAtEitherScreenSize)
{
    ExpectNoGermanWordCut();
}

INSTANTIATE_TEST_SUITE_P(FirstScreens, ScreenLanguageTest,
                         ::testing::Values("ui/home/home_screen.json", "ui/lobby/simple_character_create.json",
                                           "ui/lobby/character_create.json", "ui/lobby/character_list.json",
                                           "ui/hud/gameplay_hud.json", "ui/character/skills_screen.json"));

INSTANTIATE_TEST_SUITE_P(
    LaterScreens, LaterScreenLayout,
    ::testing::Values("ui/lobby/pet.json", "ui/lobby/battle_pass.json", "ui/lobby/gacha.json",
                      "ui/items/gacha_panel.json", "ui/mmo/account_panel.json", "ui/mmo/login_panel.json",
                      "ui/mmo/register_panel.json", "ui/lobby/user_handle_create.json", "ui/social/mailbox.json",
                      "ui/social/mail_send.json", "ui/social/mail_reader.json", "ui/lobby/mail.json",
                      "ui/lobby/shop.json", "ui/items/cash_shop.json", "ui/lobby/currency_exchange.json",
                      "ui/lobby/item_exchange.json", "ui/lobby/unlockable_exchange.json", "ui/items/start_vending.json",
                      "ui/items/vending.json", "ui/social/guild_panel.json", "ui/social/guild_list.json",
                      "ui/social/guild_create.json", "ui/social/guild_invitation.json", "ui/lobby/guild_services.json",
                      "ui/social/friends.json", "ui/social/party_panel.json", "ui/lobby/party_match_making.json",
                      "ui/social/trade.json", "ui/social/duel.json", "ui/social/player_cosmetics.json",
                      "ui/social/player_menu.json", "ui/social/online_characters.json",
                      "ui/lobby/character_presets.json", "ui/lobby/character_appearance.json",
                      "ui/lobby/daily_rewards.json", "ui/lobby/monthly_rewards.json", "ui/lobby/channels.json",
                      "ui/lobby/missions.json", "ui/lobby/storage.json", "ui/items/crafting_queue.json",
                      "ui/items/campfire.json", "ui/items/enhance_socket.json", "ui/items/modify_item.json",
                      "ui/items/weapon_modify.json", "ui/items/item_crafts.json", "ui/items/quests_screen.json",
                      "ui/items/repair_item.json", "ui/items/refine_item.json", "ui/items/dismantle_item.json",
                      "ui/items/bulk_sell.json", "ui/items/bulk_dismantle.json", "ui/items/bank.json",
                      "ui/items/guild_bank.json", "ui/items/gyroscope_settings.json", "ui/control/layout_editor.json",
                      "ui/settings/settings_screen.json", "ui/dialogs/reward_dialog.json", "ui/lobby/lobby_chat.json",
                      "ui/dialogs/global_dialogs.json", "ui/items/inventory_screen.json"));

}  // namespace screen_language_test
