#include "client/ui/mmo/ui_login.h"
#include "client/ui/mmo/ui_scene_login.h"
#include "client/ui/scenes/scenes_fixture.h"
#include "engine/base/log.h"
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
class LoginScreenTest : public ScenesFixture {
protected:
    void SetUp() override
    {
        ScenesFixture::SetUp();
        service.Start();
    }
    void TearDown() override
    {
        Korvane::GameInstance::SetUserId(std::nullopt);
        Korvane::GameInstance::SetAccessToken(std::nullopt);
        Korvane::GameInstance::SetRefreshToken(std::string());
        ScenesFixture::TearDown();
        service.Stop();
    }
    void MakeClient()
    {
        Engine::SceneObject& object = Engine::CreateObject("MMO client");
        Engine::SceneManager::KeepAcrossLoads(object);
        kept.emplace_back(object);
        client = Engine::RefTo(object.AddComponent<Korvane::MMO::MMOClientInstance>());
        client->AuthRestClient()->apiUrl = service.Url();
        client->GateRestClient()->apiUrl = service.Url();
        client->UserRestClient()->apiUrl = service.Url();
    }
    bool Answered(std::size_t requests)
    {
        for (int i = 0; i < 2000; ++i) {
            StepFrame(1.0 / 30);
            if (service.Requests().size() >= requests && Korvane::RestClient::LoadCount() == 0) {
                StepFrames(3);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    /// The frame at 1280 x 720 and at 960 x 540, kept beside the other screen pictures.
    void Shots(const std::string& name)
    {
        if (!renderer)
            return;
        Shot(name);
        device->SetScreenSize({960, 540});
        Engine::Input::SetScreenSize({960, 540});
        StepFrames(3);
        renderer->Render(Engine::RenderSystem::World());
        const auto build = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
        renderer->ReadScreen().SavePng((build / "artifacts" / "ui" / (name + "_960x540.png")).string());
        device->SetScreenSize({1280, 720});
        Engine::Input::SetScreenSize({1280, 720});
        StepFrames(3);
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
    ui.Click("GenderNext");
    EXPECT_TRUE(Engine::Testing::UIDriver::FindByText("GENDER: Male"));
    Shots("register_panel");
    ui.Click("RegisterButton");
    ASSERT_TRUE(Answered(1));
    EXPECT_EQ(service.Requests()[0].target, "/auth/register");
    ASSERT_TRUE(Engine::Testing::UIDriver::FindByText("Play as guest")) << "back at the login panel";

    ui.Click("Username");
    ui.Type("marlow");
    ui.Click("Password");
    ui.Type("Secret1");
    ui.Click("SignIn");
    ASSERT_TRUE(Answered(3));
    EXPECT_EQ(service.Requests()[1].target, "/auth/login");
    EXPECT_EQ(service.Requests()[2].target, "/gate/random-lobby");
    EXPECT_TRUE(Korvane::GameInstance::AccessToken().has_value());
    EXPECT_FALSE(Korvane::GameInstance::RefreshToken().empty());
    Shots("login_no_lobby");
}

}  // namespace ScenesTest
