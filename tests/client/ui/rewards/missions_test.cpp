/*
 * Runs the mission panel against the test service: quests are added as rows, kills are reported as
 * progress, and the panel lists, claims and reloads them. The quests made here all wait for the
 * same kind of kill, so one report advances them together and their targets decide which are
 * finished. The panel's listing can fall behind the service until it is loaded again, which the
 * last test relies on.
 */
#include "rewards_fixture.h"

#include "client/ui/framework/ui_list.h"
#include "client/ui/rewards/ui_missions.h"
#include "support/logged_errors.h"

#include <fmt/core.h>

namespace RewardScreensTest {

using Korvane::MissionRestClient;
using Korvane::MMO::UIMission;
using Korvane::MMO::UIMissions;

class MissionsTest : public RewardsFixture {
protected:
    void SetUp() override
    {
        RewardsFixture::SetUp();
        // The object stays inactive until the panel's fields are set, because activating it wakes
        // the panel, and hideOnAwake has to be in place by then.
        Engine::SceneObject& object = Engine::CreateObject("Missions");
        object.SetActive(false);
        panel = &object.AddComponent<UIMissions>();
        panel->hideOnAwake = true;
        panel->missionTag = "daily";
        Engine::SceneObject& container = Engine::CreateObject("container", object.GetTransform());
        panel->uiContainer = Engine::RefTo(container.GetTransform());
        Engine::SceneObject& prefab = Engine::CreateObject("mission template");
        prefab.SetActive(false);
        UIMission& mission = prefab.AddComponent<UIMission>();
        mission.textDiscription = Label(prefab);
        mission.textProgress = Label(prefab);
        // One sign for each state of an entry: claimed, ready to claim, and still in progress.
        mission.uiClaimed = {Sign(prefab)};
        mission.uiCanClaim = {Sign(prefab)};
        mission.uiNormal = {Sign(prefab)};
        mission.uiRewarding = Rewarding(prefab);
        panel->uiPrefab = Engine::RefTo(mission);
        panel->textDateReset = Label(object);
        panel->textMissionProgress = Label(object);
        panel->buttonClaimAll = Child<Engine::Button>(object);
        panel->uiRewarding = Rewarding(object);
        object.SetActive(true);
        client->MissionRestClient()->appSecret = "plomby";
    }
    // Adds a quest with a single task. The task id is the quest id with a 0 appended, so quest 2
    // gets task 20.
    void AddQuest(int id, int target, int softCurrency)
    {
        service.AddRow("quest", fmt::format(
                                    R"({{"id":{0},"tag":"daily","title":"Hunt {0}","softCurrency":{2},"exp":150,
                                    "battlePassExp":20,"currencies":"5:9","tasks":[{{"id":{0}0,"description":"Kill {1}",
                                    "taskType":"Kill","conditionType":"Zombie","targetProgression":{1}}}]}})",
                                    id, target, softCurrency));
    }
    /// What a map server reports when the player kills a zombie.
    void ReportKills(int amount)
    {
        MissionRestClient::QuestUpdateDto update;
        update.userId = userId;
        update.taskType = "Kill";
        update.conditionType = "Zombie";
        update.amount = amount;
        auto sent = client->MissionRestClient()->UpdateTaskProgression(update);
        Until([&] { return sent.IsDone(); });
        // A failed ASSERT leaves only this helper, not the test that called it, so the test would
        // run on without the progress.
        ASSERT_FALSE(Korvane::RestRecords::IsError(sent.GetResult()));
    }
    // Claims and refreshes can reload the list, so tests call this again instead of relying on
    // earlier refs.
    std::vector<Engine::Ref<UIMission>> Entries() const
    {
        std::vector<Engine::Ref<UIMission>> entries;
        for (const Engine::Ref<Engine::SceneObject>& entry :
             panel->Owner().GetComponent<Korvane::UIList>()->VisibleUIs())
            entries.push_back(entry->GetComponent<UIMission>());
        return entries;
    }

    // Owned by its scene object; SetUp points it at a new panel for each test.
    UIMissions* panel = nullptr;
};

TEST_F(MissionsTest, KilledMissionsAreListedClaimedOneByOneAndAllAtOnce)
{
    AddQuest(1, 1, 30);
    AddQuest(2, 2, 40);
    AddQuest(3, 10, 50);
    // Two kills finish quests 1 and 2, with targets 1 and 2, and leave quest 3 at 2 of 10, hence
    // the 2/3 below.
    ReportKills(2);
    panel->Show();
    Quiet();
    EXPECT_EQ(Targets()[Targets().size() - 1], "GET /quest?tag=daily");
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(panel->textMissionProgress->Text(), "2/3");
    EXPECT_TRUE(panel->buttonClaimAll->Interactable());
    EXPECT_EQ(entries[0]->textDiscription->Text(), "Kill 1\n");
    EXPECT_EQ(entries[0]->textProgress->Text(), "1/1\n");
    EXPECT_EQ(entries[2]->textProgress->Text(), "2/10\n");
    EXPECT_TRUE(entries[0]->uiCanClaim[0]->ActiveSelf());
    EXPECT_FALSE(entries[0]->uiNormal[0]->ActiveSelf());
    EXPECT_TRUE(entries[2]->uiNormal[0]->ActiveSelf());
    const Korvane::UIRewardingData& reward = entries[0]->uiRewarding->Data();
    EXPECT_EQ(reward.rewardExp, 150);
    EXPECT_EQ(reward.rewardExpBattlePass, 20);
    EXPECT_EQ(reward.rewardSoftCurrency, 30);
    EXPECT_TRUE(reward.rewardCurrencies.empty()) << "packed custom currencies are not shown";
    EXPECT_EQ(panel->textDateReset->Text(), "REFRESH IN 1D 00H 00M");
    // 305 frames of 0.2 seconds make 61 seconds. From 24 hours that leaves 23:58:59, shown as 58M
    // because the seconds are dropped.
    StepFrames(61 * 5, 0.2);
    EXPECT_EQ(panel->textDateReset->Text(), "REFRESH IN 0D 23H 58M");

    entries[0]->OnClickClaim();
    Quiet();
    EXPECT_EQ(Count("POST /quest/claim"), 1u);
    EXPECT_TRUE(panel->uiRewarding->IsVisible());
    EXPECT_EQ(panel->uiRewarding->Data().rewardSoftCurrency, 30);
    EXPECT_TRUE(Entries()[0]->uiClaimed[0]->ActiveSelf()) << "reloaded from the service";
    // Quest 2 is the one left: quest 1 is claimed and quest 3 is unfinished.
    ASSERT_EQ(panel->MissionCanClaim().size(), 1u);

    // Eight more kills bring quest 3 to 10 of 10. Quests 2 and 3 can now be claimed, and the
    // claimed quest 1 still counts towards 3/3.
    ReportKills(8);
    panel->Refresh();
    Quiet();
    ASSERT_EQ(panel->MissionCanClaim().size(), 2u);
    EXPECT_EQ(panel->textMissionProgress->Text(), "3/3");
    panel->uiRewarding->Hide();
    panel->OnClickClaimAll();
    // Checked before Quiet: the button goes off within the click, so it can't start a second round
    // while the claims are running.
    EXPECT_FALSE(panel->buttonClaimAll->Interactable());
    Quiet();
    EXPECT_EQ(Count("POST /quest/claim"), 3u);
    // 40 from quest 2 plus 50 from quest 3; the 30 claimed earlier is not carried over.
    EXPECT_EQ(panel->uiRewarding->Data().rewardSoftCurrency, 90) << "the two rewards merged";
    EXPECT_FALSE(panel->buttonClaimAll->Interactable()) << "nothing left to claim";
}

TEST_F(MissionsTest, ProgressIsHeldWithinTheTargetAndANegativeTargetShowsNothingDone)
{
    // The template is used directly, as SetTextProgress needs its label but no listing.
    UIMission& entry = *panel->uiPrefab;
    struct Case {
        int target;
        std::optional<int> progress;
        const char* shown;
    };
    // Progress is held between 0 and the target, so 12 of 10 shows 10 and -1 shows 0. A target of
    // -3 leaves no such range: the progress shows 0 and the target is printed as it is.
    for (const Case& c :
         {Case{10, 12, "10/10\n"}, Case{10, -1, "0/10\n"}, Case{10, std::nullopt, "0/10\n"}, Case{-3, 5, "0/-3\n"}}) {
        MissionRestClient::QuestTaskDto task;
        task.targetProgression = c.target;
        // Without a value no progress record is added at all, which must read as 0.
        if (c.progress)
            task.userQuestTasks.push_back(MissionRestClient::UserQuestTasks{.progression = *c.progress});
        // Passing the task twice also checks that each task gets its own line.
        entry.SetTextProgress({task, task});
        EXPECT_EQ(entry.textProgress->Text(), std::string(c.shown) + c.shown) << c.target;
    }
}

TEST_F(MissionsTest, RefusedAndUnreadableAnswersLeaveThePanelUsable)
{
    AddQuest(1, 1, 30);
    AddQuest(2, 1, 40);
    ReportKills(1);
    panel->Show();
    Quiet();
    ASSERT_EQ(Entries().size(), 2u);

    // Claimed elsewhere: the panel's listing is stale, so claim all meets a refusal first and goes on.
    auto elsewhere = client->MissionRestClient()->ClaimMissionReward({1});
    // The service must have finished this claim before the panel tries quest 1, or the refusal
    // would not be certain.
    Until([&] { return elsewhere.IsDone(); });
    // Added after the first listing has loaded, so it is the reload following the claims that is
    // cut short.
    service.AddRow("broken", R"({"path": "/quest", "body": "{\"remainingTime\": 5, \"quests\": ["})");
    Engine::Testing::ExpectLoggedError("Can't deserialize content");
    panel->OnClickClaimAll();
    Quiet();
    // One claim sent elsewhere, one refused for quest 1 and one granted for quest 2.
    EXPECT_EQ(Count("POST /quest/claim"), 3u);
    EXPECT_TRUE(panel->uiRewarding->IsVisible());
    EXPECT_EQ(panel->uiRewarding->Data().rewardSoftCurrency, 40) << "the refused claim adds no mail";
    EXPECT_EQ(Entries().size(), 2u) << "the cut-short listing changed nothing";
    // The old listing stands and still holds missions to claim, so the button comes back on.
    EXPECT_TRUE(panel->buttonClaimAll->Interactable());
    EXPECT_TRUE(dialog->shown.empty());
}

}  // namespace RewardScreensTest
