/*
 * Tests the gate room manager: where its address and secret come from, how it relays between
 * servers and what it does with messages it cannot read. Configuration has to be applied before a
 * join, because the secret becomes the token that the service checks. The OnRecv events are
 * static, so a listener hears all the managers in the process and tells them apart by the manager
 * passed as first argument. Two managers in one room play two servers, as a sender does not
 * receive its own relayed message.
 */
#include "services/mmo/rooms/gate_room_manager.h"

#include "game/network/records/server_info_records.h"
#include "room_manager_fixture.h"
#include "support/logged_errors.h"

#include <cstdlib>

namespace Korvane::MMO {
namespace {

constexpr const char* RoomName = "gate-room";

class GateRoomManagerTest : public Testing::RoomManagerTest {
protected:
    void TearDown() override
    {
        // Environment variables belong to the process and beat the configuration, so a leftover
        // would override the address that Joined() passes in a later test.
        unsetenv("realtimeServiceAddress");
        unsetenv("userAppSecret");
        RoomManagerTest::TearDown();
    }

    std::unique_ptr<GateRoomManager> Joined()
    {
        auto manager = std::make_unique<GateRoomManager>();
        manager->ReadAndApplyServerConfig(service.Address(), std::nullopt);
        manager->SetReconnectDelay(100);
        EXPECT_TRUE(Finish(manager->Join()));
        return manager;
    }

    // Builds a broadcast as it goes over the wire: one byte for the type, then the serialized
    // record. The record can be of any type that has a Serialize taking the writer.
    static std::vector<std::uint8_t> Payload(std::uint8_t type, const auto& record)
    {
        Engine::BinaryWriter writer;
        writer.PutByte(type);
        record.Serialize(writer);
        return writer.TakeData();
    }
};

TEST_F(GateRoomManagerTest, TheEnvironmentBeatsTheConfigurationWhichBeatsTheDefaults)
{
    // In the environment columns nullptr means that the variable is unset, which is a different
    // case from one set to an empty text.
    struct Case {
        std::optional<std::string> fileAddress, fileSecret;
        const char* envAddress;
        const char* envSecret;
        const char* address;
        const char* token;
    };
    // Empty texts count as not given, so the second row ends at the defaults like the first.
    // Address and secret are resolved separately: the last row takes its address from the
    // environment and its token from the default.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, nullptr, nullptr, "localhost:5780", "plomby"},
        {"", "", "", "", "localhost:5780", "plomby"},
        {"file:1", "file-secret", nullptr, nullptr, "file:1", "file-secret"},
        {"file:1", "file-secret", "env:2", "env-secret", "env:2", "env-secret"},
        {std::nullopt, std::nullopt, "env:2", nullptr, "env:2", "plomby"},
    };
    for (const Case& c : cases) {
        // The rows share one process, so a variable has to be removed as well as set. Without the
        // unset, the last row would still see "env-secret" from the row before it. The 1 passed to
        // setenv replaces an existing value.
        if (c.envAddress)
            setenv("realtimeServiceAddress", c.envAddress, 1);
        else
            unsetenv("realtimeServiceAddress");
        if (c.envSecret)
            setenv("userAppSecret", c.envSecret, 1);
        else
            unsetenv("userAppSecret");
        GateRoomManager manager;
        // This address is none of the expected ones, so each row proves that the method replaces
        // what was there, even when it falls back to the default.
        manager.SetServerAddress("before:0");
        manager.ReadAndApplyServerConfig(c.fileAddress, c.fileSecret);
        EXPECT_EQ(manager.ServerAddress(), c.address);
        EXPECT_EQ(manager.Token(), std::optional<std::string>(c.token));
    }
}

TEST_F(GateRoomManagerTest, RegistersSurvivesADroppedLinkAndRelaysAnInvitationToTheLobby)
{
    auto lobby = Joined();
    auto map = Joined();
    AppRegisterDto registration;
    registration.type = GameServerType::Game;
    registration.title = "Map 1";
    registration.mapId = "map-1";
    registration.publicAddress = "127.0.0.1";
    registration.publicPort = 7771;
    registration.channelId = "ch-1";
    registration.players = 3;
    registration.maxPlayers = 50;
    map->SendAppRegister(registration);
    ASSERT_TRUE(StepUntil([&] { return !service.Received().empty(); }));
    const Engine::Testing::RoomServiceReceived received = service.Received().front();
    EXPECT_EQ(received.type, Engine::RoomMessageType(GateRoomManager::MSG_APP_REGISTER));
    EXPECT_EQ(received.sessionId, map->SessionId());
    // The whole value is compared first; reading it back then shows that the record also survives
    // the other direction.
    EXPECT_EQ(received.value, registration.ToRoomValue());
    const AppRegisterDto read = AppRegisterDto::FromRoomValue(received.value);
    EXPECT_EQ(read.publicPort, 7771);
    EXPECT_EQ(read.mapId, "map-1");

    const std::string roomId = map->Room()->Id();
    // Only the map's link is cut. The lobby stays in the room and keeps it open, so the map can
    // return to the same room id.
    service.CutLinks(RoomName, *map->SessionId());
    // The drop has to be seen first; otherwise the next wait could be satisfied by the old link.
    ASSERT_TRUE(StepUntil([&] { return !map->IsConnected(); }));
    ASSERT_TRUE(StepUntil([&] { return map->IsConnected(); }));
    EXPECT_EQ(map->Room()->Id(), roomId);

    std::vector<PartyMatchMakingInvitationMessage> atLobby;
    std::vector<const GateRoomManager*> receivers;
    GateRoomManager::OnRecvPartyMatchMakingInvitation.AddListener(
        *lobby, [&](GateRoomManager& manager, const PartyMatchMakingInvitationMessage& message) {
            receivers.push_back(&manager);
            atLobby.push_back(message);
        });
    const PartyMatchMakingInvitationMessage invitation{"inviter-1", "Ada", 7, "invitee-2", "room-9"};
    // Sent after the reconnection, so its arrival also shows that the new link carries messages.
    map->SendPartyMatchMakingInvitation(invitation);
    ASSERT_TRUE(StepUntil([&] { return !atLobby.empty(); }));
    // The extra frames give a second delivery or an echo to the sender time to arrive; the exact
    // comparisons below would then fail.
    StepFrames(5);
    EXPECT_EQ(atLobby, std::vector<PartyMatchMakingInvitationMessage>{invitation});
    EXPECT_EQ(receivers, std::vector<const GateRoomManager*>{lobby.get()}) << "the sender does not hear itself";
}

TEST_F(GateRoomManagerTest, AWrongSecretIsRefused)
{
    GateRoomManager manager;
    manager.ReadAndApplyServerConfig(service.Address(), "not-the-secret");
    Engine::Testing::ExpectLoggedError("Unable to join a room, error code: 4215");
    EXPECT_FALSE(Finish(manager.Join()));
    // A refused join leaves no room id behind that a later rejoin could use.
    EXPECT_EQ(manager.LatestRoomId(), "");
}

TEST_F(GateRoomManagerTest, BroadcastsRaiseTheirTypeOrTheWholePayload)
{
    auto manager = Joined();
    std::vector<std::vector<std::uint8_t>> whole;
    // Receives the payload with its type byte still in front: {0, 1, 2} arrives as those three
    // bytes.
    GateRoomManager::OnRecvBroadcast.AddListener(
        *manager, [&](GateRoomManager&, const std::vector<std::uint8_t>& bytes) { whole.push_back(bytes); });
    ChatMessage chat;
    chat.message = "hello";
    chat.senderName = "Ada";
    const std::vector<std::uint8_t> unknownLow = {0, 1, 2};
    const std::vector<std::uint8_t> unknownHigh = {7};
    service.SendToMembers(RoomName, 4, Engine::RoomValue(unknownLow));
    service.SendToMembers(RoomName, 4, Engine::RoomValue(unknownHigh));
    // The chat has a known type and must not reach OnRecvBroadcast. It is sent last, so the frames
    // stepped after the two unknown payloads would reveal it as a third entry.
    service.SendToMembers(RoomName, 4, Engine::RoomValue(Payload(GateRoomManager::BROADCAST_CHAT, chat)));
    ASSERT_TRUE(StepUntil([&] { return whole.size() == 2; }));
    StepFrames(5);
    EXPECT_EQ(whole, (std::vector<std::vector<std::uint8_t>>{unknownLow, unknownHigh}));

    std::vector<ChatMessage> chats;
    // Added only now, after the chat sent by the service has gone by, so the list holds what the
    // relay below delivers.
    GateRoomManager::OnRecvChat.AddListener(*manager,
                                            [&](GateRoomManager&, const ChatMessage& m) { chats.push_back(m); });
    manager->SendChat(chat);  // the service relays to the others only: hear it through a second server
    auto other = Joined();
    other->SendChat(chat);
    ASSERT_TRUE(StepUntil([&] { return !chats.empty(); }));
    EXPECT_EQ(chats.front().message, "hello");
    EXPECT_EQ(chats.front().senderName, "Ada");
}

TEST_F(GateRoomManagerTest, AMessageOfEachTypeWithGarbageIsDroppedWithOneLineAndTheLinkLivesOn)
{
    auto manager = Joined();
    int raised = 0;
    std::vector<std::string> kicked;
    // Takes any arguments, so one counter fits events with different signatures. OnRecvKickPlayer
    // records its user ids instead, because one valid kick follows the garbage.
    const auto count = [&](auto&&...) { ++raised; };
    GateRoomManager::OnRecvUpdatePlayer.AddListener(*manager, count);
    GateRoomManager::OnRecvRemovePlayer.AddListener(*manager, count);
    GateRoomManager::OnRecvKickPlayer.AddListener(
        *manager, [&](GateRoomManager&, const std::string& userId) { kicked.push_back(userId); });
    GateRoomManager::OnRecvBroadcast.AddListener(*manager, count);
    GateRoomManager::OnRecvPartyMatchMaking.AddListener(*manager, count);
    GateRoomManager::OnRecvNotifyUserCurrencyChanged.AddListener(*manager, count);
    GateRoomManager::OnRecvNotifyUserBenefitChanged.AddListener(*manager, count);
    GateRoomManager::OnRecvChat.AddListener(*manager, count);

    Engine::RoomValue badCurrency = ChangeUserCurrencyDto{"user-1", 1, 5}.ToRoomValue();
    // Starts from a well-formed record and spoils a single field, so the rest of the record gives
    // no reason to drop it.
    badCurrency.Set("currencyType", "gold");
    Engine::RoomValue badBenefit = Engine::RoomValue::MakeRecord();
    badBenefit.Set("userId", "user-1");
    badBenefit.Set("subId", "sub-1");
    // The values fail at different depths: a wrong kind of value, bytes that end too early, an
    // empty payload without even a type byte, and a chat type followed by bytes that are no chat.
    // A broadcast that fails this way is not passed on to OnRecvBroadcast either, as the counter
    // listens there too.
    const std::vector<std::pair<int, Engine::RoomValue>> garbage = {
        {GateRoomManager::MSG_KICK_PLAYER, Engine::RoomValue(std::int64_t{5})},
        {GateRoomManager::MSG_UPDATE_PLAYER, Engine::RoomValue("not bytes")},
        {GateRoomManager::MSG_REMOVE_PLAYER, Engine::RoomValue(Engine::RoomValue::Bytes{1})},
        {GateRoomManager::MSG_BROADCAST, Engine::RoomValue("not bytes")},
        {GateRoomManager::MSG_BROADCAST,
         Engine::RoomValue(Engine::RoomValue::Bytes{GateRoomManager::BROADCAST_CHAT, 9})},
        {GateRoomManager::MSG_BROADCAST, Engine::RoomValue(Engine::RoomValue::Bytes{})},
        {GateRoomManager::MSG_PARTY_MATCH_MAKING, Engine::RoomValue()},
        {GateRoomManager::MSG_NOTIFY_USER_CURRENCY_CHANGED, badCurrency},
        {GateRoomManager::MSG_NOTIFY_USER_BENEFIT_CHANGED, badBenefit},
    };
    for (const auto& [type, value] : garbage)
        service.SendToMembers(RoomName, type, value);
    // A valid message sent last marks the end: once its user id arrives, the garbage before it has
    // been handled and the counts can be checked.
    service.SendToMembers(RoomName, GateRoomManager::MSG_KICK_PLAYER, Engine::RoomValue("user-7"));
    ASSERT_TRUE(StepUntil([&] { return !kicked.empty(); }));
    EXPECT_EQ(kicked, std::vector<std::string>{"user-7"});
    EXPECT_EQ(raised, 0);
    // One line for each of the nine values, so none is dropped silently and none is logged twice.
    EXPECT_EQ(LinesWith("dropped message"), static_cast<int>(garbage.size()));
    EXPECT_TRUE(manager->IsConnected());
}

}  // namespace
}  // namespace Korvane::MMO
