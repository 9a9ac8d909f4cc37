/*
 * Loads the normal and premium day tables one after the other, turns them into a selectable list
 * and claims or buys back the selected day. Load fills the list and clicks a starting entry; the
 * selection manager then hands the selected entry to OnSelect, which fills the detail views and
 * the button. OnClickActivate reads that same selection and branches to ClaimDays or, after a
 * confirmation, BuyRetro. Both record the claim time and reload with the same day selected. The
 * service calls are coroutines, so the panel checks IsAlive after an await before it touches its
 * own members.
 */
#include "client/ui/rewards/ui_claimable_monthly_rewards.h"

#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/items/ui_craft_list.h"
#include "client/ui/mmo/mmo_ui_results.h"
#include "client/ui/rewards/reward_texts.h"
#include "client/ui/rewards/ui_claimable_daily_rewards.h"
#include "client/ui/scenes/lobby_scene.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "engine/base/describe.h"
#include "engine/base/format.h"
#include "engine/base/wait.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_operations.h"
#include "game/character/player_value_records.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/game_networking_reponse_utils.h"
#include "services/mmo/auth/account_rules.h"
#include "services/mmo/instances/mmo_client_instance.h"
#include "services/rest/subscription_rest_client.h"

DESCRIBE(Korvane::MMO::UIClaimableMonthlyRewards, Korvane::UIBase,
         FIELDS(uiPrefab, uiContainer, uiRewardNormal, uiRewardPremium, buttonActivate, uiLockedContent, textActivate,
                resetDateTime, tableId, tablePremiumId),
         METHODS(ShowDialog, OnClickActivate, OnClickPremium));

namespace Korvane::MMO {

namespace ui_claimable_monthly_rewards_cpp {

// The result is a reference, so the case without an instance needs an object that outlives the
// call; the static empty Ref serves for that. Callers test the Ref before use.
const Engine::Ref<DailyRewardingRestClient>& Client()
{
    static const Engine::Ref<DailyRewardingRestClient> none;
    const Engine::Ref<MMOClientInstance>& instance = MMOClientInstance::Singleton();
    return instance ? instance->DailyRewardingRestClient() : none;
}

}  // namespace ui_claimable_monthly_rewards_cpp

// The record is read on first use and then kept in memory. Changes such as lastTimeClaim reach
// storage when OnDisable calls Save.
Korvane::MonthlyDataPrefs& UIClaimableMonthlyRewards::MonthlyDataPrefs()
{
    if (!_monthlyDataPrefs)
        _monthlyDataPrefs = Korvane::MonthlyDataPrefs::Load();
    return *_monthlyDataPrefs;
}

UIList& UIClaimableMonthlyRewards::CacheList()
{
    return UICraftList::Cache(_cacheList, Owner(), uiPrefab, uiContainer);
}

UIClaimableDailyRewardSelectionManager& UIClaimableMonthlyRewards::CacheSelectionManager()
{
    // An existing manager on the owner is reused, and one is added when there is none, so the
    // scene object need not carry the component beforehand.
    if (!_cacheSelectionManager) {
        _cacheSelectionManager = Owner().GetComponent<UIClaimableDailyRewardSelectionManager>();
        if (!_cacheSelectionManager)
            _cacheSelectionManager = Engine::RefTo(Owner().AddComponent<UIClaimableDailyRewardSelectionManager>());
    }
    // Set on every call, so a manager configured otherwise in the scene also ends up in Toggle
    // mode.
    _cacheSelectionManager->selectionMode = UISelectionMode::Toggle;
    return *_cacheSelectionManager;
}

void UIClaimableMonthlyRewards::OnEnable()
{
    UIBase::OnEnable();
    UIClaimableDailyRewardSelectionManager& manager = CacheSelectionManager();
    // Removing before adding keeps a single registration when the panel is disabled and enabled
    // again; otherwise one selection would run OnSelect several times.
    manager.eventOnSelected.RemoveListener(*this, &UIClaimableMonthlyRewards::OnSelect);
    manager.eventOnSelected.AddListener(*this, &UIClaimableMonthlyRewards::OnSelect);
    // The benefits arrive asynchronously. Until they do on a first enable, _userBenefits is null
    // and ClaimDays claims the normal day alone.
    RefreshBenefits();
}

void UIClaimableMonthlyRewards::OnDisable()
{
    UIBase::OnDisable();
    MonthlyDataPrefs().Save();
}

void UIClaimableMonthlyRewards::OnHide()
{
    UIBase::OnHide();
    // ShowDialog raises this flag and hiding the panel lowers it; a finished load does not.
    isProcessing = false;
}

void UIClaimableMonthlyRewards::OnDestroy()
{
    UIBase::OnDestroy();
    _cacheList = nullptr;
    _cacheSelectionManager = nullptr;
}

Engine::Task<> UIClaimableMonthlyRewards::FetchBenefits()
{
    const Engine::Ref<MMOClientInstance>& instance = MMOClientInstance::Singleton();
    if (!instance || !instance->SubscriptionRestClient())
        co_return;
    Engine::Ref<UserBenefits> benefits =
        co_await instance->SubscriptionRestClient()->GetUserBenefits(GameInstance::UserId().value_or(std::string()));
    // The panel may have been destroyed while the request was pending, so the member is written
    // only if it is still alive.
    if (IsAlive())
        _userBenefits = benefits;
}

void UIClaimableMonthlyRewards::ShowDialog(bool forceShow)
{
    // Compares calendar days, not elapsed hours: after a claim at 23:50 the panel is due again at
    // 00:10, twenty minutes later.
    const bool due = !RewardTexts::IsSameDay(RewardTexts::LocalNow(), MonthlyDataPrefs().lastTimeClaim);
    if (!due && !forceShow)
        return;
    isProcessing = true;
    Refresh(0);
}

// Decides whether Load clicks the entry of this day. With selectDay 0 both day 1 and a claimable
// day match, so for claimable day 5 the entry of day 1 is clicked first and that of day 5 after
// it. With count 30, selectDay 12 matches day 12, and selectDay 31 wraps to day 1.
bool UIClaimableMonthlyRewards::ShouldSelectDay(std::int32_t count, bool canClaim, std::int32_t day,
                                                std::int32_t selectDay)
{
    if (selectDay == 0)
        return canClaim || day == 1;
    if (selectDay >= 1 && selectDay <= count)
        return day == selectDay;
    if (selectDay == count + 1)
        return day == 1;
    return day == 28;
}

Engine::Task<> UIClaimableMonthlyRewards::Load(std::int32_t selectDay)
{
    // Held as a Ref of its own rather than a reference, because the client is used again after the
    // first await.
    const Engine::Ref<DailyRewardingRestClient> client = ui_claimable_monthly_rewards_cpp::Client();
    if (!client)
        co_return;
    const auto normal = co_await client->GetDailyRewardingInformation(tableId);
    if (!IsAlive())
        co_return;
    const auto premium = co_await client->GetDailyRewardingInformation(tablePremiumId);
    // Both tables are needed. If either request fails, the method leaves before Show and before
    // any member or entry changes, so the panel stays as it was.
    if (!IsAlive() || MmoUI::Failed(normal) || MmoUI::Failed(premium))
        co_return;
    // Kept in members because DateTimeCountDown runs later as a routine and takes its target from
    // them.
    _cycleEnd = normal.Content().cycleEnd;
    _offsetMinutes = normal.Content().offset;
    const std::vector<DailyRewardingRestClient::ClaimableDailyRewardDto>& days = normal.Content().rewards;
    const std::vector<DailyRewardingRestClient::ClaimableDailyRewardDto>& premiumDays = premium.Content().rewards;
    // Shown first: entries under a hidden root would wake, and lose their selection, only when it shows.
    Show();
    UIClaimableDailyRewardSelectionManager& manager = CacheSelectionManager();
    // Drops the entries registered by an earlier load before the list is generated and registered
    // again.
    manager.Clear();
    const auto count = static_cast<std::int32_t>(days.size());
    CacheList().Generate(days, [&](int index, const DailyRewardingRestClient::ClaimableDailyRewardDto& day,
                                   const Engine::Ref<Engine::SceneObject>& entry) {
        const Engine::Ref<UIClaimableDailyReward> ui = entry ? entry->GetComponent<UIClaimableDailyReward>() : nullptr;
        if (!ui)
            return;
        const auto i = static_cast<std::size_t>(index);
        // Premium days are paired by position, not by day number. With 30 normal and 28 premium
        // days, indexes 28 and 29 get no twin. Resetting to nullopt also clears a twin that a
        // reused entry might hold. It is set before the click below because OnSelect reads it.
        ui->rewardPremium = i < premiumDays.size()
                                ? std::optional<DailyRewardingRestClient::ClaimableDailyRewardDto>(premiumDays[i])
                                : std::nullopt;
        ui->SetData(day);
        ui->Show();
        // Registered before the click, so that the manager knows the entry when it gets selected.
        manager.Add(ui);
        if (ShouldSelectDay(count, day.canClaim, day.reward.day, selectDay))
            ui->OnClickSelect();
    });
    if (resetDateTime && IsActiveAndEnabled()) {
        // Ends the countdown of an earlier load; without this, two loops would write the same
        // text. It stops all routines of this component, so a routine added here later would end
        // with it.
        StopAllRoutines();
        StartRoutine(DateTimeCountDown(resetDateTime));
    }
}

// Brings the detail area in line with the selected entry. A null entry changes nothing, so the
// last shown day stays visible.
void UIClaimableMonthlyRewards::OnSelect(Engine::Ref<UIClaimableDailyReward> ui)
{
    if (!ui)
        return;
    const DailyRewardingRestClient::ClaimableDailyRewardDto& day = ui->Data();
    const bool premiumCanClaim = ui->rewardPremium && ui->rewardPremium->canClaim;
    if (uiRewardNormal)
        uiRewardNormal->SetData(day);
    // Without a premium twin the view keeps its old data, which is why the next step hides it.
    if (uiRewardPremium && ui->rewardPremium)
        uiRewardPremium->SetData(*ui->rewardPremium);
    if (uiRewardPremium)
        uiRewardPremium->Owner().SetActive(ui->rewardPremium.has_value());
    // One button serves the normal claim, the premium claim and the buy-back, so it shows if at
    // least one of them is possible for this day.
    if (buttonActivate)
        buttonActivate->Owner().SetActive(day.canClaim || premiumCanClaim || day.canRetro);
    // Buy-back takes precedence in the label, as it does in OnClickActivate, so that the text with
    // the price matches what the click does.
    if (textActivate)
        textActivate->SetText(
            day.canRetro
                ? Engine::Strings::Format(
                      Korvane::LanguageManager::GetText("UI_FORMAT_REWARD_RETRO_CLAIM", "{0} {1} Claim"),
                      TextSprite::CurrencyToTextSprice(static_cast<CurrencyType>(day.reward.retroCurrencyType)),
                      day.reward.retroCurrencyAmount)
                : Korvane::LanguageManager::GetText("UI_LABEL_REWARD_CLAIM", "Claim"));
    // The sign covers each case in which the premium reward cannot be claimed now, including a day
    // that has no premium twin.
    if (uiLockedContent)
        uiLockedContent->SetActive(!premiumCanClaim);
}

void UIClaimableMonthlyRewards::OnClickActivate()
{
    const Engine::Ref<UIClaimableDailyReward> selected = CacheSelectionManager().SelectedUI();
    if (!selected)
        return;
    const DailyRewardingRestClient::ClaimableDailyRewardDto day = selected->Data();
    if (!day.canRetro) {
        // A day without its premium twin claims the normal day alone.
        ClaimDaily(day.reward.tableId,
                   selected->rewardPremium ? selected->rewardPremium->reward.tableId : std::string(), day.reward.day);
        return;
    }
    const auto currency = static_cast<CurrencyType>(day.reward.retroCurrencyType);
    const std::shared_ptr<IPlayerCharacterData>& character = GameInstance::PlayingCharacter();
    UserCurrencies change;
    // No playing character is treated like too little currency. The computed change is not used
    // here; the call serves only as a test before the question is shown.
    if (!character || !PlayerCharacterDataExtensions::HasEnoughUserCurrenyAmount(
                          *character, currency, day.reward.retroCurrencyAmount, change)) {
        RewardTexts::ShowMessage(MmoUI::Text(UITextKeys::UI_ERROR_NOT_ENOUGH_CURRENCY_AMOUNTS));
        return;
    }
    const std::string description =
        Engine::Strings::Format("do you want to spend {0}{1} to claim ?", TextSprite::CurrencyToTextSprice(currency),
                                day.reward.retroCurrencyAmount);
    // The answer comes after this method has returned, so the callback carries its own copies of
    // the table id and day, and tests the panel reference before using it. A different selection
    // made meanwhile does not alter what is bought.
    const Engine::Ref<UIClaimableMonthlyRewards> self = Engine::RefTo(*this);
    const auto confirm = [self, tableId = day.reward.tableId, dayNumber = day.reward.day] {
        if (self)
            self->BuyRetroDaily(tableId, dayNumber);
    };
    if (const Engine::Ref<UISceneGlobal>& global = UISceneGlobal::Singleton())
        global->ShowSpendDialog(MmoUI::Text(UITextKeys::UI_LABEL_MESSAGE), description, true, true, confirm);
}

// The id strings are taken by value so that they live in the coroutine frame and stay valid across
// the awaits.
Engine::Task<> UIClaimableMonthlyRewards::ClaimDays(std::string claimTableId, std::string claimPremiumId,
                                                    std::uint8_t day)
{
    const Engine::Ref<DailyRewardingRestClient> client = ui_claimable_monthly_rewards_cpp::Client();
    if (!client)
        co_return;
    const auto claimed = co_await client->ClaimDailyRewards({claimTableId, day});
    if (!IsAlive() || MmoUI::Failed(claimed))
        co_return;
    // The premium claim follows a successful normal one and needs both the user's premium benefit
    // and a premium table id. Otherwise the normal claim alone completes the operation.
    if (_userBenefits && _userBenefits->enablePremiumMonthlyRewards && !claimPremiumId.empty()) {
        const auto premium = co_await client->ClaimDailyRewards({claimPremiumId, day});
        if (!IsAlive() || MmoUI::Failed(premium))
            co_return;
    }
    // Moves the day that ShowDialog compares with, so an unforced call later the same day does
    // nothing.
    MonthlyDataPrefs().lastTimeClaim = RewardTexts::LocalNow();
    // Passing the claimed day selects it again after the reload: claiming day 12 ends with day 12
    // selected and its new state shown.
    Refresh(day);
}

Engine::Task<> UIClaimableMonthlyRewards::BuyRetro(std::string buyTableId, std::uint8_t day)
{
    const Engine::Ref<DailyRewardingRestClient> client = ui_claimable_monthly_rewards_cpp::Client();
    if (!client)
        co_return;
    // The request names the table and the day but no price; the currency test in OnClickActivate
    // is made on the client beforehand.
    const auto result = co_await client->BuyRetroDaily({buyTableId, day});
    if (!IsAlive() || MmoUI::Failed(result))
        co_return;
    MonthlyDataPrefs().lastTimeClaim = RewardTexts::LocalNow();
    Refresh(day);
}

void UIClaimableMonthlyRewards::OnClickPremium()
{
    if (const Engine::Ref<UISceneLobby>& lobby = UISceneLobby::Singleton())
        lobby->GoToShop();
    // Hides the panel even when there is no lobby to open the shop in.
    Hide();
}

Engine::Task<> UIClaimableMonthlyRewards::DateTimeCountDown(Engine::Ref<TextWrapper> textWrapper)
{
    // The cycle end is a UTC instant, and the offset in minutes shifts it before it is compared
    // with local time. An offset of 60 adds 60 * 60 = 3600 seconds' worth of ticks.
    const Engine::DateTime target = Engine::DateTime::FromUnixMilliseconds(_cycleEnd).AddTicks(
        _offsetMinutes * 60 * Engine::DateTime::TicksPerSecond);
    while (textWrapper) {
        const double remainder =
            static_cast<double>(target.Ticks() - RewardTexts::LocalNow().Ticks()) / Engine::DateTime::TicksPerSecond;
        textWrapper->SetText(RewardTexts::CountDown(
            Korvane::LanguageManager::GetText("UI_FORMAT_MONTHLY_REWARD_RESET", "Reset {0}D {1:D2}H {2:D2}M"),
            remainder));
        // Tested after the text is written, so the end of the cycle is displayed once before the
        // routine finishes.
        if (remainder <= 0)
            co_return;
        co_await Engine::Wait::Seconds(1);
    }
}

}  // namespace Korvane::MMO
