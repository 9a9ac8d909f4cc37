/*
 * Two components that copy a game data object's title or description into an assigned label. Both
 * follow the same pattern: UpdateUI writes at once, while Update writes when the language check
 * against the component's own remembered key reports a change.
 */
#include "game/instance/game_data_text_setters.h"

#include "engine/base/describe.h"
#include "game/data/base_game_data.h"
#include "game/instance/text_setters.h"

DESCRIBE(Korvane::TextSetterByGameDataTitle, Engine::Component, FIELDS(gameData, textWrapper), METHODS(UpdateUI));
DESCRIBE(Korvane::TextSetterByGameDataDescription, Engine::Component, FIELDS(gameData, textWrapper), METHODS(UpdateUI));

namespace Korvane {

std::string TextSetterByGameDataTitle::Text() const
{
    return gameData ? gameData->Title() : std::string();
}

void TextSetterByGameDataTitle::UpdateUI()
{
    // The remembered language key is left as it was, so this write does not use up a pending
    // language change.
    if (textWrapper && gameData)
        textWrapper->SetText(Text());
}

void TextSetterByGameDataTitle::Update()
{
    // The language check stands last because it updates the remembered key: a change is not taken
    // while the label or the data is missing.
    if (textWrapper && gameData && TextSetters::TakeLanguageChange(_currentLanguageKey))
        textWrapper->SetText(Text());
}

std::string TextSetterByGameDataDescription::Text() const
{
    return gameData ? gameData->Description() : std::string();
}

void TextSetterByGameDataDescription::UpdateUI()
{
    if (textWrapper && gameData)
        textWrapper->SetText(Text());
}

void TextSetterByGameDataDescription::Update()
{
    // The same order matters here: both references are tested before the language change is taken.
    if (textWrapper && gameData && TextSetters::TakeLanguageChange(_currentLanguageKey))
        textWrapper->SetText(Text());
}

}  // namespace Korvane
