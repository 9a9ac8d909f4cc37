/*
 * Shows a tagged group of missions with their progress and rewards, and claims them one by one or
 * all together. UIMissions::Load builds the entries, collects the claimable quests in
 * missionCanClaim and starts the reset countdown. A single claim runs in UIMission and comes back
 * to the panel through EventClaimSuccess, while ClaimAll works directly from missionCanClaim.
 * Either way the panel reloads, so the states shown come from the service and are not patched
 * locally.
 */
#include "client/ui/rewards/ui_missions.h"

#include "client/ui/character/ui_rewarding.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/items/ui_craft_list.h"
#include "client/ui/mmo/mmo_ui_results.h"
#include "client/ui/rewards/reward_blocks.h"
#include "client/ui/rewards/reward_texts.h"
#include "engine/base/describe.h"
#include "engine/base/format.h"
#include "engine/base/wait.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "game/instance/language_manager.h"
#include "services/mmo/instances/mmo_client_instance.h"
#include "services/rest/service_utils.h"

#include <algorithm>
#include <limits>

DESCRIBE_UI_SELECTION_ENTRY(Korvane::MMO::UIMission,
                            FIELDS(textDiscription, textProgress, uiClaimed, uiCanClaim, uiNormal, uiRewarding),
                            METHODS(OnClickClaim));
DESCRIBE(Korvane::MMO::UIMissions, Korvane::UIBase,
         FIELDS(missionTag, uiContainer, uiPrefab, textDateReset, textMissionProgress, buttonClaimAll, uiRewarding),
         METHODS(Refresh, OnClickClaimAll));

namespace Korvane::MMO {

namespace ui_missions_cpp {

// Empty references in the list are skipped, so a prefab may leave slots unassigned.
void SetActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active)
{
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            object->SetActive(active);
}

// Returns a reference, so a static empty Ref stands in when there is no instance. Callers test it
// before use.
const Engine::Ref<MissionRestClient>& Client()
{
    static const Engine::Ref<MissionRestClient> none;
    const Engine::Ref<MMOClientInstance>& instance = MMOClientInstance::Singleton();
    return instance ? instance->MissionRestClient() : none;
}

void ShowRewards(const Engine::Ref<UIRewarding>& view, const Mail& mail)
{
    if (!view)
        return;
    view->SetData(UIRewardingData::Create(mail));
    view->Show();
}

}  // namespace ui_missions_cpp

// Runs the whole display from the current Data, so an entry reused for another quest keeps nothing
// of the old one.
void UIMission::UpdateData()
{
    const MissionRestClient::QuestDto& quest = Data();
    ui_missions_cpp::SetActive(uiClaimed, quest.isClaimed);
    ui_missions_cpp::SetActive(uiCanClaim, quest.canClaim);
    // The normal state is what remains when the quest is neither claimed nor claimable.
    ui_missions_cpp::SetActive(uiNormal, !quest.isClaimed && !quest.canClaim);
    SetTextDiscription(quest.tasks);
    SetTextProgress(quest.tasks);
    SetReward();
}

void UIMission::SetTextDiscription(const std::vector<MissionRestClient::QuestTaskDto>& questTaskDto)
{
    if (!textDiscription)
        return;
    std::string text;
    for (const MissionRestClient::QuestTaskDto& task : questTaskDto)
        text += task.description + "\n";
    textDiscription->SetText(text);
}

void UIMission::SetTextProgress(const std::vector<MissionRestClient::QuestTaskDto>& questTaskDto)
{
    if (!textProgress)
        return;
    std::string text;
    for (const MissionRestClient::QuestTaskDto& task : questTaskDto) {
        // A task without a user record has not been started and counts as 0; otherwise the first
        // record is used.
        const std::int32_t progress = task.userQuestTasks.empty() ? 0 : task.userQuestTasks.front().progression;
        // A negative target is handled apart because std::clamp requires the lower bound not to
        // exceed the upper. With target 5, a progress of 7 shows as 5/5.
        const std::int32_t shown = task.targetProgression < 0 ? 0 : std::clamp(progress, 0, task.targetProgression);
        text += Engine::Strings::Format("{0}/{1}\n", shown, task.targetProgression);
    }
    textProgress->SetText(text);
}

void UIMission::SetReward()
{
    if (!uiRewarding)
        return;
    const MissionRestClient::QuestDto& quest = Data();
    UIRewardingData data = RewardBlocks::Of(quest);
    // Experience is filled in separately from the reward block, once for the character and once
    // for the battle pass.
    data.rewardExp = static_cast<std::int32_t>(quest.exp);
    data.rewardExpBattlePass = quest.battlePassExp;
    uiRewarding->SetData(std::move(data));
}

Engine::Task<> UIMission::Claim()
{
    const Engine::Ref<MissionRestClient>& client = ui_missions_cpp::Client();
    if (!client)
        co_return;
    // The claim uses the id of the quest held at the click; the result is read only after the
    // checks for a destroyed entry and a failed answer.
    const auto result = co_await client->ClaimMissionReward(MissionRestClient::QuestClaimDto{Data().id});
    if (!IsAlive() || MmoUI::Failed(result))
        co_return;
    // The entry does not change its own state. It passes on the granted mail, and the listening
    // panel reloads and displays it.
    EventClaimSuccess.Invoke(result.Content());
}

void UIMission::OnDestroy()
{
    SelectionEntryBase::OnDestroy();
    EventClaimSuccess.RemoveAllListeners();
}

UIList& UIMissions::CacheList()
{
    return UICraftList::Cache(_cacheList, Owner(), uiPrefab, uiContainer);
}

void UIMissions::OnShow()
{
    UIBase::OnShow();
    // Reloads at each showing, so progress made while the panel was hidden becomes visible.
    Refresh();
}

void UIMissions::OnHide()
{
    UIBase::OnHide();
    // Stops the countdown when hidden and clears the handle, so that a later stop does not refer
    // to a finished routine. The next load starts a new one.
    StopRoutine(_countDowncoroutine);
    _countDowncoroutine = {};
}

void UIMissions::OnDestroy()
{
    UIBase::OnDestroy();
    _cacheList = nullptr;
}

Engine::Task<> UIMissions::Load()
{
    const Engine::Ref<MissionRestClient>& client = ui_missions_cpp::Client();
    if (!client)
        co_return;
    const auto result = co_await client->GetMissionByTag(missionTag);
    if (!IsAlive() || MmoUI::Failed(result))
        co_return;
    const MissionRestClient::MissionDto& mission = result.Content();
    // Emptied only after a successful answer, so a failed load keeps the former list along with
    // the entries it belongs to.
    missionCanClaim.clear();
    CacheList().Generate(mission.quests, [this](int, const MissionRestClient::QuestDto& quest,
                                                const Engine::Ref<Engine::SceneObject>& entry) {
        const Engine::Ref<UIMission> ui = entry ? entry->GetComponent<UIMission>() : nullptr;
        if (ui) {
            ui->SetData(quest);
            ui->Show();
            // Entries can be reused between loads. Removing the listener first keeps one
            // registration, since two would reload and show the rewards twice for a single claim.
            ui->EventClaimSuccess.RemoveListener(*this, &UIMissions::OnClaimSuccess);
            ui->EventClaimSuccess.AddListener(*this, &UIMissions::OnClaimSuccess);
        }
        // Collected outside the entry check, so ClaimAll also covers a claimable quest whose entry
        // has no UIMission component.
        if (quest.canClaim)
            missionCanClaim.push_back(quest);
    });
    // The previous countdown must end before a new one starts, or both would write to
    // textDateReset with different remaining times.
    StopRoutine(_countDowncoroutine);
    _countDowncoroutine = {};
    if (IsActiveAndEnabled())
        _countDowncoroutine = StartRoutine(DateTimeCountDown(static_cast<float>(mission.remainingTime)));
    // Claimable quests count as done although their reward is still waiting. With 5 quests, 1
    // claimed and 2 claimable, the text reads 3/5.
    const auto done =
        std::count_if(mission.quests.begin(), mission.quests.end(),
                      [](const MissionRestClient::QuestDto& quest) { return quest.isClaimed || quest.canClaim; });
    if (textMissionProgress)
        textMissionProgress->SetText(
            Engine::Strings::Format("{0}/{1}", static_cast<std::int64_t>(done), mission.quests.size()));
    if (buttonClaimAll)
        buttonClaimAll->SetInteractable(!missionCanClaim.empty());
}

// Counts down from the seconds the service reported and does not read a clock. From 2 it writes
// the text for 2 and for 1, then ends; a start of 0 or less writes nothing.
Engine::Task<> UIMissions::DateTimeCountDown(float remainingTime)
{
    while (remainingTime > 0) {
        if (textDateReset)
            textDateReset->SetText(RewardTexts::CountDown(
                Korvane::LanguageManager::GetText("UI_FORMAT_MISSION_REFRESH", "REFRESH IN {0}D {1:D2}H {2:D2}M"),
                remainingTime));
        remainingTime -= 1;
        co_await Engine::Wait::Seconds(1);
    }
}

// Handles a claim made on a single entry: the reload is started first, and the rewards are shown
// without waiting for its answer.
void UIMissions::OnClaimSuccess(const MailRestClient::ClaimableMailDto& mailDto)
{
    Refresh();
    ui_missions_cpp::ShowRewards(uiRewarding, ServiceUtils::GetMail(mailDto, 1));
}

Engine::Task<> UIMissions::ClaimAll()
{
    // Disabled during the run so that a second click cannot start another pass over the same
    // quests.
    if (buttonClaimAll)
        buttonClaimAll->SetInteractable(false);
    std::vector<Mail> mails;
    // A copy, because a Load that completes during one of the awaits clears and refills
    // missionCanClaim, which would invalidate the loop's iterators.
    const std::vector<MissionRestClient::QuestDto> claimable = missionCanClaim;
    for (const MissionRestClient::QuestDto& quest : claimable) {
        const Engine::Ref<MissionRestClient>& client = ui_missions_cpp::Client();
        // Without a client the loop ends, but the rewards gathered so far are still shown below.
        if (!client)
            break;
        const auto result = co_await client->ClaimMissionReward(MissionRestClient::QuestClaimDto{quest.id});
        if (!IsAlive())
            co_return;
        // A failed claim is left out and the loop goes on: if the second of three fails, the
        // rewards of the first and third are shown.
        if (!MmoUI::Failed(result))
            mails.push_back(ServiceUtils::GetMail(result.Content(), 1));
    }
    Refresh();
    if (buttonClaimAll)
        buttonClaimAll->SetInteractable(true);
    // The granted mails are merged into one reward view. If nothing was granted, no view opens.
    if (!mails.empty())
        ui_missions_cpp::ShowRewards(uiRewarding, UIRewardingData::MergeMail(mails));
}

}  // namespace Korvane::MMO
