#include "services/rest/guild_rest_clients.h"
#include "services/rest/party_match_making_rest_client.h"
#include "services/rest/service_utils.h"
#include "services/rest/unlockable_content_rest_client.h"

#include "services/rest/web_service_test.h"
#include "support/logged_errors.h"

#include <gtest/gtest.h>

#include <functional>

namespace Korvane {
namespace {

using Testing::Quoted;
using Testing::WebServiceTest;

// Adds nothing of its own; it only gives these tests their suite name.
class GuildWebServicesTest : public WebServiceTest {};

// Takes the result through its base interface, so answers with different content types share one
// check.
bool Failed(const RestClient::IResult& result)
{
    return RestClientResultExtensions::IsError(result);
}

TEST_F(GuildWebServicesTest, ADonationRaisesTheGuildAndMailsItsRewardUpToTheDailyLimit)
{
    const std::string userId = SignIn("donor-1");
    // Puts c9 into guild 12 with a contribution of 5. No guild totals are seeded, so those start
    // from zero.
    service.AddRow("character-guild-activity", R"({"characterId":"c9","guildId":12,"sharedGuildExp":40,
        "guildContribution":5,"guildFund":1})");
    // Each donation gives 10 contribution and 20 fund, at most twice a day. Currency type 3 is
    // GuildCurrency, as the request bodies and the /guild-donation/3 target show.
    service.AddRow("guild-donation", R"({"currencyType":3,"currencyAmount":100,"guildContribution":10,
        "guildFund":20,"softCurrency":7,"items":"","extra":"","perDayLimit":2})");
    auto activity = AddClient<GuildActivityRestClient>(false);
    auto donation = AddClient<GuildDonationRestClient>(false);

    // The donation request carries the currency as a plain number, so the enum values are
    // converted once here.
    constexpr auto guildCurrency = static_cast<std::uint8_t>(CurrencyType::GuildCurrency);
    constexpr auto softCurrency = static_cast<std::uint8_t>(CurrencyType::SoftCurrency);

    // The player is signed in, yet this call goes out without the token; Donate below does send
    // it.
    const auto today = Finish(donation->GetTodayDonationables("c9"));
    EXPECT_EQ(Last().target, "/guild-donation/today-donationable/c9");
    EXPECT_TRUE(Last().authorization.empty());
    ASSERT_TRUE(today.HasContent());
    EXPECT_EQ(today.Content().CountdownSeconds(), 1);  // the day's end is 1000 ms after now
    ASSERT_EQ(today.Content().donationables.size(), 1u);
    EXPECT_TRUE(today.Content().donationables[0].isDonatable);
    EXPECT_EQ(today.Content().donationables[0].data.perDayLimit, 2);

    const auto donated = Finish(donation->Donate({"c9", guildCurrency}));
    EXPECT_EQ(Last().body, R"({"characterId":"c9","currencyType":3})");
    EXPECT_TRUE(Last().authorization.starts_with("Bearer "));
    ASSERT_FALSE(Failed(donated));
    ASSERT_TRUE(donated.HasContent());
    EXPECT_EQ(donated.Content().guildActivity.id, 12);
    // The guild's fund goes from 0 to 20, while the member's contribution goes from the seeded 5
    // to 5 + 10 = 15.
    EXPECT_EQ(donated.Content().guildActivity.guildFund, 20);
    EXPECT_EQ(donated.Content().characterGuildActivity.guildContribution, 15);
    EXPECT_EQ(donated.Content().mail.receiverId, userId);
    EXPECT_EQ(donated.Content().mail.softCurrency, 7);
    EXPECT_EQ(service.Mails().back().receiverId, userId);

    // The second donation is still within the limit of 2 and uses it up, which the next line
    // relies on.
    EXPECT_FALSE(Failed(Finish(donation->Donate({"c9", guildCurrency}))));
    EXPECT_TRUE(Failed(Finish(donation->Donate({"c9", guildCurrency}))));  // the day's limit
    EXPECT_TRUE(Failed(Finish(donation->Donate({"c9", softCurrency}))));   // no such donation
    // The count stays at 2 after four tries, so refused donations are not counted.
    const auto after = Finish(donation->GetTodayDonationables("c9"));
    EXPECT_EQ(after.Content().donationables[0].countDonation, 2);
    EXPECT_FALSE(after.Content().donationables[0].isDonatable);

    // Two donations add up to 2 * 10 = 20 contribution and 2 * 20 = 40 fund for the guild. The
    // member ends at 5 + 20 = 25, and the shared experience keeps its seeded 40.
    const auto guild = Finish(activity->GetGuildActivity(12));
    EXPECT_EQ(Last().target, "/guild-activity/12");
    EXPECT_TRUE(Last().authorization.empty());
    EXPECT_EQ(guild.Content().guildContribution, 20);
    EXPECT_EQ(guild.Content().guildFund, 40);
    const auto member = Finish(activity->GetCharacterGuildActivity("c9"));
    EXPECT_EQ(Last().target, "/guild-activity/character/c9");
    EXPECT_EQ(member.Content().sharedGuildExp, 40);
    EXPECT_EQ(member.Content().guildContribution, 25);
    const auto members = Finish(activity->GetGuildMembersActivityInfo(12));
    EXPECT_EQ(Last().target, "/guild-activity/members/12");
    ASSERT_EQ(members.Content().size(), 1u);

    const auto one = Finish(donation->GetDonation(CurrencyType::GuildCurrency));
    EXPECT_EQ(Last().target, "/guild-donation/3");
    EXPECT_EQ(one.Content().currencyAmount, 100);
    EXPECT_EQ(Finish(donation->GetDonations()).Content().size(), 1u);
    // Dropping the token makes the call that worked a moment ago fail, so reading a donation needs
    // a signed-in player. This comes last because the test is signed out from here on.
    GameInstance::SetAccessToken(std::nullopt);
    EXPECT_TRUE(Failed(Finish(donation->GetDonation(CurrencyType::GuildCurrency))));
    EXPECT_TRUE(Last().authorization.empty());
}

TEST_F(GuildWebServicesTest, SkillLevelsAndMemberRecordsChangeOnlyWithTheSecret)
{
    service.AddRow("guild-skill-requirement",
                   R"({"dataId":"gs_attack","level":3,"requiredSkillPoint":2,"requiredGuildFund":500})");
    // Two clients of one type, with and without the secret. Nobody signs in during this test, so
    // the secret alone decides which changes are accepted.
    auto server = AddClient<GuildActivityRestClient>();
    auto client = AddClient<GuildActivityRestClient>(false);

    // Skill id and level together select the requirement, and both become path segments.
    const auto requirement = Finish(client->GetGuildSkillLevelUpRequirement("gs_attack", 3));
    EXPECT_EQ(Last().target, "/guild-activity/skill-level-up-requirements/gs_attack/3");
    EXPECT_EQ(requirement.Content().requiredGuildFund, 500);
    EXPECT_EQ(requirement.Content().requiredSkillPoint, 2);

    const auto raised = Finish(server->IncreaseGuildSkillLevel({12, "gs_attack"}));
    EXPECT_FALSE(Failed(raised));
    EXPECT_EQ(Last().body, R"({"guildId":12,"dataId":"gs_attack"})");
    EXPECT_EQ(Last().apiKey, "plomby");
    EXPECT_TRUE(Last().authorization.empty());
    // No level was stored before, so the first raise creates the row at level 1. The comparison
    // covers the full list and the exact text, so an extra row or another field order would fail
    // it.
    EXPECT_EQ(service.Rows("guild-skill-level"),
              std::vector<std::string>{R"({"guildId":12,"dataId":"gs_attack","level":1})"});
    // The same raise from the client without the secret is refused.
    EXPECT_TRUE(Failed(Finish(client->IncreaseGuildSkillLevel({12, "gs_attack"}))));
    EXPECT_TRUE(Last().apiKey.empty());

    // No record for c1 was seeded, so the PATCH creates one. Of the numbers, 12 is the guild, 9
    // the shared experience and 40 the fund.
    const auto changed = Finish(server->ChangeCharacterGuildActivity({"c1", 12, 9, 30, 40}));
    EXPECT_EQ(Last().method, "PATCH");
    EXPECT_EQ(Last().target, "/guild-activity/character");
    EXPECT_EQ(changed.Content().guildFund, 40);
    // Reading the record back works without the secret; only the change needs it.
    EXPECT_EQ(Finish(client->GetCharacterGuildActivity("c1")).Content().sharedGuildExp, 9);
}

TEST_F(GuildWebServicesTest, AGuildRewardOpensAtItsLevelAndIsClaimedOnce)
{
    const std::string userId = SignIn("guild-reward-1");
    service.AddRow("character-guild-activity", R"({"characterId":"c9","guildId":12})");
    // At guild level 2 the reward for level 2 is open and the one for level 5 is not.
    service.AddRow("guild-level", R"({"guildId":12,"level":2})");
    service.AddRow("guild-reward", R"({"tableId":"t1","guildLevel":2,"title":"Two","mailTitle":"Level two",
        "hardCurrency":3,"items":""})");
    service.AddRow("guild-reward", R"({"tableId":"t1","guildLevel":5,"title":"Five"})");
    auto rewarding = AddClient<GuildRewardingRestClient>(false);

    const auto info = Finish(rewarding->GetGuildRewardingInformation("t1", "c9"));
    EXPECT_EQ(Last().target, "/guild-rewardining/t1/c9");
    EXPECT_TRUE(Last().authorization.starts_with("Bearer "));
    ASSERT_EQ(info.Content().rewards.size(), 2u);
    EXPECT_TRUE(info.Content().rewards[0].canClaim);
    EXPECT_FALSE(info.Content().rewards[1].canClaim);

    const auto claimed = Finish(rewarding->ClaimGuildRewards({"t1", 2, "c9"}));
    EXPECT_EQ(Last().body, R"({"tableId":"t1","rewardLevel":2,"characterId":"c9"})");
    ASSERT_FALSE(Failed(claimed));
    // The claim answers with the updated table, so the claimed state is visible without another
    // request.
    EXPECT_TRUE(claimed.Content().rewards[0].isClaimed);
    // The mail is headed by the row's mailTitle, not by its title "Two".
    EXPECT_EQ(service.Mails().back().title, "Level two");
    EXPECT_EQ(service.Mails().back().receiverId, userId);
    // Two different refusals: level 2 has already been claimed, and level 5 lies above the guild's
    // level 2.
    EXPECT_TRUE(Failed(Finish(rewarding->ClaimGuildRewards({"t1", 2, "c9"}))));
    EXPECT_TRUE(Failed(Finish(rewarding->ClaimGuildRewards({"t1", 5, "c9"}))));
    // Both reward rows belong to table t1, so the list for the character holds one table.
    const auto all = Finish(rewarding->GetAllGuildRewardingInformation("c9"));
    EXPECT_EQ(Last().target, "/guild-rewardining/c9");
    ASSERT_EQ(all.Content().size(), 1u);
    EXPECT_TRUE(all.Content()[0].rewards[0].isClaimed);
}

TEST_F(GuildWebServicesTest, UnlockableContentsAreTheOwnersAndChangedByServerRoles)
{
    const std::string userId = SignIn("unlock-1");
    auto server = AddClient<UnlockableContentRestClient>();
    auto client = AddClient<UnlockableContentRestClient>(false);

    // Skin is sent as type 7, which also appears in the paths below.
    const UnlockableContent skin{UnlockableContentType::Skin, 12, 3, false};
    const auto upserted = Finish(server->UpsertUserUnlockContentProgression(userId, skin));
    EXPECT_EQ(Last().target, "/unlockable-content/upsert/" + userId);
    EXPECT_EQ(Last().body, R"({"type":7,"dataId":12,"progression":3,"unlocked":false})");
    EXPECT_EQ(Last().apiKey, "plomby");
    EXPECT_EQ(upserted.Content(), skin);
    // An upsert stores the progression as given, while a change adds to it: 3 + 2 = 5. The same
    // call switches unlocked to true.
    const auto changed = Finish(server->ChangeUserUnlockContentProgression(
        userId, UnlockableContent{UnlockableContentType::Skin, 12, 2, true}));
    EXPECT_EQ(Last().target, "/unlockable-content/change-progression/" + userId);
    EXPECT_EQ(changed.Content().progression, 5);
    EXPECT_TRUE(changed.Content().unlocked);
    // A change needs an existing record. No pet was ever upserted, so this fails, and the later
    // list of pets is still empty.
    EXPECT_TRUE(Failed(Finish(server->ChangeUserUnlockContentProgression(
        userId, UnlockableContent{UnlockableContentType::Pet, 1, 1, false}))));

    // The owner routes take the player from the token, so the path holds only type and data id.
    // The user routes for servers name the player in the path.
    const auto mine = Finish(client->GetUserUnlockContent(UnlockableContentType::Skin, 12));
    EXPECT_EQ(Last().target, "/unlockable-content/owner/7/12");
    EXPECT_TRUE(Last().authorization.starts_with("Bearer "));
    EXPECT_TRUE(Last().apiKey.empty());
    EXPECT_TRUE(mine.Content().unlocked);
    EXPECT_EQ(Finish(client->GetUserUnlockContents(UnlockableContentType::Skin)).Content().size(), 1u);
    EXPECT_EQ(Last().target, "/unlockable-content/owner/7");
    EXPECT_EQ(Finish(client->GetAllUserUnlockContents()).Content().size(), 1u);
    // A client without the secret is refused on the server route, although it is signed in as the
    // very user it asks about.
    EXPECT_TRUE(Failed(Finish(client->GetUserUnlockContentForServer(userId, UnlockableContentType::Skin, 12))));
    EXPECT_EQ(Last().apiKey, "");  // a client role holds no secret

    // The parentheses around the expected value are needed: without them the macro would split it
    // at the commas between the braces.
    EXPECT_EQ(Finish(server->GetUserUnlockContentForServer(userId, UnlockableContentType::Skin, 12)).Content(),
              (UnlockableContent{UnlockableContentType::Skin, 12, 5, true}));
    EXPECT_EQ(Last().target, "/unlockable-content/user/" + userId + "/7/12");
    EXPECT_EQ(Finish(server->GetUserUnlockContentsForServer(userId, UnlockableContentType::Pet)).Content().size(), 0u);
    EXPECT_EQ(Last().target, "/unlockable-content/user/" + userId + "/6");
    EXPECT_EQ(Finish(server->GetAllUserUnlockContentsForServer(userId)).Content().size(), 1u);

    // Here dataId is text, unlike the numeric data id of the progression records above.
    service.AddRow("unlockable-rarity", R"({"type":7,"dataId":"skin_red","rarity":2,"tag":"t","skinShard":4,
        "items":"","unlockableContents":"","extra":""})");
    const auto rarity = Finish(server->GetUnlockableContentRarityForServer());
    // The call has no arguments but is a POST with an empty JSON object as its body.
    EXPECT_EQ(Last().method, "POST");
    EXPECT_EQ(Last().body, "{}");
    ASSERT_EQ(rarity.Content().size(), 1u);
    EXPECT_EQ(rarity.Content()[0].skinShard, 4);
    EXPECT_EQ(rarity.Content()[0].dataId, "skin_red");
}

TEST_F(GuildWebServicesTest, PartyRecordsAreReadByRoomOrMemberWithTheSecret)
{
    // The room id holds a space and a slash on purpose, so that it only arrives whole if the
    // client encodes it.
    service.AddRow("party", R"({"id":"room 1/a","leaderId":"c1","settings":"{\"shareExp\":true}",
        "members":[{"id":1,"roomId":"room 1/a","characterId":"c1","userId":"u1"},
                   {"id":2,"roomId":"room 1/a","characterId":"c2","userId":"u2"}]})");
    auto server = AddClient<PartyMatchMakingRestClient>();

    const auto party = Finish(server->GetPartyData("room 1/a"));
    EXPECT_EQ(Last().target, "/party-match-making/room%201%2Fa");
    EXPECT_EQ(Last().apiKey, "plomby");
    ASSERT_TRUE(party.HasContent());
    // The settings come through as the JSON text itself; the client does not parse them.
    EXPECT_EQ(party.Content().settings, R"({"shareExp":true})");
    ASSERT_EQ(party.Content().members.size(), 2u);
    EXPECT_EQ(party.Content().members[1].characterId, "c2");
    // u2 is the second member, not the leader, so the lookup goes through the member list.
    EXPECT_EQ(Finish(server->GetPartyDataByUser("u2")).Content().leaderId, "c1");
    EXPECT_EQ(Last().target, "/party-match-making/user/u2");
    const auto none = Finish(server->GetPartyDataByUser("u3"));
    EXPECT_TRUE(Failed(none));
    EXPECT_EQ(none.ResponseCode(), 404);
    // The room exists, so this failure comes from the missing secret and not from a missing party.
    EXPECT_TRUE(Failed(Finish(AddClient<PartyMatchMakingRestClient>(false)->GetPartyData("room 1/a"))));
}

// Every string parameter of these clients stays inside its own path segment, and "." or ".." is refused unsent.
TEST_F(GuildWebServicesTest, HostileParametersStayInTheirSegment)
{
    SignIn("hostile-1");
    auto activity = AddClient<GuildActivityRestClient>();
    auto donation = AddClient<GuildDonationRestClient>();
    auto rewarding = AddClient<GuildRewardingRestClient>();
    auto unlockable = AddClient<UnlockableContentRestClient>();
    auto party = AddClient<PartyMatchMakingRestClient>();
    // Each part could change the meaning of a path: ../ climbs a level, ? and & form a query, and
    // # begins a fragment. The space and the é check the encoding of characters that may not stand
    // in a URL as they are.
    const std::string hostile = "../x?y=1&z#w é";
    // The dots stay as they are because URLs allow them unencoded. The é turns into its two UTF-8
    // bytes, C3 and A9, so this source has to be read as UTF-8.
    const std::string encoded = "..%2Fx%3Fy%3D1%26z%23w%20%C3%A9";
    struct Case {
        std::function<bool(const std::string&)> failed;  ///< Calls with the parameter; true on an error result.
        std::string target;
    };
    // The parameter is generic because each client call returns a task with its own result type.
    // The task is moved on into Finish.
    const auto failed = [this](auto task) { return Failed(Finish(std::move(task))); };
    // Each case pairs a call with the path expected before its parameter. The lambdas capture the
    // clients by reference, which holds because they run only inside this test.
    const std::vector<Case> cases{
        {[&](const std::string& v) { return failed(activity->GetCharacterGuildActivity(v)); },
         "/guild-activity/character/"},
        {[&](const std::string& v) { return failed(activity->GetGuildSkillLevelUpRequirement(v, 1)); },
         "/guild-activity/skill-level-up-requirements/"},
        {[&](const std::string& v) { return failed(donation->GetTodayDonationables(v)); },
         "/guild-donation/today-donationable/"},
        {[&](const std::string& v) { return failed(rewarding->GetAllGuildRewardingInformation(v)); },
         "/guild-rewardining/"},
        {[&](const std::string& v) { return failed(rewarding->GetGuildRewardingInformation(v, "c")); },
         "/guild-rewardining/"},
        {[&](const std::string& v) { return failed(unlockable->GetAllUserUnlockContentsForServer(v)); },
         "/unlockable-content/user/"},
        {[&](const std::string& v) { return failed(unlockable->UpsertUserUnlockContentProgression(v, {})); },
         "/unlockable-content/upsert/"},
        {[&](const std::string& v) { return failed(party->GetPartyData(v)); }, "/party-match-making/"},
        {[&](const std::string& v) { return failed(party->GetPartyDataByUser(v)); }, "/party-match-making/user/"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.target);
        // The outcome is ignored: whether a record is found doesn't matter here, only the target
        // that was sent.
        one.failed(hostile);
        // Only the start is compared, since some calls add further segments after the parameter,
        // such as the skill level.
        EXPECT_TRUE(Last().target.starts_with(one.target + encoded)) << Last().target;
        // Counted after the first call, so that the check below covers the two refused values
        // alone.
        const std::size_t sent = service.Requests().size();
        // Encoding can't help with these two: dots stay unencoded, and a segment made only of one
        // or two dots is dropped or resolved when a URL is normalized.
        for (const char* refused : {".", ".."})
            EXPECT_TRUE(one.failed(refused));
        EXPECT_EQ(service.Requests().size(), sent);
    }
}

// A success status whose answer is cut short, is no JSON or has the wrong shape gives no content, never an empty one.
TEST_F(GuildWebServicesTest, AnUnreadableAnswerIsNoContent)
{
    SignIn("broken-1");
    auto donation = AddClient<GuildDonationRestClient>();
    auto unlockable = AddClient<UnlockableContentRestClient>();
    // Only the common start of the message is given, because the text after it is the body, which
    // differs from round to round.
    Engine::Testing::ExpectLoggedError("Can't deserialize content");
    // The last body is valid JSON, but Donate expects an object and the content list expects
    // objects rather than numbers.
    for (const char* body : {R"({"characterGuildActivity":{"characterId":"c9","guild)", "<html>502</html>", "[1,2]"}) {
        SCOPED_TRACE(body);
        service.AddRow("broken", R"({"path":"/guild-donation/donate","body":)" + Quoted(body) + "}");
        const auto donated = Finish(donation->Donate({"c9", 3}));
        // HasContent is checked rather than Failed, because the status itself reports success.
        EXPECT_FALSE(donated.HasContent());
        service.AddRow("broken", R"({"path":"/unlockable-content","body":)" + Quoted(body) + "}");
        // A list is the riskier case: an unreadable answer taken for an empty list would look like
        // a player who owns nothing.
        EXPECT_FALSE(Finish(unlockable->GetAllUserUnlockContents()).HasContent());
    }
}

}  // namespace
}  // namespace Korvane
