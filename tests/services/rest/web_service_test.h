#pragma once

#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "game/instance/game_instance.h"
#include "services/rest/base_mmo_rest_client.h"

#include "support/engine_test.h"
#include "support/services/user_service_stand_in.h"

#include <chrono>
#include <string>
#include <string_view>
#include <thread>

namespace Korvane::Testing {

/// The text as a JSON string.
inline std::string Quoted(std::string_view text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

/// Web-service clients against the user service stand-in on loopback, with the server secret "plomby".
class WebServiceTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        service.Start();
        services = Engine::RefTo(Engine::CreateObject("Services"));
    }
    void TearDown() override
    {
        GameInstance::SetAccessToken(std::nullopt);
        EngineTest::TearDown();
    }

    /// A client aimed at the stand-in; `secret` false leaves it without the application secret, as a client role.
    template <class T>
    Engine::Ref<T> AddClient(bool secret = true)
    {
        T& client = services->AddComponent<T>();
        client.apiUrl = service.Url() + "/";
        client.appSecret = secret ? "plomby" : "";
        return Engine::RefTo(client);
    }

    template <class T>
    T Finish(Engine::Task<T> task)
    {
        using namespace std::chrono_literals;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!task.IsDone() && std::chrono::steady_clock::now() < deadline) {
            StepFrame();
            std::this_thread::sleep_for(1ms);
        }
        return task.GetResult();
    }
    /// Signs a guest in and keeps its access token as the game instance's; returns the user id.
    std::string SignIn(const std::string& udid)
    {
        const std::string body = R"({"udid":")" + udid + R"("})";
        auto result = Finish(RestClient::Post(service.Url() + "/auth/login-guest",
                                              RestClient::RequestContent{"application/json", body}, "",
                                              RestClient::BearerAuthHeaderSettings));
        const Engine::Value tokens = Engine::Json::Parse(result.StringContent());
        GameInstance::SetAccessToken(std::string(*tokens.Find("accessToken")->TryString()));
        return std::string(*tokens.Find("userId")->TryString());
    }
    Engine::Testing::StandInRequest Last() const { return service.Requests().back(); }

    Engine::Testing::UserServiceStandIn service;
    Engine::Ref<Engine::SceneObject> services;
};

}  // namespace Korvane::Testing
