/*
 * Drives the guild activity, donation, reward, list, member and skill UI against a local service
 * and checks the label texts and the requests that result. GuildScreensTest signs a player in,
 * publishes the character through GameInstance and supplies a message dialog; the donation and
 * reward fixtures build their list panels on top of it. A test adds rows to the service, enables a
 * panel or hands data to an entry, waits with Idle, then reads labels and the request log. Rows
 * must be in place before the load that should see them, because the labels change only when an
 * answer arrives.
 */
#include "mmo_fixture.h"

#include "support/logged_errors.h"

#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_message_dialog.h"
#include "client/ui/mmo/ui_guild_activity.h"
#include "client/ui/mmo/ui_guild_donation.h"
#include "client/ui/mmo/ui_guild_reward.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "client/ui/social/ui_guild_list.h"
#include "client/ui/social/ui_guild_roles.h"
#include "client/ui/social/ui_guild_skill.h"
#include "engine/base/describe.h"
#include "engine/scene/transform.h"
#include "game/character/player_character_data.h"
#include "game/character/social_messages.h"
#include "game/data/skills/guild_skill.h"
#include "game/network/client_response_actions.h"
#include "game/network/records/guild_request_records.h"
#include "game/rules/social_character_data.h"
#include "services/rest/guild_rest_clients.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace MmoScreensTest {

using Engine::Testing::StandInRequest;
using Korvane::TextWrapper;
using namespace Korvane::MMO;

/// The guild screens over the stand-in, for a signed-in player whose character "char-1" is in guild 3, with the
/// global message dialog to answer confirmations.
class GuildScreensTest : public MmoFixture {
protected:
    // The base set-up comes first because client and service are used straight after it. The three
    // guild clients get their address here, before any panel exists, since enabling a panel
    // already starts a request.
    void SetUp() override
    {
        MmoFixture::SetUp();
        client->GuildActivityRestClient()->apiUrl = service.Url();
        client->GuildDonationRestClient()->apiUrl = service.Url();
        client->GuildRewardingRestClient()->apiUrl = service.Url();
        SignedIn("ada", "pw");
        // The fixture keeps its own pointer to the character it publishes, so a test can change
        // the id later and the next request carries the new one.
        character = std::make_shared<Korvane::PlayerCharacterData>();
        character->SetId("char-1");
        character->SetGuildId(3);
        Korvane::GameInstance::SetPlayingCharacter(character);
        // The values differ in length so that grouping can be checked at several sizes: 7 has no
        // separator, 1234 and 50000 get one, and 1234567 in the next row gets two.
        service.AddRow("character-guild-activity", R"({"characterId": "char-1", "guildId": 3, "sharedGuildExp": 1234,
                                                       "guildContribution": 50000, "guildFund": 7})");
        service.AddRow("guild-activity", R"({"id": 3, "guildContribution": 1234567, "guildFund": 89000})");
        Engine::SceneObject& global = Engine::CreateObject("Global");
        auto& scene = global.AddComponent<Korvane::UISceneGlobal>();
        Engine::SceneObject& box = Engine::CreateObject("Message", global.GetTransform());
        message = Engine::RefTo(box.AddComponent<Korvane::UIMessageDialog>());
        message->uiTextTitle = Label(box);
        message->uiTextDescription = Label(box);
        scene.uiMessageDialog = message;
        // The dialog starts hidden, so its active state later tells whether a confirmation was
        // opened.
        box.SetActive(false);
    }
    // The playing character is held by GameInstance and not by the fixture, so it would outlive
    // the test if it were not cleared here.
    void TearDown() override
    {
        Korvane::GameInstance::SetPlayingCharacter({});
        MmoFixture::TearDown();
    }
    // Each label sits on a child object of its own, so it is hidden and shown together with its
    // parent.
    static Engine::Ref<TextWrapper> Label(Engine::SceneObject& parent)
    {
        return Engine::RefTo(Engine::CreateObject("label", parent.GetTransform()).AddComponent<TextWrapper>());
    }
    // An unset reference gives a marker text instead of a null access, so a missing label fails as
    // an ordinary comparison.
    static std::string TextOf(const Engine::Ref<TextWrapper>& label) { return label ? label->Text() : "<none>"; }
    /// Steps until no web call is in flight (a call reaches the stand-in as soon as it starts).
    void Idle()
    {
        // The load count reaches zero when the last call ends. The three extra frames give the
        // waiting UI code time to write the answer into its labels before a test reads them.
        Until([] { return Korvane::RestClient::LoadCount() == 0; });
        StepFrames(3);
    }
    // Title first, description second. The texts are read even while the dialog is hidden and may
    // be left from an earlier message, so a check that nothing was shown must look at the active
    // state instead.
    std::pair<std::string, std::string> Shown() const
    {
        return {message->uiTextTitle->Text(), message->uiTextDescription->Text()};
    }
    // Counts exact matches of method and path over the whole request log. Expected numbers
    // therefore include the first load: one load on enabling plus one reload gives 2.
    std::size_t CountOf(const std::string& target) const
    {
        const std::vector<std::string> targets = Targets();
        return static_cast<std::size_t>(std::count(targets.begin(), targets.end(), target));
    }
    // The object stays inactive while the component is added and its labels are wired. Activating
    // it last means the load that runs on enabling finds the labels in place.
    UICharacterGuildActivity& OwnActivity()
    {
        Engine::SceneObject& object = Engine::CreateObject("Own activity");
        object.SetActive(false);
        auto& panel = object.AddComponent<UICharacterGuildActivity>();
        panel.uiTextSharedGuildExp = Label(object);
        panel.uiTextGuildContribution = Label(object);
        panel.uiTextGuildFund = Label(object);
        object.SetActive(true);
        return panel;
    }
    // Built in the same order as the character's panel, but with two labels, as a guild has no
    // shared experience of its own to show here.
    UIGuildActivity& GuildActivity()
    {
        Engine::SceneObject& object = Engine::CreateObject("Guild activity");
        object.SetActive(false);
        auto& panel = object.AddComponent<UIGuildActivity>();
        panel.uiTextGuildContribution = Label(object);
        panel.uiTextGuildFund = Label(object);
        object.SetActive(true);
        return panel;
    }
    // Puts a host entry and its add-on on one object, which is how the add-on gets to see the data
    // set on the host. The object is active from the start; requests begin only when a test calls
    // SetData.
    template <class Host, class Patch>
    std::pair<Host*, Patch*> Entry(const std::string& name)
    {
        Engine::SceneObject& object = Engine::CreateObject(name);
        auto& host = object.AddComponent<Host>();
        auto& patch = object.AddComponent<Patch>();
        // The labels are chosen at compile time by the members the add-on has. The guild member
        // add-on gets three, the guild list one gets contribution and fund, and the skill one has
        // neither of these and takes the two requirement labels.
        if constexpr (requires { patch.uiTextSharedGuildExp; })
            patch.uiTextSharedGuildExp = Label(object);
        if constexpr (requires { patch.uiTextGuildFund; }) {
            patch.uiTextGuildContribution = Label(object);
            patch.uiTextGuildFund = Label(object);
        } else {
            patch.uiTextRequiredSkillPoint = Label(object);
            patch.uiTextRequiredGuildFund = Label(object);
        }
        return {&host, &patch};
    }

    std::shared_ptr<Korvane::PlayerCharacterData> character;
    Engine::Ref<Korvane::UIMessageDialog> message;
};

// Enabling alone must send one request per panel. The later rounds call Refesh by hand, because
// the panels are already enabled by then.
TEST_F(GuildScreensTest, ActivityPanelsShowGroupedNumbersAndZerosForAFailedAnswer)
{
    UICharacterGuildActivity& own = OwnActivity();
    UIGuildActivity& guild = GuildActivity();
    Idle();
    EXPECT_EQ(CountOf("GET /guild-activity/character/char-1"), 1u);
    EXPECT_EQ(CountOf("GET /guild-activity/3"), 1u);
    EXPECT_EQ(TextOf(own.uiTextSharedGuildExp), "1,234");
    EXPECT_EQ(TextOf(own.uiTextGuildContribution), "50,000");
    EXPECT_EQ(TextOf(own.uiTextGuildFund), "7");
    EXPECT_EQ(TextOf(guild.uiTextGuildContribution), "1,234,567");
    EXPECT_EQ(TextOf(guild.uiTextGuildFund), "89,000");

    // A success whose body is no record, and one cut short, both read as a blank record.
    for (const char* body : {"not json", R"({"characterId": "char-1", "sharedGuil)"}) {
        Engine::Testing::ExpectLoggedError("Can't deserialize content");
        // A "broken" row makes the service answer this path with the given body. The row is built
        // with the JSON library so that quotes inside the body are escaped; the cut-short body
        // contains several.
        service.AddRow("broken", nlohmann::json{{"path", "/guild-activity/character/char-1"}, {"body", body}}.dump());
        service.AddRow("broken", nlohmann::json{{"path", "/guild-activity/3"}, {"body", body}}.dump());
        own.Refesh();
        guild.Refesh();
        Idle();
        // The labels held 1,234 and 7 before, so a zero proves that the unreadable answer was
        // applied and did not just leave the old text standing.
        EXPECT_EQ(TextOf(own.uiTextSharedGuildExp), "0") << body;
        EXPECT_EQ(TextOf(own.uiTextGuildFund), "0") << body;
        EXPECT_EQ(TextOf(guild.uiTextGuildContribution), "0") << body;
    }
    EXPECT_TRUE(dialog->shown.empty()) << "a failed load shows no dialog";

    // A hostile character id reaches only its own endpoint.
    character->SetId("a/b?c&d#e f");
    // Unescaped, the slash would add a path segment, the question mark would start a query and the
    // hash a fragment. Each is sent as a percent code instead, for example the slash as %2F and
    // the space as %20.
    own.Refesh();
    Idle();
    EXPECT_EQ(Targets().back(), "GET /guild-activity/character/a%2Fb%3Fc%26d%23e%20f");
}

// Two entries on separate objects show the same guild, so the second can be served without a
// request only if the cache is shared between add-ons and not held by each one.
TEST_F(GuildScreensTest, AddOnsShareAMinuteLongCachePerKeyAndShowOnlyTheirOwnKey)
{
    auto [first, firstPatch] = Entry<Korvane::UIGuildListEntry, UIGuildListEntryActivityPatch>("guild one");
    auto [second, secondPatch] = Entry<Korvane::UIGuildListEntry, UIGuildListEntryActivityPatch>("guild two");
    Korvane::GuildListEntry guild;
    guild.Id = 3;
    first->SetData(guild);
    Idle();
    EXPECT_EQ(TextOf(firstPatch->uiTextGuildContribution), "1,234,567");
    // The size of the log at this point is the baseline for the checks below. Guild 3 has been
    // asked for once so far.
    const std::size_t asked = service.Requests().size();
    second->SetData(guild);
    StepFrames(3);
    EXPECT_EQ(service.Requests().size(), asked) << "within 60 s the cached answer serves";
    EXPECT_EQ(TextOf(secondPatch->uiTextGuildFund), "89,000");

    // One long frame moves the game clock past the cache's 60 seconds without any real waiting.
    StepFrame(61.0);
    second->SetData(guild);
    Idle();
    EXPECT_EQ(CountOf("GET /guild-activity/3"), 2u) << "61 s later it asks again";

    // Guild id 0 and an empty member id leave the labels alone.
    guild.Id = 0;
    // The marker is written by hand, so any write by the add-on would show, even one of zeros.
    firstPatch->uiTextGuildFund->SetText("kept");
    first->SetData(guild);
    auto [member, memberPatch] = Entry<Korvane::UIGuildCharacter, UIGuildCharacterActivityPatch>("member");
    memberPatch->uiTextGuildFund->SetText("kept");
    member->SetData(Korvane::SocialCharacterData{});
    StepFrames(3);
    // The one request above the baseline is the reload after 61 seconds; guild id 0 and the empty
    // member id added none.
    EXPECT_EQ(service.Requests().size(), asked + 1);
    EXPECT_EQ(TextOf(firstPatch->uiTextGuildFund), "kept");
    EXPECT_EQ(TextOf(memberPatch->uiTextGuildFund), "kept");

    // A pooled member entry that moves on to another character before its first answer shows the second one's
    // numbers, while both answers are cached.
    service.AddRow("character-guild-activity", R"({"characterId": "char-2", "guildId": 3, "sharedGuildExp": 9,
                                                   "guildContribution": 2, "guildFund": 1})");
    Korvane::SocialCharacterData summary;
    summary.id = "char-1";
    // No frame runs between this SetData and the next, so the answer for char-1 arrives when the
    // entry already belongs to char-2. It may fill the cache but must not reach the labels: they
    // show 9, while the cache holds 1234 for char-1.
    member->SetData(summary);
    summary.id = "char-2";
    member->SetData(summary);
    Idle();
    EXPECT_EQ(TextOf(memberPatch->uiTextSharedGuildExp), "9");
    EXPECT_EQ(UIGuildCharacterActivityPatch::Loaded()._loadedActivities.at("char-1").sharedGuildExp, 1234);

    // An unreadable answer is cached as zeros for its minute.
    service.AddRow("broken", R"({"path": "/guild-activity/character/char-3", "body": "<html>"})");
    Engine::Testing::ExpectLoggedError("Can't deserialize content");
    summary.id = "char-3";
    member->SetData(summary);
    Idle();
    EXPECT_EQ(TextOf(memberPatch->uiTextGuildContribution), "0");
    // Setting the same id again must leave the log at this size. If a failed answer were not
    // cached, a broken service would be asked again each time the entry is refilled.
    const std::size_t before = service.Requests().size();
    member->SetData(summary);
    StepFrames(3);
    EXPECT_EQ(service.Requests().size(), before);
    EXPECT_EQ(TextOf(memberPatch->uiTextGuildContribution), "0");
}

// The requirement depends on both the skill and its level, so both appear in the request path and
// in the cache key: skill "rally" at level 3 is stored under "rally_3".
TEST_F(GuildScreensTest, SkillAddOnAsksPerSkillAndLevelAndLevelUpAnswersReloadThePanels)
{
    auto skill = Engine::DataAsset::Create<Korvane::GuildSkill>("rally");
    skill->id = "rally";
    service.AddRow("guild-skill-requirement",
                   R"({"dataId": "rally", "level": 3, "requiredSkillPoint": 2, "requiredGuildFund": 15000})");
    auto [entry, patch] = Entry<Korvane::UIGuildSkill, UIGuildSkillLevelUpRequirementPatch>("skill");
    entry->SetData(Korvane::UIGuildSkillData{skill, 3});
    Idle();
    EXPECT_EQ(Targets().back(), "GET /guild-activity/skill-level-up-requirements/rally/3");
    EXPECT_EQ(TextOf(patch->uiTextRequiredSkillPoint), "2");
    EXPECT_EQ(TextOf(patch->uiTextRequiredGuildFund), "15,000");
    EXPECT_EQ(UIGuildSkillLevelUpRequirementPatch::Loaded()._loadedTimes.count("rally_3"), 1u);

    // Enabling the panel makes the first request for guild 3. The level-up answer below must cause
    // the second, without any call to Refesh from the test.
    UIGuildActivity& guild = GuildActivity();
    Idle();
    Engine::ResponseHandlerData handler;
    Korvane::ClientGuildActions::ResponseIncreaseGuildSkillLevel(handler, Engine::ResponseCode::Error, {});
    Idle();
    EXPECT_EQ(CountOf("GET /guild-activity/3"), 2u) << "even a failed level-up reloads the enabled panels";
    // The next answer is a success on purpose: the silence that follows comes from the panel being
    // disabled, not from the response code.
    guild.Owner().SetActive(false);
    const std::size_t before = service.Requests().size();
    Korvane::ClientGuildActions::ResponseIncreaseGuildSkillLevel(handler, Engine::ResponseCode::Success, {});
    StepFrames(3);
    EXPECT_EQ(service.Requests().size(), before) << "a disabled panel is left";
}

// Adds two donation choices and a donation list that is still inactive. A test activates the panel
// itself, after any rows of its own are added, and that starts the first load.
class GuildDonationTest : public GuildScreensTest {
protected:
    void SetUp() override
    {
        GuildScreensTest::SetUp();
        // Five digits make missing grouping visible, and the amount makes the sum easy to check:
        // 50000 already contributed plus 12345 gives 62,345 after one donation.
        service.AddRow("guild-donation", R"({"currencyType": 0, "currencyAmount": 1000, "guildContribution": 12345,
                                             "guildFund": 100, "softCurrency": 5, "perDayLimit": 3})");
        service.AddRow("guild-donation", R"({"currencyType": 3, "currencyAmount": 20, "guildContribution": 10,
                                             "guildFund": 10, "perDayLimit": 1})");
        Engine::SceneObject& object = Engine::CreateObject("Donations");
        object.SetActive(false);
        panel = &object.AddComponent<UIGuildDonationables>();
        Engine::SceneObject& container = Engine::CreateObject("container", object.GetTransform());
        panel->uiContainer = Engine::RefTo(container.GetTransform());
        panel->listEmptyObject = Engine::RefTo(Engine::CreateObject("empty", object.GetTransform()));
        // The entry is an inactive template under the panel; the list makes one entry from it for
        // each choice the service returns. Its labels and nested donation view are wired before it
        // is handed to the panel.
        Engine::SceneObject& prefab = Engine::CreateObject("entry", object.GetTransform());
        prefab.SetActive(false);
        auto& entry = prefab.AddComponent<UIGuildDonationable>();
        entry.uiTextDonationCount = Label(prefab);
        Engine::SceneObject& details = Engine::CreateObject("details", prefab.GetTransform());
        auto& donation = details.AddComponent<UIGuildDonation>();
        donation.uiTextGuildContribution = Label(details);
        donation.uiTextGuildFund = Label(details);
        entry.uiGuildDonation = Engine::RefTo(donation);
        panel->uiPrefab = Engine::RefTo(entry);
    }
    // Asks the panel for its current entries. Call it again after a reload instead of keeping an
    // old result, since a reload may fill the list anew. Index 0 is the choice with limit 3, index
    // 1 the one with limit 1.
    std::vector<Engine::Ref<UIGuildDonationable>> Entries() { return panel->CacheSelectionManager()->GetAllUIs(); }

    UIGuildDonationables* panel = nullptr;
};

// Follows one donation from the click to the reload: the click only opens the question, Yes sends
// the request, and the success answer reloads both the donation list and the character's activity
// panel.
TEST_F(GuildDonationTest, ADonationIsAskedForSentCountedAndReloadsTheActivity)
{
    UICharacterGuildActivity& own = OwnActivity();
    panel->Owner().SetActive(true);
    Idle();
    EXPECT_EQ(CountOf("GET /guild-donation/today-donationable/char-1"), 1u);
    ASSERT_EQ(Entries().size(), 2u);
    const Engine::Ref<UIGuildDonationable> soft = Entries()[0];
    EXPECT_EQ(TextOf(soft->uiTextDonationCount), "0/3");
    EXPECT_EQ(TextOf(soft->uiGuildDonation->uiTextGuildContribution), "12345") << "no grouping";
    EXPECT_FALSE(panel->listEmptyObject->ActiveSelf());
    const float left = panel->CountDownTime();
    EXPECT_TRUE(left > 0.0f && left <= 1.0f) << left << ": the second left of the stand-in's day, counting down";
    // The step is longer than the time left, so a countdown without a lower bound would go
    // negative here.
    StepFrame(2.0);
    EXPECT_EQ(panel->CountDownTime(), 0.0f) << "and it stays at 0";

    soft->OnClickDonate();
    EXPECT_EQ(Shown(),
              std::make_pair(std::string("Guild Donation"), std::string("Do you want to donate for your guild?")));
    message->OnClickYes();
    Idle();
    const std::vector<std::string> targets = Targets();
    EXPECT_NE(std::find(targets.begin(), targets.end(), "POST /guild-donation/donate"), targets.end());
    EXPECT_EQ(Shown(), std::make_pair(std::string("Success"), std::string("Please check your mail.")));
    EXPECT_EQ(TextOf(Entries()[0]->uiTextDonationCount), "1/3") << "the reload shows the service's count";
    // The first request came from enabling the activity panel and the second from the finished
    // donation.
    EXPECT_EQ(CountOf("GET /guild-activity/character/char-1"), 2u);
    EXPECT_EQ(TextOf(own.uiTextGuildContribution), "62,345");
    EXPECT_EQ(service.Mails().size(), 1u) << "the reward went to the mailbox";
}

TEST_F(GuildDonationTest, AUsedUpChoiceAsksNothingAndAFailedOrUnreadableDonationChangesNothing)
{
    panel->Owner().SetActive(true);
    Idle();
    ASSERT_EQ(Entries().size(), 2u);
    // The count is changed in a copy and set back on the entry, so only the client believes the
    // choice is used up. This checks the entry's own limit without making real donations.
    Korvane::GuildDonationRestClient::GuildDonationableDto used = Entries()[0]->Data();
    used.countDonation = 3;
    Entries()[0]->SetData(used);
    Entries()[0]->OnClickDonate();
    EXPECT_FALSE(message->Owner().ActiveSelf()) << "3 of 3: no confirmation";
    used.countDonation = 2;
    Entries()[0]->SetData(used);
    Entries()[0]->OnClickDonate();
    EXPECT_TRUE(message->Owner().ActiveSelf()) << "2 of 3 asks";
    // Closes the question without sending a donation, so the request counts below start from a
    // settled state.
    message->OnClickNo();

    // Out of a guild, the service refuses with its text.
    service.AddRow("character-guild-activity", R"({"characterId": "loner", "guildId": 0})");
    // The fixture's pointer is also the published character, so the next donation is sent for
    // "loner", whose row has guild id 0.
    character->SetId("loner");
    const std::size_t before = service.Requests().size();
    // Confirms directly and skips the question. The log then grows by the donation request alone,
    // where a success would also add the reload of the list.
    Entries()[1]->OnConfirmDonate();
    Idle();
    EXPECT_EQ(service.Requests().size(), before + 1) << "no reload after a failure";
    EXPECT_EQ(Shown().second, "The character is in no guild");

    // A success that cannot be read takes the failure path too.
    service.AddRow("broken", R"({"path": "/guild-donation/donate", "body": "{\"mail\": "})");
    Engine::Testing::ExpectLoggedError("Can't deserialize content");
    Entries()[1]->OnConfirmDonate();
    Idle();
    // Two above the baseline: the refused donation and the unreadable one, neither of them
    // followed by a reload.
    EXPECT_EQ(service.Requests().size(), before + 2);
    EXPECT_NE(Shown().first, "Success");

    // An unreadable list shows the empty object and no countdown.
    service.AddRow("broken", R"({"path": "/guild-donation/today-donationable/loner", "body": "[1, 2"})");
    // The path in the row above names "loner" because the character's id was changed earlier in
    // this test; a row for char-1 would not match the request.
    Engine::Testing::ExpectLoggedError("Can't deserialize content");
    panel->Refresh();
    Idle();
    EXPECT_TRUE(panel->listEmptyObject->ActiveSelf());
    EXPECT_EQ(panel->CountDownTime(), 0.0f);
}

// Sets the guild at level 5 and offers rewards for levels 1, 5 and 10, so the list holds rewards
// within reach and one above the guild's level. The panel stays inactive until a test enables it.
class GuildRewardTest : public GuildScreensTest {
protected:
    void SetUp() override
    {
        GuildScreensTest::SetUp();
        service.AddRow("guild-level", R"({"guildId": 3, "level": 5})");
        for (int level : {1, 5, 10})
            service.AddRow("guild-reward", nlohmann::json{{"tableId", "weekly"},
                                                          {"guildLevel", level},
                                                          {"title", "Level " + std::to_string(level)},
                                                          {"softCurrency", 10 * level}}
                                               .dump());
        Engine::SceneObject& object = Engine::CreateObject("Rewards");
        object.SetActive(false);
        panel = &object.AddComponent<UIClaimableGuildRewards>();
        panel->tableId = "weekly";
        panel->uiContainer = Engine::RefTo(Engine::CreateObject("container", object.GetTransform()).GetTransform());
        panel->listEmptyObject = Engine::RefTo(Engine::CreateObject("empty", object.GetTransform()));
        panel->preloaderObject = Engine::RefTo(Engine::CreateObject("busy", object.GetTransform()));
        // Switched off here, so that finding it active later can only come from the panel's own
        // load.
        panel->preloaderObject->SetActive(false);
        Engine::SceneObject& prefab = Engine::CreateObject("row", object.GetTransform());
        prefab.SetActive(false);
        auto& row = prefab.AddComponent<UIClaimableGuildReward>();
        // The row keeps four separate lists of sign objects. One sign in each is enough to see
        // which state the row shows.
        for (auto* signs : {&row.claimedSigns, &row.notClaimedSigns, &row.canClaimSigns, &row.cannotClaimSigns})
            signs->push_back(Engine::RefTo(Engine::CreateObject("sign", prefab.GetTransform())));
        Engine::SceneObject& content = Engine::CreateObject("content", prefab.GetTransform());
        auto& reward = content.AddComponent<UIGuildReward>();
        reward.uiTextTitle = Label(content);
        reward.uiTextRewardLevel = Label(content);
        row.uiGuildReward = Engine::RefTo(reward);
        panel->uiPrefab = Engine::RefTo(row);
    }
    std::vector<Engine::Ref<UIClaimableGuildReward>> Rows() { return panel->CacheSelectionManager()->GetAllUIs(); }
    // Looks at the first sign only, which must exist; the fixture puts exactly one in each list.
    static bool Active(const std::vector<Engine::Ref<Engine::SceneObject>>& signs) { return signs[0]->ActiveSelf(); }

    UIClaimableGuildRewards* panel = nullptr;
};

TEST_F(GuildRewardTest, RowsShowTheirStateAndAClaimedRewardShowsAsClaimed)
{
    panel->Owner().SetActive(true);
    // Read before any frame is stepped, so the busy object has to be switched on as part of
    // enabling the panel.
    EXPECT_TRUE(panel->preloaderObject->ActiveSelf()) << "busy while the table is asked for";
    Idle();
    EXPECT_FALSE(panel->preloaderObject->ActiveSelf());
    EXPECT_EQ(Targets().back(), "GET /guild-rewardining/weekly/char-1");
    ASSERT_EQ(Rows().size(), 3u);
    EXPECT_FALSE(panel->listEmptyObject->ActiveSelf());
    const Engine::Ref<UIClaimableGuildReward> first = Rows()[0];
    EXPECT_EQ(TextOf(first->uiGuildReward->uiTextTitle), "Level 1");
    EXPECT_TRUE(Active(first->canClaimSigns));
    EXPECT_FALSE(Active(first->cannotClaimSigns));
    EXPECT_TRUE(Active(first->notClaimedSigns));
    EXPECT_EQ(TextOf(Rows()[2]->uiGuildReward->uiTextRewardLevel), "10");
    EXPECT_TRUE(Active(Rows()[2]->cannotClaimSigns)) << "above the guild's level";

    first->OnClickClaim();
    Idle();
    const std::vector<StandInRequest> requests = service.Requests();
    const auto claim = std::find_if(requests.begin(), requests.end(),
                                    [](const StandInRequest& r) { return r.target == "/guild-rewardining/claim"; });
    ASSERT_NE(claim, requests.end());
    // Both sides are compared as parsed JSON, so key order and spacing in the body do not matter.
    // The level sent is 1, taken from the first row.
    EXPECT_EQ(nlohmann::json::parse(claim->body),
              (nlohmann::json{{"tableId", "weekly"}, {"rewardLevel", 1}, {"characterId", "char-1"}}));
    EXPECT_EQ(Shown(), std::make_pair(std::string("Success"), std::string("Please check your mail.")));
    // The rows are fetched again because the claim reloads the list, and the new state is the
    // service's answer.
    ASSERT_EQ(Rows().size(), 3u);
    EXPECT_TRUE(Active(Rows()[0]->claimedSigns)) << "the reload shows it claimed";
    EXPECT_FALSE(Active(Rows()[0]->canClaimSigns));

    // A second claim of it is refused by the service, whose text shows; the list stays.
    Rows()[0]->OnClickClaim();
    Idle();
    EXPECT_EQ(Shown().second, "The reward cannot be claimed");
    EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(GuildRewardTest, AHostileTableIdIsEncodedAndAnUnreadableTableShowsTheEmptyObject)
{
    // The id must be set before the panel is enabled, since enabling builds the request from it.
    // The equals sign is escaped too, as %3D.
    panel->tableId = "week/ly?x=1&y#z w";
    panel->Owner().SetActive(true);
    Idle();
    EXPECT_EQ(Targets().back(), "GET /guild-rewardining/week%2Fly%3Fx%3D1%26y%23z%20w/char-1");
    EXPECT_TRUE(panel->listEmptyObject->ActiveSelf()) << "no row of that table";

    panel->tableId = "weekly";
    for (const char* body : {"<html>oops</html>", R"({"rewards": [{"isClaimed": fa)"}) {
        service.AddRow("broken", nlohmann::json{{"path", "/guild-rewardining/weekly/char-1"}, {"body", body}}.dump());
        Engine::Testing::ExpectLoggedError("Can't deserialize content");
        // The panel is already enabled, so the changed table id takes effect only with this call.
        panel->Refresh();
        Idle();
        EXPECT_TRUE(panel->listEmptyObject->ActiveSelf()) << body;
        // The busy object must go away on the failure path too, or the panel would look as if it
        // were loading for good.
        EXPECT_FALSE(panel->preloaderObject->ActiveSelf()) << body;
    }
    EXPECT_TRUE(dialog->shown.empty() && !message->Owner().ActiveSelf()) << "a failed load shows no dialog";
}

}  // namespace MmoScreensTest
