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
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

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
    const std::regex authored("\"(?:dataKey|customKey|localeKeySetting)\": \"([A-Z0-9_]+)\"");
    for (const char* folder : {"ui", "scenes"})
        for (const auto& file : std::filesystem::recursive_directory_iterator(content / folder)) {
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
    for (const char* folder : {"src/client", "src/game", "src/title"})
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
            // "K->" and a text are the words of a screen's own, as shown in English; an item stat's title is looked up
            // under "ITEM_STATS_" and the stat's name.
            EXPECT_TRUE(known.contains(entry.key) || entry.key.starts_with("K->") ||
                        entry.key.starts_with("ITEM_STATS_"))
                << code << " names the unknown key " << entry.key;
            EXPECT_FALSE(entry.value.empty()) << code << " " << entry.key;
            keysByLocale[code].insert(entry.key);
        }
    }
    ASSERT_TRUE(keysByLocale.contains("DE"));
    for (const std::string& key : keysByLocale["EN"])
        EXPECT_TRUE(keysByLocale["DE"].contains(key)) << "the English rewording of " << key << " has no German line";
}

TEST_F(ContentTables, WordsThatTheCodeWritesOnLabelsAreKeyedWithAGermanLine)
{
    // Words that C++ sets on a label as they stand are English in every language. Each goes through a key looked up
    // by name with its English beside it ("GetText(\"UI_LABEL_X\", \"Select\")"), and German holds every such key.
    // Markup and placeholders ("<#BCBEC0>", "{0}") and a lone letter ("X {0}") are no words.
    const char* source = std::getenv("DRAVEL_SOURCE_DIR");
    const std::filesystem::path root = source != nullptr ? source : ".";
    const std::regex call(R"(\b(SetText|SetTitle|Write)\()");
    const std::regex keyed(R"re(GetText\(\s*"([A-Z][A-Z0-9_]*)"\s*(?:,\s*"((?:[^"\\]|\\.)*)")?\s*\))re");
    const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
    const std::regex noWords(R"(<[^>]*>|\{[^}]*\})");
    const std::regex word("[A-Za-z]{2}");
    // The network figures of the home screen's corner are a developer's readout, not the game's words.
    const std::set<std::string> readouts{"RTT: ", "RTT: N/A", "ServerTimestamp: ", "ServerTimestamp: N/A", "N0"};
    const auto wordy = [&](const std::string& text) {
        return std::regex_search(std::regex_replace(text, noWords, ""), word);
    };

    const Korvane::ContentStringTables tables({root / "content"});
    const auto german = tables.FindTable("String Table", "DE");
    ASSERT_TRUE(german);
    std::set<std::string> germanKeys;
    for (const LanguageData& entry : *german)
        germanKeys.insert(entry.key);

    int keyedWords = 0;
    for (const char* folder : {"src/client", "src/title", "src/game"})
        for (const auto& file : std::filesystem::recursive_directory_iterator(root / folder)) {
            if (file.path().extension() != ".cpp")
                continue;
            std::ifstream in(file.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string body = text.str();
            const std::string where = std::filesystem::relative(file.path(), root).string();
            for (std::sregex_iterator it(body.begin(), body.end(), keyed), end; it != end; ++it)
                if ((*it)[2].matched && wordy((*it)[2].str())) {
                    ++keyedWords;
                    EXPECT_TRUE(germanKeys.contains((*it)[1].str()))
                        << where << ": " << (*it)[1].str() << " (\"" << (*it)[2].str() << "\") has no German line";
                }
            for (std::sregex_iterator it(body.begin(), body.end(), call), end; it != end; ++it) {
                const std::size_t from = static_cast<std::size_t>(it->position());
                const std::string statement =
                    std::regex_replace(body.substr(from, body.find(';', from) - from), keyed, "");
                for (std::sregex_iterator in(statement.begin(), statement.end(), literal); in != end; ++in) {
                    const std::string words = (*in)[1].str();
                    if (wordy(words) && !readouts.contains(words))
                        ADD_FAILURE() << where << " writes \"" << words << "\" on a label without a text key";
                }
            }
        }
    EXPECT_GT(keyedWords, 30);
}

/// Every label of the screen and scene files, as a player meets them in German: a label written in English without its
/// key keeps its English words, as does a key without a German line, and a button keyed on itself rather than on its
/// label's text shows the English it was built with.
class ScreenFileLabels : public ContentTables {
protected:
    struct Label {
        std::string where;
        std::string english;
        const Engine::Value* key = nullptr;  ///< The text-key component that names it, or the key a template takes.
        bool filledByCode = false;           ///< A component names it as a text that it writes.
        bool placeholder = false;            ///< A template's stand-in for the words that each use of it gives.
    };

    /// What one file tells about its labels.
    struct Scope {
        std::string file;
        std::set<std::string> written;       ///< The labels that its components write ("#id/Child").
        std::set<std::string> placeholders;  ///< Where its own parameters put their words ("Label"; "": itself).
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
        // A model made into an object ("models/bush.glb") has no labels.
        if (added && file.extension() == ".json")
            at->second = Engine::Json::Parse(Engine::FileIo::ReadWholeFile(file).value_or(""));
        return at->second;
    }

    /// The child path of a parameter's target ("Label" for "Label:Engine.Text.text"), or nothing when it is on the
    /// object itself.
    static std::optional<std::string> ChildOf(const std::string& target)
    {
        const std::size_t colon = target.find(':');
        if (colon == std::string::npos)
            return std::nullopt;
        return target.substr(0, colon);
    }

    /// The labels below `node`; `paths` holds every way a reference of its file may name it ("#id/Child"), and
    /// `relative` its path below the file's root object (none for the root itself).
    /// Where each of the template's parameters that gives a label its words puts them ("text" -> "Label", or "" for
    /// the object itself).
    std::map<std::string, std::string> WordParameters(const std::string& templatePath, int depth = 0)
    {
        const Engine::Value& root = Parsed(content / templatePath);
        std::map<std::string, std::string> found;
        if (depth < 8 && root["template"].IsString())
            found = WordParameters(root["template"].AsString(), depth + 1);
        for (const auto& [parameter, target] : root["parameters"].AsObject())
            if (target.AsString().ends_with("Engine.Text.text"))
                found[parameter] = ChildOf(target.AsString()).value_or("");
        return found;
    }

    /// The labels below `node`; `paths` holds every way a reference of its file may name it ("#id/Child"), and
    /// `relative` its path below the file's root object (none for the root itself).
    void Walk(const Engine::Value& node, std::vector<std::string> paths, std::optional<std::string> relative,
              const Scope& scope, std::vector<Label>& out)
    {
        for (const Engine::Value& element : node.AsArray())
            Walk(element, paths, relative, scope, out);
        if (!node.IsObject())
            return;
        const std::string name = node["name"].AsString();
        for (std::string& path : paths)
            path += "/" + name;
        if (node["id"].IsString())
            paths.push_back("#" + node["id"].AsString());
        relative = !relative ? "" : relative->empty() ? name : *relative + "/" + name;
        // The words on the object: its own text, and those that the parameters of its template give its labels, each
        // with the child that shows them ("" for the object itself).
        std::vector<std::tuple<std::string, std::string, std::string>> words;  // parameter, words, child
        for (const Engine::Value& component : node["components"].AsArray())
            if (component["$type"].AsString() == "Engine.Text" && component["text"].IsString())
                words = {{"", component["text"].AsString(), ""}};
        if (node["template"].IsString())
            for (const auto& [parameter, child] : WordParameters(node["template"].AsString()))
                if (const Engine::Value* given = node.Find(parameter); given != nullptr && given->IsString()) {
                    std::erase_if(words, [&](const auto& word) { return std::get<2>(word) == child; });
                    words.emplace_back(parameter, given->AsString(), child);
                }
        for (const auto& [parameter, english, child] : words) {
            if (english.empty())
                continue;
            Label label{
                scope.file + ": " + (paths.empty() ? name : paths.front()) + (parameter.empty() ? "" : " " + parameter),
                english};
            // Its key names the label it keys, or is on the label itself.
            for (const Engine::Value& component : node["components"].AsArray()) {
                if (component["$type"].AsString() != "Korvane.UILanguageText")
                    continue;
                const std::string legacy = component["legacyText"].AsString();
                const std::string named = legacy.substr(0, legacy.find(':'));
                bool names = legacy.empty() && child.empty();
                for (const std::string& path : paths)
                    names = names || named == (child.empty() ? path : path + "/" + child);
                if (names)
                    label.key = &component;
            }
            if (label.key == nullptr && parameter == "text" && node["dataKey"].IsString())
                label.key = &node;  // the template keys its label and takes the key as a parameter
            for (const std::string& path : paths)
                label.filledByCode =
                    label.filledByCode || scope.written.contains(child.empty() ? path : path + "/" + child);
            label.placeholder = scope.placeholders.contains(child.empty()       ? *relative
                                                            : relative->empty() ? child
                                                                                : *relative + "/" + child);
            out.push_back(label);
        }
        for (const auto& [member, value] : node.AsObject())
            if (member != "components")
                Walk(value, paths, relative, scope, out);
    }

    std::vector<std::filesystem::path> ScreenFiles()
    {
        std::vector<std::filesystem::path> files;
        for (const char* folder : {"ui", "scenes"})
            for (const auto& file : std::filesystem::recursive_directory_iterator(content / folder))
                if (file.path().extension() == ".json")
                    files.push_back(file.path());
        return files;
    }

    std::vector<Label> Labels()
    {
        std::vector<Label> labels;
        // A component that writes a text names it; a label's own key names the text that it keys, and a button the
        // label that it tints.
        const std::regex writes(
            "\"(\\w+)\": \"(#[A-Za-z0-9_/ ]+):(?:Korvane\\.TextWrapper|Engine\\.Text|Engine\\.RichText)\"|"
            "\"(#[A-Za-z0-9_/ ]+):Korvane\\.TextWrapper\"");
        for (const std::filesystem::path& file : ScreenFiles()) {
            const std::string text = Engine::FileIo::ReadWholeFile(file).value_or("");
            Scope scope{std::filesystem::relative(file, content).string()};
            for (std::sregex_iterator it(text.begin(), text.end(), writes), end; it != end; ++it) {
                const std::string member = (*it)[1].str();
                if (member != "legacyText" && member != "targetGraphic")
                    scope.written.insert((*it)[2].matched ? (*it)[2].str() : (*it)[3].str());
            }
            const Engine::Value& root = Parsed(file);
            for (const auto& [parameter, target] : root["parameters"].AsObject())
                if (target.AsString().ends_with("Engine.Text.text"))
                    scope.placeholders.insert(ChildOf(target.AsString()).value_or(""));
            Walk(root, {}, std::nullopt, scope, labels);
        }
        return labels;
    }

    /// The object at `path` below `root` ("Buttons/Yes/Label"), looking into the templates that objects are made of,
    /// with the objects on the way to it (the root first); empty when it is not there.
    std::vector<const Engine::Value*> Below(const Engine::Value& root, const std::string& path)
    {
        std::vector<const Engine::Value*> chain{&root};
        std::stringstream parts(path);
        for (std::string part; std::getline(parts, part, '/');) {
            const Engine::Value* at = chain.back();
            const Engine::Value* found = nullptr;
            for (int depth = 0; found == nullptr && at != nullptr && depth < 8; ++depth) {
                for (const Engine::Value& candidate : (*at)["children"].AsArray())
                    if (found == nullptr && candidate["name"].AsString() == part)
                        found = &candidate;
                at = (*at)["template"].IsString() ? &Parsed(content / (*at)["template"].AsString()) : nullptr;
            }
            if (found == nullptr)
                return {};
            chain.push_back(found);
        }
        return chain;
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
            if (known != keyOf.end() && !label.filledByCode && !label.placeholder)
                ADD_FAILURE() << label.where << " shows \"" << label.english << "\" without its key " << known->second;
            continue;
        }
        ++keyed;
        const std::string key = (*label.key)["dataKey"].AsString();
        EXPECT_EQ((*label.key)["defaultText"].AsString(), label.english) << label.where;
        EXPECT_TRUE(LanguageManager::Texts().contains(key)) << label.where << ": " << key << " has no German line";
        // A template's stand-in words are replaced by each use of it, which a key would write back over.
        EXPECT_FALSE(label.placeholder) << label.where << " keys the stand-in words of its template as " << key;
        // A key on a label that a component writes puts its authored words back over what was written.
        EXPECT_FALSE(label.filledByCode) << label.where << " is written by a component, yet keyed as " << key;
    }
    EXPECT_GT(keyed, 150);
}

TEST_F(ScreenFileLabels, EveryLabelThatShowsFixedWordsHasATextKey)
{
    // Words that only the screen file holds are shown in English in every language. What is no word needs no key:
    // numbers, signs and a lone letter ("+", "100 %", "X"), and the stand-in words of a template, which each use of it
    // replaces.
    const std::regex words("[A-Za-z]{2}");
    for (const Label& label : Labels())
        if (label.key == nullptr && !label.filledByCode && !label.placeholder &&
            std::regex_search(label.english, words))
            ADD_FAILURE() << label.where << " shows \"" << label.english << "\" without a text key";
}

TEST_F(ScreenFileLabels, AUseOfATemplateThatRewordsALabelKeysItsWords)
{
    // A use of a template may give one of its labels other words ("Back" for the mailbox's "Close"), in its `set` or
    // its `overrides`. A key writes its own words over the label on the first frame, so where the template keys the
    // label the use must reword that key too; where it does not, the use keys the words itself.
    Korvane::StringTables::Install(
        std::make_shared<Korvane::ContentStringTables>(std::vector<std::filesystem::path>{content}));
    StartManager([](LanguageManager& manager) { manager.defaultLanguageKey = "DE"; });
    const std::string text = ":Engine.Text";
    const std::string key = "Korvane.UILanguageText";
    const std::regex words("[A-Za-z]{2}");
    int reworded = 0;
    std::function<void(const Engine::Value&, const std::string&)> visit = [&](const Engine::Value& node,
                                                                              const std::string& file) {
        for (const Engine::Value& element : node.AsArray())
            visit(element, file);
        if (!node.IsObject())
            return;
        // The use's rewordings (the label's path below it, and its words) and the component fields that it sets.
        std::vector<std::pair<std::string, std::string>> rewordings;
        std::map<std::string, const Engine::Value*> fieldsOf;
        for (const auto& [target, fields] : node["set"].AsObject()) {
            fieldsOf[target.find(':') == std::string::npos ? ":" + target : target] = &fields;
            if (target.ends_with(text))
                rewordings.emplace_back(target.substr(0, target.size() - text.size()), fields["text"].AsString());
        }
        for (const Engine::Value& override : node["overrides"].AsArray()) {
            const std::string object = override["object"].AsString();
            fieldsOf[object + ":" + override["component"].AsString()] = &override["fields"];
            if (override["component"].AsString() == "Engine.Text")
                rewordings.emplace_back(object, override["fields"]["text"].AsString());
        }
        for (const auto& [path, english] : rewordings) {
            if (!node["template"].IsString() || !std::regex_search(english, words))
                continue;
            ++reworded;
            const std::string where = file + ": " + node["name"].AsString() + " gives " + path + " \"" + english + "\"";
            std::vector<std::string> parts;
            std::stringstream split(path);
            for (std::string part; std::getline(split, part, '/');)
                parts.push_back(part);
            const auto join = [&parts](std::size_t from, std::size_t to) {
                std::string joined;
                for (std::size_t index = from; index < to; ++index)
                    joined += (joined.empty() ? "" : "/") + parts[index];
                return joined;
            };
            // The object of the template that keys the label: the label itself, or one above it naming the label.
            const std::vector<const Engine::Value*> chain = Below(Parsed(content / node["template"].AsString()), path);
            std::optional<std::string> holder;
            for (std::size_t depth = 0; depth < chain.size(); ++depth)
                for (const Engine::Value& component : (*chain[depth])["components"].AsArray()) {
                    const std::string legacy = component["legacyText"].AsString();
                    const std::string below = join(depth, parts.size());
                    if (component["$type"].AsString() == key &&
                        (below.empty() ? legacy.empty() : legacy.ends_with("/" + below + text)))
                        holder = join(0, depth);
                }
            const Engine::Value* keyed = nullptr;
            if (holder) {
                const auto found = fieldsOf.find(*holder + ":" + key);
                if (found == fieldsOf.end()) {
                    ADD_FAILURE() << where << " but leaves the template's key on it";
                    continue;
                }
                keyed = found->second;
            } else {
                for (const Engine::Value& component : node["components"].AsArray())
                    if (component["$type"].AsString() == key &&
                        component["legacyText"].AsString().ends_with("/" + path + text))
                        keyed = &component;
                if (keyed == nullptr) {
                    ADD_FAILURE() << where << " without a text key";
                    continue;
                }
            }
            EXPECT_EQ((*keyed)["defaultText"].AsString(), english) << where;
            EXPECT_TRUE(LanguageManager::Texts().contains((*keyed)["dataKey"].AsString()))
                << where << ": " << (*keyed)["dataKey"].AsString() << " has no German line";
        }
        for (const auto& [member, value] : node.AsObject())
            if (member != "components")
                visit(value, file);
    };
    for (const std::filesystem::path& file : ScreenFiles())
        visit(Parsed(file), std::filesystem::relative(file, content).string());
    EXPECT_GT(reworded, 0);
}

TEST_F(ContentTables, TheTownsNamesAndDescriptionsHaveTheirGermanTexts)
{
    // An item, monster, skill or dialog that names itself only in English shows its English words on a German screen;
    // so do the new survivor's body, faction, look and attribute choices.
    const char* source = std::getenv("DRAVEL_SOURCE_DIR");
    const std::filesystem::path data = std::filesystem::path(source != nullptr ? source : ".") / "content/data";
    const std::map<std::string, std::string> ownTexts{{"defaultTitle", "languageSpecificTitles"},
                                                      {"defaultDescription", "languageSpecificDescriptions"},
                                                      {"title", "titles"},
                                                      {"description", "descriptions"},
                                                      {"entityTitle", "entityTitles"}};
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
          "status_effects", "item_craft_formulas", "skills", "harvestables", "weapon_types", "armor_types",
          "attributes", "factions", "character_appearances"})
        for (const auto& file : std::filesystem::directory_iterator(data / folder)) {
            if (file.path().extension() != ".json")
                continue;
            visit(Engine::Json::Parse(Engine::FileIo::ReadWholeFile(file.path()).value_or("")),
                  file.path().filename().string());
        }
    // The camp's survivors take their names from the map's NPC list, which a template's own title must not hide.
    visit(Engine::Json::Parse(
              Engine::FileIo::ReadWholeFile(data.parent_path() / "templates/characters/player_character.json")
                  .value_or("")),
          "templates/characters/player_character.json");
    EXPECT_GT(checked, 150);
}

}  // namespace language_test
