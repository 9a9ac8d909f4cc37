/*
 * Feeds server messages to the client-side handlers and checks the state they change and the
 * notices they raise. Most tests skip the network: a message is serialized into a buffer and a
 * handler member is called over a reader of it, with listeners collecting the notices in order.
 * The two online status tests run a server and a client, one over the fixture's local transport
 * and one over reliable UDP. The joined guild, joined party and playing character live in
 * GameInstance, so SetUp resets them before each test.
 */
#include "network_fixture.h"

#include "engine/net/enet_transport.h"
#include "game/network/client/default_client_game_message_handlers.h"
#include "game/network/client/default_client_online_player_handlers.h"
#include "game/network/client_generic_actions.h"
#include "game/network/client_response_actions.h"
#include "game/network/game_networking_consts.h"
#include "game/network/records/wire_record.h"
#include "game/network/server/default_server_player_handlers.h"
#include "game/rules/gameplay_rule_types.h"
#include "game/rules/guild_data.h"
#include "game/rules/guild_info_cache_manager.h"
#include "game/rules/party_data.h"

#include <gtest/gtest.h>

namespace Korvane::Testing {

namespace client_messages_test {

/// Runs a handler over what `write` puts into a payload.
template <class Write>
void Deliver(DefaultClientGameMessageHandlers& handlers,
             void (DefaultClientGameMessageHandlers::*handle)(Engine::MessageContext&), Write&& write)
{
    // The reader is built over the writer's data, so the writer is declared first and outlives the
    // handler call.
    Engine::BinaryWriter writer;
    write(writer);
    Engine::BinaryReader reader(writer.Data());
    // The message poses as one from the server connection. The second field is null, so a handler
    // run this way has the reader alone to work with.
    Engine::MessageContext context{Engine::ServerConnectionId, nullptr, reader};
    (handlers.*handle)(context);
}

/// A manager over the reliable UDP transport, on the loopback alone.
class UdpNetworkManager : public TestNetworkManager {
protected:
    // The flag is ignored: server and client use the same kind of transport.
    std::shared_ptr<Engine::Transport> MakeTransport(bool) override
    {
        return std::make_shared<Engine::EnetTransport>();
    }
};

}  // namespace client_messages_test

// Holds one handler component on a plain object, without a network manager, and records the guild
// and party notices it raises.
class ClientMessagesTest : public NetworkTest {
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        handlers = &Engine::CreateObject("handlers").AddComponent<DefaultClientGameMessageHandlers>();
        // These are static, and the handlers compare a message's id with the joined group's, so a
        // group left by another test would change what an update does.
        GameInstance::SetPlayingCharacter(nullptr);
        GameInstance::SetJoinedGuild(nullptr);
        GameInstance::SetJoinedParty(nullptr);
        ClientGuildActions::onNotifyGuildUpdated().AddListener(
            *handlers, [this](UpdateGuildMessage::UpdateType type, const std::shared_ptr<GuildData>& guild) {
                guildNotices.emplace_back(type, guild);
            });
        ClientPartyActions::onNotifyPartyUpdated().AddListener(
            *handlers, [this](UpdatePartyMessage::UpdateType type, const std::shared_ptr<PartyData>& party) {
                partyNotices.emplace_back(type, party);
            });
    }

    void Guild(const UpdateGuildMessage& message)
    {
        // Goes through the message's own Serialize, so a mismatch between what is written and what
        // the handler reads shows up here too.
        client_messages_test::Deliver(*handlers, &DefaultClientGameMessageHandlers::HandleUpdateGuild,
                                      [&](Engine::BinaryWriter& writer) { message.Serialize(writer); });
    }

    void Party(const UpdatePartyMessage& message)
    {
        client_messages_test::Deliver(*handlers, &DefaultClientGameMessageHandlers::HandleUpdateParty,
                                      [&](Engine::BinaryWriter& writer) { message.Serialize(writer); });
    }

    /// Adds a member the way the server announces one.
    void Member(void (DefaultClientGameMessageHandlers::*handle)(Engine::MessageContext&), std::int32_t socialId,
                const std::string& characterId)
    {
        // One message type serves guilds and parties; socialId is the id of whichever group
        // `handle` looks after.
        UpdateSocialMemberMessage message;
        message.type = UpdateSocialMemberMessage::UpdateType::Add;
        message.socialId = socialId;
        message.character.id = characterId;
        client_messages_test::Deliver(*handlers, handle,
                                      [&](Engine::BinaryWriter& writer) { message.Serialize(writer); });
    }

    DefaultClientGameMessageHandlers* handlers = nullptr;
    // Each entry keeps the pointer from the notice, not a snapshot, so a later update shows
    // through earlier entries. A null pointer means the notice came without a group.
    std::vector<std::pair<UpdateGuildMessage::UpdateType, std::shared_ptr<GuildData>>> guildNotices;
    std::vector<std::pair<UpdatePartyMessage::UpdateType, std::shared_ptr<PartyData>>> partyNotices;
};

// Every kind applies to the joined guild and is announced with it; one for another guild only announces.
TEST_F(ClientMessagesTest, GuildUpdatesApplyToTheJoinedGuildOnly)
{
    using Type = UpdateGuildMessage::UpdateType;
    UpdateGuildMessage create;
    create.type = Type::Create;
    create.id = 7;
    create.guildName = "Wardens";
    create.characterId = "lead";
    Guild(create);
    // The extra pointer keeps the guild readable after Terminate and lets the notices be compared
    // with this very object.
    const std::shared_ptr<GuildData> guild = GameInstance::JoinedGuild();
    ASSERT_TRUE(guild);
    EXPECT_EQ(guild->guildName, "Wardens");
    EXPECT_EQ(guild->leaderId, "lead");

    // Starts each message from its defaults and fills in the fields that its kind uses.
    const auto update = [&](Type type, std::int32_t id, const std::function<void(UpdateGuildMessage&)>& fill) {
        UpdateGuildMessage message;
        message.type = type;
        message.id = id;
        fill(message);
        Guild(message);
    };
    update(Type::SetGuildMessage2, 7, [](UpdateGuildMessage& m) { m.guildMessage = "second"; });
    update(Type::LevelExpSkillPoint, 7, [](UpdateGuildMessage& m) {
        m.level = 3;
        m.exp = 40;
        m.skillPoint = 2;
    });
    update(Type::SetSoftCurrency, 7, [](UpdateGuildMessage& m) { m.currency = 900; });
    // Guild 8 is not the joined one: the score must stay 0, yet a notice is still raised and
    // carries the joined guild 7.
    update(Type::SetScore, 8, [](UpdateGuildMessage& m) { m.score = 55; });
    Member(&DefaultClientGameMessageHandlers::HandleUpdateGuildMember, 7, "next");
    update(Type::ChangeLeader, 7, [](UpdateGuildMessage& m) { m.characterId = "next"; });
    // No local character (lobby, map change): the skill level is still applied and announced.
    update(Type::SetSkillLevel, 7, [](UpdateGuildMessage& m) {
        m.dataId = 11;
        m.level = 4;
    });
    // The first text must stay empty, which shows that SetGuildMessage2 does not write into it.
    EXPECT_EQ(guild->guildMessage, "");
    EXPECT_EQ(guild->guildMessage2, "second");
    EXPECT_EQ(std::make_tuple(guild->level, guild->exp, guild->skillPoint), std::make_tuple(3, 40, 2));
    EXPECT_EQ(guild->softCurrency, 900);
    EXPECT_EQ(guild->score, 0);
    EXPECT_EQ(guild->leaderId, "next");
    EXPECT_EQ(guild->GetSkillLevel(11), 4);
    // Create, second message, level, currency, foreign score, member, leader and skill make eight
    // notices, indexes 0 to 7. The foreign score is therefore 4 and the member 5.
    ASSERT_EQ(guildNotices.size(), 8u);
    EXPECT_EQ(guildNotices[4].first, Type::SetScore);
    EXPECT_EQ(guildNotices[4].second, guild);
    EXPECT_EQ(guildNotices[5].first, Type::Member);

    // Leaving with a local player record rebuilds its caches and announces no guild.
    GameInstance::SetPlayingCharacter(std::make_shared<PlayerCharacterData>());
    update(Type::Terminate, 7, [](UpdateGuildMessage&) {});
    EXPECT_FALSE(GameInstance::JoinedGuild());
    EXPECT_EQ(guildNotices.back().first, Type::Terminate);
    // The guild is dropped before the notice goes out, so listeners of Terminate get a null
    // pointer.
    EXPECT_FALSE(guildNotices.back().second);
}

// Every update of the joined guild refreshes its whole list entry; a listener of the notice still reads the entry
// from before, and a guild that ends leaves the last entry in place.
TEST_F(ClientMessagesTest, GuildUpdatesStoreTheWholeListEntryAfterTheNotice)
{
    using Type = UpdateGuildMessage::UpdateType;
    // One number per notice: the score in the cached entry at that moment, or -1 while there is no
    // entry.
    std::vector<std::int32_t> scoresSeenByListeners;
    ClientGuildActions::onNotifyGuildUpdated().AddListener(
        *handlers, [&](UpdateGuildMessage::UpdateType, const std::shared_ptr<GuildData>&) {
            const GuildListEntry* cached = GuildInfoCacheManager::GetCached(7);
            scoresSeenByListeners.push_back(cached ? cached->Score : -1);
        });
    UpdateGuildMessage create;
    create.type = Type::Create;
    create.id = 7;
    create.guildName = "Wardens";
    create.characterId = "lead";
    Guild(create);
    UpdateGuildMessage score;
    score.type = Type::SetScore;
    score.id = 7;
    score.score = 55;
    Guild(score);
    const std::shared_ptr<GuildData> guild = GameInstance::JoinedGuild();
    ASSERT_TRUE(guild);
    const GuildListEntry* entry = GuildInfoCacheManager::GetCached(7);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GuildName, "Wardens");
    EXPECT_EQ(entry->Score, 55);
    EXPECT_EQ(entry->Level, guild->level);
    EXPECT_EQ(entry->FieldOptions, GuildListFieldOptions::All);
    // The single member is the leader named in the Create message.
    EXPECT_EQ(entry->CurrentMembers, 1);
    EXPECT_EQ(entry->MaxMembers, guild->MaxMember());
    // At Create nothing is cached yet, so -1. The entry is stored after that notice with score 0,
    // which the SetScore notice then reads; 55 is stored only after it.
    EXPECT_EQ(scoresSeenByListeners, (std::vector<std::int32_t>{-1, 0}));

    UpdateGuildMessage terminate;
    terminate.type = Type::Terminate;
    terminate.id = 7;
    Guild(terminate);
    // Looked up anew after the update instead of reading through the earlier `entry` pointer.
    ASSERT_NE(GuildInfoCacheManager::GetCached(7), nullptr);
    EXPECT_EQ(GuildInfoCacheManager::GetCached(7)->Score, 55);
    // Ending the guild leaves the cached entry in place, so the test takes it out itself.
    GuildInfoCacheManager::ClearCache(7);
}

TEST_F(ClientMessagesTest, PartyUpdatesFollowTheJoinedParty)
{
    using Type = UpdatePartyMessage::UpdateType;
    // The fields are kind, party id, share experience, share items and character id. This party
    // starts by sharing experience but not items, and Setting below swaps the two.
    Party({Type::Create, 3, true, false, "lead"});
    const std::shared_ptr<PartyData> party = GameInstance::JoinedParty();
    ASSERT_TRUE(party);
    EXPECT_TRUE(party->shareExp);
    Party({Type::Setting, 3, false, true, ""});
    Member(&DefaultClientGameMessageHandlers::HandleUpdatePartyMember, 3, "next");
    // Party 4 is not the joined one. Its leader change and its end below must leave party 3 alone,
    // though both are still announced.
    Party({Type::ChangeLeader, 4, false, false, "stranger"});
    Party({Type::ChangeLeader, 3, false, false, "next"});
    EXPECT_FALSE(party->shareExp);
    EXPECT_TRUE(party->shareItem);
    EXPECT_EQ(party->leaderId, "next");
    Party({Type::Terminate, 4, false, false, ""});
    EXPECT_EQ(GameInstance::JoinedParty(), party);
    Party({Type::Terminate, 3, false, false, ""});
    EXPECT_FALSE(GameInstance::JoinedParty());
    // Create, Setting, member, foreign leader, leader, foreign end and end make seven. Index 3 is
    // the foreign leader change, and it carries the joined party.
    ASSERT_EQ(partyNotices.size(), 7u);
    EXPECT_EQ(partyNotices[2].first, Type::Member);
    EXPECT_EQ(partyNotices[3].second, party);
    EXPECT_FALSE(partyNotices.back().second);
}

TEST_F(ClientMessagesTest, AShortRewardMessageFailsWithoutReachingTheListeners)
{
    int rewards = 0;
    ClientGenericActions::onNotifyRewardItem().AddListener(
        *handlers, [&](RewardGivenType, std::int32_t, std::int32_t) { ++rewards; });
    // One byte holds the reward type and nothing follows, so reading the next value runs off the
    // end and throws. A listener called before all fields were read would have counted a half-read
    // reward.
    EXPECT_THROW(client_messages_test::Deliver(*handlers, &DefaultClientGameMessageHandlers::HandleNotifyRewardItem,
                                               [](Engine::BinaryWriter& writer) { writer.PutByte(1); }),
                 Engine::ReadError);
    client_messages_test::Deliver(*handlers, &DefaultClientGameMessageHandlers::HandleNotifyRewardItem,
                                  [](Engine::BinaryWriter& writer) {
                                      writer.PutByte(1);
                                      writer.PutPackedInt(5);
                                      writer.PutPackedInt(2);
                                  });
    // One call in all: the short message added none, and the handler still works after the
    // exception.
    EXPECT_EQ(rewards, 1);
}

// A soft currency reward carries its amount as one 64-bit zigzag packed value, as every record's packed long.
TEST_F(ClientMessagesTest, ASoftCurrencyRewardIsReadAsOnePackedLong)
{
    std::vector<std::int64_t> amounts;
    ClientGenericActions::onNotifyRewardSoftCurrency().AddListener(
        *handlers, [&](RewardGivenType, std::int64_t amount) { amounts.push_back(amount); });
    // 5,000,000,000 zigzags to 10,000,000,000: the marker 252, then five bytes low first.
    const std::vector<std::uint8_t> bytes{1, 252, 0x00, 0xE4, 0x0B, 0x54, 0x02};
    // The bytes are fed in raw, so reading is checked against a fixed layout. The writer is
    // compared with the same bytes afterwards; a plain round trip would miss an error made alike
    // on both sides.
    client_messages_test::Deliver(*handlers, &DefaultClientGameMessageHandlers::HandleNotifyRewardSoftCurrency,
                                  [&](Engine::BinaryWriter& writer) { writer.PutRaw(bytes); });
    Engine::BinaryWriter written;
    written.PutByte(1);
    Wire::PutPackedLong(written, 5000000000);
    EXPECT_EQ(std::vector<std::uint8_t>(written.Data().begin(), written.Data().end()), bytes);
    // Five billion does not fit in 32 bits, so an amount cut short on the way would not match.
    EXPECT_EQ(amounts, std::vector<std::int64_t>{5000000000});
}

// The client asks the server about an id at most once every 22.5 s and keeps the offsets it was told.
TEST_F(ClientMessagesTest, OnlineStatusIsThrottledAndReadFromTheReportedOffsets)
{
    MakeServer();
    ASSERT_TRUE(server->StartServer());
    server->SetMapInfo("field");
    TestNetworkManager& client =
        MakeClient([](Engine::SceneObject& object) { object.AddComponent<DefaultClientOnlinePlayerHandlers>(); });
    // The count from before lets the wait below tell this client's connection from those already
    // there.
    const std::size_t before = server->ConnectionIds().size();
    ASSERT_TRUE(client.StartClient("local", port));
    ASSERT_TRUE(
        StepUntil([&] { return server->ConnectionIds().size() > before && server->IsReady(LastConnection()); }));
    std::vector<std::string> asked;
    // The recorder notes each question and sends no answer, so what it counts is purely how often
    // the client asks.
    server->RegisterServerMessage(GameNetworkingConsts::NotifyOnlineCharacter, [&](Engine::MessageContext& context) {
        asked.push_back(context.reader.GetString());
    });
    auto& online = *client.GetComponent<DefaultClientOnlinePlayerHandlers>();
    // Start with no remembered asks, or the first request could fall within an earlier one's wait.
    online.ClearOnlinePlayers();
    online.RequestOnlineCharacter("c1");
    // An empty id must not be sent; it would show up in `asked`.
    online.RequestOnlineCharacter("");
    StepFrames(5);
    // Ten seconds pass, less than the 22.5 s wait, so the repeated request must send nothing.
    StepFrames(20, 0.5);
    online.RequestOnlineCharacter("c1");
    StepFrames(5);
    EXPECT_EQ(asked, std::vector<std::string>{"c1"});
    // Another 13 s make a little over 23 s since the first ask, so a new one goes out. It is also
    // only 13 s since the swallowed request, which shows that a refused ask does not start the
    // wait again.
    StepFrames(26, 0.5);
    online.RequestOnlineCharacter("c1");
    ASSERT_TRUE(StepUntil([&] { return asked.size() == 2; }));

    EXPECT_FALSE(online.IsCharacterOnline("never"));
    // An id without any report counts as offline, and its offset lies beyond the 30 s limit for
    // being online.
    EXPECT_GT(online.GetCharacterOfflineOffsets("never"), 30);
    // The limit is inclusive: 30 s is online, 31 s is not. A negative offset means offline, and
    // the final 0 shows that a later report brings the character back.
    const std::pair<std::int32_t, bool> reports[] = {{30, true}, {31, false}, {-1, false}, {0, true}};
    for (const auto& [offset, isOnline] : reports) {
        Engine::BinaryWriter writer;
        Wire::PutString(writer, "c1");
        writer.PutPackedInt(offset);
        Engine::BinaryReader reader(writer.Data());
        Engine::MessageContext context{Engine::ServerConnectionId, nullptr, reader};
        online.HandleNotifyOnlineCharacter(context);
        EXPECT_EQ(online.IsCharacterOnline("c1"), isOnline) << offset << " " << online.GetCharacterOfflineOffsets("c1");
    }
    // Users and characters are kept apart: the reports about "c1" were character reports, so the
    // same text as a user id stays offline.
    EXPECT_FALSE(online.IsUserOnline("c1"));
}

TEST_F(ClientMessagesTest, AnOnlineStatusAskedAmidReliableTrafficIsAnsweredAtTheFirstAsk)
{
    // Over the real transport, with both sides' channel busy with reliable messages around the ask and its answer: the
    // next ask would come only 22.5 s later, so the first one and its answer must arrive.
    using client_messages_test::UdpNetworkManager;
    constexpr std::uint16_t Busy = 60000;
    Engine::SceneObject& serverObject = Engine::CreateObject("udp server");
    auto& players = serverObject.AddComponent<DefaultServerPlayerHandlers>();
    auto& udpServer = serverObject.AddComponent<UdpNetworkManager>();
    udpServer.ServerPlayerHandlers = Engine::Ref<IServerPlayerHandlers>(players, players);
    udpServer.networkPort = port;
    udpServer.bindAddress = "127.0.0.1";
    udpServer.SetServerType(GameServerType::Game);
    // The fixture's pointer is set by hand because this server was not built through MakeServer.
    server = &udpServer;
    ASSERT_TRUE(udpServer.StartServer());
    udpServer.SetMapInfo("field");
    Engine::SceneObject& clientObject = Engine::CreateObject("udp client");
    auto& online = clientObject.AddComponent<DefaultClientOnlinePlayerHandlers>();
    auto& client = clientObject.AddComponent<UdpNetworkManager>();
    client.ClientOnlinePlayerHandlers = Engine::Ref<IClientOnlinePlayerHandlers>(online, online);
    ASSERT_TRUE(client.StartClient("127.0.0.1", port));
    ASSERT_TRUE(StepUntil([&] { return !udpServer.ConnectionIds().empty() && udpServer.IsReady(LastConnection()); }));
    const Engine::ConnectionId connection = LastConnection();
    int serverGot = 0, clientGot = 0;
    udpServer.RegisterServerMessage(Busy, [&](Engine::MessageContext&) { ++serverGot; });
    client.RegisterClientMessage(Busy, [&](Engine::MessageContext&) { ++clientGot; });
    // The server answers for marked characters, so "c1" needs a mark before it is asked about.
    players.MarkOnlinePlayer("u1", "c1");
    online.ClearOnlinePlayers();
    const std::vector<std::uint8_t> filler(900, 7);
    // Each round queues ten 900-byte messages in either direction on the reliable ordered channel;
    // twenty rounds make 200 each way.
    auto busy = [&](int rounds) {
        for (int i = 0; i < rounds; ++i) {
            const auto write = [&](Engine::BinaryWriter& writer) { writer.PutRaw(filler); };
            udpServer.ServerSendMessage(connection, Busy, 0, Engine::DeliveryMethod::ReliableOrdered, write);
            client.ClientSendMessage(Busy, 0, Engine::DeliveryMethod::ReliableOrdered, write);
        }
    };
    for (int round = 0; round < 20; ++round) {
        busy(10);
        // Asking in the middle puts filler both before and after the question. It is asked once,
        // so no later request can stand in for a lost one.
        if (round == 10)
            online.RequestOnlineCharacter("c1");
        StepFrame(1.0 / 30);
    }
    // Besides the answer, every filler message has to arrive, so a stalled channel fails the test
    // even if the status got through.
    EXPECT_TRUE(StepUntil([&] { return online.IsCharacterOnline("c1") && serverGot == 200 && clientGot == 200; }))
        << serverGot << " " << clientGot;
    // The message handlers refer to locals of this test, so both managers stop before those go out
    // of scope.
    client.StopClient();
    udpServer.StopServer();
}

}  // namespace Korvane::Testing
