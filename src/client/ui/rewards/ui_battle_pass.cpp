/*
 * Drives the battle pass screens: whether the pass is shown, the season countdown, the reward
 * levels and claiming. UIBattlePassLevels loads the season and the user's benefits, keeps them in
 * its fields, and hands each level to a UIBattlePassLevel, which fills its normal and premium
 * reward widgets. A successful claim comes back as an event that reloads the data and shows what
 * was received. Coroutines test IsAlive after each wait before touching members, since the
 * component may be destroyed meanwhile.
 */
#include "client/ui/rewards/ui_battle_pass.h"

#include "client/ui/character/ui_component_extensions.h"
#include "client/ui/character/ui_rewarding.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/items/ui_craft_list.h"
#include "client/ui/mmo/mmo_ui_results.h"
#include "client/ui/rewards/reward_texts.h"
#include "client/ui/scenes/lobby_scene.h"
#include "engine/base/describe.h"
#include "engine/base/format.h"
#include "engine/base/wait.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/slider.h"
#include "game/character/player_value_records.h"
#include "game/character/unlockable_content.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "services/mmo/instances/mmo_client_instance.h"
#include "services/rest/service_utils.h"
#include "services/rest/subscription_rest_client.h"

DESCRIBE(Korvane::MMO::BattlePassManager, Korvane::UIBase, FIELDS(), METHODS(GetBattlePass));
DESCRIBE(Korvane::MMO::UIBattlePass, Korvane::UIBase, FIELDS(textDateTimeSeason), METHODS(OnClickUnlockPremium));
DESCRIBE_UI_SELECTION_ENTRY(Korvane::MMO::UIBattlePassRewardLevel,
                            FIELDS(rawImageReward, highlight, tagClaim, locked, textDescription, buttonClaim,
                                   enablePremiumBattlePass),
                            METHODS(OnClickClaim));
DESCRIBE_UI_SELECTION_ENTRY(Korvane::MMO::UIBattlePassLevel,
                            FIELDS(rewardNormal, rewardPremium, textLevel, uiClaimed, uiNormal));
DESCRIBE(Korvane::MMO::UIBattlePassLevels, Korvane::UIBase,
         FIELDS(textLevel, textExpProgress, textLevelProgress, progressBarExp, uiContainer, uiPrefab, buttonClaimAll,
                preloaderObject, uiBattlePass, uiLastLevelReward, uiRewarding, uiDialogBuyLevelBattlePass, tableId),
         METHODS(Refresh, OnClickClaimAll, OnClickBuyLevel));

namespace Korvane::MMO {

namespace ui_battle_pass_cpp {

const Engine::Ref<BattlePassRestClient>& Client()
{
    // An empty static lets the function return a reference even without an instance. Callers must
    // test the result for null.
    static const Engine::Ref<BattlePassRestClient> none;
    const Engine::Ref<MMOClientInstance>& instance = MMOClientInstance::Singleton();
    return instance ? instance->BattlePassRestClient() : none;
}

void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active)
{
    if (object)
        object->SetActive(active);
}

void Write(const Engine::Ref<TextWrapper>& label, const std::string& text)
{
    if (label)
        label->SetText(text);
}

}  // namespace ui_battle_pass_cpp

void BattlePassManager::Awake()
{
    UIBase::Awake();
    GetBattlePass();
}

// A missing client counts like an error answer: the panel hides.
Engine::Task<> BattlePassManager::Fetch()
{
    const Engine::Ref<BattlePassRestClient>& client = ui_battle_pass_cpp::Client();
    if (!client) {
        Hide();
        co_return;
    }
    const auto result = co_await client->GetBattlePass();
    if (!IsAlive())
        co_return;
    // Only whether a season runs matters here, not what the answer holds.
    if (RestRecords::IsError(result))
        Hide();
    else
        Show();
}

void UIBattlePass::OnClickUnlockPremium()
{
    if (const Engine::Ref<UISceneLobby>& lobby = UISceneLobby::Singleton())
        lobby->GoToShop();
}

// The old countdown is stopped first, or two routines would write to the same label in turn. On an
// inactive component the call only stops the old one; the new time is not kept for later.
void UIBattlePass::SetDateTimeEndSeason(float remainingTime)
{
    StopRoutine(_countDown);
    _countDown = {};
    if (IsActiveAndEnabled())
        _countDown = StartRoutine(DateTimeCountDown(remainingTime));
}

// The text is written before each wait, so it appears at once. Starting from 1.5 it is written for
// 1.5 and 0.5 and then the loop ends, leaving the last text on the label. A start of zero or less
// writes nothing.
Engine::Task<> UIBattlePass::DateTimeCountDown(float remainingTime)
{
    while (remainingTime > 0) {
        // The pattern is looked up on each pass, so a changed text shows up at the next tick.
        ui_battle_pass_cpp::Write(textDateTimeSeason, RewardTexts::CountDown(Korvane::LanguageManager::GetText(
                                                                                 "UI_FORMAT_BATTLE_PASS_SEASON_END",
                                                                                 "SEASON END IN {0}D {1:D2}H {2:D2}M"),
                                                                             remainingTime));
        remainingTime -= 1;
        co_await Engine::Wait::Seconds(1);
    }
}

void UIBattlePass::OnDestroy()
{
    StopRoutine(_countDown);
    UIBase::OnDestroy();
}

void UIBattlePassRewardLevel::UpdateData()
{
    const BattlePassRestClient::BattlePassRewardDto& reward = Data();
    UIComponentExtensions::SetRawImageExternalTexture(rawImageReward, reward.iconUrl, nullptr, true);
    ui_battle_pass_cpp::SetActive(highlight, reward.canClaim);
    ui_battle_pass_cpp::SetActive(tagClaim, reward.isClaimed);
    // The lock follows enablePremiumBattlePass, which is not part of Data(); UIBattlePassLevel
    // sets it on premium widgets before passing the data.
    ui_battle_pass_cpp::SetActive(locked, !enablePremiumBattlePass);
    if (buttonClaim)
        buttonClaim->SetInteractable(reward.canClaim);
    ui_battle_pass_cpp::Write(textDescription, reward.description);
}

void UIBattlePassRewardLevel::OnEnable()
{
    SelectionEntryBase::OnEnable();
    if (buttonClaim) {
        // Removed before being added, so one click cannot start two claims when the widget is
        // enabled again.
        buttonClaim->onClick.RemoveListener(*this, &UIBattlePassRewardLevel::OnClickClaim);
        buttonClaim->onClick.AddListener(*this, &UIBattlePassRewardLevel::OnClickClaim);
    }
}

void UIBattlePassRewardLevel::OnDisable()
{
    SelectionEntryBase::OnDisable();
    if (buttonClaim)
        buttonClaim->onClick.RemoveListener(*this, &UIBattlePassRewardLevel::OnClickClaim);
}

void UIBattlePassRewardLevel::OnDestroy()
{
    SelectionEntryBase::OnDestroy();
    rawImageReward = nullptr;
    highlight = nullptr;
    tagClaim = nullptr;
    locked = nullptr;
    textDescription = nullptr;
    buttonClaim = nullptr;
    EventClaimSuccess.RemoveAllListeners();
}

// The widget does not change its own state after a claim. It passes the received mail to its
// listeners, and the owning list reloads, which brings the new claim flags.
Engine::Task<> UIBattlePassRewardLevel::Claim()
{
    const Engine::Ref<BattlePassRestClient>& client = ui_battle_pass_cpp::Client();
    if (!client)
        co_return;
    const auto result = co_await client->ClaimReward(BattlePassRestClient::BattlePassClaimDto::Of(Data()));
    // The alive test comes first, so nothing more happens for a destroyed widget, and a failed
    // claim raises no event.
    if (!IsAlive() || MmoUI::Failed(result))
        co_return;
    EventClaimSuccess.Invoke(result.Content());
}

void UIBattlePassLevel::UpdateData()
{
    const BattlePassRewardLevelDto& level = Data();
    // The two object groups are exact opposites: one is active when the level counts as fully
    // claimed, the other when it does not.
    const bool allClaimed = level.AllClaimed();
    for (const Engine::Ref<Engine::SceneObject>& object : uiClaimed)
        ui_battle_pass_cpp::SetActive(object, allClaimed);
    for (const Engine::Ref<Engine::SceneObject>& object : uiNormal)
        ui_battle_pass_cpp::SetActive(object, !allClaimed);
    if (rewardNormal)
        rewardNormal->SetData(level.rewardNormal);
    if (rewardPremium) {
        // The premium slot is switched both ways, so an entry that was hidden for a level without
        // a premium reward comes back for one that has it.
        rewardPremium->Owner().SetActive(level.rewardPremium.has_value());
        if (level.rewardPremium) {
            // Without a benefits record the premium track counts as not enabled, and the lock is
            // shown.
            rewardPremium->enablePremiumBattlePass = level.userBenefits && level.userBenefits->enablePremiumBattlePass;
            rewardPremium->SetData(*level.rewardPremium);
            if (UserDataExtensions::HasUnlockableContentOfType(
                    UserDataExtensions::ReadUnlockableContents(level.rewardPremium->unlockableContents),
                    UnlockableContentType::Skin))
                rewardPremium->Owner().GetTransform().SetLocalScale(glm::vec3(1.3f));
        }
    }
    // The level number is read from the normal reward, which exists for each entry; the premium
    // one is optional.
    ui_battle_pass_cpp::Write(textLevel, Engine::Strings::Format("{0}", level.rewardNormal.battlePassLevel));
}

UIList& UIBattlePassLevels::CacheList()
{
    return UICraftList::Cache(_cacheList, Owner(), uiPrefab, uiContainer);
}

void UIBattlePassLevels::OnEnable()
{
    UIBase::OnEnable();
    ui_battle_pass_cpp::SetActive(preloaderObject, false);
    if (uiDialogBuyLevelBattlePass) {
        // Removing first keeps a single subscription across repeated enables. It is not dropped on
        // disable, only in OnDestroy, so a purchase can still trigger a refresh while this panel
        // is disabled.
        uiDialogBuyLevelBattlePass->EventBuyLevelComplete.RemoveListener(*this, &UIBattlePassLevels::Refresh);
        uiDialogBuyLevelBattlePass->EventBuyLevelComplete.AddListener(*this, &UIBattlePassLevels::Refresh);
    }
}

// Each showing reloads, so levels and claim flags are not left over from an earlier visit.
void UIBattlePassLevels::OnShow()
{
    UIBase::OnShow();
    Refresh();
}

void UIBattlePassLevels::OnDestroy()
{
    if (uiDialogBuyLevelBattlePass)
        uiDialogBuyLevelBattlePass->EventBuyLevelComplete.RemoveListener(*this, &UIBattlePassLevels::Refresh);
    UIBase::OnDestroy();
    _cacheList = nullptr;
}

// Makes two requests in a row: the season, then the user's benefits. The season must succeed,
// while the benefits have a fallback. The busy state ends on failure and on success alike; a
// destroyed panel returns without touching it.
Engine::Task<> UIBattlePassLevels::Load()
{
    const Engine::Ref<BattlePassRestClient>& client = ui_battle_pass_cpp::Client();
    if (!client)
        co_return;
    MmoUI::SetBusy(preloaderObject, true);
    const auto result = co_await client->GetBattlePassSeasonal(tableId);
    if (!IsAlive())
        co_return;
    if (MmoUI::Failed(result)) {
        MmoUI::SetBusy(preloaderObject, false);
        co_return;
    }
    _seasonDto = result.Content();
    // Rebuilt on each load, because ClaimAll takes its work from this list and must not find
    // rewards of an earlier answer in it.
    _rewardsCanClaim.clear();
    for (const BattlePassRestClient::BattlePassRewardDto& reward : _seasonDto.battlePassRewards)
        if (reward.canClaim)
            _rewardsCanClaim.push_back(reward);
    std::vector<BattlePassRestClient::BattlePassRewardDto> normal;
    std::vector<BattlePassRestClient::BattlePassRewardDto> premium;
    GetRewardsByType(_seasonDto.battlePassRewards, normal, premium);
    // The highest level is the number of normal rewards, so 30 of them make level 30 the top.
    // Premium rewards do not count.
    _maxLevel = static_cast<std::int32_t>(normal.size());
    _userLevel = _seasonDto.userBattlePass.battlePassLevel;
    const Engine::Ref<MMOClientInstance>& instance = MMOClientInstance::Singleton();
    Engine::Ref<UserBenefits> benefits;
    if (instance && instance->SubscriptionRestClient())
        benefits = co_await instance->SubscriptionRestClient()->GetUserBenefits(
            GameInstance::UserId().value_or(std::string()));
    if (!IsAlive())
        co_return;
    // Without a subscription client, or with a null answer, default benefits are stored, so
    // _userBenefits is not null when the levels are built.
    _userBenefits = benefits ? benefits : Engine::MakeShared<UserBenefits>();
    // The fields above have to be set before these calls: SetUserProgression reads _userLevel and
    // _maxLevel, and SetItemRewardLevel reads _userBenefits.
    SetBannerSeason(_seasonDto.battlePass);
    SetUserProgression(_seasonDto.userBattlePass, _seasonDto.battlePass);
    SetItemRewardLevel(normal, premium);
    MmoUI::SetBusy(preloaderObject, false);
}

// Splits the rewards while keeping their order, which SetItemRewardLevel relies on to pair them.
// Rewards of other types are left out. The outputs are cleared first, so neither may be the same
// vector as the input.
void UIBattlePassLevels::GetRewardsByType(const std::vector<BattlePassRestClient::BattlePassRewardDto>& rewardsLevel,
                                          std::vector<BattlePassRestClient::BattlePassRewardDto>& normal,
                                          std::vector<BattlePassRestClient::BattlePassRewardDto>& premium)
{
    normal.clear();
    premium.clear();
    for (const BattlePassRestClient::BattlePassRewardDto& reward : rewardsLevel) {
        if (reward.rewardType == static_cast<std::int32_t>(RewardType::Normal))
            normal.push_back(reward);
        else if (reward.rewardType == static_cast<std::int32_t>(RewardType::Premium))
            premium.push_back(reward);
    }
}

void UIBattlePassLevels::SetBannerSeason(const BattlePassRestClient::BattlePassDto& battlePassDto)
{
    if (uiBattlePass)
        uiBattlePass->SetDateTimeEndSeason(static_cast<float>(battlePassDto.remainingTime));
}

void UIBattlePassLevels::SetUserProgression(const BattlePassRestClient::UserBattlePassDto& userBattlePassDto,
                                            const BattlePassRestClient::BattlePassDto& battlePassDto)
{
    using ui_battle_pass_cpp::Write;
    Write(textLevel, Engine::Strings::Format("{0}", _userLevel));
    Write(textExpProgress,
          Engine::Strings::Format("{0}/{1}", userBattlePassDto.battlePassExp, battlePassDto.maxExpLevel));
    Write(textLevelProgress, Engine::Strings::Format("{0}/{1}", _userLevel, _maxLevel));
    // A maximum of 0 gives an empty bar instead of a division by zero. The casts keep the
    // fraction: 150 of 600 gives 0.25.
    if (progressBarExp)
        progressBarExp->SetValue(battlePassDto.maxExpLevel == 0 ? 0.0f
                                                                : static_cast<float>(userBattlePassDto.battlePassExp) /
                                                                      static_cast<float>(battlePassDto.maxExpLevel));
}

// Runs again on every rebuild for widgets that may be reused. Without the removal, one claim could
// call OnClaimSuccess several times.
void UIBattlePassLevels::RegisterClaimEvent(const Engine::Ref<UIBattlePassRewardLevel>& rewardLevel)
{
    if (!rewardLevel)
        return;
    rewardLevel->EventClaimSuccess.RemoveListener(*this, &UIBattlePassLevels::OnClaimSuccess);
    rewardLevel->EventClaimSuccess.AddListener(*this, &UIBattlePassLevels::OnClaimSuccess);
}

void UIBattlePassLevels::SetItemRewardLevel(
    const std::vector<BattlePassRestClient::BattlePassRewardDto>& normalRewards,
    const std::vector<BattlePassRestClient::BattlePassRewardDto>& premiumRewards)
{
    // Rewards are paired by position, not by their level number. With 3 normal and 2 premium
    // rewards, index 2 gets no premium reward; premium rewards beyond the normal count get no
    // entry.
    const auto levelAt = [&](std::size_t i) {
        BattlePassRewardLevelDto level;
        level.rewardNormal = normalRewards[i];
        if (i < premiumRewards.size())
            level.rewardPremium = premiumRewards[i];
        level.userBenefits = _userBenefits;
        return level;
    };
    // Shared by the list entries and the separate last-level widget, so claims from either reach
    // OnClaimSuccess.
    const auto show = [this](const Engine::Ref<UIBattlePassLevel>& ui, const BattlePassRewardLevelDto& level) {
        if (!ui)
            return;
        ui->SetData(level);
        RegisterClaimEvent(ui->rewardNormal);
        RegisterClaimEvent(ui->rewardPremium);
    };
    CacheList().Generate(normalRewards, [&](int index, const BattlePassRestClient::BattlePassRewardDto&,
                                            const Engine::Ref<Engine::SceneObject>& entry) {
        const auto i = static_cast<std::size_t>(index);
        const BattlePassRewardLevelDto level = levelAt(i);
        const Engine::Ref<UIBattlePassLevel> ui = entry ? entry->GetComponent<UIBattlePassLevel>() : nullptr;
        show(ui, level);
        if (ui)
            ui->Show();
        // The final level is also shown in its own widget. The test adds 1 to the index rather
        // than subtracting from the size, which would wrap around for an empty list.
        if (i + 1 == normalRewards.size())
            show(uiLastLevelReward, level);
    });
    const auto claimable = [](const std::vector<BattlePassRestClient::BattlePassRewardDto>& list) {
        for (const BattlePassRestClient::BattlePassRewardDto& reward : list)
            if (reward.canClaim)
                return true;
        return false;
    };
    // Looks at both full lists, so one claimable premium reward is enough. This also turns the
    // button back on after ClaimAll has switched it off, if the reloaded data still holds
    // something to claim.
    if (buttonClaimAll)
        buttonClaimAll->SetInteractable(claimable(normalRewards) || claimable(premiumRewards));
}

// The refresh comes before the panel test, so the levels are updated even when no reward panel is
// assigned.
void UIBattlePassLevels::OnClaimSuccess(const MailRestClient::ClaimableMailDto& mailDto)
{
    Refresh();
    if (!uiRewarding)
        return;
    uiRewarding->SetData(UIRewardingData::Create(ServiceUtils::GetMail(mailDto, 1)));
    uiRewarding->Show();
}

// Claims one reward at a time and collects the received mails, so the player sees a single merged
// result. A failed claim is skipped and the rest continue: with three rewards and the second
// failing, two mails are merged.
Engine::Task<> UIBattlePassLevels::ClaimAll()
{
    // Switched off before the first wait, so a second click cannot start the same claims again.
    if (buttonClaimAll)
        buttonClaimAll->SetInteractable(false);
    // A refresh that ends while the claims wait replaces the list; the click's own copy is walked.
    const std::vector<BattlePassRestClient::BattlePassRewardDto> claimable = _rewardsCanClaim;
    std::vector<Mail> mails;
    for (const BattlePassRestClient::BattlePassRewardDto& reward : claimable) {
        // Fetched anew on each round because the instance may go away during a wait. In that case
        // the loop stops, and the mails gathered so far are still shown.
        const Engine::Ref<BattlePassRestClient>& client = ui_battle_pass_cpp::Client();
        if (!client)
            break;
        const auto result = co_await client->ClaimReward(BattlePassRestClient::BattlePassClaimDto::Of(reward));
        if (!IsAlive())
            co_return;
        if (!MmoUI::Failed(result))
            mails.push_back(ServiceUtils::GetMail(result.Content(), 1));
    }
    Refresh();
    if (!uiRewarding)
        co_return;
    uiRewarding->SetData(UIRewardingData::Create(UIRewardingData::MergeMail(mails)));
    uiRewarding->Show();
}

// At the top level, such as 30 of 30, there is nothing left to buy and the click does nothing.
// Otherwise the dialog gets the data of the last load, and its completion event leads back to
// Refresh.
void UIBattlePassLevels::OnClickBuyLevel()
{
    if (_userLevel >= _maxLevel || !uiDialogBuyLevelBattlePass)
        return;
    uiDialogBuyLevelBattlePass->ShowDialog(_seasonDto.battlePassRewards, _seasonDto.battlePass, _userLevel, _maxLevel);
}

}  // namespace Korvane::MMO
