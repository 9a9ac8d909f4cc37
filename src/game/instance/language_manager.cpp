/*
 * Answers text lookups from class-wide state that outlives any one manager. Awake fills that
 * state: it reads the saved language, builds a table for each locale and authored language it can
 * use, then calls ChangeLanguage to select one. GetText reads the selected table through Texts(),
 * GetTextByLanguage goes to a named one, and both then share the same fallback rules.
 * AddNewLanguage touches only the component's own languageList, so its entries reach the lookups
 * when Awake next builds the tables.
 */
#include "game/instance/language_manager.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/device/preferences.h"
#include "game/instance/blank_text.h"
#include "game/instance/default_locale.h"
#include "game/instance/string_tables.h"

#include <algorithm>

DESCRIBE(Korvane::LanguageManager, Engine::Component,
         FIELDS(defaultLanguageKey, playerPrefsKey, languageList, stringTableKey, newLanguageKey),
         METHODS(AddNewLanguage));

namespace Korvane {

namespace LanguageManagerFile {

constexpr std::string_view logTag = "LanguageManager";

struct State {
    LanguageManager::LanguageTables languages;
    // Begins as an empty table, not null, because Texts() dereferences it even when no manager has
    // started.
    std::shared_ptr<const TextTable> texts = std::make_shared<const TextTable>();
    std::optional<std::string> currentLanguageKey;
    std::string currentPlayerPrefsKey;
};

State& Shared()
{
    static State state;
    return state;
}

void Reset()
{
    Shared() = State();
}

const Engine::ProcessReset::Registration registration{"Korvane.LanguageManager", &Reset};

// No value means the key is missing; a key that is present with an empty text gives an empty
// string, which ends the caller's search.
std::optional<std::string> Find(const TextTable& table, std::string_view key)
{
    if (const auto found = table.find(key); found != table.end())
        return found->second;
    return std::nullopt;
}

/// The rules that GetText and GetTextByLanguage share after their own table: default texts, then "K->".
std::optional<std::string> FromDefaultsOrPrefix(std::string_view key)
{
    if (std::optional<std::string> text = Find(DefaultLocale::Texts(), key))
        return text;
    // The prefix is 3 characters long, so a bare "K->" leaves an empty text rather than no value,
    // and the caller's defaultValue is not used.
    if (key.starts_with(LanguageManager::RETURN_KEY_AS_DEFAULT_VALUE_PREFIX))
        return std::string(key.substr(LanguageManager::RETURN_KEY_AS_DEFAULT_VALUE_PREFIX.size()));
    return std::nullopt;
}

/// A language's table from its entries in order; a repeated key is warned about and its first value kept.
std::shared_ptr<const TextTable> BuildTable(std::string_view languageKey, const std::vector<LanguageData>& entries)
{
    auto table = std::make_shared<TextTable>();
    for (const LanguageData& entry : entries)
        if (!table->emplace(entry.key, entry.value).second)
            Engine::Log::Warning(logTag, "[LanguageManager] Language {} already contains {}", languageKey, entry.key);
    return table;
}

}  // namespace LanguageManagerFile

std::string LanguageManager::GetText(std::string_view key, std::string_view defaultValue)
{
    if (IsBlank(key))
        return std::string(defaultValue);
    if (std::optional<std::string> text = LanguageManagerFile::Find(Texts(), key))
        return *text;
    if (std::optional<std::string> text = LanguageManagerFile::FromDefaultsOrPrefix(key))
        return *text;
    // Shows the missing key: GetText("UI_X") with "UI_X" in no table gives "UI_X", while
    // GetText("UI_X", "Play") gives "Play".
    if (IsBlank(defaultValue))
        return std::string(key);
    return std::string(defaultValue);
}

std::string LanguageManager::GetTextByLanguage(std::string_view languageKey, std::string_view key,
                                               std::string_view defaultValue)
{
    if (IsBlank(languageKey) || IsBlank(key))
        return std::string(defaultValue);
    const LanguageTables& languages = Languages();
    if (const auto table = languages.find(std::string(languageKey)); table != languages.end())
        if (std::optional<std::string> text = LanguageManagerFile::Find(*table->second, key))
            return *text;
    if (std::optional<std::string> text = LanguageManagerFile::FromDefaultsOrPrefix(key))
        return *text;
    return std::string(defaultValue);
}

void LanguageManager::ChangeLanguage(std::string_view languageKey)
{
    LanguageManagerFile::State& state = LanguageManagerFile::Shared();
    const auto table = state.languages.find(std::string(languageKey));
    // Before the first Awake there are no tables, so this return also keeps a choice from being
    // saved under a preference name that is not set yet.
    if (table == state.languages.end())
        return;
    state.currentLanguageKey = std::string(languageKey);
    state.texts = table->second;
    Engine::Preferences& preferences = Engine::Preferences::Shared();
    preferences.SetString(state.currentPlayerPrefsKey, languageKey);
    if (const Engine::FileIo::FileResult saved = preferences.Save(); !saved.ok)
        Engine::Log::Warning(LanguageManagerFile::logTag, "Cannot save the language choice: {}", saved.error);
}

std::string LanguageManager::GetUnknowTitle()
{
    return GetText("UI_UNKNOW_GAME_DATA_TITLE", "Unknow");
}

std::string LanguageManager::GetUnknowDescription()
{
    return GetText("UI_UNKNOW_GAME_DATA_DESCRIPTION", "N/A");
}

const LanguageManager::LanguageTables& LanguageManager::Languages()
{
    return LanguageManagerFile::Shared().languages;
}

// The reference holds while state.texts keeps that table. After Awake has rebuilt Languages,
// state.texts may be the old table's last owner, and the next successful ChangeLanguage then frees
// it.
const TextTable& LanguageManager::Texts()
{
    return *LanguageManagerFile::Shared().texts;
}

// Refers to the live value, so a caller that watches for a change has to compare against its own
// copy.
const std::optional<std::string>& LanguageManager::CurrentLanguageKey()
{
    return LanguageManagerFile::Shared().currentLanguageKey;
}

void LanguageManager::Awake()
{
    LanguageManagerFile::State& state = LanguageManagerFile::Shared();
    state.currentPlayerPrefsKey = playerPrefsKey;
    const Engine::Preferences& preferences = Engine::Preferences::Shared();
    // Set before it is known whether a table exists. With "FR" saved but only "EN" built,
    // CurrentLanguageKey reads "FR" while Texts() stays as it was, empty on a first start, and
    // GetText answers from its fallbacks.
    state.currentLanguageKey = preferences.GetString(playerPrefsKey, defaultLanguageKey);
    state.languages.clear();

    if (const std::shared_ptr<const StringTables> tables = StringTables::Installed()) {
        for (const std::string& code : tables->LocaleCodes()) {
            const std::optional<std::vector<LanguageData>> entries = tables->FindTable(stringTableKey, code);
            if (!entries) {
                Engine::Log::Warning(LanguageManagerFile::logTag, "[LanguageManager] Cannot find locale with key {}",
                                     code);
                continue;
            }
            state.languages.insert_or_assign(code, LanguageManagerFile::BuildTable(code, *entries));
        }
    }
    // Runs after the string tables so that an authored table takes the place of one already built.
    // If the locale had keys A and B and the authored list has only A, B is then gone from that
    // language.
    for (const Language& language : languageList) {
        if (IsBlank(language.languageKey))
            continue;
        state.languages.insert_or_assign(language.languageKey,
                                         LanguageManagerFile::BuildTable(language.languageKey, language.dataList));
    }
    ChangeLanguage(*state.currentLanguageKey);
}

void LanguageManager::AddNewLanguage()
{
    if (newLanguageKey.empty()) {
        Engine::Log::Warning(LanguageManagerFile::logTag, "`New Language Key` is null or empty");
        return;
    }
    auto language = std::find_if(languageList.begin(), languageList.end(),
                                 [&](const Language& candidate) { return candidate.languageKey == newLanguageKey; });
    if (language == languageList.end()) {
        languageList.push_back(Language{newLanguageKey, {}});
        // push_back may move the list's storage, so the iterator is taken anew.
        language = languageList.end() - 1;
    }
    // Sorting pointers leaves the order of the default texts themselves untouched and copies no
    // strings.
    std::vector<const std::pair<std::string, std::string>*> defaults;
    for (const auto& entry : DefaultLocale::Texts())
        defaults.push_back(&entry);
    std::stable_sort(defaults.begin(), defaults.end(),
                     [](const auto* a, const auto* b) { return a->first < b->first; });
    for (const auto* entry : defaults)
        if (!language->ContainKey(entry->first))
            language->dataList.push_back(LanguageData{entry->first, entry->second});
}

}  // namespace Korvane
