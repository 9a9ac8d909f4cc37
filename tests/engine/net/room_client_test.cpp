#include "engine/net/room_client.h"

#include "engine/base/binary.h"
#include "engine/net/room_wire.h"

#include "support/engine_test.h"
#include "support/logged_errors.h"
#include "support/services/room_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace Engine {
namespace {

using namespace std::chrono_literals;
using Testing::RoomService;

class RoomClientTest : public Testing::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        service.Start();
    }

    bool StepUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            StepFrame();
            std::this_thread::sleep_for(1ms);
        }
        return done();
    }

    template <class T>
    T Finish(Task<T>& task)
    {
        EXPECT_TRUE(StepUntil([&] { return task.IsDone(); }));
        return task.GetResult();
    }

    RoomJoinResult Join(RoomClient& client, const std::string& name, RoomValue options = RoomValue::MakeRecord())
    {
        Task<RoomJoinResult> task = client.JoinOrCreate(name, std::move(options));
        return Finish(task);
    }

    RoomClient NewClient(std::string token = "user-1")
    {
        RoomClient client("ws://" + service.Address());
        client.SetAuthToken(std::move(token));
        return client;
    }

    RoomService service;
};

TEST_F(RoomClientTest, JoinedRoomCarriesItsIdentityAndStateAndRaisesJoinAfterTheCallerResumed)
{
    RoomClient client = NewClient();
    RoomValue options = RoomValue::MakeRecord();
    options.Set("id", "char-1");
    options.Set("data", "look");
    RoomJoinResult result = Join(client, "party-match-making-room", options);
    ASSERT_TRUE(result.room) << result.error;
    Room& room = *result.room;
    EXPECT_EQ(room.Name(), "party-match-making-room");
    EXPECT_EQ(room.Id(), service.RoomIds("party-match-making-room").at(0));
    EXPECT_FALSE(room.SessionId().empty());
    EXPECT_TRUE(room.IsOpen());

    // The join event has not been raised yet: a handler registered now still sees it, once.
    int joins = 0;
    room.onJoin.AddListener(room, [&] { ++joins; });
    std::vector<std::string> added;
    room.State().ListenAdd(
        "players", [&](const std::string& key, const RoomStateNode& item) { added.push_back(item.Text("id")); }, true);
    EXPECT_EQ(added, std::vector<std::string>{"char-1"});
    EXPECT_EQ(room.State().Root().Text("leaderId"), "char-1");
    ASSERT_TRUE(StepUntil([&] { return joins == 1; }));
    StepFrames(3);
    EXPECT_EQ(joins, 1);
}

TEST_F(RoomClientTest, RefusalsCarryTheServiceCodeAndOtherFailuresNone)
{
    RoomClient client = NewClient();
    struct Case {
        std::function<Task<RoomJoinResult>(RoomClient&)> request;
        std::optional<std::int32_t> code;
    };
    const std::vector<Case> cases = {
        {[](RoomClient& c) { return c.JoinById("nope", RoomValue::MakeRecord()); },
         Testing::RoomServiceCode::NoSuchRoom},
        {[](RoomClient& c) { return c.Create("no-such-kind", RoomValue::MakeRecord()); },
         Testing::RoomServiceCode::UnknownRoomName},
        {[](RoomClient& c) { return c.JoinOrCreate("gate-room", RoomValue::MakeRecord()); },
         Testing::RoomServiceCode::TokenRefused},
    };
    for (const Case& c : cases) {
        Task<RoomJoinResult> task = c.request(client);
        RoomJoinResult result = Finish(task);
        EXPECT_FALSE(result.room);
        EXPECT_EQ(result.refusalCode, c.code) << result.error;
        EXPECT_FALSE(result.error.empty());
    }

    for (const std::string endpoint : {"http://127.0.0.1:1", "ws://", "ws://127.0.0.1:1"}) {
        RoomClient broken(endpoint);
        Task<RoomJoinResult> task = broken.JoinOrCreate("gate-room", RoomValue::MakeRecord());
        RoomJoinResult result = Finish(task);
        EXPECT_FALSE(result.room) << endpoint;
        EXPECT_FALSE(result.refusalCode) << endpoint;
        EXPECT_FALSE(result.error.empty()) << endpoint;
    }
}

TEST_F(RoomClientTest, MessagesOfEachKindArriveAndGarbageIsDroppedWithOneLineWhileTheLinkLivesOn)
{
    RoomClient client = NewClient();
    RoomJoinResult result = Join(client, "user-notification");
    ASSERT_TRUE(result.room) << result.error;
    Room& room = *result.room;
    std::vector<std::string> seen;
    room.OnMessage(0, [&](const RoomValue& value) { seen.push_back(value.AsText()); });
    room.OnMessage("record", [&](const RoomValue& value) {
        seen.push_back(fmt::format("{}:{}", value.TextAt("name"), value.Int32At("count")));
    });
    room.OnMessage(2, [&](const RoomValue& value) { seen.push_back(value.IsNone() ? "none" : "value"); });
    room.OnMessage(3, [&](const RoomValue& value) { seen.push_back(std::to_string(value.AsBytes().size())); });
    room.OnMessage(4, [&](const RoomValue&) -> void { throw std::runtime_error("handler failed"); });
    Testing::ExpectLoggedError("handler failed");

    RoomValue record = RoomValue::MakeRecord();
    record.Set("name", "ten");
    record.Set("count", 10);
    RoomValue garbage = RoomValue::MakeRecord();
    garbage.Set("name", 5);
    service.SendToMembers("user-notification", 0, "mail");
    service.SendToMembers("user-notification", 0, RoomValue(std::int64_t{7}));  // not a text: dropped
    service.SendToMembers("user-notification", "record", garbage);              // a member of the wrong kind
    service.SendToMembers("user-notification", 4, RoomValue());                 // the handler throws
    service.SendToMembers("user-notification", 9, RoomValue());                 // no handler
    service.SendRawToMembers("user-notification", {0x55, 1, 2});                // no frame at all
    service.SendToMembers("user-notification", "record", record);
    service.SendToMembers("user-notification", 2, RoomValue());
    service.SendToMembers("user-notification", 3, RoomValue(RoomValue::Bytes{1, 2, 3}));
    ASSERT_TRUE(StepUntil([&] { return seen.size() == 4; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"mail", "ten:10", "none", "3"}));
    EXPECT_TRUE(room.IsOpen());

    Task<> sent = room.Send("echo", record);
    Finish(sent);
    ASSERT_TRUE(StepUntil([&] { return !service.Received().empty(); }));
    EXPECT_EQ(service.Received().back().type, RoomMessageType("echo"));
    EXPECT_EQ(service.Received().back().value, record);
}

TEST_F(RoomClientTest, LeaveReportsTheCloseCode)
{
    struct Case {
        bool cut;
        bool consented;
        int code;
    };
    for (const Case& c : {Case{false, true, RoomCloseCode::Consented}, Case{false, false, RoomCloseCode::Unconsented},
                          Case{true, true, RoomCloseCode::LinkLost}}) {
        RoomClient client = NewClient();
        RoomJoinResult result = Join(client, "user-notification");
        ASSERT_TRUE(result.room) << result.error;
        std::vector<int> codes;
        result.room->onLeave.AddListener(*result.room, [&](int code) { codes.push_back(code); });
        StepFrames(2);
        if (c.cut) {
            service.CutLinks("user-notification");
        } else {
            Task<> leave = result.room->Leave(c.consented);
            Finish(leave);
        }
        ASSERT_TRUE(StepUntil([&] { return !codes.empty(); }));
        EXPECT_EQ(codes, std::vector<int>{c.code});
        EXPECT_FALSE(result.room->IsOpen());
        Task<> late = result.room->Send(0);
        EXPECT_TRUE(late.IsDone());
        EXPECT_THROW(late.GetResult(), std::runtime_error);
    }
}

/// What a room costs a client: ten members, each toggling its readiness once a second, as members of a
/// match-making room do at most; every toggle reaches every member as one state change.
TEST_F(RoomClientTest, TenMembersCostEachClientAFewHundredBytesASecond)
{
    constexpr int members = 10;
    std::vector<RoomClient> clients;
    std::vector<Ref<Room>> rooms;
    for (int i = 0; i < members; ++i) {
        clients.push_back(NewClient(fmt::format("user-{}", i)));
        RoomValue options = RoomValue::MakeRecord();
        options.Set("id", fmt::format("char-{}", i));
        options.Set("data", fmt::format("char-{}:Member {}:0:1:5:1:0:0:2:3:4;10:1|0:0;20:1|21:2", i, i));
        RoomJoinResult result = Join(clients.back(), "party-match-making-room", options);
        ASSERT_TRUE(result.room) << result.error;
        rooms.push_back(result.room);
    }
    ASSERT_TRUE(StepUntil([&] {
        return std::ranges::all_of(
            rooms, [](const Ref<Room>& room) { return room->State().Root().Map("players").size() == members; });
    }));
    StepFrames(5);
    std::vector<std::uint64_t> before;
    for (const Ref<Room>& room : rooms)
        before.push_back(room->BytesReceived());
    const auto start = std::chrono::steady_clock::now();
    constexpr int seconds = 3;
    for (int second = 0; second < seconds; ++second) {
        const auto tick = start + std::chrono::seconds(second);
        for (int i = 0; i < members; ++i) {
            std::this_thread::sleep_until(tick + std::chrono::milliseconds(100 * i));
            rooms[i]->Send(4).Forget();
            StepFrame();
        }
    }
    std::this_thread::sleep_until(start + std::chrono::seconds(seconds));
    // Three toggles each: every member ends ready in every member's state.
    ASSERT_TRUE(StepUntil([&] {
        for (const Ref<Room>& room : rooms)
            for (const auto& [key, player] : room->State().Root().Map("players"))
                if (!player->Flag("isReady"))
                    return false;
        return true;
    }));
    std::uint64_t most = 0;
    for (int i = 0; i < members; ++i)
        most = std::max(most, rooms[i]->BytesReceived() - before[i]);
    const double perSecond = static_cast<double>(most) / seconds;
    std::printf(
        "room cost: %.0f payload bytes a second to a client, %d state changes a second; the last member's "
        "join brought %llu bytes\n",
        perSecond, members, static_cast<unsigned long long>(before.back()));
    RecordProperty("payloadBytesPerSecond", static_cast<int>(perSecond));
    EXPECT_LT(perSecond, 1000.0);
}

TEST(RoomWire, ValuesAndStateReadBackAndDamagedFramesThrow)
{
    RoomValue record = RoomValue::MakeRecord();
    record.Set("flag", true);
    record.Set("big", std::int64_t{-9007199254740993});
    record.Set("text", "héllo");
    record.Set("bytes", RoomValue::Bytes{0, 255});
    record.Set("inner", RoomValue::MakeRecord()).Set("none", RoomValue());
    const RoomWire::SendMessage message{RoomMessageType("t"), record};
    const auto bytes = RoomWire::Write(RoomWire::ClientFrame(message));
    const auto read = std::get<RoomWire::SendMessage>(RoomWire::ReadClientFrame(bytes));
    EXPECT_EQ(read.type, message.type);
    EXPECT_EQ(read.value, record);
    EXPECT_EQ(read.value.Members().front().first, "flag");

    for (std::size_t length = 0; length < bytes.size(); ++length) {
        const std::span<const std::uint8_t> cut(bytes.data(), length);
        EXPECT_ANY_THROW(RoomWire::ReadClientFrame(cut)) << length;
    }
    const RoomWire::SendMessage longText{RoomMessageType(1), RoomValue(std::string(70000, 'x'))};
    const auto longRead =
        std::get<RoomWire::SendMessage>(RoomWire::ReadClientFrame(RoomWire::Write(RoomWire::ClientFrame(longText))));
    EXPECT_EQ(longRead.value, longText.value) << "a text past 64 KB keeps all its bytes";

    std::vector<std::uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_THROW(RoomWire::ReadClientFrame(longer), RoomValueError);
}

}  // namespace
}  // namespace Engine
