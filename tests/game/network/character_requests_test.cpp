/*
 * Sends respawn, title and attribute requests from a connected client through the default sender,
 * and checks both the answer and the character on the server. SetUp starts the server and then the
 * client, and leaves the character unregistered until a test calls Login, so that requests before
 * login can be tested as well. Await turns the callback of a request into a return value by
 * stepping frames until the answer arrives. Currency goes through PayingUserHandlers, which
 * records each change for the respawn test.
 */
#include "network_fixture.h"

#include "engine/assets/data_asset.h"
#include "engine/base/time.h"
#include "game/character/player_value_records.h"
#include "game/data/player_cosmetics.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client/default_client_request_handlers.h"
#include "game/network/server/default_server_character_message_handlers.h"
#include "game/network/server/default_server_player_handlers.h"

#include <gtest/gtest.h>

#include <optional>

namespace Korvane::Testing {

namespace character_requests_test {

/// The registry of the fixture, also keeping the hard currency that the respawn price takes.
class PayingUserHandlers : public TestUserHandlers {
public:
    std::vector<std::int64_t> hardCurrencyChanges;
    // The amount is recorded even when no character belongs to the user. Currencies are read as a
    // copy, so the sum has to be written back with the setter. A charge arrives as a negative
    // amount.
    void ChangeUserHardCurrency(const std::string& userId, std::int64_t amount) override
    {
        hardCurrencyChanges.push_back(amount);
        for (auto& [connection, character] : characters)
            if (character->UserId() == userId) {
                UserCurrencies currencies = character->UserCurrencies();
                currencies.hardCurrency += amount;
                character->SetUserCurrencies(currencies);
            }
    }
};

}  // namespace character_requests_test

// A real client sends the character requests through the stock sender; the stock handlers answer over the wire.
class CharacterRequestsTest : public NetworkTest {
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        TestNetworkManager& manager = MakeServer(GameServerType::Game, [&](Engine::SceneObject& object) {
            users = &object.AddComponent<character_requests_test::PayingUserHandlers>();
            handlers = &object.AddComponent<DefaultServerCharacterMessageHandlers>();
            players = &object.AddComponent<DefaultServerPlayerHandlers>();
        });
        // The component pointers are filled by the callback given to MakeServer, so they can be
        // used only after it has run, and they are assigned before the server starts.
        manager.ServerUserHandlers = Engine::Ref<IServerUserHandlers>(*users, *users);
        manager.ServerPlayerHandlers = Engine::Ref<IServerPlayerHandlers>(*players, *players);
        manager.ServerCharacterMessageHandlers = Engine::Ref<IServerCharacterMessageHandlers>(*handlers, *handlers);
        ASSERT_TRUE(manager.StartServer());
        // This is the map a respawn moves the character to; the respawn test expects "field".
        manager.SetMapInfo("field");
        TestNetworkManager& client = MakeClient(
            [&](Engine::SceneObject& object) { sender = &object.AddComponent<DefaultClientCharacterHandlers>(); });
        // Counted before the client starts, so that the wait below can tell the new connection
        // from earlier ones. LastConnection is asked only once the count has grown.
        const std::size_t before = server->ConnectionIds().size();
        ASSERT_TRUE(client.StartClient("local", port));
        ASSERT_TRUE(
            StepUntil([&] { return server->ConnectionIds().size() > before && server->IsReady(LastConnection()); }));
        // Starts dead and on a map other than the server's, so that a respawn is allowed and the
        // move can be seen.
        survivor = Engine::MakeShared<TestCharacter>();
        survivor->SetId("c1");
        survivor->SetUserId("u1");
        survivor->SetCharacterName("Survivor");
        survivor->SetCurrentMapName("elsewhere");
        survivor->SetCurrentHp(0);
    }

    // Links the survivor to the client's connection. Until then the server answers requests with
    // UI_ERROR_NOT_LOGGED_IN.
    void Login() { ASSERT_TRUE(users->AddPlayerCharacter(LastConnection(), survivor.As<IPlayerCharacterData>())); }

    // Expects the request to be sent, then steps until the callback has stored the answer. If none
    // arrives in time the result is empty and code is left untouched, so callers have to check the
    // optional.
    template <class Response>
    std::optional<Response> Await(const std::function<bool(Engine::ResponseHandler<Response>)>& send,
                                  Engine::ResponseCode* code = nullptr)
    {
        std::optional<Response> answer;
        EXPECT_TRUE(send([&](Engine::ResponseHandlerData&, Engine::ResponseCode received, const Response& response) {
            answer = response;
            if (code)
                *code = received;
        }));
        StepUntil([&] { return answer.has_value(); });
        return answer;
    }

    // Returns the response code with the message key, so that a test can compare both at once.
    std::pair<Engine::ResponseCode, UITextKeys> Respawn()
    {
        Engine::ResponseCode code{};
        auto answer = Await<ResponseRespawnMessage>(
            [&](auto callback) { return sender->RequestRespawn({0}, std::move(callback)); }, &code);
        return {code, answer ? answer->message : UITextKeys::NONE};
    }

    character_requests_test::PayingUserHandlers* users = nullptr;
    DefaultServerCharacterMessageHandlers* handlers = nullptr;
    DefaultServerPlayerHandlers* players = nullptr;
    DefaultClientCharacterHandlers* sender = nullptr;
    Engine::Ref<TestCharacter> survivor;
};

TEST_F(CharacterRequestsTest, RespawnWaitsForTheAllowDelayAndChargesOnlyBeforeTheDurationEnds)
{
    EXPECT_EQ(Respawn(), std::make_pair(Engine::ResponseCode::Error, UITextKeys::UI_ERROR_NOT_LOGGED_IN));
    Login();
    instance->respawnPrice = 5;
    struct Case {
        std::int64_t secondsSinceDeath;
        std::int64_t hardCurrency;
        UITextKeys expected;
        std::int64_t charged;  ///< 1 for no change at all
    };
    // The cases sit on both sides of the two limits. After 2 seconds a respawn is refused although
    // 10 covers the price of 5, and after 3 it is allowed. At 59 seconds 4 is one short and 5 is
    // just enough; at 60 it is free, even with nothing to pay.
    const Case cases[] = {
        {2, 10, UITextKeys::UI_ERROR_NOT_ALLOWED, 1},
        {59, 4, UITextKeys::UI_ERROR_NOT_ENOUGH_HARD_CURRENCY, 1},
        {59, 5, UITextKeys::NONE, -5},
        {60, 0, UITextKeys::NONE, 1},
        {3, 5, UITextKeys::NONE, -5},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.secondsSinceDeath);
        // Cases share one survivor and one record of changes, so what the last one moved, spent or
        // recorded is reset first.
        users->hardCurrencyChanges.clear();
        survivor->SetCurrentHp(0);
        survivor->SetCurrentMapName("elsewhere");
        UserCurrencies currencies;
        currencies.hardCurrency = entry.hardCurrency;
        survivor->SetUserCurrencies(currencies);
        // Set relative to the present for each case, because the server measures the time since
        // death when the request arrives.
        survivor->SetLastDeadTime(Engine::Time::UnixSeconds() - entry.secondsSinceDeath);
        const auto [code, key] = Respawn();
        EXPECT_EQ(key, entry.expected);
        EXPECT_EQ(code,
                  entry.expected == UITextKeys::NONE ? Engine::ResponseCode::Success : Engine::ResponseCode::Error);
        if (entry.charged == 1)
            EXPECT_TRUE(users->hardCurrencyChanges.empty());
        else
            EXPECT_EQ(users->hardCurrencyChanges, std::vector<std::int64_t>{entry.charged});
        // A plain record is only moved to the map's respawn point.
        EXPECT_EQ(survivor->CurrentMapName(), entry.expected == UITextKeys::NONE ? "field" : "elsewhere");
    }
    // Only the hit points change here; the time of death still allows a respawn, so the refusal
    // comes from being alive.
    survivor->SetCurrentHp(1);
    EXPECT_EQ(Respawn().second, UITextKeys::UI_ERROR_NOT_DEAD);
}

TEST_F(CharacterRequestsTest, OnlyRegisteredUnlockedTitlesCanBeShown)
{
    auto open = Engine::DataAsset::Create<PlayerTitle>("open_title");
    auto locked = Engine::DataAsset::Create<PlayerTitle>("locked_title");
    locked->unlockRequirement.isLocked = true;
    std::vector<Engine::Ref<PlayerTitle>> titles{open, locked};
    GameInstance::AddPlayerTitles(titles);
    // Returns code, message and title id. The id is -1 when no answer came, which keeps that apart
    // from the 0 of a refusal.
    const auto setTitle = [&](std::int32_t dataId) {
        Engine::ResponseCode code{};
        auto answer = Await<ResponseSetTitleMessage>(
            [&](auto callback) { return sender->RequestSetTitle({{dataId}}, std::move(callback)); }, &code);
        return std::make_tuple(code, answer ? answer->message : UITextKeys::NONE, answer ? answer->dataId : -1);
    };
    EXPECT_EQ(std::get<1>(setTitle(open->DataId())), UITextKeys::UI_ERROR_NOT_LOGGED_IN);
    Login();
    EXPECT_EQ(setTitle(locked->DataId()),
              std::make_tuple(Engine::ResponseCode::Error, UITextKeys::UI_ERROR_INVALID_DATA, 0));
    // An id that belongs to no registered title gets the same refusal as a locked one.
    EXPECT_EQ(setTitle(12345), std::make_tuple(Engine::ResponseCode::Error, UITextKeys::UI_ERROR_INVALID_DATA, 0));
    // Checked after both refusals and before the success, so that a title set in spite of an error
    // would show.
    EXPECT_EQ(survivor->TitleDataId(), 0);
    EXPECT_EQ(setTitle(open->DataId()),
              std::make_tuple(Engine::ResponseCode::Success, UITextKeys::NONE, open->DataId()));
    EXPECT_EQ(survivor->TitleDataId(), open->DataId());
}

TEST_F(CharacterRequestsTest, AnUnknownAttributeIsRefusedAndSpendsNoStatPoint)
{
    Login();
    // There are points to spend, so the refusal can't come from a lack of them.
    survivor->SetStatPoint(2);
    Engine::ResponseCode code{};
    auto answer = Await<ResponseIncreaseAttributeAmountMessage>(
        [&](auto callback) { return sender->RequestIncreaseAttributeAmount({777}, std::move(callback)); }, &code);
    ASSERT_TRUE(answer);
    EXPECT_EQ(code, Engine::ResponseCode::Error);
    EXPECT_EQ(answer->message, UITextKeys::UI_ERROR_INVALID_ATTRIBUTE_DATA);
    // Still the 2 set above: the attribute is refused before a point is taken.
    EXPECT_EQ(survivor->StatPoint(), 2.0f);
}

}  // namespace Korvane::Testing
