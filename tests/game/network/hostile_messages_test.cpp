#include "network_fixture.h"

#include "engine/scene/object_lifetime.h"
#include "game/network/game_networking_consts.h"
#include "game/network/game_records.h"
#include "game/network/online_character_records.h"
#include "game/network/records/character_request_records.h"
#include "game/network/records/friend_request_records.h"
#include "game/network/records/guild_request_records.h"
#include "game/network/records/inventory_request_records.h"
#include "game/network/records/lobby_records.h"
#include "game/network/records/mail_request_records.h"
#include "game/network/records/party_request_records.h"
#include "game/network/records/shop_request_records.h"
#include "game/network/records/storage_request_records.h"
#include "game/network/server/default_server_guild_handlers.h"
#include "game/network/server/default_server_party_handlers.h"
#include "game/network/server_message_handlers.h"

#include <gtest/gtest.h>

#include <iostream>
#include <optional>

namespace Korvane::Testing {

namespace hostile_messages_test {

/// Bytes sent as they are, so that a body can be cut short.
struct RawBody {
    std::vector<std::uint8_t> bytes;
    void Serialize(Engine::BinaryWriter& writer) const { writer.PutRaw(bytes); }
    void Deserialize(Engine::BinaryReader& reader)
    {
        auto rest = reader.RemainingData();
        bytes.assign(rest.begin(), rest.end());
        reader.Skip(rest.size());
    }
};

/// One request of the lists: its id, name, whether the server has its handler set, and a well-formed body.
struct RequestRow {
    std::uint16_t id;
    const char* name;
    bool bound;
    std::vector<std::uint8_t> body;
};

template <class Record>
std::vector<std::uint8_t> BodyOf()
{
    Engine::BinaryWriter writer;
    Record{}.Serialize(writer);
    return {writer.Data().begin(), writer.Data().end()};
}

std::vector<RequestRow> RequestRows(const BaseGameNetworkManager& server)
{
    std::vector<RequestRow> rows;
#define DRAVEL_HOSTILE_ROW(id, Name, Operation, Request, Response, Act) \
    rows.push_back({id, #Name, bound, BodyOf<Request>()});
#define DRAVEL_HOSTILE_GROUP(Property, Interface, Sender, Rows) \
    {                                                           \
        const bool bound = static_cast<bool>(server.Property);  \
        Rows(DRAVEL_HOSTILE_ROW)                                \
    }
    DRAVEL_SERVER_REQUEST_GROUPS(DRAVEL_HOSTILE_GROUP)
#undef DRAVEL_HOSTILE_GROUP
#undef DRAVEL_HOSTILE_ROW
    // The manager's own requests, bound whenever it runs.
    RequestGetOnlineCharacterDataMessage lookup;
    lookup.characterId = "someone";
    Engine::BinaryWriter writer;
    lookup.Serialize(writer);
    rows.push_back({server.getOnlineCharacterDataRequestType,
                    "GetOnlineCharacterData",
                    true,
                    {writer.Data().begin(), writer.Data().end()}});
    rows.push_back({server.getOnlineCharactersRequestType, "GetOnlineCharacters", true, {}});
    return rows;
}

class HostileMessagesTest : public NetworkTest {
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        Engine::SceneObject& services = Engine::CreateObject("services");
        users = &services.AddComponent<TestUserHandlers>();
        chat = &services.AddComponent<TestChatHandlers>();
        parties = &services.AddComponent<DefaultServerPartyHandlers>();
        guilds = &services.AddComponent<DefaultServerGuildHandlers>();
        TestNetworkManager& manager = MakeServer(GameServerType::Game);
        manager.ServerUserHandlers = Engine::Ref<IServerUserHandlers>(*users, *users);
        manager.ServerChatHandlers = Engine::Ref<IServerChatHandlers>(*chat, *chat);
        manager.ServerPartyHandlers = Engine::Ref<IServerPartyHandlers>(*parties, *parties);
        manager.ServerGuildHandlers = Engine::Ref<IServerGuildHandlers>(*guilds, *guilds);
        ASSERT_TRUE(manager.StartServer());
        manager.SetMapInfo("field");
        client = &Join();
        // Someone else is online, so that a changed registry would show.
        Engine::Ref<TestCharacter> other = Engine::MakeShared<TestCharacter>();
        other->SetId("c9");
        other->SetUserId("u9");
        other->SetCharacterName("Other");
        users->AddPlayerCharacter(999, Engine::Ref<IPlayerCharacterData>(*other, *other));
        keepOther = other;
    }

    /// Sends one request and steps until its one answer; none means it never came.
    std::optional<Engine::ResponseCode> Ask(std::uint16_t id, std::vector<std::uint8_t> bytes)
    {
        int answers = 0;
        std::optional<Engine::ResponseCode> code;
        RawBody body{std::move(bytes)};
        const bool sent = client->ClientSendRequest<RawBody, RawBody>(
            id, body,
            [&](Engine::ResponseHandlerData&, Engine::ResponseCode answer, const RawBody&) {
                ++answers;
                code = answer;
            },
            2000);
        if (!sent)
            return std::nullopt;
        StepUntil([&] { return answers > 0; }, 120);
        StepFrames(2, 1.0 / 30);
        EXPECT_LE(answers, 1) << "request " << id << " was answered more than once";
        return code;
    }

    void ExpectUnchanged()
    {
        EXPECT_EQ(users->characters.size(), 1u);
        EXPECT_TRUE(chat->delivered.empty());
        EXPECT_EQ(parties->PartiesCount(), 0u);
        EXPECT_EQ(guilds->GuildsCount(), 0u);
        EXPECT_TRUE(server->IsServer());
        EXPECT_TRUE(client->IsClient());
    }

    TestUserHandlers* users = nullptr;
    TestChatHandlers* chat = nullptr;
    DefaultServerPartyHandlers* parties = nullptr;
    DefaultServerGuildHandlers* guilds = nullptr;
    TestNetworkManager* client = nullptr;
    Engine::Ref<TestCharacter> keepOther;
};

TEST_F(HostileMessagesTest, EveryRequestFromAConnectionWithoutCharacterWholeAndCutShort)
{
    std::vector<std::string> skipped;
    for (const RequestRow& row : RequestRows(*server)) {
        SCOPED_TRACE(row.name);
        if (!row.bound)
            skipped.push_back(row.name);
        std::optional<Engine::ResponseCode> whole = Ask(row.id, row.body);
        ASSERT_TRUE(whole.has_value()) << row.name << " got no answer";
        EXPECT_NE(*whole, Engine::ResponseCode::Exception);
        if (!row.bound) {
            EXPECT_EQ(*whole, Engine::ResponseCode::Unimplemented);
        } else if (row.id == server->getOnlineCharacterDataRequestType) {
            EXPECT_EQ(*whole, Engine::ResponseCode::Error);  // nobody of that id is online
        } else if (row.id == server->getOnlineCharactersRequestType) {
            EXPECT_EQ(*whole, Engine::ResponseCode::Success);  // the list needs no character of the asker
        }
        if (!row.body.empty()) {
            std::vector<std::uint8_t> cut(row.body.begin(), row.body.begin() + row.body.size() / 2);
            std::optional<Engine::ResponseCode> shortAnswer = Ask(row.id, cut);
            ASSERT_TRUE(shortAnswer.has_value()) << row.name << " cut short got no answer";
            EXPECT_EQ(*shortAnswer, row.bound ? Engine::ResponseCode::Error : Engine::ResponseCode::Unimplemented);
        }
        ExpectUnchanged();
    }
    if (!skipped.empty()) {
        std::string names;
        for (const std::string& name : skipped)
            names += (names.empty() ? "" : ", ") + name;
        std::cout << "[ SKIPPED  ] no server handler set installed yet for: " << names << "\n";
        RecordProperty("skipped", names);
    }
    // Still serving: a request after all of them is answered.
    EXPECT_EQ(Ask(server->getOnlineCharactersRequestType, {}), Engine::ResponseCode::Success);
}

TEST_F(HostileMessagesTest, EveryMessageFromAConnectionWithoutCharacterWholeAndCutShort)
{
    ChatMessage line;
    line.channel = ChatChannel::System;
    line.message = "announce";
    line.senderName = std::string(BaseGameNetworkManager::CHAT_SYSTEM_ANNOUNCER_SENDER);
    line.sendByServer = true;
    Engine::BinaryWriter chatWriter;
    line.Serialize(chatWriter);
    const std::vector<std::uint8_t> chatBody(chatWriter.Data().begin(), chatWriter.Data().end());
    const std::vector<std::uint8_t> idBody = BodyOf<RequestGetOnlineCharacterDataMessage>();
    struct MessageRow {
        std::uint16_t id;
        const char* name;
    };
    const MessageRow rows[] = {
#define DRAVEL_HOSTILE_MESSAGE(id, Name) {id, #Name},
        DRAVEL_GAME_MESSAGES(DRAVEL_HOSTILE_MESSAGE)
#undef DRAVEL_HOSTILE_MESSAGE
    };
    for (const MessageRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<std::uint8_t>& body = row.id == GameNetworkingConsts::Chat ? chatBody : idBody;
        for (std::size_t length : {body.size(), body.size() / 2, std::size_t{0}}) {
            std::vector<std::uint8_t> bytes(body.begin(), body.begin() + length);
            EXPECT_TRUE(client->ClientSendMessage(row.id, 0, Engine::DeliveryMethod::ReliableOrdered,
                                                  [&bytes](Engine::BinaryWriter& writer) { writer.PutRaw(bytes); }));
            StepFrames(4, 1.0 / 30);
        }
        ExpectUnchanged();
    }
    EXPECT_EQ(Ask(server->getOnlineCharactersRequestType, {}), Engine::ResponseCode::Success);
}

}  // namespace hostile_messages_test

}  // namespace Korvane::Testing
