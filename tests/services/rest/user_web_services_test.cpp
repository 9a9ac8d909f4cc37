#include "services/rest/gate_rest_client.h"
#include "services/rest/mail_rest_client.h"
#include "services/rest/service_utils.h"
#include "services/rest/user_rest_client.h"

#include "engine/device/environment.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "game/instance/game_instance.h"
#include "services/mmo/config/config_manager.h"

#include "support/engine_test.h"
#include "support/logged_errors.h"
#include "support/services/database_service.h"
#include "support/services/user_service_stand_in.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Korvane {
namespace {

using namespace std::chrono_literals;
using Engine::Testing::StandInChannel;
using Engine::Testing::StandInMail;
using Engine::Testing::StandInRequest;
using Engine::Testing::UserServiceStandIn;

class UserWebServicesTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The service has to be running before its address is read for the clients below.
        service.Start();
        Engine::SceneObject& object = Engine::CreateObject("Services");
        gate = Engine::RefTo(object.AddComponent<GateRestClient>());
        mail = Engine::RefTo(object.AddComponent<MailRestClient>());
        user = Engine::RefTo(object.AddComponent<UserRestClient>());
        for (BaseMMORestClient* client :
             {static_cast<BaseMMORestClient*>(gate.Get()), static_cast<BaseMMORestClient*>(mail.Get()),
              static_cast<BaseMMORestClient*>(user.Get())})
            client->apiUrl = service.Url() + "/";
        mail->appSecret = "plomby";
        user->appSecret = "plomby";
        gate->appSecret = "plomby";
    }
    void TearDown() override
    {
        // The token is set through a static call rather than on a fixture object, so it is cleared
        // here to keep one test's player from being signed in during the next.
        GameInstance::SetAccessToken(std::nullopt);
        EngineTest::TearDown();
    }

    template <class T>
    T Finish(Engine::Task<T> task)
    {
        // The wait is bounded, so a request that never completes cannot keep the loop running for
        // ever.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!task.IsDone() && std::chrono::steady_clock::now() < deadline) {
            // Frames are stepped on this thread while the request is under way; the short sleep
            // keeps the loop from spinning between them.
            StepFrame();
            std::this_thread::sleep_for(1ms);
        }
        return task.GetResult();
    }
    /// Signs a new guest in against the stand-in and keeps its token as the game instance does.
    std::string SignIn(const std::string& udid)
    {
        // The id goes into the JSON text unescaped, so callers must pass one without quotes or
        // backslashes.
        const std::string body = R"({"udid":")" + udid + R"("})";
        auto result = Finish(RestClient::Post(service.Url() + "/auth/login-guest",
                                              RestClient::RequestContent{"application/json", body}, "",
                                              RestClient::BearerAuthHeaderSettings));
        const Engine::Value tokens = Engine::Json::Parse(result.StringContent());
        GameInstance::SetAccessToken(std::string(*tokens.Find("accessToken")->TryString()));
        return std::string(*tokens.Find("userId")->TryString());
    }
    StandInRequest Last() const { return service.Requests().back(); }

    UserServiceStandIn service;
    Engine::Ref<GateRestClient> gate;
    Engine::Ref<MailRestClient> mail;
    Engine::Ref<UserRestClient> user;
};

TEST_F(UserWebServicesTest, GateQueriesKeepTheirOrderAndLeaveOutAbsentTexts)
{
    service.AddChannel(StandInChannel{.channelId = "lobby-1", .tag = "eu", .publicPort = 7001, .type = 0});
    service.AddChannel(StandInChannel{
        .channelId = "game-1", .title = "Docks", .tag = "t", .publicPort = 7002, .password = "pw", .type = 1});
    // Each case holds a callable instead of a started task, so its request is sent only when the
    // loop reaches it and Last() belongs to that case.
    struct Case {
        std::function<Engine::Task<GateRestClient::Result<GateRestClient::ChannelList>>()> call;
        const char* target;
        std::size_t count;
    };
    // An absent text drops its parameter, while an empty one is still sent as "tag=" and matches
    // no lobby here, since the only one is tagged "eu". In the third case the single game tagged
    // "t" is passed over by skip=10, giving 0; in the fourth the title "Do" finds "Docks", giving
    // 1.
    const std::vector<Case> cases = {
        {[&] { return gate->GetLobbies(std::nullopt, 0, 20); }, "/gate/lobby?skip=0&take=20", 1},
        {[&] { return gate->GetLobbies(std::string(), 0, 20); }, "/gate/lobby?tag=&skip=0&take=20", 0},
        {[&] { return gate->GetGames(std::string("t"), std::nullopt, 10, 10); }, "/gate/game?tag=t&skip=10&take=10", 0},
        {[&] { return gate->GetGames(std::string("t"), std::string("Do"), 0, 5); },
         "/gate/game?tag=t&title=Do&skip=0&take=5", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const auto result = Finish(c.call());
        EXPECT_EQ(Last().target, c.target);
        EXPECT_TRUE(Last().authorization.empty());
        ASSERT_TRUE(result.HasContent());
        EXPECT_EQ(result.Content().size(), c.count);
    }
    const auto game = Finish(gate->GetGame("game-1"));
    ASSERT_TRUE(game.HasContent());
    EXPECT_FALSE(game.Content().IsOpen());  // a marker, never the password itself
    EXPECT_EQ(game.Content().password, "***");
    EXPECT_EQ(game.Content().publicPort, 7002);
    Finish(gate->GetGame(""));
    EXPECT_EQ(Last().target, "/gate/game/");
    // Only one channel of type 0 was added, so the random choice has a single possible outcome.
    const auto lobby = Finish(gate->GetRandomedLobby());
    EXPECT_EQ(lobby.Content().channelId, "lobby-1");
    EXPECT_TRUE(lobby.Content().IsOpen());

    // The server kind sends the bare secret.
    Finish(gate->IsPlayable("u9"));
    EXPECT_EQ(Last().apiKey, "plomby");
    EXPECT_TRUE(Last().authorization.empty());
}

TEST_F(UserWebServicesTest, ARandomLobbyWithNoneRunningIsAnError)
{
    const auto none = Finish(gate->GetRandomedLobby());
    EXPECT_TRUE(RestClientResultExtensions::IsError(none));
    EXPECT_EQ(none.Error(), "No lobby is running");
}

TEST_F(UserWebServicesTest, MailRoundTripsWithThePlayersTokenAndTheServersSecret)
{
    // Signing in comes first because the mail must be addressed to the user id that the service
    // hands out.
    const std::string userId = SignIn("device-1");
    service.AddMail(StandInMail{.senderName = "Ops", .receiverId = userId, .title = "Welcome", .softCurrency = 5});
    const auto list = Finish(mail->GetMails());
    ASSERT_TRUE(list.HasContent());
    ASSERT_EQ(list.Content().mails.size(), 1u);
    EXPECT_EQ(list.Content().mails[0].title, "Welcome");
    EXPECT_EQ(DateTimeTicks(list.Content().mails[0].sentTime), 639'343'080'000'000'000);
    EXPECT_TRUE(Last().authorization.starts_with("Bearer "));
    const std::uint64_t id = list.Content().mails[0].id;
    EXPECT_EQ(Finish(mail->CountUnreadMails()).Content().count, 1);
    // Reading is what moves the unread count from 1 to 0; listing the mail above left it unread.
    EXPECT_TRUE(Finish(mail->ReadMail(id)).Content().isRead);
    EXPECT_EQ(Finish(mail->CountUnreadMails()).Content().count, 0);

    // Claiming is a server call: although a player's token is set, the request carries the secret
    // and no authorization. The path names the user first, then the mail.
    const auto claimed = Finish(mail->ClaimMail(id, userId));
    EXPECT_EQ(Last().target, "/mail/claim/" + userId + "/" + std::to_string(id));
    EXPECT_EQ(Last().body, "{}");
    EXPECT_EQ(Last().apiKey, "plomby");
    EXPECT_TRUE(Last().authorization.empty());
    EXPECT_EQ(claimed.Content().softCurrency, 5);

    // Deletion comes last, as the steps above need the mail to exist.
    Finish(mail->DeleteMails());
    EXPECT_EQ(Last().method, "DELETE");
    EXPECT_EQ(Last().target, "/mail/");
    EXPECT_TRUE(Finish(mail->GetMails()).Content().mails.empty());
}

TEST_F(UserWebServicesTest, PathParametersCannotSteerARequestElsewhere)
{
    const std::string userId = SignIn("device-2");
    struct Case {
        const char* receiver;
        const char* target;
    };
    // Reserved characters are percent-encoded, so the whole text stays one path segment: "/"
    // becomes %2F, and "?" and "#" cannot start a query or fragment. Text outside ASCII is encoded
    // per UTF-8 byte, so "é" gives %C3%A9.
    for (const Case& c :
         {Case{"a/../../auth/logout", "/mail/claimable/a%2F..%2F..%2Fauth%2Flogout"},
          Case{"x?y=1&z#w", "/mail/claimable/x%3Fy%3D1%26z%23w"}, Case{"é ö", "/mail/claimable/%C3%A9%20%C3%B6"},
          Case{"u1", "/mail/claimable/u1"}, Case{"", "/mail/claimable/"}}) {
        SCOPED_TRACE(c.receiver);
        Finish(mail->GetClaimableMails(c.receiver));
        EXPECT_EQ(Last().target, c.target);
    }
    // "." and ".." would leave the endpoint: nothing is sent.
    const std::size_t sent = service.Requests().size();
    // Dots are unreserved characters that encoding leaves as they are, so these two values need a
    // refusal of their own. Both the mail and the user client are tried.
    for (const char* refused : {".", ".."}) {
        const auto result = Finish(mail->ClaimMails(refused));
        EXPECT_TRUE(RestClientResultExtensions::IsError(result));
        EXPECT_EQ(result.Error(), BaseMMORestClient::RefusedPathParameterError);
        EXPECT_FALSE(result.HasContent());
        const auto handle = Finish(user->GetUserHandle(refused));
        EXPECT_TRUE(RestClientResultExtensions::IsError(handle));
    }
    // An unchanged count shows that the errors arose in the client and not from a reply.
    EXPECT_EQ(service.Requests().size(), sent);
}

TEST_F(UserWebServicesTest, ASendersHandleIsTheOneTheDatabaseKeeps)
{
    const std::string userId = SignIn("device-6");
    const std::string token = GameInstance::AccessToken().value_or("");
    Korvane::Testing::DatabaseServiceStandIn database;
    // The callback holds a reference to the local database, while the service belongs to the
    // fixture and outlives it. That is why it is replaced at the end of the test.
    service.UseHandlesOf([&database](const std::string& id) { return database.Row("userHandles", id); });
    // Until the lobby makes it in the database the user has none; the service makes none up.
    const auto before = Finish(user->GetUserHandle(userId));
    EXPECT_TRUE(RestClientResultExtensions::IsError(before));
    EXPECT_EQ(before.ResponseCode(), 404);
    database.AddRow("userHandles", R"({"id":")" + userId +
                                       R"(","handleName":"Rook","level":7,"exp":3,"iconDataId":11,)"
                                       R"("frameDataId":12,"titleDataId":13})");
    // Asking by id sends no authorization, whereas the call without an id relies on the token to
    // say whose handle is meant. Both must give the same row.
    const auto other = Finish(user->GetUserHandle(userId));
    EXPECT_TRUE(Last().authorization.empty());
    const auto own = Finish(user->GetUserHandle());
    EXPECT_EQ(Last().authorization, "Bearer " + token);
    for (const auto* handle : {&other, &own}) {
        ASSERT_TRUE(handle->HasContent());
        const UserHandleData& read = handle->Content();
        EXPECT_EQ(read.id, userId);
        EXPECT_EQ(read.handleName, "Rook");
        EXPECT_EQ(read.level, 7);
        EXPECT_EQ(read.exp, 3);
        EXPECT_EQ(read.iconDataId, 11);
        EXPECT_EQ(read.frameDataId, 12);
        EXPECT_EQ(read.titleDataId, 13);
    }
    service.UseHandlesOf({});
}

TEST_F(UserWebServicesTest, CombatCountersThatAreNotSetStayOutAndUnset)
{
    const std::string userId = SignIn("device-3");
    UserRestClient::UserCombatStatDto kill;
    kill.userId = userId;
    // One counter is set to 1, one to 0 and the rest are left unset. Zero counts as set and is
    // sent; the unset ones do not appear in the body.
    kill.monsterKills = 1;
    kill.monsterHeadshots = 0;
    Finish(user->IncreaseUserCombatStat(kill));
    EXPECT_EQ(Last().body, R"({"userId":")" + userId + R"(","monsterKills":1,"monsterHeadshots":0})");
    const auto stats = Finish(user->GetUserCombatStat());
    ASSERT_TRUE(stats.HasContent());
    EXPECT_EQ(stats.Content().monsterKills, 1);
    // A counter that was never sent reads back as absent, not as 0.
    EXPECT_FALSE(stats.Content().playerKills.has_value());
    EXPECT_TRUE(Last().authorization.starts_with("Bearer "));
}

TEST_F(UserWebServicesTest, ServerRolesTakeTheFileThenTheEnvironmentAndClientsHoldNoSecret)
{
    UserRestClient& server = *user;
    // Drops the fixture's secret, so the value checked next must come from the configuration step.
    server.appSecret.clear();
    server.ReadAndApplyServerConfig();  // no file here: the default secret, the authored address
    EXPECT_EQ(server.appSecret, BaseMMORestClient::DefaultAppSecret);
    EXPECT_EQ(server.apiUrl, service.Url() + "/");
    Engine::ProcessEnvironment::Set("userApiUrl", "http://127.0.0.1:1/");
    Engine::ProcessEnvironment::Set("userAppSecret", "from-environment");
    server.ReadAndApplyServerConfig();
    // The values are already applied to the client, so the variables are removed before the checks
    // and do not reach later tests in this process.
    Engine::ProcessEnvironment::Unset("userApiUrl");
    Engine::ProcessEnvironment::Unset("userAppSecret");
    EXPECT_EQ(server.apiUrl, "http://127.0.0.1:1/");
    EXPECT_EQ(server.appSecret, "from-environment");

    // A client's components have no secret, so a server call sends no key at all.
    Engine::SceneObject& object = Engine::CreateObject("Client");
    GateRestClient& client = object.AddComponent<GateRestClient>();
    // This address has no trailing slash, unlike the fixture's, yet the target below still has
    // exactly one slash before "gate".
    client.apiUrl = service.Url();
    EXPECT_TRUE(client.appSecret.empty());
    Finish(client.IsPlayable("u1"));
    EXPECT_TRUE(Last().apiKey.empty());
    EXPECT_EQ(Last().target, "/gate/playable/u1");
}

TEST(ServiceUtilsTest, GetMailMultipliesEveryAmountAndGetRewardsAppends)
{
    MailRestClient::ClaimableMailDto block;
    block.id = 0;
    block.softCurrency = 10;
    // Data id 7 with amount 2; a multiplier of 3 turns the amount into 6.
    block.currencies = "7:2";
    block.items = "";
    block.unlockableContents = "7:12:1:True";
    struct Case {
        std::int32_t multiplier;
        std::int64_t soft;
        std::int32_t currency;
        std::int32_t progression;
    };
    // A multiplier of 0 zeroes the amounts but keeps the entries, so both lists still have one
    // element.
    for (const Case& c : {Case{3, 30, 6, 3}, Case{0, 0, 0, 0}, Case{1, 10, 2, 1}}) {
        SCOPED_TRACE(c.multiplier);
        const Mail mail = ServiceUtils::GetMail(block, c.multiplier);
        EXPECT_EQ(mail.Id, "0");
        EXPECT_EQ(mail.UserCurrencies.softCurrency, c.soft);
        ASSERT_EQ(mail.Currencies().size(), 1u);
        EXPECT_EQ(mail.Currencies()[0].amount, c.currency);
        ASSERT_EQ(mail.UnlockableContents().size(), 1u);
        EXPECT_EQ(mail.UnlockableContents()[0].progression, c.progression);
        EXPECT_TRUE(mail.Items().empty());
    }
    // A huge multiplier wraps as the service's integers do; it is never undefined.
    block.softCurrency = std::numeric_limits<std::int64_t>::max();
    // Twice 2^63 - 1 is 2^64 - 2, which is -2 in 64-bit two's complement.
    EXPECT_EQ(ServiceUtils::GetMail(block, 2).UserCurrencies.softCurrency, -2);

    const MailRestClient::ClaimableMailDto missing;  // absent texts count as empty
    EXPECT_TRUE(ServiceUtils::GetMail(missing, 1).Currencies().empty());

    block.softCurrency = 1;
    const std::vector<Mail> mails{ServiceUtils::GetMail(block, 1), ServiceUtils::GetMail(block, 2)};
    UserCurrencies totals;
    // Starts with an entry that must be gone afterwards: the outputs are emptied before the mails'
    // rewards are added.
    std::vector<CharacterCurrency> currencies{CharacterCurrency{1, 1}};
    const std::vector<CharacterCurrency> held = currencies;
    std::vector<UnlockableContent> contents;
    std::vector<CharacterItem> items;
    ServiceUtils::GetRewards(mails, totals, currencies, contents, items);
    // The two mails bring 1 × 1 and 1 × 2. Their currencies share data id 7 but stay two entries,
    // as equal ids are not merged.
    EXPECT_EQ(totals.softCurrency, 3);
    ASSERT_EQ(currencies.size(), 2u);
    EXPECT_EQ(currencies[0].dataId, 7);
    EXPECT_EQ(currencies[1].dataId, 7);
    // With no mails the call still resets the outputs, so totals and lists from the previous call
    // do not linger.
    ServiceUtils::GetRewards(std::vector<Mail>{}, totals, currencies, contents, items);
    EXPECT_EQ(totals, UserCurrencies{});
    EXPECT_TRUE(currencies.empty());
    EXPECT_EQ(held.size(), 1u);
}

TEST(ServiceUtilsTest, DateTimesBecomeTicksAsWritten)
{
    // Absent and unreadable texts both give 0, the same value as the first instant of year 1, so 0
    // alone does not tell them apart.
    EXPECT_EQ(DateTimeTicks(std::nullopt), 0);
    EXPECT_EQ(DateTimeTicks(std::string("0001-01-01T00:00:00")), 0);
    EXPECT_EQ(DateTimeTicks(std::string("0001-01-02")), 864'000'000'000);
    // 730,179 days, 29 February 2000 included, make 630,874,656,000,000,000 ticks, and the half
    // second adds 5,000,000. The "Z" shifts nothing.
    EXPECT_EQ(DateTimeTicks(std::string("2000-03-01T00:00:00.5Z")), 630'874'656'005'000'000);
    EXPECT_EQ(DateTimeTicks(std::string("not a date")), 0);
}

}  // namespace
}  // namespace Korvane
