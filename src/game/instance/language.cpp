/*
 * Finds texts by walking key/value lists in order, and picks what a UI label shows. The current
 * language comes from the state LanguageManager shares, so a label's text can differ between two
 * calls. LanguageTextSetting tries its key in the manager's table, then its own list through
 * Language::GetText; both Update overloads go through Text().
 */
#include "game/instance/language.h"

#include "engine/base/describe.h"
#include "engine/ui/text_graphic.h"
#include "game/instance/language_manager.h"

DESCRIBE_RECORD(Korvane::LanguageData, FIELDS(key, value));
DESCRIBE_RECORD(Korvane::Language, FIELDS(languageKey, dataList));
DESCRIBE_RECORD(Korvane::LanguageTextSetting, FIELDS(defaultText, languageSpecificTexts, localeKeySetting));

namespace Korvane {

bool Language::ContainKey(std::string_view key) const
{
    for (const LanguageData& entry : dataList)
        if (!entry.key.empty() && entry.key == key)
            return true;
    return false;
}

std::string Language::GetText(std::span<const LanguageData> texts, std::string_view defaultValue)
{
    const std::optional<std::string>& current = LanguageManager::CurrentLanguageKey();
    if (!current)
        return std::string(defaultValue);
    return GetTextByLanguageKey(texts, *current, defaultValue);
}

std::string Language::GetTextByLanguageKey(std::span<const LanguageData> texts, std::string_view languageKey,
                                           std::string_view defaultValue)
{
    for (const LanguageData& entry : texts)
        if (!entry.key.empty() && entry.key == languageKey)
            return entry.value;
    return std::string(defaultValue);
}

std::string LanguageTextSetting::Text() const
{
    // The contains test comes first because LanguageManager::GetText would also answer from the
    // default texts or the prefix rule: with the key "K->Start" in no table, the label's own texts
    // decide instead of "Start".
    if (!localeKeySetting.empty() && LanguageManager::Texts().contains(localeKeySetting))
        return LanguageManager::GetText(localeKeySetting, defaultText);
    return Language::GetText(languageSpecificTexts, defaultText);
}

void LanguageTextSetting::Update(const Engine::Ref<Engine::Text>& legacyText) const
{
    if (legacyText)
        legacyText->SetText(Text());
}

void LanguageTextSetting::Update(const Engine::Ref<Engine::RichText>& richText) const
{
    if (richText)
        richText->SetText(Text());
}

}  // namespace Korvane
