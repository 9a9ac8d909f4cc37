/*
 * Fills a panel's day slots from the daily rewarding service, claims a day on request and queues
 * the daily and monthly panels at start. A click on a day entry stores the table and day to claim
 * in the entry and raises one shared static event, which the enabled daily panel answers with a
 * service call. Two times in the saved device record, last claim and last "not today", decide
 * whether the panel opens unasked. isProcessing links panel and queue: it is raised before the
 * fetch and cleared on hiding or when nothing will be shown, and the queue waits on it before the
 * monthly panel.
 */
#include "client/ui/rewards/ui_claimable_daily_rewards.h"

#include "client/ui/character/ui_component_extensions.h"
#include "client/ui/character/ui_rewarding.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/mmo/mmo_ui_results.h"
#include "client/ui/rewards/reward_blocks.h"
#include "client/ui/rewards/reward_texts.h"
#include "client/ui/rewards/ui_claimable_monthly_rewards.h"
#include "engine/base/describe.h"
#include "engine/base/format.h"
#include "engine/base/wait.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/toggle.h"
#include "game/character/character_data_queries.h"
#include "game/character/mail.h"
#include "game/character/player_value_records.h"
#include "game/instance/language_manager.h"
#include "game/network/base_game_network_manager.h"
#include "services/mmo/auth/account_rules.h"
#include "services/mmo/instances/mmo_client_instance.h"
#include "services/rest/service_utils.h"

#include <algorithm>
#include <cctype>

DESCRIBE(Korvane::MMO::ClaimableDailyRewardEvent,
         Engine::AuthoredEvent<Korvane::DailyRewardingRestClient::ClaimableDailyRewardDto>);
DESCRIBE(Korvane::MMO::UIClaimableDailyRewardEvent,
         Engine::AuthoredEvent<Engine::Ref<Korvane::MMO::UIClaimableDailyReward>>);
DESCRIBE_UI_SELECTION_ENTRY(Korvane::MMO::UIClaimableDailyReward,
                            FIELDS(rawImageItem, imageItem, textRewardCurrencies, textDay, textRewardTitle, highlight,
                                   highlightPremium, tagClaimed, tagRetro, bgClaim, buttonClaim),
                            METHODS(SetImageItem, OnClickClaimItems));
DESCRIBE_UI_SELECTION_MANAGER(Korvane::MMO::UIClaimableDailyRewardSelectionManager);
DESCRIBE(Korvane::MMO::UIDailyReward, Korvane::UIBase, FIELDS(uiRewarding));
DESCRIBE(Korvane::MMO::UIClaimableDailyRewards, Korvane::UIBase,
         FIELDS(toggleNotShowToDay, uiDailyReward, uiDailySlotItems, tableId), METHODS(ShowDialog));
DESCRIBE(Korvane::MMO::AnnouncementManager, Engine::Component, FIELDS(uiDailys, uiMonthlys),
         METHODS(ShowDaily, ShowMonthly));

namespace Korvane::MMO {

namespace ui_claimable_daily_rewards_cpp {

void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active)
{
    if (object)
        object->SetActive(active);
}

bool IsBlank(const std::string& text)
{
    // Empty text counts as blank, since all_of holds for an empty range. The unsigned char
    // parameter matters: std::isspace is undefined for negative values, which a plain char from
    // UTF-8 text can have.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace ui_claimable_daily_rewards_cpp

void UIClaimableDailyReward::UpdateData()
{
    using ui_claimable_daily_rewards_cpp::SetActive;
    const DailyRewardingRestClient::ClaimableDailyRewardDto& day = Data();
    if (textDay)
        textDay->SetText(Engine::Strings::Format(Korvane::LanguageManager::GetText("UI_FORMAT_REWARD_DAY", "DAY {0}"),
                                                 day.reward.day));
    if (textRewardTitle)
        textRewardTitle->SetText(day.reward.title);
    // The currency sign and the item image are reset first because SetImageItem fills at most one
    // of them; without this, an entry given new data could keep the previous day's sign or image.
    if (textRewardCurrencies)
        textRewardCurrencies->SetText(std::string());
    if (imageItem)
        imageItem->Owner().SetActive(false);
    SetActive(tagRetro, day.canRetro);
    SetActive(bgClaim, day.isClaimed);
    // Read while the data is applied, so rewardPremium has to be assigned before SetData for this
    // highlight to follow it.
    SetActive(highlightPremium, rewardPremium.has_value() && rewardPremium->canClaim);
    SetClaimed(day.isClaimed, day.canClaim);
    SetImageItem();
    // Kept for OnClickClaimItems, which builds the claim request from these two values.
    _day = day.reward.day;
    _tableId = day.reward.tableId;
}

// Also called by the panel after a successful claim with (true, false), which updates the entry at
// once without a new fetch. Only widgets change; Data() keeps the flags it was given.
void UIClaimableDailyReward::SetClaimed(bool isClaimed, bool canClaim)
{
    ui_claimable_daily_rewards_cpp::SetActive(highlight, canClaim);
    ui_claimable_daily_rewards_cpp::SetActive(tagClaimed, isClaimed);
    if (buttonClaim)
        buttonClaim->SetInteractable(canClaim);
}

// A non-blank iconUrl wins over everything else. Otherwise items or unlockable contents supply the
// image, and only a reward with neither falls back to a currency sign. For example, a blank
// iconUrl, no items or unlockables and hardCurrency 50 give the hard currency's sign, without the
// amount.
void UIClaimableDailyReward::SetImageItem()
{
    const DailyRewardingRestClient::DailyRewardDto& reward = Data().reward;
    const bool noPicture = ui_claimable_daily_rewards_cpp::IsBlank(reward.iconUrl);
    if (noPicture && imageItem) {
        const std::vector<CharacterItem> items = RewardBlocks::Items(reward.items);
        const std::vector<UnlockableContent> unlockables =
            UserDataExtensions::ReadUnlockableContents(reward.unlockableContents);
        if (!items.empty() || !unlockables.empty()) {
            UIComponentExtensions::SetImageItem(imageItem, items, unlockables, true);
            return;
        }
        if (textRewardCurrencies) {
            const auto [currency, found] = CheckHaveCurrencieInReward(reward);
            if (found)
                textRewardCurrencies->SetText(std::string(TextSprite::CurrencyToTextSprice(currency)));
        }
    }
    if (!noPicture && rawImageItem)
        UIComponentExtensions::SetRawImageExternalTexture(rawImageItem, reward.iconUrl, nullptr, true);
}

std::pair<CurrencyType, bool> UIClaimableDailyReward::CheckHaveCurrencieInReward(
    const DailyRewardingRestClient::DailyRewardDto& reward)
{
    // The array order is the priority, not the size of the amounts: softCurrency 0, hardCurrency 5
    // and petShard 20 yield HardCurrency.
    const std::pair<CurrencyType, std::int64_t> amounts[] = {
        {CurrencyType::SoftCurrency, reward.softCurrency},
        {CurrencyType::HardCurrency, reward.hardCurrency},
        {CurrencyType::FriendCurrency, reward.friendCurrency},
        {CurrencyType::GuildCurrency, reward.guildCurrency},
        {CurrencyType::EquipmentShard, reward.equipmentShard},
        {CurrencyType::CharacterShard, reward.characterShard},
        {CurrencyType::PetShard, reward.petShard},
        {CurrencyType::SkinShard, reward.skinShard},
    };
    for (const auto& [currency, amount] : amounts)
        if (amount >= 1)
            return {currency, true};
    // The currency here is only a filler; callers must test the flag first, as SetImageItem does.
    return {CurrencyType::SoftCurrency, false};
}

void UIClaimableDailyReward::OnClickClaimItems()
{
    // Must be set before the event is raised, because the listening panel reads the request from
    // the entry it receives.
    claimRewardDto = DailyRewardingRestClient::ClaimDailyRewardDto{_tableId, _day};
    UIClaimableDailyRewards::EventClaim().Invoke(Engine::RefTo(*this));
}

void UIClaimableDailyReward::OnEnable()
{
    SelectionEntryBase::OnEnable();
    if (buttonClaim) {
        // Removing before adding keeps a single registration, so one click cannot send two claims.
        buttonClaim->onClick.RemoveListener(*this, &UIClaimableDailyReward::OnClickClaimItems);
        buttonClaim->onClick.AddListener(*this, &UIClaimableDailyReward::OnClickClaimItems);
    }
}

void UIClaimableDailyReward::OnDisable()
{
    SelectionEntryBase::OnDisable();
    if (buttonClaim)
        buttonClaim->onClick.RemoveListener(*this, &UIClaimableDailyReward::OnClickClaimItems);
}

void UIDailyReward::Show(const Mail& mail)
{
    if (uiRewarding) {
        UIRewardingData data = UIRewardingData::Create(mail);
        // Both experience amounts are zeroed before the data is moved into uiRewarding, so they
        // are not passed on for display.
        data.rewardExp = 0;
        data.rewardExpBattlePass = 0;
        uiRewarding->SetData(std::move(data));
    }
    UIBase::Show();
}

Engine::Event<Engine::Ref<UIClaimableDailyReward>>& UIClaimableDailyRewards::EventClaim()
{
    static Engine::Event<Engine::Ref<UIClaimableDailyReward>> event;
    return event;
}

Korvane::DailyDataPrefs& UIClaimableDailyRewards::DailyDataPrefs()
{
    // Loaded on first use and then kept in memory; changes reach the device only through Save().
    if (!_dailyDataPrefs)
        _dailyDataPrefs = Korvane::DailyDataPrefs::Load();
    return *_dailyDataPrefs;
}

bool UIClaimableDailyRewards::IsSameDay(const Engine::DateTime& date1, const Engine::DateTime& date2)
{
    return RewardTexts::IsSameDay(date1, date2);
}

bool UIClaimableDailyRewards::IsValidateShowDaily()
{
    const Engine::DateTime now = RewardTexts::LocalNow();
    const Korvane::DailyDataPrefs& record = DailyDataPrefs();
    // Both times must lie on another day than now. After a claim at 23:50 the panel is not due at
    // 23:55, but it is due again at 00:05.
    return !IsSameDay(now, record.lastTimeNotShow) && !IsSameDay(now, record.lastTimeClaim);
}

void UIClaimableDailyRewards::ShowDialog(bool forceShow)
{
    if (!forceShow && !IsValidateShowDaily())
        return;
    // Raised before the fetch starts, because AnnouncementManager::Sequence tests it right after
    // ShowDialog returns. When the panel is not due, the flag is left alone and the sequence moves
    // on.
    isProcessing = true;
    FetchAPIDailyReward();
}

Engine::Task<> UIClaimableDailyRewards::Fetch()
{
    const Engine::Ref<MMOClientInstance>& instance = MMOClientInstance::Singleton();
    if (!instance || !instance->DailyRewardingRestClient()) {
        isProcessing = false;
        co_return;
    }
    const auto result = co_await instance->DailyRewardingRestClient()->GetDailyRewardingInformation(tableId);
    // The panel may have been destroyed during the request, so no member may be touched before
    // this check.
    if (!IsAlive())
        co_return;
    const std::vector<DailyRewardingRestClient::ClaimableDailyRewardDto>& days = result.Content().rewards;
    // The slots are authored, so their number must match the table exactly: 7 slots and a table of
    // 28 days show nothing. An empty slot reference still counts towards the size and is skipped
    // below.
    if (MmoUI::Failed(result) || uiDailySlotItems.size() != days.size()) {
        // Not shown, so no hide will end the announcement's wait.
        isProcessing = false;
        co_return;
    }
    for (std::size_t i = 0; i < days.size(); ++i)
        if (uiDailySlotItems[i])
            uiDailySlotItems[i]->SetData(days[i]);
    Show();
}

// The entry is taken by value so that the coroutine holds its own reference across the request. A
// failed claim returns before anything is changed, leaving the entry and the saved record as they
// were.
Engine::Task<> UIClaimableDailyRewards::Claim(Engine::Ref<UIClaimableDailyReward> uiDaily)
{
    const Engine::Ref<MMOClientInstance>& instance = MMOClientInstance::Singleton();
    if (!uiDaily || !instance || !instance->DailyRewardingRestClient())
        co_return;
    const auto result = co_await instance->DailyRewardingRestClient()->ClaimDailyRewards(uiDaily->claimRewardDto);
    if (!IsAlive() || MmoUI::Failed(result))
        co_return;
    if (uiDailyReward)
        uiDailyReward->Show(ServiceUtils::GetMail(result.Content(), 1));
    // Tested again because the entry can be destroyed while the request is running.
    if (uiDaily)
        uiDaily->SetClaimed(true, false);
    // Keeps the panel from opening unasked for the rest of the day; ShowDialog(true) still opens
    // it.
    DailyDataPrefs().lastTimeClaim = RewardTexts::LocalNow();
    DailyDataPrefs().Save();
}

void UIClaimableDailyRewards::OnEnable()
{
    UIBase::OnEnable();
    EventClaim().RemoveListener(*this, &UIClaimableDailyRewards::OnEventClaim);
    EventClaim().AddListener(*this, &UIClaimableDailyRewards::OnEventClaim);
}

void UIClaimableDailyRewards::OnDisable()
{
    UIBase::OnDisable();
    // The event is static and outlives the panel, so the listener has to be taken off here.
    EventClaim().RemoveListener(*this, &UIClaimableDailyRewards::OnEventClaim);
    DailyDataPrefs().Save();
}

void UIClaimableDailyRewards::OnHide()
{
    UIBase::OnHide();
    // The toggle counts only at the moment of hiding; switching it on and off again while the
    // panel is open records nothing.
    if (toggleNotShowToDay && toggleNotShowToDay->IsOn()) {
        DailyDataPrefs().lastTimeNotShow = RewardTexts::LocalNow();
        DailyDataPrefs().Save();
    }
    // Releases the wait in AnnouncementManager::Sequence, which then goes on to the monthly panel.
    isProcessing = false;
}

Engine::Ref<AnnouncementManager>& AnnouncementManager::Singleton()
{
    static Engine::Ref<AnnouncementManager> singleton;
    return singleton;
}

void AnnouncementManager::Awake()
{
    // A second instance destroys its own object and returns before _isSingleton is set, so its
    // OnEnable starts no sequence.
    if (Singleton() && Singleton() != Engine::RefTo(*this)) {
        Engine::Destroy(Owner());
        return;
    }
    Singleton() = Engine::RefTo(*this);
    _isSingleton = true;
    Engine::SceneManager::KeepAcrossLoads(Owner());
    if (const Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton())
        manager->onSceneLoadFinished.AddListener(*this, &AnnouncementManager::OnNetworkSceneLoaded);
}

void AnnouncementManager::OnEnable()
{
    // Disabling stops the routine, so enabling again runs the sequence from its beginning,
    // including the check whether each panel is due.
    if (_isSingleton)
        _sequence = StartRoutine(Sequence());
}

void AnnouncementManager::OnDisable()
{
    StopRoutine(_sequence);
    _sequence = {};
}

void AnnouncementManager::OnDestroy()
{
    if (const Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton())
        manager->onSceneLoadFinished.RemoveListener(*this, &AnnouncementManager::OnNetworkSceneLoaded);
    // A duplicate being destroyed must not clear the reference to the instance that is still in
    // use.
    if (_isSingleton && Singleton() == Engine::RefTo(*this))
        Singleton() = nullptr;
}

void AnnouncementManager::OnNetworkSceneLoaded(const std::string&, bool, bool isOnline, float)
{
    // Offline scene loads leave the object in place.
    if (isOnline)
        Engine::Destroy(Owner());
}

Engine::Task<> AnnouncementManager::Sequence()
{
    // The panels of the same scene wake after this one, and their creation step hides them.
    co_await Engine::Wait::NextFrame();
    if (uiDailys) {
        uiDailys->ShowDialog(false);
        // The reference is tested on every pass because the panel can be destroyed while open, and
        // then nothing would clear its flag.
        while (uiDailys && uiDailys->isProcessing)
            co_await Engine::Wait::NextFrame();
    }
    if (uiMonthlys)
        uiMonthlys->ShowDialog(false);
}

void AnnouncementManager::ShowDaily()
{
    // Passing true skips the once-a-day check. This path does not wait for the other panel either.
    if (uiDailys)
        uiDailys->ShowDialog(true);
}

void AnnouncementManager::ShowMonthly()
{
    if (uiMonthlys)
        uiMonthlys->ShowDialog(true);
}

}  // namespace Korvane::MMO
