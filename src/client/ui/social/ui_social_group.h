#pragma once

#include "client/ui/framework/ui_base.h"
#include "client/ui/social/ui_social_character.h"
#include "engine/base/authored_event.h"
#include "engine/base/describe.h"
#include "engine/base/ref.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class UIList;

template <class... Types>
class UISocialGroup;

/// The base of every panel that lists other characters as members of one group (party, guild, friends, requests,
/// searches, the online list). It shows the group's id and member counts, keeps which members are online, switches
/// signs for the local player's role and the selected member's, opens the member dialog on a selection, and carries
/// the member actions, each acting on the selected entry (nothing without one). What the group is, who leads it and
/// who may kick is asked of the derived panel, which also fills MemberList() and `memberAmount`.
/// `UISocialGroup<T>` adds the typed member dialog and entry template.
template <>
class UISocialGroup<> : public UIBase {
public:
    UILocaleKeySetting formatKeySocialId{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyMemberAmount{UIFormatKeys::UI_FORMAT_SOCIAL_MEMBER_AMOUNT};
    UILocaleKeySetting formatKeyMemberAmountNoLimit{UIFormatKeys::UI_FORMAT_SOCIAL_MEMBER_AMOUNT_NO_LIMIT};
    UILocaleKeySetting formatKeyOnlineMemberAmount{UIFormatKeys::UI_FORMAT_SOCIAL_MEMBER_AMOUNT};
    Engine::Ref<TextWrapper> textSocialId;
    Engine::Ref<TextWrapper> textMemberAmount;
    Engine::Ref<TextWrapper> textOnlineMemberAmount;
    /// Shown by the derived panels while their list is empty.
    Engine::Ref<Engine::SceneObject> memberListEmptyObject;
    Engine::Ref<Engine::Transform> uiMemberContainer;
    std::vector<Engine::Ref<Engine::SceneObject>> owningCharacterIsInGroupObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> owningCharacterIsNotInGroupObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> owningCharacterIsLeaderObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> owningCharacterIsNotLeaderObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> owningCharacterCanKickObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> owningCharacterCannotKickObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> selectedCharacterIsLeaderObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> selectedCharacterIsNotLeaderObjects;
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

    /// Id of the local player's group; 0 or less: in none.
    virtual int GetSocialId() = 0;
    /// 0 or less: no limit.
    virtual int GetMaxMemberAmount() = 0;
    virtual bool IsLeader(const std::string& characterId) = 0;
    virtual bool CanKick(const std::string& characterId) = 0;
    virtual bool OwningCharacterIsLeader() = 0;
    virtual bool OwningCharacterCanKick() = 0;
    /// Counts the id online once, however often it is reported.
    void UpdateOnlineMember(const std::string& id, bool isOnline);
    /// The owning-character signs, then the selected member's.
    virtual void UpdateUIs();

    int CurrentSocialId() const noexcept { return currentSocialId; }
    int MemberAmount() const noexcept { return memberAmount; }
    const std::set<std::string>& OnlineMembers() const noexcept { return onlineMembers; }
    /// Made on this object at first use, with the member template and container.
    Engine::Ref<UIList> MemberList();
    /// Found on or added to this object at first use; every read sets single selection.
    Engine::Ref<UISocialCharacterSelectionManager> MemberSelectionManager();
    /// The typed layer's member dialog and entry template; either may be absent.
    virtual Engine::Ref<UISocialCharacter> MemberDialog() const = 0;
    virtual Engine::Ref<UISocialCharacter> MemberPrefab() const = 0;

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

protected:
    UISocialGroup() = default;

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    virtual void OnSelectMember(Engine::Ref<UISocialCharacter> ui);
    virtual void OnDeselectMember(Engine::Ref<UISocialCharacter> ui);
    virtual void OnMemberDialogHide();
    /// Shows a whole list as members: the count and signs, one entry each in order (`bind` subscribes the panel to
    /// the entry's events, removing its earlier subscription first), the empty sign, and the selected member again
    /// when still listed (else the selection is dropped).
    void ShowMembers(std::span<const SocialCharacterData> members,
                     const std::function<void(UISocialCharacter& entry)>& bind);

    int memberAmount = 0;

private:
    void UpdateSelectedSigns(const Engine::Ref<UISocialCharacter>& selected);

    int currentSocialId = 0;
    std::set<std::string> onlineMembers;
    Engine::Ref<UIList> _memberList;
    Engine::Ref<UISocialCharacterSelectionManager> _memberSelectionManager;
};

/// The typed layer: `T` is the member entry, a UISocialCharacter or one of its kinds.
template <class T>
class UISocialGroup<T> : public UISocialGroup<> {
public:
    using SocialGroupBase = UISocialGroup<T>;

    /// Detail view of the selected member; optional.
    Engine::Ref<T> uiMemberDialog;
    /// Entry template of the member list.
    Engine::Ref<T> uiMemberPrefab;

    Engine::Ref<UISocialCharacter> MemberDialog() const final { return uiMemberDialog; }
    Engine::Ref<UISocialCharacter> MemberPrefab() const final { return uiMemberPrefab; }

protected:
    UISocialGroup() = default;

    void OnDestroy() override
    {
        UISocialGroup<>::OnDestroy();
        uiMemberDialog = nullptr;
        uiMemberPrefab = nullptr;
    }
};

/// A list of other players that is no group: the local player always counts as in it, nobody leads it and nobody
/// may kick, and the member count has no limit. The friend, request and search panels are of this kind.
class UIOpenSocialList : public UISocialGroup<UISocialCharacter> {
public:
    int GetSocialId() override { return 1; }
    int GetMaxMemberAmount() override { return 0; }
    bool IsLeader(const std::string&) override { return false; }
    bool CanKick(const std::string&) override { return false; }
    bool OwningCharacterIsLeader() override { return false; }
    bool OwningCharacterCanKick() override { return false; }
};

namespace UISocialGroupDetail {
/// Describes the typed layer once per entry type.
template <class T>
const Engine::TypeInfo& DescribeGroupBase()
{
    static const Engine::TypeInfo& type = []() -> const Engine::TypeInfo& {
        using DescribedSelf = UISocialGroup<T>;
        Engine::Detail::Describer<DescribedSelf, UISocialGroup<>> describer;
        FIELDS(uiMemberDialog, uiMemberPrefab)
        return describer.Finish();
    }();
    return type;
}
}  // namespace UISocialGroupDetail

}  // namespace Korvane

/// Describes a group panel and its typed base, in the panel's source:
/// `DESCRIBE_UI_SOCIAL_GROUP(UIOnlineCharacters, UISocialCharacter);`
#define DESCRIBE_UI_SOCIAL_GROUP(Panel, Entry, ...)                                                          \
    [[maybe_unused]] static const ::Engine::TypeInfo& DRAVEL_CONCAT(dravelDescribedGroupBase, __COUNTER__) = \
        ::Korvane::UISocialGroupDetail::DescribeGroupBase<Entry>();                                          \
    DESCRIBE(Panel, Panel::SocialGroupBase __VA_OPT__(, ) __VA_ARGS__)
