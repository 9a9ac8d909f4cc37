/*
 * Gives tests an online client that talks to a local user service, together with a dialog and
 * sign-in providers that record what they are asked. SetUp starts the service first, then points
 * the REST clients at its address and installs the dialog and the providers; TearDown takes the
 * shared hooks away before the scene goes. Tests script `providers`, trigger an action, step
 * frames with Until or Settle, and then read the recorded calls or Targets(). Some of the state
 * touched here is static (GameInstance, the data folder, the message dialog, the providers), so
 * what one test leaves there can reach the next.
 */
#pragma once

#include "engine/device/data_folder.h"
#include "engine/device/sign_in_provider.h"
#include "engine/scene/component.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "game/instance/game_instance.h"
#include "game/network/game_networking_reponse_utils.h"
#include "game/network/network_ui_interfaces.h"
#include "services/mmo/auth/auth_rest_client.h"
#include "services/mmo/instances/mmo_client_instance.h"
#include "services/rest/gate_rest_client.h"
#include "services/rest/mail_rest_client.h"
#include "services/rest/rest_client.h"
#include "services/rest/user_rest_client.h"
#include "support/scene_test.h"
#include "support/services/user_service_stand_in.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace MmoScreensTest {

/// The message dialog as the screens use it when no global dialog host runs.
class RecordingDialog : public Engine::Component, public Korvane::IMessageDialog {
public:
    // Title and description of each message, in the order shown.
    std::vector<std::pair<std::string, std::string>> shown;
    void ShowMessageDialog(const std::string& title, const std::string& description) override
    {
        shown.emplace_back(title, description);
    }
};

/// Provider kits whose answers the test writes: a missing entry is a cancelled sign-in.
class ScriptedProviders : public Engine::ISignInProviders {
public:
    std::map<Engine::SignInProviderKind, Engine::SignInProviderTokens> answers;
    // Kind and client id of each SignIn call, including those that end without an answer.
    std::vector<std::pair<Engine::SignInProviderKind, std::string>> asked;
    // Affects Apple alone; the other kinds are reported as supported either way.
    bool appleSupported = true;

    bool IsSupported(Engine::SignInProviderKind kind) const override
    {
        return kind != Engine::SignInProviderKind::Apple || appleSupported;
    }
    std::optional<Engine::SignInProviderTokens> SignIn(Engine::SignInProviderKind kind,
                                                       const std::string& clientId) override
    {
        // Recorded before the lookup, so a cancelled sign-in shows up here too.
        asked.emplace_back(kind, clientId);
        const auto found = answers.find(kind);
        if (found == answers.end())
            return std::nullopt;
        return found->second;
    }
    /// A whole answer written by the test wins over `answers`.
    std::map<Engine::SignInProviderKind, Engine::SignInProviderAnswer> fullAnswers;
    // Each request passed to Answer, whether it was met from `fullAnswers` or not.
    std::vector<Engine::SignInProviderRequest> requests;
    Engine::SignInProviderAnswer Answer(const Engine::SignInProviderRequest& request) override
    {
        requests.push_back(request);
        const auto found = fullAnswers.find(request.kind);
        // Without a scripted whole answer the interface's own Answer decides.
        return found == fullAnswers.end() ? ISignInProviders::Answer(request) : found->second;
    }

    /// Facebook's kit: whether it starts, the settings it was started with and how often the app was activated.
    bool facebookStarts = true;
    // Set by Initialize from `facebookStarts`; a test sets `facebookStarts` to false to play a kit
    // that fails to start.
    bool facebookStarted = false;
    // One entry for each Initialize call, with nullopt where no settings were given.
    std::vector<std::optional<Engine::SignInProviderAppSettings>> facebookSettings;
    int activations = 0;
    int appleUpdates = 0;
    bool IsInitialized(Engine::SignInProviderKind kind) const override
    {
        return kind == Engine::SignInProviderKind::Facebook && facebookStarted;
    }
    void Initialize(Engine::SignInProviderKind, const std::optional<Engine::SignInProviderAppSettings>& settings,
                    std::function<void()> done) override
    {
        facebookSettings.push_back(settings);
        // Set before `done` runs, so a callback that asks IsInitialized already gets the new
        // state. `done` is called before Initialize returns, and also when the start fails.
        facebookStarted = facebookStarts;
        done();
    }
    void ActivateApp(Engine::SignInProviderKind) override { ++activations; }
    void Update(Engine::SignInProviderKind kind) override
    {
        if (kind == Engine::SignInProviderKind::Apple)
            ++appleUpdates;
    }
};

/// The online client over the user service stand-in on loopback, a data folder of its own (the refresh token's
/// file) and a recording dialog.
class MmoFixture : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name plus process id keep parallel runs apart: the test "Links" in process 4242
        // gets a folder ending in "Links-4242".
        folder = std::filesystem::temp_directory_path() /
                 (std::string("dravel-mmo-") + info->name() + "-" + std::to_string(::getpid()));
        // Process ids are reused, so a folder of the same name may remain from an earlier run.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Has to come before anything stores a refresh token, which is written to a file in this
        // folder.
        Engine::DataFolder::SetPath(folder);
        service.Start();
        Engine::SceneObject& object = Engine::CreateObject("MMO client");
        client = Engine::RefTo(object.AddComponent<Korvane::MMO::MMOClientInstance>());
        // Url() is read after Start() above; the four clients need it before their first call.
        client->AuthRestClient()->apiUrl = service.Url();
        client->GateRestClient()->apiUrl = service.Url();
        client->UserRestClient()->apiUrl = service.Url();
        client->MailRestClient()->apiUrl = service.Url();
        dialog = &Engine::CreateObject("dialog").AddComponent<RecordingDialog>();
        // The dialog is passed twice because one object serves as both the component and the
        // interface.
        Korvane::GameNetworkingReponseUtils::SetMessageDialog(Engine::Ref<Korvane::IMessageDialog>(*dialog, *dialog));
        // Shared with the installed copy, so answers that a test writes later still take effect.
        providers = std::make_shared<ScriptedProviders>();
        Engine::SignInProviders::Install(providers);
    }
    void TearDown() override
    {
        // The dialog belongs to a scene object, so the static reference to it is dropped before
        // the scene is torn down.
        Korvane::GameNetworkingReponseUtils::SetMessageDialog({});
        Korvane::GameInstance::SetUserId(std::nullopt);
        Korvane::GameInstance::SetAccessToken(std::nullopt);
        // Cleared while the data folder still exists, as the folder is deleted last.
        Korvane::GameInstance::SetRefreshToken(std::string());
        SceneTest::TearDown();
        service.Stop();
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the tear-down.
        std::filesystem::remove_all(folder, ignored);
    }
    // Steps frames until `done` holds, for ten seconds of real time at most. The condition is
    // evaluated again for the result, so it must bear being called repeatedly and should have no
    // side effects.
    bool Until(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            StepFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    /// Steps until the stand-in has received `requests` requests and no web call is in flight any more.
    void Settle(std::size_t requests)
    {
        // The result is not passed on, so after a timeout it is the caller's next check that
        // fails.
        Until([&] { return service.Requests().size() >= requests && Korvane::RestClient::LoadCount() == 0; });
        StepFrames(3);
    }
    /// The targets the stand-in received, in order.
    std::vector<std::string> Targets() const
    {
        std::vector<std::string> targets;
        // Method and target joined by a space, for example "GET /gate/random-lobby".
        for (const Engine::Testing::StandInRequest& request : service.Requests())
            targets.push_back(request.method + " " + request.target);
        return targets;
    }
    /// Signs in a new account by password, as the service's own answer.
    Korvane::MMO::AuthRestClient::TokensDto SignedIn(const std::string& name, const std::string& password)
    {
        service.AddUser(name, password);
        auto login = client->AuthRestClient()->Login(Korvane::MMO::AuthRestClient::LoginDto{name, password});
        Until([&] { return login.IsDone(); });
        // Stores the user id and access token but not the refresh token, which a test can take
        // from the returned value.
        const auto tokens = login.GetResult().Content();
        Korvane::GameInstance::SetUserId(tokens.userId);
        Korvane::GameInstance::SetAccessToken(tokens.accessToken);
        return tokens;
    }
    template <class T>
    T& Add(const std::string& name)
    {
        return Engine::CreateObject(name).AddComponent<T>();
    }

    std::filesystem::path folder;
    Engine::Testing::UserServiceStandIn service;
    Engine::Ref<Korvane::MMO::MMOClientInstance> client;
    // Owned by its scene object, so it is valid until SceneTest::TearDown.
    RecordingDialog* dialog = nullptr;
    std::shared_ptr<ScriptedProviders> providers;
};

}  // namespace MmoScreensTest
