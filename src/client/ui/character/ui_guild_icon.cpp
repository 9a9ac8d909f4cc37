/*
 * Shows a registered guild icon's title, description and picture. SetDataByDataId stores the match
 * for an id or else the first registered icon, and UpdateData draws what ShownIcon returns, which
 * falls back the same way when no data is set.
 */
#include "client/ui/character/ui_guild_icon.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_component_extensions.h"
#include "client/ui/framework/text_wrapper.h"
#include "engine/ui/image_graphic.h"
#include "game/data/faction.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"

DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIGuildIcon,
                            FIELDS(formatKeyTitle, formatKeyDescription, uiTextTitle, uiTextDescription, imageIcon),
                            METHODS(SetDataByDataId));

namespace Korvane {

namespace ui_guild_icon_cpp {
Engine::Ref<GuildIcon> FirstRegisteredIcon()
{
    const DataRegistry<GuildIcon>& icons = GameInstance::GuildIcons();
    // An empty registry gives none, as begin() could not be dereferenced.
    return icons.empty() ? Engine::Ref<GuildIcon>() : icons.begin()->second;
}
}  // namespace ui_guild_icon_cpp

void UIGuildIcon::SetDataByDataId(std::int32_t dataId)
{
    const DataRegistry<GuildIcon>& icons = GameInstance::GuildIcons();
    const auto found = icons.find(dataId);
    // The fallback is stored as the data, so Data() then holds the first icon.
    SetData(found != icons.end() ? found->second : ui_guild_icon_cpp::FirstRegisteredIcon());
}

Engine::Ref<GuildIcon> UIGuildIcon::ShownIcon() const
{
    return Data() ? Data() : ui_guild_icon_cpp::FirstRegisteredIcon();
}

void UIGuildIcon::OnEnable()
{
    SelectionEntryBase::OnEnable();
    // Needed for an entry enabled without data: the redraw brings up the first registered icon.
    UpdateData();
}

void UIGuildIcon::UpdateData()
{
    const Engine::Ref<GuildIcon> icon = ShownIcon();
    // None here means that there is no data and the registry is empty.
    FormattedLabel::Set(uiTextTitle, formatKeyTitle, icon ? icon->Title() : LanguageManager::GetUnknowTitle());
    FormattedLabel::Set(uiTextDescription, formatKeyDescription,
                        icon ? icon->Description() : LanguageManager::GetUnknowDescription());
    UIComponentExtensions::SetImageGameDataIcon(imageIcon, Engine::Ref<BaseGameData>(icon));
}

void UIGuildIcon::OnDestroy()
{
    SelectionEntryBase::OnDestroy();
    uiTextTitle = nullptr;
    uiTextDescription = nullptr;
    imageIcon = nullptr;
}

}  // namespace Korvane
