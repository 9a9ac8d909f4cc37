#include "engine/input/key_code.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_graphic.h"
#include "game/instance/language_manager.h"
#include "game/instance/string_tables.h"
#include "german_layout.h"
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
        for (const std::string& error : german_layout::ErrorsOfAScreenAlone(file))
            Engine::Testing::ExpectLoggedError(error);
        LoadScreen(std::string(R"([{"template": ")") + std::string(file) + R"("}])", {1280, 720});
        for (int pass = 0; pass < 2; ++pass) {
            OpenEverything(Engine::FindObjectOfType<Engine::Canvas>(true)->Owner().GetTransform());
            StepFrame();
        }
    }

    void ExpectNoWordCut(const char* language);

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
        if (!german_layout::HasWords(text))
            continue;
        ++words;
        const auto before = english.find(path);
        if (before != english.end() && before->second == text)
            EXPECT_TRUE(germanTexts.contains(text)) << path << " stays \"" << text << "\" in German";
    }
    EXPECT_GT(words, 0) << "nothing to read";
}

/// German words run longer: a wrapped text may break lines only between words or after a hyphen, and a button's label
/// must fit inside its button, at 1280x720 and at 960x540 alike. The English words must fit as well: a title beside a
/// button may be squeezed until its last letters go.
void ScreenLanguageTest::ExpectNoWordCut(const char* language)
{
    OpenScreen(GetParam());
    LanguageManager::ChangeLanguage(language);
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(960, 540)}) {
        Engine::Input::SetScreenSize(size);
        StepFrames(2);
        german_layout::ExpectNoWordCut(size);
    }
}

TEST_P(ScreenLanguageTest, NoGermanWordIsCutAtEitherScreenSize)
{
    ExpectNoWordCut("DE");
}

TEST_P(ScreenLanguageTest, NoEnglishWordIsCutAtEitherScreenSize)
{
    ExpectNoWordCut("EN");
}

/// The pause menu as Esc opens it in play, which opening the HUD's parts one by one does not reach: in German its
/// buttons keep their words whole ("Aussehen" lost its last letter to a narrow button).
class PauseMenuLanguage : public ScreenLanguageTest {};

TEST_F(PauseMenuLanguage, ItsButtonsKeepTheirGermanWordsWhole)
{
    LoadHud();
    LanguageManager::ChangeLanguage("DE");
    StepFrame();
    ui.PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(hud->uiSettings->IsVisible());
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(960, 540)}) {
        Engine::Input::SetScreenSize(size);
        StepFrames(2);
        german_layout::ExpectNoWordCut(size);
    }
}

/// The screens met later, in the lobby, the town and with other players, whose labels a component also writes while
/// they are open (so their authored English may stand until then): only their German layout is checked.
class LaterScreenLayout : public ScreenLanguageTest {};

TEST_P(LaterScreenLayout, NoGermanWordIsCutAtEitherScreenSize)
{
    ExpectNoWordCut("DE");
}

TEST_P(LaterScreenLayout, NoEnglishWordIsCutAtEitherScreenSize)
{
    ExpectNoWordCut("EN");
}

INSTANTIATE_TEST_SUITE_P(FirstScreens, ScreenLanguageTest,
                         ::testing::Values("ui/home/home_screen.json", "ui/lobby/simple_character_create.json",
                                           "ui/lobby/character_create.json", "ui/lobby/character_list.json",
                                           "ui/hud/gameplay_hud.json", "ui/character/skills_screen.json"));

INSTANTIATE_TEST_SUITE_P(LaterScreens, LaterScreenLayout, ::testing::ValuesIn(german_layout::laterScreens));

}  // namespace screen_language_test
