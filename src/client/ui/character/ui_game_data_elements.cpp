/*
 * Writes a data object's title, description and icon to three optional widgets, and lets go of
 * those widgets on Clear.
 */
#include "client/ui/character/ui_game_data_elements.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_component_extensions.h"
#include "engine/base/describe.h"
#include "engine/ui/image_graphic.h"
#include "game/data/base_game_data.h"
#include "game/instance/language_manager.h"

DESCRIBE_RECORD(Korvane::UIGameDataElements,
                FIELDS(formatKeyTitle, formatKeyDescription, uiTextTitle, uiTextDescription, imageIcon));

namespace Korvane {

void UIGameDataElements::Update(const Engine::Ref<BaseGameData>& gameData) const
{
    // The unknown texts pass through the same format keys as real ones.
    FormattedLabel::Set(uiTextTitle, formatKeyTitle, gameData ? gameData->Title() : LanguageManager::GetUnknowTitle());
    FormattedLabel::Set(uiTextDescription, formatKeyDescription,
                        gameData ? gameData->Description() : LanguageManager::GetUnknowDescription());
    // Called without a data object too, so that the icon of an earlier one does not stay.
    UIComponentExtensions::SetImageGameDataIcon(imageIcon, gameData);
}

void UIGameDataElements::Clear()
{
    // The format keys are kept.
    uiTextTitle = nullptr;
    uiTextDescription = nullptr;
    imageIcon = nullptr;
}

}  // namespace Korvane
