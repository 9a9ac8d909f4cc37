#include "services/mmo/rooms/user_notification_room_manager.h"

#include "room_manager_fixture.h"
#include "support/logged_errors.h"

namespace Korvane::MMO {
namespace {

constexpr const char* RoomName = "user-notification";

class BaseRoomManagerTest : public Testing::RoomManagerTest {
protected:
    /// A manager of the notification room (any room would do) joined to the stand-in.
    std::unique_ptr<UserNotificationRoomManager> Joined(const std::string& user = "user-1")
    {
        auto manager = std::make_unique<UserNotificationRoomManager>();
        manager->SetServerAddress(service.Address());
        manager->SetToken(user);
        // With 200 ms here, the 400 ms waits in the tests below are long enough for an unwanted
        // reconnection to show.
        manager->SetReconnectDelay(200);
        manager->onLeave.AddListener(*manager, [this] { ++leaves; });
        EXPECT_TRUE(Finish(manager->Join()));
        return manager;
    }

    /// Steps `ms` of game time.
    void StepGameTime(int ms)
    {
        // Each frame is counted as 20 ms of game time, however short the real pause is: 400 gives
        // 20 frames and 100 gives 5. A span that is no multiple of 20 is rounded up to a whole
        // frame.
        for (int elapsed = 0; elapsed < ms; elapsed += 20) {
            StepFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Shared by all managers that Joined() makes in a test, so it tells how many leaves were
    // raised but not by whom.
    int leaves = 0;
};

TEST_F(BaseRoomManagerTest, StartsWithTheDocumentedDefaultsAndAddressForms)
{
    UserNotificationRoomManager manager;
    EXPECT_EQ(manager.ServerAddress(), "localhost:5780");
    EXPECT_FALSE(manager.UseSecureProtocol());
    EXPECT_FALSE(manager.SessionId());
    EXPECT_EQ(manager.RoomName(), "user-notification");
    EXPECT_TRUE(manager.Options().Members().empty());
    EXPECT_FALSE(manager.Room());
    EXPECT_FALSE(manager.IsConnected());
    EXPECT_EQ(manager.LatestRoomId(), "");
    EXPECT_TRUE(manager.IsReconnect());
    EXPECT_FALSE(manager.IsForceReconnect());
    EXPECT_EQ(manager.ReconnectAttempts(), 30);
    EXPECT_EQ(manager.ReconnectDelay(), 3000);
    EXPECT_FALSE(manager.Token());

    struct Case {
        const char* address;
        bool secure;
        const char* ws;
        const char* api;
        const char* proper;
    };
    for (const Case& c : {Case{"host:1", false, "ws://host:1", "http://host:1", "host:1"},
                          Case{"host:1", true, "wss://host:1", "https://host:1", "host:1"},
                          Case{"ws://host:1", false, "ws://ws://host:1", "http://ws://host:1", "host:1"}}) {
        manager.SetServerAddress(c.address);
        manager.SetUseSecureProtocol(c.secure);
        EXPECT_EQ(manager.GetWsAddress(), c.ws);
        EXPECT_EQ(manager.GetApiAddress(), c.api);
        EXPECT_EQ(manager.GetProperAddress(), c.proper);
    }
    manager.ApplyClientConfig("");
    // The expected address is the one the last case of the loop left behind.
    EXPECT_EQ(manager.ServerAddress(), "ws://host:1") << "an empty configured address changes nothing";
}

TEST_F(BaseRoomManagerTest, SendingBeforeAJoinLogsAndSendsNothing)
{
    UserNotificationRoomManager manager;
    // One declaration covers the error of both sends; the count of two lines below shows that each
    // of them logged it.
    Engine::Testing::ExpectLoggedError("Cannot send message, not connected to server yet.");
    Finish(manager.Send("hello", Engine::RoomValue("x")));
    Finish(manager.SendBytes(2, {1, 2}));
    EXPECT_EQ(LinesWith("Cannot send message, not connected to server yet."), 2);
    EXPECT_TRUE(service.Received().empty());
}

TEST_F(BaseRoomManagerTest, AJoinedRoomIsHeldAndNormalClosesLeaveForGood)
{
    struct Case {
        const char* what;
        std::function<void(UserNotificationRoomManager&)> close;
    };
    // The two leaves go through the service. The two codes are handed straight to Room_OnLeave
    // while the link itself is still up, which is why the loop ends by leaving if the manager is
    // still connected.
    const std::vector<Case> cases = {
        {"consented leave", [this](UserNotificationRoomManager& m) { Finish(m.Leave(true)); }},
        {"unconsented leave", [this](UserNotificationRoomManager& m) { Finish(m.Leave(false)); }},
        {"going away", [](UserNotificationRoomManager& m) { m.Room_OnLeave(1001); }},
        {"a code of the service", [](UserNotificationRoomManager& m) { m.Room_OnLeave(4123); }},
    };
    for (const Case& c : cases) {
        // The counter belongs to the fixture, so each case has to start it again from zero.
        leaves = 0;
        auto manager = Joined();
        ASSERT_TRUE(manager->IsConnected()) << c.what;
        EXPECT_EQ(manager->SessionId(), manager->Room()->SessionId());
        EXPECT_EQ(manager->LatestRoomId(), manager->Room()->Id());
        // The service's count keeps growing over the cases, so each one compares with its own
        // starting value.
        const int joins = service.JoinCount(RoomName);
        c.close(*manager);
        ASSERT_TRUE(StepUntil([&] { return leaves == 1; })) << c.what;
        EXPECT_EQ(manager->LatestRoomId(), "") << c.what;
        // Twice the reconnect delay: a reconnection that had been scheduled would have joined by
        // now.
        StepGameTime(400);
        EXPECT_EQ(service.JoinCount(RoomName), joins) << c.what << ": no reconnection";
        EXPECT_EQ(leaves, 1) << c.what;
        if (manager->IsConnected())
            Finish(manager->Leave(true));
    }
}

TEST_F(BaseRoomManagerTest, ALostLinkRejoinsTheSameRoomByIdAfterTheDelay)
{
    auto first = Joined("user-1");
    auto second = Joined("user-2");  // keeps the room open while the first is away
    const std::string roomId = first->Room()->Id();
    ASSERT_EQ(second->Room()->Id(), roomId);
    // The session id limits the cut to the first manager; the second one's link stays up.
    service.CutLinks(RoomName, *first->SessionId());
    ASSERT_TRUE(StepUntil([&] { return !first->IsConnected(); }));
    const int joins = service.JoinCount(RoomName);
    // Half of the 200 ms delay, so no attempt may have reached the service yet.
    StepGameTime(100);
    EXPECT_EQ(service.JoinCount(RoomName), joins) << "the first attempt waits for the delay";
    ASSERT_TRUE(StepUntil([&] { return first->IsConnected(); }));
    EXPECT_EQ(first->Room()->Id(), roomId);
    EXPECT_EQ(service.JoinCount(RoomName), joins + 1);
    // A lost link that is regained is not a leave, so onLeave stays silent throughout.
    EXPECT_EQ(leaves, 0);
    EXPECT_EQ(LinesWith("Reconnecting within 3 seconds, attempts 1"), 1);
}

TEST_F(BaseRoomManagerTest, ALostLinkWithoutReconnectionChangesNothing)
{
    auto manager = Joined();
    // Turning the flag off after the join is enough to stop a later reconnection. Unlike a normal
    // close, the lost link then neither raises onLeave nor clears the latest room id.
    manager->SetIsReconnect(false);
    const std::string roomId = manager->LatestRoomId();
    service.CutLinks(RoomName);
    ASSERT_TRUE(StepUntil([&] { return !manager->IsConnected(); }));
    StepGameTime(400);
    EXPECT_EQ(leaves, 0);
    EXPECT_EQ(manager->LatestRoomId(), roomId);
    EXPECT_EQ(service.JoinCount(RoomName), 1);
}

TEST_F(BaseRoomManagerTest, AForcedRunFollowsANormalCloseAndOutlastsItsAttempts)
{
    auto manager = Joined();
    manager->SetIsForceReconnect(true);
    // The limit is 1, yet the run goes on to attempt 2: a forced run is not held to it.
    manager->SetReconnectAttempts(1);
    manager->SetReconnectDelay(50);
    // The room goes with its only member, so the rejoin by id is refused and the next attempt joins by name.
    Engine::Testing::ExpectLoggedError("Unable to join a room, error code: 4212");
    Finish(manager->Leave(true));
    ASSERT_TRUE(StepUntil([&] { return manager->IsConnected(); }));
    EXPECT_EQ(leaves, 0);
    EXPECT_EQ(LinesWith("Reconnecting within 3 seconds, attempts 2"), 1);
    // One join from Joined() and one from attempt 2; the refused rejoin by id is not counted.
    EXPECT_EQ(service.JoinCount(RoomName), 2);
}

TEST_F(BaseRoomManagerTest, ARunOfNoAttemptsGivesUpAtOnce)
{
    auto manager = Joined();
    // The first attempt already carries number 1, which is above a limit of 0. The run therefore
    // ends with "attempts 1" in the log and without another join.
    manager->SetReconnectAttempts(0);
    Engine::Testing::ExpectLoggedError("Unable to reconnect, attempts 1");
    service.CutLinks(RoomName);
    ASSERT_TRUE(StepUntil([&] { return LinesWith("Unable to reconnect, attempts 1") == 1; }));
    EXPECT_EQ(service.JoinCount(RoomName), 1);
}

TEST_F(BaseRoomManagerTest, ARequestAfterTheAddressChangedUsesTheNewAddress)
{
    UserNotificationRoomManager manager;
    manager.SetToken("user-1");
    manager.SetServerAddress("127.0.0.1:1");
    // A service that cannot be reached is logged with "error:", while a refusal by the service is
    // logged with "error code:" and its number.
    Engine::Testing::ExpectLoggedError("Unable to join a room, error:");
    EXPECT_FALSE(Finish(manager.Join()));
    EXPECT_FALSE(manager.Room());
    manager.SetServerAddress(service.Address());
    EXPECT_TRUE(Finish(manager.Join()));
    // One line for each address: the client made for the first address is not used again after the
    // change.
    EXPECT_EQ(LinesWith("[UserNotificationRoomManager] client created for"), 2);
}

TEST_F(BaseRoomManagerTest, AnOpenRoomThatIsReplacedIsLeftAndItsCloseActsOnNothing)
{
    auto manager = Joined();
    const std::string firstId = manager->Room()->Id();
    // Create is called while the first room is still open, so the manager itself has to leave that
    // room; the wait below sees it vanish from the service.
    ASSERT_TRUE(Finish(manager->Create()));
    EXPECT_NE(manager->Room()->Id(), firstId);
    ASSERT_TRUE(StepUntil([&] { return service.RoomIds(RoomName).size() == 1; })) << "the first room was left";
    // The old room closes while the new one is held. Taken for the current room's close, it would
    // raise onLeave, clear the latest id or start a reconnection within this span.
    StepGameTime(400);
    EXPECT_EQ(leaves, 0);
    EXPECT_TRUE(manager->IsConnected());
    EXPECT_EQ(manager->LatestRoomId(), manager->Room()->Id());
}

}  // namespace
}  // namespace Korvane::MMO
