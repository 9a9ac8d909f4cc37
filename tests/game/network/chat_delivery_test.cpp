/*
 * Runs the stock chat, party and online-player handlers on an in-process game server with three
 * joined clients and checks which client hears what. SetUp puts the handlers on the server's
 * object, hands them to the manager through their interfaces, and gives each client a character
 * and a list of its own in `heard`. Chat tests push a message straight into the server's chat
 * handler with Deliver, step frames until it has arrived, and compare the lists; the online tests
 * send real client requests instead. Index 0, 1 and 2 mean Ann, Bo and Cy in every vector.
 */
#include "network_fixture.h"

#include "engine/assets/data_asset.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/transform.h"
#include "game/entities/player/player_character_entity.h"
#include "game/network/game_networking_consts.h"
#include "game/network/server/default_server_chat_handlers.h"
#include "game/network/server/default_server_party_handlers.h"
#include "game/network/server/default_server_player_handlers.h"
#include "game/rules/base_gm_commands.h"
#include "game/rules/party_data.h"
#include "game/rules/social_character_data.h"

#include <gtest/gtest.h>

namespace Korvane::Testing {

namespace chat_delivery_test {

class FixedPlayer : public PlayerCharacterEntity {
public:
    // A fixed maximum gives the online character list test a number to look for that does not
    // depend on stats or level.
    int32_t MaxHp() const override { return 120; }
};

/// Knows "/echo" (level 1 and up), which answers the rest of its line, and "/quiet", which answers nothing.
class EchoCommands : public BaseGMCommands {
public:
    // One "sender:line" entry per command run; tests read it to tell a command that ran from a
    // line that was passed on as chat.
    std::vector<std::string> ran;
    bool IsGMCommand(const std::string& chatMessage, std::string& command) override
    {
        // Without a space, find gives npos and the whole line becomes the command: "/quiet" stays
        // "/quiet", "/echo hi" gives "/echo". `command` is filled in even when the answer is
        // false.
        command = chatMessage.substr(0, chatMessage.find(' '));
        return command == "/echo" || command == "/quiet";
    }
    bool CanUseGMCommand(std::int32_t userLevel, const std::string&) override { return userLevel >= 1; }
    std::string HandleGMCommand(const std::string& sender, BasePlayerCharacterEntity*,
                                const std::string& chatMessage) override
    {
        ran.push_back(sender + ":" + chatMessage);
        // Six is the length of "/echo " with its space, so "/echo hi" answers "hi". An empty
        // string stands for no answer.
        return chatMessage.starts_with("/echo ") ? chatMessage.substr(6) : std::string();
    }
};

/// Three clients whose characters stand 0, 9.9 and 10.1 units from the first along one line.
class ChatDeliveryTest : public NetworkTest {
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        TestNetworkManager& manager = MakeServer(GameServerType::Game, [this](Engine::SceneObject& object) {
            users = &object.AddComponent<TestUserHandlers>();
            chat = &object.AddComponent<DefaultServerChatHandlers>();
            parties = &object.AddComponent<DefaultServerPartyHandlers>();
            online = &object.AddComponent<DefaultServerPlayerHandlers>();
        });
        // The manager is given interface references, while the raw pointers stay in the fixture so
        // tests can call the concrete handlers directly.
        manager.ServerUserHandlers = Engine::Ref<IServerUserHandlers>(*users, *users);
        manager.ServerChatHandlers = Engine::Ref<IServerChatHandlers>(*chat, *chat);
        manager.ServerPartyHandlers = Engine::Ref<IServerPartyHandlers>(*parties, *parties);
        manager.ServerPlayerHandlers = Engine::Ref<IServerPlayerHandlers>(*online, *online);
        ASSERT_TRUE(manager.StartServer());
        manager.SetMapInfo("field");
        // Ann and Bo are 9.9 apart, Ann and Cy 10.1, Bo and Cy 0.2. The local chat range has to
        // fall between the first two distances for the expected counts to hold.
        const float offsets[] = {0.0f, 9.9f, 10.1f};
        const char* names[] = {"Ann", "Bo", "Cy"};
        for (int i = 0; i < 3; ++i) {
            TestNetworkManager& client = Join();
            clients.push_back(&client);
            // The list must exist before a message can arrive. The handler below looks up heard[i]
            // on each call instead of keeping a reference, because the next emplace_back may move
            // the lists.
            heard.emplace_back();
            client.RegisterClientMessage(GameNetworkingConsts::Chat, [this, i](Engine::MessageContext& context) {
                ChatMessage message;
                message.Deserialize(context.reader);
                heard[i].push_back(message);
            });
            // The characters are plain scene objects, not network spawns: the handlers find them
            // through the user handlers, where each is entered under the connection that has just
            // joined.
            Engine::SceneObject& body = Engine::CreateObject(names[i]);
            FixedPlayer& player = body.AddComponent<FixedPlayer>();
            player.SetId(std::string("c") + names[i]);
            player.SetUserId(std::string("u") + names[i]);
            player.SetCharacterName(names[i]);
            body.GetTransform().SetPosition({offsets[i], 0, 0});
            players.push_back(Engine::Ref<FixedPlayer>(player, player));
            users->AddPlayerCharacter(LastConnection(), Engine::Ref<IPlayerCharacterData>(player, player));
        }
    }

    void TearDown() override
    {
        // Both stores are emptied while their components still exist. The online marks are read
        // through static functions, so marks left behind could be seen by a later test.
        parties->ClearParty();
        online->ClearOnlinePlayers();
        NetworkTest::TearDown();
    }

    // Calls the server's handler directly, so the trip from client to server is left out and only
    // delivery is measured. The lists are cleared first, which makes Counts cover this one
    // message. Ten frames of 1/30 s give it a third of a second to arrive.
    void Deliver(ChatChannel channel, int from, std::string receiver = {}, int channelId = 0,
                 std::string text = "hello")
    {
        for (auto& list : heard)
            list.clear();
        ChatMessage message;
        message.channel = channel;
        message.message = std::move(text);
        message.senderName = players[from]->CharacterName();
        message.receiverName = std::move(receiver);
        message.channelId = channelId;
        chat->OnChatMessage(message, Engine::Ref<IPlayerCharacterData>(*players[from], *players[from]));
        StepFrames(10, 1.0 / 30);
    }

    std::vector<std::size_t> Counts() const { return {heard[0].size(), heard[1].size(), heard[2].size()}; }

    TestUserHandlers* users = nullptr;
    DefaultServerChatHandlers* chat = nullptr;
    DefaultServerPartyHandlers* parties = nullptr;
    DefaultServerPlayerHandlers* online = nullptr;
    std::vector<TestNetworkManager*> clients;
    std::vector<std::vector<ChatMessage>> heard;
    std::vector<Engine::Ref<FixedPlayer>> players;
};

// Walks the channels through one table. Exact counts catch a listener that is missed as well as
// one that is served twice, such as a sender who is also the receiver.
TEST_F(ChatDeliveryTest, EachChannelReachesItsListenersOnce)
{
    auto party = std::make_shared<PartyData>(5, false, false, "cAnn");
    // Only Cy is added by hand. Ann belongs to the party as the leader named in the constructor,
    // which the party row {1, 0, 1} relies on.
    party->AddMember(SocialCharacterData::Create(*players[2]));
    parties->SetParty(5, party);
    struct Case {
        ChatChannel channel;
        int from;
        std::string receiver;
        int channelId;
        std::vector<std::size_t> counts;
    };
    // Counts read Ann, Bo, Cy. A whisper to an unknown name still comes back to its sender, while
    // a party, guild or channel value that leads nowhere reaches nobody, not even the sender.
    const Case cases[] = {
        {ChatChannel::Local, 0, "", 0, {1, 1, 0}},  // 9.9 units hears, 10.1 does not
        {ChatChannel::Local, 2, "", 0, {0, 1, 1}},  // Bo is 0.2 away; Ann 10.1
        {ChatChannel::Global, 1, "", 0, {1, 1, 1}},         {ChatChannel::System, 1, "", 0, {1, 1, 1}},
        {ChatChannel::Whisper, 0, "Ann", 0, {1, 0, 0}},  // to oneself: once
        {ChatChannel::Whisper, 0, "Cy", 0, {1, 0, 1}},      {ChatChannel::Whisper, 0, "Nobody", 0, {1, 0, 0}},
        {ChatChannel::Party, 0, "", 5, {1, 0, 1}},          {ChatChannel::Party, 0, "", 6, {0, 0, 0}},  // no such party
        {ChatChannel::Guild, 0, "", 3, {0, 0, 0}},  // no guild store
        {static_cast<ChatChannel>(9), 0, "", 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Deliver(c.channel, c.from, c.receiver, c.channelId);
        EXPECT_EQ(Counts(), c.counts) << "channel " << static_cast<int>(c.channel) << " from " << c.from << " to "
                                      << c.receiver;
    }
    // Deliver leaves the timestamp alone, so this checks that the message arrives with a positive
    // one anyway.
    Deliver(ChatChannel::Global, 0);
    ASSERT_FALSE(heard[0].empty());
    EXPECT_GT(heard[0].front().timestamp, 0);
}

// With a character given, its user level decides and the name counts for nothing. Without one, the
// name decides: the announcer name passes, and a player's name passes if that online player has
// the level.
TEST_F(ChatDeliveryTest, OnlyAUserLevelLetsAClientAnnounceAndTheNameServesOnlyTheServer)
{
    const Engine::Ref<IPlayerCharacterData> ann(*players[0], *players[0]);
    // Ann takes the announcer's name, so the first check below shows that a client's character
    // gains nothing by it at user level 0.
    players[0]->SetCharacterName("SYSTEM_ANNOUNCER");
    EXPECT_FALSE(chat->CanSendSystemAnnounce("SYSTEM_ANNOUNCER", ann));
    EXPECT_TRUE(chat->CanSendSystemAnnounce("SYSTEM_ANNOUNCER", {}));
    EXPECT_FALSE(chat->CanSendSystemAnnounce("Bo", {}));  // online, user level 0
    EXPECT_FALSE(chat->CanSendSystemAnnounce("", {}));
    players[0]->UserLevel = 1;
    players[1]->UserLevel = 1;
    EXPECT_TRUE(chat->CanSendSystemAnnounce("SYSTEM_ANNOUNCER", ann));
    EXPECT_TRUE(chat->CanSendSystemAnnounce("Bo", {}));
}

TEST_F(ChatDeliveryTest, AnOnlineQueryAnswersWholeSecondsSinceTheMarkAndNothingForTheUnmarked)
{
    std::vector<std::pair<std::string, int>> answers;
    clients[0]->RegisterClientMessage(GameNetworkingConsts::NotifyOnlineCharacter,
                                      [&answers](Engine::MessageContext& context) {
                                          std::string id = context.reader.GetString();
                                          answers.emplace_back(id, context.reader.GetPackedInt());
                                      });
    online->MarkOnlinePlayer("uX", "cX");  // not on this server, so the manager does not renew it
    // Marking empty ids must leave no entry; the checks below ask for the empty id both over the
    // network and directly.
    online->MarkOnlinePlayer("", "");
    // The answer is cut to whole seconds, so 2.7 gives 2. Up to eight further frames of travel
    // still keep it under 3.
    StepFrames(81, 1.0 / 30);  // 2.7 s
    for (const char* id : {"cX", "cZed", ""})
        clients[0]->ClientSendMessage(GameNetworkingConsts::NotifyOnlineCharacter, 0,
                                      Engine::DeliveryMethod::ReliableOrdered,
                                      [id](Engine::BinaryWriter& writer) { writer.PutString(id); });
    StepFrames(10, 1.0 / 30);
    // Three questions, one answer: the unmarked and the empty id get no message at all, rather
    // than one with a special value.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].first, "cX");
    EXPECT_EQ(answers[0].second, 2);
    EXPECT_TRUE(DefaultServerPlayerHandlers::LastOnlineUserTime("uX"));
    EXPECT_FALSE(DefaultServerPlayerHandlers::LastOnlineUserTime(""));
    online->ClearOnlinePlayers();
    EXPECT_FALSE(DefaultServerPlayerHandlers::LastOnlineCharacterTime("cX"));
}

TEST_F(ChatDeliveryTest, TheOnlineCharacterListCarriesMaximumHpAndTheUserId)
{
    std::vector<SocialCharacterData> listed;
    ASSERT_TRUE(
        clients[0]->RequestGetOnlineCharacters([&listed](Engine::ResponseHandlerData&, Engine::ResponseCode code,
                                                         const ResponseSocialCharacterListMessage& response) {
            EXPECT_EQ(code, Engine::ResponseCode::Success);
            listed = response.characters;
        }));
    // The result is not checked here; if nothing arrives in time, the size check on the next line
    // fails.
    StepUntil([&] { return !listed.empty(); });
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[1].characterName, "Bo");
    EXPECT_EQ(listed[1].userId, "uBo");
    // This is FixedPlayer's MaxHp, so the summary carries the character's computed maximum.
    EXPECT_EQ(listed[1].maxHp, 120);
}

TEST_F(ChatDeliveryTest, AGMCommandInLocalChatRunsForItsLevelAndAnswersOnlyTheSender)
{
    auto commands = Engine::DataAsset::Create<EchoCommands>();
    // The chat handler picks the commands up from the game instance; `commands` is kept to read
    // its log.
    instance->gmCommands = commands;
    struct Case {
        int userLevel;
        std::string text;
        std::vector<std::size_t> counts;
        std::string reply;  ///< what the sender hears: the answer on the system channel when the command ran
    };
    const Case cases[] = {
        {0, "/echo hi", {1, 1, 0}, "/echo hi"},  // not allowed: an ordinary line
        {1, "/echo hi", {1, 0, 0}, "hi"},        // run: only its answer, only to the sender
        {1, "/quiet", {0, 0, 0}, ""},            // run, no answer
        {1, "/other", {1, 1, 0}, "/other"},      // not a command
    };
    for (const Case& c : cases) {
        commands->ran.clear();
        players[0]->UserLevel = static_cast<std::uint8_t>(c.userLevel);
        Deliver(ChatChannel::Local, 0, {}, 0, c.text);
        EXPECT_EQ(Counts(), c.counts) << c.userLevel << " " << c.text;
        // "/quiet" leaves Ann's list empty, and calling front() on an empty vector is undefined.
        if (heard[0].empty())
            continue;
        // The log decides what to expect: a command that ran answers on the system channel with no
        // sender name, a line that did not run arrives as Ann's local chat.
        const bool ran = !commands->ran.empty();
        EXPECT_EQ(heard[0].front().message, c.reply) << c.text;
        EXPECT_EQ(heard[0].front().channel, ran ? ChatChannel::System : ChatChannel::Local) << c.text;
        EXPECT_EQ(heard[0].front().senderName, ran ? "" : "Ann") << c.text;
    }

    // The server's own line runs without a sender and without the level check; its answer has nobody to go to.
    commands->ran.clear();
    for (auto& list : heard)
        list.clear();
    ChatMessage line;
    line.channel = ChatChannel::Local;
    line.message = "/echo from the server";
    line.sendByServer = true;
    chat->OnChatMessage(line, {});
    StepFrames(10, 1.0 / 30);
    // The leading colon is the empty sender name in front of the separator.
    EXPECT_EQ(commands->ran, std::vector<std::string>{":/echo from the server"});
    EXPECT_EQ(Counts(), (std::vector<std::size_t>{0, 0, 0}));
}

}  // namespace chat_delivery_test

}  // namespace Korvane::Testing
