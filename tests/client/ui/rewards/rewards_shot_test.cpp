/*
 * Fills the reward screens from a local service and takes pictures of them in several states.
 * SetUp signs a user in, fixes the clock and gives the preferences a folder of their own. Each
 * test then adds its rows, loads a screen template, waits with Quiet and takes shots before and
 * after clicking. The rows have to be in place before LoadScreen, since the screens ask for them
 * while loading. The assertions between the shots confirm that the screen reached the intended
 * state, so that a picture does not show an empty or half-filled page.
 */
#include "client/ui/authored_screen_shots.h"
#include "client/ui/framework/event_system_manager.h"
#include "client/ui/rewards/ui_battle_pass.h"
#include "client/ui/rewards/ui_claimable_daily_rewards.h"
#include "client/ui/rewards/ui_claimable_monthly_rewards.h"
#include "client/ui/rewards/ui_missions.h"
#include "engine/device/data_folder.h"
#include "engine/device/preferences.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "services/mmo/auth/auth_rest_client.h"
#include "services/mmo/instances/mmo_client_instance.h"
#include "services/rest/battle_pass_rest_client.h"
#include "services/rest/daily_rewarding_rest_client.h"
#include "services/rest/mission_rest_client.h"
#include "services/rest/rest_client.h"
#include "services/rest/subscription_rest_client.h"
#include "support/services/user_service_stand_in.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace RewardScreensTest {

/// The reward screens as the lobby places them, filled by the user service stand-in, for a person to check at
/// 1280x720 and 960x540 that nothing is cut off or overlaps.
class RewardShots : public authored_screen_shots::AuthoredScreenShots {
protected:
    RewardShots() : AuthoredScreenShots("rewards", "rewards") {}

    void SetUp() override
    {
        AuthoredScreenShots::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be checked here
        // before anything is started.
        if (IsSkipped())
            return;
        // The reward panels keep their records in the preferences of a data folder of this test's own.
        Engine::DataFolder::SetPath(folder / "data");
        // Dropping the shared preferences after the path is set keeps values held from an earlier
        // test out of this one; TearDown drops them again for the next.
        Engine::Preferences::ResetShared();
        service.Start();
        client = Engine::RefTo(Engine::CreateObject("MMO client").AddComponent<Korvane::MMO::MMOClientInstance>());
        for (Korvane::BaseMMORestClient* rest : std::initializer_list<Korvane::BaseMMORestClient*>{
                 client->MissionRestClient().Get(), client->BattlePassRestClient().Get(),
                 client->DailyRewardingRestClient().Get(), client->SubscriptionRestClient().Get()})
            rest->apiUrl = service.Url();
        client->AuthRestClient()->apiUrl = service.Url();
        service.AddUser("ada", "pw");
        auto login = client->AuthRestClient()->Login(Korvane::MMO::AuthRestClient::LoginDto{"ada", "pw"});
        // The token content is read from the result below, so the login has to finish first.
        Until([&] { return login.IsDone(); });
        const auto tokens = login.GetResult().Content();
        userId = tokens.userId;
        Korvane::GameInstance::SetUserId(userId);
        Korvane::GameInstance::SetAccessToken(tokens.accessToken);
        Korvane::EventSystemManager::SetUpEventSystem();
        // With a fixed time, whatever the screens work out from the date stays the same from run
        // to run, and the pictures can be compared.
        Clock().SetUnixMilliseconds(1'796'299'200'000);  // 2026-12-03T12:00:00Z
    }
    void TearDown() override
    {
        // The user id and token are static state that outlives the fixture, so they are cleared
        // here. GoogleTest also calls TearDown after a skipped SetUp, so these steps have to work
        // when the service was never started.
        Korvane::GameInstance::SetUserId(std::nullopt);
        Korvane::GameInstance::SetAccessToken(std::nullopt);
        Engine::Preferences::ResetShared();
        AuthoredScreenShots::TearDown();
        service.Stop();
    }
    // Steps frames until the condition holds or ten seconds have passed, and reports which of the
    // two happened. The condition is evaluated once more on return, so it should have no side
    // effects. The short sleep gives the threads that answer requests time to run.
    bool Until(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            StepFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    void Quiet()
    {
        // One answer can lead to another request a few frames later, so the wait is repeated;
        // three rounds cover short chains of calls.
        for (int round = 0; round < 3; ++round) {
            Until([] { return Korvane::RestClient::LoadCount() == 0; });
            StepFrames(3);
        }
    }
    /// Both sizes of one state of the screen.
    void Shots(const std::string& name)
    {
        // The frames after each resize let the layout and any running animation move on before the
        // picture is taken. For "missions" the shots are named missions_1280 and missions_960.
        ResizeScreen({1280, 720});
        StepFrames(27);
        Shot(name + "_1280");
        ResizeScreen({960, 540});
        StepFrames(27);
        Shot(name + "_960");
        // Going back to the larger size means the clicks that follow a shot act on the same layout
        // each time.
        ResizeScreen({1280, 720});
    }
    template <class T>
    static Engine::Ref<T> Find()
    {
        const Engine::Ref<T> found = Engine::FindObjectOfType<T>(true);
        // GoogleTest's ASSERT macros cannot be used in a function that returns a value, so a
        // missing object is recorded as a failure and an empty reference is returned. Callers that
        // go on to use the object can stop with their own ASSERT_TRUE.
        EXPECT_TRUE(found);
        return found;
    }

    Engine::Testing::UserServiceStandIn service;
    Engine::Ref<Korvane::MMO::MMOClientInstance> client;
    std::string userId;
};

TEST_F(RewardShots, Missions)
{
    // Target and reward grow with the id: mission 1 needs 2 kills and gives 100 softCurrency,
    // while mission 3 needs 6 and gives 300 plus 5 hardCurrency. The descriptions are display
    // text; all three tasks count zombie kills.
    const char* tasks[] = {"Kill 5 zombies in the town", "Loot the pharmacy", "Survive a night outside"};
    for (int id = 1; id <= 3; ++id)
        service.AddRow("quest", fmt::format(R"({{"id":{0},"tag":"daily","title":"Q{0}","softCurrency":{1},
            "hardCurrency":{2},"exp":150,"tasks":[{{"id":{0}0,"description":"{3}","taskType":"Kill",
            "conditionType":"Zombie","targetProgression":{4}}}]}})",
                                            id, 100 * id, id == 3 ? 5 : 0, tasks[id - 1], id * 2));
    client->MissionRestClient()->appSecret = "plomby";
    // Two kills reach the target of mission 1 (2) but not those of missions 2 and 3 (4 and 6), so
    // exactly one mission can be claimed and the picture shows both kinds of row.
    auto kills = client->MissionRestClient()->UpdateTaskProgression({userId, "Kill", "Zombie", {}, {}, 2});
    Until([&] { return kills.IsDone(); });
    LoadScreen(R"([{"template": "ui/lobby/missions.json"}])");
    Quiet();
    const auto missions = Find<Korvane::MMO::UIMissions>();
    ASSERT_TRUE(missions);
    ASSERT_EQ(missions->MissionCanClaim().size(), 1u);
    Shots("missions");
    Engine::FindObjectOfType<Korvane::MMO::UIMission>()->OnClickClaim();
    Quiet();
    Shots("missions_claimed");
}

TEST_F(RewardShots, BattlePass)
{
    service.AddRow("battle-pass", R"({"tableId":"season-1","maxExpLevel":1000,"title":"Season","remainingTime":90061,
        "currencyType":0,"currencyAmountPreLevel":100})");
    // Each of the eight levels gets two rewards. Type 0 carries softCurrency and type 1 carries
    // one hardCurrency, so level 3 yields "150 Dollars" with 150 and 0, and "Rifle skin" with 0
    // and 1.
    for (int level = 1; level <= 8; ++level)
        for (int type = 0; type <= 1; ++type)
            service.AddRow("battle-pass-reward",
                           fmt::format(R"({{"tableId":"season-1","battlePassLevel":{0},"rewardType":{1},
                               "description":"{2}","softCurrency":{3},"hardCurrency":{4}}})",
                                       level, type, type == 0 ? fmt::format("{} Dollars", 50 * level) : "Rifle skin",
                                       type == 0 ? 50 * level : 0, type));
    // The player needs money before the purchase below; 1000 is well above the pass row's 100 in
    // currencyAmountPreLevel.
    Korvane::UserCurrencies currencies;
    currencies.softCurrency = 1000;
    player->SetUserCurrencies(currencies);
    LoadScreen(R"([{"template": "ui/lobby/battle_pass.json"}])");
    Quiet();
    const auto levels = Find<Korvane::MMO::UIBattlePassLevels>();
    ASSERT_TRUE(levels);
    ASSERT_EQ(levels->MaxLevel(), 8);
    Shots("battle_pass");
    levels->OnClickBuyLevel();
    const auto dialog = Find<Korvane::MMO::UIDialogBuyLevelBattlePass>();
    // One click on plus raises the number of levels to buy, so the dialog is pictured away from
    // its opening value and the purchase has to end at user level 3.
    dialog->OnClickPlus();
    Shots("battle_pass_buy");
    dialog->OnClickBuyLevel();
    Quiet();
    EXPECT_EQ(levels->UserLevel(), 3);
    levels->OnClickClaimAll();
    Quiet();
    Shots("battle_pass_claimed");
}

TEST_F(RewardShots, DailyAndMonthly)
{
    // Odd days give softCurrency and even days hardCurrency, with the JSON key itself filled in by
    // the format. Day 2 becomes "2 ZC" with hardCurrency 2, and day 3 becomes "30 Dollars" with
    // softCurrency 30.
    for (int day = 1; day <= 7; ++day)
        service.AddRow("daily",
                       fmt::format(R"({{"tableId":"daily","day":{0},"title":"{1}","{2}":{3}}})", day,
                                   day % 2 == 0 ? fmt::format("{} ZC", day) : fmt::format("{} Dollars", day * 10),
                                   day % 2 == 0 ? "hardCurrency" : "softCurrency", day % 2 == 0 ? day : day * 10));
    // The monthly screen draws on two tables, so every day gets a row in both the plain and the
    // premium one.
    for (int day = 1; day <= 28; ++day) {
        service.AddRow("daily", fmt::format(R"({{"tableId":"monthly","day":{0},"title":"50 Dollars","softCurrency":50,
            "retroCurrencyType":1,"retroCurrencyAmount":20}})",
                                            day));
        service.AddRow(
            "daily",
            fmt::format(R"({{"tableId":"monthly-premium","day":{0},"title":"5 pet shards","petShard":5}})", day));
    }
    // The manager's two fields point at the child screens by id and type, so the ids on the
    // children have to match the names after the # signs. The test never opens a screen itself; it
    // relies on the manager to show them.
    LoadScreen(R"([{"name": "Announcements", "components": [{"$type": "Engine.RectTransform",
        "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"$type": "Korvane.MMO.AnnouncementManager",
        "uiDailys": "#dailyRewards:Korvane.MMO.UIClaimableDailyRewards",
        "uiMonthlys": "#monthlyRewards:Korvane.MMO.UIClaimableMonthlyRewards"}], "children": [
        {"template": "ui/lobby/daily_rewards.json", "id": "dailyRewards"},
        {"template": "ui/lobby/monthly_rewards.json", "id": "monthlyRewards"}]}])");
    Quiet();
    const auto daily = Find<Korvane::MMO::UIClaimableDailyRewards>();
    ASSERT_TRUE(daily);
    ASSERT_TRUE(daily->IsVisible());
    Shots("daily");
    daily->uiDailySlotItems[0]->OnClickClaimItems();
    Quiet();
    Shots("daily_claimed");
    // The reward popup and the daily screen both have to be closed before the monthly screen is
    // checked and pictured, otherwise they could cover it.
    daily->uiDailyReward->Hide();
    daily->Hide();
    Quiet();
    const auto monthly = Find<Korvane::MMO::UIClaimableMonthlyRewards>();
    ASSERT_TRUE(monthly->IsVisible());
    Shots("monthly");
}

}  // namespace RewardScreensTest
