#pragma once

#include "client/ui/scenes/scenes_fixture.h"
#include "engine/device/store_billing.h"
#include "engine/net/net_messages.h"
#include "game/character/player_character_data.h"
#include "services/mmo/auth/auth_rest_client.h"
#include "services/mmo/instances/mmo_client_instance.h"
#include "services/rest/exchange_rest_client.h"
#include "services/rest/gate_rest_client.h"
#include "services/rest/iap_shop_rest_client.h"
#include "services/rest/mail_rest_client.h"
#include "services/rest/rest_client.h"
#include "services/rest/shop_rest_client.h"
#include "services/rest/subscription_rest_client.h"
#include "services/rest/unlockable_content_rest_client.h"
#include "services/rest/user_rest_client.h"
#include "support/services/user_service_stand_in.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace ShopScreensTest {

/// An exchange screen whose map server the test plays: it keeps what was sent and answers success.
template <class Screen, class Request, class Response>
class Recording : public Screen {
public:
    // In sending order; a test checks the size before indexing.
    std::vector<Request> sent;

protected:
    Engine::Task<Engine::RequestResult<Response>> Send(Request request) override
    {
        // The request is stored before the answer is made, so it is recorded whatever the screen
        // does with the result. The response content stays default-constructed and just the code
        // says success.
        sent.push_back(request);
        Engine::RequestResult<Response> answer;
        answer.code = Engine::ResponseCode::Success;
        co_return answer;
    }
};

/// The game started as the program starts it, an online client over the user service stand-in, a signed-in user
/// with a playing character, and the scripted store installed.
class ShopFixture : public ScenesTest::ScenesFixture {
protected:
    void SetUp() override
    {
        // The base goes first because the folder that holds the store's file comes from it.
        ScenesFixture::SetUp();
        service.Start();
        store = std::make_shared<Engine::ScriptedStoreBilling>(folder / "store.json");
        Engine::StoreBilling::Install(store);
    }
    void TearDown() override
    {
        // The session and the installed store are reached through static calls and outlive the
        // fixture object, so they are cleared here to keep one test's player out of the next. The
        // service stops last and is still up during the base teardown.
        Korvane::GameInstance::SetPlayingCharacter({});
        Korvane::GameInstance::SetUserId(std::nullopt);
        Korvane::GameInstance::SetAccessToken(std::nullopt);
        ScenesFixture::TearDown();
        Engine::StoreBilling::Install(nullptr);
        service.Stop();
    }
    /// Starts the game, makes the client and signs in "ada" holding `softCurrency` dollars.
    void SignedInPlayer(std::int64_t softCurrency)
    {
        StartGame();
        Engine::SceneObject& object = Engine::CreateObject("MMO client");
        // Tests load other scenes after signing in, and the client with its web clients has to
        // survive that.
        Engine::SceneManager::KeepAcrossLoads(object);
        kept.emplace_back(object);
        client = Engine::RefTo(object.AddComponent<Korvane::MMO::MMOClientInstance>());
        // Must follow the creation of the client and precede the login, which is already sent to
        // this address.
        PointAt(service.Url());
        service.AddUser("ada", "pw");
        auto login = client->AuthRestClient()->Login(Korvane::MMO::AuthRestClient::LoginDto{"ada", "pw"});
        // The login advances with the frames, so they are stepped by hand. The bound of 5000
        // rounds with 2 ms sleeps, at least ten seconds, turns a hanging login into a failed
        // assertion.
        for (int i = 0; i < 5000 && !login.IsDone(); ++i) {
            StepFrame(1.0 / 30);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(login.IsDone());
        const auto tokens = login.GetResult().Content();
        userId = tokens.userId;
        Korvane::GameInstance::SetUserId(tokens.userId);
        Korvane::GameInstance::SetAccessToken(tokens.accessToken);
        character = std::make_shared<Korvane::PlayerCharacterData>();
        character->SetId("c1");
        character->SetCharacterName("Ada");
        Korvane::UserCurrencies currencies;
        currencies.softCurrency = softCurrency;
        character->SetUserCurrencies(currencies);
        Korvane::GameInstance::SetPlayingCharacter(character);
    }
    /// Every web client of the screens at `url`.
    void PointAt(const std::string& url)
    {
        // Needs the client to be set. A web client used by a new screen has to be added here, or
        // it keeps its own address.
        client->AuthRestClient()->apiUrl = url;
        client->UserRestClient()->apiUrl = url;
        client->MailRestClient()->apiUrl = url;
        client->ShopRestClient()->apiUrl = url;
        client->IAPShopRestClient()->apiUrl = url;
        client->ExchangeRestClient()->apiUrl = url;
        client->SubscriptionRestClient()->apiUrl = url;
        client->UnlockableContentRestClient()->apiUrl = url;
    }
    /// Frames until the stand-in has `requests` requests and no call is in flight.
    bool Answered(std::size_t requests)
    {
        // The wanted number is a total since the service started, so callers add to a count taken
        // before acting. Both conditions are needed: the count alone could be reached while an
        // answer is still under way. False after 2000 rounds means it never came.
        for (int i = 0; i < 2000; ++i) {
            StepFrame(1.0 / 30);
            if (service.Requests().size() >= requests && Korvane::RestClient::LoadCount() == 0) {
                // A few more frames let the screens take in the answer before the test reads them.
                StepFrames(3);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    /// Frames until no call is in flight.
    void Settle()
    {
        // One answer can set off the next request, as when a status follows a list, so a single
        // wait could stop between the two. Each round first steps three frames to let such a call
        // start. Running out of rounds is not reported; the caller's own checks have to catch it.
        for (int round = 0; round < 3; ++round) {
            StepFrames(3);
            for (int i = 0; i < 2000 && Korvane::RestClient::LoadCount() != 0; ++i) {
                StepFrame(1.0 / 30);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }
    std::vector<std::string> Targets() const
    {
        std::vector<std::string> targets;
        for (const Engine::Testing::StandInRequest& request : service.Requests())
            targets.push_back(request.method + " " + request.target);
        return targets;
    }
    /// The text of the dialog shown on top, or empty.
    static std::string DialogText()
    {
        // The message dialog is looked at first, so its text wins over the spend dialog's.
        for (const char* path :
             {"GlobalDialogs/MessageDialog/Window/Description", "GlobalDialogs/SpendDialog/Window/Description"})
            if (const Engine::Ref<Engine::SceneObject> found = Engine::Testing::UIDriver::FindByPath(path))
                if (const auto text = found->GetComponent<Engine::TextGraphic>())
                    return text->GetText();
        return {};
    }

    Engine::Testing::UserServiceStandIn service;
    // A test may replace this with a new store over the same file, and must then install the new
    // one itself.
    std::shared_ptr<Engine::ScriptedStoreBilling> store;
    // The client, the character and the user id stay empty until SignedInPlayer has run.
    Engine::Ref<Korvane::MMO::MMOClientInstance> client;
    std::shared_ptr<Korvane::PlayerCharacterData> character;
    std::string userId;
};

}  // namespace ShopScreensTest
