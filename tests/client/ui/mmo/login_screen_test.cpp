/*
 * Drives the login scene and the account panel by clicks and typed text, and checks both what
 * appears on screen and which requests reach a local user service. Each test builds the renderer,
 * the game and then one client whose REST addresses point at that service. After that, clicks
 * alternate with Answered, whose argument is the running total of requests, so an added or dropped
 * call shifts the later totals and the indexes into Requests(). The sign-in state sits in static
 * GameInstance values, which the tear-down clears.
 */
#include "client/ui/mmo/ui_login.h"
#include "client/ui/mmo/ui_scene_login.h"
#include "engine/base/log.h"
#include "engine/device/sign_in_provider.h"
#include "mmo_screens_fixture.h"
#include "services/mmo/auth/auth_rest_client.h"
#include "services/mmo/instances/mmo_client_instance.h"
#include "services/rest/gate_rest_client.h"
#include "services/rest/rest_client.h"
#include "services/rest/user_rest_client.h"
#include "support/services/user_service_stand_in.h"

#include <chrono>
#include <thread>

namespace ScenesTest {

/// The authored login scene and the lobby's account panel, driven by pointer and keys against the stand-in.
class LoginScreenTest : public MmoScreensFixture {
protected:
    void SetUp() override
    {
        MmoScreensFixture::SetUp();
        service.Start();
    }
    void TearDown() override
    {
        // These values are static and would otherwise carry one test's sign-in into the next.
        Korvane::GameInstance::SetUserId(std::nullopt);
        Korvane::GameInstance::SetAccessToken(std::nullopt);
        Korvane::GameInstance::SetRefreshToken(std::string());
        MmoScreensFixture::TearDown();
        service.Stop();
    }
    // Needs a started service, because it reads the service's Url(), and has to run before the
    // first step that sends a request.
    void MakeClient()
    {
        Engine::SceneObject& object = Engine::CreateObject("MMO client");
        // Both tests load a scene after this call, and the client has to survive that load.
        Engine::SceneManager::KeepAcrossLoads(object);
        kept.emplace_back(object);
        client = Engine::RefTo(object.AddComponent<Korvane::MMO::MMOClientInstance>());
        client->AuthRestClient()->apiUrl = service.Url();
        client->GateRestClient()->apiUrl = service.Url();
        client->UserRestClient()->apiUrl = service.Url();
    }
    // Steps frames until the service has seen at least `requests` requests in total and no call is
    // in flight. Gives up with false after 2000 frames.
    bool Answered(std::size_t requests)
    {
        for (int i = 0; i < 2000; ++i) {
            StepFrame(1.0 / 30);
            // The request count alone is not enough: a request is counted when it arrives, while
            // its answer may still be on the way back to the client.
            if (service.Requests().size() >= requests && Korvane::RestClient::LoadCount() == 0) {
                // A few more frames let the screens act on the answer before the test looks at
                // them.
                StepFrames(3);
                return true;
            }
            // The service answers in real time, not in frame time, so each round also yields a
            // millisecond to it.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    Engine::Testing::UserServiceStandIn service;
    Engine::Ref<Korvane::MMO::MMOClientInstance> client;
};

TEST_F(LoginScreenTest, APlayerRegistersAndSignsInOnTheAuthoredScreens)
{
    MakeRenderer();
    StartGame();
    MakeClient();
    Engine::SceneManager::LoadScene("login");
    ASSERT_TRUE(StepUntil([] { return Engine::SceneManager::ActiveScene().Name() == "login"; }));
    StepFrames(3);
    ASSERT_TRUE(Engine::Testing::UIDriver::FindByText("Sign in"));
    Shots("login_panel");

    ui.Click("Create an account");
    ASSERT_TRUE(Engine::Testing::UIDriver::FindByText("AGE: 13~17"));
    ui.Click("RegUsername");
    ui.Type("marlow");
    ui.Click("RegPassword");
    ui.Type("Secret1");
    ui.Click("RegConfirm");
    ui.Type("Secret1");
    // One click on the arrow is enough to reach "Male", which the next line reads back from the
    // label.
    ui.Click("GenderNext");
    EXPECT_TRUE(Engine::Testing::UIDriver::FindByText("GENDER: Male"));
    Shots("register_panel");
    ui.Click("RegisterButton");
    // The registration is the first request of this test, hence a total of 1 and index 0 below.
    ASSERT_TRUE(Answered(1));
    EXPECT_EQ(service.Requests()[0].target, "/auth/register");
    ASSERT_TRUE(Engine::Testing::UIDriver::FindByText("Play as guest")) << "back at the login panel";

    ui.Click("Username");
    ui.Type("marlow");
    ui.Click("Password");
    ui.Type("Secret1");
    ui.Click("SignIn");
    // The total is now 3: the registration, the login and the search for a lobby that follows the
    // login without another click.
    ASSERT_TRUE(Answered(3));
    EXPECT_EQ(service.Requests()[1].target, "/auth/login");
    EXPECT_EQ(service.Requests()[2].target, "/gate/random-lobby");
    // Both tokens have to be in place after the login, whatever came of the lobby search.
    EXPECT_TRUE(Korvane::GameInstance::AccessToken().has_value());
    EXPECT_FALSE(Korvane::GameInstance::RefreshToken().empty());
    Shots("login_no_lobby");
}

/// A Google kit that always answers the same account.
class GoogleKit : public Engine::ISignInProviders {
public:
    bool IsSupported(Engine::SignInProviderKind kind) const override
    {
        return kind == Engine::SignInProviderKind::Google;
    }
    // Ignores the client id and answers at once, so the linking needs no dialog from a real
    // provider.
    std::optional<Engine::SignInProviderTokens> SignIn(Engine::SignInProviderKind kind, const std::string&) override
    {
        if (kind != Engine::SignInProviderKind::Google)
            return std::nullopt;
        return Engine::SignInProviderTokens{"", "google-ada"};
    }
};

TEST_F(LoginScreenTest, TheAccountPanelShowsTheProfileLinksGoogleAndLogsOut)
{
    MakeRenderer();
    StartGame();
    MakeClient();
    // Installed before the panel's scene is loaded, so that the kit is there when the panel offers
    // its link.
    Engine::SignInProviders::Install(std::make_shared<GoogleKit>());
    const std::string userId = service.AddUser("ada", "pw");
    // Signs in through the REST client directly, without the login screen. This is request number
    // 1 and counts towards the totals below.
    auto login = client->AuthRestClient()->Login(Korvane::MMO::AuthRestClient::LoginDto{"ada", "pw"});
    ASSERT_TRUE(StepUntil([&] { return login.IsDone(); }, 2000));
    const auto tokens = login.GetResult().Content();
    // The direct login hands back its tokens, and the test stores them itself, since the logout
    // further down must send the access token.
    Korvane::GameInstance::SetUserId(tokens.userId);
    Korvane::GameInstance::SetAccessToken(tokens.accessToken);
    Korvane::GameInstance::SetRefreshToken(tokens.refreshToken);
    // The source of the "Ada" and "Lv.3" that the panel has to show.
    Korvane::UserHandleData handle;
    handle.id = userId;
    handle.handleName = "Ada";
    handle.level = 3;
    Korvane::GameInstance::SetUserHandle(handle);
    // The button finds the panel by the id "accountPanel", not by a name, so the id and the
    // "#accountPanel" in the target must stay the same.
    WriteScene("account_test", R"([
      {"name": "Camera", "components": [{"$type": "Engine.Camera", "clearFlags": "SolidColor",
        "backgroundColor": [0.16, 0.18, 0.17, 1]}]},
      {"name": "Screen", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Canvas"},
        {"$type": "Engine.CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
          "screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 1}],
        "children": [
          {"template": "ui/theme/button.json", "name": "OpenAccount", "text": "Account",
            "onClick": [{"target": "#accountPanel:Korvane.UIGroup", "operation": "Show"}]},
          {"template": "ui/mmo/account_panel.json", "id": "accountPanel"}]}])");
    Engine::SceneManager::LoadScene("account_test");
    ASSERT_TRUE(StepUntil([] { return Engine::SceneManager::ActiveScene().Name() == "account_test"; }));
    StepFrames(3);
    ui.Click("OpenAccount");
    // Three in total: the login above plus the two requests that opening the panel sends.
    ASSERT_TRUE(Answered(3)) << "the linked accounts and the statistics";
    ASSERT_TRUE(Engine::Testing::UIDriver::FindByText("Ada"));
    EXPECT_TRUE(Engine::Testing::UIDriver::FindByText("Lv.3"));
    EXPECT_TRUE(Engine::Testing::UIDriver::FindByText("Link Google"));
    Shots("account_panel");

    ui.Click("LinkGoogle");
    ASSERT_TRUE(Engine::Testing::UIDriver::FindByText("Google ID Linking Confirmation"));
    ui.Click("Yes");
    // The link is sent after the confirmation and becomes the fourth request, index 3.
    ASSERT_TRUE(Answered(4));
    EXPECT_EQ(service.Requests()[3].target, "/auth/link-google");
    EXPECT_TRUE(Engine::Testing::UIDriver::FindByText("Google linked")) << "the link swapped to its linked sign";
    EXPECT_FALSE(Engine::Testing::UIDriver::FindByText("Link Google"));

    ui.Click("Logout");
    ASSERT_TRUE(Engine::Testing::UIDriver::FindByText("Logout Confirmation"));
    ui.Click("Yes");
    ASSERT_TRUE(Answered(5));
    EXPECT_EQ(service.Requests()[4].target, "/auth/logout");
    // Compared with the local copy of the tokens, because GameInstance has dropped its own by now.
    EXPECT_EQ(service.Requests()[4].authorization, "Bearer " + tokens.accessToken);
    // Accepts an absent token as well as an empty one.
    EXPECT_EQ(Korvane::GameInstance::AccessToken().value_or(""), "");
    EXPECT_TRUE(Korvane::GameInstance::RefreshToken().empty()) << "gone from the secret store";
    ASSERT_TRUE(StepUntil([] { return Engine::SceneManager::ActiveScene().Name() == "home"; }));
    // The installed kit is process-wide, so it is taken out again for the tests that follow.
    Engine::SignInProviders::Install(nullptr);
}

}  // namespace ScenesTest
