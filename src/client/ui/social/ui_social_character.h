#pragma once

#include "client/ui/character/ui_gage_value.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/framework/ui_selection_manager.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "game/instance/ui_locale_key_setting.h"
#include "game/rules/social_character_data.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class SceneObject;
}

namespace Korvane {

class IPlayerCharacterData;
class TextWrapper;
class UICharacterBuffs;
class UICharacterClass;
class UIPlayerActivateMenu;
class UIPlayerFrame;
class UIPlayerIcon;
class UIPlayerTitle;
class UISocialCharacter;
template <class... Types>
class UISocialGroup;

class SocialCharacterEvent : public Engine::AuthoredEvent<SocialCharacterData> {};
class UISocialCharacterEvent : public Engine::AuthoredEvent<Engine::Ref<UISocialCharacter>> {};
/// The selection of every social list; it adds nothing to the generic manager.
class UISocialCharacterSelectionManager
    : public UISelectionManager<SocialCharacterData, UISocialCharacter, SocialCharacterEvent, UISocialCharacterEvent> {
};

/// Another player in a social list (or the list's detail view): name, level, position, gauges, class, online state
/// and, while this client sees that character, its buffs. Its buttons send one request each about this member and
/// change no record; the leader and kick signs follow the list panel that made the entry (`uiSocialGroup`), which
/// must be set whenever one of those sign lists holds an object. A user handle (`isUserHandle`) asks the user forms
/// of the online service.
class UISocialCharacter : public UISelectionEntry<SocialCharacterData> {
public:
    UILocaleKeySetting formatKeyName{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyLevel{UIFormatKeys::UI_FORMAT_LEVEL};
    UILocaleKeySetting formatKeyIndex{UIFormatKeys::UI_FORMAT_SIMPLE};
    Engine::Ref<UISocialGroup<>> uiSocialGroup;
    Engine::Ref<TextWrapper> uiTextName;
    Engine::Ref<TextWrapper> uiTextLevel;
    Engine::Ref<TextWrapper> uiTextIndex;
    UIGageValue uiGageHp;
    UIGageValue uiGageMp;
    Engine::Ref<UIPlayerIcon> uiPlayerIcon;
    Engine::Ref<UIPlayerFrame> uiPlayerFrame;
    Engine::Ref<UIPlayerTitle> uiPlayerTitle;
    Engine::Ref<TextWrapper> uiTextOnlineStatus;
    Engine::Ref<UICharacterBuffs> uiCharacterBuffs;
    std::vector<Engine::Ref<Engine::SceneObject>> memberIsOnlineObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> memberIsNotOnlineObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> memberIsLeaderObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> memberIsNotLeaderObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> owningCharacterIsLeaderObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> owningCharacterIsNotLeaderObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> owningCharacterCanKickObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> owningCharacterCannotKickObjects;
    Engine::Ref<UICharacterClass> uiCharacterClass;
    /// Opened on another player with a record of its own made from the entry (ids, name, level, faction, party,
    /// guild and cosmetics): no trade, duel or shop from a list.
    Engine::Ref<UIPlayerActivateMenu> uiPlayerActivateMenu;
    /// Position in the list, from 0; written by the list panel.
    int index = 0;
    Engine::AuthoredEvent<> onFriendAdded;
    Engine::AuthoredEvent<> onFriendRemoved;
    Engine::AuthoredEvent<> onFriendRequested;
    Engine::AuthoredEvent<> onFriendRequestAccepted;
    Engine::AuthoredEvent<> onFriendRequestDeclined;
    Engine::AuthoredEvent<> onGuildRequestAccepted;
    Engine::AuthoredEvent<> onGuildRequestDeclined;
    Engine::AuthoredEvent<> onPartyInvitationSent;
    Engine::AuthoredEvent<> onGuildInvitationSent;
    Engine::AuthoredEvent<> onPartyMemberKicked;
    Engine::AuthoredEvent<> onGuildMemberKicked;

    void OnClickShowPlayerActivateMenu();
    void OnClickAddFriend();
    void OnClickRemoveFriend();
    void OnClickSendFriendRequest();
    void OnClickAcceptFriendRequest();
    void OnClickDeclineFriendRequest();
    void OnClickAcceptGuildRequest();
    void OnClickDeclineGuildRequest();
    void OnClickSendPartyInvitation();
    void OnClickSendGuildInvitation();
    void OnClickKickFromParty();
    void OnClickKickFromGuild();
    /// While a living character plays and the client's party match-making room is joined: invites this member's
    /// user into it through the map server. No answer comes.
    void OnClickSendPartyMatchMakingInvitation();
    /// While the room is joined, after a Yes: asks the room to remove the room player whose user id or id is this
    /// member's id (an empty id when none is; the room decides).
    void OnClickKickFromPartyMatchMaking();

    /// "Online", or how long ago the member was last online ("Unknown" for one never heard of).
    virtual std::string GetOnlineStatusText(bool isOnline, std::int32_t offlineOffsets);
    /// The client's copy of the member's character while this client sees it; none otherwise.
    const Engine::Ref<IPlayerCharacterData>& CharacterEntity() const { return _characterEntity; }

protected:
    void UpdateData() override;
    void UpdateUI() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Ref<IPlayerCharacterData> _characterEntity;
    /// The member last reported to `uiSocialGroup`; a list entry reused for another member takes it out of the
    /// group's online set first, or the set would keep counting it.
    std::string _reportedMemberId;
};

}  // namespace Korvane
