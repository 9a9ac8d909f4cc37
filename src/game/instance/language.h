#pragma once

#include "engine/base/ref.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class RichText;
class Text;
}  // namespace Engine

namespace Korvane {

/// One text for one key: in a language's list the key is a text key name; in an object's own per-language texts
/// (titles, descriptions) it is a language key ("EN").
struct LanguageData {
    std::string key;
    std::string value;
};

/// One authored language: its key and its texts by text key name.
struct Language {
    std::string languageKey;
    std::vector<LanguageData> dataList;

    /// Whether `dataList` holds a non-empty key equal to `key`.
    bool ContainKey(std::string_view key) const;

    /// The value of the first entry keyed by the current language, even when that value is empty; `defaultValue`
    /// when there is no such entry (or no current language).
    static std::string GetText(std::span<const LanguageData> texts, std::string_view defaultValue);
    /// The same for a named language.
    static std::string GetTextByLanguageKey(std::span<const LanguageData> texts, std::string_view languageKey,
                                            std::string_view defaultValue);
};

/// The text of one UI label: a text key looked up in the current language's table, else the label's own
/// per-language texts, else its default text.
struct LanguageTextSetting {
    std::string defaultText;
    std::vector<LanguageData> languageSpecificTexts;
    std::string localeKeySetting;  ///< A text key name; empty when the label has none.

    /// Pitfall: the built-in default texts do not count here; only a key that the current language's table holds
    /// is looked up, otherwise the label's own texts decide.
    std::string Text() const;
    /// Sets Text() on the component when it is present; nothing otherwise.
    void Update(const Engine::Ref<Engine::Text>& legacyText) const;
    void Update(const Engine::Ref<Engine::RichText>& richText) const;
};

}  // namespace Korvane
