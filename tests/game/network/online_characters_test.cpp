/*
 * Checks what a client learns about characters on the server: the record of another player, the
 * event raised when a character is unregistered, and the combat notices. The fixture starts a game
 * server with test user handlers and joins one client. Characters are put directly into those
 * handlers under made-up connection numbers, so no second client is needed. Replies and notices
 * arrive through callbacks while frames are stepped.
 */
#include "network_fixture.h"

#include "engine/scene/object_lifetime.h"
#include "game/character/character_item.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/online_character_records.h"

#include <gtest/gtest.h>

#include <optional>

namespace Korvane::Testing {

namespace online_characters_test {

class OnlineCharactersTest : public NetworkTest {
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        users = &Engine::CreateObject("services").AddComponent<TestUserHandlers>();
        TestNetworkManager& manager = MakeServer(GameServerType::Game);
        // Set before the server starts, so the handlers are in place for the first client that
        // joins.
        manager.ServerUserHandlers = Engine::Ref<IServerUserHandlers>(*users, *users);
        ASSERT_TRUE(manager.StartServer());
        manager.SetMapInfo("field");
        client = &Join();
    }

    // Both pointers refer to objects owned by the scene; the fixture only borrows them.
    TestUserHandlers* users = nullptr;
    TestNetworkManager* client = nullptr;
};

TEST_F(OnlineCharactersTest, AnotherPlayersRecordCarriesEquipmentButNoInventoryOrBalances)
{
    Engine::Ref<TestCharacter> rich = Engine::MakeShared<TestCharacter>();
    rich->SetId("c7");
    rich->SetUserId("u7");
    rich->SetCharacterName("Rich");
    rich->SetCharacterCurrencies(CharacterCurrencies{5000});
    UserCurrencies wallet;
    wallet.hardCurrency = 900;
    rich->SetUserCurrencies(wallet);
    CharacterItem sword;
    sword.id = "sword";
    sword.dataId = 11;
    sword.amount = 1;
    // A copy of the sword under another id. One item is worn and the other carried, so the counts
    // in the reply tell the two lists apart.
    CharacterItem potion = sword;
    potion.id = "potion";
    rich->SetEquipItems({sword});
    rich->SetNonEquipItems({potion});
    // Connection 42 belongs to no client. The request names the character by its id "c7", so the
    // owner need not be connected.
    users->AddPlayerCharacter(42, Engine::Ref<IPlayerCharacterData>(*rich, *rich));

    std::optional<Engine::ResponseCode> code;
    UITextKeys key{};
    std::string name;
    // The results start with values the reply must not leave behind, 99 items and a balance of 1.
    // The zeros checked later can therefore only come from the callback, not from untouched
    // variables.
    std::size_t equipped = 99, carried = 99;
    CharacterCurrencies balance{1};
    UserCurrencies userBalance;
    userBalance.hardCurrency = 1;
    ASSERT_TRUE(
        client->RequestGetOnlineCharacterData("c7", [&](Engine::ResponseHandlerData&, Engine::ResponseCode answer,
                                                        const ResponseGetOnlineCharacterDataMessage& response) {
            code = answer;
            key = response.message;
            name = response.character.CharacterName();
            equipped = response.character.EquipItems().Count();
            carried = response.character.NonEquipItems().Count();
            balance = response.character.CharacterCurrencies();
            userBalance = response.character.UserCurrencies();
        }));
    ASSERT_TRUE(StepUntil([&] { return code.has_value(); }, 30));
    EXPECT_EQ(*code, Engine::ResponseCode::Success);
    EXPECT_EQ(key, UITextKeys::NONE);
    EXPECT_EQ(name, "Rich");
    EXPECT_EQ(equipped, 1u);
    EXPECT_EQ(carried, 0u);
    // The server's character holds 5000 and 900, so empty balances here show that they were left
    // out of the reply, not that there was nothing to send.
    EXPECT_EQ(balance, CharacterCurrencies{});
    EXPECT_EQ(userBalance, UserCurrencies{});

    // The optional still holds the first answer; without the reset the next wait would end at once
    // and the checks would read old values.
    code.reset();
    ASSERT_TRUE(
        client->RequestGetOnlineCharacterData("nobody", [&](Engine::ResponseHandlerData&, Engine::ResponseCode answer,
                                                            const ResponseGetOnlineCharacterDataMessage& response) {
            code = answer;
            key = response.message;
        }));
    ASSERT_TRUE(StepUntil([&] { return code.has_value(); }, 30));
    EXPECT_EQ(*code, Engine::ResponseCode::Error);
    EXPECT_EQ(key, UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND);
}

TEST_F(OnlineCharactersTest, UnregisteringRaisesOnlyForAConnectionThatHeldACharacter)
{
    Engine::Ref<TestCharacter> ann = Engine::MakeShared<TestCharacter>();
    ann->SetId("c1");
    ann->SetUserId("u1");
    ann->SetCharacterName("Ann");
    users->AddPlayerCharacter(5, Engine::Ref<IPlayerCharacterData>(*ann, *ann));
    std::vector<std::string> gone;
    server->onUnregisterCharacter.AddListener(
        *server, [&](Engine::ConnectionId id, const std::string& characterId, const std::string& userId) {
            gone.push_back(std::to_string(id) + ":" + characterId + ":" + userId);
        });
    // Connection 6 never held a character, and the second call for 5 comes after its character is
    // already removed. Neither may raise the event, so exactly one entry is expected.
    server->UnregisterPlayerCharacter(6);
    server->UnregisterPlayerCharacter(5);
    server->UnregisterPlayerCharacter(5);
    EXPECT_EQ(gone, std::vector<std::string>{"5:c1:u1"});
}

TEST_F(OnlineCharactersTest, CombatNoticesReachTheClientWithTheirPayloads)
{
    int hits = 0;
    std::vector<std::string> from, kills;
    client->onHitToSomeoneNotify.AddListener(*client, [&] { ++hits; });
    // The payload is joined into one string so that a single comparison covers every field and its
    // order. fmt prints whole floats without decimals, hence "-2" and "3" beside "1.5".
    client->onHitFromSomeoneNotify.AddListener(*client, [&](glm::vec3 position, std::uint32_t attacker, bool dot) {
        from.push_back(fmt::format("{} {} {} {} {}", position.x, position.y, position.z, attacker, dot));
    });
    client->onKillNotify.AddListener(
        *client, [&](std::uint32_t killer, const std::string& killerName, const std::string& killerId,
                     std::uint32_t victim, const std::string& victimName, const std::string& victimId,
                     std::int32_t weapon, std::int32_t skill, std::int32_t level, HitBoxPosition box) {
            kills.push_back(fmt::format("{} {} {} {} {} {} {} {} {} {}", killer, killerName, killerId, victim,
                                        victimName, victimId, weapon, skill, level, static_cast<int>(box)));
        });
    const Engine::ConnectionId connection = LastConnection();
    server->SendHitToSomeoneNotify(connection);
    server->SendHitFromSomeoneNotify(connection, {1.5f, -2, 3}, 77, true);
    // Each argument has a different value, so swapped fields would show. The level does not fit 16
    // bits: 70000 - 65536 = 4464, the number expected below, while the negative weapon id has to
    // keep its sign.
    server->SendKillNotify(3, "Ann", "c1", 4, "Bob", "c2", -12, 300, 70000, static_cast<HitBoxPosition>(1));
    // Ten frames of 1/30 second carry all three notices; the exact counts afterwards also rule out
    // a notice delivered twice.
    StepFrames(10, 1.0 / 30);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(from, std::vector<std::string>{"1.5 -2 3 77 true"});
    // The skill level is read back as a 16-bit value.
    EXPECT_EQ(kills, std::vector<std::string>{"3 Ann c1 4 Bob c2 -12 300 4464 1"});
}

}  // namespace online_characters_test

}  // namespace Korvane::Testing
