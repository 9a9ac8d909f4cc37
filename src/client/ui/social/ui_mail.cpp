/*
 * Lists a player's mails, shows the selected one, and claims or deletes one mail or all of them.
 * Control runs in a loop: the list requests its entries, selecting an entry hands its id to the
 * reader, and the reader requests the full mail and sends claims and deletions. Successful answers
 * come back to the list, which requests its entries again. The store question sits between a claim
 * click and its request, and both the reader and the list use the one held by the list. Answers
 * arrive later, so callbacks check that their view still lives before they touch it.
 */
#include "client/ui/social/ui_mail.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_rewarding.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/items/ui_craft_list.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "client/ui/social/ui_mail_exchange.h"
#include "client/ui/social/ui_mail_send.h"
#include "engine/base/date_time.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "game/core/generic_utils.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/game_networking_reponse_utils.h"

#include <algorithm>
#include <cctype>

DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIMailListEntry,
                            FIELDS(formatSenderName, formatTitle, formatSentDate, textSenderName, textTitle,
                                   textSentDate, readObjects, unreadObjects, iconNotifyClaim));
DESCRIBE_UI_SELECTION_MANAGER(Korvane::UIMailListSelectionManager);
DESCRIBE(Korvane::UIMailSelectStore, Korvane::UIBase, FIELDS(storeBackpackButton, storeGlobalButton, message),
         METHODS(OnClickStoreBackpack, OnClickStoreGlobal, ItemsOverwhelming));
DESCRIBE(Korvane::UIMail, Korvane::UIBase,
         FIELDS(formatSenderName, formatTitle, formatContent, formatSentDate, formatSoftCurrency, formatHardCurrency,
                textSenderName, textTitle, textContent, textSentDate, uiRewarding, uiMailList, btnReceive,
                noRewardObjects, hasSoftCurrencyObjects, hasHardCurrencyObjects, readObjects, unreadObjects,
                claimObjects, unclaimObjects, onMailEmpty, onReadMail, onClaimMailItems, onDeleteMail,
                noSelectedMailSender, noSelectedMailTitle, noSelectedMailContent),
         METHODS(ReadMail, OnClickClaimItems, OnClickDelete));
DESCRIBE(Korvane::UIMailList, Korvane::UIBase,
         FIELDS(listEmptyObject, uiDialog, uiPrefab, uiContainer, claimAllButton, uiMailSelectStore,
                uiMailDialogExchangeUnlockable, onRefresh, onClaimAllMailsItems, onDeleteAllMails, onlyNewMails),
         METHODS(Refresh, OnClickClaimAll, OnClickDeleteAll));

namespace Korvane {

namespace ui_mail_cpp {

// Null entries are skipped, so an authored array may contain empty slots.
void SetAllActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active)
{
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            object->SetActive(active);
}

// An empty string counts as blank too, because all_of is true over an empty range. The lambda
// takes unsigned char because std::isspace is undefined for negative char values, which the bytes
// of UTF-8 text can be.
bool IsBlank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string Text(UITextKeys key)
{
    return LanguageManager::GetText(KeyName(key));
}

// Does nothing when there is no global scene UI; callers go on with their own updates either way.
void ShowSuccess(UITextKeys key)
{
    if (const Engine::Ref<UISceneGlobal>& global = UISceneGlobal::Singleton())
        global->ShowMessageDialog(Text(UITextKeys::UI_LABEL_SUCCESS), Text(key), true);
}

void SetInteractable(const Engine::Ref<Engine::Button>& button, bool interactable)
{
    if (button)
        button->SetInteractable(interactable);
}

/// A response that reaches a view only while it lives; the core's response action runs either way.
template <class View, class Response, class Act>
Engine::ResponseHandler<Response> Bound(
    View& view, void (View::*callback)(Engine::ResponseHandlerData&, Engine::ResponseCode, const Response&), Act act)
{
    // Captured by value in the handler and tested when the answer arrives, not when the request is
    // sent. The callbacks passed here run the core action themselves, so the other branch calls
    // act only where no callback will run.
    const Engine::Ref<View> self = Engine::RefTo(view);
    return
        [self, callback, act](Engine::ResponseHandlerData& data, Engine::ResponseCode code, const Response& response) {
            if (self)
                ((*self).*callback)(data, code, response);
            else
                act(data, code, response);
        };
}

}  // namespace ui_mail_cpp

// The age is the current UTC tick count minus the timestamp, so sentTimestamp must be in the same
// tick unit and on the same UTC base. The text is computed once per call and does not advance
// until the view is drawn again.
std::string UIMailTexts::SentDate(const UILocaleKeySetting& format, std::int64_t sentTimestamp)
{
    const std::int64_t now = Engine::DateTime::UtcNow().Ticks();
    return FormattedLabel::Text(format, GenericUtils::GetPrettyDate(GenericUtils::TimeSpan{now - sentTimestamp}));
}

// The list entry.

void UIMailListEntry::UpdateData()
{
    const MailListEntry& data = Data();
    // A sender or title made only of whitespace is treated like a missing one and gets the
    // language manager's unknown text, so a row is not left looking empty.
    FormattedLabel::Set(textSenderName, formatSenderName,
                        ui_mail_cpp::IsBlank(data.SenderName) ? LanguageManager::GetUnknowTitle() : data.SenderName);
    FormattedLabel::Set(textTitle, formatTitle,
                        ui_mail_cpp::IsBlank(data.Title) ? LanguageManager::GetUnknowTitle() : data.Title);
    if (textSentDate)
        textSentDate->SetText(UIMailTexts::SentDate(formatSentDate, data.SentTimestamp));
    ui_mail_cpp::SetAllActive(readObjects, data.IsRead);
    ui_mail_cpp::SetAllActive(unreadObjects, !data.IsRead);
    if (iconNotifyClaim)
        iconNotifyClaim->SetActive(data.IsClaim);
}

void UIMailListEntry::OnDestroy()
{
    UISelectionEntry<MailListEntry>::OnDestroy();
    textSenderName = nullptr;
    textTitle = nullptr;
    textSentDate = nullptr;
    readObjects.clear();
    unreadObjects.clear();
    iconNotifyClaim = nullptr;
}

// The store question.

void UIMailSelectStore::ShowDialog(std::function<void(bool)> onSelectStore)
{
    // Replaces the callback of an earlier question, so a click answers only the latest caller.
    _onSelectStore = std::move(onSelectStore);
    // ItemsOverwhelming may have disabled this button during an earlier question; without this
    // line the backpack choice would stay blocked for the next claim.
    ui_mail_cpp::SetInteractable(storeBackpackButton, true);
    if (message)
        message->SetText(ui_mail_cpp::Text(UITextKeys::UI_MAIL_SELECT_STORE));
    Show();
}

// Passes true for the backpack. The dialog does not hide itself on a click: the claim callbacks
// hide it after a success, so it is still open to show the overwhelming message if the server
// turns the backpack down.
void UIMailSelectStore::OnClickStoreBackpack()
{
    // Calls a local copy, so the running function stays alive even if the call replaces
    // _onSelectStore through ShowDialog or clears it through OnDestroy.
    if (const std::function<void(bool)> callback = _onSelectStore)
        callback(true);
}

void UIMailSelectStore::OnClickStoreGlobal()
{
    if (const std::function<void(bool)> callback = _onSelectStore)
        callback(false);
}

// Changes the open question in place: the backpack choice is disabled while the stored callback
// stays, so the player can still answer with the global store.
void UIMailSelectStore::ItemsOverwhelming()
{
    ui_mail_cpp::SetInteractable(storeBackpackButton, false);
    if (message)
        message->SetText(ui_mail_cpp::Text(UITextKeys::UI_MAIL_WILL_OVERWHELMING));
}

void UIMailSelectStore::OnDestroy()
{
    UIBase::OnDestroy();
    // The callback holds whatever its creator captured, such as a reference to the reader or the
    // list, and is released with the dialog.
    _onSelectStore = nullptr;
    storeBackpackButton = nullptr;
    storeGlobalButton = nullptr;
    message = nullptr;
}

// The reader.

void UIMail::SetMailId(const std::string& id)
{
    _mailId = id;
    ReadMail();
}

void UIMail::ReadMail()
{
    const Engine::Ref<IClientMailHandlers>& handlers = GameInstance::ClientMailHandlers();
    if (!handlers)
        return;
    const Engine::Ref<UIMail> self = Engine::RefTo(*this);
    // The id is copied into the handler because _mailId may name another mail by the time the
    // answer comes. That extra argument is why this request has its own lambda instead of using
    // Bound.
    const std::string requested = _mailId;
    handlers->RequestReadMail(RequestReadMailMessage{requested},
                              [self, requested](Engine::ResponseHandlerData& data, Engine::ResponseCode code,
                                                const ResponseReadMailMessage& response) {
                                  if (self)
                                      self->ReadMailCallback(requested, data, code, response);
                                  else
                                      ClientMailActions::ResponseReadMail(data, code, response);
                              });
}

void UIMail::ReadMailCallback(const std::string& requestedId, Engine::ResponseHandlerData& requestHandler,
                              Engine::ResponseCode responseCode, const ResponseReadMailMessage& response)
{
    // Runs before any early return, so the core handles the response even when this view ignores
    // it.
    ClientMailActions::ResponseReadMail(requestHandler, responseCode, response);
    // An answer to an earlier read, overtaken by a later selection: showing it would let Claim and Delete act on
    // another mail than the one shown.
    if (requestedId != _mailId)
        return;
    // Tested after the stale check, so a failed read of a mail the player has already left raises
    // no error dialog. Example: A is selected, then B; A's failure arrives with requestedId A
    // while _mailId is B, and the method has already returned.
    if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(responseCode, response.message))
        return;
    if (response.mail.Id != _mailId)
        return;
    _mail = response.mail;
    // _mail must be set first: the claim methods take the mail and its id from it, and the redraw
    // reads that same stored copy.
    UpdateData(&*_mail);
    onReadMail.Invoke();
}

// No mail counts as no reward, and UpdateData relies on that. Currencies are compared with != 0,
// and one non-zero amount or one entry in any of the three lists is enough to make this false.
bool UIMail::IsNotHaveReward(const Korvane::Mail* mail)
{
    if (!mail)
        return true;
    const UserCurrencies& currencies = mail->UserCurrencies;
    // Friend currency counts as HaveItemsToClaim counts it, so a mail carrying only that still gets its button.
    if (currencies.softCurrency != 0 || currencies.hardCurrency != 0 || currencies.friendCurrency != 0 ||
        currencies.guildCurrency != 0 || currencies.equipmentShard != 0 || currencies.characterShard != 0 ||
        currencies.petShard != 0 || currencies.skinShard != 0)
        return false;
    return mail->Items().empty() && mail->Currencies().empty() && mail->UnlockableContents().empty();
}

// Builds the text for a mail without content of its own: one line for each kind of reward present,
// each ending in a newline. Two pets and 5 petShard give two lines, one for the pets and one for
// the shards, since amounts and repeats do not matter. A mail with only soft currency gives an
// empty string.
std::string UIMail::ContentMailMessage(const Korvane::Mail& mail)
{
    std::string text;
    const auto line = [&](bool when, const char* hint) {
        if (when)
            text += std::string(hint) + "\n";
    };
    const auto hasContent = [&](UnlockableContentType type) {
        return std::any_of(mail.UnlockableContents().begin(), mail.UnlockableContents().end(),
                           [type](const UnlockableContent& content) { return content.type == type; });
    };
    line(!mail.Items().empty(), "Items: Can be collected from the Global inventory.");
    line(hasContent(UnlockableContentType::CharacterEntity), "Survivor Shard: Can be used on the Survivor Page.");
    line(hasContent(UnlockableContentType::Skin), "Skil: Can be used on the Skin Page.");
    line(hasContent(UnlockableContentType::Pet), "Pet Shard: Can be used on the Pet Page.");
    const UserCurrencies& currencies = mail.UserCurrencies;
    line(currencies.skinShard > 0, "Clean Fabric: Can be used at the Exchange Shop > Clean Fabric Shop.");
    line(currencies.equipmentShard > 0, "Metal Scrap: Can be used at the Exchange Shop > Metal Scrap Shop.");
    line(currencies.characterShard > 0, "Crystal Shard: Can be used at the Exchange Shop > Crystal Shop.");
    line(currencies.petShard > 0, "Ember Shard: Can be used at the Exchange Shop > Ember Shop.");
    return text;
}

// Redraws the whole reader from one mail; null draws the state with no mail selected. It does not
// change _mail, so callers store the mail themselves.
void UIMail::UpdateData(const Korvane::Mail* mail)
{
    if (uiRewarding)
        uiRewarding->SetData(mail ? UIRewardingData::Create(*mail) : UIRewardingData{});
    const auto label = [&](const Engine::Ref<TextWrapper>& text, const UILocaleKeySetting& format,
                           const std::string& value, const LanguageTextSetting& none) {
        FormattedLabel::Set(text, format, mail ? value : none.Text());
        FormattedLabel::SetActive(text, mail != nullptr);
    };
    // Arguments are evaluated before the lambda runs, so its own null check cannot protect
    // mail->SenderName; each call needs its own test.
    label(textSenderName, formatSenderName, mail ? mail->SenderName : std::string(), noSelectedMailSender);
    label(textTitle, formatTitle, mail ? mail->Title : std::string(), noSelectedMailTitle);
    // The mail's own content wins; the generated reward hints are used only when Content is empty.
    // Whitespace alone counts as content here, unlike in the list entry's blank test.
    label(textContent, formatContent,
          mail ? (mail->Content.empty() ? ContentMailMessage(*mail) : mail->Content) : std::string(),
          noSelectedMailContent);
    if (textSentDate) {
        if (mail)
            textSentDate->SetText(UIMailTexts::SentDate(formatSentDate, mail->SentTimestamp));
        FormattedLabel::SetActive(textSentDate, mail != nullptr);
    }
    const bool noReward = IsNotHaveReward(mail);
    const bool toClaim = mail && mail->HaveItemsToClaim();
    ui_mail_cpp::SetAllActive(noRewardObjects, noReward);
    ui_mail_cpp::SetAllActive(hasSoftCurrencyObjects, mail && mail->UserCurrencies.softCurrency != 0);
    ui_mail_cpp::SetAllActive(hasHardCurrencyObjects, mail && mail->UserCurrencies.hardCurrency != 0);
    ui_mail_cpp::SetAllActive(readObjects, mail && mail->IsRead);
    ui_mail_cpp::SetAllActive(unreadObjects, !mail || !mail->IsRead);
    // With nothing to claim both groups are off. Otherwise exactly one is on: with toClaim true
    // and IsClaim false, claimObjects is hidden and unclaimObjects shown.
    ui_mail_cpp::SetAllActive(claimObjects, toClaim && mail->IsClaim);
    ui_mail_cpp::SetAllActive(unclaimObjects, toClaim && !mail->IsClaim);
    if (!mail || ui_mail_cpp::IsBlank(mail->Id))
        onMailEmpty.Invoke();
    // Reading mail->IsClaim needs no null check here: a null mail makes noReward true, and the &&
    // stops before the dereference. Changing IsNotHaveReward's answer for null would break this
    // line.
    if (btnReceive)
        btnReceive->Owner().SetActive(!noReward && !mail->IsClaim);
}

// Needs a mail that has been read. Only items raise the store question; a mail with just
// currencies or unlockables is claimed at once with false. With items but no question dialog to
// ask, the backpack is the default.
void UIMail::OnClickClaimItems()
{
    if (!_mail)
        return;
    if (_mail->Items().empty()) {
        SendClaim(false);
        return;
    }
    if (!uiMailList || !uiMailList->uiMailSelectStore) {
        SendClaim(true);
        return;
    }
    const Engine::Ref<UIMail> self = Engine::RefTo(*this);
    // The answer comes on a later click, when the reader may be gone, hence the captured reference
    // and its check.
    uiMailList->uiMailSelectStore->ShowDialog([self](bool toBackpack) {
        if (self)
            self->SendClaim(toBackpack);
    });
}

void UIMail::SendClaim(bool isPickupToBackpack)
{
    const Engine::Ref<IClientMailHandlers>& handlers = GameInstance::ClientMailHandlers();
    // Tested again although OnClickClaimItems did so, because the store question may have been
    // open for some time before this runs.
    if (!handlers || !_mail)
        return;
    handlers->RequestClaimMailItems(
        RequestClaimMailItemsMessage{_mail->Id, isPickupToBackpack},
        ui_mail_cpp::Bound(*this, &UIMail::ClaimMailItemsCallback, &ClientMailActions::ResponseClaimMailItems));
}

void UIMail::ClaimMailItemsCallback(Engine::ResponseHandlerData& requestHandler, Engine::ResponseCode responseCode,
                                    const ResponseClaimMailItemsMessage& response)
{
    // Comes first because a full backpack is answered inside the store question: the core action
    // and the general error dialog are skipped, and the question stays open for another choice.
    // Without a list the answer takes the ordinary path below.
    if (uiMailList && uiMailList->ResponseOverwhelming(response.message))
        return;
    ClientMailActions::ResponseClaimMailItems(requestHandler, responseCode, response);
    if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(responseCode, response.message))
        return;
    if (uiMailList)
        uiMailList->ShowClaimed(response.mailExchangeUnlockables);
    else
        ui_mail_cpp::ShowSuccess(UITextKeys::UI_MAIL_CLAIMED);
    if (_mail) {
        // Marks the local copy as claimed, so the claim button disappears at once instead of
        // waiting for the mail to be read again.
        _mail->IsClaim = true;
        UpdateData(&*_mail);
    }
    if (uiMailList) {
        // Requests the list without clearing the selection, so MailListCallback can find this mail
        // by its id and select it again.
        uiMailList->Refresh();
        if (uiMailList->uiMailSelectStore)
            uiMailList->uiMailSelectStore->Hide();
    }
    onClaimMailItems.Invoke();
}

// Sends _mailId rather than the id inside _mail, so it does not depend on a read having been
// answered.
void UIMail::OnClickDelete()
{
    const Engine::Ref<IClientMailHandlers>& handlers = GameInstance::ClientMailHandlers();
    if (!handlers)
        return;
    RequestDeleteMailMessage request;
    request.id = _mailId;
    handlers->RequestDeleteMail(
        request, ui_mail_cpp::Bound(*this, &UIMail::DeleteMailCallback, &ClientMailActions::ResponseDeleteMail));
}

void UIMail::DeleteMailCallback(Engine::ResponseHandlerData& requestHandler, Engine::ResponseCode responseCode,
                                const ResponseDeleteMailMessage& response)
{
    ClientMailActions::ResponseDeleteMail(requestHandler, responseCode, response);
    if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(responseCode, response.message))
        return;
    ui_mail_cpp::ShowSuccess(UITextKeys::UI_MAIL_DELETED);
    // Hiding comes before the refresh: the list listens to the reader's onHide and drops its
    // selection, so the reader is closed when the new entries arrive.
    Hide();
    if (uiMailList)
        uiMailList->Refresh();
    onDeleteMail.Invoke();
}

void UIMail::OnDestroy()
{
    UIBase::OnDestroy();
    onMailEmpty.RemoveAllListeners();
    onReadMail.RemoveAllListeners();
    onClaimMailItems.RemoveAllListeners();
    onDeleteMail.RemoveAllListeners();
    textSenderName = nullptr;
    textTitle = nullptr;
    textContent = nullptr;
    textSentDate = nullptr;
    uiRewarding = nullptr;
    uiMailList = nullptr;
    btnReceive = nullptr;
}

// The list.

UIList& UIMailList::CacheList()
{
    return UICraftList::Cache(_cacheList, Owner(), uiPrefab, uiContainer);
}

// Uses the component on the list's own object and adds one if there is none, so callers get a
// reference without a null case. The mode is set on each call and therefore overrides an authored
// value.
UIMailListSelectionManager& UIMailList::CacheSelectionManager()
{
    if (!_cacheSelectionManager) {
        _cacheSelectionManager = Owner().GetComponent<UIMailListSelectionManager>();
        if (!_cacheSelectionManager)
            _cacheSelectionManager = Engine::RefTo(Owner().AddComponent<UIMailListSelectionManager>());
    }
    _cacheSelectionManager->selectionMode = UISelectionMode::Toggle;
    return *_cacheSelectionManager;
}

// Runs on enable and on each list answer, so each listener is removed before it is added;
// otherwise one selection would call OnSelect several times and send as many read requests.
void UIMailList::SubscribeSelection()
{
    UIMailListSelectionManager& manager = CacheSelectionManager();
    manager.eventOnSelect.RemoveListener(*this, &UIMailList::OnSelect);
    manager.eventOnSelect.AddListener(*this, &UIMailList::OnSelect);
    manager.eventOnDeselect.RemoveListener(*this, &UIMailList::OnDeselect);
    manager.eventOnDeselect.AddListener(*this, &UIMailList::OnDeselect);
}

void UIMailList::OnEnable()
{
    SubscribeSelection();
    if (uiDialog) {
        // Removing first keeps a single subscription, also when OnDeselect has already put the
        // listener back.
        uiDialog->onHide.RemoveListener(*this, &UIMailList::OnDialogHide);
        uiDialog->onHide.AddListener(*this, &UIMailList::OnDialogHide);
    }
    Refresh();
}

void UIMailList::OnDisable()
{
    if (uiDialog)
        uiDialog->onHide.RemoveListener(*this, &UIMailList::OnDialogHide);
    // The selection listeners are left in place when disabling, so this deselection still reaches
    // OnDeselect, which hides the reader along with the list.
    CacheSelectionManager().DeselectSelectedUI();
}

void UIMailList::OnDestroy()
{
    UIBase::OnDestroy();
    onRefresh.RemoveAllListeners();
    onClaimAllMailsItems.RemoveAllListeners();
    onDeleteAllMails.RemoveAllListeners();
    _cacheList = nullptr;
    _cacheSelectionManager = nullptr;
    listEmptyObject = nullptr;
    uiDialog = nullptr;
    uiPrefab = nullptr;
    uiContainer = nullptr;
    claimAllButton = nullptr;
    uiMailSelectStore = nullptr;
    uiMailDialogExchangeUnlockable = nullptr;
}

// Only sends the request; entries, marker and claim-all button change in MailListCallback. The
// notification badges are refreshed even when there are no mail handlers, and without waiting for
// the list's answer.
void UIMailList::Refresh()
{
    if (const Engine::Ref<IClientMailHandlers>& handlers = GameInstance::ClientMailHandlers())
        handlers->RequestMailList(
            RequestMailListMessage{onlyNewMails},
            ui_mail_cpp::Bound(*this, &UIMailList::MailListCallback, &ClientMailActions::ResponseMailList));
    for (const Engine::Ref<UIMailNotification>& badge : Engine::FindObjectsOfType<UIMailNotification>())
        if (badge)
            badge->Refresh();
}

// Deselects before emptying the manager, so OnDeselect can still close the reader for the selected
// entry.
void UIMailList::ClearSelection()
{
    UIMailListSelectionManager& manager = CacheSelectionManager();
    manager.DeselectSelectedUI();
    manager.Clear();
}

void UIMailList::MailListCallback(Engine::ResponseHandlerData& requestHandler, Engine::ResponseCode responseCode,
                                  const ResponseMailListMessage& response)
{
    ClientMailActions::ResponseMailList(requestHandler, responseCode, response);
    SubscribeSelection();
    UIMailListSelectionManager& manager = CacheSelectionManager();
    // The selected id is copied out before ClearSelection, which drops the entry it is read from.
    std::string remembered;
    if (const Engine::Ref<UIMailListEntry>& selected = manager.SelectedUI())
        remembered = selected->Data().Id;
    ClearSelection();
    // For these three codes the list is emptied and the method ends early, without raising
    // onRefresh or touching the claim-all button. Other codes go on and draw whatever mails the
    // response carries.
    if (responseCode == Engine::ResponseCode::Timeout || responseCode == Engine::ResponseCode::Unimplemented ||
        responseCode == Engine::ResponseCode::Exception) {
        // The marker may sit among the list's authored children, which hiding the list deactivates.
        CacheList().HideAll();
        if (listEmptyObject)
            listEmptyObject->SetActive(true);
        return;
    }
    std::vector<Engine::Ref<UIMailListEntry>> toSelect;
    CacheList().Generate(
        response.mails, [&](int index, const MailListEntry& mail, const Engine::Ref<Engine::SceneObject>& entry) {
            const Engine::Ref<UIMailListEntry> ui = entry ? entry->GetComponent<UIMailListEntry>() : nullptr;
            if (!ui)
                return;
            ui->SetData(mail);
            ui->Show();
            manager.Add(ui);
            // The first entry is selected as a default, and the remembered mail replaces it when
            // its turn comes. With mails A, B, C and B remembered, A is selected at index 0 and
            // then B; A's read answer is dropped by the reader because _mailId is B by then. If B
            // is no longer listed, A stays selected. The SelectedUI test avoids selecting an entry
            // a second time.
            if (manager.SelectedUI() != ui && (index == 0 || (!remembered.empty() && mail.Id == remembered)))
                manager.Select(Engine::Ref<Engine::Object>(ui));
        });
    if (listEmptyObject)
        listEmptyObject->SetActive(response.mails.empty());
    onRefresh.Invoke();
    ui_mail_cpp::SetInteractable(claimAllButton, IsCanClaimAll(response.mails));
}

// One entry without the claimed flag is enough; an empty list gives false, which disables the
// button.
bool UIMailList::IsCanClaimAll(const std::vector<MailListEntry>& list)
{
    return std::any_of(list.begin(), list.end(), [](const MailListEntry& mail) { return !mail.IsClaim; });
}

void UIMailList::OnSelect(Engine::Ref<UIMailListEntry> ui)
{
    if (!uiDialog || !ui)
        return;
    // Set before the read is requested, so the reader already has its list for the store question
    // and the refreshes that a claim or deletion needs.
    uiDialog->uiMailList = Engine::RefTo(*this);
    uiDialog->SetMailId(ui->Data().Id);
    uiDialog->Show();
    // The entry is marked as read locally through a changed copy passed to SetData, so the row
    // updates without requesting the list again.
    MailListEntry read = ui->Data();
    read.IsRead = true;
    ui->SetData(read);
}

void UIMailList::OnDeselect(Engine::Ref<UIMailListEntry>)
{
    if (!uiDialog)
        return;
    // The listener is taken off around Hide because OnDialogHide would deselect again while this
    // deselection is still running. It is put back so that the player closing the reader still
    // clears the selection.
    uiDialog->onHide.RemoveListener(*this, &UIMailList::OnDialogHide);
    uiDialog->Hide();
    uiDialog->onHide.AddListener(*this, &UIMailList::OnDialogHide);
}

void UIMailList::OnDialogHide()
{
    CacheSelectionManager().DeselectSelectedUI();
}

// Returns true when the answer has been dealt with here, and callers must then stop. Any other
// message returns false and leaves the dialogs untouched.
bool UIMailList::ResponseOverwhelming(UITextKeys message)
{
    if (message != UITextKeys::UI_ERROR_WILL_OVERWHELMING)
        return false;
    if (uiMailSelectStore)
        uiMailSelectStore->ItemsOverwhelming();
    return true;
}

// With exchanged unlockables the success message is handed to the exchange dialog as its callback
// instead of being shown at once; otherwise it is shown directly.
void UIMailList::ShowClaimed(const std::vector<MailExchangeUnlockable>& exchanged)
{
    if (exchanged.empty() || !uiMailDialogExchangeUnlockable) {
        ui_mail_cpp::ShowSuccess(UITextKeys::UI_MAIL_CLAIMED);
        return;
    }
    uiMailDialogExchangeUnlockable->Show(exchanged, [] { ui_mail_cpp::ShowSuccess(UITextKeys::UI_MAIL_CLAIMED); });
}

void UIMailList::OnClickClaimAll()
{
    const Engine::Ref<UIMailList> self = Engine::RefTo(*this);
    // Looks up the handlers and tests the list when it runs, not when the button is clicked,
    // because the store question can stay open in between. It captures by value since the question
    // keeps the function after this method returns.
    const auto send = [self](bool toBackpack) {
        const Engine::Ref<IClientMailHandlers>& handlers = GameInstance::ClientMailHandlers();
        if (!self || !handlers)
            return;
        handlers->RequestClaimAllMailsItems(
            RequestClaimMailItemsMessage{{}, toBackpack},
            ui_mail_cpp::Bound(*self, &UIMailList::ClaimAllCallback, &ClientMailActions::ResponseClaimAllMailsItems));
    };
    if (uiMailSelectStore)
        uiMailSelectStore->ShowDialog(send);
    else
        send(true);
}

void UIMailList::ClaimAllCallback(Engine::ResponseHandlerData& requestHandler, Engine::ResponseCode responseCode,
                                  const ResponseClaimAllMailsItemsMessage& response)
{
    if (ResponseOverwhelming(response.message))
        return;
    ClientMailActions::ResponseClaimAllMailsItems(requestHandler, responseCode, response);
    if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(responseCode, response.message))
        return;
    ShowClaimed(response.mailExchangeUnlockables);
    // Cleared before the refresh, unlike after a single claim: no id is remembered, so the answer
    // selects the first mail of the new list.
    ClearSelection();
    Refresh();
    onClaimAllMailsItems.Invoke();
    if (uiMailSelectStore)
        uiMailSelectStore->Hide();
}

void UIMailList::OnClickDeleteAll()
{
    const Engine::Ref<UISceneGlobal>& global = UISceneGlobal::Singleton();
    // The request is sent only from the dialog's callback, so without the global scene UI nothing
    // is deleted.
    if (!global)
        return;
    const Engine::Ref<UIMailList> self = Engine::RefTo(*this);
    global->ShowMessageDialog(
        ui_mail_cpp::Text(UITextKeys::UI_LABEL_MESSAGE),
        ui_mail_cpp::Text(UITextKeys::UI_ERROR_MAIL_DELETE_NOT_ALLOWED), true, false, false, true, [self] {
            const Engine::Ref<IClientMailHandlers>& handlers = GameInstance::ClientMailHandlers();
            if (self && handlers)
                handlers->RequestDeleteAllMails(EmptyMessage{},
                                                ui_mail_cpp::Bound(*self, &UIMailList::DeleteAllCallback,
                                                                   &ClientMailActions::ResponseDeleteAllMails));
        });
}

void UIMailList::DeleteAllCallback(Engine::ResponseHandlerData& requestHandler, Engine::ResponseCode responseCode,
                                   const ResponseDeleteAllMailsMessage& response)
{
    ClientMailActions::ResponseDeleteAllMails(requestHandler, responseCode, response);
    // Selection and list are renewed whatever the response code, so the entries come from a fresh
    // server answer even after a failure.
    ClearSelection();
    Refresh();
    // Raised for a deletion that happened: a refused or failed request deleted nothing.
    if (responseCode == Engine::ResponseCode::Success)
        onDeleteAllMails.Invoke();
}

}  // namespace Korvane
