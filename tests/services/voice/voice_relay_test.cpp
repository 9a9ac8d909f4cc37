/*
 * Tests the voice relay at three levels: the room bookkeeping alone, a relay with connected
 * clients, and a server start that reads its configuration. The bookkeeping tests build message
 * bytes by hand and pass them to the handlers through Feed, with no network. The client tests act
 * through one peer, then step frames until another peer or the relay shows the result. The
 * configuration tests start a server from a file or a web address and compare both its settings
 * and its log lines.
 */
#include "engine/base/log.h"
#include "engine/net/local_transport.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "relay_fixture.h"
#include "services/voice/voice_relay_network_manager.h"
#include "support/http/loopback_server.h"
#include "support/logged_errors.h"
#include "support/scene_test.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace voice_relay_test {

using VoiceRelayTest = voice_relay_fixture::VoiceRelayTest;
using voice_relay_fixture::LocalRelay;

using Engine::BinaryReader;
using Engine::BinaryWriter;
using Korvane::ClientData;
using Korvane::VoiceRelayClientInstance;
using Korvane::VoiceRelayRooms;
namespace Op = Korvane::VoiceRelayOpcodes;

// Writes room, transform and payload in the order OnJoin is expected to read them. The fixed
// position (1, 2, 3) matters: the malformed message test later checks that a member still has it.
std::vector<std::uint8_t> JoinBytes(const std::string& room, const std::string& payload = "0")
{
    BinaryWriter writer;
    writer.PutString(room);
    Korvane::WriteTransform(writer, {1, 2, 3}, {1, 0, 0, 0});
    writer.PutString(payload);
    return writer.TakeData();
}

std::vector<std::uint8_t> TransformBytes(glm::vec3 position)
{
    BinaryWriter writer;
    Korvane::WriteTransform(writer, position, {1, 0, 0, 0});
    return writer.TakeData();
}

// Runs the handler for one message as if connection id had sent it, and returns whether the
// handler accepted it. An opcode other than join or set transform goes to OnSetPayload, so testing
// a further message type needs its own case here.
bool Feed(VoiceRelayRooms& rooms, std::uint16_t op, Engine::ConnectionId id, const std::vector<std::uint8_t>& bytes)
{
    BinaryReader reader(bytes);
    switch (op) {
        case Op::OPCODE_JOIN:
            return rooms.OnJoin(id, reader);
        case Op::OPCODE_SET_TRANSFORM:
            return rooms.OnSetTransform(id, reader);
        default:
            return rooms.OnSetPayload(id, reader);
    }
}

// Keeps the map's iteration order. Callers compare the result with an ordered list, so their
// expected names must be written in that order.
std::vector<std::string> RoomNames(const VoiceRelayRooms& rooms)
{
    std::vector<std::string> names;
    for (const auto& [name, members] : rooms.ClientsByRoomName())
        names.push_back(name);
    return names;
}

TEST(VoiceRelayRooms, MembershipFollowsJoinsAndLeavesNoEmptyRooms)
{
    VoiceRelayRooms rooms;
    EXPECT_FALSE(Feed(rooms, Op::OPCODE_SET_TRANSFORM, 1, TransformBytes({9, 9, 9})));  // before joining
    EXPECT_TRUE(rooms.JoinedClients().empty());

    ASSERT_TRUE(Feed(rooms, Op::OPCODE_JOIN, 1, JoinBytes("a")));
    ASSERT_TRUE(Feed(rooms, Op::OPCODE_JOIN, 2, JoinBytes("a")));
    ASSERT_TRUE(Feed(rooms, Op::OPCODE_JOIN, 1, JoinBytes("b", "7")));  // a second join moves the member
    EXPECT_EQ(RoomNames(rooms), (std::vector<std::string>{"a", "b"}));
    // Client 1 must be gone from its old room as well as present in the new one, or it would be
    // counted in both.
    EXPECT_EQ(rooms.ClientsByRoomName().at("a"), (std::vector<Engine::ConnectionId>{2}));
    EXPECT_EQ(rooms.JoinedClients().at(1).payload, "7");

    ASSERT_TRUE(Feed(rooms, Op::OPCODE_SET_TRANSFORM, 1, TransformBytes({4, 5, 6})));
    EXPECT_EQ(rooms.JoinedClients().at(1).position, glm::vec3(4, 5, 6));
    // A transform update moves the member in space only and must leave its room as it was.
    EXPECT_EQ(rooms.JoinedClients().at(1).roomName, "b");

    // Client 1 was the only member of "b", so removing it must remove that room too. Removing an
    // unknown id must have no effect.
    rooms.RemoveClient(1);
    rooms.RemoveClient(99);  // never joined
    EXPECT_EQ(RoomNames(rooms), (std::vector<std::string>{"a"}));

    // One client naming room after room leaves only its last one.
    for (int i = 0; i < 1000; ++i)
        Feed(rooms, Op::OPCODE_JOIN, 3, JoinBytes("room " + std::to_string(i)));
    // Client 2 still holds "a". Client 3 was alone in each room it named, so the 999 earlier ones
    // disappeared as it moved on.
    EXPECT_EQ(RoomNames(rooms), (std::vector<std::string>{"a", "room 999"}));
}

TEST(VoiceRelayRooms, MalformedMessagesChangeNothing)
{
    VoiceRelayRooms rooms;
    ASSERT_TRUE(Feed(rooms, Op::OPCODE_JOIN, 1, JoinBytes("a", "5")));
    // One byte over the limit, the shortest text that has to be refused.
    const std::string tooLong(VoiceRelayRooms::maxTextBytes + 1, 'x');
    BinaryWriter longPayload;
    longPayload.PutString(tooLong);
    const struct {
        const char* what;
        std::uint16_t op;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty transform", Op::OPCODE_SET_TRANSFORM, {}},
        {"short transform", Op::OPCODE_SET_TRANSFORM, {0, 0, 0x80, 0x3f}},
        {"long payload", Op::OPCODE_SET_PAYLOAD, longPayload.TakeData()},
        {"payload of junk", Op::OPCODE_SET_PAYLOAD, {0xff, 0xff, 0xff, 0xff, 0x0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A refused update must leave no partial change: payload "5" and position (1, 2, 3) both
        // date from the join at the start.
        EXPECT_FALSE(Feed(rooms, c.op, 1, c.bytes));
        EXPECT_EQ(rooms.JoinedClients().at(1).payload, "5");
        EXPECT_EQ(rooms.JoinedClients().at(1).position, glm::vec3(1, 2, 3));
    }
    // A join that cannot be read, or names a huge room, leaves the connection in no room.
    EXPECT_FALSE(Feed(rooms, Op::OPCODE_JOIN, 1, JoinBytes(tooLong)));
    // A refused join differs from a refused update: the member loses the room it had. It was alone
    // in "a", so both maps end up empty.
    EXPECT_TRUE(rooms.JoinedClients().empty());
    EXPECT_TRUE(rooms.ClientsByRoomName().empty());

    // A member list reads back what was written, and a list that claims more entries than its bytes is refused.
    Feed(rooms, Op::OPCODE_JOIN, 4, JoinBytes("r", "12"));
    const auto bytes = rooms.WriteSync({4});
    BinaryReader reader(bytes);
    const auto list = VoiceRelayRooms::ReadSync(reader);
    // Checks that there is a list before asking for its size, and stops the test on failure
    // because the lines below read entry 0.
    ASSERT_TRUE(list && list->size() == 1);
    EXPECT_EQ((*list)[0].connectionId, 4);
    EXPECT_EQ((*list)[0].payload, "12");
    const std::vector<std::uint8_t> claimsMany = {0xff, 0xff, 0xff, 0x7f};
    BinaryReader many(claimsMany);
    EXPECT_FALSE(VoiceRelayRooms::ReadSync(many));
}

TEST_F(VoiceRelayTest, MembersSeeTheirRoomAndFollowPayloadsAndLeaving)
{
    LocalRelay* first = Connect("first");
    LocalRelay* second = Connect("second");
    LocalRelay* elsewhere = Connect("elsewhere");
    first->Join("channel 1", {0, 0, 0}, {1, 0, 0, 0}, "5");
    second->Join("channel 1", {3, 0, 0}, {1, 0, 0, 0}, "0");
    elsewhere->Join("channel 2", {0, 0, 0}, {1, 0, 0, 0}, "5");
    // Each list should reach two entries because a client also sees itself.
    ASSERT_TRUE(
        StepUntil([&] { return first->ClientInstances().size() == 2 && second->ClientInstances().size() == 2; }));
    // A wrongly delivered member cannot be waited for, so a few more frames give one time to turn
    // up at the client in the other channel.
    StepFrames(5, 1.0 / 30);
    EXPECT_EQ(elsewhere->ClientInstances().size(), 1u);  // only itself

    // Relies on the second client's own entry being the last of the two in its list.
    const Engine::ConnectionId secondId = second->ClientInstances().back().first;
    // Pins down the old value first, so that the later "5" is known to come from SetPayload.
    ASSERT_EQ(PayloadSeenBy(*first, secondId), "0");
    // The party id travels in the payload: a member that joins a party is seen in it by the others.
    second->SetPayload("5");
    second->SetTransform({4, 0, 0}, {1, 0, 0, 0});
    // Payload and transform are sent separately, so each has its own wait.
    ASSERT_TRUE(StepUntil([&] { return PayloadSeenBy(*first, secondId) == "5"; }));
    EXPECT_TRUE(StepUntil([&] { return first->ClientInstances().at(secondId)->Position() == glm::vec3(4, 0, 0); }));

    second->StopClient();
    EXPECT_TRUE(StepUntil([&] { return PayloadSeenBy(*first, secondId) == "gone"; }));
    EXPECT_TRUE(second->ClientInstances().empty());
    // The relay must drop the leaver but keep the room, which the first client still occupies.
    EXPECT_EQ(relay->Rooms().ClientsByRoomName().at("channel 1").size(), 1u);
}

TEST_F(VoiceRelayTest, AHostilePeerNeitherGrowsTheRelayNorLogsNorSilencesOthers)
{
    LocalRelay* honest = Connect("honest");
    LocalRelay* other = Connect("other");
    LocalRelay* hostile = Connect("hostile");
    honest->Join("c", {0, 0, 0}, {1, 0, 0, 0}, "1");
    other->Join("c", {1, 0, 0}, {1, 0, 0, 0}, "1");
    ASSERT_TRUE(StepUntil([&] { return honest->ClientInstances().size() == 2; }));

    // Counting starts once all three clients are connected and the first two have met, so only log
    // lines from the message flood and the frames stepped with it are counted.
    int logged = 0;
    const auto listener =
        Engine::Log::AddListener([&](Engine::LogLevel, std::string_view, std::string_view) { ++logged; });
    // Writes the bytes as they are, without the client's own Join or SetPayload calls, so that
    // malformed bodies can reach the relay.
    auto send = [&](std::uint16_t op, const std::vector<std::uint8_t>& bytes) {
        hostile->ClientSendMessage(op, 0, Engine::DeliveryMethod::ReliableOrdered,
                                   [&](BinaryWriter& writer) { writer.PutRaw(bytes); });
    };
    const std::vector<std::uint8_t> oversized(48 * 1024, 0x41);
    for (int round = 0; round < 20; ++round) {
        // Numbers run on across rounds: round 2 with i = 7 names "room 107". The whole test
        // therefore asks for 1000 different rooms.
        for (int i = 0; i < 50; ++i)
            send(Op::OPCODE_JOIN, JoinBytes("room " + std::to_string(round * 50 + i)));
        send(Op::OPCODE_JOIN, {0xff, 0x01});
        send(Op::OPCODE_SET_TRANSFORM, {1, 2});
        send(Op::OPCODE_SET_PAYLOAD, oversized);
        send(Op::OPCODE_JOIN, oversized);
        send(Op::OPCODE_SYNC_CLIENTS, oversized);  // a server's message from a client
        StepFrame(1.0 / 30);
        // At most "c" and the one room the third client is in at that moment. These are upper
        // limits because a refused join can leave that client in no room at all.
        EXPECT_LE(relay->Rooms().ClientsByRoomName().size(), 2u);
        EXPECT_LE(relay->Rooms().JoinedClients().size(), 3u);
    }
    // Removed before the steps below, so that their log lines are not counted, and before the
    // counter it refers to goes out of scope.
    Engine::Log::RemoveListener(listener);
    EXPECT_EQ(logged, 0);

    // The others still hear each other's updates.
    other->SetTransform({2, 0, 0}, {1, 0, 0, 0});
    const Engine::ConnectionId otherId = other->ClientInstances().back().first;
    EXPECT_TRUE(StepUntil([&] {
        // Uses find so that a missing entry just keeps the wait going until the update arrives or
        // StepUntil gives up.
        const auto it = honest->ClientInstances().find(otherId);
        return it != honest->ClientInstances().end() && it->second->Position() == glm::vec3(2, 0, 0);
    }));
}

TEST_F(VoiceRelayTest, TheConfigurationFileOverridesOnlyWhatItNames)
{
    const Engine::Testing::ScopedScratchFolder folder("voice-relay-config");
    // Port 4400 and 40 connections are the values set on the server before it starts, so a row
    // that expects them expects that setting to be left alone.
    struct Case {
        const char* what;
        const char* text;  // null: no file
        std::uint16_t port;
        int maxConnections;
        const char* logged;  // the line logged beside the file's path
    } cases[] = {
        {"port only", R"({"networkPort": 5000})", 5000, 40, "[VoiceRelay] Network Port set to 5000"},
        {"both", R"({"networkPort": 5001, "maxConnections": 3})", 5001, 3, "[VoiceRelay] Max Connections set to 3"},
        {"nulls", R"({"networkPort": null, "maxConnections": null})", 4400, 40, ""},
        {"not json", "{networkPort: ", 4400, 40, "[VoiceRelayNetworkManager] Unable to read config."},
        {"no file", nullptr, 4400, 40, "[AppUtils] Can't find: "},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The index gives each case its own path. The last case therefore looks for "config
        // 4.json", which nothing has written.
        const std::filesystem::path path = folder.Path() / ("config " + std::to_string(index++) + ".json");
        // The temporary stream closes at the end of the statement, so the text is fully on disk
        // before the server reads it.
        if (c.text)
            std::ofstream(path) << c.text;
        std::vector<std::string> lines;
        const auto listener =
            Engine::Log::AddListener([&](Engine::LogLevel, std::string_view tag, std::string_view text) {
                // Joins tag and text into one string, so that a row can match both with a single
                // prefix.
                lines.push_back(fmt::format("[{}] {}", tag, text));
            });
        LocalRelay* server = MakeRelay(c.what);
        server->networkPort = 4400;
        server->maxConnections = 40;
        server->configPath = path.string();
        Engine::Task<bool> start = server->StartServerWithConfig();
        // The listener refers to this iteration's lines, so it is removed before an assertion can
        // leave the test early.
        Engine::Log::RemoveListener(listener);
        // With a local path the task must be finished on return, as no frame is stepped here.
        ASSERT_TRUE(start.IsDone());
        // Expected even for the broken and absent files: a configuration that cannot be read
        // leaves the preset values and the server still starts.
        EXPECT_TRUE(start.GetResult());
        EXPECT_EQ(server->networkPort, c.port);
        EXPECT_EQ(server->maxConnections, c.maxConnections);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), "[AppUtils] Loading file from: " + path.string());
        // An empty text means that the row expects no particular line. The others match by prefix,
        // because the path may follow the text.
        if (*c.logged)
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                    [&](const std::string& line) { return line.starts_with(c.logged); }));
        // The last three cases all use port 4400, so each server is stopped and its object
        // destroyed before the next one is made.
        server->StopServer();
        Engine::Destroy(server->Owner());
    }
    Engine::Testing::ExpectLoggedError("Unable to read config.");
    Engine::Testing::ExpectLoggedError("Can't find: ");
}

TEST_F(VoiceRelayTest, AConfigurationAtAnAddressIsDownloadedBeforeTheServerStarts)
{
    Engine::Testing::LoopbackServer web;
    web.Route("/relay.json", [](const Engine::Testing::ReceivedRequest&) {
        return Engine::Testing::LoopbackReply{200, R"({"networkPort": 5100, "maxConnections": 7})", "application/json"};
    });
    web.Route("/missing.json",
              [](const Engine::Testing::ReceivedRequest&) { return Engine::Testing::LoopbackReply{404, "gone"}; });
    web.Start();
    // Covers a good answer, an error status from a running server, and a port where no connection
    // can be made. The last two must end alike, with the preset values kept.
    struct Case {
        const char* what;
        std::string url;
        std::uint16_t port;
        int maxConnections;
        const char* logged;
    } cases[] = {
        {"served", web.Url("/relay.json"), 5100, 7, "[VoiceRelay] Max Connections set to 7"},
        {"not found", web.Url("/missing.json"), 4400, 40, "[AppUtils] Can't download: "},
        {"nobody listens", "http://127.0.0.1:" + std::to_string(Engine::Testing::ClosedLoopbackPort()) + "/relay.json",
         4400, 40, "[AppUtils] Can't download: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines;
        const auto listener =
            Engine::Log::AddListener([&](Engine::LogLevel, std::string_view tag, std::string_view text) {
                lines.push_back(fmt::format("[{}] {}", tag, text));
            });
        LocalRelay* server = MakeRelay(c.what);
        server->networkPort = 4400;
        server->maxConnections = 40;
        server->configPath = c.url;
        Engine::Task<bool> start = server->StartServerWithConfig();
        // The download takes frames; the server waits for it.
        EXPECT_FALSE(server->IsServer());
        // The sleep gives the download real time to proceed between frames. The frame limit ends a
        // stuck download after about five seconds of sleeping, and the assertion below then
        // reports it.
        for (int frame = 0; frame < 1000 && !start.IsDone(); ++frame) {
            StepFrame(1.0 / 30);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(start.IsDone());
        Engine::Log::RemoveListener(listener);
        EXPECT_TRUE(start.GetResult());
        EXPECT_EQ(server->networkPort, c.port);
        EXPECT_EQ(server->maxConnections, c.maxConnections);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), "[AppUtils] Loading file from: " + c.url);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& line) { return line.starts_with(c.logged); }));
        server->StopServer();
        Engine::Destroy(server->Owner());
    }
    // Both failing rows log this same text, so it is named once.
    Engine::Testing::ExpectLoggedError("Can't download: ");
}

}  // namespace voice_relay_test
