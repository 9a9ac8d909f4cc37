#pragma once

#include "engine/scene/component.h"
#include "game/instance/language.h"
#include "game/instance/text_table.h"

#include <tsl/ordered_map.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane {

/// Turns text keys into the texts of the current language. The lookups and the current language are class-wide:
/// any code may call GetText, also before a manager has started (it then answers from the default texts). A manager
/// placed in a scene builds every language table when it wakes, from the installed string tables (StringTables) and
/// its authored `languageList`, and selects the language saved in the player preferences; the last one to wake
/// decides. Changing the language raises no event: text components compare CurrentLanguageKey every frame.
class LanguageManager : public Engine::Component {
public:
    using LanguageTables = tsl::ordered_map<std::string, std::shared_ptr<const TextTable>>;

    /// A key that begins with this carries its own text after it: "K->Start" reads "Start" unless a table holds
    /// the whole key.
    static constexpr std::string_view RETURN_KEY_AS_DEFAULT_VALUE_PREFIX = "K->";

    std::string defaultLanguageKey = "EN";  ///< Used when no choice is saved.
    std::string playerPrefsKey = "USER_LANG";
    std::vector<Language> languageList;  ///< Replaces a string table's locale of the same key whole.
    std::string stringTableKey = "String Table";
    std::string newLanguageKey;  ///< For AddNewLanguage.

    /// The first that applies: a blank key gives `defaultValue`; then the current language's table; the default
    /// texts; the text after "K->"; the key itself when `defaultValue` is blank; else `defaultValue`.
    static std::string GetText(std::string_view key, std::string_view defaultValue = {});
    /// As GetText in a named language, except that it never answers with the key itself.
    static std::string GetTextByLanguage(std::string_view languageKey, std::string_view key,
                                         std::string_view defaultValue = {});
    /// Switches to a language that has a table and saves the choice at once; a key without a table changes nothing.
    static void ChangeLanguage(std::string_view languageKey);
    static std::string GetUnknowTitle();
    static std::string GetUnknowDescription();

    static const LanguageTables& Languages();
    /// The current language's table: the very table held in Languages when it was selected, kept until the next
    /// successful ChangeLanguage even if a later start-up rebuilds Languages.
    static const TextTable& Texts();
    /// None until a manager has started.
    static const std::optional<std::string>& CurrentLanguageKey();

    /// Authoring: fills the language `newLanguageKey` (added when missing) with every default text it lacks, in key
    /// order; present entries keep their values.
    void AddNewLanguage();

protected:
    void Awake() override;
};

}  // namespace Korvane
