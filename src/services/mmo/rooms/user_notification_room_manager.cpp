/*
 * Passes a room's new-mail message on as a process-wide event. InitRoomData subscribes to the
 * message, and its callback goes through OnMsgNotifyNewMail, which raises the static event with
 * this manager and the user id. Because listeners belong to the process and not to one manager, a
 * registered reset removes them all.
 */
#include "services/mmo/rooms/user_notification_room_manager.h"

#include "engine/base/process_reset.h"

namespace Korvane::MMO {

namespace user_notification_room_manager_cpp {

void Reset()
{
    UserNotificationRoomManager::OnRecvNotifyNewMail.RemoveAllListeners();
}

const Engine::ProcessReset::Registration registration{"user notification room events", &Reset};

}  // namespace user_notification_room_manager_cpp

UserNotificationRoomManager::UserNotificationRoomManager()
    : UserNotificationRoomManager("user-notification", Engine::RoomValue::MakeRecord())
{}

UserNotificationRoomManager::UserNotificationRoomManager(std::string roomName, Engine::RoomValue options)
    : BaseRoomManager(std::move(roomName), std::move(options))
{}

void UserNotificationRoomManager::InitRoomData(const Engine::Ref<Engine::Room>& room)
{
    BaseRoomManager::InitRoomData(room);
    // The callback holds the manager weakly, so a message that arrives after the manager is gone
    // is ignored.
    room->OnMessage(MSG_NOTIFY_NEW_MAIL,
                    [weak = WeakManager<UserNotificationRoomManager>(*this)](const Engine::RoomValue& value) {
                        const std::string& userId = value.AsText();
                        if (UserNotificationRoomManager* self = weak.Get())
                            self->OnMsgNotifyNewMail(userId);
                    });
}

void UserNotificationRoomManager::OnMsgNotifyNewMail(const std::string& userId)
{
    OnRecvNotifyNewMail.Invoke(*this, userId);
}

}  // namespace Korvane::MMO
