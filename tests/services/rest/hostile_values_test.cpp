/*
 * Checks that untrusted text handed to the REST clients comes out as one percent-encoded piece of
 * the request target. Both tests build tables of cases, each pairing a client call with the target
 * text expected around the value, and hand them to one shared routine that tries each hostile
 * value and compares the last request the service received. A second server runs beside the
 * configured one, so that a value holding a full address would be noticed if a client followed it.
 * The fixture signs a player in first, because the expected bearer token is part of the
 * comparison.
 */
#include "services/rest/battle_pass_rest_client.h"
#include "services/rest/daily_rewarding_rest_client.h"
#include "services/rest/exchange_rest_client.h"
#include "services/rest/gacha_rest_client.h"
#include "services/rest/gate_rest_client.h"
#include "services/rest/guild_rest_clients.h"
#include "services/rest/iap_shop_rest_client.h"
#include "services/rest/mail_rest_client.h"
#include "services/rest/mission_rest_client.h"
#include "services/rest/shop_rest_client.h"
#include "services/rest/subscription_rest_client.h"
#include "services/rest/unlockable_content_rest_client.h"
#include "services/rest/user_rest_client.h"

#include "web_service_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Korvane {
namespace {

using Testing::WebServiceTest;

// Values from players or peers ("/", "..", "?", "&", "#", spaces, non-ASCII, another address) in a path parameter or
// a query value of any service: each reaches only its own endpoint of the configured service, encoded once, with the
// token or secret of that call; "." and ".." as a path parameter send nothing.
class HostileValuesTest : public WebServiceTest {
protected:
    // The base fixture is set up first, then the second server, whose address Hostile() needs.
    // Signing in has to come before the access token is read, since the expected header text is
    // completed from it.
    void SetUp() override
    {
        WebServiceTest::SetUp();
        elsewhere.Start();
        // Holds just the scheme until the access token is appended below, so the finished text can
        // be compared with the whole Authorization header.
        token = "Bearer ";
        SignIn("hostile-values");
        token += GameInstance::AccessToken().value_or("");
    }
    // Undoes the setup in reverse: the second server stops before the base fixture is torn down.
    void TearDown() override
    {
        elsewhere.Stop();
        WebServiceTest::TearDown();
    }

    /// The values tried, each with its text once percent-encoded.
    std::vector<std::pair<std::string, std::string>> Hostile() const
    {
        // A complete address of the second server, with a path that would be a real request if a
        // client took the value for a URL.
        const std::string address = elsewhere.Url() + "/auth/logout";
        std::string encodedAddress;
        for (const char c : address)
            encodedAddress += c == ':' ? std::string("%3A") : c == '/' ? std::string("%2F") : std::string(1, c);
        // The pairs cover different mistakes. The first would climb out of its segment and open a
        // query and a fragment. The second needs UTF-8 bytes encoded one by one, so "é" gives two
        // escapes. "%2F" must turn into "%252F", which shows that text already looking encoded is
        // encoded again and not passed through. The last holds characters that need no escape and
        // must arrive unchanged.
        return {{"../../auth/logout?x=1&y=2#z", "..%2F..%2Fauth%2Flogout%3Fx%3D1%26y%3D2%23z"},
                {"é ö+", "%C3%A9%20%C3%B6%2B"},
                {"%2F", "%252F"},
                {address, encodedAddress},
                {"plain-id_7.x~", "plain-id_7.x~"}};
    }

    /// One operation: sends with the value (true for an error result), and the target around the value.
    struct Case {
        // The returned flag is ignored while the hostile values are tried, where the recorded
        // request is what counts; the check of "." and ".." relies on it.
        std::function<bool(const std::string&)> call;
        // The expected target is before + encoded value + after, so a value in the middle of a
        // path, or followed by further query keys, fits the same comparison.
        std::string before;
        std::string after;
        std::string authorization;  ///< "user", "server" or "none"
    };
    static bool Failed(const RestClient::IResult& result) { return RestClientResultExtensions::IsError(result); }

    /// Every hostile value reaches the case's own target with its own authorisation, and nothing goes elsewhere.
    void ExpectEachStaysInPlace(const std::vector<Case>& cases)
    {
        for (const Case& one : cases) {
            SCOPED_TRACE(one.before);
            for (const auto& [value, encoded] : Hostile()) {
                SCOPED_TRACE(value);
                // Runs the request to its end, so that Last() below returns the request of this
                // value and not that of the one before.
                one.call(value);
                const Engine::Testing::StandInRequest sent = Last();
                EXPECT_EQ(sent.target, one.before + encoded + one.after);
                // A case marked "server" or "none" must send no bearer token although a player is
                // signed in.
                EXPECT_EQ(sent.authorization, one.authorization == "user" ? token : "");
                // The secret is expected for "server" cases alone; a "user" or "none" case that
                // sent it would fail here.
                EXPECT_EQ(sent.apiKey, one.authorization == "server" ? "plomby" : "");
            }
        }
        // Checked once after all cases, since the second server keeps its list of requests and one
        // stray request from any case would still be in it.
        EXPECT_TRUE(elsewhere.Requests().empty());
    }

    // Must stay without requests for the whole test; its address is one of the values tried.
    Engine::Testing::UserServiceStandIn elsewhere;
    std::string token;
};

// Covers values placed in the path. The hostile values must be sent in encoded form, while the two
// dot segments must be refused before sending, because percent-encoding leaves dots alone and URL
// handling may resolve such a segment away.
TEST_F(HostileValuesTest, PathParametersStayInTheirSegment)
{
    auto users = AddClient<UserRestClient>();
    auto subscriptions = AddClient<SubscriptionRestClient>();
    auto gate = AddClient<GateRestClient>();
    auto gacha = AddClient<GachaRestClient>();
    auto exchange = AddClient<ExchangeRestClient>();
    auto daily = AddClient<DailyRewardingRestClient>();
    auto unlockable = AddClient<UnlockableContentRestClient>();
    auto mail = AddClient<MailRestClient>();
    auto rewarding = AddClient<GuildRewardingRestClient>();
    // Takes the task as auto because the clients return tasks of different result types; each is
    // finished and reduced to the one flag that Case::call returns.
    const auto failed = [this](auto task) { return Failed(Finish(std::move(task))); };
    // The lambdas capture the clients by reference, so the table must not outlive this test body.
    // Numbers in the expected paths are the enumerators' values, such as 1 for Frame.
    const std::vector<Case> cases{
        {[&](const std::string& v) { return failed(users->GetUserCombatStat(v)); }, "/user/combat-stats/", "", "none"},
        {[&](const std::string& v) { return failed(users->GetUserHandle(v)); }, "/user/handle/", "", "none"},
        {[&](const std::string& v) { return failed(subscriptions->GetSubscribedSubscriptions(v)); },
         "/subscriptions/subscribed/", "", "server"},
        {[&](const std::string& v) { return failed(subscriptions->GetSubscribedSubscriptionIds(v)); },
         "/subscriptions/subscribed-ids/", "", "server"},
        {[&](const std::string& v) { return failed(subscriptions->GetSubscriptionContent(v)); },
         "/subscriptions/content/", "", "none"},
        {[&](const std::string& v) { return failed(gate->GetLobby(v)); }, "/gate/lobby/", "", "none"},
        {[&](const std::string& v) { return failed(gate->GetGame(v)); }, "/gate/game/", "", "none"},
        {[&](const std::string& v) { return failed(gate->IsPlayable(v)); }, "/gate/playable/", "", "server"},
        {[&](const std::string& v) { return failed(gacha->GetGacha(v)); }, "/gacha/", "", "user"},
        {[&](const std::string& v) { return failed(gacha->GetGachaData(v)); }, "/gacha/gachaId/", "", "server"},
        {[&](const std::string& v) { return failed(exchange->GetItemExchange(v)); }, "/exchange/item/", "", "none"},
        {[&](const std::string& v) { return failed(exchange->GetUnlockableExchange(UnlockableContentType::Frame, v)); },
         "/exchange/unlockable/1/", "", "none"},
        {[&](const std::string& v) { return failed(daily->GetDailyRewardingInformation(v)); }, "/daily-rewardining/",
         "", "user"},
        {[&](const std::string& v) { return failed(unlockable->ChangeUserUnlockContentProgression(v, {})); },
         "/unlockable-content/change-progression/", "", "server"},
        {[&](const std::string& v) {
             // The value sits in the middle of the path here: "plain-id_7.x~" with Skin gives
             // "/unlockable-content/user/plain-id_7.x~/7".
             return failed(unlockable->GetUserUnlockContentsForServer(v, UnlockableContentType::Skin));
         },
         "/unlockable-content/user/", "/7", "server"},
        {[&](const std::string& v) {
             // Two fixed segments follow the value, 6 for Pet and then the content id 12, so a
             // slash let through would shift both.
             return failed(unlockable->GetUserUnlockContentForServer(v, UnlockableContentType::Pet, 12));
         },
         "/unlockable-content/user/", "/6/12", "server"},
        {[&](const std::string& v) { return failed(mail->ClaimMail(42, v)); }, "/mail/claim/", "/42", "server"},
        {[&](const std::string& v) { return failed(mail->GetClaimableMail(42, v)); }, "/mail/claimable/", "/42",
         "server"},
        {[&](const std::string& v) { return failed(rewarding->GetGuildRewardingInformation("t1", v)); },
         "/guild-rewardining/t1/", "", "user"},
    };
    ExpectEachStaysInPlace(cases);
    for (const Case& one : cases) {
        SCOPED_TRACE(one.before);
        // Counted anew for each case, after the hostile values have added their own requests, so
        // the comparison below sees just the two refused calls.
        const std::size_t sent = service.Requests().size();
        for (const char* refused : {".", ".."})
            EXPECT_TRUE(one.call(refused));
        EXPECT_EQ(service.Requests().size(), sent) << "a refused parameter sends nothing";
    }
}

// Covers values placed in a query, where an unescaped "&" or "=" would add keys of its own. With
// "x=1&y=2" inside the value, the keys after it, such as skip and take, must still follow exactly
// once. The dot segments are not tried here, as they have no special meaning in a query.
TEST_F(HostileValuesTest, QueryValuesStayValuesOfTheirKey)
{
    auto shop = AddClient<ShopRestClient>();
    auto iap = AddClient<IAPShopRestClient>();
    auto missions = AddClient<MissionRestClient>();
    auto battlePass = AddClient<BattlePassRestClient>();
    auto gate = AddClient<GateRestClient>();
    auto exchange = AddClient<ExchangeRestClient>();
    const auto send = [this](auto task) { return Failed(Finish(std::move(task))); };
    // Where a case has text after the value, it proves that the value ended where it should.
    // GetGames puts the hostile value second, between a plain tag and the paging keys, so it has
    // neighbours on both sides.
    const std::vector<Case> cases{
        {[&](const std::string& v) { return send(shop->GetShops(v, 0, 50)); }, "/shop?tag=", "&skip=0&take=50", "user"},
        {[&](const std::string& v) { return send(iap->GetShops(v, 1, 5)); }, "/iap-shop?tag=", "&skip=1&take=5",
         "none"},
        {[&](const std::string& v) { return send(missions->GetMissionByTag(v)); }, "/quest?tag=", "", "user"},
        {[&](const std::string& v) { return send(battlePass->GetBattlePassSeasonal(v)); },
         "/battle-pass/seasonal?tableId=", "", "user"},
        {[&](const std::string& v) { return send(gate->GetLobbies(v, 0, 20)); }, "/gate/lobby?tag=", "&skip=0&take=20",
         "none"},
        {[&](const std::string& v) { return send(gate->GetGames(std::string("t"), v, 10, 10)); },
         "/gate/game?tag=t&title=", "&skip=10&take=10", "none"},
        {[&](const std::string& v) { return send(exchange->DeleteItemExchange(v)); }, "/exchange/item?dataId=", "",
         "server"},
        {[&](const std::string& v) { return send(exchange->DeleteUnlockableExchange(2, v)); },
         "/exchange/unlockable?type=2&dataId=", "", "server"},
    };
    ExpectEachStaysInPlace(cases);
}

}  // namespace
}  // namespace Korvane
