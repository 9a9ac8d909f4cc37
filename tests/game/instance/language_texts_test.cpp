#include "game/instance/default_locale.h"
#include "game/instance/language.h"
#include "game/instance/string_tables.h"
#include "game/instance/ui_locale_key_setting.h"

#include "engine/base/file_io.h"
#include "engine/base/json.h"
#include "engine/base/object_io.h"
#include "language_fixture.h"
#include "support/logged_errors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace language_test {

using Korvane::Language;
using Korvane::LanguageData;
using Korvane::LanguageManager;
using Korvane::LanguageTextSetting;
using Korvane::UIFormatKeys;
using Korvane::UILocaleKeySetting;
using ::testing::ElementsAre;

class LanguageTexts : public LanguageTest {
protected:
    void StartInThai()
    {
        StartManager([](LanguageManager& manager) {
            manager.defaultLanguageKey = "TH";
            manager.languageList = {
                MakeLanguage("TH", {{"UI_LABEL_ERROR", "Phit"},
                                    {"UI_FORMAT_LEVEL", "Radap: {0}"},
                                    {"K->Hello", "Sawasdee"},
                                    {"TITLE_KEY", "Thai title"}}),
                MakeLanguage("EN", {}),
            };
        });
    }
};

TEST_F(LanguageTexts, ObjectTextsPickTheCurrentLanguageEvenWhenEmpty)
{
    const std::vector<LanguageData> titles{{"", "no key"}, {"EN", "Pistol"}, {"TH", ""}, {"TH", "second"}};
    EXPECT_EQ(Language::GetText(titles, "Default"), "Default");  // no current language yet
    StartInThai();
    EXPECT_EQ(Language::GetText(titles, "Default"), "");
    EXPECT_EQ(Language::GetText({}, "Default"), "Default");
    EXPECT_EQ(Language::GetTextByLanguageKey(titles, "EN", "Default"), "Pistol");
    EXPECT_EQ(Language::GetTextByLanguageKey(titles, "en", "Default"), "Default");
    EXPECT_EQ(Language::GetTextByLanguageKey(titles, "", "Default"), "Default");  // an empty key matches nothing

    const Language language = MakeLanguage("TH", {{"", "x"}, {"A", "a"}});
    EXPECT_TRUE(language.ContainKey("A"));
    EXPECT_FALSE(language.ContainKey(""));
    EXPECT_FALSE(language.ContainKey("a"));
}

TEST_F(LanguageTexts, LabelSettingUsesOnlyTheCurrentTableForItsKey)
{
    StartInThai();
    LanguageTextSetting setting;
    setting.defaultText = "Authored";
    setting.languageSpecificTexts = {{"TH", "Own Thai"}, {"EN", "Own English"}};

    setting.localeKeySetting = "UI_LABEL_ERROR";
    EXPECT_EQ(setting.Text(), "Phit");
    setting.localeKeySetting = "UI_LABEL_SUCCESS";  // only the default texts hold it
    EXPECT_EQ(setting.Text(), "Own Thai");
    setting.localeKeySetting.clear();
    EXPECT_EQ(setting.Text(), "Own Thai");

    LanguageManager::ChangeLanguage("EN");
    EXPECT_EQ(setting.Text(), "Own English");
    setting.languageSpecificTexts.clear();
    EXPECT_EQ(setting.Text(), "Authored");
}

TEST_F(LanguageTexts, LocaleKeySettingNamesItsLookupKey)
{
    StartInThai();
    const UILocaleKeySetting level(UIFormatKeys::UI_FORMAT_LEVEL);
    EXPECT_FALSE(level.useCustomValue);
    EXPECT_EQ(level.ToString(), "UI_FORMAT_LEVEL");
    EXPECT_EQ(level.ToFormat(), "Radap: {0}");
    LanguageManager::ChangeLanguage("EN");
    EXPECT_EQ(level.ToFormat(), "Lv: {0}");
    EXPECT_EQ(level.GetText(), "Lv: {0}");

    UILocaleKeySetting custom(UIFormatKeys::UI_CUSTOM);
    EXPECT_EQ(custom.ToString(), "");
    EXPECT_EQ(custom.GetText(), "");
    custom.customKey = "UI_LABEL_WARNING";
    EXPECT_EQ(custom.ToString(), "UI_LABEL_WARNING");
    EXPECT_EQ(custom.GetText(), "Warning");
    // A screen's own key carries its English: shown where no language holds the key, the table's text elsewhere.
    custom.customKey = "UI_FORMAT_SCREEN_OWN";
    custom.customValue = "In bag: {0}";
    EXPECT_EQ(custom.ToFormat(), "In bag: {0}");
    custom.customKey = "UI_LABEL_WARNING";
    EXPECT_EQ(custom.ToFormat(), "Warning");

    EXPECT_EQ(UILocaleKeySetting(UIFormatKeys::UI_FORMAT_WEIGHT_RATE).GetText(), "UI_FORMAT_WEIGHT_RATE");
    const UILocaleKeySetting unnamed(static_cast<UIFormatKeys>(3));
    EXPECT_EQ(unnamed.ToString(), "3");
    EXPECT_EQ(unnamed.GetText(), "3");
}

TEST_F(LanguageTexts, CustomValueSkipsTheLookupOnlyInToFormat)
{
    StartInThai();
    UILocaleKeySetting setting(UIFormatKeys::UI_FORMAT_LEVEL);
    setting.useCustomValue = true;
    setting.customValue = "Hello";
    EXPECT_EQ(setting.ToString(), "K->Hello");
    EXPECT_EQ(setting.ToFormat(), "Hello");
    EXPECT_EQ(setting.GetText(), "Sawasdee");  // the Thai table holds the whole prefixed key
    LanguageManager::ChangeLanguage("EN");
    EXPECT_EQ(setting.GetText(), "Hello");
}

TEST_F(LanguageTexts, RecordsReadFromAuthoredContent)
{
    const Engine::Value record = Engine::Json::Parse(R"({"useCustomValue": false, "localeKey": 9, "customKey": ""})");
    UILocaleKeySetting setting;
    Engine::ReadContext context(Engine::ReadMode::Content, nullptr, "ui/label.json");
    Engine::ReadInto(setting, record, context);
    EXPECT_EQ(setting.localeKey, UIFormatKeys::UI_FORMAT_LEVEL);

    Korvane::Language language;
    Engine::ReadInto(
        language, Engine::Json::Parse(R"({"languageKey": "TH", "dataList": [{"key": "A", "value": "b"}]})"), context);
    EXPECT_EQ(language.languageKey, "TH");
    ASSERT_EQ(language.dataList.size(), 1u);
    EXPECT_EQ(language.dataList[0].value, "b");
}

class ContentTables : public LanguageTest {
protected:
    void Write(const std::filesystem::path& file, std::string_view text)
    {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
};

TEST_F(ContentTables, ReadLocalesInFileOrderWithEarlierRootsWinning)
{
    const std::filesystem::path first = _folder / "content";
    const std::filesystem::path second = _folder / "mods";
    Write(
        first / "languages/th.json",
        R"({"code": "TH", "tables": [{"name": "String Table", "entries": [{"key": "A", "value": "1"}, {"key": "A", "value": "2"}]}]})");
    Write(first / "languages/en.json", R"({"code": "EN", "tables": [{"name": "Other", "entries": []}]})");
    Write(second / "languages/th.json", R"({"code": "XX", "tables": []})");
    Write(second / "languages/de.json", R"({"code": "DE", "tables": [{"name": "String Table", "entries": []}]})");
    Write(first / "languages/notes.txt", "not a locale");
    Write(first / "languages/broken.json", R"({"code": "BR", "tables": [{"name": "String Table", "entrys": []}]})");
    Engine::Testing::ExpectLoggedError("broken.json");

    const Korvane::ContentStringTables tables({first, second});
    EXPECT_THAT(tables.LocaleCodes(), ElementsAre("DE", "EN", "TH"));
    const auto thai = tables.FindTable("String Table", "TH");
    ASSERT_TRUE(thai);
    ASSERT_EQ(thai->size(), 2u);  // duplicates are the reader's to judge
    EXPECT_EQ((*thai)[1].value, "2");
    EXPECT_FALSE(tables.FindTable("String Table", "EN"));
    EXPECT_FALSE(tables.FindTable("String Table", "XX"));
    EXPECT_FALSE(tables.FindTable("string table", "TH"));
}

TEST_F(ContentTables, FeedTheLanguageManager)
{
    Write(
        _folder / "content/languages/th.json",
        R"({"code": "TH", "tables": [{"name": "String Table", "entries": [{"key": "UI_LABEL_ERROR", "value": "Phit"}]}]})");
    Korvane::StringTables::Install(std::make_shared<Korvane::ContentStringTables>(
        std::vector<std::filesystem::path>{_folder / "content", _folder / "missing"}));
    StartManager([](LanguageManager& manager) { manager.defaultLanguageKey = "TH"; });
    EXPECT_EQ(LanguageManager::GetText("UI_LABEL_ERROR"), "Phit");
}

TEST_F(ContentTables, TheGamesTablesNameOnlyKnownKeysAndGermanCoversEveryEnglishRewording)
{
    // A mistyped key is silently never looked up, and an English rewording without its German line leaves the old
    // English text on a German screen.
    const char* source = std::getenv("DRAVEL_SOURCE_DIR");
    const std::filesystem::path content = std::filesystem::path(source != nullptr ? source : ".") / "content";
    std::set<std::string> known;
    for (const auto& [key, text] : Korvane::DefaultLocale::Texts())
        known.insert(key);
    const std::regex authored("\"(?:dataKey|customKey)\": \"([A-Z0-9_]+)\"");
    for (const auto& file : std::filesystem::recursive_directory_iterator(content / "ui")) {
        if (file.path().extension() != ".json")
            continue;
        std::ifstream in(file.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string body = text.str();
        for (std::sregex_iterator it(body.begin(), body.end(), authored), end; it != end; ++it)
            known.insert((*it)[1].str());
    }
    // Keys that the game's code looks up by name, with an English text of its own beside them.
    const std::regex named("\"(UI_[A-Z0-9_]+)\"");
    for (const char* folder : {"src/client", "src/game"})
        for (const auto& file : std::filesystem::recursive_directory_iterator(content.parent_path() / folder)) {
            std::ifstream in(file.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string body = text.str();
            for (std::sregex_iterator it(body.begin(), body.end(), named), end; it != end; ++it)
                known.insert((*it)[1].str());
        }
    const Korvane::ContentStringTables tables({content});
    std::map<std::string, std::set<std::string>> keysByLocale;
    for (const std::string& code : tables.LocaleCodes()) {
        const auto entries = tables.FindTable("String Table", code);
        ASSERT_TRUE(entries) << code;
        for (const LanguageData& entry : *entries) {
            // "K->" and a text are the words of a screen's own, as shown in English.
            EXPECT_TRUE(known.contains(entry.key) || entry.key.starts_with("K->"))
                << code << " names the unknown key " << entry.key;
            EXPECT_FALSE(entry.value.empty()) << code << " " << entry.key;
            keysByLocale[code].insert(entry.key);
        }
    }
    ASSERT_TRUE(keysByLocale.contains("DE"));
    for (const std::string& key : keysByLocale["EN"])
        EXPECT_TRUE(keysByLocale["DE"].contains(key)) << "the English rewording of " << key << " has no German line";
}

/// Every label of the screen files that shows words with a text key of their own, as a player meets them in German:
/// a label written in English without its key keeps its English words, as does a key without a German line, and a
/// button keyed on itself rather than on its label's text shows the English it was built with.
class ScreenFileLabels : public ContentTables {
protected:
    struct Label {
        std::string where;
        std::string english;
        const Engine::Value* key = nullptr;  ///< Its text-key component, when it has one.
        bool onChild = false;                ///< The words are on a child of the object (a button's label).
        bool filledByCode = false;           ///< A component names it as a text that it writes.
    };

    void SetUp() override
    {
        ContentTables::SetUp();
        const char* source = std::getenv("DRAVEL_SOURCE_DIR");
        content = std::filesystem::path(source != nullptr ? source : ".") / "content";
    }

    const Engine::Value& Parsed(const std::filesystem::path& file)
    {
        auto [at, added] = parsed.try_emplace(file.string());
        if (added)
            at->second = Engine::Json::Parse(Engine::FileIo::ReadWholeFile(file).value_or(""));
        return at->second;
    }

    /// Where a template puts its `parameter`: on the object itself or on a child ("Label:Engine.Text.text").
    std::string ParameterTarget(const std::string& templatePath, const std::string& parameter, int depth = 0)
    {
        const Engine::Value& root = Parsed(content / templatePath);
        if (const Engine::Value* target = root["parameters"].Find(parameter))
            return target->AsString();
        if (depth < 8 && root["template"].IsString())
            return ParameterTarget(root["template"].AsString(), parameter, depth + 1);
        return {};
    }

    /// The labels below `node`; `paths` holds every way a reference of its file may name it ("#id/Child").
    void Walk(const Engine::Value& node, std::vector<std::string> paths, const std::string& file,
              const std::set<std::string>& written, std::vector<Label>& out)
    {
        for (const Engine::Value& element : node.AsArray())
            Walk(element, paths, file, written, out);
        if (!node.IsObject())
            return;
        const std::string name = node["name"].AsString();
        for (std::string& path : paths)
            path += "/" + name;
        if (node["id"].IsString())
            paths.push_back("#" + node["id"].AsString());
        Label label{file + ": " + (paths.empty() ? name : paths.front())};
        for (const Engine::Value& component : node["components"].AsArray()) {
            const std::string type = component["$type"].AsString();
            if (type == "Korvane.UILanguageText")
                label.key = &component;
            else if (type == "Engine.Text" && component["text"].IsString())
                label.english = component["text"].AsString();
        }
        if (node["template"].IsString()) {
            const std::string templatePath = node["template"].AsString();
            for (const char* parameter : {"text", "title"})
                if (node[parameter].IsString()) {
                    label.english = node[parameter].AsString();
                    label.onChild = ParameterTarget(templatePath, parameter).find(':') != std::string::npos;
                }
        }
        for (const std::string& path : paths)
            label.filledByCode = label.filledByCode || written.contains(path);
        if (!label.english.empty())
            out.push_back(label);
        for (const auto& [member, value] : node.AsObject())
            if (member != "components")
                Walk(value, paths, file, written, out);
    }

    std::vector<Label> Labels()
    {
        std::vector<Label> labels;
        const std::regex writes("\"(#[A-Za-z0-9_/ ]+):Korvane\\.TextWrapper\"");
        for (const auto& file : std::filesystem::recursive_directory_iterator(content / "ui")) {
            if (file.path().extension() != ".json")
                continue;
            const std::string text = Engine::FileIo::ReadWholeFile(file.path()).value_or("");
            std::set<std::string> written;
            for (std::sregex_iterator it(text.begin(), text.end(), writes), end; it != end; ++it)
                written.insert((*it)[1].str());
            Walk(Parsed(file.path()), {}, std::filesystem::relative(file.path(), content).string(), written, labels);
        }
        return labels;
    }

    std::filesystem::path content;
    std::map<std::string, Engine::Value> parsed;
};

TEST_F(ScreenFileLabels, InGermanEveryLabelWithATextKeyShowsItsGermanWords)
{
    const std::vector<Label> labels = Labels();
    // The English words that have a key: the game's own and those of the screens' keyed labels.
    std::map<std::string, std::string> keyOf;
    for (const auto& [key, text] : Korvane::DefaultLocale::Texts())
        if (text.find('{') == std::string::npos)
            keyOf.emplace(text, key);
    for (const Label& label : labels)
        if (label.key != nullptr)
            keyOf.emplace((*label.key)["defaultText"].AsString(), (*label.key)["dataKey"].AsString());

    Korvane::StringTables::Install(
        std::make_shared<Korvane::ContentStringTables>(std::vector<std::filesystem::path>{content}));
    StartManager([](LanguageManager& manager) { manager.defaultLanguageKey = "DE"; });
    ASSERT_EQ(LanguageManager::CurrentLanguageKey(), "DE");

    int keyed = 0;
    for (const Label& label : labels) {
        if (label.key == nullptr) {
            const auto known = keyOf.find(label.english);
            if (known != keyOf.end() && !label.filledByCode)
                ADD_FAILURE() << label.where << " shows \"" << label.english << "\" without its key " << known->second;
            continue;
        }
        ++keyed;
        const std::string key = (*label.key)["dataKey"].AsString();
        EXPECT_EQ((*label.key)["defaultText"].AsString(), label.english) << label.where;
        EXPECT_TRUE(LanguageManager::Texts().contains(key)) << label.where << ": " << key << " has no German line";
        if (label.onChild)
            EXPECT_TRUE((*label.key)["legacyText"].IsString())
                << label.where << " keys itself, not the label on its child that shows the words";
    }
    EXPECT_GT(keyed, 150);
}

TEST_F(ContentTables, TheTownsNamesAndDescriptionsHaveTheirGermanTexts)
{
    // An item, monster, skill or dialog that names itself only in English shows its English words on a German screen.
    const char* source = std::getenv("DRAVEL_SOURCE_DIR");
    const std::filesystem::path data = std::filesystem::path(source != nullptr ? source : ".") / "content/data";
    const std::map<std::string, std::string> ownTexts{{"defaultTitle", "languageSpecificTitles"},
                                                      {"defaultDescription", "languageSpecificDescriptions"},
                                                      {"title", "titles"},
                                                      {"description", "descriptions"}};
    int checked = 0;
    std::function<void(const Engine::Value&, const std::string&)> visit = [&](const Engine::Value& value,
                                                                              const std::string& where) {
        for (const Engine::Value& element : value.AsArray())
            visit(element, where);
        if (!value.IsObject())
            return;
        for (const auto& [plain, listed] : ownTexts) {
            const std::string english = value[plain].AsString();
            if (english.empty() || english == "Marta")  // a name that reads the same in German
                continue;
            ++checked;
            bool german = false;
            for (const Engine::Value& text : value[listed].AsArray())
                german = german || (text["key"].AsString() == "DE" && !text["value"].AsString().empty());
            EXPECT_TRUE(german) << where << ": \"" << english << "\" has no German text";
        }
        for (const auto& [name, member] : value.AsObject())
            visit(member, where);
    };
    for (const char* folder :
         {"items", "armor", "weapons", "monsters", "npc_dialogs", "characters", "quests", "ammo_types", "currencies",
          "status_effects", "item_craft_formulas", "skills", "harvestables", "weapon_types", "armor_types"})
        for (const auto& file : std::filesystem::directory_iterator(data / folder)) {
            if (file.path().extension() != ".json")
                continue;
            visit(Engine::Json::Parse(Engine::FileIo::ReadWholeFile(file.path()).value_or("")),
                  file.path().filename().string());
        }
    EXPECT_GT(checked, 150);
}

}  // namespace language_test
