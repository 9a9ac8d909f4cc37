/*
 * Sends chat lines from a connected client to the server and checks which ones reach the chat
 * handlers, with which sender, and what the client is told in return. The fixture starts a game
 * server with test handlers, registers two characters that share a name, and joins one client for
 * the second of them. Say sends a line and also steps the frames it needs to arrive, so a test can
 * check straight after it. What passed is read from the handlers' delivered list, and what came
 * back to the client from replies.
 */
#include "network_fixture.h"

#include "engine/base/time.h"
#include "engine/scene/object_lifetime.h"
#include "game/network/client_generic_actions.h"
#include "game/network/game_networking_consts.h"

#include <gtest/gtest.h>

namespace Korvane::Testing {

namespace server_chat_test {

class ServerChatTest : public NetworkTest {
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        Engine::SceneObject& services = Engine::CreateObject("services");
        users = &services.AddComponent<TestUserHandlers>();
        chat = &services.AddComponent<TestChatHandlers>();
        TestNetworkManager& manager = MakeServer(GameServerType::Game);
        manager.ServerUserHandlers = Engine::Ref<IServerUserHandlers>(*users, *users);
        manager.ServerChatHandlers = Engine::Ref<IServerChatHandlers>(*chat, *chat);
        ASSERT_TRUE(manager.StartServer());
        manager.SetMapInfo("field");
        // A namesake comes first, so that any look-up by name would find it instead.
        namesake = MakeCharacter("c2", "u2", "Ann");
        namesake->SetPartyId(7);
        namesake->SetGuildId(9);
        namesake->SetUnmuteTime(Engine::Time::UnixSeconds() + 600);
        // The id is set by hand and not by a join, so the namesake is in the registry without a
        // client behind it.
        users->AddPlayerCharacter(999, Engine::Ref<IPlayerCharacterData>(*namesake, *namesake));
        client = &Join();
        own = MakeCharacter("c1", "u1", "Ann");
        own->SetPartyId(1);
        // LastConnection() has to be read after Join(), since it ties the character to the
        // connection that the client has just opened.
        users->AddPlayerCharacter(LastConnection(), Engine::Ref<IPlayerCharacterData>(*own, *own));
        ClientGenericActions::onClientReceiveChatMessage().AddListener(
            *client, [this](const ChatMessage& message) { replies.push_back(message); });
    }

    static Engine::Ref<TestCharacter> MakeCharacter(std::string id, std::string userId, std::string name)
    {
        Engine::Ref<TestCharacter> character = Engine::MakeShared<TestCharacter>();
        character->SetId(std::move(id));
        character->SetUserId(std::move(userId));
        character->SetCharacterName(std::move(name));
        return character;
    }

    // Steps 10 frames of 1/30 s, a third of a second, so that both the line and any reply have
    // travelled before it returns.
    void Say(TestNetworkManager& from, const ChatMessage& message)
    {
        from.ClientSendMessage(GameNetworkingConsts::Chat, 0, Engine::DeliveryMethod::ReliableOrdered,
                               [&](Engine::BinaryWriter& writer) { message.Serialize(writer); });
        StepFrames(10, 1.0 / 30);
    }

    // Leaves the sender fields at their defaults, so a sender seen in a delivered line was filled
    // in by the server.
    static ChatMessage Line(ChatChannel channel, std::string text)
    {
        ChatMessage message;
        message.channel = channel;
        message.message = std::move(text);
        return message;
    }

    TestUserHandlers* users = nullptr;
    TestChatHandlers* chat = nullptr;
    TestNetworkManager* client = nullptr;
    Engine::Ref<TestCharacter> own;
    Engine::Ref<TestCharacter> namesake;
    std::vector<ChatMessage> replies;
};

TEST_F(ServerChatTest, AClientSpeaksOnlyAsItsOwnCharacter)
{
    ChatMessage forged = Line(ChatChannel::Party, "hi");
    forged.senderName = "Bob";
    // This is the namesake's real id, so a server that believed it would end up with user u2 and
    // party 7.
    forged.senderId = "c2";
    forged.guildId = 5;
    forged.guildName = "Forged";
    forged.sendByServer = true;
    Say(*client, forged);

    ASSERT_EQ(chat->delivered.size(), 1u);
    const auto& [message, sender] = chat->delivered[0];
    EXPECT_EQ(message.senderName, "Ann");
    EXPECT_EQ(message.senderId, "c1");
    EXPECT_EQ(message.senderUserId, "u1");
    EXPECT_EQ(message.channelId, 1);  // its own party, not the namesake's 7
    // The character has no guild, so neither the forged 5 nor the namesake's 9 may appear here.
    EXPECT_EQ(message.guildId, 0);
    EXPECT_EQ(message.guildName, "");
    EXPECT_FALSE(message.sendByServer);
    // Compares the object itself, not its id. The cast gives the address of the interface part,
    // which may differ from that of the whole object.
    EXPECT_EQ(sender.Get(), static_cast<IPlayerCharacterData*>(own.Get()));
    EXPECT_TRUE(replies.empty());  // the muted namesake does not mute it
}

TEST_F(ServerChatTest, AMutedCharacterIsToldOnceForEachLineAndNothingIsDelivered)
{
    // The unmute time is an absolute Unix second. The registry holds this same object, so the
    // change counts without registering the character again.
    own->SetUnmuteTime(Engine::Time::UnixSeconds() + 600);
    for (ChatChannel channel : {ChatChannel::Whisper, ChatChannel::Party, ChatChannel::Guild, ChatChannel::Global})
        Say(*client, Line(channel, "let me speak"));
    EXPECT_TRUE(chat->delivered.empty());
    ASSERT_EQ(replies.size(), 4u);
    for (const ChatMessage& reply : replies) {
        EXPECT_EQ(reply.channel, ChatChannel::System);
        EXPECT_EQ(reply.message, "You have been muted.");
        EXPECT_EQ(reply.senderName, "");
    }
    // A time one second in the past ends the mute; no separate unmute call is needed.
    own->SetUnmuteTime(Engine::Time::UnixSeconds() - 1);
    Say(*client, Line(ChatChannel::Global, "back"));
    EXPECT_EQ(chat->delivered.size(), 1u);
}

TEST_F(ServerChatTest, OnlyAUserLevelLetsAClientAnnounceWhateverItsName)
{
    own->SetCharacterName(std::string(BaseGameNetworkManager::CHAT_SYSTEM_ANNOUNCER_SENDER));
    Say(*client, Line(ChatChannel::System, "all hail"));
    EXPECT_TRUE(chat->delivered.empty());
    // Levels are looked up by character id. The same line that was refused above now passes, with
    // the name unchanged.
    chat->userLevels["c1"] = 1;
    Say(*client, Line(ChatChannel::System, "all hail"));
    ASSERT_EQ(chat->delivered.size(), 1u);
    EXPECT_EQ(chat->delivered[0].first.channel, ChatChannel::System);
}

TEST_F(ServerChatTest, TheServerAnnouncesAndSpeaksThroughTheSamePath)
{
    server->ServerSendSystemAnnounce("Maintenance at noon");
    // No frames are stepped here, because the server's own lines reach the handlers within the
    // call.
    ASSERT_EQ(chat->delivered.size(), 1u);
    EXPECT_EQ(chat->delivered[0].first.senderName, "SYSTEM_ANNOUNCER");
    EXPECT_EQ(chat->delivered[0].first.channel, ChatChannel::System);
    EXPECT_TRUE(chat->delivered[0].first.sendByServer);
    // No character stands behind an announcement, so the sender reference is empty.
    EXPECT_FALSE(chat->delivered[0].second);

    // A server-sent line skips the mute rule, and its sender is found by name.
    server->ServerSendLocalMessage("Ann", "/help");
    ASSERT_EQ(chat->delivered.size(), 2u);
    EXPECT_EQ(chat->delivered[1].first.channel, ChatChannel::Local);
    // Asks only that some sender was found, since two registered characters are named Ann.
    EXPECT_TRUE(chat->delivered[1].second);
}

TEST_F(ServerChatTest, ATruncatedLineIsDroppedAndTheServerGoesOn)
{
    Engine::BinaryWriter whole;
    Line(ChatChannel::Global, "a long enough line").Serialize(whole);
    // The text alone has 18 characters, so the first 6 bytes always end before the message does.
    const std::vector<std::uint8_t> cut(whole.Data().begin(), whole.Data().begin() + 6);
    client->ClientSendMessage(GameNetworkingConsts::Chat, 0, Engine::DeliveryMethod::ReliableOrdered,
                              [&](Engine::BinaryWriter& writer) { writer.PutRaw(cut); });
    StepFrames(10, 1.0 / 30);
    EXPECT_TRUE(chat->delivered.empty());
    // Uses the same client again, which shows that the bad line did not cost it its connection.
    Say(*client, Line(ChatChannel::Global, "still here"));
    ASSERT_EQ(chat->delivered.size(), 1u);
    EXPECT_EQ(chat->delivered[0].first.message, "still here");
}

TEST_F(ServerChatTest, AConnectionWithoutACharacterIsNotHeard)
{
    // Joins without AddPlayerCharacter, so the server finds no speaker for this connection.
    TestNetworkManager& stranger = Join();
    Say(stranger, Line(ChatChannel::Global, "anyone?"));
    EXPECT_TRUE(chat->delivered.empty());
}

}  // namespace server_chat_test

}  // namespace Korvane::Testing
