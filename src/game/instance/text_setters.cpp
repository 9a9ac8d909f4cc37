/*
 * Writes localized text into labels by polling: Update asks whether the current language differs
 * from the one last applied, and only then resolves a text and sets it. The components built on
 * TakeLanguageChange share that test; UILanguageText makes its own comparison, which also reacts
 * to the language becoming unset. The authoring methods work on the label directly and leave the
 * remembered language alone.
 */
#include "game/instance/text_setters.h"

#include "engine/base/describe.h"
#include "engine/ui/text_graphic.h"
#include "game/data/base_game_data.h"
#include "game/instance/language_manager.h"

DESCRIBE(Korvane::SimplerTextSetterByLocaleKey, Engine::Component, FIELDS(textWrapper, localeKey));
DESCRIBE(Korvane::TextSetterByLocaleKey, Engine::Component,
         FIELDS(defaultText, textByLanguageKeys, localeKeySetting, textWrapper),
         METHODS(UpdateUI, SetAttachedTextWrapperComponentToField, SetCurrentTextValueAsDefaultText));
DESCRIBE(Korvane::TextSetterByLanguageKeys, Korvane::TextSetterByLocaleKey);
DESCRIBE(Korvane::TextSetterByGameDataTitle, Engine::Component, FIELDS(gameData, textWrapper), METHODS(UpdateUI));
DESCRIBE(Korvane::TextSetterByGameDataDescription, Engine::Component, FIELDS(gameData, textWrapper), METHODS(UpdateUI));
DESCRIBE(Korvane::UILanguageText, Engine::Component, FIELDS(dataKey, defaultText, legacyText, richText),
         METHODS(UpdateUI));

namespace Korvane {

// Has a side effect: once it has returned true, the next call for the same language returns false,
// so a caller must be ready to write when it asks.
bool TextSetters::TakeLanguageChange(std::optional<std::string>& remembered)
{
    const std::optional<std::string>& current = LanguageManager::CurrentLanguageKey();
    // With no language set the remembered one stays, so going from "EN" to none and back to "EN"
    // reports no change.
    if (!current || current == remembered)
        return false;
    remembered = current;
    return true;
}

std::string SimplerTextSetterByLocaleKey::Text() const
{
    return LanguageManager::GetText(localeKey, _defaultText);
}

void SimplerTextSetterByLocaleKey::Awake()
{
    if (!textWrapper)
        textWrapper = GetComponent<ITextLabel>();
}

void SimplerTextSetterByLocaleKey::Start()
{
    // Has to read the label before the first Update writes to it, or a translation would become
    // the fall-back.
    if (textWrapper)
        _defaultText = textWrapper->Text();
}

void SimplerTextSetterByLocaleKey::Update()
{
    if (textWrapper && TextSetters::TakeLanguageChange(_currentLanguageKey))
        textWrapper->SetText(Text());
}

std::string TextSetterByLocaleKey::Text() const
{
    const std::string key = localeKeySetting.ToString();
    // The table is tested first because GetText has fall-backs of its own that would hide the
    // per-language texts. A custom value gives a key such as "K->Hello", which passes only if the
    // table holds that whole key.
    if (!key.empty() && LanguageManager::Texts().contains(key))
        return LanguageManager::GetText(key, defaultText);
    return Language::GetText(textByLanguageKeys, defaultText);
}

void TextSetterByLocaleKey::UpdateUI()
{
    if (textWrapper)
        textWrapper->SetText(defaultText);
}

void TextSetterByLocaleKey::SetAttachedTextWrapperComponentToField()
{
    textWrapper = GetComponent<ITextLabel>();
}

void TextSetterByLocaleKey::SetCurrentTextValueAsDefaultText()
{
    if (textWrapper)
        defaultText = textWrapper->Text();
}

void TextSetterByLocaleKey::Awake()
{
    if (!textWrapper)
        textWrapper = GetComponent<ITextLabel>();
}

void TextSetterByLocaleKey::Update()
{
    if (textWrapper && TextSetters::TakeLanguageChange(_currentLanguageKey))
        textWrapper->SetText(Text());
}

void TextSetterByGameDataTitle::UpdateUI()
{
    if (textWrapper && gameData)
        textWrapper->SetText(gameData->Title());
}

void TextSetterByGameDataTitle::Update()
{
    // Label and data are tested before the language is taken, so a change waits until both are
    // there. Swapping `gameData` alone does not rewrite the label.
    if (textWrapper && gameData && TextSetters::TakeLanguageChange(_currentLanguageKey))
        textWrapper->SetText(gameData->Title());
}

void TextSetterByGameDataDescription::UpdateUI()
{
    if (textWrapper && gameData)
        textWrapper->SetText(gameData->Description());
}

void TextSetterByGameDataDescription::Update()
{
    if (textWrapper && gameData && TextSetters::TakeLanguageChange(_currentLanguageKey))
        textWrapper->SetText(gameData->Description());
}

std::string UILanguageText::Text() const
{
    // An entry whose text is empty still counts as found and is shown as empty.
    if (!dataKey.empty())
        if (auto found = LanguageManager::Texts().find(dataKey); found != LanguageManager::Texts().end())
            return found->second;
    return defaultText;
}

void UILanguageText::UpdateUI()
{
    if (legacyText)
        legacyText->SetText(defaultText);
    if (richText)
        richText->SetText(defaultText);
}

void UILanguageText::Awake()
{
    if (!legacyText)
        legacyText = GetComponent<Engine::Text>();
    if (!richText)
        richText = GetComponent<Engine::RichText>();
}

void UILanguageText::Update()
{
    const std::optional<std::string>& current = LanguageManager::CurrentLanguageKey();
    // Both start unset, so the authored text stays until a language is set.
    if (current == _currentLanguageKey)
        return;
    const std::string text = Text();
    if (legacyText)
        legacyText->SetText(text);
    if (richText)
        richText->SetText(text);
    _currentLanguageKey = current;
}

}  // namespace Korvane
