/*
 * Drives the client side of finding guilds, asking to join them, listing incoming join requests
 * and answering invitations. Each panel fills a request record, sends it through the client guild
 * handlers and updates its widgets in a callback, which holds a reference to the panel and tests
 * it before use, since the answer arrives later. Search results pass through a generated list and
 * a selection manager, whose select and deselect events open and close a detail dialog. The
 * join-request list reloads after an accepted or declined entry and also makes the enabled count
 * badges reload.
 */
#include "client/ui/social/ui_guild_list.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_guild_icon.h"
#include "client/ui/character/ui_list_detail_dialog.h"
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/social/social_dialogs.h"
#include "client/ui/social/social_request.h"
#include "client/ui/social/ui_guild_create.h"
#include "client/ui/social/ui_party_create.h"
#include "engine/base/time.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/records/guild_request_records.h"
#include "game/rules/social_system_setting.h"

// Member names in these descriptions follow the class declarations, so a renamed field or method
// has to be renamed here too. The private caches and the invitation's start time are runtime state
// and are not listed.
DESCRIBE(Korvane::GuildListEntryEvent, Engine::AuthoredEvent<Korvane::GuildListEntry>);
DESCRIBE(Korvane::UIGuildListEntryEvent, Engine::AuthoredEvent<Engine::Ref<Korvane::UIGuildListEntry>>);
DESCRIBE_UI_SELECTION_MANAGER(Korvane::UIGuildListSelectionManager);
DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIGuildListEntry,
                            FIELDS(formatKeyGuildName, formatKeyLevel, formatKeyMessage, formatKeyScore, formatKeyRank,
                                   formatKeyMemberAmount, uiGuildIcon, textGuildName, textLevel, textMessage, textScore,
                                   textRank, textMemberAmount, autoAcceptRequestsObjects, notAutoAcceptRequestsObjects,
                                   onGuildRequested),
                            METHODS(OnClickSendGuildRequest));
DESCRIBE(Korvane::UIGuildList, Korvane::UIBase,
         FIELDS(listEmptyObject, uiDialog, uiPrefab, uiContainer, inputFind, fieldOptions),
         METHODS(OnClickFind, OnClickRefresh));
DESCRIBE(Korvane::UIGuildRequest, Korvane::UIOpenSocialList, METHODS(Refresh));
DESCRIBE(Korvane::UIGuildRequestNotification, Korvane::UIBase, FIELDS(notificationObjects, notificationCountTexts),
         METHODS(Refresh));
DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIGuildInvitation,
                            FIELDS(formatKeyName, formatKeyLevel, formatKeyGuildName, formatKeyGuildLevel, uiTextName,
                                   uiTextLevel, uiTextGuildName, uiTextGuildLevel, uiTimeoutGage, timeoutSigns,
                                   notTimeoutSigns),
                            METHODS(OnClickAccept, OnClickDecline));

namespace Korvane {

namespace ui_guild_list_cpp {
// Empty slots in the list are skipped, so a partly filled list still works.
void SetAll(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active)
{
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            object->SetActive(active);
}
}  // namespace ui_guild_list_cpp

// Copies the whole record into the widgets and is the same code for a list row and the detail
// dialog, which differ only in which widgets they have.
void UIGuildListEntry::UpdateData()
{
    const GuildListEntry& guild = Data();
    // Runs for an empty options text too, passing id 0, so an entry that is given another guild
    // does not keep the former guild's icon.
    if (uiGuildIcon)
        uiGuildIcon->SetDataByDataId(GuildOptions::Read(guild.Options).iconDataId);
    FormattedLabel::Set(textGuildName, formatKeyGuildName, guild.GuildName);
    FormattedLabel::Set(textLevel, formatKeyLevel, FormattedLabel::N0(guild.Level));
    FormattedLabel::Set(textScore, formatKeyScore, FormattedLabel::N0(guild.Score));
    FormattedLabel::Set(textMessage, formatKeyMessage, guild.GuildMessage);
    FormattedLabel::Set(textRank, formatKeyRank, FormattedLabel::N0(guild.Rank));
    FormattedLabel::Set(textMemberAmount, formatKeyMemberAmount, FormattedLabel::N0(guild.CurrentMembers),
                        FormattedLabel::N0(guild.MaxMembers));
    // The two lists get opposite states, so exactly one of them is switched on for a guild.
    ui_guild_list_cpp::SetAll(autoAcceptRequestsObjects, guild.AutoAcceptRequests);
    ui_guild_list_cpp::SetAll(notAutoAcceptRequestsObjects, !guild.AutoAcceptRequests);
}

// Builds the request only inside the confirmation callback, so nothing is sent until the question
// is answered.
void UIGuildListEntry::OnClickSendGuildRequest()
{
    const Engine::Ref<UIGuildListEntry> self = Engine::RefTo(*this);
    // The guild id is copied at the click, not read when the player confirms. If this entry is
    // given another guild's data while the question is open, the request still goes to the guild
    // named in the question.
    SocialDialogs::Confirm(UITextKeys::UI_GUILD_REQUEST, UITextKeys::UI_GUILD_REQUEST_DESCRIPTION, Data().GuildName,
                           [self, id = Data().Id] {
                               RequestSendGuildRequestMessage request;
                               request.guildId = id;
                               SocialRequest::Send(
                                   GameInstance::ClientGuildHandlers(), &IClientGuildHandlers::RequestSendGuildRequest,
                                   request, &ClientGuildActions::ResponseSendGuildRequest, [self](bool succeeded) {
                                       // The event lives in the entry, so the reference must be
                                       // tested before raising it; the request itself does not
                                       // depend on the entry any more.
                                       if (succeeded && self)
                                           self->onGuildRequested.Invoke();
                                   });
                           });
}

void UIGuildListEntry::OnDestroy()
{
    SelectionEntryBase::OnDestroy();
    uiGuildIcon = nullptr;
    // The loop runs over addresses because the fields themselves must be cleared; a list of
    // references would only clear copies.
    for (Engine::Ref<TextWrapper>* label :
         {&textGuildName, &textLevel, &textMessage, &textScore, &textRank, &textMemberAmount})
        *label = nullptr;
    autoAcceptRequestsObjects.clear();
    notAutoAcceptRequestsObjects.clear();
    onGuildRequested.RemoveAllListeners();
}

// Adds the list component on the first call and hands it the prefab and container as they are
// then. Changing uiPrefab or uiContainer afterwards does not reach the list already made.
Engine::Ref<UIList> UIGuildList::CacheList()
{
    if (!_cacheList) {
        UIList& list = Owner().AddComponent<UIList>();
        list.uiPrefab = uiPrefab ? Engine::Ref<Engine::SceneObject>(uiPrefab->Owner()) : nullptr;
        list.uiContainer = uiContainer;
        _cacheList = Engine::RefTo(list);
    }
    return _cacheList;
}

// Prefers a manager already on the object and adds one only if there is none. The mode is set
// again on each call, so a different authored mode does not last.
Engine::Ref<UIGuildListSelectionManager> UIGuildList::CacheSelectionManager()
{
    if (!_cacheSelectionManager) {
        _cacheSelectionManager = Owner().GetComponent<UIGuildListSelectionManager>();
        if (!_cacheSelectionManager)
            _cacheSelectionManager = Engine::RefTo(Owner().AddComponent<UIGuildListSelectionManager>());
    }
    _cacheSelectionManager->selectionMode = UISelectionMode::SelectSingle;
    return _cacheSelectionManager;
}

void UIGuildList::OnClickFind()
{
    RequestFindGuilds(inputFind ? inputFind->Text() : std::string());
}

// Empties the search field before asking, so the text shown agrees with the unfiltered search that
// is sent.
void UIGuildList::OnClickRefresh()
{
    if (inputFind)
        inputFind->SetText({});
    RequestFindGuilds({});
}

// Asks for one page, entries 0 to 49; there is no paging here. Without guild handlers it returns
// early and leaves the present list as it is.
void UIGuildList::RequestFindGuilds(const std::string& guildName)
{
    const Engine::Ref<IClientGuildHandlers>& sender = GameInstance::ClientGuildHandlers();
    if (!sender)
        return;
    RequestFindGuildsMessage request;
    request.guildName = guildName;
    request.skip = 0;
    request.limit = 50;
    request.fieldOptions = fieldOptions;
    const Engine::Ref<UIGuildList> self = Engine::RefTo(*this);
    sender->RequestFindGuilds(request, [self](Engine::ResponseHandlerData& data, Engine::ResponseCode code,
                                              const ResponseFindGuildsMessage& response) {
        ClientGuildActions::ResponseFindGuilds(data, code, response);
        // The message check stands first in the condition, so an error is shown even if this panel
        // is gone by then. When it reports a handled problem, the old results stay on screen.
        if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(code, response.message) || !self)
            return;
        self->UpdateFoundGuildsUIs(response.guilds);
    });
}

// Rebuilds the list while keeping the selection by guild id, not by position. If guild 7 was
// selected and the new results hold it in another row, that row is selected again; if they do not
// hold it, the selection ends and the dialog is closed.
void UIGuildList::UpdateFoundGuildsUIs(std::span<const GuildListEntry> guilds)
{
    const Engine::Ref<UIGuildListSelectionManager> manager = CacheSelectionManager();
    const Engine::Ref<UIGuildListEntry> selected = manager->SelectedUI();
    // Read before the list is generated, because filling the rows with SetData may overwrite the
    // data of the entry that was selected. The value 0 stands for no selection, so a guild with id
    // 0 is not reselected.
    const std::int32_t selectedId = selected ? selected->Data().Id : 0;
    manager->Clear();
    Engine::Ref<UIGuildListEntry> reselect;
    CacheList()->Generate(
        guilds, [&](int, const GuildListEntry& guild, const Engine::Ref<Engine::SceneObject>& object) {
            const Engine::Ref<UIGuildListEntry> entry = object ? object->GetComponent<UIGuildListEntry>() : nullptr;
            // A generated object without the entry component is passed over and is never offered
            // for selection.
            if (!entry)
                return;
            entry->SetData(guild);
            entry->Show();
            manager->Add(entry);
            // Only remembered here; selecting waits until all rows are filled and added to the
            // manager. If an id occurred twice, the later row would win.
            if (selectedId != 0 && guild.Id == selectedId)
                reselect = entry;
        });
    if (listEmptyObject)
        listEmptyObject->SetActive(guilds.empty());
    if (reselect) {
        reselect->SelectByManager();
        return;
    }
    // The selected guild is missing from the new results. OnDeselect is called directly, so
    // closing the dialog does not rely on the manager, which was cleared above, raising its event.
    if (selected) {
        selected->Deselect();
        OnDeselect(selected);
    }
}

// The listeners are attached before the search starts, so a selection made once results arrive
// already reaches the dialog. The field is emptied before OnClickFind reads it, which makes the
// first search unfiltered.
void UIGuildList::OnEnable()
{
    UIBase::OnEnable();
    const Engine::Ref<UIGuildListSelectionManager> manager = CacheSelectionManager();
    UIListDetailDialog::Listen(*this, manager->eventOnSelect, &UIGuildList::OnSelect, manager->eventOnDeselect,
                               &UIGuildList::OnDeselect, uiDialog, &UIGuildList::OnDialogHide);
    if (inputFind)
        inputFind->SetText({});
    OnClickFind();
}

// The dialog's hide listener is removed before the deselection, so OnDialogHide is not attached
// when that deselection starts to close the dialog.
void UIGuildList::OnDisable()
{
    UIBase::OnDisable();
    if (uiDialog)
        uiDialog->onHide.RemoveListener(*this, &UIGuildList::OnDialogHide);
    CacheSelectionManager()->DeselectSelectedUI();
}

void UIGuildList::OnDestroy()
{
    UIBase::OnDestroy();
    listEmptyObject = nullptr;
    uiDialog = nullptr;
    uiPrefab = nullptr;
    uiContainer = nullptr;
    inputFind = nullptr;
    _cacheList = nullptr;
    _cacheSelectionManager = nullptr;
}

// Closing the dialog also ends the selection, so the row does not stay marked and can be selected
// afresh to open the dialog again.
void UIGuildList::OnDialogHide()
{
    CacheSelectionManager()->DeselectSelectedUI();
}

// Without a dialog the selection still works, but no details are shown. The dialog gets the row's
// data before it is shown.
void UIGuildList::OnSelect(Engine::Ref<UIGuildListEntry> ui)
{
    if (!uiDialog || !ui)
        return;
    uiDialog->SetData(ui->Data());
    uiDialog->Show();
}

// The deselected entry is not needed, since there is one dialog for all rows. OnDialogHide is
// passed along because hiding the dialog from code and the player closing it meet in that same
// listener.
void UIGuildList::OnDeselect(Engine::Ref<UIGuildListEntry>)
{
    UIListDetailDialog::HideDeselected(*this, uiDialog, &UIGuildList::OnDialogHide);
}

void UIGuildRequest::OnEnable()
{
    UISocialGroup<>::OnEnable();
    // Each listener is removed before it is added, because this runs at every enabling; otherwise
    // one answer would start several reloads after the panel had been reopened.
    onGuildRequestAccepted.RemoveListener(*this, &UIGuildRequest::Refresh);
    onGuildRequestAccepted.AddListener(*this, &UIGuildRequest::Refresh);
    onGuildRequestDeclined.RemoveListener(*this, &UIGuildRequest::Refresh);
    onGuildRequestDeclined.AddListener(*this, &UIGuildRequest::Refresh);
    Refresh();
}

// Starts two independent reloads, the request list and the badges. A failed list request leaves
// the shown entries in place.
void UIGuildRequest::Refresh()
{
    if (const Engine::Ref<IClientGuildHandlers>& sender = GameInstance::ClientGuildHandlers()) {
        RequestGetGuildRequestsMessage request;
        request.skip = 0;
        request.limit = 50;
        const Engine::Ref<UIGuildRequest> self = Engine::RefTo(*this);
        sender->RequestGetGuildRequests(request, [self](Engine::ResponseHandlerData& data, Engine::ResponseCode code,
                                                        const ResponseGetGuildRequestsMessage& response) {
            ClientGuildActions::ResponseGetGuildRequests(data, code, response);
            if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(code, response.message) || !self)
                return;
            self->UpdateGuildRequestsUIs(response.guildRequests);
        });
    }
    // This does not wait for the list's answer, as each badge asks for its own count. It also runs
    // without guild handlers, in which case the badges fall to 0. Disabled badges are skipped and
    // reload when they are enabled.
    for (const Engine::Ref<UIGuildRequestNotification>& badge : Engine::FindObjectsOfType<UIGuildRequestNotification>())
        if (badge && badge->IsActiveAndEnabled())
            badge->Refresh();
}

void UIGuildRequest::UpdateGuildRequestsUIs(std::span<const SocialCharacterData> requests)
{
    // The setup runs for the entries being shown, and removing before adding keeps one listener
    // even if an entry has been through it before. An answer given in any of them reloads the
    // whole list through Refresh.
    ShowMembers(requests, [this](UISocialCharacter& entry) {
        entry.onGuildRequestAccepted.RemoveListener(*this, &UIGuildRequest::Refresh);
        entry.onGuildRequestAccepted.AddListener(*this, &UIGuildRequest::Refresh);
        entry.onGuildRequestDeclined.RemoveListener(*this, &UIGuildRequest::Refresh);
        entry.onGuildRequestDeclined.AddListener(*this, &UIGuildRequest::Refresh);
    });
}

// Integer division rounds down to the ten: 9 gives "9", 10 gives "10+", 37 gives 37 / 10 * 10 = 30
// and so "30+", 98 gives "90+". The test for 99 must come first, or 99 would read "90+" and 250
// would read "250+".
std::string UIGuildRequestNotification::CountText(std::int32_t count)
{
    if (count >= 99)
        return "99+";
    if (count >= 10)
        return std::to_string(count / 10 * 10) + "+";
    return std::to_string(count);
}

// A count of 0 or less hides both the objects and the labels, so the text "0" is written but not
// seen.
void UIGuildRequestNotification::SetNotificationCount(std::int32_t count)
{
    ui_guild_list_cpp::SetAll(notificationObjects, count > 0);
    for (const Engine::Ref<TextWrapper>& label : notificationCountTexts) {
        if (!label)
            continue;
        label->SetText(CountText(count));
        label->SetSceneObjectActive(count > 0);
    }
}

void UIGuildRequestNotification::Refresh()
{
    const Engine::Ref<IClientGuildHandlers>& sender = GameInstance::ClientGuildHandlers();
    // With no handlers to ask, the badge is cleared at once, so a count from an earlier connection
    // does not linger.
    if (!sender) {
        SetNotificationCount(0);
        return;
    }
    const Engine::Ref<UIGuildRequestNotification> self = Engine::RefTo(*this);
    sender->RequestGuildRequestNotification(
        EmptyMessage{}, [self](Engine::ResponseHandlerData& data, Engine::ResponseCode code,
                               const ResponseGuildRequestNotificationMessage& response) {
            ClientGuildActions::ResponseGuildRequestNotification(data, code, response);
            if (self)
                self->SetNotificationCount(response.notificationCount);
        });
}

void UIGuildRequestNotification::OnEnable()
{
    UIBase::OnEnable();
    Refresh();
}

void UIGuildRequestNotification::OnDestroy()
{
    UIBase::OnDestroy();
    notificationObjects.clear();
    notificationCountTexts.clear();
}

void UIGuildInvitation::UpdateData()
{
    const GuildInvitationData& invitation = Data();
    FormattedLabel::Set(uiTextName, formatKeyName, invitation.InviterName);
    FormattedLabel::Set(uiTextLevel, formatKeyLevel, FormattedLabel::N0(invitation.InviterLevel));
    FormattedLabel::Set(uiTextGuildName, formatKeyGuildName, invitation.GuildName);
    FormattedLabel::Set(uiTextGuildLevel, formatKeyGuildLevel, FormattedLabel::N0(invitation.GuildLevel));
}

// The countdown starts again at each enabling. Unscaled time keeps it running at normal speed when
// the game's time scale is changed or paused.
void UIGuildInvitation::OnEnable()
{
    SelectionEntryBase::OnEnable();
    _showedTime = Engine::Time::UnscaledSeconds();
}

void UIGuildInvitation::Update()
{
    SelectionEntryBase::Update();
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    // The limit is looked up at every update and falls back to 10 seconds while there is no game
    // instance or no social setting.
    const float timeout =
        instance && instance->SocialSystemSetting() ? instance->SocialSystemSetting()->GuildInvitationTimeout() : 10.0f;
    // The subtraction is done in double and only the small difference becomes a float. Shown at
    // 100000.25 and now at 100003.75, the elapsed time is exactly 3.5; a float clock would lose
    // precision as the session grows.
    InvitationCountdown::Show(uiTimeoutGage, timeoutSigns, notTimeoutSigns, timeout,
                              static_cast<float>(Engine::Time::UnscaledSeconds() - _showedTime));
}

// The guild and the inviter together identify the invitation. It is hidden only after a success,
// so a failed answer leaves it open for another try.
void UIGuildInvitation::OnClickAccept()
{
    RequestAcceptGuildInvitationMessage request;
    request.guildId = Data().GuildId;
    request.inviterId = Data().InviterId;
    const Engine::Ref<UIGuildInvitation> self = Engine::RefTo(*this);
    SocialRequest::Send(GameInstance::ClientGuildHandlers(), &IClientGuildHandlers::RequestAcceptGuildInvitation,
                        request, &ClientGuildActions::ResponseAcceptGuildInvitation, [self](bool succeeded) {
                            if (succeeded && self)
                                self->Hide();
                        });
}

void UIGuildInvitation::OnClickDecline()
{
    RequestDeclineGuildInvitationMessage request;
    request.guildId = Data().GuildId;
    request.inviterId = Data().InviterId;
    const Engine::Ref<UIGuildInvitation> self = Engine::RefTo(*this);
    SocialRequest::Send(GameInstance::ClientGuildHandlers(), &IClientGuildHandlers::RequestDeclineGuildInvitation,
                        request, &ClientGuildActions::ResponseDeclineGuildInvitation, [self](bool succeeded) {
                            if (succeeded && self)
                                self->Hide();
                        });
    // Declining does not wait: the invitation disappears at once, even if the answer later turns
    // out to be a failure. The ids are already copied into the request by now.
    Hide();
}

void UIGuildInvitation::OnDestroy()
{
    SelectionEntryBase::OnDestroy();
    for (Engine::Ref<TextWrapper>* label : {&uiTextName, &uiTextLevel, &uiTextGuildName, &uiTextGuildLevel})
        *label = nullptr;
    // The gauge is a value, not a reference, so it is reset by assigning an empty one.
    uiTimeoutGage = UIGageValue{};
    timeoutSigns.clear();
    notTimeoutSigns.clear();
}

}  // namespace Korvane
