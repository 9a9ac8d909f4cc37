/*
 * Drives the authentication client against an HTTP server on the loopback interface and checks
 * both what is sent and how answers come back. A test routes the paths it needs, starts the
 * server, points the client's base address at it and hands each returned task to Finish, which
 * steps frames until the request is done. The access token is static state of GameInstance,
 * outside the scene, so the fixture clears it after each test.
 */
#include "services/mmo/auth/auth_rest_client.h"

#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "game/instance/game_instance.h"

#include "support/http/loopback_server.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace Korvane::MMO {
namespace {

using namespace std::chrono_literals;
using Engine::Testing::LoopbackReply;
using Engine::Testing::LoopbackServer;
using Engine::Testing::ReceivedRequest;

class AuthRestClientTest : public Engine::Testing::SceneTest {
protected:
    // Without this reset a later test could send a bearer token that it never set.
    void TearDown() override
    {
        GameInstance::SetAccessToken(std::nullopt);
        SceneTest::TearDown();
    }
    // Takes the task by value, so the temporary returned by a client call can be passed straight
    // in. The time limit ends the wait for a request that never completes; GetResult is then
    // called on the task as it stands.
    template <class T>
    T Finish(Engine::Task<T> task)
    {
        // The steady clock does not jump when the system time is changed, so the wait keeps its
        // length.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!task.IsDone() && std::chrono::steady_clock::now() < deadline) {
            StepFrame();
            std::this_thread::sleep_for(1ms);
        }
        return task.GetResult();
    }
};

TEST_F(AuthRestClientTest, EveryOperationSendsItsMethodPathBodyAndBearer)
{
    LoopbackServer service;
    // An empty JSON object is enough for each call to complete, since this test looks at the
    // requests and not at the results.
    for (const char* path :
         {"/auth/validate-access-token", "/auth/refresh-tokens", "/auth/logout", "/auth/register", "/auth/login",
          "/auth/login-apple", "/auth/login-facebook", "/auth/login-google", "/auth/login-guest",
          "/auth/disable-account", "/auth/link-apple", "/auth/link-facebook", "/auth/link-google", "/auth/unlink-apple",
          "/auth/unlink-facebook", "/auth/unlink-google", "/auth/linked-accounts"})
        service.Route(path, [](const ReceivedRequest&) {
            return LoopbackReply{.body = "{}", .contentType = "application/json"};
        });
    service.Start();
    AuthRestClient& auth = Engine::CreateObject("Auth").AddComponent<AuthRestClient>();
    // The base address is built with a slash here and without one in the sign-in test; the client
    // has to reach the right paths from both.
    auth.apiUrl = service.Url("/");
    auth.appSecret = "server-secret";  // never sent by these operations
    GameInstance::SetAccessToken("player-token");

    // No gender is given, and the expected body has no such key, while ageFrom and ageTo, also
    // left alone, are written as 0.
    AuthRestClient::RegisterDto noGender;
    noGender.username = "ash";
    noGender.email = "ash@example.org";
    noGender.password = "pw";
    // The calls are stored as lambdas and run one by one in the loop below, so each can be matched
    // with the single request it causes. They capture by reference, which holds because the client
    // and noGender live until the test ends. Rows with an empty authorization carry their
    // credentials in the body; the others act for the signed-in player and need the bearer token.
    // Logout appears in both forms.
    const struct {
        std::function<void()> call;
        std::string method;
        std::string path;
        std::string body;
        std::string authorization;
    } rows[] = {
        {[&] { Finish(auth.ValidateAccessToken({"t"})); }, "POST", "/auth/validate-access-token",
         R"({"accessToken":"t"})", ""},
        {[&] { Finish(auth.RefreshTokens({"r"})); }, "POST", "/auth/refresh-tokens", R"({"refreshToken":"r"})", ""},
        {[&] { Finish(auth.Logout(AuthRestClient::TokensDto{"u", "a", "r"})); }, "POST", "/auth/logout",
         R"({"userId":"u","accessToken":"a","refreshToken":"r"})", ""},
        {[&] { Finish(auth.Register(noGender)); }, "POST", "/auth/register",
         R"({"username":"ash","email":"ash@example.org","password":"pw","ageFrom":0,"ageTo":0})", ""},
        {[&] { Finish(auth.Login(AuthRestClient::LoginDto{"ash", "pw"})); }, "POST", "/auth/login",
         R"({"usernameOrEmail":"ash","password":"pw"})", ""},
        {[&] { Finish(auth.Login(AuthRestClient::LoginAppleDto{"i"})); }, "POST", "/auth/login-apple",
         R"({"idToken":"i"})", ""},
        {[&] { Finish(auth.Login(AuthRestClient::LoginFacebookDto{"f", "a"})); }, "POST", "/auth/login-facebook",
         R"({"id":"f","accessToken":"a"})", ""},
        {[&] { Finish(auth.Login(AuthRestClient::LoginGoogleDto{"g"})); }, "POST", "/auth/login-google",
         R"({"idToken":"g"})", ""},
        {[&] { Finish(auth.Login(AuthRestClient::LoginGuestDto{"d"})); }, "POST", "/auth/login-guest",
         R"({"udid":"d"})", ""},
        {[&] { Finish(auth.Logout()); }, "POST", "/auth/logout", "{}", "Bearer player-token"},
        {[&] { Finish(auth.DisableAccount()); }, "POST", "/auth/disable-account", "{}", "Bearer player-token"},
        {[&] { Finish(auth.LinkApple({"i"})); }, "POST", "/auth/link-apple", R"({"idToken":"i"})",
         "Bearer player-token"},
        {[&] { Finish(auth.LinkFacebook({"f", "a"})); }, "POST", "/auth/link-facebook",
         R"({"id":"f","accessToken":"a"})", "Bearer player-token"},
        {[&] { Finish(auth.LinkGoogle({"g"})); }, "POST", "/auth/link-google", R"({"idToken":"g"})",
         "Bearer player-token"},
        {[&] { Finish(auth.UnlinkApple()); }, "POST", "/auth/unlink-apple", "{}", "Bearer player-token"},
        {[&] { Finish(auth.UnlinkFacebook()); }, "POST", "/auth/unlink-facebook", "{}", "Bearer player-token"},
        {[&] { Finish(auth.UnlinkGoogle()); }, "POST", "/auth/unlink-google", "{}", "Bearer player-token"},
        {[&] { Finish(auth.GetLinkedAccounts()); }, "GET", "/auth/linked-accounts", "", "Bearer player-token"},
    };
    for (const auto& row : rows) {
        // Counting first shows that the call sent exactly one request. Had it sent none,
        // LastRequest would still hold the request of the row before.
        const std::size_t before = service.Requests().size();
        row.call();
        ASSERT_EQ(service.Requests().size(), before + 1) << row.path;
        const ReceivedRequest request = service.LastRequest();
        EXPECT_EQ(request.method, row.method) << row.path;
        EXPECT_EQ(request.path, row.path);
        EXPECT_EQ(request.body, row.body) << row.path;
        // Rows without a bearer compare with an empty text, which is what an absent header reads
        // as.
        EXPECT_EQ(request.Header("Authorization"), row.authorization) << row.path;
        EXPECT_FALSE(request.HasHeader("x-api-key")) << row.path;
    }

    // Without a signed-in player an account operation goes out with no authorisation at all.
    GameInstance::SetAccessToken(std::nullopt);
    Finish(auth.Logout());
    // HasHeader is asked here because Header could not tell an absent header from one sent with an
    // empty value.
    EXPECT_FALSE(service.LastRequest().HasHeader("Authorization"));
    EXPECT_EQ(service.LastRequest().body, "{}");
}

TEST_F(AuthRestClientTest, ASignInAnswersTheTokensAndAFailureIsAResultNotAnError)
{
    LoopbackServer service;
    // The key USERID in capitals and the unknown key "extra" show that keys are matched whatever
    // their case and that unknown ones are passed over.
    service.Route("/auth/login-guest", [](const ReceivedRequest&) {
        return LoopbackReply{.body = R"({"USERID":"u1","accessToken":"a1","refreshToken":"r1","extra":1})",
                             .contentType = "application/json"};
    });
    service.Route("/auth/login", [](const ReceivedRequest&) {
        return LoopbackReply{.status = 401, .body = R"({"error":"wrong password"})"};
    });
    service.Start();
    AuthRestClient& auth = Engine::CreateObject("Auth").AddComponent<AuthRestClient>();
    auth.apiUrl = service.Url("");

    const auto guest = Finish(auth.Login(AuthRestClient::LoginGuestDto{"device"}));
    // These two assertions stop the test before Content() is read from a result that has none.
    ASSERT_FALSE(RestClientResultExtensions::IsError(guest));
    ASSERT_TRUE(guest.HasContent());
    EXPECT_EQ(guest.Content().userId, "u1");
    EXPECT_EQ(guest.Content().accessToken, "a1");
    EXPECT_EQ(guest.Content().refreshToken, "r1");

    // The 401 comes back through the normal return path, so a caller has to test the result and
    // cannot rely on catching an exception.
    const auto refused = Finish(auth.Login(AuthRestClient::LoginDto{"ash", "nope"}));
    EXPECT_TRUE(RestClientResultExtensions::IsError(refused));
}

}  // namespace
}  // namespace Korvane::MMO
