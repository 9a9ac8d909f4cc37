/*
 * Shows a user handle and keeps such a view on the current user. UIUserHandle redraws its labels,
 * gauge and cosmetics from its data in UpdateData. UIUpdateCurrentUserHandle feeds it: waking,
 * each change event and destruction all go through one handler, which sets the data and then
 * decides whether the view's object is active.
 */
#include "client/ui/character/ui_user_handle.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_game_data_entries.h"
#include "game/instance/exp_table.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"

#include <string>

namespace Korvane {

UIUserHandle::UIUserHandle()
    : formatKeyId(UIFormatKeys::UI_FORMAT_SIMPLE),
      formatKeyName(UIFormatKeys::UI_FORMAT_SIMPLE),
      formatKeyLevel(UIFormatKeys::UI_FORMAT_LEVEL)
{}

void UIUserHandle::UpdateData()
{
    const UserHandleData& data = Data();
    FormattedLabel::Set(uiTextId, formatKeyId, data.id);
    FormattedLabel::Set(uiTextName, formatKeyName, data.handleName);
    FormattedLabel::Set(uiTextLevel, formatKeyLevel, std::to_string(data.level));
    // Both stay 0 when there is no game instance or no experience table, and the gauge is then
    // updated with 0 of 0. Otherwise the table fills them from the level and the experience.
    int32_t current = 0;
    int32_t max = 0;
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (instance && instance->UserHandleExpTable())
        instance->UserHandleExpTable()->GetProperCurrentByNextLevelExp(data.level, data.exp, current, max);
    uiGageExp.Update(current, max);
    ShowPlayerCosmetics(uiPlayerIcon, uiPlayerFrame, uiPlayerTitle, data.iconDataId, data.frameDataId,
                        data.titleDataId);
}

void UIUserHandle::OnDestroy()
{
    UISelectionEntry<UserHandleData>::OnDestroy();
    uiTextId = nullptr;
    uiTextName = nullptr;
    uiTextLevel = nullptr;
    uiPlayerIcon = nullptr;
    uiPlayerFrame = nullptr;
    uiPlayerTitle = nullptr;
}

void UIUpdateCurrentUserHandle::Awake()
{
    GameInstance::OnSetPlayingUserHandleEvent().AddListener(
        *this, &UIUpdateCurrentUserHandle::GameInstance_onSetPlayingUserHandle);
    // Subscribing only brings later changes, so the present handle is pushed once by hand.
    GameInstance_onSetPlayingUserHandle(GameInstance::UserHandle());
}

void UIUpdateCurrentUserHandle::OnDestroy()
{
    GameInstance::OnSetPlayingUserHandleEvent().RemoveListener(
        *this, &UIUpdateCurrentUserHandle::GameInstance_onSetPlayingUserHandle);
    // The view still has to be referenced here, since the handler returns early without one. The
    // empty handle also switches the view's object off.
    GameInstance_onSetPlayingUserHandle(UserHandleData());
    uiUserHandle = nullptr;
}

void UIUpdateCurrentUserHandle::GameInstance_onSetPlayingUserHandle(const UserHandleData& data)
{
    // An unset view is allowed and makes the event a no-op.
    if (!uiUserHandle)
        return;
    // The data goes in before the object is shown or hidden. Either an id or a name is enough to
    // show it, so a handle with an id but a blank name stays visible.
    uiUserHandle->SetData(data);
    // With nobody signed in (offline and LAN games) there is no account to show: an empty name and "Lv: 0" only
    // puzzle the player.
    uiUserHandle->Owner().SetActive(!data.id.empty() || !data.handleName.empty());
}

}  // namespace Korvane

DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIUserHandle,
                            FIELDS(formatKeyId, formatKeyName, formatKeyLevel, uiTextId, uiTextName, uiTextLevel,
                                   uiGageExp, uiPlayerIcon, uiPlayerFrame, uiPlayerTitle));
DESCRIBE(Korvane::UIUpdateCurrentUserHandle, Engine::Component, FIELDS(uiUserHandle));
