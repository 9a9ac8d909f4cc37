/*
 * Shows the donations the playing character can make today, sends a chosen one to the REST service
 * and counts down the time left. UIGuildDonationables loads the choices in a coroutine, fills a
 * UIGuildDonationable for each through the list and adds it to the selection manager; the entry
 * passes its nested donation data on to a UIGuildDonation. A donate click goes through the limit
 * check, a confirm question and then Donate, whose success leads back to Refresh on the linked
 * panel. After a co_await, members are touched only once IsAlive has been checked, because the
 * screen can go away while a request runs.
 */
#include "client/ui/mmo/ui_guild_donation.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_builtin_currency_amount.h"
#include "client/ui/character/ui_list_detail_dialog.h"
#include "client/ui/character/ui_rewarding.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/framework/ui_timer.h"
#include "client/ui/mmo/mmo_ui_results.h"
#include "client/ui/mmo/ui_guild_activity.h"
#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/character/player_character_data.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "services/mmo/instances/mmo_client_instance.h"
#include "services/rest/service_utils.h"

#include <algorithm>
#include <string>

DESCRIBE_UI_SELECTION_ENTRY(Korvane::MMO::UIGuildDonation,
                            FIELDS(formatKeyGuildContribution, formatKeyGuildFund, uiCurrencyAmount,
                                   uiTextGuildContribution, uiTextGuildFund, uiRewards));
DESCRIBE_UI_SELECTION_ENTRY(Korvane::MMO::UIGuildDonationable,
                            FIELDS(formatKeyDonationCount, uiTextDonationCount, uiGuildDonation, uiGuildDonationables,
                                   hideOnDonated),
                            METHODS(OnClickDonate, OnConfirmDonate));
DESCRIBE(Korvane::MMO::GuildDonationableDataEvent,
         Engine::AuthoredEvent<Korvane::GuildDonationRestClient::GuildDonationableDto>);
DESCRIBE(Korvane::MMO::UIGuildDonationableEvent, Engine::AuthoredEvent<Engine::Ref<Korvane::MMO::UIGuildDonationable>>);
DESCRIBE_UI_SELECTION_MANAGER(Korvane::MMO::UIGuildDonationableSelectionManager);
DESCRIBE_RECORD(Korvane::MMO::UIGuildDonationables::SelectDialogSetting, FIELDS(type, ui));
// The countdown and the two cached references are not listed: Load, CacheList and
// CacheSelectionManager fill them at run time.
DESCRIBE(Korvane::MMO::UIGuildDonationables, Korvane::UIBase,
         FIELDS(listEmptyObject, uiDialog, uiPrefab, uiResetCountDown, uiContainer, selectDialogs),
         METHODS(Refresh, OnClickDonate));

namespace Korvane::MMO {

void UIGuildDonation::UpdateData()
{
    const GuildDonationRestClient::GuildDonationDto& donation = Data();
    if (uiCurrencyAmount) {
        uiCurrencyAmount->type = static_cast<CurrencyType>(donation.currencyType);
        uiCurrencyAmount->amount = donation.currencyAmount;
    }
    FormattedLabel::Set(uiTextGuildContribution, formatKeyGuildContribution,
                        std::to_string(donation.guildContribution));
    FormattedLabel::Set(uiTextGuildFund, formatKeyGuildFund, std::to_string(donation.guildFund));
    // The reward is put into claimable mail form first, so uiRewards receives the same kind of
    // UIRewardingData as it does for a guild reward.
    if (uiRewards)
        uiRewards->SetData(
            UIRewardingData::Create(ServiceUtils::GetMail(MailRestClient::ClaimableMailDto::Of(donation), 1)));
}

void UIGuildDonationable::UpdateData()
{
    // The count goes before the limit, in the order the min-by-max format expects: one donation
    // out of three passes "1", then "3".
    FormattedLabel::Set(uiTextDonationCount, formatKeyDonationCount, std::to_string(Data().countDonation),
                        std::to_string(Data().data.perDayLimit));
    if (uiGuildDonation)
        uiGuildDonation->SetData(Data().data);
}

// Compares the loaded count with the daily limit before asking. With a limit of 3, a count of 2
// opens the question and a count of 3 returns silently; a limit of 0 also returns.
void UIGuildDonationable::OnClickDonate()
{
    if (Data().countDonation >= Data().data.perDayLimit)
        return;
    // The answer comes later, when this entry may already be destroyed, so the callback holds a
    // Ref and tests it instead of using a bare this.
    MmoUI::ShowConfirm(UITextKeys::UI_GUILD_DONATION, UITextKeys::UI_GUILD_DONATION_DESCRIPTION,
                       [self = Engine::RefTo(*this)] {
                           if (self)
                               self->OnConfirmDonate();
                       });
}

void UIGuildDonationable::OnConfirmDonate()
{
    Donate(static_cast<CurrencyType>(Data().data.currencyType)).Forget();
}

// Runs as a coroutine that its caller does not wait for. Without a client, donation service or
// playing character it ends before anything is sent.
Engine::Task<> UIGuildDonationable::Donate(CurrencyType currencyType)
{
    const Engine::Ref<MMOClientInstance> client = MMOClientInstance::Singleton();
    const std::shared_ptr<IPlayerCharacterData>& character = GameInstance::PlayingCharacter();
    if (!client || !client->GuildDonationRestClient() || !character)
        co_return;
    GuildDonationRestClient::GuildDonateDto request;
    request.characterId = character->Id();
    request.currencyType = static_cast<std::uint8_t>(currencyType);
    const auto result = co_await client->GuildDonationRestClient()->Donate(request);
    // A true result ends the donation here, with no success message, reload or hiding.
    if (MmoUI::ShowUnhandled(result))
        co_return;
    MmoUI::ShowMessage(UITextKeys::UI_LABEL_SUCCESS, UITextKeys::UI_MAIL_CHECK);
    // Only the member accesses depend on this object still existing; the success message above
    // appears even if the player has closed the screen.
    if (IsAlive()) {
        if (uiGuildDonationables)
            uiGuildDonationables->Refresh();
        if (hideOnDonated)
            Hide();
    }
    // Stands outside the IsAlive check because it uses no member, so the activity views are
    // refreshed even when this entry is gone.
    RefreshGuildActivityViews(true, true);
}

// Adds the UIList on first use and keeps it. The prefab and container are copied only then, so
// changing either field later does not reach the existing list.
Engine::Ref<UIList> UIGuildDonationables::CacheList()
{
    if (!_cacheList) {
        UIList& list = Owner().AddComponent<UIList>();
        list.uiPrefab = uiPrefab ? Engine::Ref<Engine::SceneObject>(uiPrefab->Owner()) : nullptr;
        list.uiContainer = uiContainer;
        _cacheList = Engine::RefTo(list);
    }
    return _cacheList;
}

Engine::Ref<UIGuildDonationableSelectionManager> UIGuildDonationables::CacheSelectionManager()
{
    if (!_cacheSelectionManager) {
        _cacheSelectionManager = Owner().GetComponent<UIGuildDonationableSelectionManager>();
        if (!_cacheSelectionManager)
            _cacheSelectionManager = Engine::RefTo(Owner().AddComponent<UIGuildDonationableSelectionManager>());
    }
    // Set on every call, so a manager already present on the object is forced to single selection
    // whatever mode it had.
    _cacheSelectionManager->selectionMode = UISelectionMode::SelectSingle;
    return _cacheSelectionManager;
}

// The listeners are attached before Refresh, so they are in place by the time entries can be
// selected.
void UIGuildDonationables::OnEnable()
{
    UIBase::OnEnable();
    const Engine::Ref<UIGuildDonationableSelectionManager> manager = CacheSelectionManager();
    UIListDetailDialog::Listen(*this, manager->eventOnSelected, &UIGuildDonationables::OnSelect,
                               manager->eventOnDeselected, &UIGuildDonationables::OnDeselect, uiDialog,
                               &UIGuildDonationables::OnDialogHide);
    Refresh();
}

void UIGuildDonationables::OnDisable()
{
    UIBase::OnDisable();
    // The hide listener goes first, so a dialog that closes because of the deselection below does
    // not call back into OnDialogHide.
    if (uiDialog)
        uiDialog->onHide.RemoveListener(*this, &UIGuildDonationables::OnDialogHide);
    CacheSelectionManager()->DeselectSelectedUI();
}

void UIGuildDonationables::Update()
{
    // Unscaled time keeps the countdown independent of the game's time scale. The clamp stops it
    // at zero: 0.01 s left minus a 0.016 s frame gives 0, not -0.006.
    _countDownTime = std::max(0.0f, _countDownTime - Engine::Time::UnscaledDeltaTime());
    if (uiResetCountDown)
        uiResetCountDown->UpdateTime(_countDownTime);
}

// Drops the selection while its entry is still registered, then empties the manager so that Load
// can add the new entries without keeping old ones.
void UIGuildDonationables::Refresh()
{
    const Engine::Ref<UIGuildDonationableSelectionManager> manager = CacheSelectionManager();
    manager->DeselectSelectedUI();
    manager->Clear();
    Load().Forget();
}

Engine::Task<> UIGuildDonationables::Load()
{
    const Engine::Ref<MMOClientInstance> client = MMOClientInstance::Singleton();
    const std::shared_ptr<IPlayerCharacterData>& character = GameInstance::PlayingCharacter();
    if (!client || !client->GuildDonationRestClient() || !character)
        co_return;
    const auto result = co_await client->GuildDonationRestClient()->GetTodayDonationables(character->Id());
    if (!IsAlive())
        co_return;
    // Cleared before the result is examined, so a failed request leaves the countdown at zero and,
    // with choices still empty, takes the same path as a day without donations.
    _countDownTime = 0;
    std::vector<GuildDonationRestClient::GuildDonationableDto> choices;
    if (!MmoUI::Failed(result)) {
        choices = result.Content().donationables;
        _countDownTime = static_cast<float>(result.Content().CountdownSeconds());
    }
    const Engine::Ref<UIGuildDonationableSelectionManager> manager = CacheSelectionManager();
    if (choices.empty()) {
        CacheList()->HideAll();
    } else {
        const Engine::Ref<UIGuildDonationables> self = Engine::RefTo(*this);
        // The lambda captures manager and self by reference, so it is valid only while this block
        // runs and must not be stored.
        CacheList()->Generate(choices, [&](int, const GuildDonationRestClient::GuildDonationableDto& choice,
                                           const Engine::Ref<Engine::SceneObject>& object) {
            const Engine::Ref<UIGuildDonationable> entry =
                object ? object->GetComponent<UIGuildDonationable>() : nullptr;
            // An object without the entry component is passed over and never reaches the selection
            // manager.
            if (!entry)
                return;
            entry->SetData(choice);
            entry->uiGuildDonationables = self;
            entry->Show();
            manager->Add(entry);
        });
    }
    if (listEmptyObject)
        listEmptyObject->SetActive(choices.empty());
}

// Forwards to the selected entry, so the panel button gets the same limit check and question. With
// nothing selected it does nothing.
void UIGuildDonationables::OnClickDonate()
{
    if (const Engine::Ref<UIGuildDonationable>& selected = CacheSelectionManager()->SelectedUI())
        selected->OnClickDonate();
}

void UIGuildDonationables::OnSelect(Engine::Ref<UIGuildDonationable> entry)
{
    if (!entry)
        return;
    // Taken by value, so the dialogs below are filled from the same data whatever the deselection
    // does to the entry.
    const GuildDonationRestClient::GuildDonationableDto choice = entry->Data();
    if (uiDialog) {
        uiDialog->selectionManager = Engine::Ref<UISelectionManager<>>(*CacheSelectionManager());
        uiDialog->SetData(choice);
        uiDialog->Show();
    }
    // The first setting for the currency wins; a second one with the same type is never reached
    // because of the break.
    for (const SelectDialogSetting& setting : selectDialogs) {
        if (static_cast<std::uint8_t>(setting.type) != choice.data.currencyType)
            continue;
        if (setting.ui) {
            setting.ui->SetData(choice);
            setting.ui->uiGuildDonationables = Engine::RefTo(*this);
            setting.ui->Show();
        }
        // Once the selection is cleared, the panel's OnClickDonate has no entry to act on; the
        // currency dialog donates through its own button.
        CacheSelectionManager()->DeselectAll();
        break;
    }
}

// Hiding and deselecting lead to each other, as OnDialogHide deselects in turn, so the helper is
// given that listener together with the dialog.
void UIGuildDonationables::OnDeselect(Engine::Ref<UIGuildDonationable>)
{
    UIListDetailDialog::HideDeselected(*this, uiDialog, &UIGuildDonationables::OnDialogHide);
}

void UIGuildDonationables::OnDialogHide()
{
    CacheSelectionManager()->DeselectSelectedUI();
}

}  // namespace Korvane::MMO
