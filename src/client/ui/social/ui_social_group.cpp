/*
 * Fills a social panel's list from member records, keeps at most one member selected and sends
 * requests about that member. Update polls the group id, refreshes the signs when it changes and
 * rewrites the labels each frame while there is a group. ShowMembers rebuilds the entries and
 * carries the selection over by member id. Selection and dialog follow each other: selecting fills
 * and shows the dialog, deselecting hides it, and hiding it deselects. To keep that circle from
 * running twice, the hide listener is taken off while a deselection closes the dialog.
 */
#include "client/ui/social/ui_social_group.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/social/social_member_actions.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

DESCRIBE_UI_SOCIAL_GROUP(Korvane::UIOpenSocialList, Korvane::UISocialCharacter);
DESCRIBE(Korvane::UISocialGroup<>, Korvane::UIBase,
         FIELDS(formatKeySocialId, formatKeyMemberAmount, formatKeyMemberAmountNoLimit, formatKeyOnlineMemberAmount,
                textSocialId, textMemberAmount, textOnlineMemberAmount, memberListEmptyObject, uiMemberContainer,
                owningCharacterIsInGroupObjects, owningCharacterIsNotInGroupObjects, owningCharacterIsLeaderObjects,
                owningCharacterIsNotLeaderObjects, owningCharacterCanKickObjects, owningCharacterCannotKickObjects,
                selectedCharacterIsLeaderObjects, selectedCharacterIsNotLeaderObjects, onFriendAdded, onFriendRemoved,
                onFriendRequested, onFriendRequestAccepted, onFriendRequestDeclined, onGuildRequestAccepted,
                onGuildRequestDeclined, onPartyInvitationSent, onGuildInvitationSent, onPartyMemberKicked,
                onGuildMemberKicked),
         METHODS(UpdateUIs, OnClickAddFriend, OnClickRemoveFriend, OnClickSendFriendRequest, OnClickAcceptFriendRequest,
                 OnClickDeclineFriendRequest, OnClickAcceptGuildRequest, OnClickDeclineGuildRequest,
                 OnClickSendPartyInvitation, OnClickSendGuildInvitation, OnClickKickFromParty, OnClickKickFromGuild));

namespace Korvane {

namespace ui_social_group_cpp {

void SetAll(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active)
{
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            object->SetActive(active);
}

/// Runs the action on the selected member, if any, and raises the panel's event when its request succeeded.
void Run(UISocialGroup<>& panel, SocialMemberActions::Action action, Engine::AuthoredEvent<> UISocialGroup<>::* event)
{
    const Engine::Ref<UISocialCharacter> selected = panel.MemberSelectionManager()->SelectedUI();
    if (!selected)
        return;
    // The answer may come after the panel is gone, so the callback holds a ref that it can test
    // instead of the plain reference.
    const Engine::Ref<UISocialGroup<>> self = Engine::RefTo(panel);
    // The member is fixed by the click: selecting someone else before the answer does not redirect
    // the request. The event is a pointer to member, looked up on the panel only when the callback
    // runs.
    SocialMemberActions::Run(action, selected->Data(), [self, event] {
        if (self)
            (self.Get()->*event).Invoke();
    });
}

}  // namespace ui_social_group_cpp

// The ids form a set, so reporting the same state twice changes nothing and its size can serve as
// the online count in Update.
void UISocialGroup<>::UpdateOnlineMember(const std::string& id, bool isOnline)
{
    if (isOnline)
        onlineMembers.insert(id);
    else
        onlineMembers.erase(id);
}

Engine::Ref<UIList> UISocialGroup<>::MemberList()
{
    // The list is made on first use, and prefab and container are read only then; a container
    // assigned later does not reach it.
    if (!_memberList) {
        UIList& list = Owner().AddComponent<UIList>();
        const Engine::Ref<UISocialCharacter> prefab = MemberPrefab();
        list.uiPrefab = prefab ? Engine::Ref<Engine::SceneObject>(prefab->Owner()) : nullptr;
        list.uiContainer = uiMemberContainer;
        _memberList = Engine::RefTo(list);
    }
    return _memberList;
}

Engine::Ref<UISocialCharacterSelectionManager> UISocialGroup<>::MemberSelectionManager()
{
    // A manager already on the object is preferred, and one is added only when there is none.
    if (!_memberSelectionManager) {
        _memberSelectionManager = Owner().GetComponent<UISocialCharacterSelectionManager>();
        if (!_memberSelectionManager)
            _memberSelectionManager = Engine::RefTo(Owner().AddComponent<UISocialCharacterSelectionManager>());
    }
    // Set on every call, so a manager found on the object cannot keep another mode; the panel's
    // code relies on a single selected entry.
    _memberSelectionManager->selectionMode = UISelectionMode::SelectSingle;
    return _memberSelectionManager;
}

void UISocialGroup<>::Update()
{
    const int socialId = GetSocialId();
    if (socialId != currentSocialId) {
        // Stored before UpdateUIs, which reads it to choose between the in-group and not-in-group
        // signs.
        currentSocialId = socialId;
        UpdateUIs();
        if (socialId <= 0) {
            // Without a prefab there are no entries to hide, and calling MemberList would add a
            // list component just for this.
            if (MemberPrefab())
                MemberList()->HideAll();
            return;
        }
    }
    if (currentSocialId <= 0)
        return;
    FormattedLabel::Set(textSocialId, formatKeySocialId, FormattedLabel::N0(socialId));
    // A limit of 0 or less means none. Five members with a limit of 20 pass 5 and 20 to the label;
    // with a limit of 0 only the 5 is passed, with the other format.
    const int limit = GetMaxMemberAmount();
    if (limit <= 0)
        FormattedLabel::Set(textMemberAmount, formatKeyMemberAmountNoLimit, FormattedLabel::N0(memberAmount));
    else
        FormattedLabel::Set(textMemberAmount, formatKeyMemberAmount, FormattedLabel::N0(memberAmount),
                            FormattedLabel::N0(limit));
    // Counts against the present members, not the limit: three online out of five gives 3 and 5,
    // even if 20 could join.
    FormattedLabel::Set(textOnlineMemberAmount, formatKeyOnlineMemberAmount,
                        FormattedLabel::N0(static_cast<std::int32_t>(onlineMembers.size())),
                        FormattedLabel::N0(memberAmount));
}

void UISocialGroup<>::UpdateUIs()
{
    using ui_social_group_cpp::SetAll;
    // For a whole number `> 0` and `< 1` are exact opposites, so one of the two sign lists is on
    // and the other off; an id of 0 or -1 counts as no group.
    SetAll(owningCharacterIsInGroupObjects, currentSocialId > 0);
    SetAll(owningCharacterIsNotInGroupObjects, currentSocialId < 1);
    const bool isLeader = OwningCharacterIsLeader();
    SetAll(owningCharacterIsLeaderObjects, isLeader);
    SetAll(owningCharacterIsNotLeaderObjects, !isLeader);
    const bool canKick = OwningCharacterCanKick();
    SetAll(owningCharacterCanKickObjects, canKick);
    SetAll(owningCharacterCannotKickObjects, !canKick);
    // Asked again here because the leader can change while the selection stays the same.
    UpdateSelectedSigns(MemberSelectionManager()->SelectedUI());
}

void UISocialGroup<>::UpdateSelectedSigns(const Engine::Ref<UISocialCharacter>& selected)
{
    using ui_social_group_cpp::SetAll;
    // With nobody selected both lists go off, as neither "is leader" nor "is not leader" applies.
    if (!selected) {
        SetAll(selectedCharacterIsLeaderObjects, false);
        SetAll(selectedCharacterIsNotLeaderObjects, false);
        return;
    }
    const bool isLeader = IsLeader(selected->Data().id);
    SetAll(selectedCharacterIsLeaderObjects, isLeader);
    SetAll(selectedCharacterIsNotLeaderObjects, !isLeader);
}

void UISocialGroup<>::OnEnable()
{
    UIBase::OnEnable();
    const Engine::Ref<UISocialCharacterSelectionManager> manager = MemberSelectionManager();
    // Removing before adding keeps one registration per handler however often the panel is
    // enabled; OnDisable leaves the two selection listeners attached.
    manager->eventOnSelect.RemoveListener(*this, &UISocialGroup<>::OnSelectMember);
    manager->eventOnSelect.AddListener(*this, &UISocialGroup<>::OnSelectMember);
    manager->eventOnDeselect.RemoveListener(*this, &UISocialGroup<>::OnDeselectMember);
    manager->eventOnDeselect.AddListener(*this, &UISocialGroup<>::OnDeselectMember);
    if (const Engine::Ref<UISocialCharacter> dialog = MemberDialog()) {
        dialog->onHide.RemoveListener(*this, &UISocialGroup<>::OnMemberDialogHide);
        dialog->onHide.AddListener(*this, &UISocialGroup<>::OnMemberDialogHide);
    }
    // Update refreshes the signs only when the group id changes, so rights that changed while the
    // panel was disabled are picked up here.
    UpdateUIs();
}

void UISocialGroup<>::OnDisable()
{
    UIBase::OnDisable();
    if (const Engine::Ref<UISocialCharacter> dialog = MemberDialog())
        dialog->onHide.RemoveListener(*this, &UISocialGroup<>::OnMemberDialogHide);
    // The deselect listener is still attached, so a deselection raised here reaches
    // OnDeselectMember, which hides the dialog and turns the selected signs off.
    MemberSelectionManager()->DeselectSelectedUI();
}

void UISocialGroup<>::OnDestroy()
{
    UIBase::OnDestroy();
    textSocialId = nullptr;
    textMemberAmount = nullptr;
    textOnlineMemberAmount = nullptr;
    memberListEmptyObject = nullptr;
    uiMemberContainer = nullptr;
    // Sign lists and events are named one by one in these loops, so a new one has to be added here
    // as well as to the field list above.
    for (std::vector<Engine::Ref<Engine::SceneObject>>* signs :
         {&owningCharacterIsInGroupObjects, &owningCharacterIsNotInGroupObjects, &owningCharacterIsLeaderObjects,
          &owningCharacterIsNotLeaderObjects, &owningCharacterCanKickObjects, &owningCharacterCannotKickObjects,
          &selectedCharacterIsLeaderObjects, &selectedCharacterIsNotLeaderObjects})
        signs->clear();
    for (Engine::AuthoredEvent<>* event :
         {&onFriendAdded, &onFriendRemoved, &onFriendRequested, &onFriendRequestAccepted, &onFriendRequestDeclined,
          &onGuildRequestAccepted, &onGuildRequestDeclined, &onPartyInvitationSent, &onGuildInvitationSent,
          &onPartyMemberKicked, &onGuildMemberKicked})
        event->RemoveAllListeners();
    onlineMembers.clear();
    _memberList = nullptr;
    _memberSelectionManager = nullptr;
}

void UISocialGroup<>::OnSelectMember(Engine::Ref<UISocialCharacter> ui)
{
    if (const Engine::Ref<UISocialCharacter> dialog = MemberDialog(); dialog && ui) {
        // The dialog is a UISocialCharacter of its own: it receives this panel's manager and the
        // chosen entry's data, not the entry itself. Without a dialog, selecting still updates the
        // signs.
        dialog->selectionManager = Engine::Ref<UISelectionManager<>>(*MemberSelectionManager());
        dialog->SetData(ui->Data());
        dialog->Show();
    }
    UpdateSelectedSigns(ui);
}

void UISocialGroup<>::OnDeselectMember(Engine::Ref<UISocialCharacter>)
{
    if (const Engine::Ref<UISocialCharacter> dialog = MemberDialog()) {
        // With the listener attached, hiding the dialog would lead to OnMemberDialogHide and start
        // a second deselection inside this one.
        dialog->onHide.RemoveListener(*this, &UISocialGroup<>::OnMemberDialogHide);
        dialog->Hide();
        // Tested again because hiding may have destroyed the dialog.
        if (dialog)
            dialog->onHide.AddListener(*this, &UISocialGroup<>::OnMemberDialogHide);
    }
    UpdateSelectedSigns(nullptr);
}

void UISocialGroup<>::OnMemberDialogHide()
{
    // Reached when the dialog is closed by something other than a deselection, such as its own
    // close button; dropping the selection keeps the list in step with it.
    MemberSelectionManager()->DeselectSelectedUI();
}

// This and the click handlers below pair an action with the event that announces its success.
// Nothing checks the pairing, so both arguments must be changed together. A click with nobody
// selected does nothing.
void UISocialGroup<>::OnClickAddFriend()
{
    ui_social_group_cpp::Run(*this, SocialMemberActions::Action::AddFriend, &UISocialGroup<>::onFriendAdded);
}

void UISocialGroup<>::OnClickRemoveFriend()
{
    ui_social_group_cpp::Run(*this, SocialMemberActions::Action::RemoveFriend, &UISocialGroup<>::onFriendRemoved);
}

void UISocialGroup<>::OnClickSendFriendRequest()
{
    ui_social_group_cpp::Run(*this, SocialMemberActions::Action::SendFriendRequest,
                             &UISocialGroup<>::onFriendRequested);
}

void UISocialGroup<>::OnClickAcceptFriendRequest()
{
    ui_social_group_cpp::Run(*this, SocialMemberActions::Action::AcceptFriendRequest,
                             &UISocialGroup<>::onFriendRequestAccepted);
}

void UISocialGroup<>::OnClickDeclineFriendRequest()
{
    ui_social_group_cpp::Run(*this, SocialMemberActions::Action::DeclineFriendRequest,
                             &UISocialGroup<>::onFriendRequestDeclined);
}

void UISocialGroup<>::OnClickAcceptGuildRequest()
{
    ui_social_group_cpp::Run(*this, SocialMemberActions::Action::AcceptGuildRequest,
                             &UISocialGroup<>::onGuildRequestAccepted);
}

void UISocialGroup<>::OnClickDeclineGuildRequest()
{
    ui_social_group_cpp::Run(*this, SocialMemberActions::Action::DeclineGuildRequest,
                             &UISocialGroup<>::onGuildRequestDeclined);
}

void UISocialGroup<>::OnClickSendPartyInvitation()
{
    ui_social_group_cpp::Run(*this, SocialMemberActions::Action::SendPartyInvitation,
                             &UISocialGroup<>::onPartyInvitationSent);
}

void UISocialGroup<>::OnClickSendGuildInvitation()
{
    ui_social_group_cpp::Run(*this, SocialMemberActions::Action::SendGuildInvitation,
                             &UISocialGroup<>::onGuildInvitationSent);
}

void UISocialGroup<>::OnClickKickFromParty()
{
    ui_social_group_cpp::Run(*this, SocialMemberActions::Action::KickFromParty, &UISocialGroup<>::onPartyMemberKicked);
}

void UISocialGroup<>::OnClickKickFromGuild()
{
    ui_social_group_cpp::Run(*this, SocialMemberActions::Action::KickFromGuild, &UISocialGroup<>::onGuildMemberKicked);
}

// Remembers the selected member's id, empties the manager, generates the entries anew and selects
// the one that now shows that id.
void UISocialGroup<>::ShowMembers(std::span<const SocialCharacterData> members,
                                  const std::function<void(UISocialCharacter& entry)>& bind)
{
    memberAmount = static_cast<int>(members.size());
    UpdateUIs();
    const Engine::Ref<UISocialCharacterSelectionManager> manager = MemberSelectionManager();
    const Engine::Ref<UISocialCharacter> selected = manager->SelectedUI();
    // Copied before the list is generated: an entry object can be reused for another member, and
    // its data would then give a different id.
    const std::string selectedId = selected ? selected->Data().id : std::string();
    manager->DeselectAll();
    // Entries are added again one by one below, so the old ones must be out of the manager first.
    manager->Clear();
    Engine::Ref<UISocialCharacter> reselect;
    const Engine::Ref<UISocialGroup<>> self = Engine::RefTo<UISocialGroup<>>(*this);
    // The lambda captures locals by reference and `reselect` is read right afterwards, so this
    // relies on Generate making its calls before it returns.
    MemberList()->Generate(
        members, [&](int i, const SocialCharacterData& member, const Engine::Ref<Engine::SceneObject>& object) {
            const Engine::Ref<UISocialCharacter> entry = object ? object->GetComponent<UISocialCharacter>() : nullptr;
            if (!entry)
                return;
            // The panel has to be known before the data is set, because the entry's signs and
            // online reports go through it.
            entry->uiSocialGroup = self;
            entry->index = i;
            entry->SetData(member);
            entry->Show();
            // Runs after the data is set and the entry shown, so the caller's changes come last.
            if (bind)
                bind(*entry);
            manager->Add(entry);
            // With "b" selected before and members a, b, c now, the entry at index 1 is
            // remembered. If an id occurs twice, the later entry wins.
            if (!selectedId.empty() && member.id == selectedId)
                reselect = entry;
        });
    if (memberListEmptyObject)
        memberListEmptyObject->SetActive(members.empty());
    // Waits until all entries are in the manager, so the selection is made on the finished list.
    if (reselect) {
        reselect->SelectByManager();
        return;
    }
    // The manager no longer knows the old entry: close the dialog and reset the signs here.
    if (selected)
        OnDeselectMember(selected);
}

}  // namespace Korvane
