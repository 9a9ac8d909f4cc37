/*
 * Tests how the language manager builds its tables, chooses the current language and looks up
 * texts. The manager's lookups and current language are static, while the settings belong to a
 * component, so a test starts a manager and then asks the class. Tables come from installed
 * locales and from the manager's own list, and the chosen key is kept in the preferences. Several
 * tests start a second manager to show what a rebuild replaces and what it leaves in place.
 */
#include "game/instance/language_manager.h"

#include "engine/device/preferences.h"
#include "game/instance/default_locale.h"
#include "language_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace language_test {

using Korvane::LanguageData;
using Korvane::LanguageManager;
using ::testing::ElementsAre;

TEST_F(LanguageTest, GetTextFallsBackInItsOrder)
{
    // Before any manager starts there is no current table: the default texts and the fall-backs answer.
    struct Row {
        std::string_view key, defaultValue, expected;
    };
    // A blank key gives the default value, and a known default text wins over that value:
    // "UI_LABEL_ERROR" with "fallback" gives "Error". An unknown key gives the value passed in, or
    // the key itself when that value is blank. "K->" is cut off and the rest is the answer, so
    // "K->" alone gives an empty text despite its "fallback".
    const Row rows[] = {
        {"", "fallback", "fallback"},
        {"  \t", "fallback", "fallback"},
        {"\xE3\x80\x80", "x", "x"},  // ideographic space
        {"UI_LABEL_ERROR", "fallback", "Error"},
        {"ui_label_error", "", "ui_label_error"},
        {"K->Start", "", "Start"},
        {"K->", "fallback", ""},
        {"UI_ERROR_UNKNOW", "", "UI_ERROR_UNKNOW"},
        {"UI_ERROR_UNKNOW", "   ", "UI_ERROR_UNKNOW"},
        {"UI_ERROR_UNKNOW", "Oops", "Oops"},
        {"MY_OWN_KEY", "Mine", "Mine"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(LanguageManager::GetText(row.key, row.defaultValue), row.expected) << row.key;
    EXPECT_FALSE(LanguageManager::CurrentLanguageKey());
    EXPECT_TRUE(LanguageManager::Texts().empty());
    EXPECT_EQ(LanguageManager::GetUnknowTitle(), "Unknow");
    EXPECT_EQ(LanguageManager::GetUnknowDescription(), "N/A");

    LanguageManager::ChangeLanguage("EN");  // no table: nothing happens
    EXPECT_FALSE(LanguageManager::CurrentLanguageKey());
}

TEST_F(LanguageTest, StartUpBuildsTablesAndSelectsTheDefaultLanguage)
{
    // Each locale shows one case: EN is well formed, DE has no collection named "String Table",
    // and TH holds one key twice.
    InstallTables({
        {"EN", {{"String Table", {{"UI_LABEL_ERROR", "Failure"}, {"K->Start", "Begin"}, {"EMPTY", ""}}}}},
        {"DE", {{"Other Table", {{"UI_LABEL_ERROR", "Fehler"}}}}},
        {"TH",
         {{"String Table", {{"UI_LABEL_ERROR", "first"}, {"UI_LABEL_ERROR", "second"}, {"UI_LABEL_SUCCESS", "ok"}}}}},
    });
    // The log must listen before the manager starts, since the warnings come while the tables are
    // built.
    WarningLog warnings;
    StartManager();

    EXPECT_EQ(LanguageManager::CurrentLanguageKey(), "EN");
    std::vector<std::string> keys;
    for (const auto& [key, table] : LanguageManager::Languages())
        keys.push_back(key);
    // DE is left out entirely, because its only collection has another name.
    EXPECT_THAT(keys, ElementsAre("EN", "TH"));
    EXPECT_THAT(warnings.lines, ElementsAre("[LanguageManager] Cannot find locale with key DE",
                                            "[LanguageManager] Language TH already contains UI_LABEL_ERROR"));
    EXPECT_EQ(LanguageManager::Languages().at("TH")->at("UI_LABEL_ERROR"), "first");

    EXPECT_EQ(LanguageManager::GetText("UI_LABEL_ERROR"), "Failure");
    EXPECT_EQ(LanguageManager::GetText("UI_LABEL_SUCCESS"), "Success");  // not translated: default text
    EXPECT_EQ(LanguageManager::GetText("K->Start"), "Begin");            // a table holding the whole key wins
    EXPECT_EQ(LanguageManager::GetText("EMPTY", "fallback"), "");        // presence decides, not content
    // Comparing addresses shows that the current texts are the EN table itself and not a copy.
    EXPECT_EQ(&LanguageManager::Texts(), LanguageManager::Languages().at("EN").get());

    // Starting is enough to save the choice, even though nobody called ChangeLanguage.
    EXPECT_EQ(Engine::Preferences::Shared().GetString("USER_LANG"), "EN");
}

TEST_F(LanguageTest, AuthoredLanguagesReplaceLocalesWhole)
{
    InstallTables({{"EN", {{"String Table", {{"UI_LABEL_ERROR", "Failure"}, {"UI_LABEL_NONE", "Nothing"}}}}}});
    WarningLog warnings;
    StartManager([](LanguageManager& manager) {
        // The list holds a repeated key, whose first text is kept with a warning, and a blank
        // language key, which is skipped without one. That leaves two languages, EN and FR.
        manager.languageList = {
            MakeLanguage("EN", {{"UI_LABEL_ERROR", "Oh no"}, {"UI_LABEL_ERROR", "ignored"}}),
            MakeLanguage("  ", {{"UI_LABEL_ERROR", "blank key"}}),
            MakeLanguage("FR", {{"UI_LABEL_ERROR", "Erreur"}}),
        };
    });
    EXPECT_EQ(LanguageManager::Languages().size(), 2u);
    EXPECT_EQ(LanguageManager::GetText("UI_LABEL_ERROR"), "Oh no");
    EXPECT_EQ(LanguageManager::GetText("UI_LABEL_NONE"), "None");  // the locale's table is gone, not merged
    EXPECT_THAT(warnings.lines, ElementsAre("[LanguageManager] Language EN already contains UI_LABEL_ERROR"));
    EXPECT_EQ(LanguageManager::GetTextByLanguage("FR", "UI_LABEL_ERROR"), "Erreur");
}

TEST_F(LanguageTest, ChangeLanguageSwitchesOnlyToKnownTablesAndSavesAtOnce)
{
    StartManager([](LanguageManager& manager) {
        manager.playerPrefsKey = "MY_LANG";
        manager.languageList = {MakeLanguage("EN", {{"UI_LABEL_ERROR", "Failure"}}),
                                MakeLanguage("TH", {{"UI_LABEL_ERROR", "Phit"}})};
    });
    LanguageManager::ChangeLanguage("TH");
    EXPECT_EQ(LanguageManager::CurrentLanguageKey(), "TH");
    EXPECT_EQ(LanguageManager::GetText("UI_LABEL_ERROR"), "Phit");
    {
        // A second Preferences object reads the file afresh, so this proves that the choice
        // reached the disk and not just the shared copy in memory.
        Engine::Preferences onDisk(Engine::Preferences::Shared().File());
        EXPECT_EQ(onDisk.GetString("MY_LANG"), "TH");
        EXPECT_FALSE(onDisk.HasKey("USER_LANG"));
    }

    LanguageManager::ChangeLanguage("th");  // keys are case-sensitive
    // An unknown key changes neither the current language nor the saved choice, as the checks
    // below confirm.
    LanguageManager::ChangeLanguage("XX");
    EXPECT_EQ(LanguageManager::CurrentLanguageKey(), "TH");
    EXPECT_EQ(Engine::Preferences::Shared().GetString("MY_LANG"), "TH");
    EXPECT_EQ(LanguageManager::GetText("UI_LABEL_ERROR"), "Phit");
}

TEST_F(LanguageTest, SavedChoiceWithoutTableLeavesTheDefaultTexts)
{
    // Saved before the manager starts, because the choice is read at start-up.
    Engine::Preferences::Shared().SetString("USER_LANG", "EN");
    StartManager(
        [](LanguageManager& manager) { manager.languageList = {MakeLanguage("TH", {{"UI_LABEL_ERROR", "x"}})}; });
    // The saved key is reported as current although it has no table, so a current key does not
    // promise translated texts.
    EXPECT_EQ(LanguageManager::CurrentLanguageKey(), "EN");
    EXPECT_TRUE(LanguageManager::Texts().empty());
    EXPECT_EQ(LanguageManager::GetText("UI_LABEL_ERROR"), "Error");

    // The saved choice wins over the default language, which is "EN" for a manager left
    // unconfigured.
    Engine::Preferences::Shared().SetString("USER_LANG", "TH");
    StartManager();  // a later manager decides: it rebuilds from its own (empty) list
    EXPECT_EQ(LanguageManager::CurrentLanguageKey(), "TH");
    EXPECT_TRUE(LanguageManager::Languages().empty());
}

TEST_F(LanguageTest, TextsOutliveARebuildUntilTheNextSwitch)
{
    StartManager([](LanguageManager& manager) { manager.languageList = {MakeLanguage("EN", {{"GREETING", "Hi"}})}; });
    // Kept for its address only; the next manager builds a new table in place of this one.
    const Korvane::TextTable* first = &LanguageManager::Texts();
    StartManager([](LanguageManager& manager) { manager.languageList = {MakeLanguage("EN", {{"GREETING", "Hey"}})}; });
    EXPECT_NE(&LanguageManager::Texts(), first);
    EXPECT_EQ(LanguageManager::GetText("GREETING"), "Hey");

    StartManager([](LanguageManager& manager) { manager.defaultLanguageKey = "XX"; });
    // The saved choice is still "EN", which the last manager lacks: the old table stays current.
    EXPECT_TRUE(LanguageManager::Languages().empty());
    EXPECT_EQ(LanguageManager::GetText("GREETING"), "Hey");
}

TEST_F(LanguageTest, GetTextByLanguageNeverAnswersWithTheKey)
{
    StartManager([](LanguageManager& manager) {
        manager.languageList = {MakeLanguage("EN", {{"A", "en-a"}}), MakeLanguage("TH", {{"A", "th-a"}})};
    });
    struct Row {
        std::string_view language, key, defaultValue, expected;
    };
    // Unlike GetText, an unknown key gives the default value exactly as passed, even when it is
    // empty or blank: "UNKNOWN" with two spaces gives two spaces. The default texts and the "K->"
    // prefix still answer before that value does, and a blank or unknown language gives "d".
    const Row rows[] = {
        {"TH", "A", "", "th-a"},       {"EN", "A", "", "en-a"},
        {"XX", "A", "d", "d"},         {"TH", "UI_LABEL_ERROR", "", "Error"},
        {"TH", "K->Word", "", "Word"}, {"TH", "UNKNOWN", "", ""},
        {"TH", "UNKNOWN", "  ", "  "}, {" ", "A", "d", "d"},
        {"TH", "", "d", "d"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(LanguageManager::GetTextByLanguage(row.language, row.key, row.defaultValue), row.expected)
            << row.language << "/" << row.key;
}

TEST_F(LanguageTest, AddNewLanguageFillsMissingDefaultsInKeyOrder)
{
    Korvane::LanguageManager& manager = StartManager();
    {
        WarningLog warnings;
        // The new key is still empty here, so the call only warns and the list stays as it was.
        manager.AddNewLanguage();
        EXPECT_THAT(warnings.lines, ElementsAre("`New Language Key` is null or empty"));
        EXPECT_TRUE(manager.languageList.empty());
    }
    manager.languageList = {MakeLanguage("TH", {{"UI_LABEL_ERROR", "Phit"}})};
    // TH is already in the list, so its entry is completed in place and the list keeps its single
    // language.
    manager.newLanguageKey = "TH";
    manager.AddNewLanguage();
    ASSERT_EQ(manager.languageList.size(), 1u);
    // This refers into `languageList`, so it must not be used after the later call that appends
    // JP, which may move the elements.
    const std::vector<LanguageData>& list = manager.languageList[0].dataList;
    // The sizes match because the one authored key is itself a default key: it is kept, and only
    // the others are added.
    ASSERT_EQ(list.size(), Korvane::DefaultLocale::Texts().size());
    EXPECT_EQ(list[0].key, "UI_LABEL_ERROR");
    EXPECT_EQ(list[0].value, "Phit");
    // The check skips the first entry, since the authored text keeps its place at the front and
    // only the added ones are sorted.
    EXPECT_TRUE(std::is_sorted(list.begin() + 1, list.end(),
                               [](const LanguageData& a, const LanguageData& b) { return a.key < b.key; }));
    EXPECT_EQ(list[1].key, "UI_BANK_DEPOSIT");
    EXPECT_EQ(list[1].value, "Deposit");

    // JP is not in the list yet, so a new language is appended with a full set of default texts.
    manager.newLanguageKey = "JP";
    manager.AddNewLanguage();
    ASSERT_EQ(manager.languageList.size(), 2u);
    EXPECT_EQ(manager.languageList[1].languageKey, "JP");
    EXPECT_EQ(manager.languageList[1].dataList.size(), Korvane::DefaultLocale::Texts().size());
}

}  // namespace language_test
