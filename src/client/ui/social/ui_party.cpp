/*
 * Draws the joined party and turns button clicks into party requests. Party-wide values come from
 * the game instance's joined party, while the party id comes from the playing character. An update
 * notice or enabling the panel leads to UpdatePartyUIs, which rebuilds the whole member list and
 * carries the selection over by member id. The commands change nothing locally: they open a dialog
 * or send a request. A second dialog class edits the two sharing flags from values handed to it on
 * opening and closes itself after a successful answer.
 */
#include "client/ui/social/ui_party.h"

#include "client/ui/framework/ui_list.h"
#include "client/ui/social/social_dialogs.h"
#include "client/ui/social/social_request.h"
#include "client/ui/social/ui_party_create.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/toggle.h"
#include "game/character/player_character_data.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/records/party_request_records.h"
#include "game/rules/party_data.h"

#include <string>
#include <vector>

DESCRIBE_UI_SOCIAL_GROUP(Korvane::UIParty, Korvane::UISocialCharacter,
                         FIELDS(toggleShareExp, toggleShareItem, uiPartyCreate, uiPartySetting),
                         METHODS(OnClickCreateParty, OnClickChangeLeader, OnClickSettingParty, OnClickLeaveParty));
DESCRIBE(Korvane::UIPartySetting, Korvane::UIBase, FIELDS(toggleShareExp, toggleShareItem),
         METHODS(OnClickSetting, OnClickSettingForMatchMaking));

namespace Korvane {

bool SocialToggles::IsOn(const Engine::Ref<Engine::Toggle>& toggle)
{
    return toggle && toggle->IsOn();
}

void SocialToggles::Set(const Engine::Ref<Engine::Toggle>& toggle, bool on)
{
    if (toggle)
        toggle->SetIsOn(on);
}

namespace ui_party_cpp {
// Gives an empty id when no character is being played, so the leader and kick checks below can
// pass the result on without a null test of their own.
std::string PlayingCharacterId()
{
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    return playing ? playing->Id() : std::string();
}

// Makes the toggle a display only. The value is set without notifying, so showing the party's
// state does not set off listeners as a player's click would.
void ShowFlag(const Engine::Ref<Engine::Toggle>& toggle, bool on)
{
    if (!toggle)
        return;
    toggle->SetInteractable(false);
    toggle->SetIsOnWithoutNotify(on);
}
}  // namespace ui_party_cpp

const std::shared_ptr<PartyData>& UIParty::Party()
{
    return GameInstance::JoinedParty();
}

// Read from the playing character, not from the joined party object; 0 means no character or no
// party.
int UIParty::GetSocialId()
{
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    return playing ? playing->PartyId() : 0;
}

int UIParty::GetMaxMemberAmount()
{
    return Party() ? Party()->MaxMember() : 0;
}

bool UIParty::IsLeader(const std::string& characterId)
{
    return Party() && Party()->IsLeader(characterId);
}

bool UIParty::CanKick(const std::string& characterId)
{
    return Party() && Party()->CanKick(characterId);
}

bool UIParty::OwningCharacterIsLeader()
{
    return IsLeader(ui_party_cpp::PlayingCharacterId());
}

bool UIParty::OwningCharacterCanKick()
{
    return CanKick(ui_party_cpp::PlayingCharacterId());
}

void UIParty::UpdateUIs()
{
    // Without a party both flags show as off. The base update runs last, after the flags are set.
    const std::shared_ptr<PartyData>& party = Party();
    ui_party_cpp::ShowFlag(toggleShareExp, party && party->shareExp);
    ui_party_cpp::ShowFlag(toggleShareItem, party && party->shareItem);
    UISocialGroup<>::UpdateUIs();
}

// The update type is unused: every notice causes the same full rebuild. The rows and the member
// count come from the party passed in, whereas UpdateUIs reads the flags and the member limit
// through Party().
void UIParty::UpdatePartyUIs(UpdatePartyMessage::UpdateType, const std::shared_ptr<PartyData>& party)
{
    if (!party)
        return;
    // Stored before UpdateUIs so that the refresh already works with the new count.
    memberAmount = party->CountMember();
    UpdateUIs();
    const Engine::Ref<UISocialCharacterSelectionManager> manager = MemberSelectionManager();
    const Engine::Ref<UISocialCharacter> selected = manager->SelectedUI();
    // The id has to be taken before Clear and Generate, because the entries are filled again with
    // other members and an entry no longer identifies the person who was selected. With A, B and C
    // listed and B selected, B going offline gives the order A, C, B, and the id finds B again at
    // index 2.
    const std::string selectedId = selected ? selected->Data().id : std::string();
    manager->Clear();
    std::vector<SocialCharacterData> members;
    party->GetSortedMembers(members);
    Engine::Ref<UISocialCharacter> reselect;
    const Engine::Ref<UISocialGroup<>> self = Engine::RefTo<UISocialGroup<>>(*this);
    // The callback captures locals by reference and fills reselect, which is read right after the
    // call, so it relies on Generate running it before returning.
    MemberList()->Generate(
        members, [&](int i, const SocialCharacterData& member, const Engine::Ref<Engine::SceneObject>& entryObject) {
            const Engine::Ref<UISocialCharacter> entry =
                entryObject ? entryObject->GetComponent<UISocialCharacter>() : nullptr;
            if (!entry)
                return;
            entry->uiSocialGroup = self;
            entry->index = i;
            entry->SetData(member);
            entry->Show();
            manager->Add(entry);
            // Only remembered here; the selection is made after the loop, when every entry has
            // been added to the manager.
            if (!selectedId.empty() && member.id == selectedId)
                reselect = entry;
        });
    if (memberListEmptyObject)
        memberListEmptyObject->SetActive(members.empty());
    if (reselect) {
        reselect->SelectByManager();
        return;
    }
    // Reached when something was selected but that member is no longer listed. The old entry is
    // deselected and the group is told, so that it stops treating the departed member as selected.
    if (selected) {
        selected->Deselect();
        OnDeselectMember(selected);
    }
}

void UIParty::OnClickCreateParty()
{
    // An id below 1 means no party, so the create dialog opens only for a player who is not in
    // one. Both sharing flags start as off.
    if (CurrentSocialId() < 1 && uiPartyCreate)
        uiPartyCreate->Show(false, false);
}

void UIParty::OnClickChangeLeader()
{
    const Engine::Ref<UISocialCharacter> selected = MemberSelectionManager()->SelectedUI();
    if (!OwningCharacterIsLeader() || !selected)
        return;
    // Copied because the dialog is answered later, by which time a rebuild may have put another
    // member into the selected entry. The request then names the member shown in the question.
    const SocialCharacterData member = selected->Data();
    SocialDialogs::Confirm(UITextKeys::UI_PARTY_CHANGE_LEADER, UITextKeys::UI_PARTY_CHANGE_LEADER_DESCRIPTION,
                           member.characterName, [id = member.id] {
                               RequestChangePartyLeaderMessage request;
                               request.memberId = id;
                               SocialRequest::Send(GameInstance::ClientPartyHandlers(),
                                                   &IClientPartyHandlers::RequestChangePartyLeader, request,
                                                   &ClientPartyActions::ResponseChangePartyLeader);
                           });
}

void UIParty::OnClickSettingParty()
{
    // IsLeader is false without a party, so passing this test also guarantees that Party() is set
    // for the line below.
    if (!OwningCharacterIsLeader() || !uiPartySetting)
        return;
    uiPartySetting->Show(Party()->shareExp, Party()->shareItem);
}

void UIParty::OnClickLeaveParty()
{
    SocialDialogs::Confirm(UITextKeys::UI_PARTY_LEAVE, UITextKeys::UI_PARTY_LEAVE_DESCRIPTION, {}, [] {
        SocialRequest::Send(GameInstance::ClientPartyHandlers(), &IClientPartyHandlers::RequestLeaveParty,
                            EmptyMessage{}, &ClientPartyActions::ResponseLeaveParty);
    });
}

void UIParty::OnEnable()
{
    UISocialGroup<>::OnEnable();
    // Draws the current state at once, since notices sent while the panel was disabled were not
    // received.
    UpdatePartyUIs(UpdatePartyMessage::UpdateType::Create, Party());
    // Removing before adding keeps a single registration even if the panel is enabled twice in a
    // row; otherwise each notice would rebuild the list twice.
    ClientPartyActions::onNotifyPartyUpdated().RemoveListener(*this, &UIParty::UpdatePartyUIs);
    ClientPartyActions::onNotifyPartyUpdated().AddListener(*this, &UIParty::UpdatePartyUIs);
}

void UIParty::OnDisable()
{
    UISocialGroup<>::OnDisable();
    // Both dialogs are opened from this panel, so they are closed along with it.
    if (uiPartyCreate)
        uiPartyCreate->Hide();
    if (uiPartySetting)
        uiPartySetting->Hide();
    ClientPartyActions::onNotifyPartyUpdated().RemoveListener(*this, &UIParty::UpdatePartyUIs);
}

void UIParty::OnDestroy()
{
    SocialGroupBase::OnDestroy();
    toggleShareExp = nullptr;
    toggleShareItem = nullptr;
    uiPartyCreate = nullptr;
    uiPartySetting = nullptr;
}

// Overwrites whatever the toggles kept from an earlier opening, so an abandoned edit does not
// reappear.
void UIPartySetting::Show(bool shareExp, bool shareItem)
{
    UIBase::Show();
    SocialToggles::Set(toggleShareExp, shareExp);
    SocialToggles::Set(toggleShareItem, shareItem);
}

void UIPartySetting::OnClickSetting()
{
    RequestChangePartySettingMessage request;
    request.shareExp = SocialToggles::IsOn(toggleShareExp);
    request.shareItem = SocialToggles::IsOn(toggleShareItem);
    // The answer may come after the dialog is destroyed, so the callback checks the Ref before
    // hiding it.
    const Engine::Ref<UIPartySetting> self = Engine::RefTo(*this);
    SocialRequest::Send(GameInstance::ClientPartyHandlers(), &IClientPartyHandlers::RequestChangePartySetting, request,
                        &ClientPartyActions::ResponseChangePartySetting, [self](bool succeeded) {
                            if (succeeded && self)
                                self->Hide();
                        });
}

void UIPartySetting::OnDestroy()
{
    UIBase::OnDestroy();
    toggleShareExp = nullptr;
    toggleShareItem = nullptr;
}

}  // namespace Korvane
