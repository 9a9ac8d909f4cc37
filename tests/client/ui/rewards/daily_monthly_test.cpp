/*
 * Drives the daily and the monthly reward panel against a test service, from the first display
 * through claiming and refreshing to the next day. Each test builds panels by hand, changes the
 * service's answers by adding rows, acts through the panels' click handlers and lets Quiet finish
 * the pending work before it checks a result that depends on an answer. The client's clock and the
 * service's are moved together, since a panel being due and a day being claimable must agree on
 * the date. Claims also leave a record in the shared preferences, so these are emptied around each
 * test.
 */
#include "rewards_fixture.h"

#include "client/components/reward_panel_prefs.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/rewards/ui_claimable_daily_rewards.h"
#include "client/ui/rewards/ui_claimable_monthly_rewards.h"
#include "engine/device/preferences.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/toggle.h"
#include "game/character/player_character_data.h"
#include "game/instance/game_instance.h"
#include "support/logged_errors.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <ctime>

namespace RewardScreensTest {

using Korvane::MMO::AnnouncementManager;
using Korvane::MMO::UIClaimableDailyReward;
using Korvane::MMO::UIClaimableDailyRewards;
using Korvane::MMO::UIClaimableMonthlyRewards;
using Korvane::MMO::UIDailyReward;

constexpr std::int64_t kNewYearNoon = 1'798'804'800'000;  // 2027-01-01T12:00:00Z
constexpr std::int64_t kDay = 86'400'000;

// Seeds three days for each of the tables week, month and month-premium. The titles Day, M and P
// tell the tables apart, so a check for M1 or P1 also proves which table a view was filled from.
class DailyMonthlyTest : public RewardsFixture {
protected:
    // The time zone is set before anything else: the tests compare calendar dates, and under the
    // machine's own zone the noon used here could already be January 2.
    void SetUp() override
    {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        RewardsFixture::SetUp();
        // The preferences are shared across tests, so a claim stored by an earlier one could keep
        // the panels from being due here.
        Engine::Preferences::ResetShared();
        SetClocks(kNewYearNoon);
        // Doubled braces come out of fmt as single ones, and {0} is the day. Day 2 of week thus
        // gets the title Day 2 and a softCurrency of 200, the figure checked after the second
        // daily claim.
        for (int day = 1; day <= 3; ++day) {
            service.AddRow("daily", fmt::format(R"({{"tableId":"week","day":{0},"title":"Day {0}","softCurrency":{1},
                                                "items":"","iconUrl":""}})",
                                                day, 100 * day));
            service.AddRow("daily", fmt::format(R"({{"tableId":"month","day":{0},"title":"M{0}","hardCurrency":{0},
                                                "retroCurrencyType":1,"retroCurrencyAmount":20}})",
                                                day));
            service.AddRow("daily", fmt::format(R"({{"tableId":"month-premium","day":{0},"title":"P{0}",
                                                "petShard":5}})",
                                                day));
        }
    }
    void TearDown() override
    {
        // The preferences are reset last, so that whatever is stored while the fixture is taken
        // down is dropped as well.
        RewardsFixture::TearDown();
        Engine::Preferences::ResetShared();
    }
    // Moves the client's clock and the service's as one. If only the client's moved, a panel could
    // be due while the service had no new day to offer.
    void SetClocks(std::int64_t milliseconds)
    {
        Clock().SetUnixMilliseconds(milliseconds);
        service.SetClock(milliseconds);
    }
    // Builds one day entry below the parent. The same shape serves as a daily slot, as the
    // template of the monthly list and as the two monthly detail views, so a new view field needs
    // wiring only here.
    Engine::Ref<UIClaimableDailyReward> Day(Engine::SceneObject& parent)
    {
        Engine::SceneObject& object = Engine::CreateObject("day", parent.GetTransform());
        UIClaimableDailyReward& day = object.AddComponent<UIClaimableDailyReward>();
        day.textDay = Label(object);
        day.textRewardTitle = Label(object);
        day.textRewardCurrencies = Label(object);
        day.imageItem = Child<Engine::ImageGraphic>(object);
        day.highlight = Sign(object);
        day.highlightPremium = Sign(object);
        day.tagClaimed = Sign(object);
        day.tagRetro = Sign(object);
        day.bgClaim = Sign(object);
        day.buttonClaim = Child<Engine::Button>(object);
        return Engine::RefTo(day);
    }
    /// The panels as the lobby authors them: each root a child, so the components stay enabled while hidden.
    UIClaimableDailyRewards& MakeDaily(int slots)
    {
        // The caller picks the number of slots because it has to fit the table: against the three
        // days of week, 3 slots let the panel open and 2 keep it hidden.
        Engine::SceneObject& object = Engine::CreateObject("Daily");
        UIClaimableDailyRewards& panel = object.AddComponent<UIClaimableDailyRewards>();
        Engine::SceneObject& root = Engine::CreateObject("root", object.GetTransform());
        root.SetActive(false);
        panel.root = Engine::RefTo(root);
        panel.tableId = "week";
        panel.toggleNotShowToDay = Child<Engine::Toggle>(root);
        for (int i = 0; i < slots; ++i)
            panel.uiDailySlotItems.push_back(Day(root));
        // The dialog hangs beside root and not below it, so switching root off does not take the
        // reward dialog along.
        Engine::SceneObject& reward = Engine::CreateObject("reward dialog", object.GetTransform());
        reward.SetActive(false);
        panel.uiDailyReward = Engine::RefTo(reward.AddComponent<UIDailyReward>());
        panel.uiDailyReward->uiRewarding = Rewarding(reward);
        return panel;
    }
    // Both table ids are set even for users without the premium benefit, because the panel reads
    // both: if the premium answer can't be parsed, it stays hidden for them too.
    UIClaimableMonthlyRewards& MakeMonthly()
    {
        Engine::SceneObject& object = Engine::CreateObject("Monthly");
        UIClaimableMonthlyRewards& panel = object.AddComponent<UIClaimableMonthlyRewards>();
        Engine::SceneObject& root = Engine::CreateObject("root", object.GetTransform());
        root.SetActive(false);
        panel.root = Engine::RefTo(root);
        panel.tableId = "month";
        panel.tablePremiumId = "month-premium";
        // The template lives outside the panel under an inactive parent, so it is neither seen nor
        // counted among the list's entries.
        Engine::SceneObject& prefab = Engine::CreateObject("day template");
        prefab.SetActive(false);
        panel.uiPrefab = Day(prefab);
        panel.uiContainer = Engine::RefTo(Engine::CreateObject("days", root.GetTransform()).GetTransform());
        panel.uiRewardNormal = Day(root);
        panel.uiRewardPremium = Day(root);
        panel.buttonActivate = Child<Engine::Button>(root);
        panel.uiLockedContent = Sign(root);
        panel.textActivate = Label(root);
        panel.resetDateTime = Label(root);
        return panel;
    }
    // Reads the entries afresh on each call. A claim or a refresh rebuilds the list, so call this
    // again afterwards instead of checking refs taken before.
    std::vector<Engine::Ref<UIClaimableDailyReward>> MonthDays(const UIClaimableMonthlyRewards& panel) const
    {
        std::vector<Engine::Ref<UIClaimableDailyReward>> days;
        for (const Engine::Ref<Engine::SceneObject>& entry :
             panel.Owner().GetComponent<Korvane::UIList>()->VisibleUIs())
            days.push_back(entry->GetComponent<UIClaimableDailyReward>());
        return days;
    }
    // A panel made after this call picks the benefit up by itself; one that exists already needs
    // RefreshBenefits before it is shown.
    void GivePremiumMonthly()
    {
        service.AddRow("subscription", fmt::format(R"({{"userId":"{0}","subId":"gold","subContent":{{"id":"gold",
                                                   "data":{{"enablePremiumMonthlyRewards":true}}}}}})",
                                                   userId));
    }
};

// Two gates are followed here: whether a panel is due, which the stored claim time settles, and
// which day can be claimed, which the service settles. A day later both open again for day 2.
TEST_F(DailyMonthlyTest, AClaimedDayClosesIntoTheMonthlyPanelAndTheNextOpensADayLater)
{
    UIClaimableDailyRewards& daily = MakeDaily(3);
    UIClaimableMonthlyRewards& monthly = MakeMonthly();
    Engine::SceneObject& object = Engine::CreateObject("Announcements");
    // Kept inactive until both panels are assigned, as activating the object starts the sequence
    // that uses them.
    object.SetActive(false);
    AnnouncementManager& announcements = object.AddComponent<AnnouncementManager>();
    announcements.uiDailys = Engine::RefTo(daily);
    announcements.uiMonthlys = Engine::RefTo(monthly);
    object.SetActive(true);
    Quiet();

    // A new record says year 1, January 1: not today, though today is January 1 too.
    ASSERT_TRUE(daily.IsVisible());
    EXPECT_FALSE(monthly.IsVisible()) << "the monthly panel waits for the daily one";
    // The daily slots survive a claim, so this ref can still be checked afterwards, unlike entries
    // of the monthly list.
    const Engine::Ref<UIClaimableDailyReward> first = daily.uiDailySlotItems[0];
    EXPECT_EQ(first->textDay->Text(), "DAY 1");
    EXPECT_EQ(first->textRewardTitle->Text(), "Day 1");
    // The entry names the kind of currency without its amount; the 100 is checked in the reward
    // dialog's data.
    EXPECT_EQ(first->textRewardCurrencies->Text(), "<sprite name=dollar>");
    EXPECT_TRUE(first->buttonClaim->Interactable());
    EXPECT_FALSE(daily.uiDailySlotItems[1]->buttonClaim->Interactable());

    first->OnClickClaimItems();
    Quiet();
    EXPECT_EQ(LastBody("POST /daily-rewardining/claim"), R"({"tableId":"week","day":1})");
    ASSERT_TRUE(daily.uiDailyReward->IsVisible());
    EXPECT_EQ(daily.uiDailyReward->uiRewarding->Data().rewardSoftCurrency, 100);
    EXPECT_TRUE(first->tagClaimed->ActiveSelf());
    EXPECT_FALSE(first->buttonClaim->Interactable());
    // Loaded from the preferences and not taken from the panel, because this stored time is what
    // keeps the panel from being due again on the same day.
    const Korvane::DailyDataPrefs stored = Korvane::DailyDataPrefs::Load();
    EXPECT_EQ(stored.lastTimeClaim.Year(), 2027);

    daily.Hide();
    Quiet();
    ASSERT_TRUE(monthly.IsVisible());
    const auto days = MonthDays(monthly);
    ASSERT_EQ(days.size(), 3u);
    EXPECT_TRUE(days[0]->IsSelected()) << "the claimable day";
    EXPECT_EQ(monthly.uiRewardNormal->Data().reward.title, "M1");
    EXPECT_EQ(monthly.uiRewardPremium->Data().reward.title, "P1");
    EXPECT_EQ(monthly.textActivate->Text(), "Claim");
    // The locked content does not follow the benefit alone: it is off here for a user without it,
    // and on in the broken table test for a user who has it but whose premium table has no such
    // day.
    EXPECT_FALSE(monthly.uiLockedContent->ActiveSelf());
    EXPECT_TRUE(days[0]->highlightPremium->ActiveSelf());
    // With position 0, rfind can match only at the very start, so this tests the prefix; the exact
    // countdown is checked in the last test.
    EXPECT_EQ(monthly.resetDateTime->Text().rfind("Reset ", 0), 0u);

    // Without the premium benefit only the normal day is claimed; the list is rebuilt with the day kept.
    monthly.OnClickActivate();
    Quiet();
    // One claim came from the daily panel and one from this click, so none was sent for
    // month-premium.
    EXPECT_EQ(Count("POST /daily-rewardining/claim"), 2u);
    EXPECT_EQ(LastBody("POST /daily-rewardining/claim"), R"({"tableId":"month","day":1})");
    ASSERT_EQ(MonthDays(monthly).size(), 3u) << "cleared before it is filled again";
    // The selection entries are replaced along with the list: 3 again, where adding to the old
    // ones would give 6.
    EXPECT_EQ(monthly.CacheSelectionManager().Count(), 3);
    EXPECT_TRUE(MonthDays(monthly)[0]->IsSelected());
    EXPECT_TRUE(MonthDays(monthly)[0]->tagClaimed->ActiveSelf());
    monthly.Hide();

    // The same day: neither panel is due. A day later by both clocks the next day is claimable.
    daily.ShowDialog(false);
    // With false a panel opens only if it is due; true, used in later tests, opens it regardless
    // of that.
    monthly.ShowDialog(false);
    Quiet();
    EXPECT_FALSE(daily.IsVisible());
    EXPECT_FALSE(monthly.IsVisible());
    EXPECT_FALSE(daily.isProcessing);
    SetClocks(kNewYearNoon + kDay);
    daily.ShowDialog(false);
    Quiet();
    ASSERT_TRUE(daily.IsVisible());
    EXPECT_TRUE(daily.uiDailySlotItems[0]->bgClaim->ActiveSelf());
    EXPECT_TRUE(daily.uiDailySlotItems[1]->buttonClaim->Interactable());
    daily.uiDailySlotItems[1]->OnClickClaimItems();
    Quiet();
    EXPECT_EQ(daily.uiDailyReward->uiRewarding->Data().rewardSoftCurrency, 200);
}

TEST_F(DailyMonthlyTest, AClaimAYearAgoToTheDayIsNotTodayAndNotAgainTodayHoldsTillTomorrow)
{
    Korvane::DailyDataPrefs record;
    // January 1, 2026 against a clock at January 1, 2027: month and day agree and only the year
    // differs, so a comparison that left out the year would hold both panels back.
    record.lastTimeClaim = *Engine::DateTime::FromParts(2026, 1, 1, 9, 0);
    record.lastTimeNotShow = record.lastTimeClaim;
    record.Save();
    Korvane::MonthlyDataPrefs{record.lastTimeClaim}.Save();
    UIClaimableDailyRewards& daily = MakeDaily(3);
    UIClaimableMonthlyRewards& monthly = MakeMonthly();
    EXPECT_TRUE(daily.IsValidateShowDaily());
    monthly.ShowDialog(false);
    Quiet();
    EXPECT_TRUE(monthly.IsVisible());

    daily.ShowDialog(false);
    Quiet();
    ASSERT_TRUE(daily.IsVisible());
    // Once the panel is hidden with the toggle on, ShowDialog(false) keeps it closed for the rest
    // of the day, while ShowDialog(true) passes over that choice.
    daily.toggleNotShowToDay->SetIsOn(true);
    daily.Hide();
    EXPECT_FALSE(daily.isProcessing);
    daily.ShowDialog(false);
    Quiet();
    EXPECT_FALSE(daily.IsVisible()) << "not again today";
    daily.ShowDialog(true);
    Quiet();
    EXPECT_TRUE(daily.IsVisible()) << "asked for";
    daily.toggleNotShowToDay->SetIsOn(false);
    daily.Hide();
    SetClocks(kNewYearNoon + kDay);
    EXPECT_TRUE(daily.IsValidateShowDaily());

    // A record that is no JSON is a new one.
    Engine::Preferences::Shared().SetString("Daily", "{not json");
    // The record saved earlier held a real date, so getting the default time back shows that Load
    // read this string and kept nothing of the old record.
    EXPECT_EQ(Korvane::DailyDataPrefs::Load().lastTimeClaim, Engine::DateTime());
}

// Covers a table with more days than slots, an answer cut short and answers with too few days. The
// first two keep a panel hidden; missing days leave it open with less to claim.
TEST_F(DailyMonthlyTest, BrokenTablesShowNothingAndTheAnnouncementsGoOn)
{
    UIClaimableDailyRewards& daily = MakeDaily(2);  // the table has three days
    UIClaimableMonthlyRewards& monthly = MakeMonthly();
    Engine::SceneObject& object = Engine::CreateObject("Announcements");
    object.SetActive(false);
    AnnouncementManager& announcements = object.AddComponent<AnnouncementManager>();
    announcements.uiDailys = Engine::RefTo(daily);
    announcements.uiMonthlys = Engine::RefTo(monthly);
    // A row in broken replaces the service's answer for its path. This body stops inside the first
    // reward, so it can't be parsed.
    service.AddRow("broken",
                   R"({"path": "/daily-rewardining/month-premium", "body": "{\"rewards\": [{\"isClaimed\""})");
    // Announced before the object is activated, because that starts the request whose answer logs
    // the error.
    Engine::Testing::ExpectLoggedError("Can't deserialize content");
    object.SetActive(true);
    Quiet();
    EXPECT_FALSE(daily.IsVisible());
    EXPECT_FALSE(daily.isProcessing) << "the sequence does not wait for a panel that never shows";
    EXPECT_EQ(Count("GET /daily-rewardining/month"), 1u) << "the monthly panel was asked for";
    EXPECT_FALSE(monthly.IsVisible()) << "its premium table could not be read";

    // A premium table shorter than the normal one: its missing days lock and are never claimed.
    service.AddRow("broken", R"({"path": "/daily-rewardining/month-premium", "body": "{\"rewards\": []}"})");
    GivePremiumMonthly();
    monthly.RefreshBenefits();
    monthly.ShowDialog(true);
    Quiet();
    // The path already had an unreadable row; that the panel opens now shows that the newer row is
    // the one answered.
    ASSERT_TRUE(monthly.IsVisible());
    EXPECT_TRUE(monthly.uiLockedContent->ActiveSelf());
    EXPECT_FALSE(monthly.uiRewardPremium->Owner().ActiveSelf());
    monthly.OnClickActivate();
    Quiet();
    // A premium user's click sends two claims when both tables have the day. Here the premium day
    // is missing, so just the normal one goes out.
    EXPECT_EQ(Count("POST /daily-rewardining/claim"), 1u);
    EXPECT_EQ(LastBody("POST /daily-rewardining/claim"), R"({"tableId":"month","day":1})");

    // An empty table: nothing is selected, and the button does nothing.
    service.AddRow("broken", R"({"path": "/daily-rewardining/month", "body": "{\"rewards\": []}"})");
    monthly.Refresh(0);
    Quiet();
    EXPECT_EQ(monthly.CacheSelectionManager().Count(), 0);
    monthly.OnClickActivate();
    Quiet();
    // Still the one claim from before: without a selected day there is no table and day to send.
    EXPECT_EQ(Count("POST /daily-rewardining/claim"), 1u);
    EXPECT_TRUE(dialog->shown.empty());
}

// With the benefit, one click claims the day in both tables, the normal one first and the premium
// one second, as the last body shows. Then the answer for month is swapped for a day that can be
// bought back but not claimed.
TEST_F(DailyMonthlyTest, APremiumUserClaimsBothDaysAndAMissedDayIsBoughtBack)
{
    GivePremiumMonthly();
    UIClaimableMonthlyRewards& monthly = MakeMonthly();
    Quiet();
    monthly.ShowDialog(true);
    Quiet();
    monthly.OnClickActivate();
    Quiet();
    EXPECT_EQ(Count("POST /daily-rewardining/claim"), 2u);
    EXPECT_EQ(LastBody("POST /daily-rewardining/claim"), R"({"tableId":"month-premium","day":1})");

    // A missed day as the service would offer it: the price on the button and in the question.
    const nlohmann::json missed = {
        {"rewards",
         {{{"isClaimed", false},
           {"canClaim", false},
           {"canRetro", true},
           {"reward", {{"tableId", "month"}, {"day", 1}, {"retroCurrencyType", 1}, {"retroCurrencyAmount", 20}}}}}}};
    // The body is itself JSON text inside a JSON row, so dump runs twice; the outer one escapes
    // the quotes of the inner.
    service.AddRow("broken", nlohmann::json{{"path", "/daily-rewardining/month"}, {"body", missed.dump()}}.dump());
    monthly.Refresh(0);
    Quiet();
    EXPECT_EQ(monthly.textActivate->Text(), "<sprite name=zc> 20 Claim");
    EXPECT_TRUE(monthly.buttonActivate->Owner().ActiveSelf());
    // Buying back needs a playing character to pay. One with default data can't cover the price of
    // 20, so the click ends in the message.
    Korvane::GameInstance::SetPlayingCharacter(std::make_shared<Korvane::PlayerCharacterData>());
    // No Quiet follows, since the refusal comes within the click itself, before a purchase is
    // requested.
    monthly.OnClickActivate();
    ASSERT_EQ(dialog->shown.size(), 1u);
    EXPECT_EQ(dialog->shown[0].first, "Message");
    EXPECT_EQ(dialog->shown[0].second, "Not enough currency amounts");
    EXPECT_EQ(Count("POST /daily-rewardining/buy-retro"), 0u);
    // The character is set through the class and not held by the fixture, so it is cleared for the
    // tests that follow.
    Korvane::GameInstance::SetPlayingCharacter(nullptr);
}

TEST_F(DailyMonthlyTest, TheSelectionRuleAndTheCountDowns)
{
    // Mind the order: a case names the wanted day first, while ShouldSelectDay takes it last,
    // after canClaim and day.
    struct Case {
        int selectDay, day;
        bool canClaim, selected;
    };
    // A selectDay of 0 takes the claimable day or day 1, and 12 takes day 12 even if day 11 is the
    // claimable one. Above 30 the number no longer names the day itself: 31 takes day 1 and 32
    // takes day 28.
    for (const Case& c :
         {Case{0, 3, true, true}, Case{0, 1, false, true}, Case{0, 2, false, false}, Case{12, 12, false, true},
          Case{12, 11, true, false}, Case{31, 1, false, true}, Case{32, 28, false, true}, Case{32, 1, true, false}})
        EXPECT_EQ(UIClaimableMonthlyRewards::ShouldSelectDay(30, c.canClaim, c.day, c.selectDay), c.selected)
            << c.selectDay << " " << c.day;

    // The cycle end is 2 days, 3 hours and 4 minutes away once its offset is added.
    UIClaimableMonthlyRewards& monthly = MakeMonthly();
    // The end is set 30 minutes early and the table's offset of 30 brings it back, leaving 2 days,
    // 3 hours, 4 minutes and 30 seconds. The text drops the seconds, which leave room for the
    // clock to run on a little without reaching 03M.
    const std::int64_t end = kNewYearNoon + 2 * kDay + 3 * 3'600'000 + 4 * 60'000 - 30 * 60'000 + 30'000;
    const nlohmann::json table = {{"rewards", nlohmann::json::array()}, {"cycleEnd", end}, {"offset", 30}};
    service.AddRow("broken", nlohmann::json{{"path", "/daily-rewardining/month"}, {"body", table.dump()}}.dump());
    monthly.Refresh(0);
    Quiet();
    EXPECT_EQ(monthly.resetDateTime->Text(), "Reset 2D 03H 04M");
}

}  // namespace RewardScreensTest
