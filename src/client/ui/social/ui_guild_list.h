#pragma once

#include "client/ui/character/ui_gage_value.h"
#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/framework/ui_selection_manager.h"
#include "client/ui/social/ui_social_group.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "game/character/social_messages.h"
#include "game/instance/ui_locale_key_setting.h"
#include "game/rules/guild_data.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class InputFieldWrapper;
class TextWrapper;
class UIGuildIcon;
class UIGuildListEntry;
class UIList;

class GuildListEntryEvent : public Engine::AuthoredEvent<GuildListEntry> {};
class UIGuildListEntryEvent : public Engine::AuthoredEvent<Engine::Ref<UIGuildListEntry>> {};
class UIGuildListSelectionManager
    : public UISelectionManager<GuildListEntry, UIGuildListEntry, GuildListEntryEvent, UIGuildListEntryEvent> {};

/// One found guild (a list entry or the detail dialog), with the button that asks to join it. Its options text comes
/// from another player: an unreadable one shows the first registered icon.
class UIGuildListEntry : public UISelectionEntry<GuildListEntry> {
public:
    UILocaleKeySetting formatKeyGuildName{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyLevel{UIFormatKeys::UI_FORMAT_LEVEL};
    UILocaleKeySetting formatKeyMessage{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyScore{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyRank{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyMemberAmount{UIFormatKeys::UI_FORMAT_SOCIAL_MEMBER_AMOUNT};
    Engine::Ref<UIGuildIcon> uiGuildIcon;
    Engine::Ref<TextWrapper> textGuildName;
    Engine::Ref<TextWrapper> textLevel;
    Engine::Ref<TextWrapper> textMessage;
    Engine::Ref<TextWrapper> textScore;
    Engine::Ref<TextWrapper> textRank;
    Engine::Ref<TextWrapper> textMemberAmount;
    std::vector<Engine::Ref<Engine::SceneObject>> autoAcceptRequestsObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> notAutoAcceptRequestsObjects;
    Engine::AuthoredEvent<> onGuildRequested;

    /// After a Yes, asks to join; a success raises onGuildRequested.
    void OnClickSendGuildRequest();

protected:
    void UpdateData() override;
    void OnDestroy() override;
};

/// Finds guilds by name (the first 50, with the authored optional fields) and shows the selected one in a dialog.
/// Every opening lists guilds for the empty name; a failed search keeps the list.
class UIGuildList : public UIBase {
public:
    Engine::Ref<Engine::SceneObject> listEmptyObject;
    Engine::Ref<UIGuildListEntry> uiDialog;
    Engine::Ref<UIGuildListEntry> uiPrefab;
    Engine::Ref<Engine::Transform> uiContainer;
    Engine::Ref<InputFieldWrapper> inputFind;
    GuildListFieldOptions fieldOptions = GuildListFieldOptions::All;

    Engine::Ref<UIList> CacheList();
    Engine::Ref<UIGuildListSelectionManager> CacheSelectionManager();
    void OnClickFind();
    void OnClickRefresh();
    void RequestFindGuilds(const std::string& guildName);
    void UpdateFoundGuildsUIs(std::span<const GuildListEntry> guilds);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    virtual void OnDialogHide();
    virtual void OnSelect(Engine::Ref<UIGuildListEntry> ui);
    virtual void OnDeselect(Engine::Ref<UIGuildListEntry> ui);

private:
    Engine::Ref<UIList> _cacheList;
    Engine::Ref<UIGuildListSelectionManager> _cacheSelectionManager;
};

/// The characters who asked to join the local player's guild (the first 50); each entry accepts or declines one.
/// Every answer reloads the list and the badges.
class UIGuildRequest : public UIOpenSocialList {
public:
    void Refresh();
    void UpdateGuildRequestsUIs(std::span<const SocialCharacterData> requests);

protected:
    void OnEnable() override;
};

/// A badge with the number of pending join requests ("99+" and the tens above 9).
class UIGuildRequestNotification : public UIBase {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> notificationObjects;
    std::vector<Engine::Ref<TextWrapper>> notificationCountTexts;

    void Refresh();
    void SetNotificationCount(std::int32_t count);
    static std::string CountText(std::int32_t count);

protected:
    void OnEnable() override;
    void OnDestroy() override;
};

/// A received guild invitation with a time-out gauge; as with parties, the time-out only swaps the signs.
class UIGuildInvitation : public UISelectionEntry<GuildInvitationData> {
public:
    UILocaleKeySetting formatKeyName{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyLevel{UIFormatKeys::UI_FORMAT_LEVEL};
    UILocaleKeySetting formatKeyGuildName{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyGuildLevel{UIFormatKeys::UI_FORMAT_LEVEL};
    Engine::Ref<TextWrapper> uiTextName;
    Engine::Ref<TextWrapper> uiTextLevel;
    Engine::Ref<TextWrapper> uiTextGuildName;
    Engine::Ref<TextWrapper> uiTextGuildLevel;
    UIGageValue uiTimeoutGage;
    std::vector<Engine::Ref<Engine::SceneObject>> timeoutSigns;
    std::vector<Engine::Ref<Engine::SceneObject>> notTimeoutSigns;

    void OnClickAccept();
    void OnClickDecline();

protected:
    void UpdateData() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    double _showedTime = 0;
};

}  // namespace Korvane
