/*
 * Fills a faction entry's texts from its data, and blanks them when it has no faction.
 */
#include "client/ui/scenes/character_create_entries.h"

#include "client/ui/framework/text_wrapper.h"
#include "engine/base/describe.h"
#include "game/data/faction.h"

namespace Korvane {

namespace character_create_entries_cpp {
// Each text may be missing and is skipped on its own. Null data writes empty strings, so earlier
// text does not linger.
void SetTexts(const Engine::Ref<TextWrapper>& title, const Engine::Ref<TextWrapper>& description,
              const BaseGameData* data)
{
    if (title)
        title->SetText(data ? data->Title() : std::string());
    if (description)
        description->SetText(data ? data->Description() : std::string());
}
}  // namespace character_create_entries_cpp

void UIFaction::UpdateData()
{
    // Passing a Faction as BaseGameData needs the full type from faction.h.
    character_create_entries_cpp::SetTexts(uiTextTitle, uiTextDescription, _data ? _data.Get() : nullptr);
}

DESCRIBE_UI_SELECTION_ENTRY(UIFaction, FIELDS(uiTextTitle, uiTextDescription));
DESCRIBE_UI_SELECTION_MANAGER(UIFactionSelectionManager);

}  // namespace Korvane
