/*
 * Joins the user notification room and checks that a new-mail message reaches a subscriber, while
 * one that arrives with no subscriber is dropped without ending the connection.
 */
#include "services/mmo/rooms/user_notification_room_manager.h"

#include "room_manager_fixture.h"

namespace Korvane::MMO {
namespace {

using UserNotificationRoomManagerTest = Testing::RoomManagerTest;

TEST_F(UserNotificationRoomManagerTest, NewMailReachesSubscribersAndIsDroppedWithoutOne)
{
    UserNotificationRoomManager manager;
    manager.ApplyClientConfig("");
    EXPECT_EQ(manager.ServerAddress(), "localhost:5780");
    // Replaces the default address that the empty config gave; address and token are both in place
    // before Join uses them.
    manager.ApplyClientConfig(service.Address());
    manager.SetToken("user-1");
    ASSERT_TRUE(Finish(manager.Join()));
    StepFrames(2);

    service.SendToMembers("user-notification", UserNotificationRoomManager::MSG_NOTIFY_NEW_MAIL, "user-1");
    // At least 200 ms of real time, so that the first message is gone before the listener is added
    // and notified ends up with one entry, not two.
    for (int i = 0; i < 100; ++i) {  // nobody listens: it arrives and is dropped
        StepFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::vector<std::string> notified;
    UserNotificationRoomManager::OnRecvNotifyNewMail.AddListener(
        manager, [&](UserNotificationRoomManager& m, const std::string& userId) {
            EXPECT_EQ(&m, &manager);
            notified.push_back(userId);
        });
    service.SendToMembers("user-notification", UserNotificationRoomManager::MSG_NOTIFY_NEW_MAIL, "user-1");
    ASSERT_TRUE(StepUntil([&] { return !notified.empty(); }));
    EXPECT_EQ(notified, std::vector<std::string>{"user-1"});
    EXPECT_TRUE(manager.IsConnected());
}

}  // namespace
}  // namespace Korvane::MMO
